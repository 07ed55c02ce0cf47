// The application's own commands: the mission commands (File New, opening
// scenarios and saved games, Restart Mission, Quit Mission, Surrender), the
// clock commands, View > Auto Scroll, Sound, Help and Tutorial, the main
// window's close, and the idle step.
#include <QApplication>
#include <QCursor>
#include <QToolBar>
#include <filesystem>
#include <system_error>

#include "game/app/document_commands.h"
#include "game/app/game_view.h"
#include "game/app/qor_app.h"
#include "game/app/start_menu.h"
#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "game/multiplayer/game_session.h"
#include "game/view/qor_view.h"
#include "model/equipment/sound_manager.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/sync_fire_mission.h"

namespace qor {

namespace {

const char* const kClockRunsText =
    "You must turn off the clock\r\n(with Stop from the Time Menu)\r\nbefore you can quit Qor.";

}  // namespace

void QorApp::RegisterCommands() {
  CommandTable& c = m_frame->Commands();
  using State = CommandTable::State;
  auto stopped = [this] { return State{!IsClockRunning(), false}; };
  auto always = [] { return State{true, false}; };
  c.SetHandler(
      cmd::kStartTime, [this] { m_loop.OnTimeStart(); }, [this] { return State{m_loop.IsStartAllowed()}; });
  c.SetHandler(
      cmd::kStopTime, [this] { m_loop.OnTimeStop(); }, [this] { return State{IsClockRunning()}; });
  const std::pair<int, float> rates[] = {
      {cmd::kRate1, 1.0f}, {cmd::kRate2, 2.0f}, {cmd::kRate4, 4.0f}, {cmd::kRate8, 8.0f}};
  for (auto [id, rate] : rates) {
    c.SetHandler(
        id, [this, rate = rate] { SetCompression(rate); },
        [this, rate = rate] {
          return State{!m_state.multiplayerSession, GetScenarioClock().GetRate() == rate};
        },
        true);
  }
  c.SetHandler(
      cmd::kQuitMission, [this] { OnQuitMission(); }, stopped);
  c.SetHandler(
      cmd::kRestartMission, [this] { OnRestartMission(); }, [this] { return State{CanRestartMission()}; });
  c.SetHandler(
      cmd::kAutoScroll, [this] { OnAutoScroll(); },
      [this] {
        return State{true, m_autoScroll};
      },
      true);
  c.SetHandler(
      cmd::kSound, [this] { OnSound(); },
      [] {
        CSoundManager* sound = GetSoundManager();
        return State{sound != nullptr, sound && sound->IsEnabled()};
      },
      true);
  c.SetHandler(
      cmd::kOnlineHelp, [this] { OnOnlineHelp(); }, always);
  // The framework's help commands (Help Topics, context help, F1) open the
  // tutorial: the game has no help file of its own.
  for (int id : {cmd::kHelp, cmd::kHelpTopics, cmd::kHelpF1, cmd::kHelpFinder, cmd::kDefaultHelp})
    c.SetHandler(
        id, [this] { OnTutorial(); }, always);
  c.SetHandler(
      cmd::kTutorial, [this] { OnTutorial(); }, always);
  c.SetHandler(
      cmd::kAbout, [this] { OnAbout(); }, stopped);
  c.SetHandler(
      cmd::kSurrender, [this] { OnSurrender(); },
      [this] {
        RebuildPassUnitsMenu();
        return State{m_state.multiplayerSession};
      });
  c.SetHandler(
      cmd::kChatLog,
      [this] {
        if (m_session && m_state.multiplayerSession) m_session->ToggleChatWindow();
      },
      [this] {
        const bool session = m_session && m_state.multiplayerSession;
        return State{session, session && m_session->IsChatShown()};
      },
      true);
  RegisterGameFileCommands();
  // The view's and the document's commands of the main menu.
  if (GameView* view = View()) view->RegisterCommands(c);
  RegisterDocumentCommands(c, *this);
  // --- right button and context menus ---
  // The unit, marker and tree menus' commands (the tree posts them here).
  if (GameView* view = View()) {
    if (auto* map = dynamic_cast<CQorView*>(view->Widget())) map->RegisterContextCommands(c);
  }
  RegisterSpotReportCommands();
}

// --- documents -------------------------------------------------------------------------------

bool QorApp::OnFileNew() {
  CQorDoc& doc = Document();
  if (doc.IsPassRunning()) return false;
  if (doc.IsModified() && !doc.SaveModified()) return false;
  doc.OnNewDocument();
  m_loop.ResetMission();
  m_missionOpen = false;
  return true;
}

void QorApp::OpenScenarioFile(const std::string& path) {
  RunWhenNoPass([this, path] {
    // A new document under a running clock would run on in the loop.
    if (IsClockRunning()) {
      MessageBox(kClockRunsText, "Error!", MsgButtons::Ok, MsgIcon::Error);
      return;
    }
    if (!OnFileNew()) return;
    AddToRecentFiles(path);
    m_missionOpen = Document().OnOpenDocument(path);
    m_loop.ResetMission();
    SetCaption();
  });
}

void QorApp::OpenSavedGame(const std::string& path) {
  RunWhenNoPass([this, path] {
    if (IsClockRunning()) return;
    m_missionOpen = false;
    if (LoadSavedGame(Document(), path)) m_missionOpen = true;
    m_loop.ResetMission();
    SetCaption();
  });
}

bool QorApp::CanRestartMission() const {
  const CQorDoc& doc = const_cast<QorApp*>(this)->Document();
  if (!doc.m_loadedFromSave && !doc.IsModified()) return false;
  return !IsClockRunning() && !m_state.multiplayerSession && !m_state.multiplayerSetup;
}

void QorApp::OnRestartMission() {
  RunWhenNoPass([this] {
    if (!CanRestartMission()) return;
    const std::string path = Document().GetPathName();
    if (!OnFileNew()) return;
    Document().SetPathName(path);
    AddToRecentFiles(path);
    if (!Document().OnOpenDocument(path)) {
      OnFileNew();
      if (!RunStartDialog(*this) && m_frame) m_frame->close();
      return;
    }
    m_missionOpen = true;
    m_loop.ResetMission();
    SetCaption();
    if (GetSettings().GetBool("[order in browser]") && Document().GetOpord())
      Document().GetOpord()->ShowOrder();
  });
}

void QorApp::OnQuitMission() {
  RunWhenNoPass([this] {
    if (IsClockRunning()) {
      MessageBox(kClockRunsText, "Error!", MsgButtons::Ok, MsgIcon::Error);
      return;
    }
    CQorDoc& doc = Document();
    if (doc.IsModified() && !m_state.multiplayerSession && !doc.SaveModified()) return;
    if (!m_loop.IsMissionOver()) doc.ShowMissionResults(GetElapsedGameTime(), false);
    StoreViewSettings();
    if (m_session) {
      // The mission is over for this player: the session ends with it.
      m_session->Session().PrepareQuit();
      m_session->Session().QuitSession();
      // The session may be answering a message further up this call: it
      // stays until the program ends.
      m_retiredSessions.push_back(std::move(m_session));
      m_state.multiplayerSession = false;
    }
    OnFileNew();
    if (!RunStartDialog(*this) && m_frame) m_frame->close();
  });
}

void QorApp::OnSurrender() {
  if (!m_state.multiplayerSession) return;
  if (m_session) {
    m_session->Surrender();
    return;
  }
  if (MessageBox("Are you sure you want to surrender?\r\nThis mission will be recorded as a loss.",
                 "Warning!", MsgButtons::YesNo, MsgIcon::Warning) != MsgResult::Yes) {
    return;
  }
  const std::string text = "The mission is over.\r\nYour team has surrendered.\r\n";
  m_loop.SetMissionOver(true);
  m_state.sessionMissionWon = false;
  // Asking the own team, waiting for its answers, the lobby's record and
  // the notice to every player are the session's part; until it exists the
  // surrender stands at once.
  m_state.teamSurrendered = true;
  MessageBox(text, "Attention", MsgButtons::Ok, MsgIcon::Information);
  if (!IsClockRunning()) {
    RunWhenNoPass([this] {
      Document().SetModifiedFlag(false);
      Document().ShowMissionResults(GetElapsedGameTime(), true);
      OnQuitMission();
    });
  }
  // A running loop ends after its pass and shows the results itself.
  StopScenarioClock();
}

bool QorApp::OnFrameClose() {
  if (IsClockRunning()) {
    MessageBox(kClockRunsText, "Error!", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  if (m_loop.IsInPass() || Document().IsPassRunning()) return false;
  CQorDoc& doc = Document();
  if (doc.IsModified() && !m_state.multiplayerSession && !doc.SaveModified()) return false;
  if (!m_loop.IsMissionOver()) doc.ShowMissionResults(GetElapsedGameTime(), false);
  return true;
}

// --- small commands ------------------------------------------------------------------------

void QorApp::SetCompression(float rate) {
  if (m_state.multiplayerSession) return;
  GetScenarioClock().SetRate(rate);
  UpdateFrame();
}

void QorApp::OnAutoScroll() {
  m_autoScroll = !m_autoScroll;
  StoreViewSettings();
}

void QorApp::OnSound() {
  if (CSoundManager* sound = GetSoundManager()) sound->SetEnabled(!sound->IsEnabled());
}

void QorApp::OnOnlineHelp() {
  // A failed open only beeps.
  if (!OpenAddress(GetLinkValue("[help menu link]"))) QApplication::beep();
}

void QorApp::OnTutorial() {
  const std::filesystem::path page = m_folders.Data() / ".." / "tutorial" / "Tutorial.htm";
  if (OpenAddress(page.string())) return;
  // Every help key and button lands here: a page that does not open says so.
  const std::string text = "The tutorial page " + page.lexically_normal().string() + " cannot be opened.";
  MessageBox(text, "Error!", MsgButtons::Ok, MsgIcon::Error);
}

// --- idle step -------------------------------------------------------------------------------

void AutoScrollLines(int x, int y, int right, int bottom, const GameView::ScrollState& s, int* dx, int* dy) {
  *dx = 0;
  *dy = 0;
  // The top edge as the other three: a maximised window's top is the
  // screen's, so no cursor can stand above it.
  if (y <= 10 && s.y != s.minY) *dy = -1;
  if (y >= bottom - 10 && s.y != s.maxY) *dy = 1;
  if (x <= 10 && s.x != s.minX) *dx = -1;
  if (x >= right - 10 && s.x != s.maxX) *dx = 1;
}

bool QorApp::RunIdleStep() {
  if (m_state.openWindowCount < 0) m_state.openWindowCount = 0;
  // In a session the messages of the other players come in while the clock
  // is stopped (the real-time loop reads them while it runs).
  if (m_session && m_state.multiplayerSession && !IsClockRunning() && !m_loop.IsInPass()) {
    if (!m_session->Session().DispatchNetworkMessages()) return false;
  }
  GameView* view = View();
  if (!m_frame || !view || !view->Widget() || !view->Widget()->isEnabled()) return true;
  const bool dragging = m_dragScroll != nullptr;
  if ((m_autoScroll || dragging) && Document().IsScenarioMapNamed() && m_state.openWindowCount == 0 &&
      QApplication::activeWindow() != nullptr) {
    const QPoint cursor = m_cursorSource ? m_cursorSource() : QCursor::pos();
    if (QToolBar* bar = m_frame->ToolBar()) {
      if (bar->rect().contains(bar->mapFromGlobal(cursor))) return true;
    }
    const QPoint p = m_frame->mapFromGlobal(cursor);
    const QRect client = m_frame->rect();
    GameView::ScrollState s;
    if (m_autoScroll && view->GetScrollState(&s)) {
      int dx = 0;
      int dy = 0;
      AutoScrollLines(p.x(), p.y(), client.width(), client.height(), s, &dx, &dy);
      if (dx || dy) view->ScrollLine(dx, dy);
    }
    if (dragging) m_dragScroll(cursor.x(), cursor.y());
  }
  return true;
}

}  // namespace qor

// --- multiplayer session ---------------------------------------------------------------------

namespace qor {

void QorApp::SetSession(std::unique_ptr<GameSession> session) { m_session = std::move(session); }

void QorApp::SendSyncPayload(int type, const std::vector<uint8_t>& payload) {
  if (!m_session || !m_state.multiplayerSession) return;
  m_session->Session().Send(payload.data(), payload.size(), type, false, "");
}

bool QorApp::SendSyncPayloadTo(int type, const std::vector<uint8_t>& payload, const std::string& player) {
  if (!m_session || !m_state.multiplayerSession || player.empty()) return false;
  return m_session->Session().Send(payload.data(), payload.size(), type, false, player);
}

FireMissionLink* QorApp::GetFireMissionLink() {
  if (!m_session || !m_state.multiplayerSession) return nullptr;
  if (!m_fireMissionLink) m_fireMissionLink = std::make_unique<SyncFireMissionLink>();
  return m_fireMissionLink.get();
}

}  // namespace qor
