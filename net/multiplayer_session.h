#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/peer_budget.h"
#include "net/message.h"
#include "net/session_service.h"

namespace qor {
class AppServices;
}  // namespace qor

namespace qor::net {

// The message types of a running multiplayer game.
namespace msg {
constexpr int kStartRequest = 1;
constexpr int kStartRefused = 2;
constexpr int kSurrenderRequest = 3;
constexpr int kStartAccepted = 4;
constexpr int kSurrenderAgreed = 5;
constexpr int kStartQuery = 8;
constexpr int kSmoke = 9;
constexpr int kUnitList = 10;
constexpr int kPassUnits = 11;
constexpr int kSurrenderRefused = 12;
constexpr int kTeamSurrendered = 13;
constexpr int kSurrenderReset = 14;
constexpr int kJoinAccepted = 15;
constexpr int kClockStopped = 16;
constexpr int kJoinRequest = 17;
constexpr int kVersion = 18;
constexpr int kWrongVersion = 19;
constexpr int kJoinRefused = 20;
constexpr int kPassObstacles = 21;
constexpr int kPassHoles = 22;
constexpr int kObstacleList = 64;
constexpr int kHoleList = 128;
constexpr int kChat = 256;
// A player asks every other to save the game under a name.
constexpr int kSaveRequest = 512;
constexpr int kUnitDestroyed = 1024;
constexpr int kEngagement = 2048;
constexpr int kBreach = 4096;
constexpr int kFireMission = 8192;
constexpr int kMissionResult = 16384;
}  // namespace msg

// The standing a sender must hold for a message of play to be read: any
// player of the session, a player on a team (friend or enemy), a player of
// this program's team, one of the other team, the session's server (its host,
// or the only other player of two), or a joiner this server sent its version
// to. A sender the session does not list holds none; a player in no team
// group is no side.
enum class Standing { kAnyPlayer, kSide, kTeamMate, kOpponent, kServer, kVersionAsked };
Standing StandingFor(int type);

// The multiplayer menu's choices.
namespace choice {
constexpr int kNone = 0;
constexpr int kJoin = 1;
constexpr int kCreate = 2;
constexpr int kRecord = 4;
constexpr int kSetUp = 8;
constexpr int kNetwork = 16;
constexpr int kInitial = 32;
}  // namespace choice

constexpr const char* kDefaultScreenName = "Qor Player";
constexpr size_t kSessionReceiveBuffer = 20000;
constexpr size_t kMaxSaveName = 248;

// A save name as the save dialog lets it through: not empty, at most 248
// characters, none of "*.:?\\/" and no control character; it never
// leaves the save folder.
bool IsValidSaveName(const std::string& name);

// The values the pre-game dialog and the host's set-up agree on.
struct GameSetup {
  std::string missionFile;
  std::string missionName;
  int option1 = 1;
  int option2 = 1;
  int side = 0;  // 1: enemy
};

// What the session needs of the game around it: the windows and questions
// of the set-up flows, and the game's reactions to the messages of play.
// The game implements it; tests script it.
class SessionHost {
 public:
  virtual ~SessionHost();
  virtual AppServices& App() = 0;
  // The screen name kept between runs ("" when none was kept), and the
  // player's record of wins and losses.
  virtual std::string LoadScreenName() = 0;
  virtual void StoreScreenName(const std::string& name) = 0;
  // The wins and losses of the player record of that screen name (0 and 0
  // when there is none).
  virtual void LoadRecord(const std::string& name, int& wins, int& losses) = 0;

