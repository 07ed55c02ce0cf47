// The game's side of the web lobby: a hosted game posted and awaited, a
// listed game joined, the talk entry, deletions, chat lines, and the player
// record read for the session. Every request runs in the background; the
// ones whose answers matter are waited for with the "Please Wait" window,
// so the program keeps drawing and its Cancel ends the wait.
#include <QApplication>
#include <system_error>

#include "common/web/http_client.h"
#include "common/web/lobby.h"
#include "common/web/player_record.h"
#include "game/app/qor_app.h"
#include "game/frame/main_frame.h"
#include "game/multiplayer/game_session.h"
#include "gui/modal_dialog.h"
#include "net/comm_link.h"
#include "net/ui/multiplayer_menu.h"
#include "net/ui/session_dialogs.h"

namespace qor {

namespace {

// Side 1 is the enemy, and any other value counts as friend; the result also names the team group
// created after hosting.
const char* TeamName(int side) { return side == 1 ? "enemy" : "friend"; }

// A failed request's text: the step's own text, and why when the lobby
// answered with something the game does not take.
std::string FailureText(const std::string& step, const http::Response& response, lobby::AnswerError error) {
  // An Ok response gets here only because its body could not be parsed, so the parse error gives
  // the reason.
  if (response.Ok()) return step + "\r\n" + lobby::AnswerErrorText(error);
  // An answer over the size cap fails as a request and is not parsed, so the caller's error still
  // holds its default and the reason is supplied here.
  if (response.error == http::Error::TooLarge)
    return step + "\r\n" + lobby::AnswerErrorText(lobby::AnswerError::TooLarge);
  return step;
}

}  // namespace

// Starts the request and holds the caller in the wait window until the job is done. The caller
// gets either the job's own result or a response marked Cancelled, which lets it tell a user's
// Cancel from a real failure.
http::Response GameSession::LobbyGet(const std::string& url) {
  http::Request request;
  request.url = url;
  request.maxBytes = lobby::kMaxAnswerBytes;
  std::shared_ptr<http::Job> job = m_app.WebClient().Start(std::move(request));
  const bool waited = WaitWithDialog(
      "Contacting the lobby...", [&job] { return job->IsDone(); }, [] {});
  if (!waited) {
    // The wait can end before the job has a result, so the job is told to stop and the Cancelled
    // response is built by hand.
    job->Cancel();
    http::Response cancelled;
    cancelled.error = http::Error::Cancelled;
    return cancelled;
  }
  return job->Result();
}

// Sends without waiting and reports nothing back, so it suits requests whose outcome changes
// nothing here. A URL that is not a web address is dropped silently.
void GameSession::LobbyPost(const std::string& url) {
  if (!http::IsWebAddress(url)) return;
  http::Request request;
  request.url = url;
  request.maxBytes = lobby::kMaxAnswerBytes;
  m_app.WebClient().Post(std::move(request));
}

// A set hook replaces the whole construction. Otherwise the first available connection is used,
// and null comes back when there is none, which both callers must check.
std::unique_ptr<CMessage> GameSession::MakeLobbyLink() {
  if (lobbyLinkHook) return lobbyLinkHook();
  std::vector<net::SessionConnection> connections = net::GameConnections();
  if (connections.empty()) return nullptr;
  auto transport = std::make_unique<CSessionLink>(CMessage::kDirectKind,
                                                  net::DirectOpener(std::move(connections.front().make)));
  return std::make_unique<CMessage>(CMessage::kDirectKind, std::move(transport));
}

// Polls the link until it reports a connection; false means the wait ended first. The link is only
// borrowed, so closing or dropping it stays with the caller.
bool GameSession::WaitForConnection(CMessage& link, const std::string& text) {
  return WaitWithDialog(
      text, [&link] { return link.IsConnected() != 0; }, [] {});
}

void GameSession::LoadRecord(const std::string& name, int& wins, int& losses) {
  const auto lines = ReadPlayerRecord(m_app.GetFolders().Save() / PlayerRecordFileName(name));
  // A record that could not be read is counted as an empty list of lines.
  CountPlayerRecord(lines.value_or(std::vector<std::string>{}), &wins, &losses);
}

// Hosts, posts, waits for an opponent and joins the team group, in that order. True comes back
// only when all of it succeeded; each failure first undoes the steps that reach outside this
// function.
bool GameSession::PostGameToLobby(const net::GameSetup& setup, bool passwordProtected,
                                  const std::string& password) {
  CMultiplayerSession& s = *m_session;
  const std::string base = m_app.GetLinkValue("[arena post game link]");
  std::unique_ptr<CMessage> link = MakeLobbyLink();
  if (!link) {
    m_app.MessageBox("Could not create CMessage", "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  // The session is created before it is posted: its address is the one the
  // lobby lists, and nobody can find the game before it exists.
  link->GetTransport()->SetIdentity(s.m_screenName, passwordProtected ? password : std::string());
  // Open(0) is the hosting side and Open(1) the joining one. Host is tried only if Open succeeded.
  if (!link->Open(0) || !link->Host("")) {
    link->Close();
    m_app.MessageBox("Could not open CMessage", "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  const std::string local = link->GetTransport()->GetLocalAddress();
  // The address goes into the posted URL, so without one there is nothing for a joining player to
  // connect to.
  if (local.empty()) {
    link->Close();
    m_app.MessageBox("Could not get ip address!", "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  const http::Response response =
      LobbyGet(lobby::PostGameUrl(base, s.m_screenName, setup.missionFile, passwordProtected, local));
  const lobby::IdAnswer answer = response.Ok() ? lobby::ParseIdAnswer(response.body) : lobby::IdAnswer{};
  // The answer stays at its default when the request failed, so its error alone proves nothing and
  // both conditions are needed.
  if (!response.Ok() || answer.error != lobby::AnswerError::None) {
    link->Close();
    if (response.error != http::Error::Cancelled)
      m_app.MessageBox(FailureText("Unable to Post Game", response, answer.error), "Error", MsgButtons::Ok,
                       MsgIcon::Error);
    return false;
  }
  // The lobby's id becomes the game file name, for example "1234" gives "1234.gam".
  // DeletePostedGame needs this name to withdraw the listing.
  s.m_gameFile = answer.id + ".gam";
  s.m_posted = true;
  s.m_server = true;
  s.m_missionFile = setup.missionFile;
  CMessage& waiting = *link;
  // From here on the game is listed, so every failure must delete the posting before the stored
  // name is cleared.
  if (!WaitForConnection(waiting, "Awaiting a response")) {
    DeletePostedGame(s.m_gameFile);
    s.m_gameFile.clear();
    link->Close();
    return false;
  }
  // The session owns the link from here and the local pointer is empty, so later cleanup has to go
  // through the session.
  s.AttachLink(std::move(link), 1);
  net::SessionService* players = s.Players();
  const char* team = TeamName(setup.side);
  if (players && players->CreateTeamGroup(team) && players->JoinTeamGroup(team)) {
    NotifySound();
    return true;
  }
  DeletePostedGame(s.m_gameFile);
  s.m_gameFile.clear();
  // The session is quit while its link is still attached; only then is the link taken away.
  s.QuitSession();
  s.AttachLink(nullptr, 0);
  return false;
}

// The three output strings are filled as soon as the list dialog is accepted, and they keep those
// values if a later step fails. They are meaningful only when the result is true.
bool GameSession::JoinGameFromLobby(std::string& serverAddress, std::string& missionFile,
                                    std::string& password) {
  CMultiplayerSession& s = *m_session;
  const std::string base = m_app.GetLinkValue("[arena get list link]");
  // Shared by the first fetch and the dialog's refresh. On failure the caller's lines stay
  // untouched, and a null failure pointer means no text is wanted.
  auto requestList = [this, &base](std::vector<std::string>& lines, std::string* failure) {
    const http::Response response = LobbyGet(base);
    const lobby::ListAnswer answer =
        response.Ok() ? lobby::ParseListAnswer(response.body) : lobby::ListAnswer{};
    if (!response.Ok() || answer.error != lobby::AnswerError::None) {
      if (failure) *failure = FailureText("No Servers Present", response, answer.error);
      return false;
    }
    lines = answer.lines;
    return true;
  };
  std::vector<std::string> lines;
  std::string failure;
  if (!requestList(lines, &failure)) {
    m_app.MessageBox(failure, "Qor", MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  CServerListDialog list(lines, m_app.MainFrame());
  // The dialog holds a copy of the lambda, which still refers to the local base string, so the
  // dialog must not outlive this function.
  list.requestList = [requestList](std::vector<std::string>& again) { return requestList(again, nullptr); };
  if (ExecDialog(m_app, list) != QDialog::Accepted) return false;
  serverAddress = list.m_address;
  s.m_gameFile = list.m_gameFile;
  missionFile = list.m_missionFile;
  password = list.m_password;
  // Checked before a link is made, so a missing mission costs no connection attempt.
  if (!HaveMissionFile(missionFile)) {
    m_app.MessageBox("You do not have the file '" + missionFile + "'.\nRequest Aborted.", "Error",
                     MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  if (serverAddress.empty()) return false;
  std::unique_ptr<CMessage> link = MakeLobbyLink();
  if (!link) {
    m_app.MessageBox("Could not create CMessage", "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  link->GetTransport()->SetIdentity(s.m_screenName, password, serverAddress);
  if (!link->Open(1) || !link->Join("")) {
    m_app.MessageBox("Could not open CMessage", "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  // The local pointer still owns the link, so returning here destroys it.
  if (!WaitForConnection(*link, "Connecting...")) return false;
  s.m_missionFile = missionFile;
  s.AttachLink(std::move(link), 1);
  if (s.JoinTeamGame()) {
    NotifySound();
    return true;
  }
  s.AttachLink(nullptr, 0);
  return false;
}

// Waits for the lobby like any other LobbyGet, but every failure yields an empty string with no
// message. The id returned is the one DeleteTalkEntry and PostLobbyChat take.
std::string GameSession::PostTalkEntry(const std::string& localAddress, const std::string& screenName,
                                       const std::string& missionFile) {
  const std::string base = m_app.GetLinkValue("[arena talk post link]");
  // LobbyGet does not check the address itself, unlike LobbyPost, so it is done here.
  if (!http::IsWebAddress(base)) return "";
  const http::Response response = LobbyGet(lobby::TalkPostUrl(base, localAddress, screenName, missionFile));
  if (!response.Ok()) return "";
  const lobby::IdAnswer answer = lobby::ParseIdAnswer(response.body);
  return answer.error == lobby::AnswerError::None ? answer.id : std::string();
}

// A name that fails the check sends nothing. The request is not waited for, so this can be called
// in the middle of cleanup.
void GameSession::DeletePostedGame(const std::string& gameFile) {
  if (!lobby::IsValidGameFile(gameFile)) return;
  LobbyPost(lobby::DeletePostUrl(m_app.GetLinkValue("[arena delete post link]"), gameFile));
}

void GameSession::DeleteTalkEntry(const std::string& talkId) {
  if (!lobby::IsValidId(talkId)) return;
  LobbyPost(lobby::DeleteTalkUrl(m_app.GetLinkValue("[arena delete talk link]"), talkId));
}

// The id is checked before it goes into a URL; the line is handed to the URL builder as it is.
void GameSession::PostLobbyChat(const std::string& talkId, const std::string& line) {
  if (!lobby::IsValidId(talkId)) return;
  LobbyPost(lobby::ChatPostUrl(m_app.GetLinkValue("[arena chat post link]"), talkId, line));
}

}  // namespace qor
