// The document's services for the overlay being edited, OPORD > Edit, the
// lists' file names and an obstacle's drag, on the bundled demo.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "builder/app/qorsmith_doc.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/graphic.h"
#include "model/battlefield/graphic_array.h"
#include "model/battlefield/obstacle.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "tests/builder/app/builder_fixture.h"

namespace {

using qor::DialogController;

// Checks the document's services on overlay slot 0, the OPORD and list dialogs, and the dragging
// of an obstacle. SetUp gives the slot a fresh array with one rectangle, so indexes and sizes are
// known exactly, and clears the modified flag. Tests then compare each service's return value with
// that flag: a change that succeeds sets it, a refused or cancelled one leaves it clear.
// OverlayDoc makes DropComponent public so that tests can remove the OPORD or the map.
class OverlayDoc : public CQorsmithDoc {
 public:
  using CQorDoc::DropComponent;
};

class DocOverlaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    // The overlay services refuse to work without a named map, so the other tests depend on this.
    ASSERT_TRUE(doc.IsScenarioMapNamed());
    doc.GetOpord()->SetOverlay(0, std::make_unique<CGraphicArray>());
    Overlay()->AddRectangle(10, 10, 1, true);
    doc.SetModifiedFlag(false);
  }
  // Fetched afresh at each call, because an undo puts another array in the slot and a stored
  // pointer would go stale.
  CGraphicArray* Overlay() { return doc.GetOverlayGraphics(0); }

  qor::testing::BuilderOnDemo demo;
  OverlayDoc doc;
};

TEST_F(DocOverlaysTest, EveryOverlayServiceNeedsANamedMapAndTheSlot) {
  struct Row {
    const char* name;
    std::function<bool(OverlayDoc&)> call;
  };
  // Each row returns true if its service did anything, so one loop can expect false from all of
  // them and name the row that fails.
  const Row rows[] = {
      {"AddOverlayText",
       [](OverlayDoc& d) {
         // Starts at a valid index so that the row yields false only if the call returns null and
         // also writes -99.
         int index = 0;
         return d.AddOverlayText(&index, 0) != nullptr || index != -99;
       }},
      {"DeleteOverlayGraphic", [](OverlayDoc& d) { return d.DeleteOverlayGraphic(0, 0); }},
      {"DeleteSelectedOverlayGraphics", [](OverlayDoc& d) { return d.DeleteSelectedOverlayGraphics(0); }},
      {"MoveSelectedOverlayGraphics", [](OverlayDoc& d) { return d.MoveSelectedOverlayGraphics(5, 5, 0); }},
      {"UndoOverlayGraphics",
       [](OverlayDoc& d) { return d.UndoOverlayGraphics(0, std::make_unique<CGraphicArray>()); }},
      {"UndoOverlayGraphicsOfAnotherSlot",
       [](OverlayDoc& d) { return d.UndoOverlayGraphics(2, std::make_unique<CGraphicArray>()); }},
      {"EditOpord", [](OverlayDoc& d) { return d.EditOpord(); }},
  };
  // The map's names gone: not named.
  doc.GetGameMap()->m_colourTileName.clear();
  // The map component stays loaded; only its tile and elevation names are emptied, which is enough
  // to make it count as unnamed.
  doc.GetGameMap()->m_elevationName.clear();
  for (const Row& row : rows) {
    EXPECT_FALSE(row.call(doc)) << row.name;
    EXPECT_FALSE(doc.IsModified()) << row.name;
  }
  EXPECT_EQ(Overlay()->GetSize(), 1);
  EXPECT_TRUE(demo.app.messages.empty());
}