  // --- set-up -----------------------------------------------------------------
  // The multiplayer menu; its choice.
  virtual int RunMenuDialog() = 0;
  // The persona dialog over the name and record; false on Cancel.
  virtual bool EditPersona(std::string& screenName, int& wins, int& losses) = 0;
  // The mission and the "Create Multiplayer Game" values; false on Cancel.
  virtual bool SetUpHostedGame(GameSetup& setup, bool& passwordProtected, std::string& password) = 0;
  // "Friend or Foe?": 0 friendly, 1 enemy, -1 closed otherwise.
  virtual int AskSide(const std::string& question) = 0;
  // The link of a direct connection (the session's connection dialogs
  // behind it); null when it cannot be made.
  virtual std::unique_ptr<CMessage> MakeDirectLink() = 0;
  // Pumps events until `done` holds, with a "Please Wait" window showing
  // the text whose Cancel ends the wait; false when cancelled. `idle` runs
  // after each round of events.
  virtual bool WaitWithDialog(const std::string& text, const std::function<bool()>& done,
                              const std::function<void()>& idle) = 0;
  // The pre-game dialog over the link; false when it failed.
  virtual bool RunPreGameDialog(CMessage& link, bool hosting, const std::string& screenName, int wins,
                                int losses, GameSetup& setup) = 0;
  // The scenario file lies in the data folder.
  virtual bool HaveMissionFile(const std::string& missionFile) = 0;
  // The lobby's part of the menu (hosted and joined lobby games).
  virtual bool PostGameToLobby(const GameSetup& setup, bool passwordProtected,
                               const std::string& password) = 0;
  virtual bool JoinGameFromLobby(std::string& serverAddress, std::string& missionFile,
                                 std::string& password) = 0;
  virtual void NotifySound() {}
  // The lobby's talk entry of a posted game: the id the lobby gave, or ""
  // when it gave none (the game goes on without lobby chat).
  virtual std::string PostTalkEntry(const std::string& localAddress, const std::string& screenName,
                                    const std::string& missionFile) = 0;
  // Background requests whose answers are not read: the deletion of a
  // posted game and of a talk entry, and a chat line for the talk entry.
  virtual void DeletePostedGame(const std::string& gameFile) = 0;
  virtual void DeleteTalkEntry(const std::string& talkId) = 0;
  virtual void PostLobbyChat(const std::string& talkId, const std::string& line) = 0;

  // --- play ---------------------------------------------------------------------
  virtual std::vector<uint8_t> OwnUnitList() = 0;
  virtual void ReceiveUnitList(const uint8_t* bytes, size_t length, uint32_t sender) = 0;
  virtual void CloseOrderWindow() {}
  // Starts the own clock and the real-time loop after accepting a start.
  virtual void StartClock() = 0;
  virtual void StopClock() = 0;
  // The mission-over notice and the results.
  virtual void AnnounceMissionOver(bool won) = 0;
  virtual void PostArenaResults(bool won) = 0;
  virtual void FinishMission() = 0;
  // A chat line arrived: the chat window opens (with the notify sound when
  // it was closed) and shows it.
  virtual void ShowChatLine(const std::string& text) = 0;
  // The state records of play, one entry per message type; each decodes
  // its payload through its checks and applies what the sender may change.
  virtual void ReceiveSyncPayload(int type, const uint8_t* bytes, size_t length, uint32_t sender) = 0;
  // Writes the game for a peer's save request; false when nothing was
  // written.
  virtual bool SaveGameFile(const std::string& saveName) = 0;
  // The link broke and the session was quit: the mission ends for this
  // player too (while the clock is stopped; a running loop ends on its own
  // test of the peers).
  virtual void QuitMissionForBrokenLink() = 0;
  // Every opponent has left.
  virtual void OnOpponentsExited() {}
};

}  // namespace qor::net

// The one object that makes a game a multiplayer game: the player's screen
// name and record, the menu, the connection and the messages of play.
class CMultiplayerSession {
 public:
  using SessionHost = qor::net::SessionHost;
  using GameSetup = qor::net::GameSetup;

  explicit CMultiplayerSession(SessionHost& host);
  ~CMultiplayerSession();
  CMultiplayerSession(const CMultiplayerSession&) = delete;
  CMultiplayerSession& operator=(const CMultiplayerSession&) = delete;

  // --- menu and set-up -----------------------------------------------------------
  bool RunMenu(const std::string& missionFolder);
  bool EditPersona();
  bool ConnectDirect();
  bool JoinTeamGame();
  bool RunPreGameDialog();
  // The lobby's posting of a hosted game is taken down (once the server
  // runs the mission); nothing without one.
  void DeleteLobbyPosting();
  // A line typed into the chat window: sent to every other player as the
  // screen name, "->" and the text, and to the lobby's talk entry of a
  // posted game. The line to show in the own log.
  std::string SendChat(const std::string& entry);

  // --- play ------------------------------------------------------------------------
  // Reads every waiting message and acts on it; false when the link broke.
  // A call made while one runs (from a question's event loop) does nothing.
  bool DispatchNetworkMessages();
  bool RequestStart();
  void RequestTeamSurrender();
  // Asks every other player to save the game under the name; false when it
  // is not a valid save name or nothing could be sent.
  bool RequestSave(const std::string& saveName);
  bool HasLivePeers();
  bool HasOpponentSurrendered() const { return m_teamSurrendered && !m_surrenderAnswered; }
  void PrepareQuit();
  void QuitSession();
  bool ListTeamPlayers();
  void MarkUnitsPassed() { m_unitsPassed = true; }
  // The sender of a received message plays on this player's team (and so
  // may hand objects over to him).
  bool IsTeamMateSender(uint32_t sender) const { return IsTeamMate(sender); }
  void ClearPassFlags() { m_unitsPassed = false; }
  // One framed message through the link; false without a link.
  bool Send(const uint8_t* payload, size_t length, int type, bool toTeam, const std::string& destination);
  bool SendText(int type, const std::string& text, bool toTeam = false, const std::string& destination = "");
  bool SendName(int type, bool toTeam = false, const std::string& destination = "");
  void SendJoinRequest();

