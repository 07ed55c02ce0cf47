/*
 * Drives the battle with a zero-interval timer whose timeouts call Step. OnTimeStart sets up the
 * clock and the run, then turns the loop on; each Step runs one RunPass while the clock runs and
 * calls EndLoop as soon as it finds the clock stopped. Stopping is therefore indirect: OnTimeStop
 * and EndOfMissionStep only stop the clock, and the next check in Step winds the loop up. m_inPass
 * keeps passes from nesting, and m_missionOver carries the verdict from the end-of-mission test to
 * EndLoop.
 */
#include "game/app/real_time_loop.h"

#include <algorithm>
#include <string>

#include "common/first_passes.h"
#include "game/app/game_view.h"
#include "game/app/qor_app.h"
#include "game/multiplayer/game_session.h"
#include "model/equipment/sound_manager.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"

namespace qor {

RealTimeLoop::RealTimeLoop(QorApp& app) : m_app(app) {
  // A zero timer fires whenever the event queue is empty.
  m_timer.setInterval(0);
  QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
    // A pass that let an event through is still running: never nest.
    if (!m_inPass && !m_manual) Step();
  });
}

// With no view there is no tool mode to wait for, so a missing view counts as idle.
bool RealTimeLoop::IsStartAllowed() const {
  GameView* view = m_app.View();
  return !m_looping && m_app.IsClockDisplayOn() && !m_app.IsClockRunning() &&
         (!view || view->IsToolModeIdle());
}

bool RealTimeLoop::OnTimeStart() {
  if (!IsStartAllowed()) return false;
  CQorDoc& doc = m_app.Document();
  if (CQorOpord* opord = doc.GetOpord()) opord->HideOrder();
  AppState& state = m_app.State();
  // Null in a single-player game even if a session object exists, so the session branches below
  // are skipped.
  GameSession* session = state.multiplayerSession ? m_app.Session() : nullptr;
  // A start accepted from a peer asks nothing more.
  const bool agreed = session && session->Session().m_startAgreed;
  if (m_app.IsDeploymentPhase()) {
    if (!agreed &&
        m_app.MessageBox("Starting the clock will end\r\nthe deployment phase.\r\nYou will not be able to "
                         "drag move\r\nunits, obstacles, or dug positions.\r\nDo you wish to continue?",
                         "Warning!", MsgButtons::YesNo, MsgIcon::Warning) != MsgResult::Yes) {
      return false;
    }
    BeginFirstPasses(state);
  }
  if (GameView* view = m_app.View()) {
    view->CancelToolModes();
    view->ClearGroupSelection();
  }
  if (doc.GetHoles() && doc.GetUnits()) doc.GetHoles()->AssignUnitsToHoles(doc.GetUnits(), doc.GetDatabase());
  // The session can still refuse here, before the clock, the run or m_looping has been touched.
  if (session && !session->BeforeClockStart()) return false;
  m_suspension = 0;
  // The same start tick goes to the document and to m_lastTick, and the carry is zeroed, so the
  // first ReadClock measures from this start and not from an earlier run.
  const uint32_t start = m_app.GetScenarioClock().Start();
  doc.StartRun(start);
  m_lastTick = start;
  m_carry = 0;
  if (CSoundManager* sound = GetSoundManager()) sound->PlayPickSound();
  m_looping = true;
  m_app.HoldScreenSaver(true);
  m_app.UpdateFrame();
  // With manual passes the timer stays off, and the loop advances only when Step is called
  // directly.
  if (!m_manual) m_timer.start();
  return true;
}

// Doesn't end the loop itself: m_looping stays true until Step sees the stopped clock and calls
// EndLoop.
void RealTimeLoop::OnTimeStop() {
  if (GameSession* session = m_app.Session(); session && m_app.State().multiplayerSession)
    session->OnClockStopped();
  m_app.StopScenarioClock();
  m_app.UpdateFrame();
}

bool RealTimeLoop::Step() {
  // A call made from inside a pass returns here without doing anything, which also covers direct
  // callers that bypass the timer's own check.
  if (!m_looping || m_inPass) return m_looping;
  if (m_app.IsClockRunning()) RunPass();
  // The clock is tested again because the pass may have stopped it; the loop then ends in this
  // same step. If it was stopped between steps, no further pass runs.
  if (!m_app.IsClockRunning()) EndLoop();
  m_app.RunHeldCommands();
  return m_looping;
}

