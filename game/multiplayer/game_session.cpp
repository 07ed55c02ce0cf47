/*
 * Stands between a CMultiplayerSession and the game: the session calls back here for windows,
 * files and clock, and the game calls in here for the steps of play. Set-up windows first try
 * their hook and return its answer, so a script can run without dialogs. In play, BeforeClockStart
 * decides whether the clock may start, then EndOfMissionStep and PeersStep return false once the
 * loop must end. The outcome is kept in the app's m_missionResult and in its state. SaveGameFile
 * ends a save with six bytes that ReadSessionSaveTail checks and LoadSessionSave applies before
 * the document is read.
 */
#include "game/multiplayer/game_session.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

#include "common/archive.h"
#include "common/safe_file.h"
#include "common/ui/qt_text.h"
#include "game/app/game_view.h"
#include "game/app/qor_app.h"
#include "game/frame/main_frame.h"
#include "game/multiplayer/sync_receive.h"
#include "gui/modal_dialog.h"
#include "gui/please_wait_dialog.h"
#include "gui/small_dialogs.h"
#include "model/equipment/sound_manager.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_opord.h"
#include "net/comm_link.h"
#include "net/ui/chat_window.h"
#include "net/ui/event_wait.h"
#include "net/ui/multiplayer_menu.h"
#include "net/ui/persona_dialog.h"
#include "net/ui/pre_game_dialog.h"
#include "net/ui/session_dialogs.h"

