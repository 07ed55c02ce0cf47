// The Save Game and Load Saved Game dialogs: names, the replace question,
// refused characters, set-up folders by side, and the listed kinds.
#include "game/dialogs/saved_game_dialogs.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "tests/game/app/game_fixture.h"
#include "tests/game/dialogs/dialog_script.h"

namespace qor::gametest {
namespace {

// Checks the load and save dialogs against files in the app's save folder. Prepare fills the list
// and reports whether the dialog can be used at all; after that a test selects or types a name,
// calls accept, and reads the result, the chosen path and the recorded questions. Two values in
// the app's state steer both dialogs: multiplayerSetup switches from saved games to set-ups in a
// folder named after the scenario, and setupSide picks whose set-ups. The document's path must
// therefore be set before a set-up dialog is prepared.
class SavedGameDialogs : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeApp();
    m_save = m_app->GetFolders().Save();
    // The scenario the set-ups belong to.
    m_app->Document().SetPathName((m_app->GetFolders().Data() / "Ridge.kzn").string());
  }
  // One zero byte is enough, because the dialogs go by file name and do not need a readable game.
  void Touch(const std::filesystem::path& file) { testing::WriteBytes(file, {0}); }
  static std::vector<std::string> Listed(const CSavedGameDialogBase& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.List()->count(); ++i) out.push_back(d.List()->item(i)->text().toStdString());
    return out;
  }
  std::filesystem::path m_save;
};

TEST_F(SavedGameDialogs, LoadListsSavedGamesByName) {
  Touch(m_save / "zeta.asg");
  Touch(m_save / "Alpha.ASG");
  Touch(m_save / "mid.asg");
  Touch(m_save / "setup.set");
  Touch(m_save / "enemy.est");
  Touch(m_save / "notes.txt");
  CLoadGameDialog d(*m_app);
  ASSERT_TRUE(d.Prepare());
  // Only the .asg files appear, whatever the case of the extension and with the extension cut off.
  EXPECT_EQ(Listed(d), (std::vector<std::string>{"Alpha", "mid", "zeta"}));
  // OK with nothing selected does nothing.
  d.accept();
  EXPECT_NE(d.result(), QDialog::Accepted);
  d.List()->setCurrentRow(0);
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // The path keeps the file's own spelling, .ASG; putting .asg after the listed name would miss
  // the file where case matters.
  EXPECT_EQ(d.GetChosenPath(), (m_save / "Alpha.ASG").string());
}

TEST_F(SavedGameDialogs, LoadListsTheSideSetUpsOfTheScenarioInSetUpMode) {
  struct Case {
    int side;
    const char* listed;
    const char* missing;
  };
  const Case cases[] = {
      {0, "mine", "There are no saved setups\r\navailable for this scenario."},
      {1, "theirs", "There are no saved enemy setups\r\navailable for this scenario."},
  };
  for (const Case& c : cases) {
    m_app->State().multiplayerSetup = true;
    m_app->State().setupSide = c.side;
    // The first pass leaves its folder behind, so it has to go before the second pass can test the
    // missing one.
    std::filesystem::remove_all(m_save / "ridge");
    {
      CLoadGameDialog d(*m_app);
      EXPECT_FALSE(d.Prepare()) << c.side;
      ASSERT_FALSE(m_app->Questions().empty());
      // Both passes share one app and its log grows, so the latest question is read, not the
      // first.
      EXPECT_EQ(m_app->Questions().back().text, c.missing);
      EXPECT_EQ(m_app->Questions().back().caption, "Error");
      EXPECT_EQ(m_app->Questions().back().icon, MsgIcon::Error);
    }
    // The folder is found whatever its case.
    std::filesystem::create_directories(m_save / "ridge");
    Touch(m_save / "ridge" / "mine.set");
    Touch(m_save / "ridge" / "theirs.est");
    Touch(m_save / "ridge" / "game.asg");
    CLoadGameDialog d(*m_app);
    ASSERT_TRUE(d.Prepare());
    // All three kinds lie in the folder, but side 0 sees the .set file, side 1 the .est file, and
    // neither sees the saved game.
    EXPECT_EQ(Listed(d), std::vector<std::string>{c.listed});
    d.List()->setCurrentRow(0);
    d.accept();
    EXPECT_EQ(d.GetChosenPath(),
              (m_save / "ridge" / (std::string(c.listed) + (c.side ? ".est" : ".set"))).string());
  }
}

