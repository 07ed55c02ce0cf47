// The overlay being edited through the builder view's input, headless on the
// bundled demo: the OPORD menu's rules, the drawing tools' clicks and drags,
// the selection, Copy, Cut, Paste and the one undo copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/graphic.h"
#include "model/battlefield/graphic_array.h"
#include "model/scenario/qor_opord.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/view/quiet_input_host.h"

namespace {

namespace bid = qor::bid;
using qor::MapPoint;

// The tests draw with mouse events on input and then look at the graphics in the document's
// overlay and at the flags in tool. Slot 0 holds the manoeuvre graphics and is the default of the
// helpers; slot 1 is the other overlay, used to test switching.
class OverlayInput : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    ASSERT_TRUE(doc.IsScenarioMapNamed());
    // The demo's own overlays go, so that every graphic is the test's.
    ASSERT_NE(doc.GetOpord(), nullptr);
    doc.GetOpord()->SetOverlay(0, nullptr);
    doc.GetOpord()->SetOverlay(1, nullptr);
    input.SetDocument(&doc);
  }
  // Points are in map pixels here, the unit in which the graphics keep their coordinates, so
  // bounds can be compared exactly.
  MapPoint At(int px, int py) {
    MapPoint p;
    EXPECT_TRUE(qor::MakeMapPoint(doc.GetGameMap(), px, py, &p));
    return p;
  }
  // The mouse passes through the midpoint on its way: a drag from (100, 115) to (110, 125) reports
  // (105, 120) first. Tools that add up movement must still end at the right place.
  void Drag(int x1, int y1, int x2, int y2) {
    input.OnLButtonDown(At(x1, y1));
    input.OnMouseMove(At((x1 + x2) / 2, (y1 + y2) / 2));
    input.OnMouseMove(At(x2, y2));
    input.OnLButtonUp(At(x2, y2));
  }
  void Click(int x, int y) {
    input.OnLButtonDown(At(x, y));
    input.OnLButtonUp(At(x, y));
  }
  void RightClick(int x, int y) {
    input.OnRButtonDown(At(x, y));
    input.OnRButtonUp(At(x, y));
  }
  // A rectangle drawn with the Rectangle tool from corner to corner.
  void DrawRectangle(int x1, int y1, int x2, int y2) {
    // The tool switches itself off after one shape, so this toggle turns it on again for the next
    // rectangle. Called with the tool already on, it would turn it off.
    ASSERT_TRUE(input.ToggleOverlayTool(bid::kOpordRectangle));
    Drag(x1, y1, x2, y2);
  }
  CGraphicArray* Overlay(int slot = 0) { return doc.GetOverlayGraphics(slot); }
  // An overlay without graphics gives 0 and a slot without an overlay gives -1, so the tests can
  // tell the two apart.
  int Count(int slot = 0) { return Overlay(slot) ? Overlay(slot)->GetSize() : -1; }
  bool On(int id) const { return input.IsOverlayCommandEnabled(id); }
  // A graphic of another kind gives an empty rectangle, which makes the comparison fail without a
  // null pointer being used.
  CRect Bounds(int index) {
    auto* box = dynamic_cast<CRectangle*>(Overlay()->GetAt(index));
    return box ? box->GetBounds() : CRect{};
  }

  qor::testing::BuilderOnDemo demo;
  CQorsmithDoc doc;
  qor::BuilderToolState tool;
  qor::testing::QuietInputHost host;
  qor::BuilderInput input{tool, host};
};

