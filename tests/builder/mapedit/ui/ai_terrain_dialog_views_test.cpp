// The windows of the AI help map's property dialogs and Change Tile Size,
// offscreen, each kept as a picture.
#include "builder/mapedit/ui/ai_terrain_dialog_views.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "builder/mapedit/ui/map_dialog_views.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/ai_terrain_builder_dialogs.h"
#include "model/battlefield/tile_size_dialog.h"
#include "tests/builder/widget_test_support.h"
#include "tests/model/battlefield/map_authoring_fixture.h"

namespace qor::testing {
namespace {

// Fixture in which a dialog controller is filled in directly, given its registered window and then
// worked through real widgets. Pressing buttons or calling accept on the window must carry the
// widgets' state back into the controller, which the tests then read.
class AITerrainViews : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetsApp();
    RegisterMapDialogViews(m_views);
  }
  // Looks up the view registered for the controller's type and hands it over as the concrete View.
  // The cast is tested before release(), so a view of another class is still owned and destroyed
  // by the base pointer, and the caller gets null.
  template <class View>
  std::unique_ptr<View> Make(DialogController& controller) {
    std::unique_ptr<DialogView> view = m_views.Make(controller, nullptr);
    auto* typed = dynamic_cast<View*>(view.get());
    if (typed == nullptr) return nullptr;
    view.release();
    typed->Start();
    typed->show();
    return std::unique_ptr<View>(typed);
  }
  // Widgets are found by object name, which is the decimal control id. An unknown id or a wrong
  // widget class gives null, and the callers dereference the result at once.
  template <class W>
  static W* Child(QWidget& view, int id) {
    return view.findChild<W*>(QString::number(id));
  }
  static QPushButton* Button(QWidget& view, const QString& text) {
    for (auto* button : view.findChildren<QPushButton*>()) {
      if (button->text() == text) return button;
    }
    return nullptr;
  }
  static void Keep(QWidget& view, const char* name) {
    EXPECT_TRUE(view.grab().save(QString::fromStdString((ArtefactDir("mapedit") / name).string())));
  }

  MapAuthoringApp m_app;
  DialogViews m_views;
};

// Flags 0x41 are bits 0 and 6, which tick boxes 1462 and 1467 and leave 1463 clear.
TEST_F(AITerrainViews, RegionDeletesASubordinateFromItsListAndHidesAdd) {
  CAITerrainRegionDialog dialog;
  dialog.m_name = "wood";
  dialog.m_flags = 0x41;
  dialog.m_isNew = true;
  for (const char* name : {"north", "south"}) {
    // The dialog's list takes ownership of the route, so the pointer cannot be used after Add.
    auto route = std::make_unique<CAITerrainRoute>();
    route->SetName(name);
    dialog.m_subordinates->Add(std::move(route));
  }
  auto view = Make<AITerrainRegionView>(dialog);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "AI Terrain Region Data");
  EXPECT_TRUE(Child<QCheckBox>(*view, 1462)->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(*view, 1467)->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(*view, 1463)->isChecked());
  EXPECT_TRUE(Child<QLabel>(*view, 1069)->isVisible());
  EXPECT_FALSE(Button(*view, "Add...")->isVisible());
  ASSERT_EQ(view->Subordinates()->count(), 2);
  Keep(*view, "ai_region_dialog.png");

  // Without a selection the handler must return before asking anything, so no message is recorded.
  QTest::mouseClick(Button(*view, "Delete"), Qt::LeftButton);  // nothing selected
  EXPECT_TRUE(m_app.messages.empty());
  view->Subordinates()->setCurrentRow(1);
  // The answer has to be queued before the click, because the click runs the handler, and its
  // confirmation question, before it returns.
  m_app.AnswerMessages({MsgResult::Yes});
  QTest::mouseClick(Button(*view, "Delete"), Qt::LeftButton);
  ASSERT_EQ(view->Subordinates()->count(), 1);
  EXPECT_EQ(view->Subordinates()->item(0)->text(), "north");
  // Box 1463 stands for bit 1, so accepting turns 0x41 into 0x43.
  Child<QCheckBox>(*view, 1463)->setChecked(true);
  view->accept();
  EXPECT_TRUE(dialog.IsOk());
  EXPECT_EQ(dialog.m_flags, 0x43);
}

