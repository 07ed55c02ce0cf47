// Obstacle arrays: the ".fob" and ".eob" files, choosing a file and its side,
// keeping obstacles on the map, look-ups, selections and copies for the
// other side.
#include "model/battlefield/obstacle_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/contact.h"
#include "model/battlefield/game_map.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/battlefield/obstacle_fixtures.h"
#include "tests/model/equipment/equipment_fixtures.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using namespace qor::testing;
using qor::MsgResult;

// One mine field at (100, 100), attitude 1600, 10 wide, 40 long, named "a.fob".
std::vector<uint8_t> OneMineFieldFile() {
  // The bytes open with the count, 1, then the archive's mark for a new class: FF FF, schema 1,
  // name length 9 and the name itself. The obstacle's 26 bytes begin at offset 17 with two floats
  // 00 00 C8 42, which is 100.0, followed by 1600 (40 06), 10 (0A 00) and 40 (28 00) as
  // little-endian words. The array's own name ends the 49 bytes, after its length, 5.
  // DamagedFilesFailCleanly patches this layout by offset, so a change here shifts the offsets
  // used there.
  return Bytes({0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00, "CObstacle", 0x00, 0x00,   0xC8, 0x42,
                0x00, 0x00, 0xC8, 0x42, 0x40, 0x06, 0x0A, 0x00, 0x28,        0x00, 0x64,   0x00, 0x01,
                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        0x05, "a.fob"});
}

// Builds an array with a fired ditch that has two lanes and two contacts, and a chemical area made
// with the same contacts. The contact list is a local that is gone once the array is returned, so
// tests that store this array depend on the obstacles keeping contacts of their own.
std::unique_ptr<CObstacleArray> EnemyArray() {
  auto owned = std::make_unique<CObstacleArray>();
  CObstacleArray& array = *owned;
  array.m_name = "e.eob";
  CContactArray contacts;
  contacts.Add(std::make_unique<CContact>(101.0f, 102.0f));
  contacts.Add(std::make_unique<CContact>(-3.5f, 7.25f));
  auto ditch = std::make_unique<CEnemyObstacle>(120.5f, 80.25f, 3200, 12, 60, 75, CObstacle::kTankDitch,
                                                CTimeSpan(0), &contacts, nullptr);
  // The two lanes differ in every value, flag included, so lanes read in the wrong order or mixed
  // with each other would change the bytes when stored again.
  ditch->GetBreaches()->Add(std::make_unique<CBreach>(1.0f, 2.0f, 3.0f, 4.0f, 6.0f, 1600.0f, 1));
  ditch->GetBreaches()->Add(std::make_unique<CBreach>(5.0f, 6.0f, 7.0f, 8.0f, 4.0f, 800.0f, 0));
  ditch->m_fired = true;
  array.Add(std::move(ditch));
  array.Add(std::make_unique<CEnemyChem>(10.0f, 20.0f, 15, 400, CTimeSpan(3600), &contacts));
  return owned;
}

// Storing and loading are each checked against bytes written by hand. A round trip alone would
// pass if both made the same mistake, such as swapping two fields in the same way.
TEST(ObstacleArrayFile, MatchesTheStoredLayout) {
  FakeApp app;
  CObstacleArray array;
  array.Add(std::make_unique<CObstacle>(100.0f, 100.0f, 1600, 10, 40, 100, 1, CTimeSpan(), nullptr));
  // The name is part of the stored bytes, behind the last obstacle, so it has to be set before the
  // array is stored.
  array.m_name = "a.fob";
  EXPECT_EQ(Store(array), OneMineFieldFile());

  CObstacleArray read;
  Load(read, OneMineFieldFile());
  ASSERT_EQ(read.GetSize(), 1);
  const CObstacle* o = read.GetAt(0);
  EXPECT_EQ(o->GetRuntimeClass(), &CObstacle::kClass);
  EXPECT_EQ(o->m_x, 100.0f);
  EXPECT_EQ(o->m_attitude, 1600);
  EXPECT_EQ(o->m_length, 40);
  EXPECT_EQ(read.m_name, "a.fob");
}

