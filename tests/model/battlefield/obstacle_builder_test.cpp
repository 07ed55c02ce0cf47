// The builder's obstacle operations: the turned geometry, the selection test
// of the computer sides' obstacles, copies, rows on the map, deleting a
// selection and converting a saved array to the other side.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/dialogs/entry_dialogs.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/contact.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_rows.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/equipment/builder_fixtures.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using namespace qor::testing;
using qor::MsgResult;

// Answers one number dialog. Answers are used in the order given, so a call that asks for a count
// and then for rows needs two of these in that order.
FakeApp::DialogAnswer Number(int value) {
  return TypeAndOk({{CEnterNumberDialog::kValue, std::to_string(value)}});
}

// A full turn is 6400, so 1600 is a quarter turn and takes (3, 4) to (-4, 3). 4800 counts as a
// quarter turn the other way and gives (4, -3). RotateOffsetBack is expected to give the same
// result as RotateOffset for the same input, not to undo it.
TEST(ObstacleGeometry, RotateOffsetTurnsByTheAttitudeBothWays) {
  struct Case {
    int attitude;
    float a, b, u, v;
  } cases[] = {
      {0, 3.0f, 4.0f, 3.0f, 4.0f},     {1600, 3.0f, 4.0f, -4.0f, 3.0f}, {3200, 3.0f, 4.0f, -3.0f, -4.0f},
      {4800, 3.0f, 4.0f, 4.0f, -3.0f},  // beyond half a turn: brought into -pi..pi
      {6400, 3.0f, 4.0f, 3.0f, 4.0f},
  };
  for (const Case& c : cases) {
    CObstacle o;
    o.m_attitude = c.attitude;
    float u = 0, v = 0, ub = 0, vb = 0;
    o.RotateOffset(c.a, c.b, &u, &v);
    o.RotateOffsetBack(c.a, c.b, &ub, &vb);
    // Sine and cosine of a float angle leave small remainders, since the cosine of a quarter turn
    // is not exactly 0, so the results are compared with a tolerance.
    EXPECT_NEAR(u, c.u, 1e-4) << c.attitude;
    EXPECT_NEAR(v, c.v, 1e-4) << c.attitude;
    EXPECT_NEAR(ub, u, 1e-4) << c.attitude;
    EXPECT_NEAR(vb, v, 1e-4) << c.attitude;
    // The bounds are pi rounded up a little, which leaves room for the half turn of attitude 3200
    // in float.
    EXPECT_GE(o.GetTurn(), -3.1416f);
    EXPECT_LE(o.GetTurn(), 3.1416f);
  }
  CObstacle o;
  o.m_attitude = 800;
  // Both start at 9, so a zero afterwards must have been written by the call. A zero offset has to
  // give an exact zero at an oblique attitude too.
  float u = 9, v = 9;
  o.RotateOffset(0, 0, &u, &v);
  EXPECT_EQ(u, 0.0f);
  EXPECT_EQ(v, 0.0f);
}

// y grows to the north, so top is the larger value and the height is top minus bottom. At attitude
// 0 the width 20 gives x from 90 to 110 and the length 40 gives y from 30 to 70; at 1600 they swap
// to 80 to 120 and 40 to 60. The extent is worked out from m_attitude at the time of the call, so
// setting the field is enough.
TEST(ObstacleGeometry, ExtentFollowsTheAttitude) {
  FakeApp app;
  CObstacle o(100.0f, 50.0f, 0, 20, 40, 100, CObstacle::kMineField, CTimeSpan(), nullptr);
  CRect e = o.GetExtent(nullptr);
  EXPECT_EQ(e.left, 90);
  EXPECT_EQ(e.right, 110);
  EXPECT_EQ(e.bottom, 30);
  EXPECT_EQ(e.top, 70);
  o.m_attitude = 1600;
  e = o.GetExtent(nullptr);
  EXPECT_EQ(e.right - e.left, 40);
  EXPECT_EQ(e.top - e.bottom, 20);
  EXPECT_EQ(e.left, 80);
  EXPECT_EQ(e.bottom, 40);
}

