#pragma once

// A game under attack, headless, over real sockets on 127.0.0.1: this
// program hosts a session through the game's own classes (the TCP session,
// the session link, the framed link and the multiplayer session), a
// well-behaved player joins it, and an attacker does what a row of the
// attack table says. The arena runs the game's dispatch as the window's
// idle step would and measures what the attack costs the game: the longest
// dispatch, the peak memory and the threads.
#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/testing/fake_app.h"
#include "net/comm_link.h"
#include "net/hub_protocol.h"
#include "net/message.h"
#include "net/multiplayer_session.h"
#include "net/tcp_session.h"

namespace qor::hostile {

using Millis = std::chrono::milliseconds;

// The process's resident memory and threads, from /proc.
size_t ResidentBytes();
int ThreadCount();
// CPU time the whole process has used.
Millis ProcessCpuTime();

// The application around the game: message boxes are counted, and a
// question box runs the game's idle step (the dispatch) inside it, as a
// modal box's event loop does.
class ArenaApp : public testing::FakeApp {
 public:
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override;
  // Runs inside every box.
  std::function<void()> idleInBox;
  // How a question is answered.
  MsgResult answer = MsgResult::No;
  int boxes = 0;
  int depth = 0;
  int deepest = 0;
  std::vector<std::string> texts;  // the first few, for the checks
  bool Told(const std::string& part) const;
};

// The game's reactions to the messages of play, recorded; a row may hand
// the records of play to the game's own apply step through `onSync`.
class ArenaHost : public net::SessionHost {
 public:
  explicit ArenaHost(AppServices& app) : m_app(app) {}
  AppServices& App() override { return m_app; }
  std::string LoadScreenName() override { return "Anna"; }
  void StoreScreenName(const std::string&) override {}
  void LoadRecord(const std::string&, int& wins, int& losses) override { wins = losses = 0; }
  int RunMenuDialog() override { return 0; }
  bool EditPersona(std::string&, int&, int&) override { return false; }
  bool SetUpHostedGame(net::GameSetup&, bool&, std::string&) override { return false; }
  int AskSide(const std::string&) override { return -1; }
  std::unique_ptr<CMessage> MakeDirectLink() override { return nullptr; }
  bool WaitWithDialog(const std::string&, const std::function<bool()>&,
                      const std::function<void()>&) override {
    return false;
  }
  bool RunPreGameDialog(CMessage&, bool, const std::string&, int, int, net::GameSetup&) override {
    return false;
  }
  bool HaveMissionFile(const std::string&) override { return true; }
  bool PostGameToLobby(const net::GameSetup&, bool, const std::string&) override { return false; }
  bool JoinGameFromLobby(std::string&, std::string&, std::string&) override { return false; }
  std::string PostTalkEntry(const std::string&, const std::string&, const std::string&) override {
    return "";
  }
  void DeletePostedGame(const std::string&) override {}
  void DeleteTalkEntry(const std::string&) override {}
  void PostLobbyChat(const std::string&, const std::string&) override {}
  std::vector<uint8_t> OwnUnitList() override { return {1, 2, 3}; }
  void ReceiveUnitList(const uint8_t*, size_t, uint32_t) override { ++unitLists; }
  void StartClock() override { m_app.StartScenarioClock(); }
  void StopClock() override { m_app.StopScenarioClock(); }
  void AnnounceMissionOver(bool won) override { announced.push_back(won); }
  void PostArenaResults(bool) override {}
  void FinishMission() override {}
  void ShowChatLine(const std::string& text) override {
    if (chat.size() < 1 << 16) chat += text;
  }
  void ReceiveSyncPayload(int type, const uint8_t* bytes, size_t length, uint32_t sender) override {
    ++records;
    if (onSync) onSync(type, bytes, length, sender);
  }
  bool SaveGameFile(const std::string&) override { return false; }
  void QuitMissionForBrokenLink() override { ++brokenLinkQuits; }

  std::function<void(int, const uint8_t*, size_t, uint32_t)> onSync;
  int unitLists = 0;
  int records = 0;
  int brokenLinkQuits = 0;
  std::vector<bool> announced;
  std::string chat;

