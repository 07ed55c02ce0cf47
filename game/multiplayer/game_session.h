#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/multiplayer_session.h"

class CChatWnd;

namespace qor {

namespace http {
struct Response;
}  // namespace http

class QorApp;

// The game's side of a multiplayer session: the session object with the
// windows and reactions of the game behind it. Each window can be replaced
// by a script (tests), through the hooks below.
class GameSession : public net::SessionHost {
 public:
  explicit GameSession(QorApp& app);
  ~GameSession() override;

  CMultiplayerSession& Session() { return *m_session; }
  QorApp& Game() { return m_app; }

  // Called for every new session before its menu runs (tests script the
  // windows of each program here).
  static void SetConfigurator(std::function<void(GameSession&)> configure);

  // --- SessionHost -----------------------------------------------------------------
  AppServices& App() override;
  std::string LoadScreenName() override;
  void StoreScreenName(const std::string& name) override;
  void LoadRecord(const std::string& name, int& wins, int& losses) override;
  int RunMenuDialog() override;
  bool EditPersona(std::string& screenName, int& wins, int& losses) override;
  bool SetUpHostedGame(net::GameSetup& setup, bool& passwordProtected, std::string& password) override;
  int AskSide(const std::string& question) override;
  std::unique_ptr<CMessage> MakeDirectLink() override;
  bool WaitWithDialog(const std::string& text, const std::function<bool()>& done,
                      const std::function<void()>& idle) override;
  bool RunPreGameDialog(CMessage& link, bool hosting, const std::string& screenName, int wins, int losses,
                        net::GameSetup& setup) override;
  bool HaveMissionFile(const std::string& missionFile) override;
  bool PostGameToLobby(const net::GameSetup& setup, bool passwordProtected,
                       const std::string& password) override;
  bool JoinGameFromLobby(std::string& serverAddress, std::string& missionFile,
                         std::string& password) override;
  void NotifySound() override;
  std::string PostTalkEntry(const std::string& localAddress, const std::string& screenName,
                            const std::string& missionFile) override;
  void DeletePostedGame(const std::string& gameFile) override;
  void DeleteTalkEntry(const std::string& talkId) override;
  void PostLobbyChat(const std::string& talkId, const std::string& line) override;
  std::vector<uint8_t> OwnUnitList() override;
  void ReceiveUnitList(const uint8_t* bytes, size_t length, uint32_t sender) override;
  void CloseOrderWindow() override;
  void StartClock() override;
  void StopClock() override;
  void AnnounceMissionOver(bool won) override;
  void PostArenaResults(bool won) override;
  void FinishMission() override;
  void ShowChatLine(const std::string& text) override;
  void ReceiveSyncPayload(int type, const uint8_t* bytes, size_t length, uint32_t sender) override;
  bool SaveGameFile(const std::string& saveName) override;
  void QuitMissionForBrokenLink() override;
  void OnOpponentsExited() override;

  // --- the game's multiplayer steps -------------------------------------------------
  // Time > Start in a session: rate 1, and unless this player accepted a
  // peer's start, the start request and the wait for every answer. False
  // when the clock must not start (refused, cancelled, timed out, link lost).
  bool BeforeClockStart();
  // Time > Stop: every player hears who stopped the clock.
  void OnClockStopped();
  // The real-time loop's steps: the end of the mission on the judging
  // server, then the peers' test and the dispatch. False when the loop
  // must end.
  bool EndOfMissionStep(bool ended, bool won);
  bool PeersStep();
  // Surrender: the team asked and, once every team-mate agreed, the notice
  // to every player. False when the player did not confirm.
  bool Surrender();
  // The chat lines received and sent so far.
  const std::string& ChatLog() const;
  // Multiplayer > Chat Log: shows the chat window, or hides it when shown.
  void ToggleChatWindow();
  bool IsChatShown() const;
  CChatWnd& ChatWindow();

  // Hooks: each replaces a window when set.
  std::function<int()> menuHook;
  std::function<bool(std::string&, int&, int&)> personaHook;
  std::function<bool(net::GameSetup&, bool&, std::string&)> setUpHook;
  std::function<int(const std::string&)> sideHook;
  std::function<std::unique_ptr<CMessage>()> linkHook;
  // The direct link of a lobby game (a TCP session at the lobby's address).
  std::function<std::unique_ptr<CMessage>()> lobbyLinkHook;
  std::function<bool(const std::string&, const std::function<bool()>&, const std::function<void()>&)>
      waitHook;
  std::function<bool(CMessage&, bool, const std::string&, int, int, net::GameSetup&)> preGameHook;
  // What each player may still send of smoke, breach and fire-mission
  // records.
  PeerBudget& EventBudget() { return m_events; }

  // How long the start and surrender waits go on without an answer (ms).
  int m_answerTimeout = 60000;

 private:
  // Pumps events (and this program's idle step) until `done`; false when
  // the link broke, the peers left or the time ran out.
  bool WaitForAnswers(const std::function<bool()>& done);
  // One lobby request in the background, waited for with the "Please
  // Wait" window (whose Cancel ends it); and one whose answer is not read.
  http::Response LobbyGet(const std::string& url);
  void LobbyPost(const std::string& url);
  std::unique_ptr<CMessage> MakeLobbyLink();
  // Waits until the link is connected ("Please Wait" with the text); false
  // when cancelled.
  bool WaitForConnection(CMessage& link, const std::string& text);

  QorApp& m_app;
  std::unique_ptr<CMultiplayerSession> m_session;
  // Owned here, though a child of the main window: the pointer empties
  // itself should the window go first.
  QPointer<CChatWnd> m_chat;
  std::vector<std::vector<uint8_t>> m_receivedUnitLists;
  PeerBudget m_events;
};

// The three values a session's save ends with: 0, the peers-gone flag and
// the side this player commands (1 enemy). False when the file is not one.
bool ReadSessionSaveTail(const std::string& path, int* peersGone, int* playingEnemy);
// Opens a save written in a session: the side this player commands comes
// back from the file before the game is read. False when it did not open.
bool LoadSessionSave(QorApp& app, const std::string& path);

}  // namespace qor
