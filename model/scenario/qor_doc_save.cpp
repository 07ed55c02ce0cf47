// Saved games: writing and reading the saved-game file, saving under a
// chosen name, the question on leaving, and loading a saved game back into
// its scenario.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/app_services.h"
#include "common/archive.h"
#include "common/archive_error.h"
#include "common/safe_file.h"
#include "display/image_prefetch.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/smoke.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_index.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/forces/unit_ref.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/formation_template.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

// A starting table's first n entries as the file holds them; a table shorter
// than n (counted against another database) is padded with 0.
void WriteTable(CArchive& ar, const std::vector<int>& table, int n) {
  for (int i = 0; i < n; ++i) {
    const int v = i < static_cast<int>(table.size()) ? table[static_cast<size_t>(i)] : 0;
    ar.WriteInt16(static_cast<int16_t>(v));
  }
}

void ReadTable(CArchive& ar, std::vector<int>& table, int n) {
  if (static_cast<uint64_t>(n) * 2 > ar.BytesLeft())
    ar.Fail(qor::ArchiveError::Kind::BadCount, "a starting table longer than the bytes left");
  table.assign(static_cast<size_t>(n), 0);
  for (int& v : table) v = ar.ReadInt16();
}

// The scenario a saved game names, found in the data folder like every
// stored name. A name with a folder part, or one that would leave the data
// folder, is refused: a saved game never opens a file elsewhere.
std::string ScenarioPathFor(CArchive& ar, const std::string& name) {
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos)
    ar.Fail(qor::ArchiveError::Kind::BadValue, "a scenario name \"" + name + "\" with a folder part");
  const qor::Folders& folders = qor::App().GetFolders();
  if (auto found = qor::Folders::ResolveIn(folders.Data(), name)) return found->string();
  // A missing scenario is reported when it is opened.
  if (auto target = qor::Folders::TargetIn(folders.Data(), name)) return target->string();
  ar.Fail(qor::ArchiveError::Kind::BadValue, "a scenario name \"" + name + "\" outside the data folder");
}

// Skill levels outside Green, Veteran and Elite count as Veteran.
int SkillLevel(int stored) { return stored >= 0 && stored <= 2 ? stored : 1; }

// --- the play state after the saved game's records ---------------------------------------
//
// What a unit holds of the play outside its stored record (the record is
// shared with unit files and scenarios): the unit it last fired at with the
// seconds its shot still shows (a unit that has just fired is seen more
// easily), and its detection list (what the next pass's orders, observers
// and carried units go by before detection runs again). Save Game writes it
// after the saved game's last record, behind a tag, when the game has units;
// a file without it (an older save, a session's save with its three words at
// the end) loads as before, with detection run once at the load.

constexpr int32_t kPlayStateTag = 0x31535051;  // "QPS1"
constexpr int kNone = -99;
// Bytes of one stored detection entry: eight 32-bit integers and the bearing.
constexpr uint64_t kRefBytes = 9 * 4;

// Every unit list in side and plan order: friendly, enemy plans, neutral plans.
std::vector<CUnitArray*> PlayLists(CQorUnits* units) {
  std::vector<CUnitArray*> lists;
  if (!units) return lists;
  if (CUnitArray* friendly = units->GetFriendlyUnits()) lists.push_back(friendly);
  for (int side : {1, 2}) {
    for (int plan = 0; plan < units->GetPlanCount(side); ++plan) {
      if (CUnitArray* list = units->GetPlan(side, plan)) lists.push_back(list);
    }
  }
  return lists;
}

