// The builder's overlay operations: drawing tools' steps, selections that
// list without owning, cut and delete, paste and drag, copies and the saved
// file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/dialogs/entry_dialogs.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/graphic.h"
#include "model/battlefield/graphic_array.h"
#include "tests/model/equipment/builder_fixtures.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using namespace qor::testing;

// A graphic of a kind the overlay does not know.
class CStrangeGraphic : public CGraphic {
 public:
  int GetTypeId() const override { return 16; }
};

// Tests rely on this order: 0 stroke, 1 rectangle, 2 ellipse, 3 text. The positions are spread out
// so that a selection can take in some of them and leave the rest.
CGraphicArray Overlay() {
  CGraphicArray overlay;
  overlay.m_name = "plan.gra";
  auto stroke = std::make_unique<CStrokeArray>();
  stroke->AddPoint(10, 10);
  stroke->AddPoint(30, 20);
  stroke->SetWidth(0);
  overlay.Add(std::move(stroke));
  overlay.Add(std::make_unique<CRectangle>(90, 95, 110, 105, 1));
  overlay.Add(std::make_unique<CCircle>(200, 200, 240, 260, 0));
  overlay.Add(std::make_unique<CText>("Obj Gold", 300, 50));
  return overlay;
}

TEST(OverlayStrokes, AddContinueMoveAndEnd) {
  CGraphicArray overlay;
  EXPECT_EQ(overlay.AddStrokePoint(1, 2, 0, true), -99);  // nothing to continue
  EXPECT_EQ(overlay.AddStrokePoint(5, 6, 0, false), 0);
  auto* stroke = static_cast<CStrokeArray*>(overlay.GetAt(0));
  EXPECT_EQ(stroke->GetWidth(), 0);
  ASSERT_EQ(stroke->m_points.GetSize(), 2);  // the first point and the moving end
  // Continuing adds one point, so the moving end is now index 2 and index 1 stays fixed.
  EXPECT_EQ(overlay.AddStrokePoint(9, 9, 0, true), 0);
  overlay.SetLastStrokePoint(12, 13);
  EXPECT_EQ(stroke->m_points.GetAt(2)->m_x, 12);
  EXPECT_EQ(stroke->m_points.GetAt(2)->m_y, 13);
  EXPECT_TRUE(overlay.RemoveLastStrokePoint());
  EXPECT_EQ(stroke->m_points.GetSize(), 2);

  // A polyline click and an immediate end leave no stroke.
  CGraphicArray clicked;
  clicked.AddStrokePoint(40, 40, 1, false);
  // The click stored (40, 40) twice, as start and as moving end. Taking the end away leaves a
  // single point, which is no line, so the whole stroke goes and the result is false.
  EXPECT_FALSE(clicked.RemoveLastStrokePoint());
  EXPECT_TRUE(clicked.IsEmpty());

  // Continuing over another kind changes nothing.
  CGraphicArray boxes;
  boxes.AddRectangle(1, 1, 1, true);
  EXPECT_EQ(boxes.AddStrokePoint(3, 3, 1, true), -99);
  EXPECT_FALSE(boxes.RemoveLastStrokePoint());
  EXPECT_EQ(boxes.GetSize(), 1);
}

// A box starts at one corner, and the call with false drags the other. The call with true ends it:
// corners (50, 80) and (20, 10) are stored as 20, 10, 50, 80, while a box without width or height
// is removed and false returned.
TEST(OverlayBoxes, FinishingNormalisesOrDropsAnEmptyBox) {
  const struct {
    bool rectangle;
    int x1, y1, x2, y2;
    bool kept;
    CRect stored;
  } cases[] = {
      {true, 50, 80, 20, 10, true, {20, 10, 50, 80}},
      {false, 5, 5, 15, 25, true, {5, 5, 15, 25}},
      {true, 5, 5, 5, 25, false, {}},
      {false, 5, 5, 25, 5, false, {}},
  };
  for (const auto& c : cases) {
    CGraphicArray overlay;
    EXPECT_EQ(overlay.AddRectangle(c.x1, c.y1, 0, c.rectangle), 0);
    EXPECT_EQ(overlay.GetAt(0)->GetTypeId(), c.rectangle ? CGraphic::kRectangle : CGraphic::kEllipse);
    // The drag first goes 3 pixels past the end, so the final corner must replace it. It also
    // gives the flat boxes a size for a moment, and they are still dropped by their last corner.
    EXPECT_TRUE(overlay.SetLastRectCorner(c.x2 + 3, c.y2 + 3, false));
    EXPECT_EQ(overlay.SetLastRectCorner(c.x2, c.y2, true), c.kept);
    ASSERT_EQ(overlay.GetSize(), c.kept ? 1 : 0);
    if (!c.kept) continue;
    // The cast serves the ellipse too, because CCircle derives from CRectangle.
    const auto* box = static_cast<const CRectangle*>(overlay.GetAt(0));
    EXPECT_EQ((CRect{box->m_x1, box->m_y1, box->m_x2, box->m_y2}), c.stored);
    EXPECT_EQ(box->GetWidth(), 0);
  }
  CGraphicArray strokes;
  strokes.AddStrokePoint(1, 1, 1, false);
  EXPECT_FALSE(strokes.SetLastRectCorner(5, 5, true));
}

