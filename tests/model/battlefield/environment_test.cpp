/*
 * Checks CQorEnvironment with a fake app supplying the clock, folders, dialogs and messages. Time
 * goes in through the app's base time and elapsed time; results are read from the environment's
 * fields, from what the app recorded, or from the bytes of the stored record. Comparing stored
 * bytes lets the round-trip and damaged-file tests notice changes in fields they do not name.
 * FillSample supplies the environment for those tests, so its event order and values must stay in
 * step with their expectations.
 */
#include "model/battlefield/environment.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/testing/fake_app.h"
#include "model/battlefield/weather_event.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/scenario/event_array.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::LoadRecord;
using qor::testing::PutU16;
using qor::testing::ReadBytes;
using qor::testing::StoreRecord;
using qor::testing::WriteBytes;

void SetTimeOfDay(FakeApp& app, int hour, int minute) {
  app.SetBaseTime(CTime(2026, 6, 1, hour, minute, 0));
  app.SetElapsed(CTimeSpan(0));
}

// The cases sit around the default limits of 6:00, 7:00, 18:00 and 19:00. A phase begins on its
// own minute: 5:59 is still night and 6:00 is already BMNT. The night flag stays set through both
// twilights, although the light factor there is 0.5.
TEST(Environment, DayPhasesWithDefaultLightTimes) {
  FakeApp app;
  CQorEnvironment env;
  struct Case {
    int hour, minute;
    float light;
    const char* phase;
    bool night;
    int illumination;
  } cases[] = {
      {0, 0, 0.1f, "NIGHT", true, 0},   {5, 59, 0.1f, "NIGHT", true, 0}, {6, 0, 0.5f, "BMNT", true, 200},
      {6, 59, 0.5f, "BMNT", true, 200}, {7, 0, 1.0f, "", false, 0},      {17, 59, 1.0f, "", false, 0},
      {18, 0, 0.5f, "EENT", true, 200}, {19, 0, 0.1f, "NIGHT", true, 0}, {23, 59, 0.1f, "NIGHT", true, 0},
  };
  for (const Case& c : cases) {
    // Daytime is expected to give an empty text, so an old text has to be there first to show that
    // DayPhase overwrites it.
    app.SetClockPhaseText("stale");
    SetTimeOfDay(app, c.hour, c.minute);
    EXPECT_EQ(env.DayPhase(), 1);
    EXPECT_EQ(env.GetLightFactor(), c.light) << c.hour << ":" << c.minute;
    EXPECT_EQ(app.GetClockPhaseText(), c.phase) << c.hour << ":" << c.minute;
    EXPECT_EQ(env.m_night, c.night) << c.hour << ":" << c.minute;
    EXPECT_EQ(env.m_illumination, c.illumination) << c.hour << ":" << c.minute;
  }
}

TEST(Environment, DayPhaseUsesElapsedTimeAndSkipsUnreachablePhases) {
  FakeApp app;
  CQorEnvironment env;
  app.SetBaseTime(CTime(2026, 6, 1, 5, 0, 0));
  app.SetElapsed(CTimeSpan(0, 1, 30, 0));  // 06:30
  env.DayPhase();
  EXPECT_EQ(app.GetClockPhaseText(), "BMNT");

  // A sunset after the end of evening twilight skips the evening twilight.
  env.m_sunset = {20, 0};
  // EENT keeps its default of 19:00 here. At 19:30 the sunset has not come, so it is still day; at
  // 20:00 the twilight's end has already passed, so night follows day directly.
  struct Case {
    int hour, minute;
    const char* phase;
  } cases[] = {{18, 30, ""}, {19, 30, ""}, {20, 0, "NIGHT"}};
  for (const Case& c : cases) {
    SetTimeOfDay(app, c.hour, c.minute);
    env.DayPhase();
    EXPECT_EQ(app.GetClockPhaseText(), c.phase) << c.hour << ":" << c.minute;
  }
}

TEST(Environment, DefaultRecordBytes) {
  CQorEnvironment env;
  std::vector<uint8_t> expected;
  PutU16(expected, 0);    // no events
  expected.push_back(0);  // name
  expected.push_back(0);  // second text
  PutU16(expected, 0);    // night
  PutU16(expected, 70);
  PutU16(expected, 50);
  for (int i = 0; i < 8; ++i) expected.push_back(0);  // wind speed and direction
  PutU16(expected, 0);                                // moon
  PutU16(expected, 0);                                // illumination
  // The hours are stored as BMNT, sunrise, EENT, sunset, which puts 19 before 18. Four zero words
  // follow for the minutes.
  for (int h : {6, 7, 19, 18}) PutU16(expected, static_cast<uint16_t>(h));
  for (int i = 0; i < 4; ++i) PutU16(expected, 0);
  EXPECT_EQ(StoreRecord(env), expected);
}

