/*
 * Holds a scenario's components, each with a presence flag, and takes them from a file to a game
 * ready to play. Opening reads the records into a separate Contents, moves them into the document,
 * resolves each component in turn and then sets up sides, forces, clock, environment and view.
 * Resolving stops at the first step that fails, because later steps lean on the map, database and
 * units before them. Creating, opening and clearing a document do nothing while a pass is running.
 */
#include "model/scenario/qor_doc.h"

#include <cstdio>
#include <functional>
#include <utility>

#include "common/app_services.h"
#include "common/archive.h"
#include "common/archive_error.h"
#include "display/image_prefetch.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/smoke.h"
#include "model/battlefield/spot_report.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_index.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/event_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/released_sightings.h"
#include "model/units/unit_array.h"

// A scenario file's parts while they are being read, owned apart from the document. When a record
// throws, this object is destroyed with whatever was read so far.
struct CQorDoc::Contents {
  int present[kCount] = {0, 0, 0, 0, 0, 0, 0, 0};
  CTime baseTime;
  std::unique_ptr<CQorGameMap> gameMap;
  std::unique_ptr<CQorDatabase> database;
  std::unique_ptr<CQorUnits> units;
  std::unique_ptr<CQorObstacles> obstacles;
  std::unique_ptr<CQorHoles> holes;
  std::unique_ptr<CQorOpord> opord;
  std::unique_ptr<CQorEnvironment> environment;
  std::unique_ptr<CQorMissions> missions;
};

CQorDoc::CQorDoc() = default;

// Defined here, where the component types are complete, because deleting through a unique_ptr
// needs the full type.
CQorDoc::~CQorDoc() = default;

// The flag counts as well as the pointer: with the flag at 0 the component is reported absent even
// if an object exists. Callers have to expect null from each of these getters.
CQorGameMap* CQorDoc::GetGameMap() const { return m_present[kGameMap] ? m_gameMap.get() : nullptr; }
CQorDatabase* CQorDoc::GetDatabase() const { return m_present[kDatabase] ? m_database.get() : nullptr; }
CQorUnits* CQorDoc::GetUnits() const { return m_present[kUnits] ? m_units.get() : nullptr; }
CQorObstacles* CQorDoc::GetObstacles() const { return m_present[kObstacles] ? m_obstacles.get() : nullptr; }
CQorHoles* CQorDoc::GetHoles() const { return m_present[kHoles] ? m_holes.get() : nullptr; }
CQorOpord* CQorDoc::GetOpord() const { return m_present[kOpord] ? m_opord.get() : nullptr; }
CQorEnvironment* CQorDoc::GetEnvironmentComponent() const {
  return m_present[kEnvironment] ? m_environment.get() : nullptr;
}
CQorMissions* CQorDoc::GetMissions() const { return m_present[kMissions] ? m_missions.get() : nullptr; }

void CQorDoc::SetModifiedFlag(bool modified) { m_modified = modified; }

// --- the scenario file ---------------------------------------------------------------

void CQorDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteScenarioFile(ar);
    return;
  }
  Contents read;
  ReadScenarioFile(ar, read);
  // Runs after the last record was read, so an exception from the reader leaves the document's
  // present components as they were.
  Take(std::move(read));
}

// The loading half of Serialize without the test of the archive's direction. The components are
// read but not resolved.
void CQorDoc::ReadScenarioInto(CArchive& ar) {
  Contents read;
  ReadScenarioFile(ar, read);
  Take(std::move(read));
}

// Writes the flags, the base time and then the records of the present components in flag order. A
// scenario with a map and units alone gives 1 0 1 0 0 0 0 0, the time, the map record and,
// directly after it, the unit record. No mark separates the records, so the reader must keep this
// same order. A set flag must have its object, as the pointers are used without a test.
void CQorDoc::WriteScenarioFile(CArchive& ar) {
  for (int c = 0; c < kCount; ++c) ar.WriteInt16(m_present[c] ? 1 : 0);
  ar.Time(m_baseTime);
  if (m_present[kGameMap]) m_gameMap->Serialize(ar);
  if (m_present[kDatabase]) m_database->Serialize(ar);
  if (m_present[kUnits]) m_units->Serialize(ar);
  if (m_present[kObstacles]) m_obstacles->Serialize(ar);
  if (m_present[kHoles]) m_holes->Serialize(ar);
  if (m_present[kOpord]) m_opord->Serialize(ar);
  if (m_present[kEnvironment]) m_environment->Serialize(ar);
  if (m_present[kMissions]) m_missions->Serialize(ar);
}

