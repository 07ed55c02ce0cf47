// Two games meet through a web lobby (a small HTTP server run by the test)
// and play over a loopback network: the posting, the list, the join, the
// talk entry, chat, the deletions and the results; and what the game does
// with lobby answers it cannot take.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "common/web/player_record.h"
#include "game/app/game_view.h"
#include "game/app/multiplayer_entry.h"
#include "game/app/qor_app.h"
#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "game/multiplayer/game_session.h"
#include "gui/command_table.h"
#include "net/comm_link.h"
#include "net/loopback_session.h"
#include "net/ui/chat_window.h"
#include "net/ui/multiplayer_menu.h"
#include "net/ui/pre_game_dialog.h"
#include "tests/common/web/test_http_server.h"
#include "tests/game/app/game_fixture.h"
#include "tests/game/dialogs/dialog_script.h"
#include "tests/game/multiplayer/two_games.h"

namespace qor::gametest {
namespace {

using namespace std::chrono_literals;
using qor::testing::TestHttpServer;

constexpr const char* kHostName = "Anna & Co = A+B";
constexpr const char* kJoinName = "Bert";
constexpr const char* kPassword = "Secret";

std::unique_ptr<CMessage> LoopLink(std::shared_ptr<net::LoopbackNetwork> network) {
  net::SessionOpener opener = net::DirectOpener([network] {
    return std::unique_ptr<net::SessionService>(std::make_unique<net::LoopbackSession>(network));
  });
  auto transport = std::make_unique<CSessionLink>(CMessage::kDirectKind, opener);
  return std::make_unique<CMessage>(CMessage::kDirectKind, std::move(transport));
}

class LobbyGame : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeApp();
    SetApp(m_app.get());
    m_mission = WriteMissionScenario(true, 3600);
    std::unique_ptr<QorApp> host = std::move(m_app);
    const std::filesystem::path hostBase = m_base;
    testing::FakeMilliClock* hostClock = m_clock;
    m_otherDir = std::make_unique<testing::TempDir>();
    m_base = m_otherDir->path();
    std::filesystem::create_directories(m_base / "Data");
    MakeApp();
    SetApp(m_app.get());
    WriteMissionScenario(true, 3600);
    m_other = std::move(m_app);
    m_app = std::move(host);
    m_base = hostBase;
    m_clock = hostClock;
    SetApp(m_app.get());
    for (QorApp* app : {m_app.get(), m_other.get()}) {
      app->SetLinkValue("[version message]", "Qor 1.0");
      for (const char* key : {"post game", "delete post", "talk post", "delete talk", "get list", "chat post",
                              "post results"}) {
        std::string path = std::string("/") + key;
        std::replace(path.begin(), path.end(), ' ', '_');
        app->SetLinkValue(std::string("[arena ") + key + " link]", m_lobby.Url(path + ".php"));
      }
      app->Loop().SetManualPasses(true);
      std::filesystem::create_directories(app->GetFolders().Save());
    }
    m_lobby.Set("/post_game.php", {200, "OK|1234|\r\n"});
    m_lobby.Set("/talk_post.php", {200, "OK|77|\r\n"});
    for (const char* path : {"/delete_post.php", "/delete_talk.php", "/chat_post.php", "/post_results.php"})
      m_lobby.Set(path, {200, "done"});
    GameSession::SetConfigurator([this](GameSession& game) { Script(game); });
  }
  void TearDown() override {
    GameSession::SetConfigurator(nullptr);
    m_script.reset();
    SetApp(m_app.get());
    m_app.reset();
    SetApp(m_other.get());
    m_other.reset();
    GameTest::TearDown();
    m_otherDir.reset();
  }

  QorApp& Host() { return *m_app; }
  QorApp& Joiner() { return *m_other; }

