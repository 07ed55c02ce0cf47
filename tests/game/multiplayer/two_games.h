/*
 * Takes turns between two programs on the test's thread, since the services pointer is global and
 * can name just one of them at a time. `ConnectAndStart` drives it all: the host's start blocks in
 * its wait hook, which runs the joiner's whole start nested inside. The joiner's pre-game hook
 * then plays both dialogs and leaves the host's outcome in fixture members, where the host's own
 * hook picks it up later. This works only because `SetUp` installs the hooks before either session
 * is configured, and because waits poll while Qt events keep running.
 */
#pragma once

// Two games in one process play a session over a loopback network: each
// game's work runs with its application set as the program's services.
// The fixture scripts both programs' windows from the menu to the start of
// play (the host serves and commands the friendly side, the joiner the
// enemy side).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "game/app/multiplayer_entry.h"
#include "game/app/qor_app.h"
#include "game/app/real_time_loop.h"
#include "game/multiplayer/game_session.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"
#include "net/comm_link.h"
#include "net/loopback_session.h"
#include "net/ui/pre_game_dialog.h"
#include "tests/game/app/game_fixture.h"

namespace qor::gametest {

using namespace std::chrono_literals;

// Runs `work` with `app` as the program's services.
template <typename F>
inline auto As(QorApp& app, F&& work) {
  // Remembering the previous services lets calls nest: the joiner's start runs inside the host's,
  // and the host is current again afterwards.
  AppServices* previous = HasApp() ? &App() : nullptr;
  SetApp(&app);
  struct Restore {
    AppServices* p;
    ~Restore() { SetApp(p); }
  } restore{previous};
  // The result is computed before `restore` is destroyed, so the work runs wholly under `app`, and
  // an early return inside it still puts the old services back.
  return work();
}

// Polls about once a millisecond. The test runs at least once, and the limit is checked only after
// a failed try, so a slow `test` can overrun it and still succeed.
inline bool Eventually(const std::function<bool()>& test, std::chrono::seconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!test()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QApplication::processEvents();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

inline std::unique_ptr<CMessage> LoopLink(std::shared_ptr<net::LoopbackNetwork> network, bool hosting) {
  net::SessionOpener opener = net::DirectOpener([network] {
    return std::unique_ptr<net::SessionService>(std::make_unique<net::LoopbackSession>(network));
  });
  auto transport = std::make_unique<CSessionLink>(CMessage::kDirectKind, opener);
  // The joiner takes the address of the first session on the network, so the host's must already
  // be listed when this runs.
  if (!hosting) transport->SetIdentity("", "", network->Sessions().front().address);
  return std::make_unique<CMessage>(CMessage::kDirectKind, std::move(transport));
}

class SessionGame : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeApp();
    SetApp(m_app.get());
    // Only the host's mission path is kept; the second scenario is written with the same arguments
    // into the joiner's own folder.
    m_hostMission = WriteMissionScenario(true, 3600);
    // The second program: its own base folder, scenario and clock.
    std::unique_ptr<QorApp> host = std::move(m_app);
    // `MakeApp` works through the fixture's single set of members, so the host's values are parked
    // here, the joiner is built in their place, and then both sets are sorted out.
    const std::filesystem::path hostBase = m_base;
    testing::FakeMilliClock* hostClock = m_clock;
    m_otherDir = std::make_unique<testing::TempDir>();
    m_base = m_otherDir->path();
    std::filesystem::create_directories(m_base / "Data");
    MakeApp();
    SetApp(m_app.get());
    WriteMissionScenario(true, 3600);
    m_other = std::move(m_app);
    m_otherClock = m_clock;
    m_app = std::move(host);
    m_base = hostBase;
    m_clock = hostClock;
    SetApp(m_app.get());
    for (QorApp* app : {m_app.get(), m_other.get()}) {
      app->SetLinkValue("[version message]", "Qor 1.0");
      app->Loop().SetManualPasses(true);
      app->SetReply("Warning!", MsgResult::Yes);
      app->SetReply("Attention", MsgResult::Ok);
      std::filesystem::create_directories(app->GetFolders().Save());
    }
    m_app->SetReply("Qor", MsgResult::Yes);   // act as server
    m_other->SetReply("Qor", MsgResult::No);  // join
    m_other->SetReply("Qor Start", MsgResult::Yes);
    m_other->SetReply("Save Game?", MsgResult::Yes);
    // One configurator serves both sessions; `Script` tells them apart. It captures the fixture,
    // hence its removal first thing in `TearDown`.
    GameSession::SetConfigurator([this](GameSession& game) { Script(game); });
  }
  void TearDown() override {
    GameSession::SetConfigurator(nullptr);
    m_pump.stop();
    // Each application is destroyed while it is the current one, and the joiner's folder is
    // removed only after the joiner has gone.
    SetApp(m_app.get());
    m_app.reset();
    SetApp(m_other.get());
    m_other.reset();
    GameTest::TearDown();
    m_otherDir.reset();
  }

  QorApp& Host() { return *m_app; }
  QorApp& Joiner() { return *m_other; }

