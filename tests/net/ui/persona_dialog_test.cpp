// The persona dialog over the player records of a save folder.
#include "net/ui/persona_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "common/testing/fake_app.h"
#include "common/web/player_record.h"

namespace {

using namespace qor;

// QApplication keeps references to argc and argv for its whole life, so they are static here. The
// instance is made on the first call, before any widget, and is never deleted; later calls find it
// and do nothing.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "qor_net_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

// Each test starts from a fresh temporary folder with two records: Anna with two wins and one
// loss, Bert with a single loss. The counts checked below follow from these lines, so changing a
// line here changes them.
class PersonaDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    WritePlayerRecord(Record("Anna"),
                      {"Win in mission 'A' playing as friendly.", "Loss in mission 'B' playing as enemy.",
                       "Win in mission 'C' playing as friendly."});
    WritePlayerRecord(Record("Bert"), {"Loss in mission 'A' playing as enemy."});
  }
  std::filesystem::path Record(const std::string& name) const {
    return dir.path() / PlayerRecordFileName(name);
  }
  std::vector<std::string> Lines(const std::string& name) const {
    return ReadPlayerRecord(Record(name)).value_or(std::vector<std::string>{"<none>"});
  }
  qor::testing::FakeApp app;
  qor::testing::TempDir dir;
};

TEST_F(PersonaDialog, OpensOnTheScreenNamesRecordAndSwitchesRecords) {
  CPersonaDialog dialog(dir.path(), "Anna");
  ASSERT_TRUE(dialog.Initialise());
  EXPECT_EQ(dialog.windowTitle(), "Edit Multiplayer Persona");
  ASSERT_EQ(dialog.Names()->count(), 2);
  EXPECT_EQ(dialog.Names()->itemText(1), "Bert");
  EXPECT_EQ(dialog.m_wins, 2);
  EXPECT_EQ(dialog.m_losses, 1);
  EXPECT_EQ(dialog.WinsText()->text(), "2");
  EXPECT_EQ(dialog.Lines()->count(), 3);

  // Load Record: Bert's record and counts; it becomes the record loaded.
  dialog.Names()->setCurrentText("Bert");
  dialog.LoadButton()->click();
  EXPECT_EQ(dialog.m_recordName, "Bert");
  EXPECT_EQ(dialog.m_wins, 0);
  EXPECT_EQ(dialog.LossesText()->text(), "1");
  EXPECT_EQ(Lines("Anna").size(), 3u) << "the record left was saved as it was";

  // A new name reads as an empty record, not as the counts shown before;
  // OK asks first, and Cancel keeps the dialog open.
  dialog.show();
  dialog.Names()->setCurrentText("New & Co = A+B");
  // The answer is set before accept(), because the question is asked and answered inside that
  // call.
  app.AnswerMessages({MsgResult::Cancel});
  dialog.accept();
  // isVisible() tells open from closed only because of the show() above; a window never shown
  // would pass the later check for closed whatever accept() did.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(app.messages.back().text, "Record will be changed.  Continue?");
  app.AnswerMessages({MsgResult::Ok});
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_screenName, "New & Co = A+B");
  EXPECT_EQ(dialog.m_wins, 0);
  EXPECT_EQ(dialog.m_losses, 0);
}

TEST_F(PersonaDialog, EraseEmptiesTheRecordOnlyWhenConfirmed) {
  CPersonaDialog dialog(dir.path(), "Anna");
  ASSERT_TRUE(dialog.Initialise());
  app.AnswerMessages({MsgResult::Cancel});
  dialog.EraseButton()->click();
  EXPECT_FALSE(dialog.m_erased);
  EXPECT_EQ(Lines("Anna").size(), 3u);
  app.AnswerMessages({MsgResult::Ok});
  dialog.EraseButton()->click();
  EXPECT_TRUE(dialog.m_erased);
  EXPECT_TRUE(Lines("Anna").empty());
  EXPECT_EQ(dialog.Lines()->count(), 0);
  EXPECT_EQ(dialog.WinsText()->text(), "0");
}

TEST_F(PersonaDialog, AFolderThatIsNotThereCancels) {
  CPersonaDialog dialog(dir.path() / "missing", "Anna");
  EXPECT_FALSE(dialog.Initialise());
  EXPECT_EQ(app.messages.back().text, "The current directory is not valid");
}

}  // namespace