TEST_F(OverlayInput, TheToolsAndTheClipboardWaitForAnOverlayBeingEdited) {
  const int editing[] = {bid::kOpordCircle, bid::kOpordLine, bid::kOpordPen, bid::kOpordRectangle,
                         bid::kOpordText};
  const int selecting[] = {bid::kOpordCopy, bid::kOpordCut, bid::kOpordPaste, bid::kOpordUndo};
  for (int id : editing) EXPECT_FALSE(On(id)) << id;
  for (int id : selecting) EXPECT_FALSE(On(id)) << id;
  // The pen width and the edit command itself need no overlay under edit, and the edit command is
  // the way into the others.
  EXPECT_TRUE(On(bid::kOpordPenWidth));
  EXPECT_TRUE(On(bid::kOpordManeuverGraphicsEdit));
  EXPECT_FALSE(input.ToggleOverlayTool(bid::kOpordLine)) << "refused while nothing is edited";

  ASSERT_TRUE(input.ToggleOverlayEdit(0));
  EXPECT_TRUE(input.IsOverlayCommandChecked(bid::kOpordManeuverGraphicsEdit));
  // The host keeps the toolbar modes it was given. The edit asks for mode 8 and its end for mode
  // 0.
  EXPECT_EQ(host.toolBar.back(), 8);
  ASSERT_EQ(Count(), 0) << "an empty overlay made for the slot";
  for (int id : editing) EXPECT_TRUE(On(id)) << id;
  // Nothing selected, copied or changed yet.
  for (int id : selecting) EXPECT_FALSE(On(id)) << id;

  // Editing ends with its own command; the toolbar goes back.
  ASSERT_TRUE(input.ToggleOverlayEdit(0));
  EXPECT_EQ(input.EditedSlot(), -1);
  EXPECT_EQ(host.toolBar.back(), 0);
  EXPECT_FALSE(On(bid::kOpordRectangle));
}

TEST_F(OverlayInput, ShapesAreNormalisedAndEndTheirTool) {
  ASSERT_TRUE(input.ToggleOverlayEdit(0));
  doc.SetModifiedFlag(false);
  // Drawn from the lower right corner to the upper left one.
  DrawRectangle(140, 130, 100, 100);
  ASSERT_EQ(Count(), 1);
  // The press was at (140, 130) and the release at (100, 100); the stored bounds have the smaller
  // values first.
  EXPECT_EQ(Bounds(0), (CRect{100, 100, 140, 130}));
  EXPECT_FALSE(tool.rectangleTool) << "one shape per Rectangle";
  EXPECT_TRUE(doc.IsModified());
  // A circle without height goes again.
  ASSERT_TRUE(input.ToggleOverlayTool(bid::kOpordCircle));
  // Both ends lie at y = 150, so the shape has no height and is removed on release. The current
  // graphic is then -99, which means none.
  Drag(200, 150, 260, 150);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(tool.currentGraphic, -99);
  EXPECT_TRUE(On(bid::kOpordUndo));
}

TEST_F(OverlayInput, LinesAndPenStrokes) {
  ASSERT_TRUE(input.ToggleOverlayEdit(0));
  ASSERT_TRUE(input.ToggleOverlayTool(bid::kOpordLine));
  // A click and an end leaves no line.
  Click(50, 50);
  RightClick(60, 60);
  EXPECT_EQ(Count(), 0);
  ASSERT_TRUE(tool.lineTool);

  Click(50, 50);
  input.OnMouseMove(At(80, 50));
  Click(80, 50);
  input.OnMouseMove(At(80, 90));
  Click(80, 90);
  input.OnMouseMove(At(120, 120));
  RightClick(120, 120);
  // The clicks fixed (50, 50), (80, 50) and (80, 90). The point at (120, 120) was only the moving
  // end, so three remain.
  ASSERT_EQ(Count(), 1);
  auto* line = dynamic_cast<CStrokeArray*>(Overlay()->GetAt(0));
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->m_points.GetSize(), 3) << "the moving end goes with the right click";
  EXPECT_EQ(line->m_points[2]->m_x, 80);
  EXPECT_EQ(line->m_points[2]->m_y, 90);
  EXPECT_TRUE(tool.lineTool) << "ready for the next line";
  RightClick(120, 120);
  EXPECT_FALSE(tool.lineTool) << "a right click with no line under way ends the tool";

  // The pen follows the mouse between press and release, in its width.
  tool.penWidth = 3;
  ASSERT_TRUE(input.ToggleOverlayTool(bid::kOpordPen));
  Drag(200, 200, 240, 220);
  ASSERT_EQ(Count(), 2);
  auto* stroke = dynamic_cast<CStrokeArray*>(Overlay()->GetAt(1));
  ASSERT_NE(stroke, nullptr);
  // The drag sends a press, two moves and a release, four positions in all, hence at least four
  // points.
  EXPECT_GE(stroke->m_points.GetSize(), 4);
  EXPECT_EQ(stroke->GetWidth(), 3);
  EXPECT_TRUE(tool.penTool) << "the pen stays for the next stroke";
}