// Mirrors WriteScenarioFile step by step. A component whose flag is 0 has no record and stays null
// in the result.
void CQorDoc::ReadScenarioFile(CArchive& ar, Contents& into) {
  // Any value but 0 marks a component present.
  for (int c = 0; c < kCount; ++c) into.present[c] = ar.ReadInt16() != 0 ? 1 : 0;
  ar.Time(into.baseTime);
  // Each present component is made with its defaults before its record.
  if (into.present[kGameMap]) {
    into.gameMap = std::make_unique<CQorGameMap>();
    into.gameMap->Serialize(ar);
  }
  if (into.present[kDatabase]) {
    into.database = std::make_unique<CQorDatabase>();
    into.database->Serialize(ar);
  }
  if (into.present[kUnits]) {
    into.units = std::make_unique<CQorUnits>();
    into.units->Serialize(ar);
  }
  if (into.present[kObstacles]) {
    into.obstacles = std::make_unique<CQorObstacles>();
    into.obstacles->Serialize(ar);
  }
  if (into.present[kHoles]) {
    into.holes = std::make_unique<CQorHoles>();
    into.holes->Serialize(ar);
  }
  if (into.present[kOpord]) {
    into.opord = std::make_unique<CQorOpord>();
    into.opord->Serialize(ar);
  }
  if (into.present[kEnvironment]) {
    into.environment = std::make_unique<CQorEnvironment>();
    into.environment->Serialize(ar);
  }
  if (into.present[kMissions]) {
    into.missions = std::make_unique<CQorMissions>();
    into.missions->Serialize(ar);
  }
}

// Replaces all components at once. A null pointer moved in deletes the old object, so what the
// file lacks disappears together with its flag. The task organisation, fire missions and smoke are
// not part of the scenario file and are left alone.
void CQorDoc::Take(Contents&& read) {
  for (int c = 0; c < kCount; ++c) m_present[c] = read.present[c];
  m_baseTime = read.baseTime;
  m_gameMap = std::move(read.gameMap);
  m_database = std::move(read.database);
  m_units = std::move(read.units);
  m_obstacles = std::move(read.obstacles);
  m_holes = std::move(read.holes);
  m_opord = std::move(read.opord);
  m_environment = std::move(read.environment);
  m_missions = std::move(read.missions);
}

// --- new and cleared documents ----------------------------------------------------------

void CQorDoc::ResetApplicationState() {
  // These values live in the application and outlast the document; left as they are, they would
  // carry over into the next scenario.
  qor::AppServices& app = qor::App();
  qor::AppState& state = app.State();
  state.firstPasses = 0;
  state.firstPassCounter = 0;
  app.ApplyDismountRadiusRule(nullptr);
  state.gameYear.clear();
}

bool CQorDoc::OnNewDocument() {
  // An event let through during a pass may not replace the game under it.
  if (IsPassRunning()) return false;
  DeleteContents();
  // Lets the next opening run SetUpGame.
  m_setUp = 1;
  for (int side = 0; side < 2; ++side) {
    m_planUnitFile[side].clear();
    m_planHoleFile[side].clear();
    m_planObstacleFile[side].clear();
  }
  m_opponentStart[0] = m_opponentStart[1] = 0;
  m_neutralStart[0] = m_neutralStart[1] = 0;
  m_ownStart[0] = m_ownStart[1] = 0;
  for (int& p : m_present) p = 0;
  m_baseTime = CTime();
  m_loadedFromSave = 0;
  // DeleteContents left these lists null. A new document gets empty ones, while its components
  // stay absent until they are read or made.
  m_taskOrg = std::make_unique<CTaskOrgArrayArray>();
  m_fireMissions = std::make_unique<CFireMissionArray>();
  m_fireMissionsOwned = 1;
  m_smoke = std::make_unique<CSmokeArray>();
  m_savedTerrain.reset();

  qor::AppServices& app = qor::App();
  CScenarioClock& clock = app.GetScenarioClock();
  // The clock gets its base time before it is reset, the same order as in SetUpGame.
  clock.SetBaseTime(m_baseTime);
  app.HideClockWindow();
  clock.Reset();
  app.State().enemyEquipped = false;
  app.State().paletteSwap = false;
  ResetApplicationState();
  // How the last mission ended is not the next one's.
  qor::AppState& state = app.State();
  state.opponentSurrendered = false;
  state.teamSurrendered = false;
  state.sessionMissionWon = false;
  if (m_view) m_view->ScrollToOrigin();
  m_modified = false;
  return true;
}

