// The multiplayer menu, the server list and the skill level dialog.
#include "net/ui/multiplayer_menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "common/testing/fake_app.h"

namespace {

using namespace qor;

// QApplication keeps using argc and argv after its constructor, so they are static. A process may
// hold only one, so an existing instance is reused.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "qor_net_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

class MenuDialogs : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApplication(); }
  // Collects the message boxes the dialogs raise. It is new for each test, so the last entry is
  // one this test caused.
  qor::testing::FakeApp app;
};

TEST_F(MenuDialogs, EachButtonEndsTheMenuWithItsChoiceButFindOpponent) {
  const std::pair<const char*, int> table[] = {{"Join Game...", 1}, {"Create Game...", 2},
                                               {"Record...", 4},    {"Scenario Setup...", 8},
                                               {"Network...", 16},  {"Main Menu...", 0}};
  for (const auto& [text, choice] : table) {
    CMultiplayerMenuDialog menu;
    // 99 is no button's choice, so a button that leaves the value alone is caught, even "Main
    // Menu..." with its 0.
    menu.m_choice = 99;
    menu.show();
    menu.Button(text)->click();
    EXPECT_EQ(menu.m_choice, choice) << text;
    EXPECT_FALSE(menu.isVisible()) << text;
  }
  CMultiplayerMenuDialog menu;
  menu.m_commandersAddress = "http://arena.example/commanders";
  // Returning false plays a list that could not be opened. The menu must then show the address in
  // a message and stay up, with no choice made.
  menu.openCommandersList = [] { return false; };
  menu.show();
  menu.Button("Find Opponent...")->click();
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.m_choice, 0);
  ASSERT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.back().text,
            "There was an error while attempting to access the Qor Commander's List.\nGo to:\n\n    "
            "http://arena.example/commanders\n\nTo find players to compete against in the Qor Arena.");
}

TEST_F(MenuDialogs, ServerListRowsRefreshAndPasswords) {
  // Fields are parted by bars: game file, player, mission, address, yes or no, password. Bars in
  // front are skipped, two in the first line and none in the others. A password counts only if a
  // bar follows it, so "Pw" is dropped.
  CServerListDialog list({"||12.gam|Anna|ridge.kzn|10.0.0.1|no||",
                          "13.gam|Bert|pass.kzn|10.0.0.2|yes|Secret|",
                          "14.gam|Cora|cut.kzn|10.0.0.3|yes|Pw"});
  list.show();
  ASSERT_EQ(list.List()->count(), 3);
  EXPECT_EQ(list.m_items[0], "Player:  Anna\t\tMission:  ridge.kzn\t\t");
  EXPECT_EQ(list.m_items[1], "Player:  Bert\t\tMission:  pass.kzn\t\tPassword Required");
  EXPECT_EQ(list.m_passwords[2], "") << "a password without its closing bar";
  EXPECT_TRUE(list.RefreshButton()->isVisible());

  // OK without a row does nothing; a wrong password keeps the list open.
  list.OkButton()->click();
  EXPECT_TRUE(list.isVisible());
  // The callback holds this string by reference, so changing it later changes the next answer.
  // "secret" against "Secret" also shows that case matters.
  std::string typed = "secret";
  list.askPassword = [&typed](std::string& password) {
    password = typed;
    return true;
  };
  list.List()->setCurrentRow(1);
  list.OkButton()->click();
  EXPECT_TRUE(list.isVisible());
  EXPECT_EQ(app.messages.back().text, "The password you entered was incorrect.");
  typed = "Secret";
  // The row is still selected after the refusal, so OK alone tries again.
  list.OkButton()->click();
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(list.m_address, "10.0.0.2");
  EXPECT_EQ(list.m_gameFile, "13.gam");
  EXPECT_EQ(list.m_missionFile, "pass.kzn");
  EXPECT_EQ(list.m_password, "Secret");

  // Refresh: only the new games; the chosen row takes its own fields.
  list.requestList = [](std::vector<std::string>& lines) {
    lines = {"|20.gam|Dave|new.kzn|10.0.0.4|no||", "21.gam|Eve|two.kzn|10.0.0.5|no||"};
    return true;
  };
  list.show();
  list.RefreshButton()->click();
  // Two rows, not five: a refresh replaces the old list.
  ASSERT_EQ(list.List()->count(), 2);
  list.List()->setCurrentRow(0);
  list.OkButton()->click();
  EXPECT_EQ(list.m_address, "10.0.0.4");
  // When the request fails, the message appears and the two rows from the last refresh stay.
  list.requestList = [](std::vector<std::string>&) { return false; };
  list.show();
  list.RefreshButton()->click();
  EXPECT_EQ(app.messages.back().text, "No Servers Present");
  EXPECT_EQ(list.List()->count(), 2);
}

TEST_F(MenuDialogs, AProtectedGameListedWithoutItsPasswordTakesTheTypedOne) {
  // The lobby is never told a password: the host checks what was typed.
  CServerListDialog list({"|30.gam|Cora|ridge.kzn|10.0.0.3|yes||"});
  list.show();
  list.askPassword = [](std::string& password) {
    password = "typed";
    return true;
  };
  list.List()->setCurrentRow(0);
  list.OkButton()->click();
  // The line says yes but its password field is empty, so there is nothing to compare with. The
  // typed text is accepted as it is and handed on in m_password.
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(list.m_password, "typed");
  EXPECT_EQ(list.m_address, "10.0.0.3");
}

}  // namespace
