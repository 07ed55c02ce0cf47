/*
 * Works the terrain type editor, the structure attributes and the contour interval directly
 * through their members, without windows. The editor is loaded with a set of values, changed
 * through its text and button members, checked by Ok and read back through Store. It keeps two
 * colour sets but shows one at a time, so its colour members mean whichever set is current. The
 * checks report a refusal as a returned value, and an empty result means that the input passed.
 */
#include "builder/mapedit/terrain_type_edit_dialog.h"

#include <gtest/gtest.h>

#include <map>

#include "display/gdi_types.h"
#include "model/battlefield/terrain_capability.h"
#include "tests/model/battlefield/map_authoring_fixture.h"

namespace qor::testing {
namespace {

// The editor is given a pointer to m_attributes, which is declared first and so outlives the
// dialog. The two patterns differ in colour, style and outline, so a mix-up of the sets can be
// seen.
class TerrainTypeEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    TerrainTypeValues values;
    values.name = "Forest";
    values.height = 12;
    values.obstacleKind = 8;
    values.colour = {10, 120, 30, 2, false};
    values.contour = {0, 80, 0, -88, true};
    values.attributes = &m_attributes;
    m_dialog.Load(values);
  }
  CTerrainTypeCapArray m_attributes;
  CTerrainTypeEditDialog m_dialog;
};

TEST_F(TerrainTypeEditor, OpensOnTheColourSetWithItsButtons) {
  // The stored kind and the button index differ: kind 8 is shown as button 3.
  EXPECT_EQ(m_dialog.m_obstacleButton, 3);  // Wire
  EXPECT_EQ(m_dialog.m_map, CTerrainTypeEditDialog::kColor);
  EXPECT_STREQ(CTerrainTypeEditDialog::kPatternLabels[m_dialog.m_patternButton], "Forward Diagonal");
  EXPECT_EQ(m_dialog.RedText(), "10");
  EXPECT_EQ(m_dialog.GreenText(), "120");
}

// The display layer's hatch codes behind the pattern buttons: code 2 the
// forward diagonal, 3 the backslash one.
TEST(TerrainTypePatterns, TheButtonsNameTheDisplayLayersHatches) {
  const std::map<std::string, int> hatches = {
      {"Forward Diagonal", HS_FDIAGONAL},  {"Backslash Diagonal", HS_BDIAGONAL},
      {"Horizontal", HS_HORIZONTAL},       {"Vertical", HS_VERTICAL},
      {"Horizontal Crosshatch", HS_CROSS}, {"Diagonal Crosshatch", HS_DIAGCROSS}};
  int found = 0;
  for (int k = 0; k < 8; ++k) {
    const auto it = hatches.find(CTerrainTypeEditDialog::kPatternLabels[k]);
    // Buttons whose label is not a hatch have no code to compare and are passed over. The count at
    // the end makes sure that a changed label does not drop out of the test unnoticed.
    if (it == hatches.end()) continue;
    EXPECT_EQ(CTerrainTypeEditDialog::kPatternCodes[k], it->second) << it->first;
    ++found;
  }
  EXPECT_EQ(found, 6);
}

// When several fields are wrong, the first check in order decides. With all three unreadable the
// height is reported; vision is reported only once height and move have passed.
TEST_F(TerrainTypeEditor, ChecksRunInTheDialogsOrderWithTheirBounds) {
  struct Case {
    const char* height;
    const char* move;
    const char* vision;
    // An empty control means that the row is accepted.
    std::optional<int> control;
    std::string message;
  };
  // The height meets two limits. 501 passes the integer check up to 32767, is then stopped by the
  // limit of 500 and is reported on control 1127, as a bad move is. For the move, -99 passes and
  // -99.001 does not, although the message names -99.0001.
  const Case cases[] = {
      {"x", "y", "z", 1016, "Please enter an integer between 0 and 32767."},
      {"501", "1", "1", 1127, "Please enter a number between -1 and 500."},
      {"500", "1", "1", std::nullopt, ""},
      {"0", "y", "z", 1127, "Please enter a number."},
      {"0", "1", "z", 1126, "Please enter a number."},
      {"0", "-99", "1", std::nullopt, ""},
      {"0", "-99.001", "1", 1127, "Please enter a number between -99.0001 and 5000."},
      {"0", "5000.5", "1", 1127, "Please enter a number between -99.0001 and 5000."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.height) + " " + c.move + " " + c.vision);
    m_dialog.m_height = c.height;
    m_dialog.m_move = c.move;
    m_dialog.m_vision = c.vision;
    const auto refusal = m_dialog.Ok();
    // An ASSERT, because the refusal's contents can be compared only when both sides have one.
    ASSERT_EQ(refusal.has_value(), c.control.has_value());
    if (refusal) {
      EXPECT_EQ(refusal->control, *c.control);
      EXPECT_EQ(refusal->message, c.message);
    }
  }
  // The last row left a refused move behind. Once it is valid again, the empty name is the only
  // thing left to refuse.
  m_dialog.m_move = "1";
  m_dialog.m_name.clear();
  const auto refusal = m_dialog.Ok();
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->message, "You must input a name for this terrain type");
  EXPECT_EQ(refusal->caption, "Error");
}

