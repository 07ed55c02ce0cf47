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
#include "builder/mapedit/terrain_type_edit_dialog.h"
#include "model/battlefield/terrain_capability.h"
#include "tests/model/battlefield/map_authoring_fixture.h"

namespace qor::testing {
namespace {

QString Output(const char* name) { return QString(QOR_TEST_OUTPUT_DIR) + "/" + name; }

class MapDialogViews : public ::testing::Test {
 protected:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "qor_builder_ui_tests";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
  }
};

TEST_F(MapDialogViews, MapProductionRefusesAFieldAndTakesTheValues) {
  MapAuthoringApp app;
  CMapProductionDialog dialog;
  dialog.Preset(-360000, 108000);
  MapProductionView view(dialog);
  view.show();
  EXPECT_TRUE(view.grab().save(Output("map_production_dialog.png")));
  view.Edit(1014)->setText("0");
  view.accept();
  EXPECT_EQ(view.result(), QDialog::Rejected);
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Please enter a number above 0.");
  EXPECT_TRUE(view.Edit(1014)->hasSelectedText());
  view.Edit(1014)->setText("30");
  view.Edit(1015)->setText("1234");
  view.accept();
  EXPECT_EQ(view.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_widthValue, 1230);
  EXPECT_FLOAT_EQ(dialog.m_metresPerSecondValue, 30.0f);
}

TEST_F(MapDialogViews, TheRegionChooserMovesTheOutlineToAClick) {
  std::vector<int16_t> data(1201 * 1201);
  for (int c = 0; c < 1201; ++c) {
    for (int r = 0; r < 1201; ++r) data[1201 * c + r] = static_cast<int16_t>((c * c + r * r) / 1500 % 800);
  }
  CRegionChooserDialog chooser;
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
  ASSERT_TRUE(chooser.Open(nullptr));
  RegionChooserView view(chooser);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 120));
  int minX = 300, maxX = 0, minY = 300, maxY = 0;
  for (int k = 0; k < 4; ++k) {
    minX = std::min(minX, chooser.Outline()[k].x);
    maxX = std::max(maxX, chooser.Outline()[k].x);
    minY = std::min(minY, chooser.Outline()[k].y);
    maxY = std::max(maxY, chooser.Outline()[k].y);
  }
  EXPECT_NEAR((minX + maxX) / 2, 200, 1);
  EXPECT_NEAR((minY + maxY) / 2, 300 - 120, 1);
  // The outline is drawn in green over the overview.
  const QImage shown = view.grab().toImage();
  int green = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) green += shown.pixelColor(x, y) == QColor(0, 255, 0);
  }
  EXPECT_GT(green, 100);
  EXPECT_TRUE(view.grab().save(Output("region_chooser_dialog.png")));
  auto* ok = view.findChild<QPushButton*>("1125");
  ASSERT_NE(ok, nullptr);
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(chooser.m_longitude, -360000 + 12 * chooser.Outline()[0].x);
  EXPECT_EQ(chooser.m_latitude, 108000 + 12 * chooser.Outline()[0].y);
}

TEST_F(MapDialogViews, TheTerrainTypeEditorChecksKeepsItsSetsAndAddsAttributes) {
  MapAuthoringApp app;
  CTerrainTypeCapArray attributes;
  TerrainTypeValues values;
  values.name = "Orchard";
  values.colour = {20, 140, 20, 2, false};
  values.contour = {60, 60, 60, 0, true};
  values.attributes = &attributes;
  CTerrainTypeEditDialog dialog;
  dialog.Load(values);
  TerrainTypeEditView view(dialog);
  view.show();
  view.Edit(1016)->setText("501");
  view.accept();
  EXPECT_EQ(view.result(), QDialog::Rejected);
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Please enter a number between -1 and 500.");
  view.Edit(1016)->setText("500");
  // The contour set shown, a colour chosen for it, the colour set back.
  view.MapButtons()->button(0)->click();
  view.m_colourChooser = [](unsigned* colour) {
    *colour = RGB(9, 8, 7);
    return true;
  };
  view.ChooseColour();
  view.MapButtons()->button(1)->click();
  EXPECT_EQ(dialog.m_red, 20);
  app.AnswerChoices({0, 0, 0});
  view.AddAttribute();
  view.AddAttribute();
  view.AddAttribute();
  EXPECT_EQ(view.Attributes()->count(), 2);
  EXPECT_TRUE(view.grab().save(Output("terrain_type_dialog.png")));
  view.accept();
  ASSERT_EQ(view.result(), QDialog::Accepted);
  TerrainTypeValues out;
  dialog.Store(&out);
  EXPECT_EQ(out.height, 500);
  EXPECT_EQ(out.contour.red, 9);
  EXPECT_EQ(out.contour.style, 0);
  EXPECT_EQ(out.colour.green, 140);
  EXPECT_EQ(attributes.GetSize(), 2);
}

TEST_F(MapDialogViews, TheStructureDialogStoresItsValues) {
  CTTCapStructure structure;
  structure.m_altitude[2] = 77;
  CStructureAttributeDialog dialog;
  dialog.Load(structure);
  StructureAttributeView view(dialog, structure);
  view.show();
  EXPECT_TRUE(view.grab().save(Output("structure_attribute_dialog.png")));
  view.accept();
  EXPECT_EQ(view.result(), QDialog::Accepted);
  EXPECT_EQ(structure.m_altitude[2], 77);
}

}  // namespace
}  // namespace qor::testing
