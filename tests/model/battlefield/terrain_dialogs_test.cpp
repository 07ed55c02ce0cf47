/*
 * Drives the terrain dialogs as a user would: a test writes control texts, presses buttons, then
 * reads back the controls, the failed control and the messages kept by MapAuthoringApp. Whatever a
 * press opens in turn, such as a chooser, a colour picker or a further dialog, is answered from
 * replies queued beforehand, so the Answer calls must come before the press that uses them. Values
 * enter the type editor through Load and Open and leave through an accepted PressOK followed by
 * Store.
 */
#include "model/battlefield/terrain_dialogs.h"

#include <gtest/gtest.h>

#include <map>

#include "display/gdi_types.h"
#include "model/battlefield/terrain_capability.h"
#include "tests/model/battlefield/map_authoring_fixture.h"

namespace qor::testing {
namespace {

using D = CTerrainTypeEditDialog;

// Members are destroyed in reverse order, so the app and the attribute array, whose address is
// handed to the dialog, outlive the dialog.
class TerrainTypeEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    TerrainTypeValues values;
    values.name = "Forest";
    values.height = 12;
    values.obstacleKind = 8;
    // The two sets differ in every field, so a mix-up between them shows. The fourth number is the
    // pattern's code: 2 is the forward diagonal, -88 is solid.
    values.colour = {10, 120, 30, 2, false};
    values.contour = {0, 80, 0, -88, true};
    values.attributes = &m_attributes;
    m_dialog.Load(values);
    m_dialog.Open();
  }
  MapAuthoringApp m_app;
  CTerrainTypeCapArray m_attributes;
  CTerrainTypeEditDialog m_dialog;
};

TEST_F(TerrainTypeEditor, OpensOnTheColourSetWithItsButtons) {
  // The control's text is not the stored kind: kind 8 shows as "3", and Store has to turn it back
  // into 8.
  EXPECT_EQ(m_dialog.ControlText(D::kObstacle), "3");  // Wire
  EXPECT_EQ(m_dialog.ControlText(D::kMap), std::to_string(D::kColor));
  EXPECT_STREQ(D::kPatternLabels[m_dialog.m_patternButton], "Forward Diagonal");
  EXPECT_EQ(m_dialog.ControlText(D::kRed), "10");
  EXPECT_EQ(m_dialog.ControlText(D::kGreen), "120");
  EXPECT_EQ(m_dialog.ControlText(D::kHeight), "12");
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
    const auto it = hatches.find(D::kPatternLabels[k]);
    // Labels without a hatch, Solid among them, are passed over. A misspelt label would be passed
    // over as well, which is why the count of 6 is checked afterwards.
    if (it == hatches.end()) continue;
    EXPECT_EQ(D::kPatternCodes[k], it->second) << it->first;
    ++found;
  }
  EXPECT_EQ(found, 6);
}

TEST_F(TerrainTypeEditor, ChecksRunInTheDialogsOrderWithTheirBounds) {
  struct Case {
    const char* height;
    const char* move;
    const char* vision;
    int control;  // 0: accepted
    std::string message;
  };
  // Checking stops at the first failure: with x, y and z only the height is reported. The 501 and
  // 500 rows differ in height alone, yet the refusal of 501 is reported on kMove. The lower bound
  // is tried from both sides: -99 lies above -99.0001 and passes, -99.001 lies below it and fails.
  const Case cases[] = {
      {"x", "y", "z", D::kHeight, "Please enter an integer."},
      {"32768", "1", "1", D::kHeight, "Please enter an integer between 0 and 32767."},
      {"501", "1", "1", D::kMove, "Please enter a number between -1 and 500."},
      {"500", "1", "1", 0, ""},
      {"0", "y", "z", D::kMove, "Please enter a number."},
      {"0", "1", "z", D::kVision, "Please enter a number."},
      {"0", "-99", "1", 0, ""},
      {"0", "-99.001", "1", D::kMove, "Please enter a number between -99.0001 and 5000."},
      {"0", "5000.5", "1", D::kMove, "Please enter a number between -99.0001 and 5000."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.height) + " " + c.move + " " + c.vision);
    CTerrainTypeEditDialog dialog;
    // An empty name is refused, so without this the rows that should be accepted would fail.
    dialog.m_name = "Forest";
    dialog.Open();
    dialog.SetControlText(D::kHeight, c.height);
    dialog.SetControlText(D::kMove, c.move);
    dialog.SetControlText(D::kVision, c.vision);
    const size_t shown = m_app.messages.size();
    EXPECT_EQ(dialog.PressOK(), c.control == 0);
    EXPECT_EQ(dialog.FailedControl(), c.control);
    if (c.control != 0) {
      // A wrong count must end the test here, because back() on an empty list is undefined.
      ASSERT_EQ(m_app.messages.size(), shown + 1);
      EXPECT_EQ(m_app.messages.back().text, c.message);
    }
  }
  m_dialog.SetControlText(D::kName, "");
  EXPECT_FALSE(m_dialog.PressOK());
  EXPECT_EQ(m_dialog.FailedControl(), D::kName);
  EXPECT_EQ(m_app.messages.back().text, "You must input a name for this terrain type");
  EXPECT_EQ(m_app.messages.back().caption, "Error");
}

