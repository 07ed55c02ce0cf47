#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>

namespace qor {

class QorApp;

// The battle in real time. Time > Start ends the deployment phase (asking
// first), starts the clock and the document's run; from then on one pass
// runs each time the event queue is empty, as fast as the machine allows:
// the clock is read, the document stepped, the end of the mission tested
// and the view refreshed. Window events get through during a pass only where
// the document lets one through after each unit. When the clock has stopped
// (Time > Stop, the end of the mission) the loop ends: the deployment phase
// stays over, and a mission that ended shows its results and is quit.
class RealTimeLoop {
 public:
  explicit RealTimeLoop(QorApp& app);

  // Time > Start is available: the clock display on, the clock stopped, no
  // tool mode active and no loop running.
  bool IsStartAllowed() const;
  // Time > Start. True when the clock was started.
  bool OnTimeStart();
  // Time > Stop: the clock stops; the loop ends after its pass.
  void OnTimeStop();

  // One pass followed, when the clock stopped, by the end of the loop; what
  // the event loop runs while the loop is on. False once the loop has ended.
  bool Step();
  // While set, passes run only through Step (tests drive them by hand).
  void SetManualPasses(bool manual) { m_manual = manual; }
  // Called after every pass (tests).
  void SetAfterPass(std::function<void()> hook) { m_afterPass = std::move(hook); }

  bool IsLooping() const { return m_looping; }
  bool IsInPass() const { return m_inPass; }
  int PassCount() const { return m_passes; }

  // The mission ended and its results follow when the loop ends.
  bool IsMissionOver() const { return m_missionOver; }
  void SetMissionOver(bool over) { m_missionOver = over; }
  // Game seconds the end-of-mission test still waits.
  int GetEndTestSuspension() const { return m_suspension; }
  // A new scenario: no mission over, no suspension.
  void ResetMission();

 private:
  void RunPass();
  void EndLoop();
  void EndOfMissionStep(int passSeconds);

  QorApp& m_app;
  QTimer m_timer;
  bool m_looping = false;
  bool m_inPass = false;
  bool m_manual = false;
  int m_passes = 0;
  int m_suspension = 0;
  bool m_missionOver = false;
  uint32_t m_lastTick = 0;
  uint32_t m_carry = 0;
  std::function<void()> m_afterPass;
};

}  // namespace qor
