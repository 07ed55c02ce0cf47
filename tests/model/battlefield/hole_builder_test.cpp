// The builder's hole operations: rows on the map, deleting a selection,
// keeping holes on the map and the saved file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/dialogs/entry_dialogs.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/map_rows.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/equipment/builder_fixtures.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using namespace qor::testing;
using qor::MsgResult;

// Answers one number dialog with the value and OK; a test queues one for each prompt, in the order
// they appear.
FakeApp::DialogAnswer Number(int value) {
  return TypeAndOk({{CEnterNumberDialog::kValue, std::to_string(value)}});
}

// The small map: 200 x 100 map units, its northern edge at y = 100.
class HoleRows : public ::testing::Test {
 protected:
  // The order matters: the temporary base and the small map set come before LoadFile opens
  // small.gmp, and the screen is created before LoadParts receives it.
  void SetUp() override {
    app.UseTempBase();
    app.State().builder = true;
    SmallMapSet set(app);
    ASSERT_TRUE(screen.Create(640, 320));
    app.SetScreen(&screen);
    ASSERT_EQ(map.LoadFile("small.gmp"), 1);
    ASSERT_EQ(map.LoadParts(&screen), 1);
  }

  // Members are destroyed in reverse order, so the map goes before the screen its parts were
  // loaded with, and the app goes last.
  FakeApp app;
  CScreen screen;
  CQorGameMap map;
};

// The count is divided by the rows to get the holes per row, and a remainder starts a further row.
// With 5 holes in 2 rows, 5 / 2 gives 2 per row, so hole 3 is at column 1, row 1, which is (35,
// 65), and hole 4 opens a third row at (0, 30).
TEST_F(HoleRows, LaysRows35UnitsApartFromTheNorthernEdge) {
  struct Case {
    int count, rows;
    std::vector<std::pair<float, float>> at;
  } cases[] = {
      {5, 2, {{0, 100}, {35, 100}, {0, 65}, {35, 65}, {0, 30}}},
      {1, 1, {{0, 100}}},
      {3, 3, {{0, 100}, {0, 65}, {0, 30}}},
  };
  for (const Case& c : cases) {
    CHoleArray holes;
    CHole templ;
    templ.m_kind = CHole::kVehicle;
    templ.m_direction = 1.5f;
    // The count is asked for first, then the number of rows.
    app.AnswerDialogs({Number(c.count), Number(c.rows)});
    auto selection = holes.AddHolesInRows(1, &templ, &map);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->m_side, 1);
    // Stops the test on a wrong size, since the loop below indexes up to the count.
    ASSERT_EQ(holes.GetSize(), c.count);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_FLOAT_EQ(holes.GetAt(i)->m_x, c.at[size_t(i)].first) << c.count << " " << i;
      EXPECT_FLOAT_EQ(holes.GetAt(i)->m_y, c.at[size_t(i)].second) << c.count << " " << i;
      EXPECT_EQ(holes.GetAt(i)->m_kind, CHole::kVehicle);
      EXPECT_FLOAT_EQ(holes.GetAt(i)->m_direction, 1.5f);
      // The returned selection refers to the new holes by their index in the array, in the order
      // they were laid.
      EXPECT_EQ(selection->GetAt(i)->m_unitIndex, i);
    }
  }
  CHoleArray holes;
  CHole templ;
  app.AnswerDialogs({[](qor::DialogController& d) {
    EXPECT_EQ(static_cast<CEnterNumberDialog&>(d).m_prompt, "Enter The number of holes to be added.");
    d.PressCancel();
  }});
  EXPECT_EQ(holes.AddHolesInRows(0, &templ, &map), nullptr);
  // Cancelling the second prompt must discard the count already accepted, so that no hole is
  // added.
  app.AnswerDialogs({Number(4), JustCancel()});
  EXPECT_EQ(holes.AddHolesInRows(0, &templ, &map), nullptr);
  EXPECT_EQ(holes.GetSize(), 0);
}