TEST_F(SavedGameDialogs, SaveTakesANewNameOrAsksBeforeReplacing) {
  Touch(m_save / "abc.asg");
  struct Case {
    const char* name;
    MsgResult answer;
    bool accepted;
    int asked;
    std::string path;
  };
  const Case cases[] = {
      {"fresh", MsgResult::Yes, true, 0, (m_save / "fresh.asg").string()},
      // Matched ignoring case: the existing file is the one replaced.
      {"ABC", MsgResult::Yes, true, 1, (m_save / "abc.asg").string()},
      {"ABC", MsgResult::No, false, 1, ""},
      {"AB", MsgResult::Yes, true, 0, (m_save / "AB.asg").string()},
      {"", MsgResult::Yes, false, 0, ""},
  };
  for (const Case& c : cases) {
    MakeApp();
    m_app->SetReply("Warning", c.answer);
    CSaveGameDialog d(*m_app);
    ASSERT_TRUE(d.Prepare());
    // Still just abc after the pass that accepted "fresh": the dialog picks a path and writes no
    // file itself. The same check shows that a new app keeps the save folder's contents.
    EXPECT_EQ(Listed(d), std::vector<std::string>{"abc"});
    d.NameEdit()->setText(c.name);
    d.accept();
    EXPECT_EQ(d.result() == QDialog::Accepted, c.accepted) << c.name;
    // "AB" is the start of "abc" but not the whole name, so it counts as new and raises no
    // question.
    EXPECT_EQ(d.GetChosenPath(), c.path) << c.name;
    ASSERT_EQ(static_cast<int>(m_app->Questions().size()), c.asked) << c.name;
    if (c.asked) {
      // The question quotes the name as typed, ABC, while the path above keeps the existing file's
      // abc.
      EXPECT_EQ(m_app->Questions()[0].text, "The file 'ABC' already exists.\nDo you want to replace it?");
      EXPECT_EQ(m_app->Questions()[0].caption, "Warning");
      EXPECT_EQ(m_app->Questions()[0].buttons, MsgButtons::YesNo);
      EXPECT_EQ(m_app->Questions()[0].icon, MsgIcon::Warning);
    }
  }
}

TEST_F(SavedGameDialogs, SaveRefusesNamesWithCharactersAFileNameCannotHold) {
  const std::string refused[] = {"*", ".", ":", "?", "\\", "/", "\t", std::string(1, '\x01'), "\x7f"};
  for (const std::string& c : refused) {
    MakeApp();
    CSaveGameDialog d(*m_app);
    ASSERT_TRUE(d.Prepare());
    // The character sits in the middle, so trimming the ends of the name could not hide it.
    // fromLatin1 turns each byte into one character, control codes included.
    d.NameEdit()->setText(QString::fromLatin1(("my" + c + "game").c_str()));
    d.accept();
    EXPECT_NE(d.result(), QDialog::Accepted) << c;
    EXPECT_TRUE(d.GetChosenPath().empty());
    ASSERT_EQ(m_app->Questions().size(), 1u) << c;
    // The refused character goes into the message unchanged, even when it is a tab or a control
    // code.
    EXPECT_EQ(m_app->Questions()[0].text,
              "This is not a valid save name\n The character '" + c + "' is not allowed");
    EXPECT_EQ(m_app->Questions()[0].caption, "Error");
  }
}

TEST_F(SavedGameDialogs, ASetUpFolderMadeForTheFirstSaveGoesAgainOnCancel) {
  m_app->State().multiplayerSetup = true;
  m_app->State().setupSide = 1;
  // Cancel: the folder the dialog made is removed.
  {
    CSaveGameDialog d(*m_app);
    ASSERT_TRUE(d.Prepare());
    EXPECT_TRUE(d.CreatedFolder());
    // The folder takes its name from the document's Ridge.kzn, without the extension and with its
    // capital.
    EXPECT_TRUE(std::filesystem::is_directory(m_save / "Ridge"));
    d.reject();
    EXPECT_FALSE(std::filesystem::exists(m_save / "Ridge"));
  }
  // Closed without OK (the dialog goes away): removed as well.
  {
    CSaveGameDialog d(*m_app);
    ASSERT_TRUE(d.Prepare());
    EXPECT_TRUE(std::filesystem::is_directory(m_save / "Ridge"));
  }
  // Checked after the closing brace, since here it is the dialog's destructor that removes the
  // folder.
  EXPECT_FALSE(std::filesystem::exists(m_save / "Ridge"));
  // OK keeps it and names an enemy set-up in it.
  {
    CSaveGameDialog d(*m_app);
    ASSERT_TRUE(d.Prepare());
    d.NameEdit()->setText("north");
    d.accept();
    // Side 1 gives the .est extension; the typed name carries none.
    EXPECT_EQ(d.GetChosenPath(), (m_save / "Ridge" / "north.est").string());
  }
  // Checked again once the dialog is gone, because its destructor must not undo a save that was
  // accepted.
  EXPECT_TRUE(std::filesystem::is_directory(m_save / "Ridge"));
  // A folder that was there is never removed.
  {
    CSaveGameDialog d(*m_app);
    ASSERT_TRUE(d.Prepare());
    // This step needs the folder kept by the OK above, so the order of the blocks matters.
    EXPECT_FALSE(d.CreatedFolder());
    d.reject();
  }
  EXPECT_TRUE(std::filesystem::is_directory(m_save / "Ridge"));
}

TEST_F(SavedGameDialogs, AListedNameIsCopiedByAClickAndSavedByADoubleClick) {
  Touch(m_save / "first.asg");
  // The name belongs to an existing file, so saving it by a double click raises the replace
  // question, which needs a Yes.
  m_app->SetReply("Warning", MsgResult::Yes);
  CSaveGameDialog d(*m_app);
  ASSERT_TRUE(d.Prepare());
  d.show();
  QListWidget* list = d.List();
  // Item rectangles are in the viewport's coordinates, so the clicks go to the viewport and not to
  // the list. The dialog is shown first so that the list has its layout.
  const QRect rect = list->visualItemRect(list->item(0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  EXPECT_EQ(d.NameEdit()->text(), "first");
  // Emptied so that the name in the path can come only from the double click and not from the
  // click before it.
  d.NameEdit()->clear();
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.GetChosenPath(), (m_save / "first.asg").string());
}

}  // namespace
}  // namespace qor::gametest
