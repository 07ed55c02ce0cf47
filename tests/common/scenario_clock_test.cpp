/*
 * Drives the scenario clock with a millisecond counter the tests move by hand, so each result can
 * be computed exactly. A tick takes the real milliseconds since the reader's last one, multiplies
 * them by the rate, and splits the sum with the carry into whole seconds and a new carry below
 * 1000. The clock keeps its own carry and elapsed time, and each reader brings its own carry and
 * last tick. The later tests cover the window texts, the date format and the deployment phase.
 */
#include "common/scenario_clock.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/app_services.h"
#include "common/testing/fake_app.h"

namespace {

// The application's clock over a millisecond counter the test moves.
class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<qor::testing::FakeMilliClock>();
    // Taken before the move: the application owns the counter from the next line on, and the tests
    // keep moving it through this pointer.
    ms = owned.get();
    app.SetMilliClock(std::move(owned));
    ms->now = 100000;
  }
  CScenarioClock& clock() { return app.GetScenarioClock(); }

  // What one caller keeps between ticks. Tick reads and updates carry and tick, and fills in the
  // rest.
  struct Reader {
    int carry = 0;
    uint32_t tick = 0;
    int scaled = 0;
    int seconds = 0;
    CTimeSpan elapsed;
  };
  void Tick(Reader& r) { clock().Tick(&r.elapsed, &r.scaled, &r.carry, &r.tick, &r.seconds); }

  qor::testing::FakeApp app;
  qor::testing::FakeMilliClock* ms = nullptr;
};

TEST_F(ClockTest, TicksByRateWithTheClocksOwnCarry) {
  struct Case {
    float rate;
    uint32_t realMs;
    int64_t seconds;
    int carry;
  };
  // The last case is 0x80000000 * 4 = 8589934592 scaled milliseconds, more than 32 bits hold,
  // giving 8589934 s and 592 over.
  for (const Case& c : {Case{1.0f, 1001, 1, 1}, Case{8.0f, 1000, 8, 0}, Case{2.0f, 499, 0, 998},
                        Case{4.0f, 0x80000000u, 8589934, 592}}) {
    // These three calls must leave no carry from the case before: with its 1 ms kept, the second
    // case would end with a carry of 1 instead of 0.
    clock().SetElapsed(CTimeSpan(0));
    clock().SetRate(c.rate);
    clock().Start();
    Reader r;
    r.tick = ms->now;
    ms->now += c.realMs;
    Tick(r);
    EXPECT_EQ(clock().GetElapsed().GetTotalSeconds(), c.seconds) << c.rate;
    EXPECT_EQ(clock().GetCarry(), c.carry) << c.rate;
    EXPECT_EQ(r.elapsed.GetTotalSeconds(), c.seconds);
  }
}

TEST_F(ClockTest, SecondCallInTheSameMillisecondLeavesTheCallerAlone) {
  clock().Start();
  Reader r;
  r.tick = ms->now;
  ms->now += 700;
  Tick(r);
  EXPECT_EQ(r.scaled, 700);
  EXPECT_EQ(r.carry, 700);
  const uint32_t tick = r.tick;
  r.seconds = 5;
  Tick(r);
  // -99 marks a call with no new millisecond since the reader's tick. Seconds are cleared, but
  // carry and tick stay, so nothing is lost or counted twice.
  EXPECT_EQ(r.scaled, -99);
  EXPECT_EQ(r.seconds, 0);
  EXPECT_EQ(r.carry, 700);
  EXPECT_EQ(r.tick, tick);

  // The services' readers take it as no time.
  CTimeSpan elapsed;
  uint32_t scaled = 1;
  uint32_t carry = 700;
  uint32_t last = ms->now;
  int seconds = 1;
  app.ReadClock(&elapsed, &scaled, &carry, &last, &seconds);
  EXPECT_EQ(scaled, 0u);
  EXPECT_EQ(seconds, 0);
  EXPECT_EQ(carry, 700u);
}

TEST_F(ClockTest, CounterWrapBetweenTicks) {
  ms->now = 0xFFFFFF00u;
  clock().SetRate(8.0f);
  clock().Start();
  Reader r;
  r.tick = ms->now;
  ms->now += 0x200u;  // wraps: 512 ms later
  Tick(r);
  // 512 ms at rate 8 are 4096 scaled milliseconds: 4 s and 96 over.
  EXPECT_EQ(r.scaled, 4096);
  EXPECT_EQ(r.seconds, 4);
  EXPECT_EQ(r.carry, 96);
  EXPECT_EQ(clock().GetElapsed().GetTotalSeconds(), 4);
  EXPECT_EQ(clock().GetCarry(), 96);
}

