// The scenario's pieces read as the document reads them: the mission file,
// the units component's part of a saved game, a whole saved game and a
// whole scenario file.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/archive.h"
#include "fuzz/fuzz_support.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/condition.h"
#include "model/scenario/event_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"
#include "tools/mapgen/map_generator.h"

namespace qor::fuzz {

namespace fs = std::filesystem;

// A mission file, then what the game asks of it: the end-of-mission test,
// the results texts and a battle plan for each computer side.
int Mission(const uint8_t* data, size_t size) {
  Place("fuzz.msn", data, size);
  CMission mission;
  if (!ReadMissionFile(mission, "fuzz.msn", true)) return 0;
  StoresWhatItHolds(mission);
  qor::VictoryContext context;
  int won = 0;
  (void)mission.CheckGameEnd(&won, context);
  if (CEventArray* events = mission.GetEvents()) {
    (void)events->GetObjectivesText(CTime());
    (void)events->GetResultsText(context, CTime());
  }
  for (int side : {1, 2}) {
    std::string unit, hole, obstacle, hierarchy;
    mission.PickBattlePlan(side, &unit, &hole, &obstacle, &hierarchy);
  }
  return 0;
}

// The units component's part of a saved game (its record, the presence
// flags, the unit lists and hierarchies), then the look-ups, counts and
// set-up steps a loaded game makes of it.
int UnitsPart(const uint8_t* data, size_t size) {
  Application();
  CQorUnits units;
  try {
    CArchive ar(data, size, "fuzz.asg");
    units.SerializeUnitArrays(ar);
  } catch (const ArchiveError&) {
    return 0;
  }
  std::vector<uint8_t> first;
  {
    CArchive ar(&first);
    units.SerializeUnitArrays(ar);
    ar.Flush();
  }
  CQorUnits again;
  {
    CArchive ar(first.data(), first.size(), "stored");
    again.SerializeUnitArrays(ar);
  }
  std::vector<uint8_t> second;
  {
    CArchive ar(&second);
    again.SerializeUnitArrays(ar);
    ar.Flush();
  }
  if (second != first) std::abort();
  for (int side = -1; side <= 3; ++side) {
    for (int plan = -1; plan <= 2; ++plan) (void)units.GetUnit(0, plan, side);
    (void)units.HasUnits(side);
    (void)units.CountLiveUnits(side);
    (void)units.CountUnitsInRegion(side, UnitRegion{CRect{0, 0, 1000, 1000}, true});
    (void)units.CountContactsInArea(0, 0, 1000, 1000, false, 0, 0, nullptr, side);
    (void)units.CollectUnitsWithCapability(nullptr, side, 0, 0);
    (void)units.FindHierarchyEntry(0, 0, side);
  }
  (void)units.FindPlatoonByName("");
  units.RelinkCarriers();
  units.ElectAllLeaders(nullptr);
  for (int side = 0; side < 3; ++side) (void)units.DeleteUnit(0, 0, side, false, false);
  return 0;
}

// A saved game read into a new document, with the play state after its
// records: what was read is written, read again and written again to the
// same bytes.
int SavedGame(const uint8_t* data, size_t size) {
  Application();
  auto store = [](CQorDoc& doc) {
    std::vector<uint8_t> bytes;
    CArchive ar(&bytes);
    SerializeSaveGame(doc, ar);
    SerializePlayState(doc, ar);
    ar.Flush();
    return bytes;
  };
  CQorDoc doc;
  doc.OnNewDocument();
  try {
    CArchive ar(data, size, "fuzz.asg");
    SerializeSaveGame(doc, ar);
    SerializePlayState(doc, ar);
  } catch (const ArchiveError&) {
    return 0;
  }
  const std::vector<uint8_t> first = store(doc);
  CQorDoc again;
  again.OnNewDocument();
  {
    CArchive ar(first.data(), first.size(), "stored");
    SerializeSaveGame(again, ar);
    SerializePlayState(again, ar);
  }
  if (store(again) != first) std::abort();
  return 0;
}

// The scenario file opened by the document in the headless application, as
// the scenario runner opens one: the records read into fresh components and
// their files resolved in the data folder, which holds the generated map set
// "seed" (the seeds name it). Whatever the open left in the document, a
// damaged file's empty document included, stores bytes that read back into
// the same.
int Scenario(const uint8_t* data, size_t size) {
  const fs::path path = Place("fuzz.kzn", data, size);
  static const bool mapSet = [] {
    mapgen::Options options;
    options.baseName = "seed";
    std::string error;
    return mapgen::WriteMapSet(options, nullptr, &error);
  }();
  if (!mapSet) std::abort();
  HeadlessApp app(Application().GetFolders().Base(), 64, 48);
  app.SetDefaultReply(MsgResult::No);
  CQorDoc& doc = app.Document();
  (void)doc.OnOpenDocument(path.string());
  std::vector<uint8_t> first;
  {
    CArchive ar(&first);
    doc.Serialize(ar);
    ar.Flush();
  }
  CQorDoc again;
  {
    // Throws (and so stops the run) when the stored bytes do not read whole.
    CArchive ar(first.data(), first.size(), "again.kzn");
    again.Serialize(ar);
  }
  std::vector<uint8_t> second;
  {
    CArchive ar(&second);
    again.Serialize(ar);
    ar.Flush();
  }
  if (second != first) std::abort();
  return 0;
}

}  // namespace qor::fuzz
