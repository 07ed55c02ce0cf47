// The session's menu flows: the choice of the multiplayer menu, the screen
// name, the direct connection and a joiner's way into a team game.
#include "common/app_services.h"
#include "net/comm_link.h"
#include "net/multiplayer_session.h"

using namespace qor::net;
using qor::AppServices;
using qor::AppState;
using qor::MsgButtons;
using qor::MsgIcon;
using qor::MsgResult;

namespace {
// Side 1 is "enemy" and whatever else comes in is "friend", so the result is one of the two names
// that GroupOfTeam knows.
const char* TeamName(int side) { return side == 1 ? "enemy" : "friend"; }
}  // namespace

// The dialog works on copies, so a cancel leaves the members as they were. A name that is still
// the default one counts as a failure: the tallies stay unchanged and nothing is stored, and
// RunMenu's loop asks again.
bool CMultiplayerSession::EditPersona() {
  std::string name = m_screenName;
  int wins = m_wins;
  int losses = m_losses;
  if (!m_host.EditPersona(name, wins, losses)) return false;
  m_screenName = name;
  if (name == kDefaultScreenName) return false;
  m_wins = wins;
  m_losses = losses;
  m_host.StoreScreenName(m_screenName);
  return true;
}

// True means that a game is ready to go on. The record and side choices do their work in their own
// case and return false, as a cancelled menu does. While a game is being arranged m_role is 1 for
// one through the lobby and 2 for a direct connection, and a failed attempt sets it back to 0.
bool CMultiplayerSession::RunMenu(const std::string& missionFolder) {
  AppServices& app = App();
  m_menuChoice = m_host.RunMenuDialog();
  m_talkId.clear();
  if (m_menuChoice == choice::kNone) return false;
  m_server = false;
  // A menu left without a choice has returned above, so it does not cost the player a link that is
  // still up.
  DropLink();
  m_missionFolder = missionFolder;
  if (m_menuChoice == choice::kJoin || m_menuChoice == choice::kCreate || m_menuChoice == choice::kNetwork) {
    // OK in the message goes round to the dialog again and Cancel leaves the menu. The test is on
    // m_screenName itself, so a player who already has a name of his own is not asked.
    while (m_screenName == kDefaultScreenName) {
      if (EditPersona()) break;
      if (app.MessageBox(
              "You can not play a multiplayer game as \"Qor Player\".\r\nYou must designate a new "
              "screen name.  Click\r\n'OK' to designate a new name or 'Cancel' to return\r\nto the "
              "menu.",
              "Error!", MsgButtons::OkCancel, MsgIcon::Error) == MsgResult::Cancel) {
        return false;
      }
    }
  }
  switch (m_menuChoice) {
    case choice::kCreate: {
      m_role = 1;
      // The dialogs fill in a copy. The members take it over once both the setup and the posting
      // have succeeded, so a failed attempt keeps the earlier mission, options and side.
      GameSetup setup{m_missionFile, m_missionName, m_option1, m_option2, m_side};
      if (!m_host.SetUpHostedGame(setup, m_passwordProtected, m_password) ||
          !m_host.PostGameToLobby(setup, m_passwordProtected, m_password)) {
        m_role = 0;
        m_menuChoice = choice::kNone;
        return false;
      }
      m_missionFile = setup.missionFile;
      m_missionName = setup.missionName;
      m_option1 = setup.option1;
      m_option2 = setup.option2;
      m_side = setup.side;
      m_posted = true;
      break;
    }
    case choice::kJoin:
      m_role = 1;
      if (!m_host.JoinGameFromLobby(m_serverAddress, m_missionFile, m_password)) {
        m_role = 0;
        m_menuChoice = choice::kNone;
        return false;
      }
      // A lobby joiner has posted nothing and so passes by the whole pre-game block below, the
      // talk entry included.
      m_posted = false;
      break;
    case choice::kNetwork:
      m_role = 2;
      if (!ConnectDirect()) {
        m_role = 0;
        m_menuChoice = choice::kNone;
        return false;
      }
      break;
    case choice::kRecord: EditPersona(); return false;
    case choice::kSetUp:
      // An answer other than 1 is stored as side 0.
      app.State().setupSide = m_host.AskSide("Which side do you wish to set up?") == 1 ? 1 : 0;
      return false;
    default: return false;
  }
  if (m_posted) {
    // This loop serves the lobby's creator and the server of a direct game, the two cases that set
    // m_posted. It ends when the dialog is accepted, or with a return once the player gives up.
    while (!RunPreGameDialog()) {
      bool again = app.MessageBox("Do you want to repost your game?", "Qor", MsgButtons::YesNo,
                                  MsgIcon::Question) == MsgResult::Yes;
      // In a direct game (role 2) a Yes skips this block and simply opens the dialog again on the
      // same link.
      if (again && m_role == 1) {
        // A lobby game is posted anew and waits for another player.
        DeleteLobbyPosting();
        DropLink();
        m_role = 1;
        GameSetup setup{m_missionFile, m_missionName, m_option1, m_option2, m_side};
        // A posting that fails turns the Yes into a No, so the session is quit below instead of
        // waiting for a player who cannot find it.
        again = m_host.PostGameToLobby(setup, m_passwordProtected, m_password);
      }
      if (!again) {
        QuitSession();
        DropLink();
        return false;
      }
    }
    if (m_role == 1) {
      // Without a local address or an answer the game goes on without the
      // lobby's chat page.
      CCommLink* transport = m_link ? m_link->GetTransport() : nullptr;
      const std::string local = transport ? transport->GetLocalAddress() : std::string();
      m_talkId = local.empty() ? std::string() : m_host.PostTalkEntry(local, m_screenName, m_missionFile);
    }
  }
  m_resultReported = false;
  return true;
}

