// The Scenario Wizard's two document steps: the empty scenario on a chosen
// map with the default database, and naming the scenario and all its file
// sets after one title.
#include <filesystem>
#include <memory>

#include "builder/app/builder_host.h"
#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "common/scenario_clock.h"
#include "model/battlefield/environment.h"
#include "model/equipment/qor_database.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"

bool CQorsmithDoc::CreateNewScenario() {
  qor::AppServices& app = qor::App();
  DeleteContents();
  OnNewDocument();
  app.GetFolders().SetCurrentToData();

  app.MessageBox("Select the map you will use for this scenario.", "Map...", qor::MsgButtons::Ok,
                 qor::MsgIcon::Information);
  OnMapOpen();
  if (!GetGameMap()) return false;

  app.GetFolders().SetCurrentToData();
  auto database = std::make_unique<CQorDatabase>();
  if (!database->LoadByName(app.GetSettings().GetString("[database name]"))) return false;
  m_database = std::move(database);
  m_present[kDatabase] = 1;
  SetModifiedFlag(true);

  // Units come with the default formation templates and order SOP list; a
  // data folder without them makes no half-built units component.
  MakeComponent(kUnits);
  if (!m_units->SetDefaults()) {
    DropComponent(kUnits);
    return false;
  }
  m_units->SetDatabaseName(m_database->m_fileName);
  MakeComponent(kObstacles);
  m_obstacles->CreateEmptySet();
  MakeComponent(kHoles);
  m_holes->CreateEmptySet();
  MakeComponent(kOpord);
  m_opord->CreateEmptySet();
  m_environment = std::make_unique<CQorEnvironment>();
  m_present[kEnvironment] = 1;
  MakeComponent(kMissions);

  m_baseTime = CTime(0);
  app.GetScenarioClock().SetBaseTime(m_baseTime);
  return true;
}

void CQorsmithDoc::SaveScenarioAs(const std::string& fileTitle, const std::string& displayName) {
  m_pathName = (qor::App().GetFolders().Data() / (fileTitle + ".kzn")).string();
  if (qor::BuilderHost* host = qor::Builder()) host->AddToRecentFileList(m_pathName);
  m_title = displayName;
  if (qor::BuilderHost* host = qor::Builder()) host->RefreshCaption(m_title);
  // Map and database keep their own names; a side whose battle plan is open
  // keeps the plan's (the components see the plan flags themselves).
  if (GetUnits()) m_units->NameFileSet(fileTitle);
  if (GetObstacles()) m_obstacles->NameFileSet(fileTitle);
  if (GetHoles()) m_holes->NameFileSet(fileTitle);
  if (GetOpord()) m_opord->NameFileSet(fileTitle, displayName);
  if (CQorEnvironment* env = GetEnvironmentComponent()) env->NameFile(fileTitle);
  // The battle plans' files keep their names here: copying them to the new
  // title would write before File > Save.
  if (GetMissions()) m_missions->NameFileSet(fileTitle, displayName);
}