// An environment with weather events and training levels, every field set.
void FillSample(CQorEnvironment& env) {
  env.m_name = "desert.env";
  env.m_secondText = "carried";
  env.m_night = true;
  env.m_temperature = -10;
  env.m_humidity = 85;
  env.m_windSpeed = 7.5f;
  env.m_windDirection = 1.25f;
  env.m_moonUp = true;
  env.m_illumination = 35;
  env.m_bmnt = {5, 15};
  env.m_sunrise = {6, 5};
  env.m_eent = {20, 45};
  env.m_sunset = {19, 50};
  auto rain = std::make_unique<CWeatherEvent>();
  rain->m_name = "Rain";
  rain->m_reportText = "Heavy rain.";
  rain->m_start = CTimeSpan(0, 0, 10, 0);
  rain->m_stop = CTimeSpan(0, 0, 20, 0);
  rain->m_moveReduction = 0.8f;
  rain->m_waterMoveReduction = 0.3f;
  env.GetEvents()->Add(std::move(rain));
  auto green = std::make_unique<CTrainingLevelTaskOrgArray>();
  green->m_name = "Green";
  green->m_side = 1;
  green->Add(std::make_unique<CTaskOrg>(4, 1));
  green->Add(std::make_unique<CHierarchyTaskOrg>(0, 0, "2nd Plt"));
  green->m_factors[5] = 0.75f;
  env.GetEvents()->Add(std::move(green));
  auto fog = std::make_unique<CWeatherEvent>();
  fog->m_name = "Fog";
  fog->m_start = CTimeSpan(0, 1, 0, 0);
  fog->m_stop = CTimeSpan(0, 2, 0, 0);
  env.GetEvents()->Add(std::move(fog));
  // The last event keeps its defaults, so the record also covers a training list without entries.
  // The events now stand as Rain 0, Green 1, Fog 2 and this one 3.
  env.GetEvents()->Add(std::make_unique<CTrainingLevelTaskOrgArray>());
}

TEST(Environment, RecordRoundTripsByteForByte) {
  CQorEnvironment env;
  FillSample(env);
  std::vector<uint8_t> bytes = StoreRecord(env);

  CQorEnvironment back;
  LoadRecord(back, bytes);
  // A field missing from both storing and loading would still give equal bytes, which is why a few
  // values are also checked directly below.
  EXPECT_EQ(StoreRecord(back), bytes);
  EXPECT_EQ(back.m_temperature, -10);
  EXPECT_EQ(back.m_sunset.minute, 50);
  ASSERT_EQ(back.GetEvents()->GetSize(), 4);
  EXPECT_EQ(back.GetEvents()->FindRule("Fog"), 2);
  EXPECT_FLOAT_EQ(back.GetTrainingFactor(4, 1, 1, CTrainingLevelTaskOrgArray::kDirectFire), 0.75f);
}

class EnvironmentFile : public ::testing::Test {
 protected:
  void SetUp() override {
    m_app.UseTempBase();
    CQorEnvironment env;
    FillSample(env);
    m_bytes = StoreRecord(env);
    WriteBytes(m_app.GetFolders().Data() / "Desert.ENV", m_bytes);
  }
  FakeApp m_app;
  std::vector<uint8_t> m_bytes;
};

TEST_F(EnvironmentFile, LoadsByNameAndKeepsTheFileName) {
  CQorEnvironment env;
  // Starts from another current folder, so the last check shows that the load itself switched to
  // the data folder.
  m_app.GetFolders().SetCurrentToSave();
  EXPECT_EQ(env.LoadFile("desert.env"), 1);  // data folder, any case
  // The record holds "desert.env", and the same spelling was asked for; the name as spelled on
  // disk replaces both.
  EXPECT_EQ(env.m_name, "Desert.ENV");
  EXPECT_EQ(env.GetEvents()->GetSize(), 4);
  EXPECT_TRUE(m_app.fileDialogs.empty());
  EXPECT_EQ(m_app.GetFolders().Current(), m_app.GetFolders().Data());
}

