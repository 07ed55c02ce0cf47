#include "game/app/box_clock_hold.h"

#include "game/app/qor_app.h"

namespace qor {

PassBoxClockHold::PassBoxClockHold(QorApp& app) {
  if (!app.IsClockRunning() || (!app.Loop().IsInPass() && !app.Document().IsPassRunning())) return;
  m_app = &app;
  app.StopScenarioClock();
}

PassBoxClockHold::~PassBoxClockHold() {
  // Started again from now: the time the box stood does not count, for the
  // clock nor for the lists that read it. What the answer does next (the
  // end of the mission stops the clock) comes after.
  if (m_app && !m_app->IsClockRunning()) m_app->StartScenarioClock();
}

void QorApp::ModalBoxOpened() { m_boxHolds.push_back(std::make_unique<PassBoxClockHold>(*this)); }

void QorApp::ModalBoxClosed() {
  if (!m_boxHolds.empty()) m_boxHolds.pop_back();
}

}  // namespace qor