// A lane's angle is a bearing, measured from north towards east: a lane along +y has 0 and one
// along +x has pi / 2.
TEST(ObstacleGeometry, BreachAngleAndTurn) {
  CBreach lane(0.0f, 0.0f, 10.0f, 0.0f, 4.0f, 1600.0f, 0);
  EXPECT_NEAR(lane.GetAngle(), 1.5707963f, 1e-6);  // due east of the first end
  CBreach north(5.0f, 5.0f, 5.0f, 25.0f, 4.0f, 0.0f, 0);
  EXPECT_NEAR(north.GetAngle(), 0.0f, 1e-6);
  float u = 0, v = 0;
  // The lane turns offsets in the same direction as an obstacle does: a quarter turn takes (1, 0)
  // to (0, 1).
  lane.RotateOffset(1.0f, 0.0f, &u, &v);
  EXPECT_NEAR(u, 0.0f, 1e-5);
  EXPECT_NEAR(v, 1.0f, 1e-5);
}

// A distance of 39.9 is near and exactly 40 is not, whether measured along x or along y. An empty
// list is near nothing.
TEST(ObstacleGeometry, NearContactIsStrictlyInside40Units) {
  CContactArray contacts;
  contacts.Add(nullptr);  // skipped
  contacts.Add(std::make_unique<CContact>(100.0f, 100.0f));
  EXPECT_TRUE(contacts.IsNearContact(139.9f, 100.0f));
  EXPECT_FALSE(contacts.IsNearContact(140.0f, 100.0f));
  EXPECT_FALSE(contacts.IsNearContact(100.0f, 60.0f));
  EXPECT_FALSE(CContactArray().IsNearContact(0, 0));
}

// The last argument of HitTest asks for a contact nearby as well. The obstacle covers x from 95 to
// 105 and y from 80 to 120, with its contact at (100, 150). The point (100, 118) is 32 units from
// the contact and passes; (100, 81) is 69 away and does not.
TEST(ObstacleGeometry, EnemyHitTestFollowsTheDrawnRectangleLanesAndContacts) {
  FakeApp app;
  CContactArray contacts;
  contacts.Add(std::make_unique<CContact>(100.0f, 150.0f));
  // 10 wide, 40 long, length along the bearing of attitude 0: north-south.
  CEnemyObstacle o(100.0f, 100.0f, 0, 10, 40, 100, CObstacle::kMineField, CTimeSpan(), &contacts, nullptr);
  EXPECT_TRUE(o.HitTest(100.0f, 118.0f, false));
  EXPECT_FALSE(o.HitTest(118.0f, 100.0f, false));  // across the width
  // With no lanes and no contact needed, the hit test must agree with the plain footprint.
  EXPECT_EQ(o.HitTest(100.0f, 118.0f, false), o.InFootprint(100.0f, 118.0f));
  EXPECT_TRUE(o.HitTest(100.0f, 118.0f, true));
  EXPECT_FALSE(o.HitTest(100.0f, 81.0f, true));  // inside, but far from the contact
  // The lane is 4 wide along x = 100, so it opens x from 98 to 102. The point at x = 104 is beside
  // the lane and still inside the obstacle.
  o.GetBreaches()->Add(std::make_unique<CBreach>(100.0f, 80.0f, 100.0f, 120.0f, 4.0f, 0.0f, 0));
  EXPECT_FALSE(o.HitTest(100.0f, 118.0f, false));  // on the lane
  EXPECT_TRUE(o.HitTest(104.0f, 118.0f, false));
  // The game's look-up through the base class still answers.
  const CObstacle& base = o;
  // This overload also takes a map and answers with the kind of hit instead of true or false.
  EXPECT_EQ(base.HitTest(104.0f, 118.0f, nullptr, true), CObstacle::kHitBody);
}