TEST_F(DocOverlaysTest, TextDeleteAndUndoMarkTheDocumentModified) {
  demo.app.AnswerDialogs({[](DialogController& d) {
    d.SetControlText(CNewNameDialog::kName, "AXIS GOLD");
    d.PressOK();
  }});
  int index = -1;
  CGraphic* text = doc.AddOverlayText(&index, 0);
  ASSERT_NE(text, nullptr);
  // The rectangle from SetUp holds index 0, so the new text is appended after it.
  EXPECT_EQ(index, 1);
  EXPECT_EQ(text->GetTypeId(), CGraphic::kText);
  EXPECT_TRUE(doc.IsModified());

  doc.SetModifiedFlag(false);
  // The overlay has two graphics, so index 5 is out of range: nothing is deleted and the flag
  // stays clear.
  EXPECT_FALSE(doc.DeleteOverlayGraphic(5, 0));
  EXPECT_FALSE(doc.IsModified());
  ASSERT_TRUE(doc.DeleteOverlayGraphic(0, 0));
  EXPECT_EQ(Overlay()->GetSize(), 1);
  EXPECT_TRUE(doc.IsModified());

  // The saved copy becomes the slot's overlay.
  auto saved = std::make_unique<CGraphicArray>();
  saved->AddRectangle(1, 1, 1, false);
  saved->AddRectangle(2, 2, 1, true);
  // Taken before the move, which leaves saved null. The comparison after the undo shows that the
  // slot took over this very array and not a copy.
  const CGraphicArray* expected = saved.get();
  doc.SetModifiedFlag(false);
  ASSERT_TRUE(doc.UndoOverlayGraphics(0, std::move(saved)));
  EXPECT_EQ(Overlay(), expected);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.UndoOverlayGraphics(0, nullptr));
}

TEST_F(DocOverlaysTest, EditOpordIsModifiedOnlyWhenConfirmed) {
  demo.app.AnswerDialogs({[](DialogController& d) { d.PressCancel(); }});
  EXPECT_FALSE(doc.EditOpord());
  EXPECT_FALSE(doc.IsModified());
  demo.app.AnswerDialogs({[](DialogController& d) { d.PressOK(); }});
  EXPECT_TRUE(doc.EditOpord());
  EXPECT_TRUE(doc.IsModified());
  // With the OPORD gone the edit fails at once, and no dialog answer is queued for it.
  doc.DropComponent(CQorDoc::kOpord);
  EXPECT_FALSE(doc.EditOpord()) << "nothing asked without the OPORD";
}

TEST_F(DocOverlaysTest, TheListsFileNamesAndAnObstaclesDrag) {
  demo.app.AnswerDialogs({[](DialogController& d) { d.PressCancel(); }});
  EXPECT_FALSE(doc.EditObstacleList());
  demo.app.AnswerDialogs({[](DialogController& d) { d.PressOK(); }});
  EXPECT_TRUE(doc.EditObstacleList());
  EXPECT_TRUE(doc.IsModified());
  doc.SetModifiedFlag(false);
  demo.app.AnswerDialogs({[](DialogController& d) { d.PressOK(); }});
  EXPECT_TRUE(doc.EditHoleList());
  EXPECT_TRUE(doc.IsModified());

  // The obstacle dragged to a map point; one that is not there is refused.
  int side = 0;
  CObstacle* obstacle = nullptr;
  // Looks for the first side that has an obstacle at index 0. The loop still increments side after
  // a hit: found on side 0, it leaves with side at 1, and the decrement below brings it back to 0.
  for (side = 0; side < 3 && !obstacle; ++side) obstacle = doc.GetObstacles()->GetObstacle(0, side);
  ASSERT_NE(obstacle, nullptr);
  --side;
  doc.SetModifiedFlag(false);
  ASSERT_TRUE(doc.DragObstacle(0, side, 1400.0f, 1100.0f));
  float x = 0.0f, y = 0.0f;
  // Read through the pointer found before the drag, so the drag must have moved that same
  // obstacle.
  obstacle->GetPosition(&x, &y, false);
  EXPECT_FLOAT_EQ(x, 1400.0f);
  EXPECT_FLOAT_EQ(y, 1100.0f);
  EXPECT_TRUE(doc.IsModified());
  doc.SetModifiedFlag(false);
  EXPECT_FALSE(doc.DragObstacle(9999, side, 1.0f, 1.0f));
  EXPECT_FALSE(doc.IsModified());

  // Done last because it removes the map. The same command succeeded above, so the missing map is
  // what makes it fail now.
  doc.DropComponent(CQorDoc::kGameMap);
  EXPECT_FALSE(doc.EditHoleList()) << "nothing asked without the map";
}

}  // namespace