  void Script(GameSession& game) {
    const bool hosting = &game.Game() == m_app.get();
    game.Session().m_screenName = hosting ? kHostName : kJoinName;
    game.m_answerTimeout = 10000;
    game.menuHook = [hosting] { return hosting ? net::choice::kCreate : net::choice::kJoin; };
    game.setUpHook = [this](net::GameSetup& setup, bool& protect, std::string& password) {
      setup.missionFile = Folders::FileNameOf(m_mission);
      setup.missionName = "Ridge";
      setup.side = 0;
      protect = true;
      password = kPassword;
      return true;
    };
    game.lobbyLinkHook = [this] { return LoopLink(m_network); };
    game.waitHook = [this, hosting](const std::string& text, const std::function<bool()>& done,
                                    const std::function<void()>& idle) {
      m_waits.push_back(text);
      if (hosting && text == "Awaiting a response" && m_startJoiner) {
        m_startJoiner = false;
        // The lobby now lists the game at the address the host posted.
        const std::string address = qor::testing::QueryFields(m_lobby.Targets().back())["ip"];
        m_lobby.Set("/get_list.php",
                    {200, "Games:|1234.gam|" + std::string(kHostName) + "|" + Folders::FileNameOf(m_mission) +
                              "|" + address + "|yes||\r\nend\r\n"});
        m_joinerResult = As(Joiner(), [this] { return StartMultiplayer(Joiner()); });
      }
      if (m_cancelWait == text) return false;
      return Eventually([&] {
        idle();
        return done();
      });
    };
    game.preGameHook = [this, hosting](CMessage&, bool, const std::string&, int, int, net::GameSetup& setup) {
      setup = {Folders::FileNameOf(m_mission), "Ridge", 1, 1, hosting ? 0 : 1};
      return true;
    };
    if (hosting) m_hostGame = &game;
  }

  std::vector<std::string> Targets(const std::string& path) const {
    std::vector<std::string> found;
    for (const std::string& t : m_lobby.Targets())
      if (t.compare(0, path.size() + 1, path + "?") == 0 || t == path) found.push_back(t);
    return found;
  }

  TestHttpServer m_lobby;
  std::shared_ptr<net::LoopbackNetwork> m_network = std::make_shared<net::LoopbackNetwork>();
  std::unique_ptr<QorApp> m_other;
  std::unique_ptr<testing::TempDir> m_otherDir;
  std::unique_ptr<DialogScript> m_script;
  std::string m_mission;
  std::vector<std::string> m_waits;
  std::string m_cancelWait;
  bool m_startJoiner = true;
  bool m_joinerResult = false;
  GameSession* m_hostGame = nullptr;
};

