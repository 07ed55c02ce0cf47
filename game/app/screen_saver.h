#pragma once

#include <cstdint>

namespace qor {

// Keeps the desktop's screen saver and display power saving away while held,
// through the desktop's screen-saver service on the session bus where one
// exists; nothing happens where there is none (or on the offscreen
// platform).
class ScreenSaverInhibitor {
 public:
  ScreenSaverInhibitor() = default;
  ~ScreenSaverInhibitor();
  ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
  ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

  void Hold(bool hold);
  bool IsHeld() const { return m_held; }

 private:
  bool m_held = false;
  uint32_t m_cookie = 0;
  bool m_hasCookie = false;
};

}  // namespace qor
