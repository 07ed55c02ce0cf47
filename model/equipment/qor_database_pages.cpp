#include <filesystem>
#include <system_error>

#include "common/app_services.h"
#include "model/equipment/html_document.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

namespace qor {
namespace {
EquipmentIndexRows* g_rows = nullptr;

// Deletes a page of the current folder; a page that is not there is no fault.
void RemovePage(const std::string& page) {
  if (auto path = App().GetFolders().Resolve(page)) {
    std::error_code ignored;
    std::filesystem::remove(*path, ignored);
  }
}
}  // namespace

EquipmentIndexRows* GetEquipmentIndexRows() { return g_rows; }

EquipmentIndexRows* SetEquipmentIndexRows(EquipmentIndexRows* rows) {
  EquipmentIndexRows* previous = g_rows;
  g_rows = rows;
  return previous;
}

}  // namespace qor

bool CQorDatabase::BuildIndexPage() {
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  CHtmlDocument page;
  if (!page.Load("index.htm")) return false;
  // The rows are made with the save folder current: making a row writes
  // that record's page beside the index.
  folders.SetCurrentToSave();
  if (qor::EquipmentIndexRows* rows = qor::GetEquipmentIndexRows()) {
    if (CVehicleArray* vehicles = GetVehicleList()) {
      page.Replace("*vehicleList*", rows->VehicleRows(*vehicles, *this));
      if (vehicles->GetIFAmmo()) page.Replace("*ammoList*", rows->AmmoRows(*vehicles->GetIFAmmo(), *this));
    }
    if (CWeaponArray* weapons = GetWeaponList())
      page.Replace("*weaponList*", rows->WeaponRows(*weapons, *this));
  }
  const bool saved = page.Save("index.htm");
  folders.SetCurrentToData();
  if (saved) m_indexPageWritten = true;
  return saved;
}

void CQorDatabase::ShowSpecPage(int vehicleIndex) {
  qor::AppServices& app = qor::App();
  if (!app.HasSpecsViewer() || !m_indexPageWritten) return;
  std::string page = "index.htm";
  if (vehicleIndex >= 0) {
    if (CVehicle* vehicle = GetVehicle(vehicleIndex)) page = HtmlPageFileName(vehicle->m_name);
  }
  if (app.GetSettings().GetBool("[vehicle specs in browser]", false)) {
    app.GetFolders().SetCurrentToSave();
    app.OpenAddress((app.GetFolders().Save() / page).string());
  } else {
    app.ShowSpecsPage(page);
  }
}

void CQorDatabase::DeletePages() {
  if (!m_indexPageWritten || !qor::HasApp()) return;
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToSave();
  if (CVehicleArray* vehicles = GetVehicleList()) {
    for (const auto& v : *vehicles) {
      if (v) qor::RemovePage(HtmlPageFileName(v->m_name));
    }
    if (vehicles->GetIFAmmo()) {
      for (const auto& round : *vehicles->GetIFAmmo()) {
        if (round) qor::RemovePage(HtmlPageFileName(round->GetDisplayName()));
      }
    }
  }
  if (CWeaponArray* weapons = GetWeaponList()) {
    for (const auto& w : *weapons) {
      if (w) qor::RemovePage(HtmlPageFileName(w->m_name));
    }
  }
  qor::RemovePage("index.htm");
  folders.SetCurrentToData();
  m_indexPageWritten = false;
}