TEST_F(LobbyGame, PostListJoinTalkChatDeleteAndResults) {
  // The joiner picks the listed game and types the password.
  m_script = std::make_unique<DialogScript>(Joiner());
  m_script->Then([](QDialog& dialog) {
    auto* list = dynamic_cast<CServerListDialog*>(&dialog);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->List()->count(), 1);
    EXPECT_EQ(list->m_items[0], std::string("Player:  ") + kHostName +
                                    "\t\tMission:  " + list->m_missionFiles[0] + "\t\tPassword Required");
    list->askPassword = [](std::string& typed) {
      typed = kPassword;
      return true;
    };
    list->List()->setCurrentRow(0);
    list->OnServerOK();
  });
  ASSERT_TRUE(As(Host(), [&] { return StartMultiplayer(Host()); }));
  ASSERT_TRUE(m_joinerResult);
  ASSERT_NE(Host().Session(), nullptr);
  ASSERT_NE(Joiner().Session(), nullptr);
  CMultiplayerSession& anna = Host().Session()->Session();
  CMultiplayerSession& bert = Joiner().Session()->Session();
  EXPECT_TRUE(Host().IsLobbyGame());
  EXPECT_TRUE(Joiner().IsLobbyGame());
  EXPECT_EQ(anna.m_gameFile, "1234.gam");
  EXPECT_EQ(anna.m_talkId, "77");
  EXPECT_EQ(bert.m_talkId, "");
  EXPECT_EQ(bert.m_missionFile, Folders::FileNameOf(m_mission));

  // The posting carried the screen name intact, and no password.
  const std::vector<std::string> posts = Targets("/post_game.php");
  ASSERT_EQ(posts.size(), 1u);
  std::map<std::string, std::string> post = qor::testing::QueryFields(posts[0]);
  EXPECT_EQ(post["name"], kHostName);
  EXPECT_EQ(post["file"], Folders::FileNameOf(m_mission));
  EXPECT_EQ(post["pass"], "yes");
  EXPECT_EQ(post["password"], "");
  EXPECT_FALSE(post["ip"].empty());
  const std::vector<std::string> talks = Targets("/talk_post.php");
  ASSERT_EQ(talks.size(), 1u);
  EXPECT_EQ(qor::testing::QueryFields(talks[0])["server"], kHostName);
  EXPECT_EQ(Targets("/get_list.php").size(), 1u);

  // Chat: the host's line arrives under its name and goes to the talk entry.
  CChatWnd& hostChat = m_hostGame->ChatWindow();
  As(Host(), [&] {
    hostChat.Entry()->setText("good luck & = + all");
    hostChat.OnSend();
  });
  EXPECT_EQ(m_hostGame->ChatLog(), std::string(kHostName) + "->  good luck & = + all\r\n");
  const std::string arrived = std::string(kHostName) + "->good luck & = + all\r\n";
  ASSERT_TRUE(Eventually([&] {
    As(Joiner(), [&] { bert.DispatchNetworkMessages(); });
    return Joiner().Session()->ChatLog() == arrived;
  })) << Joiner().Session()->ChatLog();
  EXPECT_TRUE(Joiner().Session()->IsChatShown()) << "a line arriving opens the window";
  // The joiner claims to be the host: shown under the joiner's own name.
  bert.SendText(net::msg::kChat, std::string(kHostName) + "->I give up\r\n");
  ASSERT_TRUE(Eventually([&] {
    As(Host(), [&] { anna.DispatchNetworkMessages(); });
    return m_hostGame->ChatLog().find("I give up") != std::string::npos;
  }));
  EXPECT_EQ(m_hostGame->ChatLog(),
            std::string(kHostName) + "->  good luck & = + all\r\n" + kJoinName + "->I give up\r\n");
  ASSERT_TRUE(Eventually([&] { return Targets("/chat_post.php").size() == 2; }));
  std::vector<std::string> chats;
  for (const std::string& t : Targets("/chat_post.php")) {
    EXPECT_EQ(qor::testing::QueryFields(t)["file"], "77");
    chats.push_back(qor::testing::QueryFields(t)["message"]);
  }
  std::sort(chats.begin(), chats.end());
  EXPECT_EQ(chats, (std::vector<std::string>{std::string(kHostName) + "->good luck & = + all",
                                             std::string(kJoinName) + "->I give up"}));

  // Hiding and showing the window keeps the log.
  m_hostGame->ToggleChatWindow();
  m_hostGame->ToggleChatWindow();
  EXPECT_EQ(m_hostGame->ChatLog().find(kJoinName) != std::string::npos, true);

  // The mission runs: the server takes its posting down, once.
  As(Host(), [&] { m_hostGame->PeersStep(); });
  As(Host(), [&] { m_hostGame->PeersStep(); });
  ASSERT_TRUE(Eventually([&] { return Targets("/delete_post.php").size() == 1; }));
  EXPECT_EQ(qor::testing::QueryFields(Targets("/delete_post.php")[0])["file"], "1234.gam");

  // Results: a new player's record begins with the first result; the
  // lobby hears the counts under the intact screen name.
  const std::filesystem::path record = Host().GetFolders().Save() / PlayerRecordFileName(kHostName);
  EXPECT_FALSE(std::filesystem::exists(record));
  As(Host(), [&] { Host().PostArenaResults(true); });
  As(Host(), [&] { Host().PostArenaResults(false); });
  const auto lines = ReadPlayerRecord(record);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ(lines->at(0).compare(0, 4, "Win "), 0);
  EXPECT_EQ(lines->at(1).compare(0, 5, "Loss "), 0);
  ASSERT_TRUE(Eventually([&] { return Targets("/post_results.php").size() == 2; }));
  std::vector<std::string> counts;
  for (const std::string& t : Targets("/post_results.php")) {
    auto q = qor::testing::QueryFields(t);
    EXPECT_EQ(q["screen_name"], kHostName);
    counts.push_back(q["wins"] + "/" + q["losses"]);
  }
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<std::string>{"1/0", "1/1"}));

  // Quitting takes the talk entry down.
  As(Host(), [&] { anna.QuitSession(); });
  ASSERT_TRUE(Eventually([&] { return Targets("/delete_talk.php").size() == 1; }));
  EXPECT_EQ(qor::testing::QueryFields(Targets("/delete_talk.php")[0])["file"], "77");

  // No request ever carried the session's password.
  for (const std::string& t : m_lobby.Targets()) EXPECT_EQ(t.find(kPassword), std::string::npos) << t;
}