void WritePlayState(CArchive& ar, CQorUnits* units) {
  const std::vector<CUnitArray*> lists = PlayLists(units);
  ar.WriteInt32(kPlayStateTag);
  ar.WriteInt32(static_cast<int32_t>(lists.size()));
  for (CUnitArray* list : lists) {
    ar.WriteInt32(list->GetSize());
    for (int i = 0; i < list->GetSize(); ++i) {
      const CUnit* unit = list->GetUnit(i);
      ar.WriteInt32(unit ? unit->m_lastTargetUnit : kNone);
      ar.WriteInt32(unit ? unit->m_lastTargetArray : kNone);
      ar.WriteInt32(unit ? unit->m_lastTargetSide : kNone);
      ar.WriteInt32(unit ? unit->m_shotMarkerTime : 0);
      std::vector<const CUnitRef*> seen;
      if (unit && unit->m_detections) {
        for (const auto& ref : *unit->m_detections)
          if (ref) seen.push_back(ref.get());
      }
      ar.WriteInt32(static_cast<int32_t>(seen.size()));
      for (const CUnitRef* ref : seen) {
        for (int v : {ref->m_unitIndex, ref->m_arrayIndex, ref->m_side, ref->m_vehicleIndex,
                      ref->m_targetValue, ref->m_threatValue, ref->m_range, ref->m_unidentified})
          ar.WriteInt32(v);
        ar.WriteFloat(ref->m_bearing);
      }
    }
  }
}

// The detection lists read from the play state, one per unit in list order,
// with the list lengths they were read against.
struct SavedSightings {
  std::vector<int> listSizes;
  std::vector<std::unique_ptr<CUnitRefArray>> seen;
};

// Reads the play state when the file holds one: the last targets go to the
// units at once, the detection lists are answered (they replace the lists
// the load's detection makes). Nothing when the tag is not there. The
// block must fit the units just read and name only units among them.
std::optional<SavedSightings> ReadPlayState(CArchive& ar, CQorUnits* units) {
  if (!units || ar.BytesLeft() < 4 || ar.ReadInt32() != kPlayStateTag) return std::nullopt;
  const std::vector<CUnitArray*> lists = PlayLists(units);
  if (ar.ReadInt32() != static_cast<int32_t>(lists.size()))
    ar.Fail(qor::ArchiveError::Kind::BadCount, "a play state for other unit lists");
  auto names = [&](int unit, int array, int side) {
    return side >= 0 && side <= 2 && units->GetUnit(unit, array, side) != nullptr;
  };
  SavedSightings out;
  for (CUnitArray* list : lists) {
    if (ar.ReadInt32() != list->GetSize())
      ar.Fail(qor::ArchiveError::Kind::BadCount, "a play state for another number of units");
    out.listSizes.push_back(list->GetSize());
    for (int i = 0; i < list->GetSize(); ++i) {
      int target[3];
      for (int& v : target) v = ar.ReadInt32();
      const int markerTime = ar.ReadInt32();
      // Only a last target of 0 or more is looked up (no target is -99).
      if (target[0] >= 0 && !names(target[0], target[1], target[2]))
        ar.Fail(qor::ArchiveError::Kind::BadValue, "a last target that names no unit");
      if (CUnit* unit = list->GetUnit(i)) {
        unit->m_lastTargetUnit = target[0];
        unit->m_lastTargetArray = target[1];
        unit->m_lastTargetSide = target[2];
        unit->m_shotMarkerTime = markerTime;
      }
      const int count = ar.ReadInt32();
      if (count < 0 || static_cast<uint64_t>(count) * kRefBytes > ar.BytesLeft())
        ar.Fail(qor::ArchiveError::Kind::BadCount, "a detection list longer than the bytes left");
      auto seen = std::make_unique<CUnitRefArray>();
      for (int k = 0; k < count; ++k) {
        auto ref = std::make_unique<CUnitRef>();
        for (int* v : {&ref->m_unitIndex, &ref->m_arrayIndex, &ref->m_side, &ref->m_vehicleIndex,
                       &ref->m_targetValue, &ref->m_threatValue, &ref->m_range, &ref->m_unidentified})
          *v = ar.ReadInt32();
        ref->m_bearing = ar.ReadFloat();
        if (!names(ref->m_unitIndex, ref->m_arrayIndex, ref->m_side) || !std::isfinite(ref->m_bearing))
          ar.Fail(qor::ArchiveError::Kind::BadValue, "a detection that names no unit");
        seen->Add(std::move(ref));
      }
      out.seen.push_back(std::move(seen));
    }
  }
  return out;
}

