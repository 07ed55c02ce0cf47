/*
 * Checks the rules a scenario can carry for force colours, indirect fire, dismount radii and the
 * game year. The rules are first tested alone, by the names, colours and bytes they give, and then
 * inside an environment, which finds them among its events and either answers questions from them
 * or copies their values into the application state. Two unset answers must be kept apart: -1 is a
 * value left open in an existing rule, while -99 from the environment means that no rule or no
 * such side was found.
 */
#include "model/scenario/scenario_rules.h"

#include <gtest/gtest.h>

#include "common/testing/fake_app.h"
#include "model/battlefield/environment.h"
#include "model/scenario/event_array.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::LoadRecord;
using qor::testing::PutU16;
using qor::testing::StoreRecord;

// Sets one side only; the other sides keep the rule's unset values.
CRuleForceColor Colours(int side, int code, int echelon) {
  CRuleForceColor rule;
  rule.m_color[side] = code;
  rule.m_echelon[side] = echelon;
  return rule;
}

TEST(ForceColorRule, SymbolNames) {
  FakeApp app;
  // Echelon 0 gives Platoon for kind 2 and Company for kind 4; echelon 1 gives Company and
  // Battalion. With echelon -1 the side decides: side 0 is named like echelon 0, side 1 like
  // echelon 1. A colour of -1 falls back on the side's own word, but if both are -1 there is no
  // name.
  struct Case {
    int side, code, echelon, kind;
    const char* name;
  } cases[] = {
      {1, 8, 1, 2, "Purple Company"},
      {1, 8, 1, 4, "Purple Battalion"},
      {1, 8, 1, 1, "Purple Vehicle"},
      {2, -1, 0, 2, "Neutral Platoon"},
      {1, 1, -1, 2, "Enemy Company"},
      {0, 1, -1, 2, "Enemy Platoon"},
      {0, 1, -1, 4, "Enemy Company"},
      {1, 1, -1, 4, "Enemy Battalion"},
      {2, 2, 1, 4, "Friendly Neutral Battalion"},
      {0, 16, 0, 4, "Yellow Company"},
      {2, 4, 0, 2, "Enemy Neutral Platoon"},
      {0, -1, 1, 1, "Friendly Vehicle"},
      {0, -1, -1, 2, ""},
      {0, 3, 0, 2, ""},  // code not in the table
      {0, 0, 5, 2, ""},
      {0, 0, 0, 3, ""},  // no echelon word
  };
  for (const Case& c : cases) {
    const CRuleForceColor rule = Colours(c.side, c.code, c.echelon);
    EXPECT_EQ(rule.GetSymbolName(c.side, c.kind), c.name) << c.side << " " << c.code << " " << c.echelon;
  }
  // Every value unset: no name for any side or kind; an unknown side none.
  const CRuleForceColor unset;
  for (int side = -1; side < 4; ++side) {
    for (int kind : {1, 2, 4}) EXPECT_EQ(unset.GetSymbolName(side, kind), "");
  }
}

TEST(ForceColorRule, ColoursAndSideValues) {
  FakeApp app;
  // Code 16 has no fixed colour and takes this one from the system, so the test sets a value that
  // none of the other codes yields.
  app.SetTipBackgroundColour(0x00123456u);
  struct Case {
    int code;
    int answer;
    uint32_t rgb;
  } cases[] = {{0, 1, 0x00FF8080u}, {1, 1, 0x008080FFu},  {2, 1, 0x0080FF80u}, {4, 1, 0x004080FFu},
               {8, 1, 0x00C480C4u}, {16, 1, 0x00123456u}, {3, 0, 0xDEADu},     {-1, 0, 0xDEADu}};
  for (const Case& c : cases) {
    const CRuleForceColor rule = Colours(2, c.code, 0);
    // The marker has to survive an unknown code, which shows that the output is written only on
    // success.
    uint32_t rgb = 0xDEADu;
    EXPECT_EQ(rule.GetColorRGB(2, &rgb), c.answer) << c.code;
    EXPECT_EQ(rgb, c.rgb) << c.code;
  }
  const CRuleForceColor rule = Colours(1, 4, 1);
  int code = 0, echelon = 0;
  EXPECT_EQ(rule.GetSideColor(1, &code, &echelon), 1);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(echelon, 1);
  // For an unknown side GetSideColor does overwrite its outputs, with -1, so that no earlier
  // values remain.
  EXPECT_EQ(rule.GetSideColor(3, &code, &echelon), 0);
  EXPECT_EQ(code, -1);
  EXPECT_EQ(echelon, -1);
  uint32_t rgb = 0;
  EXPECT_EQ(rule.GetColorRGB(5, &rgb), 0);
}

