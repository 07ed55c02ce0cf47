/*
 * Pins down the sources of chance and time, and the fake application that lets tests control them.
 * The random tests rely on an exact number sequence per seed, so chance rolls can be worked out by
 * hand. A FakeApp makes itself the application that qor::App() returns for as long as it lives;
 * tests load it with answers or a hand-moved clock, call through qor::App(), then read what it
 * recorded. The last test turns mission directions in mils into radians.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/app_services.h"
#include "common/milli_clock.h"
#include "common/random.h"
#include "common/testing/fake_app.h"

namespace {

using qor::MsgButtons;
using qor::MsgIcon;
using qor::MsgResult;

TEST(Random, SequenceOfThePlatformGenerator) {
  qor::Random r(1);
  for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(r.Rand(), expected);
  r.Seed(1);
  EXPECT_EQ(r.Rand(), 41);
  r.Seed(0);
  EXPECT_EQ(r.Rand(), 38);
  int lo = 32767, hi = 0;
  // The run is seeded, so these draws reach the same two extremes each time; both ends of the
  // range belong to it.
  for (int i = 0; i < 100000; ++i) {
    int v = r.Rand();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, qor::Random::kRandMax);
}

TEST(Random, RollsOfASeededApplication) {
  qor::testing::FakeApp app;  // seeded with 1: 41, 18467, 6334, 26500, 19169
  // 1073741824 is 32768 squared, so a draw r gives r * 32769 / 32768², here about 0.00125.
  EXPECT_DOUBLE_EQ(Random01(), 41 * 32769.0 / 1073741824.0);
  // Random01 has used up the first draw, so the sequence is started again. Each roll below takes
  // one draw, scales it to 100, adds a half and truncates, and succeeds when the result is not
  // above the chance: 18467 gives 56.86, so 56 fails against 55.
  app.GetRandom().Seed(1);
  // Rolls 0, 56, 19, 81, 59 (19169 gives 58.5009 + 0.5).
  EXPECT_TRUE(PercentRoll(0));
  EXPECT_FALSE(PercentRoll(55));
  EXPECT_TRUE(PercentRoll(19));
  EXPECT_FALSE(PercentRoll(80.9));
  EXPECT_TRUE(PercentRoll(59));
}

TEST(Random, TopOfTheRange) {
  // A seed whose first value is the largest the generator gives.
  uint32_t seed = 0;
  for (;; ++seed) {
    qor::Random r(seed);
    if (r.Rand() == qor::Random::kRandMax) break;
  }
  qor::testing::FakeApp app;
  app.GetRandom().Seed(seed);
  // 32767 * 32769 is 32768² - 1, so even the largest draw stays just below 1.
  const double top = Random01();
  EXPECT_LT(top, 1.0);
  EXPECT_GT(top, 0.999999);
  app.GetRandom().Seed(seed);
  // The roll here is 99.9999999 + 0.5, cut to 100: it misses 99.9 but still meets a chance of 100.
  // Each roll uses up the draw, hence the seeding before each one.
  EXPECT_FALSE(PercentRoll(99.9));
  app.GetRandom().Seed(seed);
  EXPECT_TRUE(PercentRoll(100));
}

TEST(MilliClock, DifferencesWrap) {
  EXPECT_EQ(qor::MilliClock::Elapsed(100, 350), 250u);
  // Unsigned subtraction carries over the wrap: 0x100 up to zero and 0x100 beyond it make 0x200.
  EXPECT_EQ(qor::MilliClock::Elapsed(0xFFFFFF00u, 0x100u), 0x200u);
  EXPECT_EQ(qor::MilliClock::Elapsed(5, 5), 0u);

  qor::testing::FakeApp app;
  auto clock = std::make_unique<qor::testing::FakeMilliClock>();
  // The application takes ownership of the clock, so this plain pointer is kept to move it and is
  // valid only while the application holds it.
  qor::testing::FakeMilliClock* hand = clock.get();
  app.SetMilliClock(std::move(clock));
  hand->now = 0xFFFFFFF0u;
  uint32_t start = qor::App().GetMilliClock().Now();
  hand->now += 0x20u;
  EXPECT_EQ(qor::MilliClock::Elapsed(start, qor::App().GetMilliClock().Now()), 0x20u);

  qor::MilliClock real;
  uint32_t a = real.Now();
  EXPECT_LT(qor::MilliClock::Elapsed(a, real.Now()), 1000u);
}

TEST(FakeApp, AnswersMessageBoxesFromTheScriptAndRecordsThem) {
  qor::testing::FakeApp app;
  app.AnswerMessages({MsgResult::No, MsgResult::Cancel});
  EXPECT_EQ(qor::AfxMessageBox("Save?", "Question", MsgButtons::YesNo, MsgIcon::Question), MsgResult::No);
  EXPECT_EQ(qor::AfxMessageBox("Go on?", "Warning!", MsgButtons::YesNoCancel), MsgResult::Cancel);
  // Past the script: OK boxes answer OK, questions Yes.
  EXPECT_EQ(qor::AfxMessageBox("Done"), MsgResult::Ok);
  EXPECT_EQ(qor::AfxMessageBox("Sure?", "", MsgButtons::YesNo), MsgResult::Yes);
  ASSERT_EQ(app.messages.size(), 4u);
  EXPECT_EQ(app.messages[0].text, "Save?");
  EXPECT_EQ(app.messages[0].caption, "Question");
  EXPECT_EQ(app.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(app.messages[0].icon, MsgIcon::Question);
  EXPECT_EQ(app.messages[2].buttons, MsgButtons::Ok);
}

TEST(FakeApp, AnswersDialogsFromTheScript) {
  qor::testing::FakeApp app;
  app.AnswerFileDialogs({std::string("/data/a.wep"), std::nullopt});
  app.AnswerText({std::string("Alpha")});
  app.AnswerChoices({2});
  std::string path = "unchanged";
  qor::FileDialogRequest req;
  req.defaultExt = "wep";
  req.initialName = "*.wep";
  EXPECT_TRUE(qor::App().FileDialog(req, path));
  EXPECT_EQ(path, "/data/a.wep");
  // The scripted nullopt is a cancelled dialog: the answer is false and the path keeps its earlier
  // value. Cancelled requests are recorded as well, hence three below.
  EXPECT_FALSE(qor::App().FileDialog(req, path));
  EXPECT_FALSE(qor::App().FileDialog(req, path));  // unscripted: cancelled
  EXPECT_EQ(path, "/data/a.wep");
  ASSERT_EQ(app.fileDialogs.size(), 3u);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "wep");
  EXPECT_EQ(app.fileDialogs[0].initialName, "*.wep");

  std::string text;
  EXPECT_TRUE(qor::App().AskText("Name", "Rename", text));
  EXPECT_EQ(text, "Alpha");
  EXPECT_FALSE(qor::App().AskText("Name", "Rename", text));
  EXPECT_EQ(qor::App().Choose("Pick", {"a", "b", "c"}, 0), 2);
  // With the script used up, a choice comes back as -1, which is no index.
  EXPECT_EQ(qor::App().Choose("Pick", {"a"}, 0), -1);

  qor::App().ShowTextWindow("REPORT!\r\n\r\n");
  qor::App().ShowMessageAtMapPoint("Contact", "Enemy seen", -99.0f, -99.0f);
  EXPECT_EQ(app.textWindows, std::vector<std::string>{"REPORT!\r\n\r\n"});
  ASSERT_EQ(app.notices.size(), 1u);
  EXPECT_EQ(app.notices[0].body, "Enemy seen");
}

TEST(FakeApp, NestedFakesRestoreThePrevious) {
  EXPECT_FALSE(qor::HasApp());
  {
    qor::testing::FakeApp outer;
    {
      qor::testing::FakeApp inner;
      EXPECT_EQ(&qor::App(), &inner);
    }
    EXPECT_EQ(&qor::App(), &outer);
    outer.SetBaseTime(CTime(1000));
    outer.SetElapsed(CTimeSpan(60));
    EXPECT_EQ(qor::App().GetGameTime(), CTime(1060));
    EXPECT_FALSE(qor::App().IsDeploymentPhase());
  }
  EXPECT_FALSE(qor::HasApp());
}

}  // namespace

namespace {

TEST(MissionHeading, MilsOfTheSidesMissionAsRadians) {
  qor::testing::FakeApp app;
  struct Case {
    int mils;
    double radians;
  };
  // A full turn is 6400 mils and results lie above -pi up to and including +pi: 4800 becomes
  // -1600, so -pi/2, while 9600 and -3200 both become 3200, so +pi.
  for (const Case& c : {Case{1600, M_PI / 2}, Case{4800, -M_PI / 2}, Case{3200, M_PI}, Case{0, 0.0},
                        Case{9600, M_PI}, Case{-3200, M_PI}, Case{-1600, -M_PI / 2}}) {
    app.State().missionDirection[1] = c.mils;
    EXPECT_NEAR(app.GetMissionHeading(1), c.radians, 1e-6) << c.mils;
  }
  app.State().missionDirection[1] = 3200;
  EXPECT_GT(app.GetMissionHeading(1), 0.0);  // +pi, never folded to -pi
  // -99.0 is the answer for an index that is no side, so callers must test for it before using the
  // heading.
  EXPECT_EQ(app.GetMissionHeading(3), -99.0);
  EXPECT_EQ(app.GetMissionHeading(-1), -99.0);
}

}  // namespace
