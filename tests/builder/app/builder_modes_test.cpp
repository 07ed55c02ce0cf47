/*
 * Checks how the builder picks its mode from the command line and what hangs on that mode. The
 * mode that ChooseBuilderMode returns is passed straight on to BuilderCaption and MenuIdOf, so the
 * first table tests the path from arguments to caption and menu id. Two further tests cover the
 * one-shot flag behind the first New command and the tool bar sets, which are looked up by a build
 * mode number together with a Vantage Suite flag.
 */
#include "builder/app/builder_modes.h"

#include <gtest/gtest.h>

#include "builder/app/toolbar_sets.h"

namespace {

using qor::BuilderMode;

TEST(BuilderModes, ChosenFromTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    BuilderMode mode;
    const char* caption;
    int menu;
  };
  // The match is a case-sensitive search for a substring: "x/rozorery" still gives Full, while
  // "/ROZORER" falls through to Wizard. "/rozorer" wins even when "/vantage" stands before it, and
  // an empty list, without even a program name, must also give Wizard.
  const Case cases[] = {
      {{"qorsmith", "/rozorer"}, BuilderMode::Full, "Iron Meridian Scenario Builder", 128},
      {{"qorsmith", "/vantage"}, BuilderMode::Vantage, "Iron Meridian Vantage Suite", 290},
      {{"qorsmith", "/vantage", "/rozorer"}, BuilderMode::Full, "Iron Meridian Scenario Builder", 128},
      {{"qorsmith", "x/rozorery"}, BuilderMode::Full, "Iron Meridian Scenario Builder", 128},
      {{"qorsmith", "/ROZORER"}, BuilderMode::Wizard, "Iron Meridian Scenario Builder", 289},
      {{"qorsmith", "/VANTAGE"}, BuilderMode::Wizard, "Iron Meridian Scenario Builder", 289},
      {{"qorsmith"}, BuilderMode::Wizard, "Iron Meridian Scenario Builder", 289},
      {{"qorsmith", "demo.scn"}, BuilderMode::Wizard, "Iron Meridian Scenario Builder", 289},
      {{}, BuilderMode::Wizard, "Iron Meridian Scenario Builder", 289},
  };
  for (const Case& c : cases) {
    const BuilderMode mode = qor::ChooseBuilderMode(c.args);
    EXPECT_EQ(mode, c.mode) << c.args.size();
    EXPECT_EQ(qor::BuilderCaption("Iron Meridian", mode), c.caption);
    EXPECT_EQ(qor::MenuIdOf(mode), c.menu);
  }
  // The program's name is not part of the line searched.
  EXPECT_EQ(qor::ChooseBuilderMode(std::vector<std::string>{"/rozorer/qorsmith"}), BuilderMode::Wizard);
}

TEST(FirstNewRule, TheFirstNewTakesTheFrameworkPathInEveryMode) {
  for (bool wizard : {false, true}) {
    // Each pass needs a fresh rule, because the first call uses up its flag for good.
    qor::FirstNewRule rule;
    EXPECT_TRUE(rule.TakeFrameworkPath(wizard));
    EXPECT_FALSE(rule.IsFirstNewPending());
    // Later ones: the framework's outside wizard mode, the wizard's in it.
    EXPECT_EQ(rule.TakeFrameworkPath(wizard), !wizard);
    EXPECT_EQ(rule.TakeFrameworkPath(wizard), !wizard);
  }
  // A first New outside wizard mode (the framework's own at start-up, before
  // the mode is known) uses up the flag for wizard mode too.
  qor::FirstNewRule rule;
  EXPECT_TRUE(rule.TakeFrameworkPath(false));
  EXPECT_FALSE(rule.TakeFrameworkPath(true));
}

TEST(BuilderToolBarSets, EntriesAndButtonsOfEachSet) {
  struct Case {
    int mode;
    bool vantage;
    size_t entries;
    int buttons;
    const char* setting;
  };
  const Case cases[] = {
      {0, true, 7, 5, "[base build vantage toolbar bitmap]"},
      {0, false, 25, 19, "[base build toolbar bitmap]"},
      {1, false, 30, 24, "[path build toolbar bitmap]"},
      {2, false, 29, 23, "[fm build toolbar bitmap]"},
      {4, false, 33, 27, "[orders build toolbar bitmap]"},
      {8, false, 25, 21, "[graphics build toolbar bitmap]"},
      // Only mode 0 has a Vantage Suite set of its own.
      {1, true, 30, 24, "[path build toolbar bitmap]"},
  };
  for (const Case& c : cases) {
    const std::vector<int>* set = qor::BuilderButtonSet(c.mode, c.vantage);
    // This must stop the test on null, since the set is dereferenced just below.
    ASSERT_NE(set, nullptr) << c.mode;
    EXPECT_EQ(set->size(), c.entries) << c.mode;
    EXPECT_EQ(qor::CountButtons(*set), c.buttons) << c.mode;
    EXPECT_STREQ(qor::BuilderToolBarSetting(c.mode, c.vantage), c.setting);
  }
  // A number without a set gives null from both functions, so callers have to test the result
  // before using it.
  for (int mode : {3, 5, 16, -1}) {
    EXPECT_EQ(qor::BuilderButtonSet(mode, false), nullptr) << mode;
    EXPECT_EQ(qor::BuilderToolBarSetting(mode, false), nullptr) << mode;
  }
}

}  // namespace