void RealTimeLoop::RunPass() {
  m_inPass = true;
  CQorDoc& doc = m_app.Document();
  GameView* view = m_app.View();
  CTimeSpan elapsed;
  uint32_t scaled = 0;
  int seconds = 0;
  // m_carry and m_lastTick are handed in by address because they must outlive the pass; seconds
  // later shortens the wait in EndOfMissionStep.
  m_app.ReadClock(&elapsed, &scaled, &m_carry, &m_lastTick, &seconds);
  AppState& state = m_app.State();
  GameSession* session = state.multiplayerSession ? m_app.Session() : nullptr;
  if (session) session->Session().ClearPassFlags();
  CountFirstPass(state);
  // -99 means no unit is selected, and the values stay so when there is no view.
  int index = -99;
  int plan = -99;
  int side = -99;
  if (view) view->GetSelectedUnit(&index, &plan, &side);
  doc.StepEnvironment();
  if (doc.StepSimulation(index, plan, side) && view) view->OnSelectedPathAdvanced();
  if (view) view->RefreshSelectedPath();
  CUnitRefArray* enemy = nullptr;
  CUnitRefArray* neutral = nullptr;
  doc.RebuildSideLists(&enemy, &neutral);
  if (view) view->TakeSideLists(enemy, neutral);
  doc.StepDetection();
  doc.StepEngagement();
  if (view) {
    // Read again because the steps since the first reading may have changed the selection; index
    // -99 skips the lookup.
    view->GetSelectedUnit(&index, &plan, &side);
    CQorUnits* units = doc.GetUnits();
    const CUnit* selected = units && index != -99 ? units->GetUnit(index, plan, side) : nullptr;
    if (selected && selected->IsUnavailable(0)) view->DropSelectedUnit();
  }
  doc.StepAIIndirectFire();
  doc.PostPendingSpotReport();
  // Comes before the peers' step: a mission ended here stops the clock, and PeersStep is then
  // skipped.
  EndOfMissionStep(seconds);
  // The other players: gone players end the mission, the others' messages
  // come in.
  if (session && m_app.IsClockRunning()) session->PeersStep();
  ++m_passes;
  if (view) view->Refresh();
  m_app.UpdateFrame();
  // Cleared before the hook runs, so the hook sees the pass as finished.
  m_inPass = false;
  if (m_afterPass) m_afterPass();
}

// Judges the mission unless a wait is pending. The wait counts down by the pass's seconds and
// never goes below zero: with 5 left, a pass of 8 gives max(0, -3) = 0. That pass still returns
// early, so the test resumes on the following one.
void RealTimeLoop::EndOfMissionStep(int passSeconds) {
  if (m_suspension > 0) {
    m_suspension = std::max(0, m_suspension - passSeconds);
    return;
  }
  const AppState& state = m_app.State();
  GameSession* session = state.multiplayerSession ? m_app.Session() : nullptr;
  if (state.multiplayerSession) {
    // Only the server commanding the friendly side judges the mission.
    if (!session || !m_app.IsSessionServer() || m_app.IsPlayingEnemy()) return;
    int won = 0;
    const bool ended = m_app.Document().CheckMissionEnd(&won, m_app.GetElapsedGameTime()) != 0;
    // Called whether or not the mission has ended; in multiplayer the session handles the result,
    // and neither the question nor m_missionOver below is reached.
    session->EndOfMissionStep(ended, won != 0);
    return;
  }
  int won = 0;
  if (!m_app.Document().CheckMissionEnd(&won, m_app.GetElapsedGameTime())) return;
  const std::string text =
      std::string("The mission is over.\r\n") +
      (won ? "All mission objectives successfully completed.\r\n" : "Mission objectives not met.\r\n") +
      "Do you wish to continue?";
  if (m_app.MessageBox(text, "Attention", MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes) {
    // Continuing puts the test off for 300 game seconds; otherwise the same question could return
    // on the next pass.
    m_suspension = 300;
    return;
  }
  // The results wait for EndLoop, which Step calls once this pass has returned.
  m_missionOver = true;
  m_app.StopScenarioClock();
}

void RealTimeLoop::EndLoop() {
  m_timer.stop();
  // Cleared before the results and the quit below, so the loop already counts as ended while they
  // run.
  m_looping = false;
  m_app.HoldScreenSaver(false);
  CScenarioClock& clock = m_app.GetScenarioClock();
  // Even a run shorter than a game second ends the deployment phase.
  if (clock.GetElapsed().GetTotalSeconds() == 0) clock.SetElapsed(CTimeSpan(1));
  clock.RefreshWindow();
  m_app.RefreshActiveView();
  m_app.UpdateFrame();
  if (m_missionOver) {
    CQorDoc& doc = m_app.Document();
    doc.SetModifiedFlag(false);
    doc.ShowMissionResults(m_app.GetElapsedGameTime(), true);
    m_app.OnQuitMission();
  }
}

// m_missionOver outlasts EndLoop, so it has to be cleared here, or the next run's end would show
// results and quit again.
void RealTimeLoop::ResetMission() {
  m_missionOver = false;
  m_suspension = 0;
  MirrorFirstPasses(m_app.State());
}

}  // namespace qor