TEST_F(OverlayInput, SwitchingSlotsEmptiesTheClipboardAndDropsTheUndoCopy) {
  ASSERT_TRUE(input.ToggleOverlayEdit(0));
  DrawRectangle(100, 100, 140, 130);
  Click(100, 115);  // on its left edge
  ASSERT_EQ(tool.currentGraphic, 0);
  ASSERT_TRUE(input.CopyOverlaySelection(false));
  EXPECT_TRUE(On(bid::kOpordPaste));
  EXPECT_TRUE(On(bid::kOpordUndo));

  // The other slot is chosen without ending the first edit. The clipboard and the undo copy
  // belonged to slot 0 and must not act on slot 1.
  ASSERT_TRUE(input.ToggleOverlayEdit(1));
  EXPECT_EQ(input.EditedSlot(), 1);
  EXPECT_FALSE(tool.editingManeuver);
  EXPECT_FALSE(On(bid::kOpordPaste));
  EXPECT_FALSE(On(bid::kOpordUndo));
  EXPECT_EQ(Count(0), 1) << "the manoeuvre graphics stay as drawn";
  DrawRectangle(10, 10, 30, 30);
  EXPECT_TRUE(On(bid::kOpordUndo)) << "until the next change";
}

TEST_F(OverlayInput, PasteTwiceWithoutAClickTakesTheFirstPasteBack) {
  ASSERT_TRUE(input.ToggleOverlayEdit(0));
  DrawRectangle(100, 100, 140, 130);
  DrawRectangle(200, 100, 220, 120);
  struct Row {
    const char* name;
    std::function<void(OverlayInput&)> select;
  };
  const Row rows[] = {
      {"one graphic", [](OverlayInput& t) { t.Click(100, 115); }},
      {"a group", [](OverlayInput& t) { t.Drag(90, 90, 230, 140); }},
  };
  // Both rows work on the same two rectangles, so each round has to leave the overlay as it found
  // it.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.select(*this);
    ASSERT_TRUE(On(bid::kOpordCopy));
    ASSERT_TRUE(input.CopyOverlaySelection(false));
    ASSERT_TRUE(input.PasteOverlayClipboard());
    // The single graphic takes the count from 2 to 3 and the group from 2 to 4. The first letter
    // of the row's name tells them apart.
    EXPECT_EQ(Count(), row.name[0] == 'o' ? 3 : 4);
    EXPECT_TRUE(input.IsOverlayCommandChecked(bid::kOpordPaste));
    // The first paste still hangs on the mouse, which is why the command shows as checked.
    // Choosing it again removes the pasted graphics and ends the paste.
    ASSERT_TRUE(input.PasteOverlayClipboard());
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Bounds(0), (CRect{100, 100, 140, 130}));
    EXPECT_FALSE(input.IsOverlayCommandChecked(bid::kOpordPaste));
    // Without this the first row's selection would still be there when the second row selects its
    // group.
    input.ClearSelection();
  }
}

TEST_F(OverlayInput, APastedGroupFollowsTheMouseAndStaysSelectedWhereClicked) {
  ASSERT_TRUE(input.ToggleOverlayEdit(0));
  DrawRectangle(100, 100, 140, 130);
  DrawRectangle(200, 100, 220, 120);
  Drag(90, 90, 230, 140);
  ASSERT_TRUE(input.CopyOverlaySelection(false));
  ASSERT_TRUE(input.PasteOverlayClipboard());
  // The first graphic's centre (120, 115) follows the cursor.
  input.OnMouseMove(At(300, 300));
  input.OnLButtonDown(At(320, 310));
  input.OnLButtonUp(At(320, 310));
  ASSERT_EQ(Count(), 4);
  // The click at (320, 310) moves the centre (120, 115) by (200, 195), so the left edge goes from
  // 100 to 300 and the top from 100 to 295. The second rectangle takes the same shift, from (200,
  // 100) to (400, 295).
  EXPECT_EQ(Bounds(2), (CRect{300, 295, 340, 325}));
  EXPECT_EQ(Bounds(3), (CRect{400, 295, 420, 315}));
  EXPECT_TRUE(tool.graphicsSelection) << "the pasted group is the selection";
  EXPECT_FALSE(tool.pasteMove);
}

