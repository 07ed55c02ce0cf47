// One player of a two-program session: the game's application, session and
// windows as `qor` runs them, over a real TCP session on 127.0.0.1, with
// the menu, set-up and pre-game windows answered by script. Two of these,
// started by two_process_test.cpp, play the demo together:
//
//   qor_session_player host|join <port> <base folder> <game seconds>
//
// The host starts the clock once both have met, stops it after the game
// seconds; then each sends its last states, says so in the chat, waits for
// the other's word and writes on its standard output
//   elapsed <game seconds>
//   state <lines of the shared state>
// and ends 0. Anything that fails, or takes beyond its limit, ends it 1
// with the reason on the standard error.
#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "game/app/multiplayer_entry.h"
#include "game/app/qor_app.h"
#include "game/app/real_time_loop.h"
#include "game/multiplayer/game_session.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "net/comm_link.h"
#include "net/tcp_session.h"
#include "net/ui/pre_game_dialog.h"
#include "tests/game/multiplayer/shared_state.h"

// The program ends with Qt's and the session's threads winding down (see
// the end of main); the leak check at exit is left to the game tests.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace {

using namespace std::chrono_literals;
using qor::QorApp;
using Clock = std::chrono::steady_clock;

// Generous: each step is bounded so that a stuck peer ends this program,
// not the machine's patience; the test's own time-out is longer still.
constexpr auto kStepLimit = 60s;
constexpr const char* kScenario = "Demo.kzn";
constexpr const char* kMission = "Hold the Iron Ridge";
constexpr const char* kSettled = "settled";

[[noreturn]] void Fail(const std::string& why) {
  std::cerr << "session player: " << why << std::endl;
  std::fflush(nullptr);
  std::_Exit(1);
}

// Runs `step` (and the event queue) until `done`, or fails after the limit.
void Until(const std::string& what, const std::function<bool()>& done, const std::function<void()>& step) {
  const auto end = Clock::now() + kStepLimit;
  while (!done()) {
    if (Clock::now() > end) Fail("timed out: " + what);
    if (step) step();
    QApplication::processEvents();
    std::this_thread::sleep_for(2ms);
  }
}

std::unique_ptr<CMessage> TcpLink(uint16_t port, bool hosting) {
  // Loopback only: nothing of this test listens on, or asks, any other
  // address.
  qor::net::TcpOptions options;
  options.listenAddress = "127.0.0.1";
  options.listAddresses = {"127.0.0.1"};
  options.discoveryPort = port;
  options.sessionPort = port;
  qor::net::SessionOpener opener = qor::net::DirectOpener([options] {
    return std::unique_ptr<qor::net::SessionService>(std::make_unique<qor::net::TcpSession>(options));
  });
  auto transport = std::make_unique<CSessionLink>(CMessage::kDirectKind, opener);
  if (!hosting) transport->SetIdentity("", "", "127.0.0.1:" + std::to_string(port));
  return std::make_unique<CMessage>(CMessage::kDirectKind, std::move(transport));
}