// Stores, loads and stores again; equal bytes show that no stored value was lost on the way. The
// checks after that cover what equal bytes cannot show, namely that values reached the right
// members and that objects have the right class.
TEST(ObstacleArrayFile, EnemyFileWithContactsAndLanesRoundTrips) {
  FakeApp app;
  auto array = EnemyArray();
  const std::vector<uint8_t> bytes = Store(*array);
  CObstacleArray read;
  Load(read, bytes);
  EXPECT_EQ(Store(read), bytes);
  ASSERT_EQ(read.GetSize(), 2);
  const CObstacle* ditch = read.GetAt(0);
  EXPECT_EQ(ditch->GetRuntimeClass(), &CEnemyObstacle::kClass);
  EXPECT_TRUE(ditch->m_fired);
  ASSERT_EQ(ditch->GetBreaches()->GetSize(), 2);
  EXPECT_EQ(ditch->GetBreaches()->GetAt(0)->m_flag, 1);
  ASSERT_EQ(ditch->GetContacts()->GetSize(), 2);
  // 7.25 has an exact binary form, so the float comes back equal and needs no tolerance.
  EXPECT_EQ(ditch->GetContacts()->GetAt(1)->m_y, 7.25f);
  EXPECT_EQ(read.GetAt(1)->GetRuntimeClass(), &CEnemyChem::kClass);
  EXPECT_EQ(read.GetAt(1)->m_time.GetTotalSeconds(), 3600);
}

// A failed load must leave the array as it was. Each case therefore loads a good file first and
// then a damaged one into the same array, and expects an ArchiveError together with the old size
// and the old name.
TEST(ObstacleArrayFile, DamagedFilesFailCleanly) {
  FakeApp app;
  const auto data = app.UseTempBase() / "Data";
  const std::vector<uint8_t> good = OneMineFieldFile();
  // One enemy obstacle without lanes or contacts: its contact count is at 48.
  CObstacleArray enemyArray;
  enemyArray.Add(std::make_unique<CEnemyObstacle>());
  // Offset 48 is 2 bytes of count, 6 of class mark, schema and name length, 14 letters of
  // CEnemyObstacle, and the 26 bytes that a CObstacle has too, the last word of which is the lane
  // count.
  const std::vector<uint8_t> enemy = Store(enemyArray);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // In the good file offset 0 is the count, 4 the schema, 8 the first letter of the class name and
  // 41 the lane count. The wrong-class case names CContact, a real class that is no obstacle, so
  // knowing the name is not enough to accept the object. 0x40 claims 64 lanes and 0x30 claims 48
  // contacts, far more than the remaining bytes can hold.
  std::vector<Case> cases = {
      {"unknown class", Patched(good, 8, {'X'})},
      {"wrong class", Bytes({0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00, "CContact", 0,    0,
                             0,    0,    0,    0,    0,    0,    0x00, 0x00, 0x00,       0x00, 0x00})},
      {"wrong schema", Patched(good, 4, {0x02})},
      {"count beyond the bytes", Patched(good, 0, {0x05})},
      {"lane count beyond the bytes", Patched(good, 41, {0x40})},
      {"contact count beyond the bytes", Patched(enemy, 48, {0x30})},
  };
  // Adds every shorter beginning of the good file, from 0 to 48 of its 49 bytes, so that the data
  // ends once inside each field and between fields. The full length is left out because it loads.
  for (size_t n = 0; n < good.size(); ++n) {
    cases.push_back({"cut", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n))});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.name << " (" << c.bytes.size() << " bytes)");
    WriteBytes(data / "a.fob", good);
    CObstacleArray array;
    int side = 0;
    std::string name = "a.fob";
    // This name exists in the data folder, so the file opens without a dialog and no dialog answer
    // has to be prepared.
    ASSERT_EQ(array.LoadFile(&side, nullptr, name), 1);
    WriteBytes(data / "d.fob", c.bytes);
    std::string damaged = "d.fob";
    // Damage is reported by throwing. A name that cannot be opened is handled differently: it
    // brings up the file dialog, and cancelling that returns 0, as the next test shows.
    EXPECT_THROW(array.LoadFile(&side, nullptr, damaged), qor::ArchiveError);
    EXPECT_EQ(array.GetSize(), 1);
    EXPECT_EQ(array.m_name, "a.fob");
  }
}

