/*
 * Drives the map dialogs' windows offscreen and checks what their controllers hold afterwards. A
 * test fills a controller, has the fixture fetch and start the view registered for it, edits or
 * clicks widgets found by id or caption, and accepts. Refusals and nested questions go to the
 * scripted application, whose answers must be queued before the click that needs them. Most tests
 * also save a picture of the window.
 */
#include "builder/mapedit/ui/map_dialog_views.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "builder/mapedit/map_production_dialog.h"
#include "builder/mapedit/region_chooser_dialog.h"
#include "model/battlefield/terrain_capability.h"
#include "model/battlefield/terrain_dialogs.h"
#include "tests/model/battlefield/map_authoring_fixture.h"

namespace qor::testing {
namespace {

// Builds a path only. The output directory must already exist, or the save fails and the test with
// it.
QString Output(const char* name) { return QString(QOR_TEST_OUTPUT_DIR) + "/" + name; }

class MapDialogViews : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static because QApplication refers to these for as long as it lives, well beyond this call.
    // The qApp test keeps later tests from creating a second one.
    static int argc = 1;
    static char name[] = "qor_builder_ui_tests";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
    RegisterMapDialogViews(m_views);
  }
  // The registered view of the controller, opened.
  template <class View>
  std::unique_ptr<View> Make(DialogController& controller) {
    std::unique_ptr<DialogView> view = m_views.Make(controller, nullptr);
    // The base pointer gives up the view only after the cast succeeds, so a view of an unexpected
    // class is destroyed and null is returned. The window is started but not shown, which is left
    // to the test.
    auto* typed = dynamic_cast<View*>(view.get());
    if (typed == nullptr) return nullptr;
    view.release();
    typed->Start();
    return std::unique_ptr<View>(typed);
  }
  // Gives null when no line edit has the decimal id as its object name.
  static QLineEdit* Edit(QWidget& view, int id) { return view.findChild<QLineEdit*>(QString::number(id)); }
  static QPushButton* Button(QWidget& view, const QString& text) {
    for (auto* button : view.findChildren<QPushButton*>()) {
      if (button->text() == text) return button;
    }
    return nullptr;
  }

  MapAuthoringApp m_app;
  DialogViews m_views;
};

TEST_F(MapDialogViews, MapProductionRefusesAFieldAndTakesTheValues) {
  CMapProductionDialog dialog;
  dialog.Preset(-360000, 108000);
  auto view = Make<MapProductionView>(dialog);
  ASSERT_NE(view, nullptr);
  view->show();
  EXPECT_EQ(Edit(*view, 1005)->text(), "-360000");
  EXPECT_TRUE(view->grab().save(Output("map_production_dialog.png")));
  // Nought is refused with a message and the dialog stays open, so the same window takes the
  // corrected values.
  Edit(*view, 1014)->setText("0");
  view->accept();
  EXPECT_FALSE(dialog.IsOk());
  ASSERT_EQ(m_app.messages.size(), 1u);
  EXPECT_EQ(m_app.messages[0].text, "Please enter a number above 0.");
  Edit(*view, 1014)->setText("30");
  Edit(*view, 1015)->setText("1234");
  view->accept();
  EXPECT_EQ(view->result(), QDialog::Accepted);
  // The typed width of 1234 is not kept as it stands: the controller holds 1230.
  EXPECT_EQ(dialog.m_width, 1230);
  EXPECT_FLOAT_EQ(dialog.m_metresPerSecond, 30.0f);
}

// Clicking must centre the outline on the click, and OK must turn the outline's corner into a map
// position.
TEST_F(MapDialogViews, TheRegionChooserMovesTheOutlineToAClick) {
  std::vector<int16_t> data(1201 * 1201);
  // The samples are stored column by column, 1201 to a column. The remainder keeps heights between
  // 0 and 799, inside the minimum and maximum given below.
  for (int c = 0; c < 1201; ++c) {
    for (int r = 0; r < 1201; ++r) data[1201 * c + r] = static_cast<int16_t>((c * c + r * r) / 1500 % 800);
  }
  CRegionChooserDialog chooser;
  // The chooser borrows the samples, so the vector is declared before it and outlives it.
  chooser.m_data = data.data();
  chooser.m_minimum = 0;
  chooser.m_maximum = 800;
  chooser.m_alpha = 60.0f;
  chooser.m_width = 2000;
  chooser.m_height = 2000;
  chooser.m_dataLongitude = -360000;
  chooser.m_dataLatitude = 108000;
  chooser.m_longitude = -360000;
  chooser.m_latitude = 108000;
  ASSERT_TRUE(chooser.DrawOverview());
  auto view = Make<RegionChooserView>(chooser);
  ASSERT_NE(view, nullptr);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 120));
  // The extremes start at the opposite ends of the 300 pixel overview, so the first corner
  // replaces them.
  int minX = 300, maxX = 0, minY = 300, maxY = 0;
  for (int k = 0; k < 4; ++k) {
    minX = std::min(minX, chooser.Outline()[k].x);
    maxX = std::max(maxX, chooser.Outline()[k].x);
    minY = std::min(minY, chooser.Outline()[k].y);
    maxY = std::max(maxY, chooser.Outline()[k].y);
  }
  EXPECT_NEAR((minX + maxX) / 2, 200, 1);
  // Outline y runs upwards while window y runs downwards, so a click at 120 is expected at 180.
  // The tolerance of 1 allows for whole-pixel rounding.
  EXPECT_NEAR((minY + maxY) / 2, 300 - 120, 1);
  // The outline is drawn in green over the overview.
  const QImage shown = view->grab().toImage();
  int green = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) green += shown.pixelColor(x, y) == QColor(0, 255, 0);
  }
  EXPECT_GT(green, 100);
  EXPECT_TRUE(view->grab().save(Output("region_chooser_dialog.png")));
  auto* ok = view->findChild<QPushButton*>("1125");
  ASSERT_NE(ok, nullptr);
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_TRUE(chooser.IsOk());
  // One outline pixel is 12 units of longitude or latitude, counted from the data's corner. A
  // corner at x = 10 would give -360000 + 120 = -359880.
  EXPECT_EQ(chooser.m_longitude, -360000 + 12 * chooser.Outline()[0].x);
  EXPECT_EQ(chooser.m_latitude, 108000 + 12 * chooser.Outline()[0].y);
}

