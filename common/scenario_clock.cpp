/*
 * Turns the host's millisecond counter into scenario time. Tick multiplies the gap since the last
 * call by the whole-number rate, adds full seconds to the elapsed time and keeps the rest; from
 * the same reading it also serves one caller's own counters. Tick, when it adds a second, and
 * SetRate call RefreshWindow, which puts elapsed time, date-time group and weather name into the
 * window's values. Start must come before Tick for time to advance, and the `now` hook must be
 * set, while the other three may be empty.
 */
#include "common/scenario_clock.h"

#include <utility>

#include "common/app_services.h"

namespace {

std::string Pad2(int64_t v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

// The whole-number compression the counter is multiplied by.
int64_t WholeRate(float rate) {
  // Written as a negation so that a NaN rate also gives 0, as its conversion to an integer would
  // be undefined. Fractions are cut: 2.5 counts as 2, and 0.5 as 0, at which game time does not
  // advance.
  if (!(rate > 0.0f)) return 0;
  if (rate > 1000.0f) return 1000;
  return static_cast<int64_t>(rate);
}

}  // namespace

void CClockWnd::UpdateText(const std::string& gameTime, const std::string& weatherName) {
  weatherText = weatherName;
  gameTimeText = gameTime;
  // Only the four compression rates have a text; another keeps the last one.
  if (rate == 1.0f) {
    speedText.clear();
  } else if (rate == 2.0f) {
    speedText = "2X";
  } else if (rate == 4.0f) {
    speedText = "4X";
  } else if (rate == 8.0f) {
    speedText = "8X";
  }
  elapsedText = elapsed.Format("Day %D, %H:%M:%S");
}

void CClockWnd::Show(bool noClockDialog) {
  if (shown) return;
  shown = true;
  windowOpen = !noClockDialog;
}

void CClockWnd::Hide() {
  if (!shown) return;
  shown = false;
  windowOpen = false;
}

CScenarioClock::CScenarioClock(Hooks hooks) : m_hooks(std::move(hooks)) {}

uint32_t CScenarioClock::Start() {
  m_running = true;
  m_lastTick = m_hooks.now();
  m_startTick = m_lastTick;
  m_carry = 0;
  return m_lastTick;
}

void CScenarioClock::Stop() { m_running = false; }

void CScenarioClock::Tick(CTimeSpan* elapsed, int* scaledMs, int* carry, uint32_t* lastTick,
                          int* wholeSeconds) {
  const uint32_t now = m_hooks.now();
  *wholeSeconds = 0;
  const int64_t r = WholeRate(m_rate);
  if (m_running) {
    // Modulo 2^32, so the counter's wrap still gives the true difference;
    // 64 bits, so no rate and no gap overflows.
    const int64_t ms = r * static_cast<int64_t>(static_cast<uint32_t>(now - m_lastTick)) + m_carry;
    // The part under a second waits for the next call: at rate 4 a gap of 300 ms makes 1200, so
    // one second is added and 200 is carried.
    m_carry = static_cast<int>(ms % 1000);
    m_lastTick = now;
    if (ms >= 1000) {
      m_elapsed += CTimeSpan(ms / 1000);
      RefreshWindow();
    }
  }
  uint32_t real = now - *lastTick;
  if (real == 0) {
    *scaledMs = -99;
  } else {
    // A caller that last read before the clock started counts from the
    // start; while the clock stands still no time passes for anybody.
    if (!m_running) {
      real = 0;
    } else if (real > now - m_startTick) {
      real = now - m_startTick;
    }
    const int64_t s = r * static_cast<int64_t>(real);
    // A negative carry counts as none. The milliseconds reported leave the carry out, while the
    // seconds include it: 700 new and 400 carried report 700 and one second, with 100 left.
    const int64_t total = s + (*carry > 0 ? *carry : 0);
    *scaledMs = static_cast<int>(s > INT32_MAX ? INT32_MAX : s);
    *wholeSeconds = static_cast<int>(total / 1000 > INT32_MAX ? INT32_MAX : total / 1000);
    *carry = static_cast<int>(total % 1000);
    *lastTick = now;
  }
  *elapsed = m_elapsed;
}

void CScenarioClock::SetRate(float rate) {
  m_rate = rate;
  // The window's rate must be set before the refresh, which picks the speed text from it.
  m_window.rate = rate;
  RefreshWindow();
}

std::string CScenarioClock::GetGameTimeText() {
  m_current = m_base + m_elapsed;
  return FormatDateTimeGroup(m_current, m_hooks.gameYear ? m_hooks.gameYear() : std::string());
}

bool CScenarioClock::GetGmtTimeOfDay(int* hour, int* minute, int* second) {
  m_current = m_base + m_elapsed;
  *hour = m_current.GetHour();
  *minute = m_current.GetMinute();
  *second = m_current.GetSecond();
  return true;
}

void CScenarioClock::RefreshWindow() {
  m_window.elapsed = m_elapsed;
  m_window.UpdateText(GetGameTimeText(), m_hooks.weatherName ? m_hooks.weatherName() : std::string());
}

bool CScenarioClock::ToggleWindow() {
  if (m_window.shown) {
    m_window.Hide();
    return false;
  }
  RefreshWindow();
  m_window.Show(m_hooks.noClockDialog && m_hooks.noClockDialog());
  return true;
}

void CScenarioClock::Reset() {
  m_elapsed = CTimeSpan(0);
  m_window.elapsed = CTimeSpan(0);
}

std::string FormatDateTimeGroup(CTime t, const std::string& gameYear) {
  const int month = t.GetMonth() - 1;
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  if (month < 0 || month > 11) return std::string();
  std::string year = gameYear;
  if (year.empty()) {
    // 2011 gives 111 and so "11"; 1999 gives 99 and stays "99".
    const int sinceBase = t.GetYear() - 1900;
    year = Pad2(sinceBase < 100 ? sinceBase : sinceBase - 100);
  }
  return Pad2(t.GetDay()) + Pad2(t.GetHour()) + Pad2(t.GetMinute()) + kMonths[month] + year;
}

std::string FormatDateTimeGroup(CTime t) {
  return FormatDateTimeGroup(t, qor::HasApp() ? qor::App().State().gameYear : std::string());
}
