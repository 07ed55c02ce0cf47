/*
 * Fills the index page template from the data folder with rows from the loaded lists, writes it to
 * the save folder and shows or deletes the written pages. Each page written is noted by name with
 * its path in m_writtenPages, which is what deletion works from. BuildIndexPage has to succeed
 * before ShowSpecPage does anything, and DeletePages ends that state again.
 */
#include <filesystem>
#include <system_error>

#include "common/app_services.h"
#include "model/equipment/html_document.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

namespace {
constexpr const char* kIndexPage = "index.htm";
}  // namespace

bool CQorDatabase::BuildIndexPage() {
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  CHtmlDocument page;
  if (!page.Load(kIndexPage)) return false;
  if (CVehicleArray* vehicles = GetVehicleList()) {
    page.Replace("*vehicleList*", vehicles->BuildIndexRows(this));
    if (vehicles->GetIFAmmo()) page.Replace("*ammoList*", vehicles->GetIFAmmo()->BuildIndexRows(this));
  }
  if (CWeaponArray* weapons = GetWeaponList()) page.Replace("*weaponList*", weapons->BuildIndexRows(this));
  const auto path = folders.Save() / kIndexPage;
  folders.SetCurrentToSave();
  const bool saved = page.SaveTo(path);
  // Switched back before the result is checked, so a failed save also leaves the data folder
  // current.
  folders.SetCurrentToData();
  if (!saved) return false;
  NotePageWritten(kIndexPage, path);
  m_indexPageWritten = true;
  return true;
}

// A negative index, or one with no vehicle behind it, shows the index page instead of a vehicle's
// page.
void CQorDatabase::ShowSpecPage(int vehicleIndex) {
  qor::AppServices& app = qor::App();
  if (!app.HasSpecsViewer() || !m_indexPageWritten) return;
  std::string page = kIndexPage;
  if (vehicleIndex >= 0) {
    if (CVehicle* vehicle = GetVehicle(vehicleIndex))
      page = qor::RecordPageFileName(qor::PageKind::kVehicle, vehicle->m_name);
  }
  if (app.GetSettings().GetBool("[vehicle specs in browser]", false)) {
    app.GetFolders().SetCurrentToSave();
    app.OpenAddress((app.GetFolders().Save() / page).string());
  } else {
    app.ShowSpecsPage(page);
  }
}

void CQorDatabase::NotePageWritten(const std::string& page, const std::filesystem::path& path) {
  m_writtenPages[page] = path;
}

void CQorDatabase::DeleteWrittenPage(const std::string& page) {
  auto it = m_writtenPages.find(page);
  if (it == m_writtenPages.end()) return;
  // A page that is no longer there is no fault.
  std::error_code ignored;
  std::filesystem::remove(it->second, ignored);
  // Erased even if the file could not be removed, which lets the loop in DeletePages end. This
  // must stay last: that loop passes the entry's own key as page, and the reference dies with the
  // entry.
  m_writtenPages.erase(it);
}

void CQorDatabase::DeletePages() {
  if (m_writtenPages.empty() || !qor::HasApp()) return;
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToSave();
  if (CVehicleArray* vehicles = GetVehicleList()) {
    vehicles->DeletePages(this);
    if (vehicles->GetIFAmmo()) vehicles->GetIFAmmo()->DeletePages(this);
  }
  if (CWeaponArray* weapons = GetWeaponList()) weapons->DeletePages(this);
  DeleteWrittenPage(kIndexPage);
  // Pages of records that have since left the lists (a list was replaced).
  while (!m_writtenPages.empty()) DeleteWrittenPage(m_writtenPages.begin()->first);
  folders.SetCurrentToData();
  m_indexPageWritten = false;
}
