#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/date_time.h"

// What the "Clock" window shows. The window itself belongs to the game's
// windows; these are its values, kept whether or not a window exists.
struct CClockWnd {
  std::string dayPhaseText;  // "BMNT", "EENT", "NIGHT" or empty
  std::string elapsedText;   // "Day %D, %H:%M:%S"
  std::string gameTimeText;  // date-time group
  std::string speedText;     // "", "2X", "4X", "8X"
  std::string weatherText;
  float rate = 1.0f;
  // The clock display is on; set and cleared also while "[no clock dialog]"
  // keeps the window itself away (the status bar shows the clock then).
  bool shown = false;
  // A window would stand on screen: shown and not suppressed.
  bool windowOpen = false;
  CTimeSpan elapsed;

  // Weather, game time, speed and elapsed texts from the clock's values.
  void UpdateText(const std::string& gameTime, const std::string& weatherName);
  void Show(bool noClockDialog);
  void Hide();
};

// Game time: the scenario's base date-time plus whole seconds elapsed,
// advanced from the millisecond counter times the compression rate. Every
// caller keeps its own last tick and carried milliseconds, and gets its own
// count of game seconds since its previous call.
class CScenarioClock {
 public:
  // What the clock asks of the application: the millisecond counter, the
  // game-year text, the active scenario's weather name and whether the
  // clock window is suppressed.
  struct Hooks {
    std::function<uint32_t()> now;
    std::function<std::string()> gameYear;
    std::function<std::string()> weatherName;
    std::function<bool()> noClockDialog;
  };

  explicit CScenarioClock(Hooks hooks);

  // Starts the clock; the start tick.
  uint32_t Start();
  void Stop();
  // Advances the clock and serves one caller's counters: its game
  // milliseconds since its last call (-99 when none passed: its counters
  // then stay as they are) and the whole game seconds these and its carry
  // make. Time while the clock stands still, and before it last started,
  // never counts.
  void Tick(CTimeSpan* elapsed, int* scaledMs, int* carry, uint32_t* lastTick, int* wholeSeconds);
  void SetRate(float rate);
  float GetRate() const { return m_rate; }
  // Game time as a date-time group; stored as the current time.
  std::string GetGameTimeText();
  // Game time broken down in UTC; stored as the current time.
  bool GetGmtTimeOfDay(int* hour, int* minute, int* second);
  void RefreshWindow();
  // Hides a shown window (false) or refreshes and shows it (true).
  bool ToggleWindow();
  // Elapsed time back to 0.
  void Reset();

  bool IsRunning() const { return m_running; }
  CTime GetBaseTime() const { return m_base; }
  void SetBaseTime(CTime t) { m_base = t; }
  CTimeSpan GetElapsed() const { return m_elapsed; }
  void SetElapsed(CTimeSpan s) { m_elapsed = s; }
  CTime GetGameTime() const { return m_base + m_elapsed; }
  CTime GetCurrentTime() const { return m_current; }
  int GetCarry() const { return m_carry; }
  uint32_t GetLastTick() const { return m_lastTick; }
  CClockWnd& Window() { return m_window; }
  const CClockWnd& Window() const { return m_window; }

 private:
  Hooks m_hooks;
  float m_rate = 1.0f;
  CTimeSpan m_elapsed;
  CTime m_current;
  CClockWnd m_window;
  int m_carry = 0;
  uint32_t m_lastTick = 0;
  bool m_running = false;
  uint32_t m_startTick = 0;
  CTime m_base;
};

// A date-time group such as "030705APR11": day, hour and minute, the month's
// three letters and the year, the game-year text in its place when set.
std::string FormatDateTimeGroup(CTime t, const std::string& gameYear);
// The same with the running application's game-year text.
std::string FormatDateTimeGroup(CTime t);