TEST(OverlayText, ATextIsAskedAndWaitsOffTheMap) {
  FakeApp app;
  CGraphicArray overlay;
  int index = 7;
  // The answers are used in order: a cancel, an empty text and a real one. The first two give null
  // and add nothing, and the cancel also sets the index to -99.
  app.AnswerDialogs({JustCancel(), TypeAndOk({{CNewNameDialog::kName, ""}}),
                     TypeAndOk({{CNewNameDialog::kName, "Phase Line Red"}})});
  EXPECT_EQ(overlay.AddText(&index), nullptr);
  EXPECT_EQ(index, -99);
  EXPECT_EQ(overlay.AddText(&index), nullptr);
  EXPECT_TRUE(overlay.IsEmpty());
  CGraphic* text = overlay.AddText(&index);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(static_cast<CText*>(text)->m_text, "Phase Line Red");
  EXPECT_EQ(text->GetCentre(), (CPoint{-200, -200}));
}

TEST(OverlaySelection, SelectsWhollyInsideWithoutOwning) {
  CGraphicArray overlay = Overlay();
  EXPECT_EQ(overlay.SelectInRect(0, 0, 0, 500), nullptr);  // no width
  EXPECT_EQ(overlay.SelectInRect(0, 0, 500, 0), nullptr);
  EXPECT_EQ(overlay.SelectInRect(400, 400, 500, 500), nullptr);  // none inside
  // The area spans 0 to 250 by 0 to 300. The ellipse ends at (240, 260) and is inside; the text at
  // x 300 is not. The picked entries are the overlay's own pointers, so they are valid only while
  // the overlay keeps them.
  auto picked = overlay.SelectInRect(250, 300, 0, 0);            // corners in either order
  ASSERT_NE(picked, nullptr);
  ASSERT_EQ(picked->GetSize(), 3);
  EXPECT_EQ(picked->GetAt(0), overlay.GetAt(0));
  EXPECT_EQ(picked->GetAt(2), overlay.GetAt(2));
  EXPECT_EQ(picked->m_name, "*.gra");

  EXPECT_EQ(overlay.FindGraphicAt(90, 100), 1);
  // Copy keeps copies of its own: the selection's graphics may go.
  std::unique_ptr<CGraphicArray> clipboard = qor::CopyGraphics(*picked);
  ASSERT_EQ(clipboard->GetSize(), 3);
  EXPECT_NE(clipboard->GetAt(0), picked->GetAt(0));

  // Deleting the selection removes those graphics from the overlay; the
  // list itself frees nothing (the sanitizers would see a double free).
  overlay.RemoveGraphics(*picked);
  picked.reset();
  ASSERT_EQ(overlay.GetSize(), 1);
  EXPECT_EQ(overlay.GetAt(0)->GetTypeId(), CGraphic::kText);
  EXPECT_EQ(clipboard->GetAt(2)->GetTypeId(), CGraphic::kEllipse);

  EXPECT_EQ(overlay.FindGraphicAt(90, 100), -99);  // the rectangle's edge, gone
  EXPECT_EQ(overlay.FindGraphicAt(1000, 1000), -99);
  // One graphic is left, so index 1 is just past the end.
  EXPECT_FALSE(overlay.DeleteGraphic(1));
  EXPECT_FALSE(overlay.DeleteGraphic(-1));
  EXPECT_TRUE(overlay.DeleteGraphic(0));
  EXPECT_TRUE(overlay.IsEmpty());
}

TEST(OverlaySelection, DragMovesEverySelectedGraphic) {
  CGraphicArray overlay = Overlay();
  auto picked = overlay.SelectInRect(0, 0, 120, 120);
  ASSERT_EQ(picked->GetSize(), 2);
  // The origin is the point the drag starts from, and MoveAll then takes absolute positions. From
  // (50, 50) through (60, 45) to (70, 40) the graphics move by (20, -10) in total, which takes the
  // first point from (10, 10) to (30, 0).
  EXPECT_EQ(picked->SetOrigin(50, 50), 2);
  picked->MoveAll(60, 45);
  picked->MoveAll(70, 40);
  const auto* stroke = static_cast<const CStrokeArray*>(overlay.GetAt(0));
  EXPECT_EQ(stroke->m_points.GetAt(0)->m_x, 30);
  EXPECT_EQ(stroke->m_points.GetAt(0)->m_y, 0);
  const auto* box = static_cast<const CRectangle*>(overlay.GetAt(1));
  EXPECT_EQ(box->m_x1, 110);
  EXPECT_EQ(box->m_y2, 95);
  EXPECT_EQ(overlay.SetOrigin(0, 0), 4);
}