// Empties the document and closes what the view shows of it. It returns without a sign during a
// pass, so OnNewDocument and OnOpenDocument test for one themselves first. The path, m_setUp, the
// plan file names and the starting counts are not touched.
void CQorDoc::DeleteContents() {
  if (IsPassRunning()) return;
  // The view gives up its tools, overview map and information windows before the objects behind
  // them are deleted.
  if (m_view) {
    m_view->CancelToolModes();
    m_view->CloseOverviewMap();
    m_view->ResetInfoWindows();
  }
  // In the order of the presence flags.
  m_gameMap.reset();
  m_database.reset();
  // Needs the units alive, so it has to come before their reset.
  if (m_units) qor::ReleaseSightingsAhead(*m_units);
  m_units.reset();
  m_obstacles.reset();
  m_holes.reset();
  m_opord.reset();
  m_environment.reset();
  m_missions.reset();
  for (int& p : m_present) p = 0;

  m_taskOrg.reset();
  m_fireMissions.reset();
  m_fireMissionsOwned = 0;
  m_smoke.reset();
  m_savedTerrain.reset();

  m_baseTime = CTime();
  qor::AppServices& app = qor::App();
  app.GetScenarioClock().SetBaseTime(CTime());
  // The spot report log belongs to the application, not to the document; the new empty log deletes
  // the last game's reports.
  app.SpotReportLogSlot() = std::make_unique<CSpotReportArray>();
  ResetApplicationState();

  m_opponentTypes.clear();
  m_ownTypes.clear();
  m_neutralTypes.clear();
  m_opponentTypesOwned = m_ownTypesOwned = m_neutralTypesOwned = 0;
  m_vehicleTypeCount = 0;
  m_loadedFromSave = 0;
  m_pieceNames.clear();
}

// --- opening a scenario ------------------------------------------------------------------