TEST_F(EnvironmentFile, MissingFileAsksAndCancelFails) {
  CQorEnvironment env;
  EXPECT_EQ(env.LoadFile("missing.env"), 0);
  ASSERT_EQ(m_app.fileDialogs.size(), 1u);
  EXPECT_TRUE(m_app.fileDialogs[0].open);
  EXPECT_EQ(m_app.fileDialogs[0].defaultExt, "env");
  EXPECT_EQ(m_app.fileDialogs[0].initialName, "*.env");
  EXPECT_EQ(env.GetEvents()->GetSize(), 0);

  // A name that would leave the data folder does not open: the dialog asks.
  WriteBytes(m_app.GetFolders().Base() / "outside.env", m_bytes);
  // The file outside holds a valid record too, so a return of 1 proves little. The second dialog
  // and the name Desert.ENV show that the answer was loaded instead.
  m_app.AnswerFileDialogs({(m_app.GetFolders().Data() / "Desert.ENV").string()});
  EXPECT_EQ(env.LoadFile("..\\outside.env"), 1);
  EXPECT_EQ(m_app.fileDialogs.size(), 2u);
  EXPECT_EQ(env.m_name, "Desert.ENV");
  EXPECT_EQ(env.GetEvents()->GetSize(), 4);
}

// Every truncation, and damaged class records and counts, fail the load with
// the archive's error shown and leave the environment that was loaded untouched.
TEST_F(EnvironmentFile, DamagedFilesFailCleanly) {
  std::vector<std::vector<uint8_t>> damaged;
  // Runs from the empty file to one byte short of the full record, which would load.
  for (size_t n = 0; n < m_bytes.size(); ++n) damaged.emplace_back(m_bytes.begin(), m_bytes.begin() + n);
  auto replaced = [&](const char* from, const char* to) {
    std::vector<uint8_t> b = m_bytes;
    auto it = std::search(b.begin(), b.end(), from, from + std::strlen(from));
    EXPECT_NE(it, b.end()) << from;
    // Overwrites in place, so the new name must be as long as the old one; the X padding brings
    // the second to 26 characters. A longer one would run into the bytes after the name.
    if (it != b.end()) std::memcpy(&*it, to, std::strlen(to));
    return b;
  };
  damaged.push_back(replaced("CWeatherEvent", "CWeatherEvenX"));  // unknown class
  damaged.push_back(replaced("CTrainingLevelTaskOrgArray", "CRuleForceColorXXXXXXXXXXX"));
  {
    std::vector<uint8_t> b = m_bytes;
    b[0] = 0xF0;  // event count beyond the bytes left
    damaged.push_back(b);
  }
  {
    std::vector<uint8_t> b = m_bytes;
    b[4] = 2;  // schema of the first class record
    damaged.push_back(b);
  }

  CQorEnvironment env;
  ASSERT_EQ(env.LoadFile("desert.env"), 1);
  // One environment serves the whole loop, so anything a failed load left behind would show in the
  // comparison with these bytes.
  const std::vector<uint8_t> loaded = StoreRecord(env);
  for (size_t i = 0; i < damaged.size(); ++i) {
    WriteBytes(m_app.GetFolders().Data() / "Desert.ENV", damaged[i]);
    m_app.messages.clear();
    EXPECT_EQ(env.LoadFile("desert.env"), 0) << "case " << i;
    ASSERT_EQ(m_app.messages.size(), 1u) << "case " << i;
    EXPECT_EQ(m_app.messages[0].caption, "Error!");
    EXPECT_NE(m_app.messages[0].text.find("Desert.ENV"), std::string::npos) << m_app.messages[0].text;
    EXPECT_TRUE(StoreRecord(env) == loaded) << "case " << i;
  }
  EXPECT_TRUE(m_app.fileDialogs.empty());
}

TEST(Environment, CheckEventsReportsWeatherOnce) {
  FakeApp app;
  CQorEnvironment env;
  auto w = std::make_unique<CWeatherEvent>();
  w->m_name = "Dust";
  w->m_reportText = "Dust storm.";
  w->m_start = CTimeSpan(0, 0, 10, 0);
  w->m_stop = CTimeSpan(0, 0, 20, 0);
  env.GetEvents()->Add(std::move(w));
  // The event runs from 600 to 1200 seconds. Several of these steps lie inside that span, yet one
  // notice is expected. At 1200 the event is still listed; it goes at 1201.
  for (int s : {599, 600, 601, 900, 1200}) {
    app.SetElapsed(CTimeSpan(s));
    EXPECT_EQ(env.CheckEvents(nullptr, nullptr, nullptr, nullptr, nullptr), 1);
  }
  ASSERT_EQ(app.notices.size(), 1u);
  EXPECT_EQ(app.notices[0].body, "Dust storm.");
  EXPECT_EQ(env.GetEvents()->GetSize(), 1);
  app.SetElapsed(CTimeSpan(1201));
  env.CheckEvents(nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(env.GetEvents()->GetSize(), 0);
}

}  // namespace