TEST_F(TerrainTypeEditor, TheTwoSetsStayApartAndTheColourReachesTheShownSet) {
  m_dialog.SetControlText(D::kPattern, "1");  // Solid
  // Writing the text only marks the other button; the press saves the shown fields, Solid
  // included, into the set being left and then shows the other one.
  m_dialog.SetControlText(D::kMap, std::to_string(D::kContour));
  ASSERT_TRUE(m_dialog.PressButton(D::kMap));
  EXPECT_EQ(m_dialog.ControlText(D::kRed), "0");
  EXPECT_EQ(m_dialog.ControlText(D::kGreen), "80");
  EXPECT_EQ(m_dialog.ControlText(D::kOutline), "1");
  // Colors... starts from the shown colour.
  m_app.AnswerColors({RGB(1, 2, 3)});
  ASSERT_TRUE(m_dialog.PressButton(D::kColors));
  EXPECT_EQ(m_dialog.ControlText(D::kBlue), "3");
  m_dialog.SetControlText(D::kMap, std::to_string(D::kColor));
  ASSERT_TRUE(m_dialog.PressButton(D::kMap));
  // Still 10 and not the picked 1: the picked colour went into the contour set alone.
  EXPECT_EQ(m_dialog.ControlText(D::kRed), "10");
  EXPECT_EQ(D::kPatternCodes[m_dialog.m_patternButton], -88);
  ASSERT_TRUE(m_dialog.PressOK());
  TerrainTypeValues out;
  m_dialog.Store(&out);
  EXPECT_EQ(out.colour.red, 10);
  EXPECT_EQ(out.colour.style, -88);
  EXPECT_EQ(out.contour.red, 1);
  EXPECT_EQ(out.contour.blue, 3);
  EXPECT_EQ(out.obstacleKind, 8);
  EXPECT_EQ(out.height, 12);
}

TEST_F(TerrainTypeEditor, AFieldThatFailsKeepsTheMapButtonsOnTheirSet) {
  m_dialog.SetControlText(D::kHeight, "x");
  m_dialog.SetControlText(D::kMap, std::to_string(D::kContour));
  m_dialog.PressButton(D::kMap);
  EXPECT_EQ(m_dialog.FailedControl(), D::kHeight);
  // The button's text was already changed to the contour set, so the refused press has to put it
  // back; otherwise the button would name one set while the fields showed the other.
  EXPECT_EQ(m_dialog.ControlText(D::kMap), std::to_string(D::kColor));
  EXPECT_EQ(m_dialog.m_map, D::kColor);
}