TEST_F(LobbyGame, CancelledWaitTakesThePostingDown) {
  m_startJoiner = false;
  m_cancelWait = "Awaiting a response";
  GameSession game(Host());
  game.Session().m_screenName = kHostName;
  net::GameSetup setup{Folders::FileNameOf(m_mission), "Ridge", 1, 1, 0};
  EXPECT_FALSE(As(Host(), [&] { return game.PostGameToLobby(setup, false, ""); }));
  ASSERT_TRUE(Eventually([&] { return Targets("/delete_post.php").size() == 1; }));
  EXPECT_EQ(qor::testing::QueryFields(Targets("/delete_post.php")[0])["file"], "1234.gam");
  EXPECT_EQ(qor::testing::QueryFields(Targets("/post_game.php")[0])["password"], "none");
  EXPECT_EQ(game.Session().Link(), nullptr);
}

TEST_F(LobbyGame, AnswersTheGameCannotTakeChangeNothingAndSayWhy) {
  m_startJoiner = false;
  const struct {
    std::string body;
    std::string text;
  } posts[] = {
      {"", "Unable to Post Game\r\nThe lobby's answer was empty."},
      {std::string("OK|12\0"
                   "34|",
                   9),
       "Unable to Post Game\r\nThe lobby's answer was not text."},
      {"OK|../../etc/passwd|", "Unable to Post Game\r\nThe lobby's answer could not be understood."},
      {"no separator at all", "Unable to Post Game\r\nThe lobby's answer could not be understood."},
      {"OK|" + std::string(600 * 1024, '1') + "|",
       "Unable to Post Game\r\nThe lobby's answer was too large."},
  };
  for (const auto& c : posts) {
    m_lobby.Set("/post_game.php", {200, c.body});
    GameSession game(Host());
    game.Session().m_screenName = kHostName;
    net::GameSetup setup{Folders::FileNameOf(m_mission), "Ridge", 1, 1, 0};
    EXPECT_FALSE(As(Host(), [&] { return game.PostGameToLobby(setup, false, ""); }));
    ASSERT_FALSE(Host().Questions().empty());
    EXPECT_EQ(Host().Questions().back().text, c.text);
    EXPECT_EQ(game.Session().m_gameFile, "");
    EXPECT_FALSE(game.Session().m_posted);
    EXPECT_EQ(game.Session().Link(), nullptr);
  }
  // A lobby that does not answer at all.
  m_lobby.Set("/post_game.php", {500, "oops"});
  {
    GameSession game(Host());
    net::GameSetup setup{Folders::FileNameOf(m_mission), "Ridge", 1, 1, 0};
    EXPECT_FALSE(As(Host(), [&] { return game.PostGameToLobby(setup, false, ""); }));
    EXPECT_EQ(Host().Questions().back().text, "Unable to Post Game");
  }

  // The list: binary or huge answers list nothing and say why; no dialog
  // is shown.
  DialogScript script(Joiner());
  const struct {
    std::string body;
    std::string text;
  } lists[] = {
      {std::string("|1.gam|A\0|m.kzn|1.2.3.4|no||\nend", 30),
       "No Servers Present\r\nThe lobby's answer was not text."},
      {std::string(600 * 1024, '|'), "No Servers Present\r\nThe lobby's answer was too large."},
  };
  for (const auto& c : lists) {
    m_lobby.Set("/get_list.php", {200, c.body});
    GameSession game(Joiner());
    std::string address, mission, password;
    EXPECT_FALSE(As(Joiner(), [&] { return game.JoinGameFromLobby(address, mission, password); }));
    EXPECT_EQ(Joiner().Questions().back().text, c.text);
    EXPECT_TRUE(address.empty());
  }
  m_lobby.Set("/get_list.php", {404, "gone"});
  GameSession game(Joiner());
  std::string address, mission, password;
  EXPECT_FALSE(As(Joiner(), [&] { return game.JoinGameFromLobby(address, mission, password); }));
  EXPECT_EQ(Joiner().Questions().back().text, "No Servers Present");
  EXPECT_TRUE(script.Shown().empty());
}