// The side follows from the extension of the file picked in the dialog: ".fob" gives 0 without a
// question, while ".eob" asks and gives 1 for Yes and 2 for No. A stored name that opens at once
// leaves the caller's side alone, which is why that row expects the 7 set before the call.
TEST(ObstacleArrayFile, ChoosingAFileTellsTheSide) {
  const std::string question =
      "Is this an Enemy Obstacle Array?\nAnswering 'No' will open this Array\nas a Neutral Obstacle Array.";
  const struct {
    const char* chosen;  // nullptr: the stored name opens at once
    MsgResult answer;
    int side;
    bool asked;
  } cases[] = {
      {"b.eob", MsgResult::Yes, 1, true},  {"b.eob", MsgResult::No, 2, true},
      {"c.fob", MsgResult::Yes, 0, false}, {"C.FOB", MsgResult::Yes, 0, false},
      {nullptr, MsgResult::Yes, 7, false},
  };
  // A new FakeApp in each round starts with no recorded messages or dialogs, so the counts checked
  // below belong to this case.
  for (const auto& c : cases) {
    FakeApp app;
    const auto data = app.UseTempBase() / "Data";
    WriteBytes(data / "a.fob", OneMineFieldFile());
    WriteBytes(data / "b.eob", Store(*EnemyArray()));
    WriteBytes(data / "c.fob", OneMineFieldFile());
    // The upper-case file checks that the extension is recognised in either case. Both files hold
    // the same bytes, so a file system that takes the two names for one still gives the same
    // result.
    WriteBytes(data / "C.FOB", OneMineFieldFile());
    // missing.fob is not written to the folder, which forces the file dialog; a.fob is there and
    // opens directly.
    std::string name = c.chosen ? "missing.fob" : "a.fob";
    if (c.chosen) app.AnswerFileDialogs({(data / c.chosen).string()});
    app.AnswerMessages({c.answer});
    int side = 7;
    CObstacleArray array;
    SCOPED_TRACE(c.chosen ? c.chosen : "opens at once");
    ASSERT_EQ(array.LoadFile(&side, nullptr, name), 1);
    EXPECT_EQ(side, c.side);
    // The dialog answers with a full path, yet the caller's name and the array's name receive just
    // the file name.
    EXPECT_EQ(name, c.chosen ? c.chosen : "a.fob");
    EXPECT_EQ(array.m_name, name);
    ASSERT_EQ(app.messages.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(app.messages[0].text, question);
      EXPECT_EQ(app.messages[0].caption, "Question");
      EXPECT_EQ(app.messages[0].buttons, qor::MsgButtons::YesNo);
      EXPECT_EQ(app.messages[0].icon, qor::MsgIcon::Question);
    }
    if (c.chosen) {
      ASSERT_EQ(app.fileDialogs.size(), 1u);
      EXPECT_EQ(app.fileDialogs[0].defaultExt, "fob");
      EXPECT_EQ(app.fileDialogs[0].initialName, "*.fob");
      EXPECT_EQ(app.fileDialogs[0].filter,
                "Friendly Obstacle Array (*.fob)|*.fob|Enemy or Neutral Obstacle Array (*.eob)|*.eob||");
    }
  }

  // Cancel gives up and leaves everything as it was, also after choosing a
  // file that does not open.
  FakeApp app;
  const auto data = app.UseTempBase() / "Data";
  // The first answer names a file that does not exist, so the dialog comes up a second time, and
  // std::nullopt cancels that one. Hence two dialogs and a result of 0.
  app.AnswerFileDialogs({(data / "gone.eob").string(), std::nullopt});
  CObstacleArray array;
  int side = 5;
  std::string name = "missing.fob";
  EXPECT_EQ(array.LoadFile(&side, nullptr, name), 0);
  EXPECT_EQ(side, 5);
  EXPECT_EQ(name, "missing.fob");
  EXPECT_EQ(array.m_name, "*.fob");
  EXPECT_EQ(app.fileDialogs.size(), 2u);
}