bool CQorDoc::OnOpenDocument(const std::string& path) {
  // Tested before anything is changed, so a refused opening leaves the current game and its path
  // as they are.
  if (IsPassRunning()) return false;
  qor::AppServices& app = qor::App();
  // A tile sheet the map decoded ahead and no zoom level asked for is not
  // kept past the opening, whichever way it ends.
  struct DropSheetAhead {
    ~DropSheetAhead() { qor::DropPrefetchedImage(); }
  } dropSheetAhead;
  // Each way out from here on has to switch this off again: fail does it for an unreadable file,
  // the end of the method for the rest.
  if (m_view) m_view->SetOpening(true);
  app.GetFolders().SetCurrentToData();
  // The old scenario goes before the file is even opened, so a missing file also leaves an empty
  // document.
  DeleteContents();
  m_pathName = path;

  // Reports, empties the document and returns false, so a caller can leave with its result.
  // Setting m_setUp here keeps a skipped set-up asked for this opening from reaching the next one.
  auto fail = [&](const std::string& message) {
    qor::AfxMessageBox(message, "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
    DeleteContents();
    m_setUp = 1;
    if (m_view) m_view->SetOpening(false);
    m_modified = false;
    return false;
  };

  // The file is read whole into fresh components: a damaged one leaves the
  // document empty.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return fail("Unable to open the scenario file " + path + ".");
  try {
    Contents read;
    {
      // The archive reads through the file, so the inner braces end its life before the file is
      // closed.
      CArchive ar(file, CArchive::load, qor::Folders::FileNameOf(path));
      ReadScenarioFile(ar, read);
    }
    std::fclose(file);
    // Tells the handler below that the file is already closed, so it is not closed twice.
    file = nullptr;
    Take(std::move(read));
  } catch (const qor::ArchiveError& e) {
    if (file) std::fclose(file);
    return fail("The scenario file " + path + " cannot be read: " + e.Describe());
  }

  // With m_setUp at 0 these lists are not made here and stay as DeleteContents left them, which is
  // null. The task organisation made here is replaced once the units resolve.
  if (m_setUp) {
    m_taskOrg = std::make_unique<CTaskOrgArrayArray>();
    m_fireMissions = std::make_unique<CFireMissionArray>();
    m_fireMissionsOwned = 1;
    m_smoke = std::make_unique<CSmokeArray>();
  }
  if (m_view) {
    m_view->CloseOverviewMap();
    m_view->CancelToolModes();
  }

  // A step that fails or throws gives 0: the set-up is skipped and the opening returns false, but
  // the components already read stay in the document.
  int result = 0;
  try {
    result = ResolveComponents();
  } catch (const qor::ArchiveError& e) {
    // A component file the loaders let through damaged.
    qor::AfxMessageBox(e.Describe(), "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
    result = 0;
  }
  PreloadPieces();
  if (result && m_setUp) {
    SetUpGame();
  }
  // A saved-game merge skips the set-up for one open only.
  m_setUp = 1;
  // SetUpGame may have loaded a battle plan whose units name further pieces, so the names are
  // collected and the pictures loaded a second time.
  PreloadPieces();
  if (m_view) m_view->SetOpening(false);
  // ResolveGameMapStep marks the document modified while loading; a scenario just opened counts as
  // unmodified.
  m_modified = false;
  return result != 0;
}

// Goes through the components in flag order. An absent one counts as resolved, so a scenario with
// a map alone succeeds if the map does. Units without a database give 0 in their step, and the
// obstacles and everything after them are then not tried.
int CQorDoc::ResolveComponents() {
  int result = 1;
  if (result && m_present[kGameMap]) result = ResolveGameMapStep();
  if (result && m_present[kDatabase]) result = ResolveDatabaseStep();
  if (result && m_present[kUnits]) {
    result = ResolveUnitFilesStep();
    if (result) {
      ClearMissingCarrierRefs();
      // The database and map can be used directly here, because ResolveUnitFilesStep gives 0 when
      // either is absent.
      m_units->ElectAllLeaders(m_database.get());
      m_units->CheckUndefinedVehicles(m_database.get(), m_gameMap.get());
      m_units->SetDatabaseName(m_database->m_fileName);
      RebuildTaskOrganisation();
    }
  }
  if (result && m_present[kObstacles]) result = ResolveObstaclesStep();
  if (result && m_present[kHoles]) result = ResolveHolesStep();
  if (result && m_present[kOpord]) result = ResolveOpordStep();
  if (result && m_present[kEnvironment]) result = ResolveEnvironmentStep();
  if (result && m_present[kMissions]) result = ResolveMissionsStep();
  return result;
}

int CQorDoc::ResolveGameMapStep() {
  qor::AppServices& app = qor::App();
  // The map's parts are loaded for a screen. Without a ready display the step fails, and the
  // opening of a scenario with a map fails with it.
  if (!m_gameMap || !app.State().displayReady || app.GetScreen() == nullptr) return 0;
  if (m_view) m_view->CancelToolModes();
  if (!m_gameMap->LoadParts(app.GetScreen())) return 0;
  SetModifiedFlag(true);
  return 1;
}

int CQorDoc::ResolveDatabaseStep() { return m_database && m_database->LoadLists() ? 1 : 0; }

int CQorDoc::ResolveUnitFilesStep() {
  // Units are resolved with a map and a database in place, which is why both steps come earlier in
  // ResolveComponents.
  if (!m_units || !GetGameMap() || !GetDatabase()) return 0;
  return m_units->ResolveUnits();
}

int CQorDoc::ResolveObstaclesStep() {
  // Obstacles are resolved against the map; a scenario that has obstacles but no map fails here.
  // The holes follow the same rule.
  return m_obstacles && GetGameMap() ? m_obstacles->ResolveObstacleArrays(m_gameMap.get()) : 0;
}

int CQorDoc::ResolveHolesStep() {
  return m_holes && GetGameMap() ? m_holes->ResolveHoleArrays(m_gameMap.get()) : 0;
}

int CQorDoc::ResolveOpordStep() { return m_opord ? m_opord->ResolveOpord() : 0; }

int CQorDoc::ResolveEnvironmentStep() {
  if (!m_environment) return 0;
  // The copy keeps the argument apart from m_name, which is a member of the very object being
  // loaded.
  const std::string name = m_environment->m_name;
  return m_environment->LoadFile(name);
}

int CQorDoc::ResolveMissionsStep() { return m_missions ? m_missions->ResolveMissions() : 0; }

void CQorDoc::DropComponent(Component c) {
  // The flag is cleared before the object goes, so the getter already answers null while the
  // component is being destroyed.
  m_present[c] = 0;
  switch (c) {
    case kGameMap: m_gameMap.reset(); break;
    case kDatabase: m_database.reset(); break;
    case kUnits: m_units.reset(); break;
    case kObstacles: m_obstacles.reset(); break;
    case kHoles: m_holes.reset(); break;
    case kOpord: m_opord.reset(); break;
    case kEnvironment: m_environment.reset(); break;
    case kMissions: m_missions.reset(); break;
    case kCount: break;
  }
}

void CQorDoc::ClearMissingCarrierRefs() {
  if (!GetUnits()) return;
  // A stored carrier that names no unit would count its cargo as aboard
  // everywhere but the tick.
  if (CUnitArray* friendly = m_units->GetFriendlyUnits()) friendly->ClearMissingCarrierRefsAll(m_units.get());
  // The friendly force is a single list, but sides 1 and 2 hold a list for each plan. All are
  // walked, so a plan not in play is cleaned of such carriers too.
  for (int side : {1, 2}) {
    for (int plan = 0; plan < m_units->GetPlanCount(side); ++plan) {
      if (CUnitArray* list = m_units->GetPlan(side, plan)) list->ClearMissingCarrierRefsAll(m_units.get());
    }
  }
}

// Does nothing without a database and its piece list. It can be called again whenever the units
// have changed, as OnOpenDocument does.
void CQorDoc::PreloadPieces() {
  CQorDatabase* db = GetDatabase();
  if (!db || !db->GetPieceList()) return;
  // Plain pieces (the vehicles' picture icons) get their pictures only here:
  // the units name the ones they need.
  if (GetUnits()) m_units->CollectPieceNames(db, &m_pieceNames);
  db->GetPieceList()->PreloadPieces(m_pieceNames);
}

// Turns resolved components into a game ready to start. The sides are arranged before forces are
// counted, and the battle plans, picked inside ComputeStartingForces, come before the vehicle
// check and the filling of holes, so that both see the plans' units and holes.
void CQorDoc::SetUpGame() {
  qor::AppServices& app = qor::App();
  m_loadedFromSave = 0;
  const bool session = app.State().multiplayerSession;
  // Covers a running session and the phase that sets one up. In that phase session is false and
  // prepared true: the sides are arranged, but PrepareUnitsForSession is skipped.
  const bool prepared = session || app.State().multiplayerSetup;
  if (GetUnits() && GetDatabase() && GetGameMap()) {
    if (session) m_units->PrepareUnitsForSession(GetDatabase(), GetGameMap());
    if (prepared) m_units->ArrangeSidesForSession(GetDatabase(), GetGameMap());
  }
  if (GetUnits()) {
    // The last argument is true for a player who is in a session without being its server.
    app.State().enemyEquipped =
        m_units->ShouldSwapSideColours(GetDatabase(), session && !app.IsSessionServer());
  }
  // The player's own force is the scenario's enemy: its obstacles and holes
  // take the other side's colours.
  app.State().paletteSwap = prepared && app.IsPlayingEnemy();

  if (GetObstacles() && prepared) m_obstacles->PrepareForSession(GetGameMap());
  if (GetHoles() && prepared) m_holes->PrepareForSession(GetGameMap());
  if (GetOpord() && prepared) m_opord->SwapOverlaysForEnemy();
  if (GetMissions()) ComputeStartingForces(0);
  // ResolveComponents already made this check, but a battle plan picked just above may have
  // brought in units it has not seen.
  if (GetUnits() && GetDatabase() && GetGameMap())
    m_units->CheckUndefinedVehicles(m_database.get(), m_gameMap.get());
  // Comes after the plans, since a plan's hole file can replace a side's holes or create the
  // component itself.
  if (GetUnits() && GetHoles() && GetDatabase()) m_holes->AssignUnitsToHoles(m_units.get(), m_database.get());

  CScenarioClock& clock = app.GetScenarioClock();
  clock.SetBaseTime(m_baseTime);
  clock.Reset();
  if (m_view) m_view->TakeNewScenario();

  ApplyEnvironmentSetUp();
  app.ShowClockWindow();
  if (m_view) m_view->StartScenario();
  if (CQorEnvironment* env = GetEnvironmentComponent()) {
    if (CEventArray* events = env->GetEvents())
      events->RunTimedEvents(GetUnits(), GetObstacles(), GetHoles(), GetDatabase(), GetGameMap(), 0);
  }
  // Here playing the enemy counts in a running session alone, while paletteSwap above counts it in
  // the set-up phase as well. Such a player is not shown the order.
  const bool playsEnemy = session && app.IsPlayingEnemy();
  if (GetOpord() && !playsEnemy && !app.GetSettings().GetBool("[order in browser]", false))
    m_opord->ShowOrder();
}

// Puts the environment's rules into effect on the application, the units and the view. Without an
// environment nothing happens, not even the refresh of the view.
void CQorDoc::ApplyEnvironmentSetUp() {
  if (CQorEnvironment* env = GetEnvironmentComponent()) {
    env->DayPhase();
    env->ApplyDismountRadiusRule();
    env->ApplyGameYearRule();
    // The units keep the rule's colours for the overview map and tips.
    if (GetUnits()) {
      // The sides run 0 the own force, 1 the enemy, 2 the neutral one; each gets its colour code
      // and RGB value together.
      for (int side = 0; side < 3; ++side) {
        uint32_t rgb = 0;
        env->GetForceColorRGB(side, &rgb);
        m_units->SetForceColourRule(side, env->GetForceColorCode(side), rgb);
      }
    }
    if (GetUnits() && GetDatabase() && m_view) {
      // Starting values that stand if the view leaves them unchanged.
      float scale = 1.0f;
      bool nato = false;
      m_view->GetUnitDisplayValues(&scale, &nato);
      m_units->SetDisplayOptions(m_database.get(), scale, nato);
    }
    if (m_view) {
      // Closing tells whether the map was open, so it comes back with the new colours only for a
      // player who had it open.
      if (m_view->CloseOverviewMap()) m_view->ReopenOverviewMap();
      m_view->Refresh();
    }
  }
}

// Fills the document's task organisation with copies of the units' lists, so that each owns its
// own. The old one is dropped even when the units have none, which leaves it empty; null entries
// are passed over.
void CQorDoc::RebuildTaskOrganisation() {
  CQorUnits* units = GetUnits();
  if (!units) return;
  m_taskOrg = std::make_unique<CTaskOrgArrayArray>();
  CTaskOrgArrayArray* source = units->GetTaskOrganisation();
  if (!source) return;
  for (int i = 0; i < source->GetSize(); ++i) {
    if (const CTaskOrgArray* list = source->GetAt(i))
      m_taskOrg->ReplaceOrAdd(std::make_unique<CTaskOrgArray>(*list));
  }
}

// Picks the battle plans outside a session and then counts each side's force. A nonzero keepOwn
// leaves the own side's start counts, type counts and vehicle type count as they were and skips
// the index page; SetUpGame passes 0.
void CQorDoc::ComputeStartingForces(int keepOwn) {
  CQorDatabase* db = GetDatabase();
  if (!GetUnits() || !db || !db->GetVehicleList()) return;
  qor::AppServices& app = qor::App();
  if (!app.State().multiplayerSession) {
    // Picked before the count, because a plan's unit file changes the force that is counted as the
    // starting one.
    PickBattlePlan(1);
    PickBattlePlan(2);
  }
  // Whenever this player plays the enemy the sides have been arranged so
  // that its own force is side 0: the opponent is side 1 either way.
  const int opponent = 1;
  const int own = 0;
  m_opponentTypes.clear();
  m_opponentTypesOwned = 0;
  if (!keepOwn) {
    m_ownTypes.clear();
    m_ownTypesOwned = 0;
    m_vehicleTypeCount = 0;
  }
  m_neutralTypes.clear();
  m_neutralTypesOwned = 0;
  // The flag records whether the count succeeded; it was set to 0 above together with the emptied
  // table.
  m_opponentTypesOwned =
      m_units->CountForces(opponent, db, &m_opponentStart[0], &m_opponentStart[1], &m_opponentTypes) ? 1 : 0;
  if (!keepOwn) {
    m_ownTypesOwned = m_units->CountForces(own, db, &m_ownStart[0], &m_ownStart[1], &m_ownTypes) ? 1 : 0;
    m_vehicleTypeCount = db->GetVehicleList()->GetSize();
  }
  m_neutralTypesOwned =
      m_units->CountForces(2, db, &m_neutralStart[0], &m_neutralStart[1], &m_neutralTypes) ? 1 : 0;
  if (!keepOwn) db->BuildIndexPage();
}

// Forgets the side's last plan, lets the missions choose a new one and applies it. When none is
// chosen the four names come back empty and ApplyBattlePlan changes nothing.
void CQorDoc::PickBattlePlan(int side) {
  qor::AppServices& app = qor::App();
  // ComputeStartingForces already keeps sessions away from here; this test also covers the phase
  // that sets one up.
  if (app.State().multiplayerSetup || app.State().multiplayerSession) return;
  if (!GetMissions() || !GetUnits() || !GetGameMap()) return;
  if (side != 1 && side != 2) return;
  // The arrays start at the enemy: side 1 uses entry 0, side 2 entry 1.
  const int s = side - 1;
  m_planUnitFile[s].clear();
  m_planHoleFile[s].clear();
  m_planObstacleFile[s].clear();
  std::string unitFile, holeFile, obstacleFile, hierarchyFile;
  m_missions->PickBattlePlan(side, &unitFile, &holeFile, &obstacleFile, &hierarchyFile);
  ApplyBattlePlan(side, unitFile, holeFile, obstacleFile, hierarchyFile);
}

// Loads the four files of a plan independently: an empty name or a failed load passes over that
// file and the others are still applied. The member names record the unit, hole and obstacle files
// that did load.
void CQorDoc::ApplyBattlePlan(int side, const std::string& unitFile, const std::string& holeFile,
                              const std::string& obstacleFile, const std::string& hierarchyFile) {
  if (side != 1 && side != 2) return;
  const int s = side - 1;
  // A damaged plan file is reported and not used.
  auto loads = [](const std::function<int()>& load) {
    // Reduces both ways of failing to false. A damaged file brings a message; a loader that
    // returns 0 adds none here.
    try {
      return load() != 0;
    } catch (const qor::ArchiveError& e) {
      qor::AfxMessageBox(e.Describe(), "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
      return false;
    }
  };
  // Set by the unit and hierarchy files alone, as holes and obstacles alter neither carriers nor
  // leaders.
  bool forceChanged = false;
  if (!unitFile.empty() && GetUnits() && loads([&] { return m_units->LoadOnlyPlan(side, unitFile); })) {
    m_planUnitFile[s] = unitFile;
    forceChanged = true;
  }
  if (!holeFile.empty()) {
    // Remembers whether the component was made just for this file. If the load fails, such a
    // component is removed again with its flag, so the document does not claim holes it never had;
    // one that existed before stays.
    const bool created = !GetHoles();
    if (created) {
      m_holes = std::make_unique<CQorHoles>();
      m_present[kHoles] = 1;
    }
    if (loads([&] { return m_holes->LoadSideArray(side, holeFile, GetGameMap()); })) {
      m_planHoleFile[s] = holeFile;
    } else if (created) {
      m_holes.reset();
      m_present[kHoles] = 0;
    }
  }
  if (!obstacleFile.empty()) {
    // The same rule as for the holes: a failed load takes away an obstacle component made for it
    // and keeps an older one.
    const bool created = !GetObstacles();
    if (created) {
      m_obstacles = std::make_unique<CQorObstacles>();
      m_present[kObstacles] = 1;
    }
    if (loads([&] { return m_obstacles->LoadSideArray(side, obstacleFile, GetGameMap()); })) {
      m_planObstacleFile[s] = obstacleFile;
    } else if (created) {
      m_obstacles.reset();
      m_present[kObstacles] = 0;
    }
  }
  if (!hierarchyFile.empty() && GetUnits()) {
    // Loaded into a local first, so a failed load leaves the side's current hierarchy in place;
    // the units take ownership once it is complete.
    std::unique_ptr<CHierarchyArray> hierarchy;
    if (loads([&] { return LoadHierarchyPackage(hierarchy, hierarchyFile); }) && hierarchy) {
      m_units->SetHierarchy(side, std::move(hierarchy));
      forceChanged = true;
    }
  }
  // A plan's units and hierarchy are checked as the scenario's are once
  // resolved: carriers that name no unit, the leaders and the fire-direction
  // flags they give.
  if (forceChanged && GetUnits()) {
    // Done once after both files, in the same order as ResolveComponents: carriers first, then
    // leaders.
    ClearMissingCarrierRefs();
    m_units->ElectAllLeaders(GetDatabase());
  }
}