TEST_F(ClockTest, CallersKeepTheirOwnCarries) {
  clock().SetElapsed(CTimeSpan(50));
  clock().SetRate(2.0f);
  clock().Start();
  Reader a, b;
  struct Step {
    uint32_t advance;
    Reader* reader;
    int scaled;
    int seconds;
    int carry;
    int64_t elapsed;
  } steps[] = {
      // A reader that never read counts only from the start of the run.
      {300, &a, 600, 0, 600, 50}, {300, &a, 600, 1, 200, 51},  {0, &b, 1200, 1, 200, 51},
      {100, &b, 200, 0, 400, 51}, {450, &a, 1100, 1, 300, 52},
  };
  // In the last step reader a was last served 550 ms ago, so it gets 1100; with its carry of 200
  // that is 1 s and 300 over. In the third step b still gets its full time although a has read in
  // that same millisecond.
  for (const Step& s : steps) {
    ms->now += s.advance;
    Tick(*s.reader);
    EXPECT_EQ(s.reader->scaled, s.scaled);
    EXPECT_EQ(s.reader->seconds, s.seconds);
    EXPECT_EQ(s.reader->carry, s.carry);
    EXPECT_EQ(s.reader->tick, ms->now);
    EXPECT_EQ(s.reader->elapsed.GetTotalSeconds(), s.elapsed);
  }

  // Standing still passes no time, and the pause never counts afterwards.
  clock().Stop();
  ms->now += 90000;
  Tick(a);
  // A stopped clock reports 0, not the -99 of a repeated call.
  EXPECT_EQ(a.scaled, 0);
  EXPECT_EQ(a.seconds, 0);
  EXPECT_EQ(clock().GetElapsed().GetTotalSeconds(), 52);
  ms->now += 5000;
  clock().Start();
  ms->now += 250;
  Tick(b);
  // Only the 250 ms since the restart count at rate 2. The 450 ms that b had not read before the
  // stop are not made up, but its carry of 400 stays and grows to 900.
  EXPECT_EQ(b.scaled, 500);
  EXPECT_EQ(b.elapsed.GetTotalSeconds(), 52);

  // A rate other than the four is taken as its whole number.
  clock().SetRate(3.0f);
  ms->now += 700;
  Tick(b);
  EXPECT_EQ(b.scaled, 2100);
  EXPECT_EQ(b.seconds, 3);  // 900 carried + 2100
  EXPECT_EQ(b.carry, 0);
}

TEST_F(ClockTest, WindowTexts) {
  clock().SetBaseTime(CTime(2011, 4, 3, 7, 5, 0));
  clock().SetElapsed(CTimeSpan(1, 2, 3, 4));
  clock().RefreshWindow();
  EXPECT_EQ(clock().Window().elapsedText, "Day 1, 02:03:04");
  // The start of 3 April 07:05:00 plus 1 day 02:03:04 is 4 April 09:08:04; the text leaves out the
  // seconds.
  EXPECT_EQ(clock().Window().gameTimeText, "040908APR11");
  EXPECT_EQ(clock().GetCurrentTime(), CTime(2011, 4, 4, 9, 8, 4));

  struct Speed {
    float rate;
    const char* text;
  };
  // A rate of 1 shows nothing, and one other than 1, 2 or 4 shows "8X", while the window's own
  // rate stays 3.
  for (const Speed& s :
       {Speed{2.0f, "2X"}, Speed{1.0f, ""}, Speed{4.0f, "4X"}, Speed{8.0f, "8X"}, Speed{3.0f, "8X"}}) {
    clock().SetRate(s.rate);
    EXPECT_EQ(clock().Window().speedText, s.text) << s.rate;
    EXPECT_EQ(clock().Window().rate, s.rate);
  }
}

TEST(DateTimeGroup, MonthDayHourMinuteAndYear) {
  EXPECT_EQ(FormatDateTimeGroup(CTime(2011, 4, 3, 7, 5, 0), ""), "030705APR11");
  EXPECT_EQ(FormatDateTimeGroup(CTime(2011, 4, 3, 7, 5, 0), "2035"), "030705APR2035");
  EXPECT_EQ(FormatDateTimeGroup(CTime(1999, 12, 31, 23, 59, 0), ""), "312359DEC99");
  EXPECT_EQ(FormatDateTimeGroup(CTime(2000, 1, 1, 0, 0, 0), ""), "010000JAN00");

  qor::testing::FakeApp app;
  app.State().gameYear = "2035";
  // Without a second argument the year text comes from the application's state.
  EXPECT_EQ(FormatDateTimeGroup(CTime(2011, 4, 3, 7, 5, 0)), "030705APR2035");
  app.GetScenarioClock().SetBaseTime(CTime(2011, 4, 3, 7, 5, 0));
  EXPECT_EQ(app.GetScenarioClock().GetGameTimeText(), "030705APR2035");
}

TEST_F(ClockTest, DisplayAndDeploymentPhase) {
  qor::testing::FakeApp fresh;  // the fake starts with the display on
  EXPECT_TRUE(fresh.IsClockDisplayOn());
  // Show and hide return whether they changed anything, so repeating either gives false.
  EXPECT_TRUE(fresh.HideClockWindow());
  EXPECT_FALSE(fresh.HideClockWindow());
  EXPECT_FALSE(fresh.IsClockDisplayOn());
  EXPECT_TRUE(fresh.ShowClockWindow());
  EXPECT_FALSE(fresh.ShowClockWindow());
  EXPECT_TRUE(fresh.GetScenarioClock().Window().windowOpen);

  // "[no clock dialog]" keeps the window away; the shown flag still works.
  fresh.HideClockWindow();
  fresh.GetSettings().Set("[no clock dialog]", "TRUE");
  EXPECT_TRUE(fresh.ShowClockWindow());
  EXPECT_TRUE(fresh.IsClockDisplayOn());
  EXPECT_FALSE(fresh.GetScenarioClock().Window().windowOpen);

  // Deployment: stopped at elapsed 0 only.
  EXPECT_TRUE(fresh.IsDeploymentPhase());
  fresh.StartScenarioClock();
  EXPECT_FALSE(fresh.IsDeploymentPhase());
  fresh.StopScenarioClock();
  EXPECT_TRUE(fresh.IsDeploymentPhase());
  // The clock is still stopped here; the elapsed second alone ends the phase, and Reset brings it
  // back.
  fresh.GetScenarioClock().SetElapsed(CTimeSpan(1));
  EXPECT_FALSE(fresh.IsDeploymentPhase());
  fresh.GetScenarioClock().Reset();
  EXPECT_TRUE(fresh.IsDeploymentPhase());
}

}  // namespace
