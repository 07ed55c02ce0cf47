/*
 * The tests write fields of a fake application's state and then ask the application for the value
 * it derives from them, so what is checked is the rule between the two. Within a test the state
 * carries over from step to step, which makes the order of the assignments matter. The time seed
 * needs no application, being a plain function of its argument.
 */
#include "common/app_services.h"

#include <gtest/gtest.h>

#include "common/random.h"
#include "common/testing/fake_app.h"

namespace {

TEST(AppServices, DismountRadiusRule) {
  qor::testing::FakeApp app;
  qor::AppState& s = app.State();
  // With -99 the vehicle radius is 30, the value it also has under the null rule, which puts all
  // three back to 30, 30 and 60.
  const float rule[3] = {45.0f, -99.0f, 90.0f};
  app.ApplyDismountRadiusRule(rule);
  EXPECT_EQ(s.personnelDismountRadius, 45.0f);
  EXPECT_EQ(s.vehicleDismountRadius, 30.0f);
  EXPECT_EQ(s.mountRadius, 90.0f);
  app.ApplyDismountRadiusRule(nullptr);
  EXPECT_EQ(s.personnelDismountRadius, 30.0f);
  EXPECT_EQ(s.vehicleDismountRadius, 30.0f);
  EXPECT_EQ(s.mountRadius, 60.0f);
}

TEST(AppServices, SkillLevelNames) {
  qor::testing::FakeApp app;
  struct Case {
    int side;
    int level;
    const char* name;
  };
  for (const Case& c : {Case{0, 0, "green"}, Case{1, 2, "elite"}, Case{2, 1, "veteran"},
                        Case{2, 7, "veteran"}, Case{5, 0, "green"}, Case{-1, 2, "elite"}}) {
    app.State().skill[0] = app.State().skill[1] = app.State().skill[2] = 1;
    // Sides other than 0 and 1 use slot 2: side 5 at level 0 is green although the other slots
    // hold 1. A level of 7 reads as veteran.
    app.State().skill[c.side == 0 ? 0 : c.side == 1 ? 1 : 2] = c.level;
    EXPECT_EQ(app.GetSkillLevelName(c.side), c.name) << c.side << " " << c.level;
  }
}

TEST(AppServices, PlayingTheEnemy) {
  qor::testing::FakeApp app;
  qor::AppState& s = app.State();
  struct Case {
    bool setupMode;
    int setupSide;
    bool session;
    bool commandsEnemy;
    bool playing;
  };
  // During setup the side decides, in a session the command flag; outside both the answer is false
  // even with that flag set.
  for (const Case& c : {Case{false, 1, false, true, false}, Case{true, 1, false, false, true},
                        Case{true, 0, false, false, false}, Case{false, 0, true, true, true},
                        Case{false, 0, true, false, false}}) {
    s.multiplayerSetup = c.setupMode;
    s.setupSide = c.setupSide;
    s.multiplayerSession = c.session;
    s.playerCommandsEnemy = c.commandsEnemy;
    EXPECT_EQ(app.IsPlayingEnemy(), c.playing);
  }
  // The session's own flag counts too.
  s.playerCommandsEnemy = false;
  s.playerCommandsEnemy = true;
  EXPECT_TRUE(app.IsPlayingEnemy());
  // Outside a multiplayer game this player is never its server.
  s.sessionServer = true;
  s.multiplayerSession = false;
  EXPECT_FALSE(app.IsSessionServer());
  s.multiplayerSession = true;
  EXPECT_TRUE(app.IsSessionServer());
}

TEST(AppServices, ForceColourFallbacksAndTipColour) {
  qor::testing::FakeApp app;
  int entry[4] = {7, 7, 7, 7};
  EXPECT_EQ(app.GetForceColorCode(0), -99);
  // A false answer leaves the caller's values untouched.
  EXPECT_FALSE(app.GetForceColorEntry(1, entry));
  EXPECT_EQ(entry[0], 7);
  EXPECT_EQ(app.GetTipBackgroundColour(), 0x00E1FFFFu);  // RGB (255, 255, 225)
  app.SetTipBackgroundColour(0x00123456u);
  EXPECT_EQ(app.GetTipBackgroundColour(), 0x00123456u);
}

TEST(AppServices, SeedFromTheTime) {
  const int64_t t = 0x12345678;
  // The low 16 bits fill both halves, so 0x1FFFF loses its top bit and gives 0xFFFFFFFF.
  EXPECT_EQ(qor::Random::SeedFromTime(t), ((t & 0xFFFF) << 16) | (t & 0xFFFF));
  EXPECT_EQ(qor::Random::SeedFromTime(t), 0x56785678u);
  EXPECT_EQ(qor::Random::SeedFromTime(0x1FFFF), 0xFFFFFFFFu);
}

}  // namespace