namespace qor {

namespace {

// The function-local static is built on first use, so a configurator can be set before any session
// exists and, at the earliest, during static initialisation.
std::function<void(GameSession&)>& Configurator() {
  static std::function<void(GameSession&)> configure;
  return configure;
}

// A mission file named by a peer: a plain file name, no folder.
bool IsPlainName(const std::string& name) {
  // Both kinds of slash and the colon are refused, so "hill.kzn" passes while "..\hill.kzn" and
  // "c:hill.kzn" do not.
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\:") == std::string::npos;
}

}  // namespace

void GameSession::SetConfigurator(std::function<void(GameSession&)> configure) {
  Configurator() = std::move(configure);
}

// The chat window is given a reference to the session, so the session has to be made first.
GameSession::GameSession(QorApp& app) : m_app(app), m_events(MakeEventBudget()) {
  m_session = std::make_unique<CMultiplayerSession>(*this);
  m_session->SetVersionText(m_app.GetLinkValue("[version message]"));
  m_chat = new CChatWnd(m_app, *m_session, m_app.MainFrame());
  m_chat->placeAt = [this] {
    // The left edge of the screen, level with the top of the map.
    GameView* view = m_app.View();
    // Without a view the window is placed at the top left corner, (0, 0).
    QWidget* widget = view ? view->Widget() : nullptr;
    return QPoint(0, widget ? widget->mapToGlobal(QPoint(0, 0)).y() : 0);
  };
  // Runs last, when session and chat window both exist, so the configurator may use either. An
  // unset std::function must not be called, hence the test.
  if (Configurator()) Configurator()(*this);
}

GameSession::~GameSession() {
  // The chat window goes before the session it refers to. If the main window has already deleted
  // it, the pointer is null and the delete does nothing.
  delete m_chat.data();
  m_session.reset();
}

AppServices& GameSession::App() { return m_app; }

std::string GameSession::LoadScreenName() {
  return Bytes(QSettings().value("Multiplayer/Screen Name", QString()).toString());
}

void GameSession::StoreScreenName(const std::string& name) {
  QSettings().setValue("Multiplayer/Screen Name", Text(name));
}

// --- windows of the set-up -----------------------------------------------------------------

int GameSession::RunMenuDialog() {
  if (menuHook) return menuHook();
  CMultiplayerMenuDialog menu(m_app.MainFrame());
  menu.m_commandersAddress = m_app.GetLinkValue("[arena commanders list link]");
  // Capturing the local menu by reference holds because ExecDialog returns before the menu goes
  // out of scope.
  menu.openCommandersList = [this, &menu] { return m_app.OpenAddress(menu.m_commandersAddress); };
  ExecDialog(m_app, menu);
  return menu.m_choice;
}

// The caller's name and record change only when the dialog is accepted; on a failed initialisation
// or a cancel they stay as they were.
bool GameSession::EditPersona(std::string& screenName, int& wins, int& losses) {
  if (personaHook) return personaHook(screenName, wins, losses);
  CPersonaDialog dialog(m_app.GetFolders().Save(), screenName, m_app.MainFrame());
  if (!dialog.Initialise()) return false;
  if (ExecDialog(m_app, dialog) != QDialog::Accepted) return false;
  screenName = dialog.m_screenName;
  wins = dialog.m_wins;
  losses = dialog.m_losses;
  return true;
}

// Hosting takes two steps, choosing the scenario file and then the side and password. A cancel in
// the second returns false with the mission names already stored in setup, but side and password
// untouched.
bool GameSession::SetUpHostedGame(net::GameSetup& setup, bool& passwordProtected, std::string& password) {
  if (setUpHook) return setUpHook(setup, passwordProtected, password);
  FileDialogRequest request;
  request.open = true;
  request.defaultExt = "kzn";
  request.initialName = "*.kzn";
  request.filter = "Scenario Files (*.kzn)";
  std::string path;
  m_app.GetFolders().SetCurrentToData();
  if (!m_app.FileDialog(request, path)) return false;
  // Only the file name is kept, since it is looked up by name in the data folder; the folder the
  // user picked from is dropped.
  const std::string file = Folders::FileNameOf(path);
  if (!HaveMissionFile(file)) {
    m_app.MessageBox("The mission must lie in the data folder.", "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  setup.missionFile = file;
  const size_t dot = file.rfind('.');
  // Cuts at the last dot, so "hill.v2.kzn" gives the mission name "hill.v2"; a name with no dot is
  // used whole.
  setup.missionName = dot == std::string::npos ? file : file.substr(0, dot);

  CCreateGameDialog dialog(m_app.MainFrame(), m_app.GameDialogHooks());
  dialog.m_values.missionName = setup.missionName;
  dialog.m_values.side = setup.side;
  dialog.m_values.passwordProtected = passwordProtected;
  dialog.m_values.password = password;
  if (ExecDialog(m_app, dialog) != QDialog::Accepted) return false;
  setup.side = dialog.m_values.side;
  passwordProtected = dialog.m_values.passwordProtected;
  password = dialog.m_values.password;
  return true;
}

// Returns 0 for friendly and 1 for enemy.
int GameSession::AskSide(const std::string& question) {
  if (sideHook) return sideHook(question);
  CFriendOrFoeDialog dialog(m_app.MainFrame(), m_app.GameDialogHooks());
  dialog.m_question = question;
  // Friendly answers 1; Enemy, Escape and the close box 2.
  return ExecDialog(m_app, dialog) == 1 ? 0 : 1;
}

std::unique_ptr<CMessage> GameSession::MakeDirectLink() {
  if (linkHook) return linkHook();
  auto transport = std::make_unique<CSessionLink>(
      CMessage::kDialogKind, net::DialogOpener(net::GameConnections(), m_app.MainFrame()));
  return std::make_unique<CMessage>(CMessage::kDialogKind, std::move(transport));
}

bool GameSession::WaitWithDialog(const std::string& text, const std::function<bool()>& done,
                                 const std::function<void()>& idle) {
  if (waitHook) return waitHook(text, done, idle);
  CPleaseWaitDialog wait(m_app.MainFrame());
  wait.m_message = Text(text);
  wait.UpdateData();
  qor::net::EventWait step;
  // The condition is tested before the first wait, so something already done returns true without
  // pumping an event. There is no time limit here: only Cancel ends the wait early, and it is
  // looked at before idle runs again.
  while (!done()) {
    step.Next();
    if (wait.IsCancelRequested()) return false;
    idle();
  }
  return true;
}

bool GameSession::RunPreGameDialog(CMessage& link, bool hosting, const std::string& screenName, int wins,
                                   int losses, net::GameSetup& setup) {
  if (preGameHook) return preGameHook(link, hosting, screenName, wins, losses, setup);
  CPreGameDlg dialog(m_app, link, hosting, screenName, wins, losses, m_app.GetLinkValue("[version message]"));
  // Only the host fills the dialog from setup. Both sides copy the dialog's values back
  // afterwards, which is how a joining player's setup gets the game's mission, options and side.
  if (hosting) dialog.SetGame(setup.missionFile, setup.missionName, setup.option1, setup.option2, setup.side);
  if (!dialog.Run()) return false;
  setup.missionFile = dialog.m_missionFile;
  setup.missionName = dialog.m_missionName;
  setup.option1 = dialog.m_startOption;
  setup.option2 = dialog.m_option2;
  setup.side = dialog.m_team;
  return true;
}

bool GameSession::HaveMissionFile(const std::string& missionFile) {
  if (!IsPlainName(missionFile)) return false;
  // ResolveIn can come back empty, so the path is tested before it is dereferenced. A folder of
  // that name does not count as a mission file.
  const auto path = Folders::ResolveIn(m_app.GetFolders().Data(), missionFile);
  return path && std::filesystem::is_regular_file(*path);
}

void GameSession::NotifySound() {
  if (CSoundManager* sound = GetSoundManager()) sound->PlayPickSound();
}

// --- play -------------------------------------------------------------------------------------

std::vector<uint8_t> GameSession::OwnUnitList() { return PackOwnUnitList(m_app); }

void GameSession::ReceiveUnitList(const uint8_t* bytes, size_t length, uint32_t sender) {
  if (length > 0) ReceiveSyncRecord(m_app, net::msg::kUnitList, bytes, length, sender);
}

void GameSession::CloseOrderWindow() {
  if (CQorOpord* opord = m_app.Document().GetOpord()) opord->HideOrder();
}

void GameSession::StartClock() { m_app.Loop().OnTimeStart(); }

void GameSession::StopClock() {
  m_app.StopScenarioClock();
  m_app.UpdateFrame();
}

// Shows and records a result without sending or posting anything, unlike EndOfMissionStep. An
// opponent's surrender takes the place of the won or lost line in the text.
void GameSession::AnnounceMissionOver(bool won) {
  std::string text = "The mission is over.\r\n";
  if (m_session->HasOpponentSurrendered())
    text += "Opponent surrendered prior to mission completion.\r\n\r\n";
  else
    text += won ? "All mission objectives successfully completed.\r\n" : "Mission objectives not met.\r\n";
  m_app.Loop().SetMissionOver(true);
  m_app.m_missionResult = won ? 1 : 0;
  AppState& state = m_app.State();
  state.sessionMissionWon = won;
  state.opponentSurrendered = m_session->HasOpponentSurrendered();
  m_app.MessageBox(text, "Attention", MsgButtons::Ok, MsgIcon::Information);
}

void GameSession::PostArenaResults(bool won) {
  m_app.m_missionResult = won ? 1 : 0;
  // The player's record, and in a lobby game the lobby's results page.
  m_app.PostArenaResults(won);
}

void GameSession::FinishMission() {
  // The modified flag is cleared first and the results are shown before the mission is quit. The
  // step goes through RunWhenNoPass instead of running here directly, so callers should not count
  // on it being finished on return.
  m_app.RunWhenNoPass([this] {
    CQorDoc& doc = m_app.Document();
    doc.SetModifiedFlag(false);
    doc.ShowMissionResults(m_app.GetElapsedGameTime(), m_app.Loop().IsMissionOver());
    m_app.OnQuitMission();
  });
}

void GameSession::ShowChatLine(const std::string& text) {
  // The sound plays only when the line opens the window; lines added to a window already shown are
  // silent.
  if (!m_chat->IsShown()) {
    m_chat->Show();
    NotifySound();
  }
  m_chat->AddLine(text);
}

const std::string& GameSession::ChatLog() const { return m_chat->m_logText; }

void GameSession::ToggleChatWindow() {
  if (m_chat->IsShown())
    m_chat->Hide();
  else
    m_chat->Show();
}

bool GameSession::IsChatShown() const { return m_chat->IsShown(); }

CChatWnd& GameSession::ChatWindow() { return *m_chat; }

void GameSession::ReceiveSyncPayload(int type, const uint8_t* bytes, size_t length, uint32_t sender) {
  // The outcome of applying the record goes back to the session, which keeps account of refusals.
  m_session->NoteRefusal(ReceiveSyncRecord(m_app, type, bytes, length, sender));
}

void GameSession::QuitMissionForBrokenLink() {
  // A running loop ends the mission itself once it finds no peer left.
  if (m_app.IsClockRunning()) return;
  m_app.Document().SetModifiedFlag(false);
  m_app.RunWhenNoPass([this] { m_app.OnQuitMission(); });
}

// The name is checked before any folder is touched. The current folder is moved to the save folder
// only for a while, and each later path sets it back to the data folder.
bool GameSession::SaveGameFile(const std::string& saveName) {
  Folders& folders = m_app.GetFolders();
  if (!net::IsValidSaveName(saveName)) return false;
  folders.SetCurrentToSave();
  if (!std::filesystem::is_directory(folders.Save())) {
    folders.SetCurrentToData();
    m_app.MessageBox("The current directory is not valid", "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  const auto target = folders.Target(saveName + ".asg");
  folders.SetCurrentToData();
  if (!target) return false;
  CQorDoc& doc = m_app.Document();
  // The modified flag is cleared only if the whole write succeeded, so a failed save leaves the
  // document marked as changed.
  const bool written = WriteFileReplacing(*target, [&](std::FILE* file) {
    CArchive ar(file, CArchive::store, saveName + ".asg");
    SerializeSaveGame(doc, ar);
    // These three 16-bit values must stay last and in this order, because ReadSessionSaveTail
    // finds them by counting six bytes back from the end of the file.
    ar.WriteInt16(0);
    ar.WriteInt16(m_session->m_peersGone ? 1 : 0);
    ar.WriteInt16(m_app.State().playerCommandsEnemy ? 1 : 0);
    // Pushes the archive's buffered bytes into the file before the callback reports success.
    ar.Flush();
    return true;
  });
  if (written) doc.SetModifiedFlag(false);
  return written;
}

void GameSession::OnOpponentsExited() {
  if (m_app.m_opponentsExited) return;
  // Set before the message box opens, so a second report that arrives while it is up returns at
  // once and the player is told once.
  m_app.m_opponentsExited = true;
  m_app.Loop().OnTimeStop();
  m_app.MessageBox("All opponents have exitted Qor.", "Connection Ended.", MsgButtons::Ok, MsgIcon::Error);
}

// --- the game's multiplayer steps -----------------------------------------------------------

bool GameSession::WaitForAnswers(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  qor::net::EventWait step;
  while (!done()) {
    step.Next();
    if (!m_session->HasLivePeers() || !m_app.RunIdleStep()) return false;
    if (timer.elapsed() > m_answerTimeout) return false;
  }
  return true;
}

bool GameSession::BeforeClockStart() {
  // A session runs at rate 1, whatever rate was set before.
  m_app.GetScenarioClock().SetRate(1.0f);
  CMultiplayerSession& s = *m_session;
  // An agreement to a peer's start is good for one start: it is used up here, and the next start
  // has to be requested again.
  if (s.m_startAgreed) {
    s.m_startAgreed = false;
    return true;
  }
  if (!s.RequestStart()) return false;
  CPleaseWaitDialog wait(m_app.MainFrame());
  if (s.m_awaitingStartAnswers) {
    wait.m_message = "Waiting for all players to answer your request.";
    wait.UpdateData();
  }
  bool cancelled = false;
  // Cancel also ends the wait, which then returns true, so answered alone does not mean the
  // answers came in. The flag latches: once Cancel has been seen it stays set.
  const bool answered = WaitForAnswers([&] {
    cancelled = cancelled || wait.IsCancelRequested();
    return s.m_answersComplete || cancelled;
  });
  if (!answered || cancelled) {
    s.m_awaitingStartAnswers = false;
    // Only a lost link quits the mission. After a cancel or a timeout with peers still there, the
    // clock just does not start and the mission stays open.
    if (!cancelled && !s.HasLivePeers()) {
      m_app.MessageBox("The connection with your opponent has been broken.", "Error!", MsgButtons::Ok,
                       MsgIcon::Error);
      m_app.Document().SetModifiedFlag(false);
      m_app.RunWhenNoPass([this] { m_app.OnQuitMission(); });
    }
    return false;
  }
  // Every answer is in by now, but one of them may be a refusal.
  return s.m_allAccepted;
}

void GameSession::OnClockStopped() { m_session->SendName(net::msg::kClockStopped); }

bool GameSession::EndOfMissionStep(bool ended, bool won) {
  if (!ended) return true;
  m_app.m_missionResult = won ? 1 : 0;
  m_app.State().sessionMissionWon = won;
  m_app.Loop().SetMissionOver(true);
  // Sent before the message box, so peers need not wait for this player to close it. Both texts
  // are four characters long, "won " being padded to match "lost".
  m_session->SendText(net::msg::kMissionResult, won ? "won " : "lost");
  m_session->m_resultReported = true;
  m_app.MessageBox(
      std::string("The mission is over.\r\n") +
          (won ? "All mission objectives successfully completed.\r\n" : "Mission objectives not met.\r\n"),
      "Attention", MsgButtons::Ok, MsgIcon::Information);
  PostArenaResults(won);
  m_app.StopScenarioClock();
  return false;
}

bool GameSession::PeersStep() {
  // Tested before the dispatch: with nobody left, the mission is marked over, the player is told,
  // and the clock stops.
  if (!m_session->HasLivePeers()) {
    m_session->m_peersGone = true;
    m_app.Loop().SetMissionOver(true);
    OnOpponentsExited();
    m_app.StopScenarioClock();
    return false;
  }
  m_session->DispatchNetworkMessages();
  // The mission runs: the lobby no longer lists the game.
  if (m_session->m_server) m_session->DeleteLobbyPosting();
  return true;
}

bool GameSession::Surrender() {
  if (m_app.MessageBox("Are you sure you want to surrender?\r\nThis mission will be recorded as a loss.",
                       "Warning!", MsgButtons::YesNo, MsgIcon::Warning) != MsgResult::Yes) {
    return false;
  }
  const std::string text = "The mission is over.\r\nYour team has surrendered.\r\n";
  CMultiplayerSession& s = *m_session;
  // Kept so that a refusal can put the flag back as it was, not simply to false.
  const bool wasOver = m_app.Loop().IsMissionOver();
  m_app.Loop().SetMissionOver(true);
  // Cleared before the request goes out, so a refusal left from an earlier try cannot end this
  // wait.
  s.m_surrenderRefused = false;
  s.RequestTeamSurrender();
  // Ends as soon as the request is no longer pending or a team-mate refuses; the refusal is then
  // handled first.
  WaitForAnswers([&s] { return !s.m_surrenderPending || s.m_surrenderRefused; });
  if (s.m_surrenderRefused) {
    // A team-mate refused: everyone forgets the request and play goes on.
    s.SendText(net::msg::kSurrenderReset, "");
    s.m_surrenderPending = false;
    s.m_surrenderRefused = false;
    m_app.Loop().SetMissionOver(wasOver);
    return false;
  }
  s.m_surrenderPending = false;
  m_app.m_missionResult = 0;
  AppState& state = m_app.State();
  state.sessionMissionWon = false;
  state.teamSurrendered = true;
  PostArenaResults(false);
  ++s.m_losses;
  s.SendText(net::msg::kTeamSurrendered, "");
  s.m_surrenderAnswered = true;
  m_app.MessageBox(text, "Attention", MsgButtons::Ok, MsgIcon::Information);
  // With the clock stopped no loop is running to end the mission, so the results and the quit are
  // arranged here.
  if (!m_app.IsClockRunning()) {
    m_app.RunWhenNoPass([this] {
      m_app.Document().SetModifiedFlag(false);
      m_app.Document().ShowMissionResults(m_app.GetElapsedGameTime(), true);
      m_app.OnQuitMission();
    });
  }
  m_app.StopScenarioClock();
  return true;
}

bool ReadSessionSaveTail(const std::string& path, int* peersGone, int* playingEnemy) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  uint8_t tail[6] = {};
  // A file shorter than six bytes fails at the seek, so no tail is read from it.
  const bool read = std::fseek(file, -6, SEEK_END) == 0 && std::fread(tail, 1, 6, file) == 6;
  std::fclose(file);
  if (!read) return false;
  // Joins two bytes, low byte first, into a signed value. The tail 00 00 01 00 00 00 gives 0, 1
  // and 0: peers gone, player on the friendly side. FF FF gives -1, which the next test refuses.
  auto word = [&](int i) { return int(int16_t(uint16_t(tail[i] | (tail[i + 1] << 8)))); };
  // The outputs are written only after all three values pass, so on false the caller's variables
  // keep what they held.
  if (word(0) != 0 || (word(2) != 0 && word(2) != 1) || (word(4) != 0 && word(4) != 1)) return false;
  *peersGone = word(2);
  *playingEnemy = word(4);
  return true;
}

bool LoadSessionSave(QorApp& app, const std::string& path) {
  int peersGone = 0;
  int playingEnemy = 0;
  if (!ReadSessionSaveTail(path, &peersGone, &playingEnemy)) return false;
  AppState& state = app.State();
  // Both flags come from the one saved value and are set before LoadSavedGame, so the side is
  // already known while the document is read. A file whose tail does not fit is refused before any
  // state changes.
  state.playerCommandsEnemy = playingEnemy == 1;
  state.enemyTeam = playingEnemy == 1;
  return LoadSavedGame(app.Document(), path);
}

}  // namespace qor