// Gives the units the detection lists they were saved with, when the lists
// are still the ones the state was read against.
void RestoreSightings(CQorUnits* units, SavedSightings& saved) {
  const std::vector<CUnitArray*> lists = PlayLists(units);
  if (lists.size() != saved.listSizes.size()) return;
  for (size_t l = 0; l < lists.size(); ++l) {
    if (lists[l]->GetSize() != saved.listSizes[l]) return;
  }
  size_t next = 0;
  for (CUnitArray* list : lists) {
    for (int i = 0; i < list->GetSize(); ++i, ++next) {
      if (CUnit* unit = list->GetUnit(i)) unit->m_detections = std::move(saved.seen[next]);
    }
  }
}

}  // namespace

void SerializeSaveGame(CQorDoc& doc, CArchive& ar) {
  qor::AppServices& app = qor::App();
  if (ar.IsStoring()) {
    // A document emptied and not made new has no lists: empty ones are written.
    if (doc.m_smoke) {
      doc.m_smoke->Serialize(ar);
    } else {
      ar.WriteCount(0);
    }
    if (doc.m_fireMissions) {
      doc.m_fireMissions->Serialize(ar);
    } else {
      ar.WriteCount(0);
    }
    ar.WriteString(qor::Folders::FileNameOf(doc.m_pathName));
    for (int c : {CQorDoc::kUnits, CQorDoc::kObstacles, CQorDoc::kHoles, CQorDoc::kEnvironment})
      ar.WriteInt16(doc.IsPresent(CQorDoc::Component(c)) ? 1 : 0);
    for (int s = 0; s < 2; ++s) ar.WriteString(doc.m_planUnitFile[s]);
    for (int s = 0; s < 2; ++s) ar.WriteString(doc.m_planHoleFile[s]);
    for (int s = 0; s < 2; ++s) ar.WriteString(doc.m_planObstacleFile[s]);
    for (int v : {doc.m_opponentStart[0], doc.m_opponentStart[1], doc.m_neutralStart[0],
                  doc.m_neutralStart[1], doc.m_ownStart[0], doc.m_ownStart[1]})
      ar.WriteInt16(static_cast<int16_t>(v));
    ar.Span(doc.m_elapsedAtSave);
    const int n = doc.m_vehicleTypeCount;
    ar.WriteInt16(doc.m_opponentTypesOwned ? 1 : 0);
    ar.WriteInt16(doc.m_ownTypesOwned ? 1 : 0);
    ar.WriteInt16(doc.m_neutralTypesOwned ? 1 : 0);
    ar.WriteInt16(static_cast<int16_t>(n));
    for (int s = 0; s < 3; ++s) ar.WriteInt16(static_cast<int16_t>(app.State().skill[s]));
    // The map's terrain areas with their breaches; an empty array without them.
    CQorGameMap* map = doc.GetGameMap();
    CElevationMap* elevation = map ? map->GetElevationMap() : nullptr;
    CTerrainArray* terrain = elevation ? elevation->GetTerrain() : nullptr;
    if (terrain) {
      terrain->m_areas.SerializeItems(ar);
    } else {
      ar.WriteCount(0);
    }
    // The count is stored in 16 bits: so are the table lengths.
    const int stored = static_cast<int16_t>(n) < 0 ? 0 : static_cast<int16_t>(n);
    if (doc.m_opponentTypesOwned) WriteTable(ar, doc.m_opponentTypes, stored);
    if (doc.m_ownTypesOwned) WriteTable(ar, doc.m_ownTypes, stored);
    if (doc.m_neutralTypesOwned) WriteTable(ar, doc.m_neutralTypes, stored);
    if (CQorUnits* units = doc.GetUnits()) {
      doc.RestoreTaskOrganisation();
      units->SerializeUnitArrays(ar);
    }
    if (CQorObstacles* obstacles = doc.GetObstacles()) obstacles->SerializeObstacleArrays(ar);
    if (CQorHoles* holes = doc.GetHoles()) holes->SerializeHoleArrays(ar);
    if (CQorEnvironment* env = doc.GetEnvironmentComponent()) env->Serialize(ar);
    return;
  }

  // Reading into an emptied new document.
  doc.m_smoke->Serialize(ar);
  doc.m_fireMissions->Serialize(ar);
  doc.m_pathName = ScenarioPathFor(ar, ar.ReadString());
  int present[4];
  for (int& p : present) p = ar.ReadInt16() != 0 ? 1 : 0;
  if (present[0]) doc.m_units = std::make_unique<CQorUnits>();
  if (present[1]) doc.m_obstacles = std::make_unique<CQorObstacles>();
  if (present[2]) doc.m_holes = std::make_unique<CQorHoles>();
  if (present[3]) doc.m_environment = std::make_unique<CQorEnvironment>();
  doc.m_present[CQorDoc::kUnits] = present[0];
  doc.m_present[CQorDoc::kObstacles] = present[1];
  doc.m_present[CQorDoc::kHoles] = present[2];
  doc.m_present[CQorDoc::kEnvironment] = present[3];
  for (int s = 0; s < 2; ++s) doc.m_planUnitFile[s] = ar.ReadString();
  for (int s = 0; s < 2; ++s) doc.m_planHoleFile[s] = ar.ReadString();
  for (int s = 0; s < 2; ++s) doc.m_planObstacleFile[s] = ar.ReadString();
  for (int* v : {&doc.m_opponentStart[0], &doc.m_opponentStart[1], &doc.m_neutralStart[0],
                 &doc.m_neutralStart[1], &doc.m_ownStart[0], &doc.m_ownStart[1]})
    *v = ar.ReadInt16();
  CTimeSpan elapsed;
  ar.Span(elapsed);
  if (elapsed.GetTotalSeconds() < 0) ar.Fail(qor::ArchiveError::Kind::BadValue, "a negative elapsed time");
  doc.m_elapsedAtSave = elapsed;
  const int opponentTable = ar.ReadInt16() != 0 ? 1 : 0;
  const int ownTable = ar.ReadInt16() != 0 ? 1 : 0;
  const int neutralTable = ar.ReadInt16() != 0 ? 1 : 0;
  const int n = ar.ReadInt16();
  const int tables = opponentTable + ownTable + neutralTable;
  if (n < 0 || static_cast<uint64_t>(n) * 2 * static_cast<uint64_t>(tables) > ar.BytesLeft())
    ar.Fail(qor::ArchiveError::Kind::BadCount, "a vehicle type count of " + std::to_string(n));
  doc.m_vehicleTypeCount = n;
  int skill[3];
  for (int& level : skill) level = SkillLevel(ar.ReadInt16());
  auto areas = std::make_unique<qor::TerrainAreaList>();
  areas->SerializeItems(ar);
  doc.m_savedTerrain = std::move(areas);
  if (opponentTable) ReadTable(ar, doc.m_opponentTypes, n);
  if (ownTable) ReadTable(ar, doc.m_ownTypes, n);
  if (neutralTable) ReadTable(ar, doc.m_neutralTypes, n);
  doc.m_opponentTypesOwned = opponentTable;
  doc.m_ownTypesOwned = ownTable;
  doc.m_neutralTypesOwned = neutralTable;
  if (CQorUnits* units = doc.GetUnits()) {
    doc.RestoreTaskOrganisation();
    units->SerializeUnitArrays(ar);
  }
  if (CQorObstacles* obstacles = doc.GetObstacles()) obstacles->SerializeObstacleArrays(ar);
  if (CQorHoles* holes = doc.GetHoles()) holes->SerializeHoleArrays(ar);
  if (CQorEnvironment* env = doc.GetEnvironmentComponent()) env->Serialize(ar);
  for (int s = 0; s < 3; ++s) app.State().skill[s] = skill[s];
}