TEST_F(OverlayInput, UndoAfterCutBringsTheGraphicBackOnce) {
  ASSERT_TRUE(input.ToggleOverlayEdit(0));
  DrawRectangle(100, 100, 140, 130);
  Click(140, 115);
  ASSERT_TRUE(input.CopyOverlaySelection(true));
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(On(bid::kOpordCut)) << "nothing selected after a cut";
  EXPECT_TRUE(On(bid::kOpordPaste));
  ASSERT_TRUE(input.UndoOverlay());
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Bounds(0), (CRect{100, 100, 140, 130}));
  // There is one undo copy, and using it up leaves nothing for a second call, which returns false.
  EXPECT_FALSE(On(bid::kOpordUndo));
  EXPECT_FALSE(input.UndoOverlay());
}

TEST_F(OverlayInput, DraggingAGraphicAndTheDeleteKey) {
  ASSERT_TRUE(input.ToggleOverlayEdit(0));
  DrawRectangle(100, 100, 140, 130);
  DrawRectangle(200, 100, 220, 120);
  // A graphic pressed follows the mouse by the offset from the press.
  Drag(100, 115, 110, 125);
  EXPECT_EQ(Bounds(0), (CRect{110, 110, 150, 140}));
  // Shift adds the second to the first.
  Drag(80, 80, 160, 160);
  ASSERT_TRUE(tool.graphicsSelection);
  // The point lies on the right edge of the second rectangle, at x = 220.
  MapPoint shifted = At(220, 110);
  shifted.shift = true;
  input.OnLButtonDown(shifted);
  input.OnLButtonUp(shifted);
  // Both go with Delete; the key stays the accelerator's too.
  EXPECT_FALSE(input.OnKeyDown(qor::ViewKey::kDelete, -1, false));
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(tool.graphicsSelection);
  // The undo copy is of the state before the delete, so one call brings both graphics back.
  ASSERT_TRUE(input.UndoOverlay());
  EXPECT_EQ(Count(), 2);
}

TEST_F(OverlayInput, ASelectionOfGraphicsThatWentIsNeverTouched) {
  ASSERT_TRUE(input.ToggleOverlayEdit(0));
  DrawRectangle(100, 100, 140, 130);
  Drag(90, 90, 150, 140);
  ASSERT_TRUE(tool.graphicsSelection);
  // The overlay loses the graphic behind the view's back.
  ASSERT_TRUE(Overlay()->DeleteGraphic(0));
  input.OnKeyDown(qor::ViewKey::kDelete, -1, false);
  EXPECT_FALSE(input.CopyOverlaySelection(false));
  input.OnLButtonDown(At(120, 120));
  input.OnMouseMove(At(130, 130));
  input.OnLButtonUp(At(130, 130));
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(On(bid::kOpordCopy));
}