TEST(OverlayPaste, PastedCopiesFollowTheFirstCentre) {
  CGraphicArray clipboard;
  clipboard.Add(std::make_unique<CRectangle>(90, 90, 110, 110, 0));  // centred at (100, 100)
  clipboard.Add(std::make_unique<CText>("B", 150, 120));
  CGraphicArray overlay;
  overlay.Add(std::make_unique<CCircle>(0, 0, 10, 10));
  EXPECT_EQ(overlay.PasteGraphics(CGraphicArray()), nullptr);
  // The copies are appended to the overlay, which owns them, and the returned list points to the
  // same objects. The first one's centre (100, 100) becomes the drag origin, so MoveAll(130, 90)
  // shifts both by (30, -10) and the text goes from (150, 120) to (180, 110).
  auto pasted = overlay.PasteGraphics(clipboard);
  ASSERT_NE(pasted, nullptr);
  ASSERT_EQ(pasted->GetSize(), 2);
  ASSERT_EQ(overlay.GetSize(), 3);
  EXPECT_EQ(pasted->GetAt(0), overlay.GetAt(1));
  EXPECT_NE(pasted->GetAt(0), clipboard.GetAt(0));
  pasted->MoveAll(130, 90);
  const auto* box = static_cast<const CRectangle*>(overlay.GetAt(1));
  EXPECT_EQ((CRect{box->m_x1, box->m_y1, box->m_x2, box->m_y2}), (CRect{120, 80, 140, 100}));
  EXPECT_EQ(box->GetWidth(), 0);
  EXPECT_EQ(overlay.GetAt(2)->GetCentre(), (CPoint{180, 110}));
  // The clipboard keeps its own graphics where they were.
  EXPECT_EQ(clipboard.GetAt(0)->GetCentre(), (CPoint{100, 100}));
  pasted.reset();
  EXPECT_EQ(overlay.GetSize(), 3);
}

TEST(OverlayCopies, CloneByTypeIdAndTheUndoCopy) {
  CGraphicArray overlay = Overlay();
  overlay.Add(std::make_unique<CStrangeGraphic>());
  overlay.Add(std::make_unique<CGraphic>());
  for (int i = 0; i < 4; ++i) {
    std::unique_ptr<CGraphic> moved = CloneGraphic(overlay.GetAt(i), 5, -5);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetTypeId(), overlay.GetAt(i)->GetTypeId());
    EXPECT_EQ(moved->GetWidth(), overlay.GetAt(i)->GetWidth());
    const CPoint was = overlay.GetAt(i)->GetCentre();
    EXPECT_EQ(moved->GetCentre(), (CPoint{was.x + 5, was.y - 5})) << i;
  }
  // The copy is chosen by type id, so id 16 gives null although the object is a CGraphic; a plain
  // CGraphic can be copied.
  EXPECT_EQ(CloneGraphic(overlay.GetAt(4), 0, 0), nullptr);
  EXPECT_EQ(CloneGraphic(nullptr, 0, 0), nullptr);
  ASSERT_NE(CloneGraphic(overlay.GetAt(5), 0, 0), nullptr);

  CGraphicArray undo(overlay);
  EXPECT_EQ(undo.m_name, "plan.gra");
  // The copy keeps a place for the unknown kind, so indices in the undo list still match those of
  // the overlay.
  ASSERT_EQ(undo.GetSize(), 6);
  EXPECT_EQ(undo.GetAt(4)->GetTypeId(), 0);  // the unknown kind as a plain graphic
  EXPECT_NE(undo.GetAt(0), overlay.GetAt(0));
  static_cast<CText*>(overlay.GetAt(3))->m_x = 1;
  EXPECT_EQ(undo.GetAt(3)->GetCentre(), (CPoint{300, 50}));
}

TEST(OverlayFiles, SavedOverlayStoresBackByteForByte) {
  FakeApp app;
  app.UseTempBase();
  CGraphicArray overlay = Overlay();
  app.AnswerFileDialogs({(app.GetFolders().Data() / "plan.gra").string()});
  ASSERT_TRUE(overlay.SaveAs("*.gra"));
  EXPECT_EQ(app.fileDialogs.back().defaultExt, "gra");
  const std::vector<uint8_t> written = ReadBytes(app.GetFolders().Data() / "plan.gra");
  CGraphicArray read;
  ASSERT_TRUE(read.LoadFile("plan.gra"));
  EXPECT_EQ(read.GetSize(), 4);
  // The name is part of the stored bytes, so equality also needs LoadFile to leave "plan.gra" as
  // the name.
  EXPECT_EQ(Store(read), written);
  CGraphicArray undo(read);
  EXPECT_EQ(Store(undo), written);
}

}  // namespace