TEST_F(TerrainTypeEditor, AttributesAreAddedUntilNoneIsLeft) {
  // Choice 0 gives Water first and Structure next, because the chooser offers only attributes the
  // type does not yet have.
  m_app.AnswerChoices({0, 0, 0});
  // Water has no values; Structure's dialog is confirmed.
  m_app.AnswerDialogs({[](DialogController& d) { d.PressOK(); }});
  m_dialog.PressButton(D::kAdd);
  EXPECT_EQ(m_dialog.AttributeNames(), std::vector<std::string>{"Water"});
  m_dialog.PressButton(D::kAdd);
  EXPECT_EQ(m_dialog.AttributeNames(), (std::vector<std::string>{"Water", "Structure"}));
  m_dialog.PressButton(D::kAdd);
  EXPECT_EQ(m_dialog.AttributeNames().size(), 2u);
  // A field that does not pass stops Add... before the chooser.
  m_dialog.SetControlText(D::kHeight, "-1");
  m_app.AnswerChoices({0});
  // This is a count of messages: the single one added is the refusal of height -1.
  const size_t chooserRuns = m_app.messages.size();
  m_dialog.PressButton(D::kAdd);
  EXPECT_EQ(m_dialog.FailedControl(), D::kHeight);
  EXPECT_EQ(m_app.messages.size(), chooserRuns + 1);
  // Delete asks first.
  m_app.AnswerMessages({MsgResult::Ok});
  m_dialog.SetControlText(D::kAttributes, "Water");
  EXPECT_TRUE(m_dialog.PressButton(D::kDelete));
  EXPECT_EQ(m_dialog.AttributeNames(), std::vector<std::string>{"Structure"});
}

TEST(StructureAttributeDialog, CopiesItsThirtyValuesAndKeepsTheDisabledOnes) {
  using S = CStructureAttributeDialog;
  MapAuthoringApp app;
  CTTCapStructure structure;
  // Seeds differ from what the script writes later, so a column left alone can be told from a
  // copied one: altitude 20 in column 2 against 102.
  for (int c = 0; c < 5; ++c) {
    structure.m_indirectFire[c] = 0.5f + c;
    structure.m_altitude[c] = 10 * c;
    structure.m_accept[c] = true;
  }
  app.AnswerDialogs({[](DialogController& d) {
                       EXPECT_EQ(d.ControlText(S::kIndirect + 1), "1.5");
                       // Writes all five columns, the disabled 2 and 3 too, so their old values
                       // survive only if the dialog ignores those controls. Six rows of five
                       // controls make the thirty values.
                       for (int c = 0; c < 5; ++c) {
                         d.SetControlText(S::kDirect + c, std::to_string(2 * c));
                         d.SetControlText(S::kSize + c, "0.25");
                         d.SetControlText(S::kAltitude + c, std::to_string(100 + c));
                         d.SetControlText(S::kCanShoot + c, "1");
                         d.SetControlText(S::kAccept + c, "0");
                       }
                       d.PressOK();
                     },
                     [](DialogController& d) {
                       // This script ends without an accepted OK, which makes the second Edit
                       // return false.
                       d.SetControlText(S::kSize + 4, "big");
                       EXPECT_FALSE(d.PressOK());
                     }});
  ASSERT_TRUE(structure.Edit());
  for (int c : {0, 1, 4}) {
    EXPECT_EQ(structure.m_directFire[c], 2.0f * c);
    EXPECT_EQ(structure.m_altitude[c], 100 + c);
    EXPECT_FALSE(structure.m_accept[c]);
    EXPECT_TRUE(structure.m_canShoot[c]);
  }
  for (int c : {2, 3}) {
    EXPECT_EQ(structure.m_altitude[c], 10 * c);
    EXPECT_TRUE(structure.m_accept[c]);
    EXPECT_FALSE(structure.m_canShoot[c]);
  }
  // A value that is not a number keeps the dialog open; cancelled, nothing
  // changes.
  EXPECT_FALSE(structure.Edit());
  EXPECT_EQ(app.messages.back().text, "Please enter a number.");
  // The 0.25 comes from the first, accepted edit. It is exact in binary, so comparing for equality
  // is sound.
  EXPECT_EQ(structure.m_size[4], 0.25f);
}

TEST(ContourIntervalDialog, AnIntervalBelowOneIsRefused) {
  MapAuthoringApp app;
  CContourIntervalDialog dialog;
  app.AnswerDialogs({[](DialogController& d) {
    d.SetControlText(CContourIntervalDialog::kInterval, "0");
    EXPECT_FALSE(d.PressOK());
    d.SetControlText(CContourIntervalDialog::kInterval, "3");
    d.PressOK();
  }});
  ASSERT_TRUE(app.RunDialog(dialog));
  // The refusal of 0 is still the last message, since accepting 3 adds none.
  EXPECT_EQ(app.messages.back().text, "Please enter an integer between 1 and 32767.");
  EXPECT_EQ(dialog.m_interval, 3);
}

}  // namespace
}  // namespace qor::testing