// Equal stored bytes compare the stored values in one step. The highlight is 1 in the source and 0
// in the copy while the bytes are equal, so it is not part of what is stored.
TEST(ObstacleCopies, CopyEveryValueLaneAndContactButNoMarker) {
  FakeApp app;
  CContactArray contacts;
  contacts.Add(std::make_unique<CContact>(1.5f, 2.5f));
  CEnemyObstacle source(12.5f, 30.25f, 800, 12, 60, 75, CObstacle::kRoadCrater, CTimeSpan(3600), &contacts,
                        nullptr);
  source.m_fired = true;
  source.SetHighlight(1);
  source.GetBreaches()->Add(std::make_unique<CBreach>(1.0f, 2.0f, 3.0f, 4.0f, 6.0f, 1600.0f, 1));
  CEnemyObstacle copy(source);
  EXPECT_EQ(Store(copy), Store(source));
  EXPECT_EQ(copy.GetHighlight(), 0);
  EXPECT_EQ(copy.GetMarker(), nullptr);
  ASSERT_NE(copy.GetBreaches(), source.GetBreaches());
  ASSERT_NE(copy.GetContacts(), source.GetContacts());
  EXPECT_NE(copy.GetContacts()->GetAt(0), source.GetContacts()->GetAt(0));
  // Changing the source after the copy shows that the two do not share a contact object.
  source.GetContacts()->GetAt(0)->m_x = 99.0f;
  EXPECT_EQ(copy.GetContacts()->GetAt(0)->m_x, 1.5f);

  // A friendly obstacle can be made straight from an enemy one. Unlike CloneForSide, this keeps
  // the lanes.
  CObstacle friendly(source);
  EXPECT_EQ(friendly.m_time.GetTotalSeconds(), 3600);
  EXPECT_EQ(friendly.GetBreaches()->GetSize(), 1);
}

// The small map: 200 x 100 map units, its northern edge at y = 100.
class ObstacleRows : public ::testing::Test {
 protected:
  // Rows are laid out from the northern edge, so the set-up ends by confirming that it lies at
  // 100, the number the expected positions are worked out from.
  void SetUp() override {
    app.UseTempBase();
    app.State().builder = true;
    SmallMapSet set(app);
    ASSERT_TRUE(screen.Create(640, 320));
    app.SetScreen(&screen);
    ASSERT_EQ(map.LoadFile("small.gmp"), 1);
    ASSERT_EQ(map.LoadParts(&screen), 1);
    ASSERT_FLOAT_EQ(qor::NorthernEdge(&map), 100.0f);
  }

  // Members are destroyed in reverse order, so the map goes while the screen it was loaded with
  // and the app still exist.
  FakeApp app;
  CScreen screen;
  CQorGameMap map;
};