 private:
  AppServices& m_app;
};

// What an attack may cost the game at most.
struct Bounds {
  size_t memoryBytes = 64u << 20;  // peak resident growth
  Millis dispatch{250};            // the longest dispatch, in the window thread's processor time
  int threads = 0;                 // threads the game starts beyond its own
};

// A connection of the attacker's own, speaking the wire protocol or not.
class RawPeer {
 public:
  explicit RawPeer(uint16_t port);
  ~RawPeer();
  bool Connected() const { return m_connected; }
  // Introduces itself; the answer's kind (Welcome, Refused) or nullopt.
  std::optional<net::wire::Kind> Hello(const std::string& name, const std::string& password,
                                       net::JoinResult* refusal = nullptr);
  bool Write(const std::vector<uint8_t>& bytes);
  // Writes on a thread of the attacker's own until Stop; the bytes given
  // over and over.
  void Flood(std::vector<uint8_t> bytes);
  void Stop();
  // Whether the host closes the connection within `wait`.
  bool ClosedByHost(Millis wait);
  asio::ip::tcp::socket& Socket() { return m_socket; }

 private:
  asio::io_context m_io;
  asio::ip::tcp::socket m_socket;
  bool m_connected = false;
  std::thread m_flood;
  std::atomic<bool> m_stop{false};
};

class Arena {
 public:
  struct Options {
    int maxPlayers = 10;
    std::string password;
    // A well-behaved player joins ("Bob").
    bool withBob = true;
    // An attacker joins through the game's own session classes ("Mallory").
    bool withMallory = true;
    // How long a connection may take to introduce itself.
    Millis helloTimeout{1000};
  };
  explicit Arena(Options options);
  ~Arena();

  ArenaApp app;
  ArenaHost host{app};
  CMultiplayerSession game{host};
  net::TcpOptions tcp;

  uint16_t Port() const { return m_port; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
  net::TcpSession* Bob() { return m_bob.get(); }
  net::TcpSession* Mallory() { return m_mallory.get(); }
  net::SessionService& Hosted();

  // A framed message from a player of ours to the game.
  bool SendFrame(net::TcpSession& from, int type, const std::string& payload, const std::string& to = "Anna");
  bool SendRaw(net::TcpSession& from, const std::vector<uint8_t>& bytes, const std::string& to = "Anna");

  // Runs the idle step for `time` or until `until` holds; the last result.
  bool Pump(Millis time, const std::function<bool()>& until = {});
  // Waits without dispatching until the game's link counts as connected.
  bool WaitConnected(Millis time);
  // A chat line from Bob reaches the game within the wait.
  bool BobStillHeard();

  // What the attack cost, since the arena was set up.
  // The most processor time the window's thread spent in one dispatch.
  Millis LongestDispatch() const { return m_longest; }
  size_t PeakGrowth() const { return m_peak > m_baseMemory ? m_peak - m_baseMemory : 0; }
  int ExtraThreads() const { return m_maxThreads - m_baseThreads; }
  // Threads a scenario's opening started for its own work (and keeps for
  // the next opening): the game's, not the attack's.
  void NoteGameThreads(int started) { m_baseThreads += std::max(started, 0); }
  int Dispatches() const { return m_dispatches; }
  // Threads the attack itself runs (not the game's).
  int attackerThreads = 0;
  void Sample();

 private:
  std::unique_ptr<net::TcpSession> Join(const std::string& name);
  std::unique_ptr<net::TcpSession> m_bob;
  std::unique_ptr<net::TcpSession> m_mallory;
  std::map<net::TcpSession*, int> m_sequences;
  std::string m_password;
  uint16_t m_port = 0;
  static Millis ThreadCpuTime();
  Millis m_longest{0};
  size_t m_baseMemory = 0;
  size_t m_peak = 0;
  int m_baseThreads = 0;
  int m_maxThreads = 0;
  int m_dispatches = 0;
};

}  // namespace qor::hostile