TEST_F(OverlayInput, TextFollowsTheMouseUntilPlacedAndAnUnplacedOneGoes) {
  ASSERT_TRUE(input.ToggleOverlayEdit(0));
  // Builds the answer for the dialog that asks for the text. Two are queued, one for each of the
  // first two texts.
  auto name = [](const char* text) {
    return [text](qor::DialogController& d) {
      d.SetControlText(CNewNameDialog::kName, text);
      d.PressOK();
    };
  };
  demo.app.AnswerDialogs({name("PL RED"), name("OBJ")});
  ASSERT_TRUE(input.StartOverlayText());
  // The text is in the overlay as soon as its dialog is accepted, before it has been placed. A
  // right click must therefore take it out again.
  ASSERT_EQ(Count(), 1);
  EXPECT_TRUE(input.IsOverlayCommandChecked(bid::kOpordText));
  input.OnMouseMove(At(200, 210));
  Click(300, 310);
  auto* text = dynamic_cast<CText*>(Overlay()->GetAt(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->m_text, "PL RED");
  EXPECT_EQ(text->GetCentre(), (CPoint{300, 310}));
  EXPECT_FALSE(tool.textTool);

  ASSERT_TRUE(input.StartOverlayText());
  ASSERT_EQ(Count(), 2);
  RightClick(50, 50);
  EXPECT_EQ(Count(), 1) << "the text not placed goes";
  // A cancelled text adds nothing.
  demo.app.AnswerDialogs({[](qor::DialogController& d) { d.PressCancel(); }});
  // The call returns true even when the dialog is cancelled, so the outcome has to be read from
  // the count and the tool flag.
  ASSERT_TRUE(input.StartOverlayText());
  EXPECT_EQ(Count(), 1);
  EXPECT_FALSE(tool.textTool);
}

TEST_F(OverlayInput, PenWidthTakesOneToFour) {
  struct Row {
    int typed;
    int width;
  };
  // The values 0 and 5 lie just outside the range and leave the width at 2, while 4 and 1 are its
  // two ends and are taken.
  for (const Row row : {Row{0, 2}, Row{5, 2}, Row{4, 4}, Row{1, 1}}) {
    tool.penWidth = 2;
    demo.app.AnswerDialogs({[&](qor::DialogController& d) {
      d.SetControlText(CEnterNumberDialog::kValue, std::to_string(row.typed));
      d.PressOK();
    }});
    // The call is expected to return true when the number was accepted. A width other than 2 shows
    // that, as the width is reset to 2 before each row; a typed 2 would be accepted without
    // changing it.
    EXPECT_EQ(input.EditPenWidth(), row.width != 2 || row.typed == 2) << row.typed;
    EXPECT_EQ(tool.penWidth, row.width) << row.typed;
  }
}

TEST_F(OverlayInput, AReplacedScenarioKeepsEditingButDropsTheUndoCopy) {
  ASSERT_TRUE(input.ToggleOverlayEdit(0));
  DrawRectangle(100, 100, 140, 130);
  Click(100, 115);
  ASSERT_TRUE(On(bid::kOpordUndo));
  // These two calls drop what refers to the old graphics, the undo copy and the current index, and
  // leave the edit mode itself on.
  input.ForgetScenarioObjects();
  input.CancelToolModes(false);
  EXPECT_TRUE(tool.editingManeuver);
  EXPECT_FALSE(On(bid::kOpordUndo));
  EXPECT_EQ(tool.currentGraphic, -99);
  EXPECT_TRUE(On(bid::kOpordRectangle));
}

}  // namespace

namespace {

// Editing goes on while the document lacks the overlay; nothing the mouse,
// the keys or the menu do touches it until it is there again.
TEST_F(OverlayInput, AnOverlayThatVanishedTakesNothing) {
  ASSERT_TRUE(input.ToggleOverlayEdit(0));
  DrawRectangle(100, 100, 140, 130);
  Click(100, 115);
  ASSERT_TRUE(input.CopyOverlaySelection(false));
  ASSERT_TRUE(input.ToggleOverlayTool(bid::kOpordLine));
  // The slot is emptied while the line tool is armed, the clipboard is full and a graphic was
  // selected, so each of these has something it could wrongly act on.
  doc.GetOpord()->SetOverlay(0, nullptr);
  // The mouse events still count as handled although nothing is drawn, because the edit mode is
  // still on.
  EXPECT_TRUE(input.OnLButtonDown(At(50, 50)));
  EXPECT_TRUE(input.OnMouseMove(At(60, 60)));
  EXPECT_TRUE(input.OnLButtonUp(At(60, 60)));
  input.OnKeyDown(qor::ViewKey::kDelete, -1, false);
  EXPECT_FALSE(input.PasteOverlayClipboard());
  EXPECT_FALSE(input.CopyOverlaySelection(true));
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_TRUE(tool.editingManeuver);
  EXPECT_FALSE(On(bid::kOpordCopy));
}

}  // namespace