// Obstacles on a 200 x 100 map, or on a map of a tile map only.
class ObstaclesOnAMap : public ::testing::Test {
 protected:
  // SmallMapSet supplies small.gmp, and tiles.gmp is added with its other parts left empty, so it
  // has a tile map alone. If an ASSERT fails here, the test body does not run.
  void SetUp() override {
    data = app.UseTempBase() / "Data";
    ASSERT_TRUE(screen.Create(320, 240));
    app.SetScreen(&screen);
    SmallMapSet set(app);
    set.WriteManifest("tiles.gmp", "", "");
  }
  // Inside this fixture the name Load means this function, which hides the testing helper that
  // fills an array from bytes. An ASSERT that fails here ends this function but not the test that
  // called it.
  void Load(CQorGameMap& map, const char* name) {
    ASSERT_EQ(map.LoadFile(name), 1);
    ASSERT_EQ(map.LoadParts(&screen), 1);
  }
  // A file of obstacles at the given positions.
  void WriteObstacles(const std::vector<std::pair<float, float>>& at) {
    // The obstacles are made without a map and stored directly, so positions outside a map reach
    // the file unchanged and LoadFile has to deal with them.
    CObstacleArray array;
    for (auto [x, y] : at)
      array.Add(std::make_unique<CObstacle>(x, y, 0, 10, 40, 100, 1, CTimeSpan(), nullptr));
    WriteBytes(data / "o.fob", Store(array));
  }

  FakeApp app;
  std::filesystem::path data;
  CScreen screen;
};

// Loading and moving keep to the map in different ways. Loading brings a position back from the
// far edges but leaves negative values, while MoveTo limits both ends. On small.gmp, 200 x 100,
// the first obstacle goes from (250, 150) to (200, 100); on tiles.gmp, 400 x 200, it stays where
// it was.
TEST_F(ObstaclesOnAMap, LoadingKeepsObstaclesInsideTheFarEdges) {
  WriteObstacles({{250.0f, 150.0f}, {-5.0f, -7.0f}, {60.0f, 30.0f}});
  struct {
    const char* gmp;
    float w, h;
  } maps[] = {{"small.gmp", 200, 100}, {"tiles.gmp", 400, 200}};
  for (const auto& m : maps) {
    SCOPED_TRACE(m.gmp);
    CQorGameMap map;
    Load(map, m.gmp);
    CObstacleArray array;
    int side = 0;
    std::string name = "o.fob";
    ASSERT_EQ(array.LoadFile(&side, &map, name), 1);
    EXPECT_EQ(array.GetAt(0)->m_x, std::min(250.0f, m.w));
    EXPECT_EQ(array.GetAt(0)->m_y, std::min(150.0f, m.h));
    EXPECT_EQ(array.GetAt(1)->m_x, -5.0f);  // nothing below 0 is moved
    EXPECT_EQ(array.GetAt(1)->m_y, -7.0f);
    EXPECT_EQ(array.GetAt(2)->m_x, 60.0f);
    EXPECT_TRUE(array.GetAt(2)->IsMarkerValid());

    // Unlike the load above, the move also stops at 0, so y ends at 0 and not at -20.
    array.GetAt(2)->MoveTo(1000.0f, -20.0f, &map);
    EXPECT_EQ(array.GetAt(2)->m_x, m.w);
    EXPECT_EQ(array.GetAt(2)->m_y, 0.0f);
  }
  // A map with neither part keeps every position.
  CQorGameMap bare;
  CObstacleArray array;
  int side = 0;
  std::string name = "o.fob";
  ASSERT_EQ(array.LoadFile(&side, &bare, name), 1);
  EXPECT_EQ(array.GetAt(0)->m_x, 250.0f);
  array.GetAt(0)->MoveTo(1000.0f, 10.0f, &bare);
  EXPECT_EQ(array.GetAt(0)->m_x, 1000.0f);
}