void SerializePlayState(CQorDoc& doc, CArchive& ar) {
  CQorUnits* units = doc.GetUnits();
  if (ar.IsStoring()) {
    if (units) WritePlayState(ar, units);
    return;
  }
  if (std::optional<SavedSightings> sightings = ReadPlayState(ar, units)) RestoreSightings(units, *sightings);
}

void CQorDoc::RestoreTaskOrganisation() {
  CQorUnits* units = GetUnits();
  if (!units || !units->GetTaskOrganisation()) return;
  auto lists = std::make_unique<CTaskOrgArrayArray>();
  if (m_taskOrg) {
    units->PruneTaskOrganisation(m_taskOrg.get());
    for (int i = 0; i < m_taskOrg->GetSize(); ++i) {
      if (const CTaskOrgArray* list = m_taskOrg->GetAt(i))
        lists->ReplaceOrAdd(std::make_unique<CTaskOrgArray>(*list));
    }
  }
  units->SetTaskOrganisation(std::move(lists));
}

// --- saving ----------------------------------------------------------------------------

bool CQorDoc::OnSaveDocument(const std::string& path) {
  qor::AppServices& app = qor::App();
  qor::Folders& folders = app.GetFolders();
  folders.SetCurrentToSave();
  std::optional<std::filesystem::path> target;
  if (std::filesystem::path(path).is_absolute()) {
    target = std::filesystem::path(path);
  } else {
    target = folders.Target(path);
  }
  bool written = false;
  if (target) {
    m_elapsedAtSave = app.GetElapsedGameTime();
    const std::string name = qor::Folders::FileNameOf(target->string());
    written = qor::WriteFileReplacing(*target, [&](std::FILE* file) {
      CArchive ar(file, CArchive::store, name);
      SerializeSaveGame(*this, ar);
      SerializePlayState(*this, ar);
      ar.Flush();
      return true;
    });
  }
  folders.SetCurrentToData();
  if (!written) return false;
  m_modified = false;
  return true;
}

