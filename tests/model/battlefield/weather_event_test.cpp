/*
 * Checks a weather event against a clock that the tests set themselves. The fixture holds an event
 * in force from 10 to 20 minutes of elapsed time; the timing and factor tests move the clock with
 * At and then ask the event, which reaches the clock through the FakeApp and not through a
 * parameter. A reduction of -99.0 means that none is given. The last two tests leave the clock
 * alone and compare the event with its stored bytes.
 */
#include "model/battlefield/weather_event.h"

#include <gtest/gtest.h>

#include "common/testing/fake_app.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::LoadRecord;
using qor::testing::PutF32;
using qor::testing::PutI32;
using qor::testing::PutStr;
using qor::testing::PutU16;
using qor::testing::StoreRecord;

constexpr int kFixed = CWeatherEvent::kFixedWingBit;
constexpr int kRotary = CWeatherEvent::kRotaryWingBit;
constexpr int kDismount = CWeatherEvent::kDismountBit;

// CTimeSpan takes days first, so Hms(0, 10, 0) is 600 seconds, the number the stored record holds.
CTimeSpan Hms(int h, int m, int s) { return CTimeSpan(0, h, m, s); }

class WeatherEventTest : public ::testing::Test {
 protected:
  // The reductions stay as the event's own constructor sets them; tests rely on -99.0 in those
  // they do not assign.
  WeatherEventTest() {
    m_event.m_start = Hms(0, 10, 0);
    m_event.m_stop = Hms(0, 20, 0);
    m_event.m_name = "Fog";
    m_event.m_reportText = "Fog rolls in from the river.";
  }
  void At(CTimeSpan elapsed) { m_app.SetElapsed(elapsed); }

  FakeApp m_app;
  CWeatherEvent m_event;
};

// The steps share one event and run in time order, because the notice count carries over from step
// to step. Both ends count as active; Report turns to 0 only past the stop, at 20:01.
TEST_F(WeatherEventTest, ActiveAtBothEndsAndReportedOnce) {
  struct Step {
    CTimeSpan elapsed;
    bool active;
    int report;
    size_t notices;
  } steps[] = {
      {Hms(0, 9, 59), false, 1, 0}, {Hms(0, 10, 0), true, 1, 1},  {Hms(0, 15, 0), true, 1, 1},
      {Hms(0, 20, 0), true, 1, 1},  {Hms(0, 20, 1), false, 0, 1},
  };
  for (const Step& s : steps) {
    At(s.elapsed);
    EXPECT_EQ(m_event.IsActive(), s.active) << s.elapsed.GetTotalSeconds();
    EXPECT_EQ(m_event.Report(), s.report) << s.elapsed.GetTotalSeconds();
    EXPECT_EQ(m_app.notices.size(), s.notices) << s.elapsed.GetTotalSeconds();
  }
  ASSERT_EQ(m_app.notices.size(), 1u);
  EXPECT_EQ(m_app.notices[0].title, "Fog");
  EXPECT_EQ(m_app.notices[0].body, "Fog rolls in from the river.");
  EXPECT_EQ(m_app.notices[0].x, -99.0f);
  EXPECT_EQ(m_app.notices[0].y, -99.0f);
}

TEST_F(WeatherEventTest, NothingWhileTheClockDisplayIsOff) {
  m_app.SetClockDisplayOn(false);
  for (CTimeSpan t : {Hms(0, 10, 0), Hms(0, 15, 0), Hms(0, 20, 0)}) {
    At(t);
    EXPECT_FALSE(m_event.IsActive()) << t.GetTotalSeconds();
    EXPECT_EQ(m_event.Report(), 1) << t.GetTotalSeconds();
  }
  At(Hms(1, 0, 0));
  EXPECT_EQ(m_event.Report(), 1);  // not reported as expired either
  EXPECT_EQ(m_event.GetMoveFactor(0, 0, false), -99.0f);
  EXPECT_TRUE(m_app.notices.empty());
}