// A row holds count / rows obstacles in whole numbers, and what is left over goes into one more
// row: 7 in 3 rows gives 2, 2, 2 and 1. A gap of 5 is added to the extent, so the steps are 25 to
// the east and 45 to the south. The fourth row's y is 100 - 135 = -35, and that value is expected
// as it is, not held at the map's edge.
TEST_F(ObstacleRows, LaysRowsFromTheNorthWestCornerWithTheRemainderInAFurtherRow) {
  struct Case {
    int count, rows;
    std::vector<int> perRow;
  } cases[] = {{7, 3, {2, 2, 2, 1}}, {1, 1, {1}}, {6, 2, {3, 3}}};
  for (const Case& c : cases) {
    CObstacleArray array;
    CObstacle templ(0, 0, 0, 20, 40, 100, CObstacle::kWire, CTimeSpan(), nullptr);  // extent 20 x 40
    app.AnswerDialogs({Number(c.count), Number(c.rows)});
    auto selection = array.AddObstaclesInRows(0, &templ, &map);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->m_side, 0);
    ASSERT_EQ(array.GetSize(), c.count);
    ASSERT_EQ(selection->GetSize(), c.count);
    // i runs on across the rows, which fixes the order in which obstacles are added: west to east
    // within a row, then the next row to the south. The returned selection lists them in that
    // order.
    int i = 0;
    for (size_t row = 0; row < c.perRow.size(); ++row) {
      for (int column = 0; column < c.perRow[row]; ++column, ++i) {
        const CObstacle* o = array.GetAt(i);
        EXPECT_FLOAT_EQ(o->m_x, 25.0f * float(column)) << c.count << " " << i;
        EXPECT_FLOAT_EQ(o->m_y, 100.0f - 45.0f * float(row)) << c.count << " " << i;
        EXPECT_EQ(o->GetRuntimeClass(), &CObstacle::kClass);
        EXPECT_EQ(o->GetHighlight(), 1);
        EXPECT_EQ(selection->GetAt(i)->m_unitIndex, i);
      }
    }
  }
  // The prompts and the rows' range, which is up to the count.
  CObstacleArray array;
  CObstacle templ;
  // This answer is a function because it has to look at the dialog while it is open. 6 is one more
  // than the count of 5, so OK is refused and the dialog stays open to be cancelled.
  app.AnswerDialogs({Number(5), [](qor::DialogController& d) {
                       auto& rows = static_cast<CEnterNumberDialog&>(d);
                       EXPECT_EQ(rows.m_prompt, "Enter The number of rows in which to array obstacles.");
                       EXPECT_EQ(rows.m_maximum, 5);
                       d.SetControlText(CEnterNumberDialog::kValue, "6");
                       EXPECT_FALSE(d.PressOK());
                       d.PressCancel();
                     }});
  EXPECT_EQ(array.AddObstaclesInRows(1, &templ, &map), nullptr);
  EXPECT_EQ(array.GetSize(), 0);
}

// Side 2 receives obstacles of the enemy class. The quarter turn of the template swaps its extent,
// so the step to the east is 40 + 5 = 45.
TEST_F(ObstacleRows, ComputerSidesGetEnemyCopiesAndCancelAddsNothing) {
  CObstacleArray array;
  CEnemyObstacle templ(0, 0, 1600, 10, 40, 50, CObstacle::kTankDitch, CTimeSpan(), nullptr, nullptr);
  app.AnswerDialogs({Number(2), Number(1)});
  auto selection = array.AddObstaclesInRows(2, &templ, &map);
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->m_side, 2);
  ASSERT_EQ(array.GetSize(), 2);
  EXPECT_EQ(array.GetAt(1)->GetRuntimeClass(), &CEnemyObstacle::kClass);
  EXPECT_FLOAT_EQ(array.GetAt(1)->m_x, 45.0f);  // turned: 40 wide
  EXPECT_EQ(array.GetAt(1)->m_density, 50);

  // A cancel at either prompt, the count or the rows, gives up the whole call. The array keeps the
  // 2 obstacles from before, with no part of a new row.
  app.AnswerDialogs({JustCancel()});
  EXPECT_EQ(array.AddObstaclesInRows(2, &templ, &map), nullptr);
  app.AnswerDialogs({Number(3), JustCancel()});
  EXPECT_EQ(array.AddObstaclesInRows(2, &templ, &map), nullptr);
  EXPECT_EQ(array.GetSize(), 2);
}

