/*
 * Drives the dialogs that create, list and join sessions, ask for a password and pick an item from
 * a list, partly with simulated keys and clicks and partly by calling their handlers. A session
 * dialog is given named connections, each with a factory for a fresh session; after a successful
 * create or join it holds the open session until TakeSession hands it over, and after a failure
 * TakeSession gives null. Sessions meet on the fixture's shared loopback network, except in two
 * tests that open real TCP sockets on this machine. Messages to the player go to the fake app,
 * where the tests read them.
 */
#include "net/ui/session_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "common/testing/fake_app.h"
#include "net/loopback_session.h"
#include "net/tcp_session.h"

namespace {

using namespace qor::net;

QApplication& Application() {
  static int argc = 1;
  static char name[] = "qor_net_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class SessionDialogsTest : public ::testing::Test {
 protected:
  // The fixture's members are built before this body runs; the application is there from here on,
  // in time for the dialogs that the test bodies make.
  SessionDialogsTest() { Application(); }
  std::vector<SessionConnection> Connections() {
    // A local copy of the shared pointer is captured instead of `this`, so the factory shares
    // ownership of the network and does not depend on the fixture.
    auto network = this->network;
    return {SessionConnection{
        "Loopback",
        [network] { return std::unique_ptr<SessionService>(std::make_unique<LoopbackSession>(network)); }}};
  }
  std::unique_ptr<SessionService> Host(const std::string& name, int max, const std::string& password,
                                       const std::string& player) {
    auto s = std::make_unique<LoopbackSession>(network);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(s->Create(name, max, password, player));
    return s;
  }
  qor::testing::FakeApp app;
  std::shared_ptr<LoopbackNetwork> network = std::make_shared<LoopbackNetwork>();
};

TEST_F(SessionDialogsTest, CreateSessionCutsTheNameAndHoldsTenPlayers) {
  CCreateSessionDialog dialog(Connections(), "Anna", "", nullptr);
  EXPECT_EQ(dialog.Connections()->count(), 1);
  EXPECT_EQ(dialog.Connections()->currentText(), "Loopback");
  dialog.SessionName()->setFocus();
  QTest::keyClicks(dialog.SessionName(), QString(40, 'N'));
  EXPECT_EQ(dialog.SessionName()->text().size(), 29);
  QTest::mouseClick(dialog.CreateButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  std::unique_ptr<SessionService> session = dialog.TakeSession();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->OwnName(), "Anna");
  const std::vector<SessionInfo> listed = session->Enumerate(Millis(0), true);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].name, std::string(29, 'N'));
  EXPECT_EQ(listed[0].maxPlayers, 10);
  std::vector<std::unique_ptr<LoopbackSession>> joined;
  // The host counts as one of the ten, so nine joiners, P1 to P9, fill the session. They are kept
  // in `joined` so that the places are still taken when the eleventh tries.
  for (int i = 1; i < 10; ++i) {
    joined.push_back(std::make_unique<LoopbackSession>(network));
    ASSERT_EQ(joined.back()->Join(listed[0], "", "P" + std::to_string(i)), JoinResult::Joined);
  }
  LoopbackSession eleventh(network);
  EXPECT_EQ(eleventh.Join(listed[0], "", "P11"), JoinResult::Full);
}

TEST_F(SessionDialogsTest, CreateSessionWithoutAPlayerNameStaysOpen) {
  CCreateSessionDialog dialog(Connections(), "", "", nullptr);
  dialog.OnCreate();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Could not create player.");
  EXPECT_FALSE(dialog.TakeSession());
}