// Fixed wing is decided first, then rotary wing, then water, then dismount, then the general
// value. So both wing bits together give 0.2, and rotary wing over water gives 0.5, not 0.3.
TEST_F(WeatherEventTest, MoveFactorTable) {
  At(Hms(0, 15, 0));
  m_event.m_moveReduction = 0.5f;
  m_event.m_dismountMoveReduction = 0.7f;
  m_event.m_fixedWingMoveReduction = 0.2f;
  m_event.m_waterMoveReduction = 0.3f;
  // m_rotaryWingMoveReduction stays -99.0: rotary wing takes the general value.
  struct Case {
    int bits;
    bool onWater;
    float expected;
  } cases[] = {
      {kFixed, false, 0.2f}, {kFixed, true, 0.2f},     {kRotary, false, 0.5f},
      {kRotary, true, 0.5f}, {kDismount, false, 0.7f}, {kDismount, true, 0.3f},  // water decides first
      {0x1, true, 0.3f},     {0x1, false, 0.5f},       {kFixed | kRotary, false, 0.2f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(m_event.GetMoveFactor(c.bits, 0, c.onWater), c.expected) << c.bits << " " << c.onWater;
  }
  m_event.m_waterMoveReduction = -99.0f;
  EXPECT_FLOAT_EQ(m_event.GetMoveFactor(kDismount, 0, true), 0.7f);
  // Past the stop at 20 minutes the answer is -99.0, although a general value of 0.5 is set.
  At(Hms(0, 25, 0));
  EXPECT_EQ(m_event.GetMoveFactor(0x1, 0, false), -99.0f);
}

// The view factor is returned, while infrared and night vision come back through the pointers.
// Fixed wing has no value of its own here and takes the general 0.6.
TEST_F(WeatherEventTest, ViewFactorsTable) {
  At(Hms(0, 12, 0));
  m_event.m_viewReduction = 0.6f;
  m_event.m_rotaryWingViewReduction = 0.4f;
  m_event.m_infraredViewReduction = 0.9f;
  struct Case {
    int bits;
    float expected;
  } cases[] = {{0x1, 0.6f}, {kFixed, 0.6f}, {kRotary, 0.4f}};
  for (const Case& c : cases) {
    float ir = 0.0f, nv = 0.0f;
    EXPECT_FLOAT_EQ(m_event.GetViewFactors(c.bits, &ir, &nv), c.expected) << c.bits;
    EXPECT_FLOAT_EQ(ir, 0.9f);
    EXPECT_FLOAT_EQ(nv, -99.0f);
  }
  // Before the start the infrared output must stay as the caller left it, and a null night vision
  // pointer is accepted.
  At(Hms(0, 0, 0));
  float ir = 0.0f;
  EXPECT_EQ(m_event.GetViewFactors(0x1, &ir, nullptr), -99.0f);
  EXPECT_EQ(ir, 0.0f);
}

// Every reduction gets its own value, so a field written out of place shows.
TEST_F(WeatherEventTest, StoredBytesFollowTheRecordLayout) {
  m_event.m_windDirection = -1600;
  m_event.m_windSpeed = 12.5f;
  m_event.m_illumination = 40;
  m_event.m_moveReduction = 0.25f;
  m_event.m_dismountMoveReduction = 0.5f;
  m_event.m_fixedWingMoveReduction = 0.75f;
  m_event.m_rotaryWingMoveReduction = 1.0f;
  m_event.m_waterMoveReduction = 1.25f;
  m_event.m_viewReduction = 1.5f;
  m_event.m_fixedWingViewReduction = 1.75f;
  m_event.m_rotaryWingViewReduction = 2.0f;
  m_event.m_infraredViewReduction = 2.25f;
  m_event.m_nightVisionViewReduction = 2.5f;

  std::vector<uint8_t> expected;
  PutU16(expected, 0);  // the carried list, empty
  PutI32(expected, 600);
  PutI32(expected, 1200);
  PutStr(expected, "Fog");
  PutStr(expected, "Fog rolls in from the river.");
  // The signed direction is stored in 16 bits: 65536 - 1600 = 63936 = 0xF9C0.
  PutU16(expected, 0xF9C0);  // -1600 mils
  PutF32(expected, 12.5f);
  PutU16(expected, 40);
  // Runs from 0.25 to 2.5 in the order the fields are assigned above; these steps are exact in a
  // float.
  for (int i = 1; i <= 10; ++i) PutF32(expected, 0.25f * static_cast<float>(i));
  EXPECT_EQ(StoreRecord(m_event), expected);

  CWeatherEvent back;
  LoadRecord(back, expected);
  EXPECT_EQ(back.m_windDirection, -1600);
  EXPECT_EQ(back.m_rotaryWingMoveReduction, 1.0f);
  EXPECT_EQ(back.m_infraredViewReduction, 2.25f);
}

TEST_F(WeatherEventTest, RecordRoundTripKeepsEveryField) {
  m_event.m_windDirection = -1600;
  m_event.m_windSpeed = 12.5f;
  m_event.m_illumination = 40;
  m_event.m_moveReduction = 0.5f;
  m_event.m_waterMoveReduction = 0.25f;
  m_event.m_nightVisionViewReduction = 0.125f;
  m_event.m_reported = true;
  std::vector<uint8_t> bytes = StoreRecord(m_event);
  // list count, two spans, two strings, 16-bit, float, 16-bit, ten floats
  EXPECT_EQ(bytes.size(), 2u + 8u + (1u + 3u) + (1u + 28u) + 2u + 4u + 2u + 40u);

  CWeatherEvent back;
  LoadRecord(back, bytes);
  EXPECT_EQ(back.m_start, Hms(0, 10, 0));
  EXPECT_EQ(back.m_stop, Hms(0, 20, 0));
  EXPECT_EQ(back.m_windDirection, -1600);
  EXPECT_EQ(back.m_waterMoveReduction, 0.25f);
  EXPECT_EQ(back.m_nightVisionViewReduction, 0.125f);
  EXPECT_FALSE(back.m_reported);  // not stored: an event in force reports again after a load
  // Storing the copy again also covers stored fields not compared by name.
  EXPECT_EQ(StoreRecord(back), bytes);
}

}  // namespace
