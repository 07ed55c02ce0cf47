#include "builder/app/qorsmith_doc.h"

#include <cstdio>
#include <filesystem>

#include "builder/app/builder_host.h"
#include "builder/app/builder_view.h"
#include "common/app_services.h"
#include "common/archive.h"
#include "common/archive_error.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_units.h"

namespace {

// A scenario path as the builder's commands give it: a full path, or a name
// in the data folder.
std::filesystem::path ScenarioPath(const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_absolute()) return p;
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  if (auto resolved = folders.Resolve(path)) return *resolved;
  return folders.Data() / p;
}

}  // namespace

CQorsmithDoc::CQorsmithDoc() = default;

CQorsmithDoc::~CQorsmithDoc() = default;

void CQorsmithDoc::SetUnitsSnapshot(std::unique_ptr<CQorUnits> snapshot) {
  m_snapshot = std::move(snapshot);
  m_snapshotPresent = m_snapshot != nullptr;
}

void CQorsmithDoc::DeleteUnitsSnapshot() {
  m_snapshotPresent = false;
  m_snapshot.reset();
}

// --- new and cleared documents ----------------------------------------------------------

bool CQorsmithDoc::OnNewDocument() {
  // The game document's new scenario (which empties this one first, and
  // resets base time, clock, radii and game year) is the builder's too; then
  // what only the builder keeps.
  if (!CQorDoc::OnNewDocument()) return false;
  m_pathName.clear();
  m_title.clear();
  if (qor::BuilderHost* host = qor::Builder()) {
    host->SetBattlePlanOpen(1, false);
    host->SetBattlePlanOpen(2, false);
  }
  DeleteUnitsSnapshot();
  if (!m_taskOrg) m_taskOrg = std::make_unique<CTaskOrgArrayArray>();
  if (!m_fireMissions) {
    m_fireMissions = std::make_unique<CFireMissionArray>();
    m_fireMissionsOwned = 1;
  }
  if (m_builderView && m_builderView->IsVisible()) m_builderView->ScrollToOrigin();
  SetModifiedFlag(false);
  return true;
}

void CQorsmithDoc::DeleteContents() {
  if (m_builderView && m_builderView->IsOverviewMapShown()) m_builderView->HideOverviewMap();
  DeleteUnitsSnapshot();
  // The components in slot order, the fire missions and the task
  // organisation, with the clock's and the application's scenario values.
  CQorDoc::DeleteContents();
}

// --- opening a scenario -------------------------------------------------------------------

bool CQorsmithDoc::OnOpenDocument(const std::string& path) {
  qor::AppServices& app = qor::App();
  app.GetFolders().SetCurrentToData();
  DeleteContents();

  const std::filesystem::path file = ScenarioPath(path);
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) {
    qor::AfxMessageBox("Unable to open the scenario file " + path + ".", "Error!", qor::MsgButtons::Ok,
                       qor::MsgIcon::Error);
    return false;
  }
  try {
    CArchive ar(in, CArchive::load, file.filename().string());
    // Fresh components replace the (empty) document only once all of the
    // file was read.
    ReadScenarioInto(ar);
  } catch (const qor::ArchiveError& e) {
    std::fclose(in);
    qor::AfxMessageBox("The scenario file " + path + " cannot be read: " + e.Describe(), "Error!",
                       qor::MsgButtons::Ok, qor::MsgIcon::Error);
    DeleteContents();
    return false;
  }
  std::fclose(in);
  SetModifiedFlag(false);

  DeleteUnitsSnapshot();
  m_taskOrg = std::make_unique<CTaskOrgArrayArray>();
  m_fireMissions = std::make_unique<CFireMissionArray>();
  m_fireMissionsOwned = 1;

  if (m_builderView) {
    if (m_builderView->IsOverviewMapShown()) m_builderView->HideOverviewMap();
    m_builderView->CancelToolModes();
    m_builderView->ClearSelection();
  }

  const bool resolved = ResolveBuilderComponents() != 0;
  if (resolved) {
    if (GetUnits() && GetHoles() && GetDatabase()) m_holes->AssignUnitsToHoles(m_units.get(), GetDatabase());
    if (m_builderView) {
      m_builderView->UpdateOverviewMap();
      m_builderView->RedrawOverviewMap();
      m_builderView->RestoreZoomFromViewProperties();
      m_builderView->ApplyViewProperties();
    }
    app.GetScenarioClock().SetBaseTime(m_baseTime);
    if (qor::BuilderHost* host = qor::Builder()) {
      host->SetBattlePlanOpen(1, false);
      host->SetBattlePlanOpen(2, false);
    }
    m_pathName = file.string();
    if (qor::BuilderHost* host = qor::Builder()) host->AddToRecentFileList(m_pathName);
  }
  RefreshTitle();
  return resolved;
}

int CQorsmithDoc::ResolveBuilderComponents() {
  for (int c = 0; c < kCount; ++c) {
    if (!m_present[c]) continue;
    int ok = 0;
    try {
      ok = ResolveBuilderStep(static_cast<Component>(c));
    } catch (const qor::ArchiveError& e) {
      // A component file its loader let through damaged.
      qor::AfxMessageBox(e.Describe(), "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
      ok = 0;
    }
    if (!ok) {
      // Nothing half-loaded stays: neither the component that failed nor
      // the ones not tried, whose files a later save would overwrite with
      // nothing.
      for (int later = c; later < kCount; ++later) {
        if (m_present[later]) DropComponent(static_cast<Component>(later));
      }
      return 0;
    }
  }
  return 1;
}

int CQorsmithDoc::ResolveBuilderStep(Component c) {
  switch (c) {
    case kGameMap:
      if (m_builderView) {
        m_builderView->CancelToolModes();
        m_builderView->ClearSelection();
      }
      // Marks the document modified once the map loaded: a scenario with a
      // map counts as changed as soon as it is open.
      return ResolveGameMapStep();
    case kDatabase: return ResolveDatabaseStep();
    case kUnits: {
      if (!ResolveUnitFilesStep()) return 0;
      CQorDatabase* db = GetDatabase();
      m_units->StartUnits(0, GetGameMap(), db);
      ValidateUnits();
      m_units->SetDatabaseName(db->m_fileName);
      UpdateUnitHeadings();
      RebuildTaskOrganisation();
      return 1;
    }
    case kObstacles: return ResolveObstaclesStep();
    case kHoles: return ResolveHolesStep();
    case kOpord: return ResolveOpordStep();
    case kEnvironment: {
      const int loaded = ResolveEnvironmentStep();
      // The rules travel in the scenario's own record: they apply whether
      // or not the environment's file loaded.
      m_environment->ApplyDismountRadiusRule();
      m_environment->ApplyGameYearRule();
      return loaded;
    }
    case kMissions: return ResolveMissionsStep();
    case kCount: break;
  }
  return 0;
}

void CQorsmithDoc::ValidateUnits() { m_units->ValidateWithDatabase(GetDatabase(), GetGameMap()); }

void CQorsmithDoc::UpdateUnitHeadings() { m_units->UpdateHeadings(GetDatabase()); }

void CQorsmithDoc::RefreshTitle() {
  m_title = GetScenarioTitle();
  if (qor::BuilderHost* host = qor::Builder()) host->RefreshCaption(m_title);
}