  // --- for the game and for tests ---------------------------------------------------
  // Uses a link made elsewhere (tests, the game's own set-up).
  void AttachLink(std::unique_ptr<CMessage> link, int role);
  CMessage* Link() const { return m_link.get(); }
  // The session layer behind the link, for players and teams; a test may
  // give one for a link that has none.
  qor::net::SessionService* Players() const;
  void SetPlayers(qor::net::SessionService* players) { m_players = players; }
  // The version text that both programs must share.
  void SetVersionText(const std::string& text) { m_versionText = text; }

  // Fields, in the order of the session's data.
  bool m_resultReported = false;
  std::string m_talkId;
  bool m_surrenderPending = false;
  bool m_surrenderAnswered = false;
  bool m_teamSurrendered = false;
  bool m_surrenderRefused = false;
  int m_menuChoice = qor::net::choice::kInitial;
  std::string m_missionFolder;
  std::string m_missionFile;
  std::string m_screenName = qor::net::kDefaultScreenName;
  int m_wins = 0;
  int m_losses = 0;
  bool m_server = false;
  bool m_joinPending = false;
  bool m_joinRefused = false;
  bool m_versionPending = false;
  bool m_versionMismatch = false;
  bool m_unitsPassed = false;
  std::string m_missionName;
  bool m_passwordProtected = false;
  std::string m_password;
  int m_side = 0;
  int m_option1 = 1;
  int m_option2 = 1;
  int m_role = 0;  // 1 lobby game, 2 direct connection
  bool m_startAgreed = false;
  bool m_answersComplete = false;
  bool m_allAccepted = false;
  bool m_awaitingStartAnswers = false;
  bool m_posted = false;
  bool m_peersGone = false;
  std::string m_gameFile;
  std::string m_serverAddress;
  std::string m_saveName;
  std::vector<std::string> m_waitList;
  std::vector<std::string> m_teamList;
  // Messages and records refused, in all and by reason.
  int m_refused = 0;
  std::array<int, 10> m_refusals{};
  void NoteRefusal(qor::PeerRefusal why);
  int RefusalCount(qor::PeerRefusal why) const { return m_refusals[size_t(why)]; }
  // Whether the sender holds the standing the message type needs: every
  // message read goes through it before its reaction.
  bool HoldsStanding(int type, uint32_t sender) const;

  // The side a player's units stand on in this program: 2 a team-mate's,
  // 1 an opponent's; -1 when the session cannot tell.
  int SideOfSender(uint32_t sender) const;

 private:
  bool DispatchOnce();
  int QuestionBit(int type, uint32_t sender) const;
  // One message's reaction; false when the dispatch must end at once.
  bool React(int type, const uint8_t* payload, size_t length, uint32_t sender);
  void TailRule();
  std::string SenderName(uint32_t sender) const;
  int SenderGroup(uint32_t sender) const;
  int OwnGroup() const;
  bool IsTeamMate(uint32_t sender) const;
  bool IsServerPeer(uint32_t sender) const;
  bool IsKnownPlayer(uint32_t sender) const;
  // The player of that number in the session, or as he was when he left;
  // null for this program's own player and for one never seen.
  const qor::net::PlayerInfo* PlayerOf(uint32_t sender) const;
  bool SendOwnUnitList(int type);
  void OnStartRequest(const uint8_t* payload, size_t length, uint32_t sender);
  void OnStartAccepted(const uint8_t* payload, size_t length, uint32_t sender);
  void OnJoinRequest(const uint8_t* payload, size_t length, uint32_t sender);
  void OnJoinAccepted(const uint8_t* payload, size_t length);
  void OnMissionOver(bool won);
  void DropLink();
  qor::AppServices& App();

  SessionHost& m_host;
  std::unique_ptr<CMessage> m_link;
  qor::net::SessionService* m_players = nullptr;
  std::vector<uint8_t> m_receive;
  std::string m_versionText;
  bool m_dispatching = false;
  // The joiners this server sent its version to, who may answer that theirs
  // differs (once each).
  std::vector<uint32_t> m_versionAskedOf;
  mutable std::map<uint32_t, qor::net::PlayerInfo> m_seen;
};
