// The builder's Obstacle and Hole Properties dialogs without their windows:
// the opening, the type buttons, the checks and what OK gives back.
#include <gtest/gtest.h>

#include <string>

#include "builder/mapedit/builder_obstacle_dialog.h"
#include "builder/mapedit/hole_properties_dialog.h"
#include "common/testing/fake_app.h"

namespace {

using D = CBuilderObstacleDialog;
using H = CHolePropertiesDialog;

// Holds the labels as well as the fields, since the group opens and closes as a whole.
const int kTimeGroup[] = {D::kDay,      D::kHour,      D::kMinute,      D::kSecond,
                          D::kDayLabel, D::kHourLabel, D::kMinuteLabel, D::kSecondLabel};

// The button index and the stored type are different numbers: the mine is button 0 and type 1, and
// the road crater below is button 2 and type 4. The time fields are closed for a mine, yet OK
// still gives back their default of 4 hours, 4 * 3600 = 14400 seconds.
TEST(ObstacleDialog, ANewTemplateOpensAsAMineWithTheTimeGroupClosed) {
  qor::testing::FakeApp app;
  D dialog;
  dialog.Open();
  EXPECT_EQ(dialog.Caption(), "Obstacle");
  EXPECT_EQ(dialog.ControlText(D::kTypeGroup), "0");
  EXPECT_EQ(dialog.ControlText(D::kLength), "40");
  EXPECT_EQ(dialog.ControlText(D::kWidth), "10");
  EXPECT_EQ(dialog.ControlText(D::kAttitude), "1600");
  EXPECT_EQ(dialog.ControlText(D::kDensity), "100");
  EXPECT_EQ(dialog.ControlText(D::kDay), "0");
  EXPECT_EQ(dialog.ControlText(D::kHour), "4");
  EXPECT_EQ(dialog.ControlText(D::kMinute), "0");
  EXPECT_EQ(dialog.ControlText(D::kSecond), "0");
  for (int id : kTimeGroup) EXPECT_FALSE(dialog.IsControlEnabled(id)) << id;
  for (int id : {D::kLength, D::kWidth, D::kAttitude, D::kDensity, D::kMine, D::kWire})
    EXPECT_TRUE(dialog.IsControlEnabled(id)) << id;
  ASSERT_TRUE(dialog.PressOK());
  EXPECT_EQ(dialog.m_type, 1);
  EXPECT_EQ(dialog.m_timeToFire, 14400);
}

TEST(ObstacleDialog, ARoadCraterTakesItsTimeAndFixedSize) {
  qor::testing::FakeApp app;
  D dialog;
  // A length other than the default shows that the crater replaces even a value the caller
  // supplied.
  dialog.m_length = 70;
  dialog.Open();
  ASSERT_TRUE(dialog.PressButton(D::kRoadCrater));
  EXPECT_EQ(dialog.ControlText(D::kTypeGroup), "2");
  for (int id : kTimeGroup) EXPECT_TRUE(dialog.IsControlEnabled(id)) << id;
  for (int id : {D::kLength, D::kWidth, D::kAttitude}) EXPECT_FALSE(dialog.IsControlEnabled(id)) << id;
  dialog.SetControlText(D::kDay, "2");
  dialog.SetControlText(D::kHour, "1");
  // The attitude is closed for a crater, so this text is ignored and OK gives 1600.
  dialog.SetControlText(D::kAttitude, "800");
  ASSERT_TRUE(dialog.PressOK());
  EXPECT_EQ(dialog.m_type, 4);
  EXPECT_EQ(dialog.m_length, 8);
  EXPECT_EQ(dialog.m_width, 8);
  EXPECT_EQ(dialog.m_attitude, 1600);
  // 2 days and 1 hour: 2 * 86400 + 3600 = 176400. The 4 hours shown at the opening were
  // overwritten, and minutes and seconds stayed 0.
  EXPECT_EQ(dialog.m_timeToFire, 176400);

  // Back to wire: the time group closes and the size opens again.
  D wire;
  // Opening with a stored crater has to enable the time group without any button being pressed.
  wire.m_type = 4;
  wire.Open();
  for (int id : kTimeGroup) EXPECT_TRUE(wire.IsControlEnabled(id));
  ASSERT_TRUE(wire.PressButton(D::kWire));
  for (int id : kTimeGroup) EXPECT_FALSE(wire.IsControlEnabled(id));
  EXPECT_TRUE(wire.IsControlEnabled(D::kLength));
  ASSERT_TRUE(wire.PressOK());
  EXPECT_EQ(wire.m_type, 8);
  EXPECT_FALSE(wire.PressButton(1));
}

TEST(ObstacleDialog, ATimeToFireIsShownSplit) {
  qor::testing::FakeApp app;
  D dialog;
  dialog.m_type = 4;
  // 86400 + 3600 + 60 + 1, so each field must show exactly 1 and a wrong divisor would show up in
  // one of them.
  dialog.m_timeToFire = 90061;
  dialog.Open();
  EXPECT_EQ(dialog.ControlText(D::kDay), "1");
  EXPECT_EQ(dialog.ControlText(D::kHour), "1");
  EXPECT_EQ(dialog.ControlText(D::kMinute), "1");
  EXPECT_EQ(dialog.ControlText(D::kSecond), "1");
}

TEST(ObstacleDialog, TheFieldsAreCheckedOnOk) {
  // Each bad text lies one step outside its range, and each good one is a bound of it. Length and
  // width share the range 1 to 32767 and test opposite ends of it.
  const struct {
    int id;
    const char* bad;
    const char* good;
  } cases[] = {{D::kAttitude, "6401", "6400"}, {D::kDay, "101", "100"},  {D::kHour, "24", "23"},
               {D::kMinute, "60", "59"},       {D::kSecond, "-1", "0"},  {D::kLength, "0", "32767"},
               {D::kWidth, "32768", "1"},      {D::kDensity, "101", "1"}};
  for (const auto& c : cases) {
    // A new application and dialog for each case keep the message count at exactly one.
    qor::testing::FakeApp app;
    D dialog;
    // The dialog opens as a mine, so day, hour, minute and second are closed here and are still
    // checked on OK.
    dialog.Open();
    dialog.SetControlText(c.id, c.bad);
    EXPECT_FALSE(dialog.PressOK()) << c.id;
    EXPECT_EQ(dialog.FailedControl(), c.id);
    EXPECT_EQ(app.messages.size(), 1u);
    // A refused OK leaves the dialog usable: correcting the one field is enough for the next OK to
    // pass.
    dialog.SetControlText(c.id, c.good);
    EXPECT_TRUE(dialog.PressOK()) << c.id;
  }
}

TEST(ObstacleDialog, AttitudeOnlyKeepsEverythingButTheAttitude) {
  qor::testing::FakeApp app;
  D dialog;
  // In this mode only the attitude is read back. The other values are set to something other than
  // their defaults, so a field written by mistake would be noticed.
  dialog.m_attitudeOnly = 1;
  dialog.m_type = 2;
  dialog.m_length = 55;
  dialog.m_width = 12;
  dialog.m_density = 30;
  dialog.m_timeToFire = 600;
  dialog.Open();
  // No type button is selected, although m_type holds 2.
  EXPECT_EQ(dialog.ControlText(D::kTypeGroup), "-1");
  for (int id : {D::kMine, D::kTankDitch, D::kRoadCrater, D::kWire, D::kDensity, D::kLength, D::kWidth})
    EXPECT_FALSE(dialog.IsControlEnabled(id)) << id;
  EXPECT_TRUE(dialog.IsControlEnabled(D::kAttitude));
  // A closed type button does not react, so the crater's fixed size cannot slip in.
  EXPECT_FALSE(dialog.PressButton(D::kRoadCrater));
  // The range check of the attitude still applies in this mode.
  dialog.SetControlText(D::kAttitude, "6401");
  EXPECT_FALSE(dialog.PressOK());
  dialog.SetControlText(D::kAttitude, "6400");
  ASSERT_TRUE(dialog.PressOK());
  EXPECT_EQ(dialog.m_attitude, 6400);
  EXPECT_EQ(dialog.m_type, 2);
  EXPECT_EQ(dialog.m_length, 55);
  EXPECT_EQ(dialog.m_width, 12);
  EXPECT_EQ(dialog.m_density, 30);
  EXPECT_EQ(dialog.m_timeToFire, 600);
}

// Buttons and texts change only the controls; the members are written by OK. The length therefore
// stays 40, although the crater button was pressed.
TEST(ObstacleDialog, CancelLeavesTheCallersValues) {
  qor::testing::FakeApp app;
  D dialog;
  dialog.Open();
  dialog.PressButton(D::kRoadCrater);
  dialog.SetControlText(D::kDensity, "5");
  dialog.PressCancel();
  EXPECT_EQ(dialog.m_type, 1);
  EXPECT_EQ(dialog.m_density, 100);
  EXPECT_EQ(dialog.m_length, 40);
}

// A full circle is 6400 mils, so pi radians show as 3200 and 1600 mils come back as half of pi.
// The kind counts from 1 and its buttons from 0: kind 2 opens as button 1, and button 0 gives kind
// 1.
TEST(HolePropertiesDialog, KindAndDirectionInMils) {
  qor::testing::FakeApp app;
  H dialog;
  dialog.m_kind = 2;
  dialog.m_direction = 3.1415927f;
  dialog.Open();
  EXPECT_EQ(dialog.Caption(), "Hole Properties");
  EXPECT_EQ(dialog.ControlText(H::kKindGroup), "1");
  EXPECT_EQ(dialog.ControlText(H::kDirection), "3200");
  EXPECT_TRUE(dialog.IsKindEnabled());
  dialog.SetControlText(H::kKindGroup, "0");
  // One mil past the full circle is refused, and the dialog can then be confirmed with a corrected
  // value.
  dialog.SetControlText(H::kDirection, "6401");
  EXPECT_FALSE(dialog.PressOK());
  dialog.SetControlText(H::kDirection, "3200");
  ASSERT_TRUE(dialog.PressOK());
  EXPECT_EQ(dialog.m_kind, 1);
  EXPECT_NEAR(dialog.m_direction, 3.1415927f, 1e-6);

  // A selection: the kind is not offered and stays; the direction applies.
  H several;
  several.m_kind = 2;
  several.m_several = true;
  several.Open();
  EXPECT_FALSE(several.IsKindEnabled());
  // The text is set despite the closed control, to show that OK ignores it and keeps kind 2.
  several.SetControlText(H::kKindGroup, "0");
  several.SetControlText(H::kDirection, "1600");
  ASSERT_TRUE(several.PressOK());
  EXPECT_EQ(several.m_kind, 2);
  EXPECT_NEAR(several.m_direction, 1.5707963f, 1e-6);
}

}  // namespace