TEST(ScenarioRules, StoredFormsAndAIValues) {
  CRuleForceColor colours;
  colours.m_color[0] = 8, colours.m_echelon[0] = 1, colours.m_color[1] = -1, colours.m_echelon[1] = 0;
  colours.m_color[2] = 16, colours.m_echelon[2] = -1;
  std::vector<uint8_t> expected;
  // Colour and echelon alternate side by side, each as 16 bits, and -1 is stored as 0xFFFF and
  // must be read back as -1.
  for (int v : {8, 1, -1, 0, 16, -1}) PutU16(expected, static_cast<uint16_t>(v));
  EXPECT_EQ(StoreRecord(colours), expected);
  CRuleForceColor read;
  LoadRecord(read, expected);
  EXPECT_EQ(read.m_color[1], -1);
  EXPECT_EQ(read.m_echelon[2], -1);

  CRuleAIIndirectFire fire;
  // Neutral gets 1, 2, 3 and enemy -10, -11, -12, so swapped sides or lost signs would show. Six
  // values in 12 bytes means 16 bits each.
  for (int i = 0; i < 3; ++i) fire.m_neutral[i] = i + 1, fire.m_enemy[i] = -(i + 10);
  CRuleAIIndirectFire fireRead;
  LoadRecord(fireRead, StoreRecord(fire));
  EXPECT_EQ(StoreRecord(fire).size(), 12u);
  int a = 0, b = 0, c = 0;
  EXPECT_EQ(fireRead.GetValues(2, &a, &b, &c), 1);
  EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({1, 2, 3}));
  EXPECT_EQ(fireRead.GetValues(1, &a, &b, &c), 1);
  EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({-10, -11, -12}));
  // Side 0 has no values in this rule and gets -99 in all three outputs.
  EXPECT_EQ(fireRead.GetValues(0, &a, &b, &c), 0);
  EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({-99, -99, -99}));

  CRuleDismountRadius radius;
  radius.m_radii[2] = 45.0f;
  EXPECT_EQ(StoreRecord(radius).size(), 12u);
  CRuleGameYear year;
  year.m_year = "2X";
  CRuleGameYear yearRead;
  LoadRecord(yearRead, StoreRecord(year));
  EXPECT_EQ(yearRead.m_year, "2X");
}

TEST(EnvironmentRules, AppliedToTheApplicationAndAskedBySide) {
  FakeApp app;
  CQorEnvironment env;
  // Without rules: nothing applied, the unset answers.
  app.State().gameYear = "keep";
  env.ApplyDismountRadiusRule();
  env.ApplyGameYearRule();
  EXPECT_EQ(app.State().gameYear, "keep");
  EXPECT_EQ(env.GetForceColorText(1, 2), "");
  EXPECT_EQ(env.GetForceColorCode(1), -99);
  EXPECT_EQ(env.GetForceEchelonCode(1), -99);
  uint32_t rgb = 7;
  EXPECT_EQ(env.GetForceColorRGB(1, &rgb), 0);
  int a = 0, b = 0, c = 0;
  EXPECT_EQ(env.GetAIIndirectFireRule(1, &a, &b, &c), 0);
  EXPECT_EQ(a, -99);

  // Starts at a value different from the rule's 30, so the check below proves that the rule was
  // applied. Only the third radius is changed, and it ends up as the mount radius.
  app.State().personnelDismountRadius = 1.0f;
  auto radius = std::make_unique<CRuleDismountRadius>();
  radius->m_radii[2] = 45.0f;
  env.GetEvents()->Add(std::move(radius));
  auto year = std::make_unique<CRuleGameYear>();
  year->m_year = "9X";
  env.GetEvents()->Add(std::move(year));
  auto colours = std::make_unique<CRuleForceColor>();
  colours->m_color[1] = 8, colours->m_echelon[1] = 1;
  env.GetEvents()->Add(std::move(colours));
  env.ApplyDismountRadiusRule();
  env.ApplyGameYearRule();
  EXPECT_EQ(app.State().personnelDismountRadius, 30.0f);
  EXPECT_EQ(app.State().vehicleDismountRadius, 30.0f);
  EXPECT_EQ(app.State().mountRadius, 45.0f);
  EXPECT_EQ(app.State().gameYear, "9X");
  EXPECT_EQ(env.GetForceColorText(1, 2), "Purple Company");
  EXPECT_EQ(env.GetForceColorCode(1), 8);
  EXPECT_EQ(env.GetForceEchelonCode(1), 1);
  // The rule exists but leaves side 0 open, hence -1; side 4 is not a side at all, hence -99.
  EXPECT_EQ(env.GetForceColorCode(0), -1);
  EXPECT_EQ(env.GetForceColorCode(4), -99);
  EXPECT_EQ(env.GetForceColorRGB(1, &rgb), 1);
  EXPECT_EQ(rgb, 0x00C480C4u);
}

}  // namespace
