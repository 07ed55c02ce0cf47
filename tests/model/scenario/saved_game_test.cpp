/*
 * Checks saved games byte by byte and through whole load and save cycles. The layout tests write
 * the expected bytes field by field, independent of the document's own saving code, and compare
 * them with what the document produces. The fixture tests put a complete scenario on disk, play
 * and save it in one headless application, then load the save in another, so that what comes back
 * has to come from the files. Damaged saves are made by cutting a good one at nearly every byte or
 * by altering single fields of a hand-written one. The question asked on leaving is tested
 * separately with scripted answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/battlefield/smoke.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/display/display_test_util.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/equipment/equipment_files.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using qor::MsgResult;
using qor::testing::FakeApp;

// Start time in the scenario records built here. The save layout holds only elapsed seconds, so a
// loaded game has to take this base from its scenario file, which the round-trip test checks.
const CTime kBase(2011, 4, 3, 9, 0, 0);

// --- the 35-item layout, written field by field ------------------------------------------

struct SaveLayout {
  std::string scenario = "small.kzn";
  int16_t present[4] = {0, 0, 0, 0};  // units, obstacles, holes, environment
  // Pairs of plan files in the order units, holes, obstacles. This differs from the order of the
  // presence flags above, where obstacles come before holes.
  std::string plans[6] = {"eu.unt", "nu.unt", "eh.hoa", "nh.hoa", "eo.eob", "no.eob"};
  // Pairs again: opponent, neutral and own starting counts, matching the 4, 1 and 6 set in
  // SmallGame.
  int16_t counts[6] = {4, 4, 1, 1, 6, 6};
  int32_t elapsed = 125;
  int16_t tableFlags[3] = {0, 0, 0};
  // One entry count shared by all three tables; a table whose flag is 0 contributes no entries at
  // all.
  int16_t n = 0;
  int16_t skill[3] = {0, 2, 1};
  // Written exactly as given, without a check against the flags or n, so that a test can describe
  // a file that contradicts itself.
  std::vector<int16_t> tables[3];
};

// Produces the file in its fixed order. The callback writes through the same archive after the
// tables, so the component records follow directly on them, and without it the file ends there.
std::vector<uint8_t> Layout(const SaveLayout& s, const std::function<void(CArchive&)>& records = {}) {
  std::vector<uint8_t> out;
  CArchive ar(&out);
  // An empty count takes two bytes. The unknown class case further down relies on that when it
  // removes this one and puts its own smoke array in front.
  ar.WriteCount(0);  // smoke
  ar.WriteCount(0);  // fire missions
  ar.WriteString(s.scenario);
  for (int16_t f : s.present) ar.WriteInt16(f);
  for (const std::string& p : s.plans) ar.WriteString(p);
  for (int16_t c : s.counts) ar.WriteInt16(c);
  ar.WriteUInt32(static_cast<uint32_t>(s.elapsed));
  for (int16_t f : s.tableFlags) ar.WriteInt16(f);
  ar.WriteInt16(s.n);
  for (int16_t k : s.skill) ar.WriteInt16(k);
  ar.WriteCount(0);  // terrain objects
  for (int t = 0; t < 3; ++t) {
    for (int16_t v : s.tables[t]) ar.WriteInt16(v);
  }
  if (records) records(ar);
  // The archive is still open when the vector is returned, so buffered bytes have to be pushed out
  // here for the result to be complete.
  ar.Flush();
  return out;
}

// A document holding a scenario record with only an environment, never
// resolved, named by a path in another folder.
void SmallGame(CQorDoc& doc, CQorEnvironment& env) {
  std::vector<uint8_t> kzn;
  {
    CArchive ar(&kzn);
    // Only the seventh of the eight flags is set, the one for the environment, so its record is
    // the only one that follows the time.
    for (int16_t f : {0, 0, 0, 0, 0, 0, 1, 0}) ar.WriteInt16(f);
    CTime t = kBase;
    ar.Time(t);
    env.Serialize(ar);
    ar.Flush();
  }
  CArchive in(kzn.data(), kzn.size(), "small.kzn");
  doc.Serialize(in);
  // The save is expected to contain just "small.kzn", so a full path in a foreign folder shows
  // that the folder part is dropped on writing.
  doc.SetPathName("/elsewhere/Campaign/small.kzn");
  doc.m_planUnitFile[0] = "eu.unt";
  doc.m_planUnitFile[1] = "nu.unt";
  doc.m_planHoleFile[0] = "eh.hoa";
  doc.m_planHoleFile[1] = "nh.hoa";
  doc.m_planObstacleFile[0] = "eo.eob";
  doc.m_planObstacleFile[1] = "no.eob";
  doc.m_opponentStart[0] = doc.m_opponentStart[1] = 4;
  doc.m_neutralStart[0] = doc.m_neutralStart[1] = 1;
  doc.m_ownStart[0] = doc.m_ownStart[1] = 6;
}

// Serializes directly, without going through OnSaveDocument. The elapsed time therefore comes from
// m_elapsedAtSave as the test left it and not from the clock.
std::vector<uint8_t> Saved(CQorDoc& doc) {
  std::vector<uint8_t> out;
  CArchive ar(&out);
  SerializeSaveGame(doc, ar);
  ar.Flush();
  return out;
}

TEST(SavedGameFile, SmallGameWritesItsFlagsAndNothingElseOfAbsentParts) {
  FakeApp app;
  app.UseTempBase();
  app.State().skill[0] = 0;
  app.State().skill[1] = 2;
  app.State().skill[2] = 1;
  CQorDoc doc;
  doc.OnNewDocument();
  CQorEnvironment env;
  env.m_name = "day.env";
  env.m_temperature = 41;
  SmallGame(doc, env);
  doc.m_elapsedAtSave = CTimeSpan(125);

  SaveLayout layout;
  layout.present[3] = 1;
  const auto expected = Layout(layout, [&](CArchive& ar) { env.Serialize(ar); });
  EXPECT_EQ(Saved(doc), expected);

  // Saving takes the elapsed time from the clock and writes the same bytes
  // into the save folder.
  app.SetElapsed(CTimeSpan(125));
  // Cleared so that the 125 in the written file can only have come from the application's clock.
  // Had the save used this field as it stands, the bytes would differ from the expected ones.
  doc.m_elapsedAtSave = CTimeSpan(0);
  doc.SetModifiedFlag(true);
  ASSERT_TRUE(doc.OnSaveDocument("First.asg"));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(qor::testing::ReadBytes(app.GetFolders().Save() / "First.asg"), expected);
  // Saving into the save folder must leave the current folder at the data folder.
  EXPECT_EQ(app.GetFolders().Current(), app.GetFolders().Data());
  // Saved again over itself: one file, nothing left beside it.
  ASSERT_TRUE(doc.OnSaveDocument("First.asg"));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(app.GetFolders().Save()))
    files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  // A place that cannot be written answers false without a message.
  doc.SetModifiedFlag(true);
  EXPECT_FALSE(doc.OnSaveDocument("no such folder/x.asg"));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(app.messages.empty());
}

TEST(SavedGameFile, TablesWriteTheirFirstNEntries) {
  FakeApp app;
  app.UseTempBase();
  CQorDoc doc;
  doc.OnNewDocument();
  CQorEnvironment env;
  SmallGame(doc, env);
  doc.m_elapsedAtSave = CTimeSpan(125);
  // A table counted against a longer database is cut; a shorter one padded.
  doc.m_vehicleTypeCount = 2;
  doc.m_opponentTypes = {3, 1, 9};
  doc.m_opponentTypesOwned = 1;
  doc.m_neutralTypes = {7};
  doc.m_neutralTypesOwned = 1;
  app.State().skill[0] = 0;
  app.State().skill[1] = 2;
  app.State().skill[2] = 1;
  SaveLayout layout;
  layout.present[3] = 1;
  layout.tableFlags[0] = layout.tableFlags[2] = 1;
  layout.n = 2;
  layout.tables[0] = {3, 1};
  layout.tables[2] = {7, 0};
  EXPECT_EQ(Saved(doc), Layout(layout, [&](CArchive& ar) { env.Serialize(ar); }));
}

// --- saving under a chosen name and the question on leaving ------------------------------

TEST(SaveQuestion, AnswersByTheUsersChoice) {
  // An empty answers list stands for a case where no message may appear, and a missing saveAs for
  // a file dialog that the user cancels. The result tells whether leaving may go on.
  struct Case {
    const char* what;
    bool modified;
    bool flag;
    std::vector<MsgResult> answers;
    std::optional<std::string> saveAs;
    bool result;
    bool asked;
    bool modifiedAfter;
    bool fileWritten;
  };
  // Answering no lets the user leave and clears the modified flag although nothing was written. A
  // failed save and a cancelled dialog both keep the document modified and stop the leaving, just
  // as cancel does.
  const Case cases[] = {
      {"not modified", false, false, {}, std::nullopt, true, false, false, false},
      {"yes, saved", true, false, {MsgResult::Yes}, "Mine.asg", true, true, false, true},
      {"yes, save fails", true, false, {MsgResult::Yes}, "missing/Mine.asg", false, true, true, false},
      {"yes, dialog cancelled", true, false, {MsgResult::Yes}, std::nullopt, false, true, true, false},
      {"no", true, false, {MsgResult::No}, std::nullopt, true, true, false, false},
      {"cancel", true, false, {MsgResult::Cancel}, std::nullopt, false, true, true, false},
      {"flag set", true, true, {}, std::nullopt, true, false, true, false},
  };
  for (const Case& c : cases) {
    FakeApp app;
    app.UseTempBase();
    CQorDoc doc;
    doc.OnNewDocument();
    doc.SetModifiedFlag(c.modified);
    // The flag suppresses a single question: SaveModified answers true without asking and leaves
    // the document modified, but resets the flag. The check below expects it to be false after
    // every case.
    doc.m_skipSaveQuestion = c.flag;
    if (!c.answers.empty()) app.AnswerMessages({c.answers[0]});
    if (c.saveAs) app.AnswerFileDialogs({(app.GetFolders().Save() / *c.saveAs).string()});
    EXPECT_EQ(doc.SaveModified(), c.result) << c.what;
    // Has to be an ASSERT, since the checks that follow index the first message.
    ASSERT_EQ(app.messages.size(), c.asked ? 1u : 0u) << c.what;
    if (c.asked) {
      EXPECT_EQ(app.messages[0].text, "Do you wish to save your game before exiting?");
      EXPECT_EQ(app.messages[0].caption, "Save Game?");
      EXPECT_EQ(app.messages[0].buttons, qor::MsgButtons::YesNoCancel);
      EXPECT_EQ(app.messages[0].icon, qor::MsgIcon::Question);
    }
    // The dialog is opened once for each yes, including the case where it is then cancelled, and
    // it has to be a save dialog rather than an open one.
    if (c.answers.size() == 1 && c.answers[0] == MsgResult::Yes) {
      ASSERT_EQ(app.fileDialogs.size(), 1u) << c.what;
      EXPECT_FALSE(app.fileDialogs[0].open);
      EXPECT_EQ(app.fileDialogs[0].defaultExt, "asg");
    }
    EXPECT_EQ(doc.IsModified(), c.modifiedAfter) << c.what;
    EXPECT_FALSE(doc.m_skipSaveQuestion) << c.what;
    EXPECT_EQ(std::filesystem::exists(app.GetFolders().Save() / "Mine.asg"), c.fileWritten) << c.what;
  }
}

// --- a whole scenario, saved and loaded ---------------------------------------------------

std::unique_ptr<CUnit> UnitAt(CQorDatabase& db, int vehicle, const std::string& name, float x, float y) {
  auto unit = std::make_unique<CUnit>(&db, vehicle);
  unit->m_name = name;
  unit->m_x = x;
  unit->m_y = y;
  return unit;
}

// The small map set, the two-vehicle database, friendly units, two enemy
// plans and a neutral one with their hierarchies, a friendly and an enemy
// obstacle array, a friendly hole array and an environment, named by
// "war.kzn" in the data folder.
class SavedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::testing::EnsureGuiApp();
    ASSERT_TRUE(fx.loaded);
    const auto& data = fx.data;
    base = data.parent_path();
    qor::testing::SmallMapSet map(fx.app);
    CSoundManager sounds;
    // Both lists are empty but must exist on disk, because the database record written below
    // refers to them by name.
    qor::testing::WriteFile(data / "sounds.smg", sounds);
    CPieceArray pieces;
    qor::testing::WriteFile(data / "pieces.pca", pieces);
    CQorDatabase& db = fx.db;

    CUnitArray friends;
    friends.Add(UnitAt(db, 0, "F0", 20, 20));
    friends.Add(UnitAt(db, 1, "F1", 30, 25));
    qor::testing::WriteFile(data / "friends.unt", friends);
    CUnitArray e0;
    e0.Add(UnitAt(db, 0, "E0-0", 150, 80));
    qor::testing::WriteFile(data / "e0.unt", e0);
    CUnitArray e1;
    e1.Add(UnitAt(db, 0, "E1-0", 160, 80));
    e1.Add(UnitAt(db, 1, "E1-1", 170, 85));
    qor::testing::WriteFile(data / "e1.unt", e1);
    CUnitArray n0;
    n0.Add(UnitAt(db, 1, "N0-0", 100, 90));
    qor::testing::WriteFile(data / "n0.unt", n0);
    for (const char* side : {"f", "e", "n"}) {
      CHierarchyArray hierarchy;
      hierarchy.m_name = std::string(side) + " force";
      qor::testing::WriteFile(data / (std::string(side) + ".hra"), hierarchy);
    }
    CObstacleArray own;
    own.m_name = "f.fob";
    own.Add(std::make_unique<CObstacle>(60, 30, 1600, 10, 40, 50, CObstacle::kWire, CTimeSpan(), nullptr));
    qor::testing::WriteFile(data / "f.fob", own);
    CObstacleArray enemy;
    enemy.m_name = "e.eob";
    enemy.Add(std::make_unique<CEnemyObstacle>(120, 60, 1600, 10, 40, 50, CObstacle::kMineField, CTimeSpan(),
                                               nullptr, nullptr));
    qor::testing::WriteFile(data / "e.eob", enemy);
    CHoleArray holes;
    holes.m_name = "f.hoa";
    auto hole = std::make_unique<CHole>();
    hole->m_x = 22;
    hole->m_y = 21;
    hole->m_kind = CHole::kVehicle;
    holes.Add(std::move(hole));
    qor::testing::WriteFile(data / "f.hoa", holes);
    CQorEnvironment env;
    env.m_name = "day.env";
    env.m_temperature = 55;
    qor::testing::WriteFile(data / "day.env", env);

    std::vector<uint8_t> kzn;
    CArchive ar(&kzn);
    // The six set flags stand for the records that follow in the same order: map, database, units,
    // obstacles, holes, environment. The sixth and eighth flags are 0 and have nothing written for
    // them, so flags and records must be changed together.
    for (int16_t f : {1, 1, 1, 1, 1, 0, 1, 0}) ar.WriteInt16(f);
    CTime t = kBase;
    ar.Time(t);
    CQorGameMap gmp;
    gmp.m_name = "small.gmp";
    ASSERT_EQ(gmp.LoadFile("small.gmp"), 1);
    gmp.Serialize(ar);
    // Carries only the names of the four list files. The units above were built on the fixture's
    // own database, so this object serves just to write the record.
    CQorDatabase record;
    record.m_soundListName = "sounds.smg";
    record.m_pieceListName = "pieces.pca";
    record.m_weaponListName = "guns.wep";
    record.m_vehicleListName = "units.veh";
    record.Serialize(ar);
    CQorUnits units;
    // Units enter the scenario by file name only. Side 1 gets two plans and side 2 one, which is
    // why the load test expects a plan count of 2 for side 1.
    units.SetFriendlyUnitFile("friends.unt");
    units.SetPlanFiles(1, {"e0.unt", "e1.unt"});
    units.SetPlanFiles(2, {"n0.unt"});
    units.SetHierarchyFile(0, "f.hra");
    units.SetHierarchyFile(1, "e.hra");
    units.SetHierarchyFile(2, "n.hra");
    units.Serialize(ar);
    // The last name is the friendly list, found later as side 0, and the one before it the enemy
    // list, side 1. The holes on the next line keep the same positions.
    for (const char* s : {"war.obs", "", "e.eob", "f.fob"}) ar.WriteString(s);
    for (const char* s : {"war.hol", "", "", "f.hoa"}) ar.WriteString(s);
    env.Serialize(ar);
    ar.Flush();
    qor::testing::WriteBytes(data / "war.kzn", kzn);
  }

  std::string Scenario() const { return (fx.data / "war.kzn").string(); }
  // Saves lie in a folder beside the data folder, under the same base that each headless
  // application is given.
  std::vector<uint8_t> SaveFile(const std::string& name) const {
    return qor::testing::ReadBytes(base / "Savegame" / name);
  }

  // Opens the scenario, plays with it a little and saves it as `name`.
  void PlayAndSave(const std::string& name, int elapsed) {
    // The application lives only as long as this call, so a test that loads the save afterwards
    // starts with one of its own.
    qor::HeadlessApp app(base);
    CQorDoc& doc = app.Document();
    ASSERT_TRUE(doc.OnOpenDocument(Scenario()));
    // Fills the type tables, so that the save has owned tables to write as well as plain counts.
    doc.ComputeStartingForces(0);
    ASSERT_TRUE(doc.m_opponentTypesOwned);
    app.State().skill[0] = 2;
    app.State().skill[1] = 0;
    app.State().skill[2] = 1;
    CQorUnits* units = doc.GetUnits();
    ASSERT_NE(units, nullptr);
    // Each change from here on differs from the scenario on disk. A load that kept the scenario's
    // own parts instead of the saved ones would be noticed by the checks on names, positions,
    // sizes and temperature.
    units->GetFriendlyUnits()->GetAt(1)->m_name = "Moved";
    units->GetFriendlyUnits()->GetAt(1)->m_x = 44;
    doc.GetObstacles()->GetSideArray(0)->Add(
        std::make_unique<CObstacle>(90, 40, 800, 10, 40, 50, CObstacle::kTankDitch, CTimeSpan(), nullptr));
    auto far = std::make_unique<CHole>();
    far->m_x = 190;
    far->m_y = 95;
    far->m_kind = CHole::kVehicle;
    doc.GetHoles()->GetSideArray(0)->Add(std::move(far));
    doc.GetEnvironmentComponent()->m_temperature = 12;
    doc.GetSmoke()->AddCloud(50, 50, 20, 600, 1, doc.GetGameMap());
    CTerrainArray* terrain = doc.GetGameMap()->GetElevationMap()->GetTerrain();
    ASSERT_EQ(terrain->m_areas.GetSize(), 2);
    // After the first of the two areas is removed, the former second one has index 0 and receives
    // the breach. A loaded game must therefore show one area with one breach, where the map file
    // alone would give two areas.
    terrain->m_areas.RemoveAt(0);
    terrain->m_areas.GetAt(0)->m_breaches.Add(std::make_unique<CBreach>(160, 70, 180, 70, 5, 0, 1));
    // Counted at the start: restored as saved unless the game was saved
    // during deployment.
    doc.m_opponentStart[0] = doc.m_opponentStart[1] = 99;
    // As every change of units and holes does, occupancy follows.
    doc.GetHoles()->AssignUnitsToHoles(units, doc.GetDatabase());
    // Saving reads this clock. With 0 the game counts as saved during deployment, which changes
    // what loading does with the starting forces; the other tests pass 300.
    app.GetScenarioClock().SetElapsed(CTimeSpan(elapsed));
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.OnSaveDocument(name));
  }

  qor::testing::TwoVehicleDatabase fx;
  std::filesystem::path base;
};

TEST_F(SavedGame, LoadsIntoAFreshApplicationAndSavesTheSameBytesAgain) {
  PlayAndSave("one.asg", 300);
  const auto first = SaveFile("one.asg");
  // A failed ASSERT inside PlayAndSave ends only that helper, so the test itself has to make sure
  // that there is something to compare.
  ASSERT_FALSE(first.empty());

  qor::HeadlessApp app(base);
  CQorDoc& doc = app.Document();
  ASSERT_TRUE(LoadSavedGame(doc, "ONE.asg"));  // another letter case
  EXPECT_TRUE(app.Questions().empty());
  EXPECT_EQ(app.GetElapsedGameTime().GetTotalSeconds(), 300);
  EXPECT_EQ(app.GetScenarioClock().GetBaseTime(), kBase);
  EXPECT_EQ(app.State().skill[0], 2);
  EXPECT_EQ(app.State().skill[1], 0);
  EXPECT_EQ(app.State().skill[2], 1);
  // The save names the scenario without a folder; the full path is put together again from the
  // data folder.
  EXPECT_EQ(doc.GetPathName(), Scenario());
  EXPECT_EQ(doc.m_loadedFromSave, 1);
  EXPECT_EQ(doc.m_setUp, 1);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.m_opponentStart[0], 99);
  // The saved units, obstacles, holes and environment, not the scenario's.
  CQorUnits* units = doc.GetUnits();
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(units->GetFriendlyUnits()->GetAt(1)->m_name, "Moved");
  EXPECT_FLOAT_EQ(units->GetFriendlyUnits()->GetAt(1)->m_x, 44.0f);
  EXPECT_EQ(units->GetPlanCount(1), 2);
  EXPECT_EQ(units->GetPlan(1, 1)->GetSize(), 2);
  EXPECT_EQ(doc.GetObstacles()->GetSideArray(0)->GetSize(), 2);
  EXPECT_EQ(doc.GetObstacles()->GetSideArray(1)->GetSize(), 1);
  EXPECT_EQ(doc.GetHoles()->GetSideArray(0)->GetSize(), 2);
  EXPECT_EQ(doc.GetEnvironmentComponent()->m_temperature, 12);
  ASSERT_EQ(doc.GetSmoke()->GetSize(), 1);
  // The saved terrain with its breach in place of the map's.
  CTerrainArray* terrain = doc.GetGameMap()->GetElevationMap()->GetTerrain();
  ASSERT_EQ(terrain->m_areas.GetSize(), 1);
  EXPECT_EQ(terrain->m_areas.GetAt(0)->m_breaches.GetSize(), 1);
  // The terrain read from the save is held by the document only until the map takes it over, so
  // none may remain here.
  EXPECT_EQ(doc.GetSavedTerrain(), nullptr);
  // Its own templates' and the task organisation's copy follow the units.
  ASSERT_NE(doc.GetTaskOrganisationCopy(), nullptr);

  ASSERT_TRUE(doc.OnSaveDocument("two.asg"));
  const auto second = SaveFile("two.asg");
  // Both ranges have their own end, so a file that is merely a shorter or longer copy of the other
  // is caught too: equality needs both iterators to arrive at their ends.
  const auto at = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
  EXPECT_TRUE(at.first == first.end() && at.second == second.end())
      << "first difference at byte " << (at.first - first.begin()) << " of " << first.size() << " and "
      << second.size();
}

TEST_F(SavedGame, AGameSavedDuringDeploymentCountsItsStartingForcesAgain) {
  PlayAndSave("deploy.asg", 0);
  qor::HeadlessApp app(base);
  ASSERT_TRUE(LoadSavedGame(app.Document(), "deploy.asg"));
  EXPECT_TRUE(app.IsDeploymentPhase());
  // One enemy plan's units counted again; the own count kept.
  EXPECT_NE(app.Document().m_opponentStart[0], 99);
  EXPECT_EQ(app.Document().m_ownTypesOwned, 1);
  EXPECT_FALSE(app.Document().IsModified());
}

TEST_F(SavedGame, TheSavedGameHoldsTheDocumentsTaskOrganisationPruned) {
  qor::HeadlessApp app(base);
  CQorDoc& doc = app.Document();
  ASSERT_TRUE(doc.OnOpenDocument(Scenario()));
  CTaskOrgArrayArray* copy = doc.GetTaskOrganisationCopy();
  ASSERT_NE(copy, nullptr);
  auto group = std::make_unique<CTaskOrgArray>();
  // The friendly array has the units 0 and 1. Of the three entries only unit 1 survives the
  // pruning, as 7 is out of range and no hierarchy is called "Nobody".
  group->m_key = 3;
  group->Add(std::make_unique<CTaskOrg>(1, 0));  // F1
  group->Add(std::make_unique<CTaskOrg>(7, 0));  // no such unit
  group->Add(std::make_unique<CHierarchyTaskOrg>(0, 0, "Nobody"));
  copy->ReplaceOrAdd(std::move(group));
  auto dead = std::make_unique<CTaskOrgArray>();
  // The only entry refers to a unit that does not exist, so the whole list disappears instead of
  // staying behind empty. Two lists go in and one comes out.
  dead->m_key = 4;
  dead->Add(std::make_unique<CTaskOrg>(9, 0));
  copy->ReplaceOrAdd(std::move(dead));

  doc.RestoreTaskOrganisation();
  const CTaskOrgArrayArray* lists = doc.GetUnits()->GetTaskOrganisation();
  ASSERT_EQ(lists->GetSize(), 1);
  EXPECT_EQ(lists->GetAt(0)->m_key, 3);
  ASSERT_EQ(lists->GetAt(0)->GetSize(), 1);
  EXPECT_EQ(lists->GetAt(0)->GetAt(0)->m_unitIndex, 1);
  // A copy: the document's own lists stay its own.
  EXPECT_NE(lists->GetAt(0), copy->GetAt(0));

  ASSERT_TRUE(doc.OnSaveDocument("groups.asg"));
  qor::HeadlessApp fresh(base);
  ASSERT_TRUE(LoadSavedGame(fresh.Document(), "groups.asg"));
  const CTaskOrgArrayArray* back = fresh.Document().GetTaskOrganisationCopy();
  ASSERT_EQ(back->GetSize(), 1);
  EXPECT_EQ(back->GetAt(0)->m_key, 3);
}

TEST_F(SavedGame, AMissingSaveChangesNothing) {
  qor::HeadlessApp app(base);
  CQorDoc& doc = app.Document();
  ASSERT_TRUE(doc.OnOpenDocument(Scenario()));
  doc.SetModifiedFlag(true);
  // Unlike a damaged save, which empties the document, an absent one is refused before the
  // document is touched and without a message.
  EXPECT_FALSE(LoadSavedGame(doc, "absent.asg"));
  EXPECT_NE(doc.GetUnits(), nullptr);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(app.Questions().empty());
}

// Every damaged save fails with a message and leaves an empty new document.
TEST_F(SavedGame, DamagedSavesFailCleanly) {
  PlayAndSave("good.asg", 300);
  const auto good = SaveFile("good.asg");
  std::vector<std::pair<std::string, std::vector<uint8_t>>> damaged;
  // The play state after the records begins with its tag: a cut before the
  // tag is whole leaves the records of an older save, which loads.
  const uint8_t tag[] = {'Q', 'P', 'S', '1'};
  // Searches for the last occurrence, since the same four bytes could also turn up by chance
  // inside the records.
  const auto block = std::find_end(good.begin(), good.end(), std::begin(tag), std::end(tag));
  ASSERT_NE(block, good.end());
  const size_t records = static_cast<size_t>(block - good.begin());
  // Cut at every byte, so at each of the items and inside each.
  for (size_t n = 0; n < good.size(); ++n) {
    // If the records took 1000 bytes, the cuts to 1000 through 1003 bytes would be skipped: they
    // end before the tag is complete and so load as an older save. A cut to 1004 has the whole tag
    // but no play state, and must fail.
    if (n >= records && n < records + sizeof tag) continue;
    damaged.push_back({"cut " + std::to_string(n), {good.begin(), good.begin() + n}});
  }

  SaveLayout small;
  small.scenario = "war.kzn";
  // Each variant changes its own copy of the small layout, so the faults do not add up from one
  // case to the next.
  auto variant = [&](const std::string& what, auto change) {
    SaveLayout s = small;
    change(s);
    damaged.push_back({what, Layout(s)});
  };
  variant("n = -1", [](SaveLayout& s) {
    s.tableFlags[0] = 1;
    s.n = -1;
  });
  variant("n beyond the bytes", [](SaveLayout& s) {
    s.tableFlags[1] = 1;
    // The table would need 6000 bytes but only three entries, 6 bytes, are there.
    s.n = 3000;
    s.tables[1] = {1, 2, 3};
  });
  variant("dot-dot", [](SaveLayout& s) { s.scenario = ".."; });
  variant("dot-dot path", [](SaveLayout& s) { s.scenario = "../Data/war.kzn"; });
  // The file does exist at this path, so the load has to fail because of the form of the name.
  variant("absolute", [&](SaveLayout& s) { s.scenario = (fx.data / "war.kzn").string(); });
  variant("drive", [](SaveLayout& s) { s.scenario = "C:war.kzn"; });
  variant("missing scenario", [](SaveLayout& s) { s.scenario = "absent.kzn"; });
  // An unknown class in the smoke array.
  {
    std::vector<uint8_t> bytes;
    CArchive ar(&bytes);
    CSmokeArray smoke;
    smoke.AddCloud(10, 10, 5, 60, 1, nullptr);
    smoke.Serialize(ar);
    ar.Flush();
    const std::string name = "CSmoke";
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    // Turns the stored class name into "CXmoke". Its length stays the same, so the archive still
    // reads a well-formed name.
    at[1] = 'X';
    auto rest = Layout(small);
    rest.erase(rest.begin(), rest.begin() + 2);  // its empty smoke array
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    damaged.push_back({"unknown class", bytes});
  }
  // Units whose enemy plans flag is set over no plan names.
  {
    SaveLayout s = small;
    s.present[0] = 1;
    damaged.push_back({"plans over no names", Layout(s, [](CArchive& ar) {
                         CQorUnits units;
                         units.Serialize(ar);
                         for (int16_t f : {0, 1, 0, 0, 0, 0}) ar.WriteInt16(f);
                       })});
  }

  qor::HeadlessApp app(base);
  CQorDoc& doc = app.Document();
  // Gives the first damaged save a filled document to clear. It is opened once only, so the later
  // ones meet the empty document left by the one before.
  ASSERT_TRUE(doc.OnOpenDocument(Scenario()));
  for (const auto& [what, bytes] : damaged) {
    qor::testing::WriteBytes(base / "Savegame" / "bad.asg", bytes);
    const size_t asked = app.Questions().size();
    // The good save holds 0 here and the hand-written ones 2, so a 1 after the failure proves that
    // no skill level was taken over from the bad file.
    app.State().skill[1] = 1;
    EXPECT_FALSE(LoadSavedGame(doc, "bad.asg")) << what;
    EXPECT_GT(app.Questions().size(), asked) << what;
    for (int c = 0; c < CQorDoc::kCount; ++c) EXPECT_FALSE(doc.IsPresent(CQorDoc::Component(c))) << what;
    EXPECT_EQ(doc.m_setUp, 1) << what;
    EXPECT_EQ(doc.m_loadedFromSave, 0) << what;
    EXPECT_EQ(app.State().skill[1], 1) << what;
  }
}

TEST_F(SavedGame, StoredSkillLevelsOutsideTheThreeCountAsVeteran) {
  SaveLayout s;
  s.scenario = "war.kzn";
  // Of the stored values 3, -1 and 2 only the last lies within 0 to 2 and is kept; the other two
  // are replaced by 1.
  s.skill[0] = 3;
  s.skill[1] = -1;
  s.skill[2] = 2;
  qor::testing::WriteBytes(base / "Savegame" / "skill.asg", Layout(s));
  qor::HeadlessApp app(base);
  ASSERT_TRUE(LoadSavedGame(app.Document(), "skill.asg"));
  EXPECT_EQ(app.State().skill[0], 1);
  EXPECT_EQ(app.State().skill[1], 1);
  EXPECT_EQ(app.State().skill[2], 2);
  // No units, obstacles, holes or environment saved: the scenario's are gone.
  EXPECT_EQ(app.Document().GetUnits(), nullptr);
  EXPECT_EQ(app.Document().GetObstacles(), nullptr);
  EXPECT_EQ(app.Document().GetEnvironmentComponent(), nullptr);
  // The map has no presence flag in the save, so the one from the scenario remains.
  EXPECT_NE(app.Document().GetGameMap(), nullptr);
}

}  // namespace