TEST_F(TerrainTypeEditor, TheTwoSetsStayApartAndTheColourReachesTheShownSet) {
  m_dialog.m_red = 200;
  m_dialog.m_patternButton = 1;  // Solid
  // Switching puts the shown values away in their set and brings up the other one. It runs the
  // field checks first and can refuse, hence the returned value.
  ASSERT_FALSE(m_dialog.SwitchMap(CTerrainTypeEditDialog::kContour).has_value());
  EXPECT_EQ(m_dialog.m_red, 0);
  EXPECT_EQ(m_dialog.m_green, 80);
  EXPECT_TRUE(m_dialog.m_outline);
  std::optional<CTerrainTypeEditDialog::Refusal> refusal;
  // The colour chooser starts from the set now shown, here the contour's green of 80.
  ASSERT_EQ(m_dialog.BeginColour(&refusal), RGB(0, 80, 0));
  // The chosen colour goes to the shown set only; the red of 200 entered before has to reappear
  // after switching back.
  m_dialog.TakeColour(RGB(1, 2, 3));
  EXPECT_EQ(m_dialog.BlueText(), "3");
  ASSERT_FALSE(m_dialog.SwitchMap(CTerrainTypeEditDialog::kColor).has_value());
  EXPECT_EQ(m_dialog.m_red, 200);
  EXPECT_EQ(CTerrainTypeEditDialog::kPatternCodes[m_dialog.m_patternButton], -88);
  ASSERT_FALSE(m_dialog.Ok().has_value());
  TerrainTypeValues out;
  // Store gives back both sets, including the contour set that is not shown at this moment, and
  // the obstacle kind and height come through unchanged.
  m_dialog.Store(&out);
  EXPECT_EQ(out.colour.red, 200);
  EXPECT_EQ(out.colour.style, -88);
  EXPECT_EQ(out.contour.red, 1);
  EXPECT_EQ(out.contour.blue, 3);
  EXPECT_EQ(out.obstacleKind, 8);
  EXPECT_EQ(out.height, 12);
}

TEST_F(TerrainTypeEditor, AttributesAreAddedUntilNoneIsLeft) {
  MapAuthoringApp app;
  std::optional<CTerrainTypeEditDialog::Refusal> refusal;
  // Each answer picks the first entry of the choices offered. An attribute already taken is no
  // longer offered, so the same index gives Water first and Structure next, and the third attempt
  // finds nothing left.
  app.AnswerChoices({0, 0, 0});
  EXPECT_TRUE(m_dialog.AddAttribute(&refusal));
  EXPECT_EQ(m_dialog.AttributeNames(), std::vector<std::string>{"Water"});
  EXPECT_TRUE(m_dialog.AddAttribute(&refusal));
  EXPECT_EQ(m_dialog.AttributeNames(), (std::vector<std::string>{"Water", "Structure"}));
  EXPECT_FALSE(m_dialog.AddAttribute(&refusal));
  EXPECT_EQ(m_dialog.AttributeNames().size(), 2u);
  // A field that does not pass stops Add... before the chooser.
  m_dialog.m_height = "-1";
  EXPECT_FALSE(m_dialog.AddAttribute(&refusal));
  EXPECT_TRUE(refusal.has_value());
}

// Six properties in five columns make the thirty values. Columns 2 and 3 are disabled: the
// dialog's members can be changed there, but Ok writes only columns 0, 1 and 4 back.
TEST(StructureAttributeDialog, CopiesItsThirtyValuesAndKeepsTheDisabledOnes) {
  CTTCapStructure structure;
  for (int c = 0; c < 5; ++c) {
    // A different value in each column shows whether columns are mixed up; column 1 has to read
    // 1.5.
    structure.m_indirectFire[c] = 0.5f + c;
    structure.m_altitude[c] = 10 * c;
    structure.m_accept[c] = true;
  }
  CStructureAttributeDialog dialog;
  dialog.Load(structure);
  EXPECT_EQ(dialog.m_indirect[1], "1.5");
  for (int c = 0; c < 5; ++c) {
    dialog.m_direct[c] = std::to_string(2 * c);
    dialog.m_size[c] = "0.25";
    dialog.m_altitude[c] = std::to_string(100 + c);
    dialog.m_canShoot[c] = true;
    dialog.m_accept[c] = false;
  }
  ASSERT_FALSE(dialog.Ok(&structure).has_value());
  for (int c : {0, 1, 4}) {
    EXPECT_EQ(structure.m_directFire[c], 2.0f * c);
    EXPECT_EQ(structure.m_altitude[c], 100 + c);
    EXPECT_FALSE(structure.m_accept[c]);
    EXPECT_TRUE(structure.m_canShoot[c]);
  }
  // These columns keep what the structure held before, altitudes 20 and 30 for example, despite
  // the 102 and 103 set in the dialog.
  for (int c : {2, 3}) {
    EXPECT_EQ(structure.m_altitude[c], 10 * c);
    EXPECT_TRUE(structure.m_accept[c]);
    EXPECT_FALSE(structure.m_canShoot[c]);
  }
  // Column 4 is one of the enabled columns, so its text is checked.
  dialog.m_size[4] = "big";
  EXPECT_EQ(dialog.Ok(&structure), std::optional<std::string>("Please enter a number."));
}

// The lower bound is 1, so 0 is refused. m_value is the number Ok makes from the text once the
// check has passed.
TEST(ContourIntervalDialog, AnIntervalBelowOneIsRefused) {
  CContourIntervalDialog dialog;
  dialog.m_interval = "0";
  EXPECT_EQ(dialog.Ok(), std::optional<std::string>("Please enter an integer between 1 and 32767."));
  dialog.m_interval = "3";
  EXPECT_FALSE(dialog.Ok().has_value());
  EXPECT_EQ(dialog.m_value, 3);
}

}  // namespace
}  // namespace qor::testing