// The first number of a selection entry is an index into the obstacle array. Entries for a
// chemical area, a hierarchy unit or an index past the end may stand in the selection, but moving
// and editing pass over them and still handle the entries behind them.
TEST_F(ObstaclesOnAMap, SelectionsMoveAndTakeTheDialogsAttitude) {
  CQorGameMap map;
  Load(map, "tiles.gmp");
  CObstacleArray array;
  array.Add(std::make_unique<CObstacle>(10.0f, 10.0f, 0, 10, 40, 100, 1, CTimeSpan(), &map));
  array.Add(std::make_unique<CChem>(20.0f, 20.0f, 5, 100, CTimeSpan(60)));
  array.Add(std::make_unique<CObstacle>(30.0f, 30.0f, 0, 10, 40, 100, 2, CTimeSpan(), &map));
  array.Add(std::make_unique<CObstacle>(31.0f, 30.0f, 0, 10, 40, 100, 8, CTimeSpan(), &map));

  // Either corner order, edges included, no chemical areas.
  for (auto corners : {std::array<float, 4>{10, 10, 30, 30}, std::array<float, 4>{30, 30, 10, 10},
                       std::array<float, 4>{10, 30, 30, 10}}) {
    // Obstacles 0 and 2 lie exactly on two opposite corners and count as inside. The chemical area
    // at (20, 20) is in the middle and is still left out, and the obstacle at x = 31 is one unit
    // past the edge.
    auto selection = array.SelectInRect(corners[0], corners[1], corners[2], corners[3]);
    ASSERT_EQ(selection->GetSize(), 2);
    EXPECT_EQ(selection->GetAt(0)->m_unitIndex, 0);
    EXPECT_EQ(selection->GetAt(1)->m_unitIndex, 2);
    EXPECT_EQ(selection->GetAt(1)->m_unitArrayIndex, 0);
  }

  CTaskOrgArray selection;
  selection.Add(std::make_unique<CTaskOrg>(0, 0));
  selection.Add(std::make_unique<CTaskOrg>(1, 0));                      // a chemical area
  selection.Add(std::make_unique<CHierarchyTaskOrg>(2, 0, "1st Plt"));  // not an obstacle
  selection.Add(std::make_unique<CTaskOrg>(3, 0));
  selection.Add(std::make_unique<CTaskOrg>(9, 0));  // beyond the array
  // The four numbers amount to an offset of (-15, 500). Obstacle 0 would go from (10, 10) to (-5,
  // 510) and is held at (0, 200); obstacle 3 goes from x = 31 to 16.
  array.MoveSelection(&selection, 0, 0, -15, 500, &map);
  EXPECT_EQ(array.GetAt(0)->m_x, 0.0f);
  EXPECT_EQ(array.GetAt(0)->m_y, 200.0f);
  EXPECT_EQ(array.GetAt(1)->m_x, 20.0f);
  EXPECT_EQ(array.GetAt(2)->m_x, 30.0f);
  EXPECT_EQ(array.GetAt(3)->m_x, 16.0f);

  // The result 5 equals the number of entries in the selection, including the one beyond the
  // array, so it is not a count of rebuilt markers. Obstacle 2, named by the hierarchy entry,
  // stays without highlight.
  EXPECT_EQ(array.RebuildSelectionMarkers(&selection, &map, 1), 5);
  EXPECT_EQ(array.GetAt(0)->GetHighlight(), 1);
  EXPECT_EQ(array.GetAt(2)->GetHighlight(), 0);

  // The first answer fills in two fields and confirms; the second cancels the later call. Width 77
  // is there to show that a value for a disabled field is not taken over.
  app.AnswerPropertyDialogs(
      {std::map<std::string, std::string>{{"Attitude", "4000"}, {"Width", "77"}}, std::nullopt});
  // Cleared by hand, so that the highlight expected below must come from the edit and not from the
  // marker rebuild above.
  array.GetAt(3)->SetHighlight(0);
  EXPECT_EQ(array.EditSelectionProperties(&selection, &map), 1);
  // Several obstacles show no type and take only the attitude.
  const qor::PropertyDialogRequest& shown = app.propertyDialogs.at(0);
  EXPECT_EQ(shown.caption, "Obstacle");
  EXPECT_EQ(shown.IntegerValue("Width", -1), 10);
  EXPECT_EQ(shown.fields.back().name, "Obstacle Type");
  EXPECT_EQ(shown.fields.back().value, "");
  for (const qor::PropertyField& f : shown.fields) EXPECT_EQ(f.enabled, f.name == "Attitude") << f.name;
  EXPECT_EQ(array.GetAt(0)->m_attitude, 4000);
  EXPECT_EQ(array.GetAt(3)->m_attitude, 4000);
  EXPECT_EQ(array.GetAt(3)->GetHighlight(), 1);
  EXPECT_EQ(array.GetAt(2)->m_attitude, 0);
  EXPECT_EQ(array.GetAt(0)->m_width, 10);
  EXPECT_EQ(app.State().obstacleDialog.attitude, 1600);  // only the single dialog remembers
  EXPECT_EQ(array.EditSelectionProperties(&selection, &map), 0);

  CTaskOrgArray chemFirst;
  chemFirst.Add(std::make_unique<CTaskOrg>(1, 0));
  chemFirst.Add(std::make_unique<CTaskOrg>(0, 0));
  // With a chemical area as the first entry no dialog opens, although an obstacle follows it, so
  // the number of dialogs stays at the two shown before.
  EXPECT_EQ(array.EditSelectionProperties(&chemFirst, &map), 0);
  EXPECT_EQ(app.propertyDialogs.size(), 2u);
}