// Multiplayer > Chat Log shows and hides the session's chat window.
class ChatLogCommand : public GameTest {};

TEST_F(ChatLogCommand, TogglesTheWindowOnlyInASessionAndKeepsTheLog) {
  MakeApp();
  SetApp(m_app.get());
  ASSERT_TRUE(Start());
  auto owned = std::make_unique<GameSession>(*m_app);
  GameSession& game = *owned;
  m_app->SetSession(std::move(owned));
  CommandTable& commands = m_app->MainFrame()->Commands();
  m_app->State().multiplayerSession = false;
  EXPECT_FALSE(commands.Run(cmd::kChatLog)) << "disabled outside a session";
  EXPECT_FALSE(game.IsChatShown());

  m_app->State().multiplayerSession = true;
  const int windows = m_app->State().openWindowCount;
  ASSERT_TRUE(commands.Run(cmd::kChatLog));
  EXPECT_TRUE(game.IsChatShown());
  EXPECT_TRUE(commands.StateOf(cmd::kChatLog).checked);
  EXPECT_EQ(m_app->State().openWindowCount, windows + 1);
  CChatWnd& chat = game.ChatWindow();
  EXPECT_EQ(chat.windowTitle(), "Chat Log");
  EXPECT_EQ(chat.pos().x(), 0);
  EXPECT_EQ(chat.pos().y(), m_app->View()->Widget()->mapToGlobal(QPoint(0, 0)).y()) << "level with the map";

  // A received line shows at once; hiding and showing keeps it.
  game.ShowChatLine("Cora->hi\r\n");
  EXPECT_EQ(chat.Log()->toPlainText(), "Cora->hi\n");
  ASSERT_TRUE(commands.Run(cmd::kChatLog));
  EXPECT_FALSE(game.IsChatShown());
  EXPECT_FALSE(commands.StateOf(cmd::kChatLog).checked);
  EXPECT_EQ(m_app->State().openWindowCount, windows);
  game.ShowChatLine("Cora->there?\r\n");
  EXPECT_TRUE(game.IsChatShown()) << "a line arriving opens the window";
  EXPECT_EQ(chat.Log()->toPlainText(), "Cora->hi\nCora->there?\n");
  m_app->SetSession(nullptr);
  EXPECT_EQ(m_app->State().openWindowCount, windows);
}

}  // namespace
}  // namespace qor::gametest
