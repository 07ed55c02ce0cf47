/*
 * Drives the weapon kill percentage dialog through its controls and checks what reaches the table
 * it edits. Each case makes a FakeApp, which collects the messages the dialog raises, then a
 * table, then a dialog holding a pointer to that table, so the table must outlive the dialog.
 */
#include "builder/equipedit/weapon_kill_percentages_dialog.h"

#include <gtest/gtest.h>

#include "common/testing/fake_app.h"
#include "model/equipment/kill_percentage_array.h"

namespace {

using D = CWeaponKillPercentagesDialog;

// Values rise by ten per weapon and by one per field, so a number read back names both: 10 is the
// front of the first weapon, 31 the back of the third.
CKillPercentageArray Table() {
  CKillPercentageArray t;
  t.Add(std::make_unique<CWeaponPercentages>(10, 11, 12, 13, 14));
  t.Add(std::make_unique<CWeaponPercentages>(20, 21, 22, 23, 24));
  t.Add(std::make_unique<CWeaponPercentages>(30, 31, 32, 33, 34));
  return t;
}

TEST(WeaponKillPercentagesDialog, StepsForwardAndBackWithWrap) {
  qor::testing::FakeApp app;
  CKillPercentageArray table = Table();
  D dlg(&table, {"Gun", "Missile", "Rocket"});
  dlg.Open();
  EXPECT_EQ(dlg.ControlText(D::kWeaponName), "Gun");
  EXPECT_EQ(dlg.ControlText(D::kFront), "10");
  EXPECT_EQ(dlg.ControlText(D::kLeft), "13");
  struct Step {
    int button;
    int weapon;
    const char* name;
    const char* back;
  };
  // Both ends are crossed: Previous from weapon 0 wraps to 2, and Next from 2 wraps to 0.
  const Step steps[] = {{D::kPrevious, 2, "Rocket", "31"}, {D::kNext, 0, "Gun", "11"},
                        {D::kNext, 1, "Missile", "21"},    {D::kNext, 2, "Rocket", "31"},
                        {D::kNext, 0, "Gun", "11"},        {D::kPrevious, 2, "Rocket", "31"}};
  for (const Step& s : steps) {
    EXPECT_TRUE(dlg.PressButton(s.button));
    EXPECT_EQ(dlg.CurrentWeapon(), s.weapon);
    EXPECT_EQ(dlg.ControlText(D::kWeaponName), s.name);
    EXPECT_EQ(dlg.ControlText(D::kBack), s.back);
  }
}

TEST(WeaponKillPercentagesDialog, StepsStoreTheShownValuesAndCancelKeepsThem) {
  qor::testing::FakeApp app;
  CKillPercentageArray table = Table();
  D dlg(&table, {"Gun", "Missile", "Rocket"});
  dlg.Open();
  dlg.SetControlText(D::kFront, "55");
  dlg.SetControlText(D::kRight, "66");
  // Leaving a weapon stores its typed values, so 55 and 66 survive the Cancel below, while the 77
  // typed afterwards is dropped.
  dlg.PressButton(D::kNext);
  dlg.SetControlText(D::kTop, "77");
  dlg.PressCancel();
  EXPECT_EQ(table.GetAt(0)->m_front, 55);
  EXPECT_EQ(table.GetAt(0)->m_right, 66);
  EXPECT_EQ(table.GetAt(1)->m_top, 24) << "the shown weapon's values are not stored by Cancel";

  D ok(&table, {"Gun", "Missile", "Rocket"});
  ok.Open();
  ok.PressButton(D::kPrevious);
  ok.SetControlText(D::kLeft, "100");
  EXPECT_TRUE(ok.PressOK());
  EXPECT_EQ(table.GetAt(2)->m_left, 100);
}

TEST(WeaponKillPercentagesDialog, RefusedValuesKeepTheDialogOnTheSameWeapon) {
  qor::testing::FakeApp app;
  CKillPercentageArray table = Table();
  D dlg(&table, {"Gun", "Missile", "Rocket"});
  dlg.Open();
  // 101 and -1 break the range and "ten" is no integer, so the first and last messages differ.
  for (const char* typed : {"101", "-1", "ten"}) {
    dlg.SetControlText(D::kBack, typed);
    dlg.PressButton(D::kNext);
    EXPECT_EQ(dlg.CurrentWeapon(), 0) << typed;
    EXPECT_EQ(dlg.FailedControl(), D::kBack);
    EXPECT_FALSE(dlg.PressOK());
  }
  EXPECT_EQ(app.messages.back().text, "Please enter an integer.");
  EXPECT_EQ(app.messages.front().text, "Please enter an integer between 0 and 100.");
  EXPECT_EQ(table.GetAt(0)->m_back, 11);
}

TEST(WeaponKillPercentagesDialog, WeaponsWithoutAnEntryShowZerosAndStoreNothing) {
  qor::testing::FakeApp app;
  CKillPercentageArray table;
  table.Add(std::make_unique<CWeaponPercentages>(1, 2, 3, 4, 5));
  D dlg(&table, {"Gun", "Missile"});
  dlg.Open();
  // Index 1 has a name but lies past the one-entry table, so it reads as zeros.
  dlg.PressButton(D::kNext);
  EXPECT_EQ(dlg.ControlText(D::kWeaponName), "Missile");
  EXPECT_EQ(dlg.ControlText(D::kFront), "0");
  dlg.SetControlText(D::kFront, "40");
  EXPECT_TRUE(dlg.PressOK());
  EXPECT_EQ(table.GetSize(), 1) << "nothing read or written past the table";
}

}  // namespace