// The mine field covers x from 95 to 105 and the ditch 97 to 107, both with y from 80 to 120. So x
// = 101 lies in both and gives the later one, 1; x = 96 lies in the first alone; y = 125 is
// outside both and gives -99.
TEST(ObstacleArray, LookUpsFavourTheLaterObstacleAndSkipChemicals) {
  FakeApp app;
  CObstacleArray array;
  array.Add(std::make_unique<CObstacle>(100.0f, 100.0f, 0, 10, 40, 100, CObstacle::kMineField, CTimeSpan(),
                                        nullptr));
  array.Add(std::make_unique<CObstacle>(102.0f, 100.0f, 0, 10, 40, 100, CObstacle::kTankDitch, CTimeSpan(),
                                        nullptr));
  array.Add(std::make_unique<CChem>(101.0f, 100.0f, 30, 100, CTimeSpan(60)));
  array.Add(std::make_unique<CChem>(101.0f, 100.0f, 30, 100, CTimeSpan(0)));  // expired
  EXPECT_EQ(array.FindObstacleAt(101, 100, nullptr, true), 1);
  EXPECT_EQ(array.FindObstacleAt(96, 100, nullptr, true), 0);
  EXPECT_EQ(array.FindObstacleAt(101, 125, nullptr, true), -99);
  // Index 3 covers this point too but has run out, so the answer is 2. At x = 131 the distance is
  // 30, equal to the radius, and that no longer counts as inside.
  EXPECT_EQ(array.FindChemAt(101, 100, nullptr), 2);
  EXPECT_EQ(array.FindChemAt(131, 100, nullptr), -99);

  // Bits in typeMask take kinds of obstacles out of the search. For class 1, mask 0 finds the mine
  // field, mask 3 passes over both obstacles and reaches the chemical area, and 0x13 leaves
  // nothing. Classes 8 and 4 are not stopped here even with mask 0.
  const struct {
    int moverClass, typeMask, found;
  } cases[] = {{1, 0, 0}, {8, 0, -1}, {4, 0, -1}, {2, 1, 1}, {1, 3, 2}, {1, 0x13, -1}};
  for (const auto& c : cases) {
    CObstacle* found = nullptr;
    const int blocked =
        array.FindBlockingObstacle(101, 100, nullptr, c.moverClass, &found, false, c.typeMask);
    SCOPED_TRACE(::testing::Message() << "class " << c.moverClass << " mask " << c.typeMask);
    EXPECT_EQ(blocked, c.found >= 0 ? 1 : 0);
    if (c.found >= 0) {
      EXPECT_EQ(found, array.GetAt(c.found));
    }
  }

  // The time of a chemical area is the moment it ends, and reaching that moment is enough: with 60
  // seconds elapsed, the area set to 60 is over.
  app.SetElapsed(CTimeSpan(60));
  array.TimerUpdate();
  EXPECT_EQ(array.FindChemAt(101, 100, nullptr), -99);
}