TEST_F(HoleRows, ClampKeepsHolesOnTheFarEdgesOnly) {
  CHoleArray holes;
  for (auto [x, y] : {std::pair{250.0f, 30.0f}, std::pair{20.0f, 130.0f}, std::pair{-5.0f, -6.0f}}) {
    auto hole = std::make_unique<CHole>();
    hole->m_x = x;
    hole->m_y = y;
    holes.Add(std::move(hole));
  }
  // An empty entry in the array must be passed over rather than dereferenced.
  holes.Add(nullptr);
  holes.ClampToMap(&map);
  // Only the coordinate beyond the edge changes: 250 is cut to the width of 200 while y stays at
  // 30.
  EXPECT_FLOAT_EQ(holes.GetAt(0)->m_x, 200.0f);
  EXPECT_FLOAT_EQ(holes.GetAt(0)->m_y, 30.0f);
  EXPECT_FLOAT_EQ(holes.GetAt(1)->m_y, 100.0f);
  EXPECT_FLOAT_EQ(holes.GetAt(2)->m_x, -5.0f);  // smaller values stay
  holes.ClampToMap(nullptr);                    // no map: left as they are
}

TEST(HoleDelete, RemovesInOrderRenumberingLaterEntries) {
  FakeApp app;
  CHoleArray holes;
  for (int i = 0; i < 6; ++i) {
    auto hole = std::make_unique<CHole>();
    hole->m_x = float(i);
    holes.Add(std::move(hole));
  }
  CTaskOrgArray selection;
  selection.m_side = 2;
  // Traced on holes 0 to 5: deleting 5 and then 1 leaves 0, 2, 3, 4. Index -3 removes nothing. The
  // last entry, 4, must by then have been lowered to 3 to reach the hole with x = 4; unchanged, it
  // would point past the four holes left.
  for (int index : {5, 1, -3, 4}) selection.Add(std::make_unique<CTaskOrg>(index, 0));
  // A refused confirmation must leave both the result false and all six holes in place.
  app.AnswerMessages({MsgResult::Cancel});
  EXPECT_FALSE(holes.DeleteSelected(&selection));
  EXPECT_EQ(holes.GetSize(), 6);
  EXPECT_EQ(app.messages.back().text, "Are you sure you want to delete these holes?");
  EXPECT_EQ(app.messages.back().caption, "Warning!");

  app.AnswerMessages({MsgResult::Ok});
  EXPECT_TRUE(holes.DeleteSelected(&selection));
  // Each hole's x was set to its first index, so the values left tell which holes survived.
  std::vector<float> left;
  for (const auto& h : holes) left.push_back(h->m_x);
  EXPECT_EQ(left, (std::vector<float>{0, 2, 3}));
}

TEST(HoleFiles, SavedArrayStoresBackByteForByte) {
  FakeApp app;
  app.UseTempBase();
  CHoleArray holes;
  for (int kind : {CHole::kDismount, CHole::kVehicle}) {
    auto hole = std::make_unique<CHole>();
    hole->m_x = 12.5f * float(kind);
    hole->m_y = 40.0f;
    hole->m_kind = kind;
    // With 6400 mils to the full circle, 3200 is half a turn, which is why pi is expected after
    // reading back.
    hole->m_direction = qor::hole_properties::ToRadians(3200);
    holes.Add(std::move(hole));
  }
  // An unsaved list asks for its name.
  app.AnswerFileDialogs({(app.GetFolders().Data() / "dug.hoa").string()});
  ASSERT_TRUE(holes.SaveAs(holes.m_name));
  EXPECT_EQ(app.fileDialogs.back().defaultExt, "hoa");
  // The list keeps just the file name, without the folder chosen in the dialog.
  EXPECT_EQ(holes.m_name, "dug.hoa");
  const std::vector<uint8_t> written = ReadBytes(app.GetFolders().Data() / "dug.hoa");
  CHoleArray read;
  Load(read, written);
  ASSERT_EQ(read.GetSize(), 2);
  EXPECT_NEAR(read.GetAt(0)->m_direction, 3.1415927f, 1e-6);
  // Equal bytes cover the fields not checked singly, such as the kind and the position.
  EXPECT_EQ(Store(read), written);
  // A cancelled save writes nothing.
  CHoleArray fresh;
  app.AnswerFileDialogs({std::nullopt});
  EXPECT_FALSE(fresh.SaveAs(fresh.m_name));
  // The name is still the one a new list starts with, so a later save would ask again.
  EXPECT_EQ(fresh.m_name, "*.fho");
}

}  // namespace
