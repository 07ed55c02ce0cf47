// The game's web services against a small HTTP server of the test's own on
// 127.0.0.1: the link file refreshed at start, the lobby's results post, the
// colour-depth warning, and which links the desktop is asked to open.
#include <gtest/gtest.h>

#include <QUrl>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/web/player_record.h"
#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "gui/desktop_links.h"
#include "tests/common/web/test_http_server.h"
#include "tests/game/app/game_fixture.h"

namespace qor::gametest {
namespace {

using qor::testing::TestHttpServer;
using namespace std::chrono_literals;

// Reads in binary mode so that line ends come back untouched and the comparisons below hold byte
// for byte. A file that can't be opened gives empty text, not an error.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by the
// end of the statement and the next line can already read the file.
void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

class WebServices : public GameTest {
 protected:
  TestHttpServer m_server;
  // The download link leads to this test's own server, whose port is known only at run time. The
  // help link is the marker: while it reads old.invalid, the old file is still in force.
  std::string OldLinkFile() const {
    return "[text download link]" + m_server.Url("/qor") + "\r\n[help menu link]http://old.invalid/help\r\n";
  }
};

// The old file must be in place before Start, because its download link tells the game where to
// fetch the new one. The about link occurs only in the fresh text, so its value shows that the new
// file was read and not just stored.
TEST_F(WebServices, AGoodLinkFileReplacesTheOldOneInTwoPasses) {
  WriteText(m_base / "link.txt", OldLinkFile());
  const std::string fresh =
      "[text download link]" + m_server.Url("/qor") +
      "\r\n[help menu link]http://new.invalid/help\r\n[about text link]http://about.invalid\r\n";
  m_server.Set("/qor/link.txt", {200, fresh, 0});
  ASSERT_TRUE(Start());
  // Comparing the whole list also fails on a second request, not only on a wrong path.
  EXPECT_EQ(m_server.Targets(), std::vector<std::string>{"/qor/link.txt"});
  EXPECT_EQ(ReadText(m_base / "link.txt"), fresh);
  EXPECT_EQ(m_app->GetLinkValue("[help menu link]"), "http://new.invalid/help");
  EXPECT_EQ(m_app->GetLinkValue("[about text link]"), "http://about.invalid");
}

TEST_F(WebServices, ABadDownloadOrADeadServerLeavesTheOldFileAndTheGameRunning) {
  // Each reply has one thing wrong with it; the 404, for one, carries a well-formed line. The
  // binary text is given its length, 24 = 4 + 3 NULs + 16 for the key + 1, because without it the
  // string would end at the first NUL. Its literal is split after \x7F since the E that follows
  // would be read as another hex digit.
  const struct {
    const char* what;
    TestHttpServer::Reply reply;
  } cases[] = {
      {"binary",
       {200,
        std::string("\x7F"
                    "ELF\0\0\0[help menu link]x",
                    24),
        0}},
      {"oversized", {200, "[help menu link]" + std::string(200 * 1024, 'a') + "\r\n", 0}},
      {"unknown key", {200, "[help menu link]x\r\n[launch program]y\r\n", 0}},
      {"error page", {404, "[help menu link]not found\r\n", 0}},
  };
  for (const auto& c : cases) {
    // File, reply and app are set up again for each case, so nothing left by the case before can
    // decide this one.
    WriteText(m_base / "link.txt", OldLinkFile());
    m_server.Set("/qor/link.txt", c.reply);
    MakeApp();
    // True here means that the game may go on, not that a new file was taken: it is expected for
    // each refused reply.
    ASSERT_TRUE(m_app->RefreshLinkFile()) << c.what;
    EXPECT_EQ(ReadText(m_base / "link.txt"), OldLinkFile()) << c.what;
    EXPECT_EQ(m_app->GetLinkValue("[help menu link]"), "http://old.invalid/help") << c.what;
  }
  // Nobody listens: the game starts on the old file.
  const std::string dead =
      "[text download link]http://127.0.0.1:" + std::to_string(TestHttpServer::DeadPort()) +
      "\r\n[help menu link]http://old.invalid/help\r\n";
  WriteText(m_base / "link.txt", dead);
  MakeApp();
  ASSERT_TRUE(Start());
  EXPECT_EQ(ReadText(m_base / "link.txt"), dead);
  EXPECT_EQ(m_app->GetLinkValue("[help menu link]"), "http://old.invalid/help");
}

TEST_F(WebServices, TheLobbyPostCarriesTheScreenNameWhole) {
  MakeApp();
  // These characters have a meaning of their own in a query or a path. Sent raw, the & would end
  // the screen_name parameter after "A".
  const std::string name = "A&B=C+D/E F";
  // The name contains a slash and can't serve as a file name itself. The test and the game must
  // reach the same record through PlayerRecordFileName, or the counts below would not add up.
  const auto record = m_base / "Savegame" / PlayerRecordFileName(name);
  ASSERT_TRUE(WritePlayerRecord(
      record, {"Win in mission 'a' playing as friendly.", "Loss in mission 'b' playing as enemy.",
               "Win in mission 'c' playing as friendly."}));
  m_app->SetLinkValue("[arena post results link]", m_server.Url("/results.php"));
  m_app->State().screenName = name;
  m_app->SetLobbyGame(true);
  m_app->PostArenaResults(true);
  // Waiting first keeps Targets()[0] from being read while the list is still empty.
  ASSERT_TRUE(m_server.WaitForRequests(1, 5s));
  // The record held two wins and one loss; the win just posted is counted before sending, which
  // makes 3 and 1.
  EXPECT_EQ(m_server.Targets()[0], "/results.php?screen_name=A%26B%3DC%2BD%2FE%20F&wins=3&losses=1");
  const auto lines = ReadPlayerRecord(record);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 4u);
  EXPECT_EQ(lines->back(), "Win in mission '' playing as friendly.");
}

TEST_F(WebServices, ANewPlayersRecordBeginsWithTheFirstResultAndADamagedOneStays) {
  MakeApp();
  m_app->SetLinkValue("[arena post results link]", m_server.Url("/results.php"));
  m_app->State().screenName = "Sgt Rock";
  m_app->SetLobbyGame(true);
  m_app->PostArenaResults(false);
  // Read before waiting for the server: the record has to be written by the time PostArenaResults
  // returns.
  const auto lines = ReadPlayerRecord(m_base / "Savegame" / "Sgt Rock.rec");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"Loss in mission '' playing as friendly."}));
  ASSERT_TRUE(m_server.WaitForRequests(1, 5s));
  EXPECT_EQ(m_server.Targets()[0], "/results.php?screen_name=Sgt%20Rock&wins=0&losses=1");
  const std::vector<uint8_t> damaged = {0x09, 0x00, 0x05, 'W'};
  testing::WriteBytes(m_base / "Savegame" / "Sgt Rock.rec", damaged);
  m_app->PostArenaResults(false);
  // A record that can't be read is neither overwritten nor begun anew, so the player's file keeps
  // its bytes.
  EXPECT_EQ(testing::ReadBytes(m_base / "Savegame" / "Sgt Rock.rec"), damaged);
  // The server counts from the start of the test, so 2 would mean one more post after the first.
  // When all is well this waits the full 300 ms.
  EXPECT_FALSE(m_server.WaitForRequests(2, 300ms));
}