// The player's windows, scripted as a player would answer them.
void Script(qor::GameSession& game, bool hosting, uint16_t port) {
  game.Session().m_screenName = hosting ? "Anna" : "Bert";
  game.m_answerTimeout = 30000;
  game.menuHook = [] { return qor::net::choice::kNetwork; };
  game.setUpHook = [](qor::net::GameSetup& setup, bool& protect, std::string& password) {
    setup.missionFile = kScenario;
    setup.missionName = kMission;
    setup.side = 0;
    protect = false;
    password.clear();
    return true;
  };
  game.linkHook = [port, hosting] { return TcpLink(port, hosting); };
  game.waitHook = [hosting](const std::string& text, const std::function<bool()>& done,
                            const std::function<void()>& idle) {
    // The test starts the joiner once the host waits for him.
    if (hosting) std::cout << "waiting" << std::endl;
    Until(text, done, idle);
    return true;
  };
  game.preGameHook = [hosting](CMessage& link, bool host, const std::string& name, int wins, int losses,
                               qor::net::GameSetup& setup) {
    CPreGameDlg dialog(qor::App(), link, host, name, wins, losses, "Qor 1.0");
    if (hosting) dialog.SetGame(kScenario, kMission, 1, 1, 0);
    if (!dialog.Begin()) Fail("the pre-game window did not open");
    if (hosting) {
      // The host starts the game once the joiner has introduced himself.
      Until(
          "the joiner's introduction", [&] { return dialog.m_versionVerified; }, [&] { dialog.Step(); });
      dialog.OnStartGame();
    }
    Until(
        "the end of the meeting", [&] { return dialog.IsDone(); }, [&] { dialog.Step(); });
    if (dialog.Failed()) Fail("the meeting failed");
    setup = {dialog.m_missionFile, dialog.m_missionName, 1, 1, dialog.m_team};
    return true;
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) Fail("usage: qor_session_player host|join <port> <base folder> <game seconds>");
  const bool hosting = std::string(argv[1]) == "host";
  const uint16_t port = uint16_t(std::atoi(argv[2]));
  const std::filesystem::path base = argv[3];
  const int seconds = std::atoi(argv[4]);
  // Settings of this process's own: two players run side by side.
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString((base / "settings").string()));
  QApplication application(argc, argv);

  QorApp::Options options;
  options.desktopSound = false;
  options.scriptedAnswers = true;
  QorApp app(base, options);
  qor::SetApp(&app);
  app.SetDefaultReply(qor::MsgResult::No);
  app.SetLinkValue("[version message]", "Qor 1.0");
  app.Loop().SetManualPasses(true);
  app.SetReply("Warning!", qor::MsgResult::Yes);
  app.SetReply("Attention", qor::MsgResult::Ok);
  app.SetReply("Qor", hosting ? qor::MsgResult::Yes : qor::MsgResult::No);  // serve, or join
  app.SetReply("Qor Start", qor::MsgResult::Yes);
  std::filesystem::create_directories(app.GetFolders().Save());
  if (!app.InitInstance({"qor"})) Fail("the game did not start");
  qor::GameSession::SetConfigurator([hosting, port](qor::GameSession& game) { Script(game, hosting, port); });

  if (!qor::StartMultiplayer(app)) Fail("no session was started");
  app.RunHeldCommands();
  qor::GameSession* session = app.Session();
  if (!session || !app.IsMissionOpen()) Fail("no mission in a session");

  // The start: the host asks, the joiner's idle step answers.
  if (hosting) {
    if (!app.Loop().OnTimeStart()) Fail("the clock did not start");
  } else {
    Until(
        "the start", [&] { return app.IsClockRunning(); }, [&] { app.RunIdleStep(); });
  }
  // Play, in real time; the host stops the clock for both.
  Until(
      "the end of play", [&] { return !app.Loop().IsLooping(); },
      [&] {
        if (hosting && app.IsClockRunning() && app.GetElapsedGameTime().GetTotalSeconds() >= seconds)
          app.Loop().OnTimeStop();
        app.Loop().Step();
      });
  const int64_t elapsed = app.GetElapsedGameTime().GetTotalSeconds();

  // The last states go out, then word of it; the other's word comes after
  // his last states on the same link.
  CQorDoc& doc = app.Document();
  if (CQorUnits* units = doc.GetUnits()) units->SendUnitStateListNow();
  session->Session().SendChat(kSettled);
  const std::string peer = hosting ? "Bert" : "Anna";
  auto heard = [&] {
    const std::string& log = session->ChatLog();
    for (size_t at = log.find(peer); at != std::string::npos; at = log.find(peer, at + 1)) {
      const size_t end = log.find('\n', at);
      if (log.substr(at, end == std::string::npos ? end : end - at).find(kSettled) != std::string::npos)
        return true;
    }
    return false;
  };
  auto settle = [&] {
    session->Session().DispatchNetworkMessages();
    if (CQorUnits* units = doc.GetUnits()) units->ApplyReceivedUnitStates(doc.GetGameMap());
  };
  Until("the other player's last states", heard, settle);
  // His word may have come inside the last pass of play, before the pass
  // set his states: they are set now.
  settle();
  std::cout << "elapsed " << elapsed << "\n"
            << "state\n"
            << qor::gametest::SharedState(app) << std::flush;
  // The other player may still be reading: the link stays up a moment, then
  // the program ends at once, as its session would only wind down.
  const auto linger = Clock::now() + 5s;
  while (Clock::now() < linger) {
    QApplication::processEvents();
    std::this_thread::sleep_for(10ms);
  }
  std::fflush(nullptr);
  std::_Exit(0);
}
