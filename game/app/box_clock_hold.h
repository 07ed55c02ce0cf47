#pragma once

namespace qor {

class QorApp;

// Made around a modal box: a box raised inside a pass of the real-time loop
// stops the scenario clock while it is up, and the clock runs on when it
// goes, so that the next pass does not count the time the player took to
// answer. A box raised otherwise changes nothing.
class PassBoxClockHold {
 public:
  explicit PassBoxClockHold(QorApp& app);
  ~PassBoxClockHold();
  PassBoxClockHold(const PassBoxClockHold&) = delete;
  PassBoxClockHold& operator=(const PassBoxClockHold&) = delete;

 private:
  QorApp* m_app = nullptr;
};

}  // namespace qor