// Each removal lowers the larger indices in the whole selection, so a later entry still names the
// obstacle it was chosen for. Removing 2 turns 5 into 4 and 99 into 98; removing 4 then takes out
// the original obstacle 5 and turns 98 into 97. The entry outside the array deletes nothing but is
// renumbered all the same.
TEST(ObstacleDelete, RemovesInOrderRenumberingLaterEntries) {
  FakeApp app;
  CObstacleArray array;
  for (int i = 0; i < 7; ++i) {
    array.Add(std::make_unique<CObstacle>(float(i), 0.0f, 0, 10, 10, 1, 1, CTimeSpan(), nullptr));
  }
  CTaskOrgArray selection;
  selection.Add(std::make_unique<CTaskOrg>(2, 0));
  selection.Add(nullptr);
  selection.Add(std::make_unique<CTaskOrg>(99, 0));  // outside: skipped
  selection.Add(std::make_unique<CTaskOrg>(5, 0));

  app.AnswerMessages({MsgResult::Cancel});
  EXPECT_FALSE(array.DeleteSelected(&selection));
  EXPECT_EQ(array.GetSize(), 7);
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Are you sure you want to delete these obstacles?");
  EXPECT_EQ(app.messages[0].caption, "Warning!");
  EXPECT_EQ(app.messages[0].buttons, qor::MsgButtons::OkCancel);
  EXPECT_EQ(app.messages[0].icon, qor::MsgIcon::Warning);

  app.AnswerMessages({MsgResult::Ok});
  EXPECT_TRUE(array.DeleteSelected(&selection));
  ASSERT_EQ(array.GetSize(), 5);
  // m_x was set to the original index, so the values that remain tell which obstacles are gone: 2
  // and 5.
  std::vector<float> left;
  for (const auto& o : array) left.push_back(o->m_x);
  EXPECT_EQ(left, (std::vector<float>{0, 1, 3, 4, 6}));
  EXPECT_EQ(selection.GetAt(3)->m_unitIndex, 4);  // adjusted before its own removal
  EXPECT_EQ(selection.GetAt(2)->m_unitIndex, 97);
}

// The conversion works from file to file: it asks for the file to read and then for the one to
// write. The results are therefore checked by loading the written files. The first argument names
// the target, true for the enemy side.
TEST_F(ObstacleRows, ConvertFriendlyToEnemyAndBack) {
  const auto data = app.GetFolders().Data();
  CObstacleArray friendly;
  friendly.m_name = "mine.fob";
  friendly.Add(std::make_unique<CObstacle>(50.0f, 40.0f, 800, 10, 40, 90, CObstacle::kMineField, CTimeSpan(),
                                           nullptr));
  friendly.Add(std::make_unique<CObstacle>(150.0f, 60.0f, 1600, 8, 8, 100, CObstacle::kRoadCrater,
                                           CTimeSpan(7200), nullptr));
  friendly.Add(std::make_unique<CObstacle>(500.0f, 500.0f, 0, 20, 20, 50, CObstacle::kWire, CTimeSpan(),
                                           nullptr));  // beyond the map's far edges
  ASSERT_TRUE(friendly.SaveAs("mine.fob", true));

  app.AnswerFileDialogs({(data / "mine.fob").string(), (data / "mine.eob").string()});
  ASSERT_TRUE(ConvertObstacleArraySide(true, &map));
  ASSERT_EQ(app.fileDialogs.size(), 2u);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "fob");
  EXPECT_TRUE(app.fileDialogs[0].initialName.ends_with("*.fob")) << app.fileDialogs[0].initialName;
  EXPECT_EQ(app.fileDialogs[1].defaultExt, "eob");  // asked even to keep a name

  CObstacleArray enemy;
  int side = 1;
  std::string name = "mine.eob";
  ASSERT_EQ(enemy.LoadFile(&side, &map, name), 1);
  ASSERT_EQ(enemy.GetSize(), 3);
  for (const auto& o : enemy) {
    EXPECT_EQ(o->GetRuntimeClass(), &CEnemyObstacle::kClass);
    // A converted obstacle has a contact list with nothing in it, not a null one.
    ASSERT_NE(o->GetContacts(), nullptr);
    EXPECT_EQ(o->GetContacts()->GetSize(), 0);
  }
  EXPECT_EQ(enemy.GetAt(0)->m_attitude, 800);
  EXPECT_EQ(enemy.GetAt(1)->m_time.GetTotalSeconds(), 7200);
  EXPECT_FLOAT_EQ(enemy.GetAt(2)->m_x, 200.0f);
  EXPECT_FLOAT_EQ(enemy.GetAt(2)->m_y, 100.0f);

  app.AnswerFileDialogs({(data / "mine.eob").string(), (data / "back.fob").string()});
  ASSERT_TRUE(ConvertObstacleArraySide(false, &map));
  CObstacleArray back;
  side = 0;
  name = "back.fob";
  ASSERT_EQ(back.LoadFile(&side, &map, name), 1);
  ASSERT_EQ(back.GetSize(), 3);
  for (int i = 0; i < 3; ++i) {
    const CObstacle* a = back.GetAt(i);
    EXPECT_EQ(a->GetRuntimeClass(), &CObstacle::kClass);
    EXPECT_EQ(a->m_attitude, enemy.GetAt(i)->m_attitude);
    EXPECT_EQ(a->m_width, enemy.GetAt(i)->m_width);
    EXPECT_EQ(a->m_length, enemy.GetAt(i)->m_length);
    EXPECT_EQ(a->m_density, enemy.GetAt(i)->m_density);
    EXPECT_EQ(a->m_type, enemy.GetAt(i)->m_type);
    // The third obstacle was put at (500, 500) and is held to the far corner, (200, 100), when
    // read with this map. The way back therefore gives 200 and not the 500 that friendly still
    // holds.
    EXPECT_FLOAT_EQ(a->m_x, i == 2 ? 200.0f : friendly.GetAt(i)->m_x);
  }
}