TEST_F(WebServices, TheColourDepthWarningOnlyAbove24Bits) {
  MakeApp("[game title]Ridge\r\n");
  // 24 is the limit itself and must stay silent; 32 is the first depth tried that warns.
  for (int depth : {16, 24}) m_app->CheckColorDepth(depth);
  EXPECT_EQ(Asked("Warning!"), 0);
  m_app->CheckColorDepth(32);
  ASSERT_EQ(Asked("Warning!"), 1);
  const std::string& text = m_app->Questions().back().text;
  // rfind with position 0 can match only at the very start, so this asks whether the text begins
  // with these words, caption included.
  EXPECT_EQ(
      text.rfind("Ridge is designed for use with displays set to 24-bit color\r\nor below.  Your display is "
                 "currently set to 32-bit color.",
                 0),
      0u);
  EXPECT_NE(text.find("desktop"), std::string::npos);
  MakeApp("[disable contour over color]TRUE\r\n");
  m_app->CheckColorDepth(32);
  EXPECT_EQ(Asked("Warning!"), 0);
}

class Links : public GameTest {
 protected:
  // The handler stands in for the desktop: it notes each address and reports success, so no
  // browser starts. It captures this fixture, which is why TearDown takes it away before the
  // fixture is gone.
  void SetUp() override {
    GameTest::SetUp();
    SetDesktopHandler([this](const QUrl& url) {
      m_opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    SetDesktopHandler(nullptr);
    GameTest::TearDown();
  }
  std::vector<QUrl> m_opened;
};

TEST_F(Links, OnlyWebAddressesAndPagesInsideTheBaseFolderOpen) {
  MakeApp();
  std::filesystem::create_directories(m_base / "tutorial");
  WriteText(m_base / "tutorial" / "Tutorial.htm", "<html></html>");
  WriteText(m_base / "run.sh", "#!/bin/sh\n");
  // Inside the base folder and executable, so its refusal below can't be put down to its place.
  std::filesystem::permissions(m_base / "run.sh", std::filesystem::perms::owner_all);
  // A neighbour whose path begins with the base folder's own: for /tmp/x it is /tmp/x-outside.htm.
  // A plain comparison of leading text would take it for a page inside.
  const std::filesystem::path outside = m_base.parent_path() / (m_base.filename().string() + "-outside.htm");
  WriteText(outside, "<html></html>");
  const struct {
    std::string target;
    bool opens;
  } cases[] = {
      {"http://example.invalid/about", true},
      {"HTTPS://example.invalid/", true},
      {(m_base / "tutorial" / "Tutorial.htm").string(), true},
      {(m_base / "Data" / ".." / "tutorial" / "Tutorial.htm").string(), true},
      {"file://" + (m_base / "tutorial" / "Tutorial.htm").string(), true},
      {"tutorial/Tutorial.htm", true},
      {"file://" + outside.string(), false},
      {outside.string(), false},
      {"file:///etc/passwd", false},
      {(m_base / "run.sh").string(), false},
      {"/bin/sh", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.invalid", false},
      {(m_base / "tutorial").string(), false},
      {"", false},
  };
  for (const auto& c : cases) {
    m_opened.clear();
    EXPECT_EQ(m_app->OpenAddress(c.target), c.opens) << c.target;
    // The return value alone is not enough: a refused address must not have reached the desktop
    // handler either.
    EXPECT_EQ(m_opened.size(), c.opens ? 1u : 0u) << c.target;
  }
  std::filesystem::remove(outside);
}

// Help > Tutorial, F1, Shift+F1 and the toolbar's help buttons open the page
// the build ships beside the data folder (the README's play section); when
// it does not open, the player is told.
TEST_F(Links, TheHelpCommandsOpenTheShippedTutorialAndAFailedOpenSaysSo) {
  MakeApp();
  const std::filesystem::path page = m_base / "tutorial" / "Tutorial.htm";
  std::filesystem::create_directories(page.parent_path());
  // The page is copied from the source tree, so the check of its headings is made on the real
  // tutorial.
  std::filesystem::copy_file(std::filesystem::path(QOR_SOURCE_DIR) / "data" / "tutorial" / "Tutorial.htm",
                             page);
  std::ifstream in(page, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  for (const char* part :
       {"Begin a New Mission", "Hold the Iron Ridge", "View &gt; Vehicles", "Time &gt; Start"})
    EXPECT_NE(text.str().find(part), std::string::npos) << part;
  ASSERT_TRUE(Start());
  CommandTable& commands = m_app->MainFrame()->Commands();
  // The game is expected to hand over the resolved path, so links in the path of the test's folder
  // are resolved here too before comparing.
  const QUrl expected =
      QUrl::fromLocalFile(QString::fromStdString(std::filesystem::weakly_canonical(page).string()));
  for (int id : {cmd::kTutorial, cmd::kHelpF1, cmd::kHelp, cmd::kHelpTopics}) {
    m_opened.clear();
    ASSERT_TRUE(commands.Run(id)) << id;
    ASSERT_EQ(m_opened.size(), 1u) << id;
    EXPECT_EQ(m_opened[0], expected) << id;
  }
  EXPECT_EQ(Asked("Error!"), 0);
  std::filesystem::remove(page);
  m_opened.clear();
  // Run still reports true, since the command itself was carried out; the failure shows only in
  // the message to the player.
  ASSERT_TRUE(commands.Run(cmd::kTutorial));
  EXPECT_TRUE(m_opened.empty());
  ASSERT_EQ(Asked("Error!"), 1);
  EXPECT_NE(m_app->Questions().back().text.find("Tutorial.htm"), std::string::npos);
}

}  // namespace
}  // namespace qor::gametest