TEST_F(MapDialogViews, TheTerrainTypeEditorChecksKeepsItsSetsAndAddsAttributes) {
  CTerrainTypeCapArray attributes;
  TerrainTypeValues values;
  values.name = "Orchard";
  values.colour = {20, 140, 20, 2, false};
  values.contour = {60, 60, 60, 0, true};
  // The values point at this array and do not own it, so it must outlive the dialog. The
  // attributes added in the window end up in it.
  values.attributes = &attributes;
  CTerrainTypeEditDialog dialog;
  dialog.Load(values);
  auto view = Make<TerrainTypeEditView>(dialog);
  ASSERT_NE(view, nullptr);
  view->show();
  // One above the upper limit. Once refused, the inclusive limit of 500 is typed and later stored.
  Edit(*view, 1016)->setText("501");
  view->accept();
  EXPECT_FALSE(dialog.IsOk());
  ASSERT_EQ(m_app.messages.size(), 1u);
  EXPECT_EQ(m_app.messages[0].text, "Please enter a number between -1 and 500.");
  EXPECT_TRUE(Edit(*view, 1127)->hasFocus() || Edit(*view, 1127)->hasSelectedText());
  Edit(*view, 1016)->setText("500");
  // The contour set shown, a colour chosen for it, the colour set back.
  view->MapButtons()->button(0)->click();
  m_app.AnswerColors({RGB(9, 8, 7)});
  Button(*view, "Colors...")->click();
  view->MapButtons()->button(1)->click();
  // The colour set still has its own red of 20, so the 9 chosen for the contour set has not leaked
  // into it.
  EXPECT_EQ(dialog.m_red, 20);
  // Water, then Structure with its dialog confirmed, then nothing is left.
  m_app.AnswerChoices({0, 0, 0});
  m_app.AnswerDialogs({[](DialogController& d) { d.PressOK(); }});
  // The third press adds nothing although an answer is queued, so the count stays at 2.
  for (int k = 0; k < 3; ++k) Button(*view, "Add...")->click();
  EXPECT_EQ(view->Attributes()->count(), 2);
  EXPECT_TRUE(view->grab().save(Output("terrain_type_dialog.png")));
  view->accept();
  ASSERT_EQ(view->result(), QDialog::Accepted);
  TerrainTypeValues out;
  // Both sets are written out, including the contour set that is not on show when the window is
  // accepted.
  dialog.Store(&out);
  EXPECT_EQ(out.height, 500);
  EXPECT_EQ(out.contour.red, 9);
  EXPECT_EQ(out.contour.style, 0);
  EXPECT_EQ(out.colour.green, 140);
  EXPECT_EQ(attributes.GetSize(), 2);
}

TEST_F(MapDialogViews, TheStructureDialogStoresItsValues) {
  CStructureAttributeDialog dialog;
  // This altitude's field is disabled, but its value must pass through accept unchanged and not be
  // cleared.
  dialog.m_structure.m_altitude[2] = 77;
  auto view = Make<StructureAttributeView>(dialog);
  ASSERT_NE(view, nullptr);
  view->show();
  EXPECT_FALSE(Edit(*view, CStructureAttributeDialog::kAltitude + 2)->isEnabled());
  Edit(*view, CStructureAttributeDialog::kAltitude + 0)->setText("15");
  EXPECT_TRUE(view->grab().save(Output("structure_attribute_dialog.png")));
  view->accept();
  EXPECT_EQ(view->result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_structure.m_altitude[2], 77);
  EXPECT_EQ(dialog.m_structure.m_altitude[0], 15);
}

TEST_F(MapDialogViews, TheSmallMapDialogsHaveTheirViews) {
  CContourIntervalDialog interval;
  auto intervalView = Make<ContourIntervalView>(interval);
  ASSERT_NE(intervalView, nullptr);
  // Looking up an id with no line edit gives null and does not fail by itself.
  EXPECT_EQ(Edit(*intervalView, 0), nullptr);
  CTerrainTypeDialog appearance;
  // Make returns null for a view of another class, so this also checks which view is registered
  // for the controller.
  EXPECT_NE(Make<TerrainAppearanceView>(appearance), nullptr);
}

}  // namespace
}  // namespace qor::testing