// Cancelling the first dialog ends the conversion before the second is asked for, so one dialog is
// recorded.
TEST_F(ObstacleRows, ConvertWritesNothingOnCancelOrADamagedFile) {
  const auto data = app.GetFolders().Data();
  app.AnswerFileDialogs({std::nullopt});
  EXPECT_FALSE(ConvertObstacleArraySide(true, &map));
  EXPECT_EQ(app.fileDialogs.size(), 1u);

  // A file that holds no obstacle array is refused after a message.
  WriteBytes(data / "bad.fob", {0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00, 'C', 'B', 'a', 'd'});
  // The file starts like a real array, with a count of 1 and a class mark, but names the class
  // CBad, so reading fails at the first object. The second answer is there so that a conversion
  // that went on would create never.eob.
  app.AnswerFileDialogs({(data / "bad.fob").string(), (data / "never.eob").string()});
  const size_t before = app.messages.size();
  // LoadFile throws on such data; the conversion turns the failure into one message and a false
  // result.
  EXPECT_FALSE(ConvertObstacleArraySide(true, &map));
  EXPECT_EQ(app.messages.size(), before + 1);
  EXPECT_FALSE(std::filesystem::exists(data / "never.eob"));

  // A cancelled save writes nothing either.
  CObstacleArray friendly;
  // An empty array makes a valid file, so the false result below comes from the cancelled save and
  // not from the reading.
  ASSERT_TRUE(friendly.SaveAs("ok.fob", true));
  app.AnswerFileDialogs({(data / "ok.fob").string(), std::nullopt});
  EXPECT_FALSE(ConvertObstacleArraySide(true, &map));
}

// Goes through files on disk written by SaveAs, whereas the round trip in the array tests stays in
// memory.
TEST(ObstacleFiles, SavedArraysStoreBackByteForByte) {
  FakeApp app;
  app.UseTempBase();
  const auto data = app.GetFolders().Data();
  CContactArray contacts;
  contacts.Add(std::make_unique<CContact>(3.0f, 4.0f));
  for (bool friendly : {true, false}) {
    CObstacleArray array;
    array.m_name = friendly ? "rt.fob" : "rt.eob";
    if (friendly) {
      array.Add(
          std::make_unique<CObstacle>(1.0f, 2.0f, 100, 10, 20, 30, CObstacle::kWire, CTimeSpan(), nullptr));
    } else {
      // The contact gives the enemy file a contact section that is not empty, so that part is
      // compared as well.
      array.Add(std::make_unique<CEnemyObstacle>(1.0f, 2.0f, 100, 10, 20, 30, CObstacle::kWire, CTimeSpan(),
                                                 &contacts, nullptr));
    }
    ASSERT_TRUE(array.SaveAs(array.m_name, friendly));
    const std::vector<uint8_t> written = ReadBytes(data / array.m_name);
    CObstacleArray read;
    Load(read, written);
    EXPECT_EQ(Store(read), written) << array.m_name;
  }
}

}  // namespace