  // The windows of each program, scripted.
  void Script(GameSession& game) {
    // Decided by the address of the application, so `m_app` must be the host again before a
    // session is configured.
    const bool hosting = &game.Game() == m_app.get();
    game.Session().m_screenName = hosting ? "Anna" : "Bert";
    game.m_answerTimeout = 10000;
    game.menuHook = [] { return net::choice::kNetwork; };
    game.setUpHook = [this](net::GameSetup& setup, bool& protect, std::string& password) {
      setup.missionFile = Folders::FileNameOf(m_hostMission);
      setup.missionName = "Ridge";
      setup.side = 0;
      protect = false;
      return true;
    };
    game.linkHook = [this, hosting] { return LoopLink(m_network, hosting); };
    game.waitHook = [this, hosting](const std::string& text, const std::function<bool()>& done,
                                    const std::function<void()>& idle) {
      m_waits.push_back(text);
      if (hosting && !m_joinerStarted) {
        // The other player starts his game once this one is waiting.
        m_joinerStarted = true;
        // Returns once the joiner's start has finished or failed; only then does the host begin
        // polling its own condition.
        m_joinerResult = As(Joiner(), [this] { return StartMultiplayer(Joiner()); });
      }
      return Eventually([&] {
        idle();
        return done();
      });
    };
    game.preGameHook = [this, hosting](CMessage& link, bool host, const std::string& name, int wins,
                                       int losses, net::GameSetup& setup) {
      // By now the joiner's hook has run inside the host's wait. If the meeting failed there, the
      // flag is still false and the host gives up too.
      if (hosting) {
        // The host's window ran alongside the joiner's.
        if (!m_hostDialogOk) return false;
        setup = m_hostSetup;
        return true;
      }
      // Both windows of the meeting: the host's over the host's link.
      CMessage* hostLink = m_hostGame ? m_hostGame->Session().Link() : nullptr;
      if (!hostLink || !Eventually([&] { return hostLink->IsConnected() != 0; })) return false;
      CPreGameDlg hostDialog(Host(), *hostLink, true, "Anna", 0, 0, "Qor 1.0");
      hostDialog.SetGame(Folders::FileNameOf(m_hostMission), "Ridge", 1, 1, 0);
      CPreGameDlg joinDialog(Joiner(), link, host, name, wins, losses, "Qor 1.0");
      if (!hostDialog.Begin() || !joinDialog.Begin()) return false;
      // Both dialogs must be stepped in turn, because each waits for messages the other sends.
      auto step = [&] {
        As(Host(), [&] { hostDialog.Step(); });
        As(Joiner(), [&] { joinDialog.Step(); });
      };
      if (!Eventually([&] {
            step();
            return hostDialog.m_versionVerified && joinDialog.m_versionVerified;
          }))
        return false;
      // A line typed by the joiner proves the link carries chat: "good luck" reaches the host's
      // log as "Bert->good luck\r\n".
      joinDialog.Entry()->setText("good luck");
      joinDialog.OnSend();
      if (!Eventually([&] {
            step();
            return hostDialog.m_chatLog == "Bert->good luck\r\n";
          }))
        return false;
      As(Host(), [&] { hostDialog.OnStartGame(); });
      if (!Eventually([&] {
            step();
            return hostDialog.IsDone() && joinDialog.IsDone();
          }))
        return false;
      // Set only after both dialogs are done, so an early return above leaves the host's hook
      // refusing as well.
      m_hostDialogOk = !hostDialog.Failed();
      m_hostSetup = {hostDialog.m_missionFile, hostDialog.m_missionName, 1, 1, hostDialog.m_team};
      setup = {joinDialog.m_missionFile, joinDialog.m_missionName, 1, 1, joinDialog.m_team};
      return !joinDialog.Failed();
    };
    // The joiner's hook reaches the host's link through this pointer.
    if (hosting) m_hostGame = &game;
  }

  // Menu, connection, pre-game meeting and the start handshake: both
  // programs' clocks run.
  void ConnectAndStart() {
    // The assertions here leave only this function, so a caller must check `HasFatalFailure()`
    // before going on.
    ASSERT_TRUE(As(Host(), [&] { return StartMultiplayer(Host()); }));
    ASSERT_TRUE(m_joinerResult);
    As(Host(), [&] { Host().RunHeldCommands(); });
    As(Joiner(), [&] { Joiner().RunHeldCommands(); });
    ASSERT_NE(Host().Session(), nullptr);
    ASSERT_NE(Joiner().Session(), nullptr);
    m_pump.setInterval(1);
    // The host's start handshake blocks below, so this timer gives the joiner its idle steps
    // meanwhile, until its loop is running.
    QObject::connect(&m_pump, &QTimer::timeout, [this] {
      As(Joiner(), [&] {
        if (!Joiner().Loop().IsLooping()) Joiner().RunIdleStep();
      });
    });
    m_pump.start();
    const bool started = As(Host(), [&] { return Host().Loop().OnTimeStart(); });
    // Stopped before the result is checked, so that from here on the joiner moves only when a test
    // steps it.
    m_pump.stop();
    ASSERT_TRUE(started);
    ASSERT_TRUE(Host().IsClockRunning());
    ASSERT_TRUE(Joiner().IsClockRunning());
  }

  // Lets each program's idle step run, as its event loop would.
  void PumpBoth() {
    for (QorApp* app : {m_app.get(), m_other.get()}) {
      As(*app, [&] {
        if (app->Loop().IsLooping())
          app->Loop().Step();
        else
          app->RunIdleStep();
      });
    }
  }

  std::shared_ptr<net::LoopbackNetwork> m_network = std::make_shared<net::LoopbackNetwork>();
  std::unique_ptr<QorApp> m_other;
  std::unique_ptr<testing::TempDir> m_otherDir;
  testing::FakeMilliClock* m_otherClock = nullptr;
  std::string m_hostMission;
  std::vector<std::string> m_waits;
  bool m_joinerStarted = false;
  bool m_joinerResult = false;
  bool m_hostDialogOk = false;
  net::GameSetup m_hostSetup;
  // Not owned; set when the host's session is configured.
  GameSession* m_hostGame = nullptr;
  QTimer m_pump;
};

}  // namespace qor::gametest