// m_isNew keeps its default here, which locks the width and hides label 1069, both unlike a new
// item. Flags 0x05 are bits 0 and 2, shown by the two ticked boxes.
TEST_F(AITerrainViews, AnExistingRouteHasItsWidthDisabledAndNoHelp) {
  CAITerrainRouteDialog dialog;
  dialog.m_name = "supply";
  dialog.m_flags = 0x05;
  dialog.m_width = 25;
  auto view = Make<AITerrainRouteView>(dialog);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(Child<QLineEdit>(*view, 1015)->isEnabled());
  EXPECT_EQ(Child<QLineEdit>(*view, 1015)->text(), "25");
  EXPECT_FALSE(Child<QLabel>(*view, 1069)->isVisible());
  EXPECT_TRUE(Child<QCheckBox>(*view, 1468)->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(*view, 1309)->isChecked());
  Keep(*view, "ai_route_dialog.png");
  Child<QCheckBox>(*view, 1470)->setChecked(true);
  view->accept();
  EXPECT_TRUE(dialog.m_above45);
}

TEST_F(AITerrainViews, SBFAutoFillTicksEveryFlagAndShowsMils) {
  CAITerrainSBFDialog dialog;
  dialog.m_name = "hill";
  dialog.m_viewRange = 300;
  // The controller holds radians while the field shows mils, so 1600 must survive the conversion
  // there and back without a rounding error in the text.
  dialog.m_direction = CAITerrainSBFDialog::MilsToRadians(1600);
  dialog.m_isNew = true;
  auto view = Make<AITerrainSBFView>(dialog);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Child<QLineEdit>(*view, 1108)->text(), "1600");
  EXPECT_TRUE(Child<QLineEdit>(*view, 1087)->isEnabled());
  EXPECT_TRUE(Child<QLabel>(*view, 1069)->isVisible());
  QTest::mouseClick(Button(*view, "Auto-Fill"), Qt::LeftButton);
  for (const auto& bit : CAITerrainSBFDialog::BosFlags())
    EXPECT_TRUE(Child<QCheckBox>(*view, bit.id)->isChecked()) << bit.label;
  Keep(*view, "ai_sbf_dialog.png");
  view->accept();
  // Fourteen flags, bits 0 to 13, give 0x3FFF.
  EXPECT_EQ(dialog.m_bos, 0x3FFF);

  // With the defaults the dialog describes an existing item: fields 1087 and 1051 are locked, but
  // the direction can still be changed.
  CAITerrainSBFDialog existing;
  auto again = Make<AITerrainSBFView>(existing);
  EXPECT_FALSE(Child<QLineEdit>(*again, 1087)->isEnabled());
  EXPECT_FALSE(Child<QLineEdit>(*again, 1051)->isEnabled());
  EXPECT_TRUE(Child<QLineEdit>(*again, 1108)->isEnabled());
}

TEST_F(AITerrainViews, TileSizeRefusesAWidthOutOfRange) {
  CTileSizeDialog dialog;
  dialog.m_width = 100;
  dialog.m_height = 80;
  dialog.m_count = 25;
  dialog.m_pixelLabels = true;
  auto view = Make<TileSizeView>(dialog);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Child<QLabel>(*view, 1109)->text(), "Tile width (pixels)");
  EXPECT_EQ(Child<QLineEdit>(*view, 1013)->text(), "25");
  Keep(*view, "tile_size_dialog.png");
  // The refusal shows one message and leaves the window usable, so the same view can be corrected
  // to 64 and accepted.
  Child<QLineEdit>(*view, 1015)->setText("40000");
  view->accept();
  EXPECT_FALSE(dialog.IsOk());
  ASSERT_EQ(m_app.messages.size(), 1u);
  Child<QLineEdit>(*view, 1015)->setText("64");
  view->accept();
  EXPECT_TRUE(dialog.IsOk());
  EXPECT_EQ(dialog.m_width, 64);
}

}  // namespace
}  // namespace qor::testing