bool CQorDoc::DoSave(const std::string& path, bool replace) {
  qor::AppServices& app = qor::App();
  // The save dialog of the start menu's family; it names a file of the
  // save folder.
  qor::FileDialogRequest request;
  request.open = false;
  request.defaultExt = "asg";
  request.initialName = "*.asg";
  request.title = "Save Game";
  app.GetFolders().SetCurrentToSave();
  std::string chosen;
  const bool ok = app.FileDialog(request, chosen);
  app.GetFolders().SetCurrentToData();
  if (!ok || chosen.empty()) return false;
  return OnSaveDocument(chosen);
}

bool CQorDoc::SaveModified() {
  qor::AppServices& app = qor::App();
  if (!IsModified()) return true;
  if (app.State().multiplayerSession || m_skipSaveQuestion) {
    m_skipSaveQuestion = false;
    return true;
  }
  switch (qor::AfxMessageBox("Do you wish to save your game before exiting?", "Save Game?",
                             qor::MsgButtons::YesNoCancel, qor::MsgIcon::Question)) {
    case qor::MsgResult::Yes: return DoSave(m_pathName, true);
    case qor::MsgResult::No: SetModifiedFlag(false); return true;
    default: return false;
  }
}

// --- loading ----------------------------------------------------------------------------

bool LoadSavedGame(CQorDoc& doc, const std::string& path) {
  // An event let through during a pass may not replace the game under it.
  if (doc.IsPassRunning()) return false;
  // As the opening of a scenario: no tile sheet decoded ahead outlives it.
  struct DropSheetAhead {
    ~DropSheetAhead() { qor::DropPrefetchedImage(); }
  } dropSheetAhead;
  qor::AppServices& app = qor::App();
  qor::Folders& folders = app.GetFolders();
  folders.SetCurrentToSave();
  std::optional<std::filesystem::path> file;
  if (std::filesystem::path(path).is_absolute()) {
    file = std::filesystem::path(path);
  } else {
    file = folders.Resolve(path);
  }
  std::FILE* in = file ? std::fopen(file->c_str(), "rb") : nullptr;
  if (in == nullptr) {
    folders.SetCurrentToData();
    return false;
  }

  int skill[3];
  for (int s = 0; s < 3; ++s) skill[s] = app.State().skill[s];
  doc.OnNewDocument();
  std::optional<SavedSightings> sightings;
  try {
    CArchive ar(in, CArchive::load, qor::Folders::FileNameOf(file->string()));
    SerializeSaveGame(doc, ar);
    sightings = ReadPlayState(ar, doc.GetUnits());
  } catch (const qor::ArchiveError& e) {
    std::fclose(in);
    folders.SetCurrentToData();
    doc.OnNewDocument();
    // The records may have been read whole (a damaged play state after
    // them): their skill levels do not stay either.
    for (int s = 0; s < 3; ++s) app.State().skill[s] = skill[s];
    qor::AfxMessageBox("The saved game " + file->string() + " cannot be read: " + e.Describe(), "Error!",
                       qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return false;
  }
  std::fclose(in);

  const CTimeSpan elapsed = doc.m_elapsedAtSave;
  CScenarioClock& clock = app.GetScenarioClock();
  clock.SetElapsed(elapsed);

  folders.SetCurrentToData();
  if (CQorUnits* units = doc.GetUnits()) {
    // The templates and the SOP list come from the scenario's files.
    auto loaded = [](const auto& load) {
      try {
        return load();
      } catch (const qor::ArchiveError& e) {
        qor::AfxMessageBox(e.Describe(), "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
        return false;
      }
    };
    if (!units->GetFormationTemplateFile().empty()) {
      auto templates = std::make_unique<CFormationTemplateArray>();
      if (loaded([&] {
            return LoadFormationTemplateFile(templates.get(), units->GetFormationTemplateFile()) != 0;
          }))
        units->SetFormationTemplates(std::move(templates));
    }
    if (!units->GetOrderSOPFile().empty()) {
      auto sop = std::make_unique<CUnitOrderArray>();
      if (loaded([&] { return LoadOrderSOPFile(sop.get(), units->GetOrderSOPFile()); }))
        units->SetOrderSOPList(std::move(sop));
    }
  }

  const std::string scenario = doc.GetPathName();
  folders.SetCurrentToData();
  if (!doc.MergeSavedGame()) {
    // Nothing of the saved game stays, its skill levels neither.
    for (int s = 0; s < 3; ++s) app.State().skill[s] = skill[s];
    return false;
  }

  doc.m_loadedFromSave = 1;
  doc.SetPathName(scenario);
  clock.SetBaseTime(doc.m_baseTime);
  clock.SetElapsed(elapsed);
  if (elapsed.GetTotalSeconds() == 0) doc.ComputeStartingForces(1);

  CQorDatabase* db = doc.GetDatabase();
  CQorGameMap* map = doc.GetGameMap();
  if (CQorUnits* units = doc.GetUnits()) {
    // The units' start of battle comes with the next start of the clock
    // (CQorDoc::StartRun), as for a scenario just opened.
    if (db && map) units->CheckUndefinedVehicles(db, map);
    if (CQorHoles* holes = doc.GetHoles(); holes && db) holes->AssignUnitsToHoles(units, db);
    // A game saved in play sees what it saw.
    // Where the file holds what each unit saw, the units take those lists
    // back: the detection here fills the view's contacts and the spot
    // report, but it sees the units after the last pass's fire.
    if (!app.IsDeploymentPhase() && db && map) {
      doc.StepDetection();
      doc.PostPendingSpotReport();
    }
    if (sightings) RestoreSightings(units, *sightings);
  }
  if (map) {
    if (CQorHoles* holes = doc.GetHoles()) holes->CreateAllMarkers(map);
    if (CQorObstacles* obstacles = doc.GetObstacles()) obstacles->CreateAllMarkers(map);
  }
  if (doc.m_view) doc.m_view->TakeNewScenario();
  doc.ApplyEnvironmentSetUp();
  if (map && doc.GetSmoke()) doc.GetSmoke()->CreateAllMarkers(map);
  doc.PreloadPieces();
  app.ShowClockWindow();
  if (doc.m_view) doc.m_view->StartScenario();
  const bool playsEnemy = app.State().multiplayerSession && app.IsPlayingEnemy();
  if (CQorOpord* opord = doc.GetOpord(); opord && app.IsDeploymentPhase() && !playsEnemy) opord->ShowOrder();
  doc.SetModifiedFlag(false);
  return true;
}

bool CQorDoc::MergeSavedGame() {
  // What the saved game brought, out of reach of the open's clearing.
  std::unique_ptr<CSmokeArray> smoke = std::move(m_smoke);
  m_smoke = std::make_unique<CSmokeArray>();
  std::unique_ptr<CFireMissionArray> fireMissions;
  if (m_fireMissionsOwned) {
    fireMissions = std::move(m_fireMissions);
    m_fireMissions = std::make_unique<CFireMissionArray>();
  }
  std::unique_ptr<CQorUnits> units = m_present[kUnits] ? std::move(m_units) : nullptr;
  std::unique_ptr<CQorHoles> holes = m_present[kHoles] ? std::move(m_holes) : nullptr;
  std::unique_ptr<CQorObstacles> obstacles = m_present[kObstacles] ? std::move(m_obstacles) : nullptr;
  std::unique_ptr<CQorEnvironment> environment = m_present[kEnvironment] ? std::move(m_environment) : nullptr;
  m_present[kUnits] = m_present[kHoles] = m_present[kObstacles] = m_present[kEnvironment] = 0;
  std::vector<int> tables[3] = {std::move(m_opponentTypes), std::move(m_ownTypes), std::move(m_neutralTypes)};
  const int owned[3] = {m_opponentTypesOwned, m_ownTypesOwned, m_neutralTypesOwned};
  m_opponentTypesOwned = m_ownTypesOwned = m_neutralTypesOwned = 0;
  std::unique_ptr<qor::TerrainAreaList> terrain = std::move(m_savedTerrain);
  const int vehicleTypes = m_vehicleTypeCount;

  m_setUp = 0;
  if (!OnOpenDocument(m_pathName)) {
    OnNewDocument();
    return false;
  }

  // The open's own units, holes, obstacles, environment and lists make way.
  m_units = std::move(units);
  m_present[kUnits] = m_units ? 1 : 0;
  m_smoke = std::move(smoke);
  if (fireMissions) {
    m_fireMissions = std::move(fireMissions);
    m_fireMissionsOwned = 1;
  } else if (!m_fireMissions) {
    m_fireMissions = std::make_unique<CFireMissionArray>();
    m_fireMissionsOwned = 1;
  }
  if (!m_taskOrg) m_taskOrg = std::make_unique<CTaskOrgArrayArray>();
  RebuildTaskOrganisation();
  m_holes = std::move(holes);
  m_present[kHoles] = m_holes ? 1 : 0;
  m_obstacles = std::move(obstacles);
  m_present[kObstacles] = m_obstacles ? 1 : 0;
  m_environment = std::move(environment);
  m_present[kEnvironment] = m_environment ? 1 : 0;
  m_opponentTypes = std::move(tables[0]);
  m_ownTypes = std::move(tables[1]);
  m_neutralTypes = std::move(tables[2]);
  m_opponentTypesOwned = owned[0];
  m_ownTypesOwned = owned[1];
  m_neutralTypesOwned = owned[2];
  CQorGameMap* map = GetGameMap();
  CElevationMap* elevation = map ? map->GetElevationMap() : nullptr;
  if (elevation && elevation->GetTerrain()) elevation->GetTerrain()->SetTerrains(std::move(terrain));
  m_vehicleTypeCount = vehicleTypes;

  // What the saved units name is checked as a scenario's is once resolved:
  // carriers that name no unit, obstacles that are gone.
  ClearMissingCarrierRefs();
  if (GetUnits() && GetObstacles()) m_obstacles->ValidateObstacleRefs(m_units.get());
  // The fire-direction flags are not stored: the saved hierarchies elect
  // them again from the saved units, as the open does for the scenario's.
  if (GetUnits()) m_units->ElectAllLeaders(GetDatabase());
  if (CQorDatabase* db = GetDatabase()) db->BuildIndexPage();
  return true;
}