// The side decides the class: 0 makes CObstacle and CChem, while 1 and 2 make the enemy kinds.
// CloneForSide changes the classes of a whole array in the same manner.
TEST(ObstacleArray, AddsAndClonesInTheSidesClasses) {
  FakeApp app;
  app.SetElapsed(CTimeSpan(100));
  CObstacleArray array;
  CObstacle* mines = array.AddObstacle(10, 20, 800, 12, 50, 60, 7, 7, 0, nullptr);
  // The 50 is a duration, which is kept as an end time: 100 seconds elapsed plus 50 gives the 150
  // expected below.
  CChem* chem = array.AddChem(30, 40, 9, 200, 50, 0, nullptr);
  EXPECT_EQ(mines->GetRuntimeClass(), &CObstacle::kClass);
  EXPECT_EQ(mines->m_type, CObstacle::kMineField);
  EXPECT_EQ(chem->GetRuntimeClass(), &CChem::kClass);
  EXPECT_EQ(chem->m_time.GetTotalSeconds(), 150);
  EXPECT_EQ(chem->GetRadius(), 9);
  EXPECT_EQ(array.AddObstacle(0, 0, 0, 1, 1, 1, 0, 0, 2, nullptr)->GetRuntimeClass(),
            &CEnemyObstacle::kClass);
  EXPECT_EQ(array.AddChem(0, 0, 1, 1, 1, 1, nullptr)->GetRuntimeClass(), &CEnemyChem::kClass);

  CObstacleArray friendly;
  friendly.m_name = "f.fob";
  friendly.Add(std::make_unique<CObstacle>(10.0f, 20.0f, 800, 12, 50, 60, CObstacle::kMineField, CTimeSpan(5),
                                           nullptr));
  friendly.GetAt(0)->GetBreaches()->Add(std::make_unique<CBreach>());
  friendly.GetAt(0)->m_fired = true;
  friendly.Add(std::make_unique<CChem>(30.0f, 40.0f, 9, 200, CTimeSpan(77)));
  // A clone for the other side keeps place, size and time but starts as if newly laid: the fired
  // flag is cleared, the lanes are dropped and the contact lists exist but are empty. Times are
  // copied as they stand, so 77 stays 77 and the 100 elapsed seconds are not added.
  auto enemy = friendly.CloneForSide(true, nullptr);
  EXPECT_EQ(enemy->m_name, "*.fob");
  ASSERT_EQ(enemy->GetSize(), 2);
  const CObstacle* e0 = enemy->GetAt(0);
  EXPECT_EQ(e0->GetRuntimeClass(), &CEnemyObstacle::kClass);
  EXPECT_TRUE(e0->GetContacts()->IsEmpty());
  EXPECT_TRUE(e0->GetBreaches()->IsEmpty());
  EXPECT_FALSE(e0->m_fired);
  EXPECT_EQ(e0->m_attitude, 800);
  EXPECT_EQ(e0->m_length, 50);
  EXPECT_EQ(e0->m_time.GetTotalSeconds(), 5);
  const CObstacle* e1 = enemy->GetAt(1);
  EXPECT_EQ(e1->GetRuntimeClass(), &CEnemyChem::kClass);
  EXPECT_TRUE(e1->GetContacts()->IsEmpty());
  EXPECT_EQ(e1->m_width, 9);
  EXPECT_EQ(e1->m_time.GetTotalSeconds(), 77);

  auto back = enemy->CloneForSide(false, nullptr);
  EXPECT_EQ(back->GetAt(0)->GetRuntimeClass(), &CObstacle::kClass);
  EXPECT_EQ(back->GetAt(1)->GetRuntimeClass(), &CChem::kClass);
}

// At attitude 1600 the enemy's length of 80 lies east to west, covering x from 80 to 160. Its
// contact at x = 150 makes it known within less than 40 units. Side 0 is therefore stopped at
// (150, 50) but not at (100, 50), 50 units away, while side 1 and the value -99 are stopped there
// as well. The friendly obstacle covers x from 45 to 55, so 56 is free.
TEST_F(ObstaclesOnAMap, TheMapIsBlockedWhereTheSidesKnowObstacles) {
  CQorGameMap map;
  Load(map, "small.gmp");
  CObstacleArray friendly;
  friendly.Add(std::make_unique<CObstacle>(50.0f, 50.0f, 0, 10, 40, 100, 1, CTimeSpan(), &map));
  CObstacleArray enemy;
  CContactArray contacts;
  contacts.Add(std::make_unique<CContact>(150.0f, 50.0f));
  enemy.Add(
      std::make_unique<CEnemyObstacle>(120.0f, 50.0f, 1600, 10, 80, 100, 1, CTimeSpan(), &contacts, &map));
  // These are plain pointers to arrays on the stack, which must outlive this object. The null
  // third entry is a side without an array and has to be passed over.
  ArrayObstacles obstacles;
  obstacles.arrays = {&friendly, &enemy, nullptr};

  const struct {
    float x, y;
    int side, moverClass, blocked;
  } cases[] = {
      {50, 50, 0, 1, 1},  {50, 50, 1, 1, 1},  {56, 50, 0, 1, 0},  {50, 50, 0, 4, 0},
      {150, 50, 0, 1, 1}, {100, 50, 0, 1, 0}, {100, 50, 1, 1, 1}, {100, 50, -99, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.x << ", " << c.y << " side " << c.side << " class " << c.moverClass);
    EXPECT_EQ(map.IsPositionBlocked(c.x, c.y, &obstacles, c.moverClass, c.side, 0), c.blocked);
  }
}

}  // namespace
