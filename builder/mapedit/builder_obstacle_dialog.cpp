/*
 * Moves an obstacle's values between the members and the controls, and lets the chosen type decide
 * which fields are open. Opening turns the type code into a button index and the firing time into
 * days, hours, minutes and seconds; OK reads the controls and reverses both. Enabled state is kept
 * as a set of disabled ids.
 */
#include "builder/mapedit/builder_obstacle_dialog.h"

#include "common/date_time.h"

namespace {
constexpr int kCraterSize = 8;
constexpr int kCraterAttitude = 1600;
}  // namespace

void CBuilderObstacleDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Int(kAttitude, m_attitude, 0, 6400);
  dx.Int(kDay, m_day, 0, 100);
  dx.Int(kHour, m_hour, 0, 23);
  dx.Int(kMinute, m_minute, 0, 59);
  dx.Int(kSecond, m_second, 0, 59);
  dx.Int(kLength, m_length, 1, 32767);
  dx.Int(kWidth, m_width, 1, 32767);
  dx.Int(kDensity, m_density, 1, 100);
  dx.Radio(kTypeGroup, m_typeIndex);
}

void CBuilderObstacleDialog::Enable(int id, bool enable) {
  if (enable) {
    m_disabled.erase(id);
  } else {
    m_disabled.insert(id);
  }
}

void CBuilderObstacleDialog::EnableTimeGroup(bool enable) {
  for (int id : {kDayLabel, kDay, kHourLabel, kHour, kMinuteLabel, kMinute, kSecondLabel, kSecond})
    Enable(id, enable);
}

void CBuilderObstacleDialog::OnInitDialog() {
  EnableTimeGroup(false);
  // In attitude-only mode this stays -1, so OnOK matches no button and m_type is left as the
  // caller set it.
  m_typeIndex = -1;
  if (m_attitudeOnly != 0) {
    for (int id : kTypeButtons) Enable(id, false);
    for (int id : {kDensity, kLength, kWidth}) Enable(id, false);
  } else {
    for (int i = 0; i < 4; ++i) {
      if (kTypeCodes[i] == m_type) m_typeIndex = i;
    }
    if (m_type == 4) EnableTimeGroup(true);
  }
  // The same split of a time as the game's obstacle dialog.
  const CTimeSpan time(m_timeToFire);
  m_day = int(time.GetDays());
  m_hour = time.GetHours();
  m_minute = time.GetMinutes();
  m_second = time.GetSeconds();
  UpdateData(false);
}

bool CBuilderObstacleDialog::PressButton(int id) {
  for (int i = 0; i < 4; ++i) {
    if (kTypeButtons[i] != id) continue;
    if (!IsControlEnabled(id)) return false;
    // The group's text is the index of the checked button, not its id: kRoadCrater is stored as
    // "2".
    SetControlText(kTypeGroup, std::to_string(i));
    const bool crater = id == kRoadCrater;
    EnableTimeGroup(crater);
    // A crater's size and attitude are fixed in OnOK, so these fields close just as the time
    // fields open.
    for (int field : {kLength, kWidth, kAttitude}) Enable(field, !crater);
    return true;
  }
  return false;
}

bool CBuilderObstacleDialog::OnOK() {
  if (!UpdateData(true)) return false;
  // Tested in this order, as the buttons were read.
  for (int i : {0, 3, 1, 2}) {
    if (m_typeIndex != i) continue;
    m_type = kTypeCodes[i];
    if (m_type == 4) {
      // Replaces whatever was read from the closed fields.
      m_length = kCraterSize;
      m_width = kCraterSize;
      m_attitude = kCraterAttitude;
    }
  }
  // The reverse of the split in OnInitDialog: 1 day, 2 hours, 3 minutes and 4 seconds give 86400 +
  // 7200 + 180 + 4 = 93784.
  m_timeToFire = m_second + m_minute * 60 + m_hour * 3600 + m_day * 86400;
  return true;
}