TEST_F(SessionDialogsTest, NetworkSessionsListsAndRefreshes) {
  CNetworkSessionsDialog dialog(Connections(), "Bob", nullptr);
  EXPECT_TRUE(dialog.AvailableSessions()->isChecked());
  EXPECT_FALSE(dialog.PlayersButton()->isEnabled());
  QTest::mouseClick(dialog.RefreshButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.Sessions()->count(), 0);
  EXPECT_FALSE(dialog.PlayersButton()->isEnabled());

  auto first = Host("First", 4, "", "Anna");
  // One place, and the host takes it, so this session is full from the moment it is created.
  auto full = Host("Full", 1, "", "Cleo");
  QTest::mouseClick(dialog.RefreshButton(), Qt::LeftButton);
  ASSERT_EQ(dialog.Sessions()->count(), 1) << "full sessions only under All Sessions";
  EXPECT_EQ(dialog.Sessions()->item(0)->text(), "First");
  EXPECT_EQ(dialog.Sessions()->currentRow(), 0);
  EXPECT_TRUE(dialog.PlayersButton()->isEnabled());
  dialog.AllSessions()->setChecked(true);
  QTest::mouseClick(dialog.RefreshButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.Sessions()->count(), 2);

  std::vector<std::string> shown;
  // This hook receives the names in place of a window, so the test can read them after the click.
  dialog.showPlayers = [&](const std::vector<std::string>& names) { shown = names; };
  dialog.Sessions()->setCurrentRow(0);
  QTest::mouseClick(dialog.PlayersButton(), Qt::LeftButton);
  EXPECT_EQ(shown, std::vector<std::string>{"Anna"});

  QTest::mouseClick(dialog.JoinButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  std::unique_ptr<SessionService> session = dialog.TakeSession();
  ASSERT_TRUE(session);
  int count = 0;
  ASSERT_TRUE(first->CountPlayers(count));
  // Asked from the host's side: Anna and the joined Bob make two, so the join reached the other
  // end as well.
  EXPECT_EQ(count, 2);
}

TEST_F(SessionDialogsTest, JoinAsksForThePasswordAFewTimes) {
  auto host = Host("Locked", 4, "secret", "Anna");
  struct Case {
    const char* what;
    std::vector<std::optional<std::string>> typed;
    bool joined;
    int asked;
    std::string told;
  };
  // An empty optional stands for Cancel at the password question. The last case offers four
  // answers but expects three questions: the dialog gives up after the third wrong one, and "d" is
  // never asked for.
  const Case cases[] = {
      {"right at the second try", {"wrong", "secret"}, true, 2, ""},
      {"cancelled", {std::nullopt}, false, 1, ""},
      {"wrong every time", {"a", "b", "c", "d"}, false, 3, "The password you entered was incorrect."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.messages.clear();
    // The first letter of the case's title is added to the name, so the players are Bobr, Bobc and
    // Bobw and no two cases join the same host under one name.
    CNetworkSessionsDialog dialog(Connections(), std::string("Bob") + c.what[0], nullptr);
    size_t asked = 0;
    dialog.askPassword = [&](std::string& password) {
      // at() throws when the dialog asks more often than the case has answers, so one question too
      // many fails the test instead of reading past the end.
      const std::optional<std::string> answer = c.typed.at(asked++);
      if (!answer) return false;
      password = *answer;
      return true;
    };
    dialog.OnRefresh();
    ASSERT_EQ(dialog.Sessions()->count(), 1);
    dialog.OnJoin();
    EXPECT_EQ(int(asked), c.asked);
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.joined);
    // The session taken here is a temporary, destroyed at the end of this statement, so none is
    // held into the next case.
    EXPECT_EQ(bool(dialog.TakeSession()), c.joined);
    if (!c.told.empty()) {
      ASSERT_GE(app.messages.size(), 1u);
      EXPECT_EQ(app.messages[0].text, c.told);
    }
  }
}

TEST_F(SessionDialogsTest, JoinsAHostTheListingDoesNotReachByItsAddress) {
  // A real host on this machine whose listing nobody asks: only its
  // address and port find it.
  TcpOptions options;
  options.listenAddress = "127.0.0.1";
  // With no addresses to ask, the refresh below has to come back empty, which leaves the typed
  // address as the only way to the host.
  options.listAddresses = {};
  options.discoveryPort = 0;  // any free one: nobody lists it
  auto host = std::make_unique<TcpSession>(options);
  ASSERT_TRUE(host->Create("Far", 4, "secret", "Anna"));
  const std::vector<SessionConnection> tcp = {SessionConnection{
      "TCP", [options] { return std::unique_ptr<SessionService>(std::make_unique<TcpSession>(options)); }}};
  CNetworkSessionsDialog dialog(tcp, "Bob", nullptr);
  dialog.askPassword = [](std::string& password) {
    password = "secret";
    return true;
  };
  dialog.OnRefresh();
  EXPECT_EQ(dialog.Sessions()->count(), 0);
  QTest::keyClicks(dialog.Address(), QString("127.0.0.1:%1").arg(host->SessionPort()));
  QTest::mouseClick(dialog.JoinButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  std::unique_ptr<SessionService> joined = dialog.TakeSession();
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->OwnName(), "Bob");
  // The host may learn of the new player a little after the joiner's dialog has closed, so it is
  // given up to five seconds to count Anna and Bob.
  EXPECT_TRUE(host->WaitForPlayers(2, Millis(5000)));
}

// The game's TCP connection hosts on the "[session port]" setting, and on
// any free port while another program holds that one.
TEST_F(SessionDialogsTest, TheGamesConnectionHostsOnTheSessionPortSettingOrAFreeOne) {
  // A port nobody holds now: one the system just gave out and took back.
  uint16_t port = 0;
  {
    // The probe host lives only in this block. It has to be gone before the setting is used, or it
    // would itself hold the port that the first host is meant to get.
    TcpOptions probe;
    probe.listenAddress = "127.0.0.1";
    probe.listAddresses = {};
    probe.discoveryPort = 0;
    TcpSession probeHost(probe);
    ASSERT_TRUE(probeHost.Create("Probe", 2, "", "Anna"));
    port = probeHost.SessionPort();
  }
  ASSERT_NE(port, 0);
  app.GetSettings().Set("[session port]", std::to_string(port));
  const std::vector<SessionConnection> connections = GameConnections();
  ASSERT_EQ(connections.size(), 1u);
  std::unique_ptr<SessionService> first = connections[0].make();
  ASSERT_TRUE(first->Create("First", 2, "", "Anna"));
  // The factory returns the general SessionService; the cast, which is not checked at run time,
  // relies on this connection making a TcpSession.
  EXPECT_EQ(static_cast<TcpSession&>(*first).SessionPort(), port);
  EXPECT_EQ(static_cast<TcpSession&>(*first).Options().discoveryPort, port);
  // The port is held now: the next host still opens, on another port.
  std::unique_ptr<SessionService> second = connections[0].make();
  ASSERT_TRUE(second->Create("Second", 2, "", "Bert"));
  const uint16_t other = static_cast<TcpSession&>(*second).SessionPort();
  EXPECT_NE(other, 0);
  EXPECT_NE(other, port);
  // And a joiner finds each at this machine's address and its port.
  for (uint16_t at : {port, other}) {
    TcpSession joiner;
    EXPECT_EQ(joiner.JoinAddress("127.0.0.1:" + std::to_string(at), "", "Cleo", Millis(5000)),
              JoinResult::Joined)
        << at;
  }
}

TEST_F(SessionDialogsTest, PasswordEntryHoldsWhatASessionKeeps) {
  CPasswordDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Enter");
  QTest::keyClicks(dialog.Entry(), QString(30, 'p'));
  // Thirty keys are typed and kMaxPassword of them stay. The expected text is built from the
  // constant, so the check follows a change to it as long as it stays below thirty.
  EXPECT_EQ(dialog.Password(), std::string(kMaxPassword, 'p'));
}

TEST_F(SessionDialogsTest, SelectTakesOnlyASelectedItem) {
  CSelectDialog dialog;
  dialog.m_items = {"Rifle", "Cannon", "Rifle"};
  // The items are set before show(), and the dialog has to be shown for the next visibility checks
  // to mean anything: a child of a hidden window is never visible.
  dialog.show();
  EXPECT_EQ(dialog.List()->count(), 3);
  EXPECT_FALSE(dialog.RefreshButton()->isVisible());
  dialog.OnOK();
  EXPECT_TRUE(dialog.isVisible()) << "nothing selected";
  EXPECT_EQ(dialog.m_chosenIndex, -1);
  dialog.List()->setCurrentRow(2);
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_chosenText, "Rifle");
  // The index is that of the first item with the chosen text, not the row clicked: row 2 and row 0
  // both read "Rifle", so 0 comes back. Code that uses the index cannot tell equal texts apart.
  EXPECT_EQ(dialog.m_chosenIndex, 0) << "the first item of that text";
}

}  // namespace