// Sets up m_link for a game without the lobby. The server enters its team at once, while a joiner
// goes through JoinTeamGame. On failure RunMenu resets the role and the menu choice.
bool CMultiplayerSession::ConnectDirect() {
  AppServices& app = App();
  m_server = false;
  if (app.MessageBox("Do you wish to act as server\nfor this session?", "Qor", MsgButtons::YesNo,
                     MsgIcon::Question) == MsgResult::Yes) {
    m_posted = true;
    m_server = true;
    GameSetup setup{m_missionFile, m_missionName, m_option1, m_option2, m_side};
    if (!m_host.SetUpHostedGame(setup, m_passwordProtected, m_password)) return false;
    m_missionFile = setup.missionFile;
    m_missionName = setup.missionName;
    m_option1 = setup.option1;
    m_option2 = setup.option2;
    m_side = setup.side;
  } else {
    m_posted = false;
  }
  // The link stays in a local pointer until it is open and hosting or joining, so the early
  // returns leave m_link untouched.
  std::unique_ptr<CMessage> link = m_host.MakeDirectLink();
  if (!link) {
    app.MessageBox("Could not create CMessage", "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  link->GetTransport()->SetIdentity(m_screenName, m_passwordProtected ? m_password : std::string());
  if (!link->Open(m_posted ? 0 : 1)) {
    link->Close();
    app.MessageBox("Could not open CMessage", "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  if (m_posted)
    link->Host("");
  else
    link->Join("");
  m_link = std::move(link);
  // The wait's test holds a plain pointer, so m_link must keep its object until WaitWithDialog has
  // returned.
  CMessage* raw = m_link.get();
  if (!m_host.WaitWithDialog(
          "Connecting...", [raw] { return raw->IsConnected() != 0; }, [] {})) {
    DropLink();
    return false;
  }
  bool ok = false;
  if (m_server) {
    SessionService* players = Players();
    // The group is made before it is joined, and both calls take the same name: with m_side 1 it
    // is "enemy" twice.
    ok = players && players->CreateTeamGroup(TeamName(m_side)) && players->JoinTeamGroup(TeamName(m_side));
  } else {
    ok = JoinTeamGame();
  }
  if (ok) {
    m_host.NotifySound();
    return true;
  }
  if (m_role == 2) QuitSession();
  DropLink();
  return false;
}

bool CMultiplayerSession::JoinTeamGame() {
  SessionService* players = Players();
  int count = 0;
  if (!players || !players->CountPlayers(count)) return false;
  // The count takes in this program's own player. With 2 there are just the host and this joiner,
  // who settle the game in the pre-game dialog; a third player or a later one picks a side and
  // asks to be let in.
  if (count > 2) {
    const int side = m_host.AskSide("Which team do you wish to join for this mission?");
    if (side != 0 && side != 1) {
      DropLink();
      return false;
    }
    m_side = side;
    SendJoinRequest();
    // Both flags must be up before the wait starts, since its test takes two cleared flags for a
    // finished answer.
    m_joinPending = true;
    m_versionPending = true;
    m_joinRefused = false;
    m_versionMismatch = false;
    bool broken = false;
    const bool waited = m_host.WaitWithDialog(
        "Requesting entrance to game from team captain.",
        [this, &broken] { return broken || (!m_joinPending && !m_versionPending); },
        [this, &broken] {
          if (!m_link || !m_link->IsConnected())
            broken = true;
          else
            DispatchNetworkMessages();
        });
    // A lost link also satisfies the wait's test, so a finished wait alone does not mean that an
    // answer came; broken tells the two apart.
    if (!waited || broken) {
      m_joinPending = m_versionPending = m_joinRefused = m_versionMismatch = false;
      DropLink();
      return false;
    }
    // The flags stay set here, and the link is left to ConnectDirect, which drops it on a false
    // return.
    if (m_joinRefused || m_versionMismatch) return false;
    m_server = false;
  } else {
    if (!RunPreGameDialog()) return false;
    m_server = true;
  }
  // This check has to follow the dialog, which may have put another mission into m_missionFile.
  if (m_role == 2 && !m_host.HaveMissionFile(m_missionFile)) {
    QuitSession();
    return false;
  }
  // Fetched again because dialogs have run since the first call and the link may have gone
  // meanwhile.
  players = Players();
  const char* team = TeamName(m_side);
  if (!players || !players->JoinTeamGroup(team)) {
    DropLink();
    return false;
  }
  return true;
}

// The dialog edits a copy that is taken over on acceptance only. Without a link the answer is
// false, which RunMenu treats like a dialog the player declined.
bool CMultiplayerSession::RunPreGameDialog() {
  if (!m_link) return false;
  GameSetup setup{m_missionFile, m_missionName, m_option1, m_option2, m_side};
  if (!m_host.RunPreGameDialog(*m_link, m_posted, m_screenName, m_wins, m_losses, setup)) return false;
  m_missionFile = setup.missionFile;
  m_missionName = setup.missionName;
  m_option1 = setup.option1;
  m_option2 = setup.option2;
  m_side = setup.side;
  return true;
}
