// The mission chooser: the data folder's scenarios by mission name, sorted;
// what is listed for scenarios without a readable mission; the choice.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include "game/dialogs/mission_chooser_dialog.h"
#include "tests/game/app/game_fixture.h"
#include "tests/game/dialogs/dialog_script.h"
#include "tests/game/dialogs/scenario_files.h"

namespace qor::gametest {
namespace {

// Drives the chooser dialog without a user: a test fills the data folder, names it with SetFolder,
// lets OnInitDialog read it, then selects rows and calls accept. The fixture writes one scenario
// without a mission, which also serves as the template for the named ones. SetUp must make the app
// first, since the data folder's path comes from it. The tests then compare the visible rows, the
// file names behind them and the chosen file.
class MissionChooser : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeApp();
    m_plain = WriteScenario();
    m_data = m_app->GetFolders().Data();
  }
  std::vector<std::string> Listed(const CMissionChooserDialog& d) const {
    std::vector<std::string> out;
    for (int i = 0; i < d.List()->count(); ++i) out.push_back(d.List()->item(i)->text().toStdString());
    return out;
  }
  std::filesystem::path m_plain;
  std::filesystem::path m_data;
};

TEST_F(MissionChooser, ListsTheScenariosByMissionNameSortedAndSkipsDamagedFiles) {
  WriteNamedScenario(m_plain, "a_zulu.kzn", "Zulu Crossing", "Cross the river.");
  WriteNamedScenario(m_plain, "b_alpha.kzn", "Alpha Ridge", "Hold the ridge.");
  WriteNamedScenario(m_plain, "C_MIKE.KZN", "Mike Hill");
  WriteNamedScenario(m_plain, "d_nameless.kzn", "");
  // Damaged: too short, and a scenario record cut in half.
  testing::WriteBytes(m_data / "e_junk.kzn", {0x12, 0x34});
  // Half of a good file passes any check on its first bytes but ends too early, so b_alpha.kzn
  // must be written before this.
  std::vector<uint8_t> half = testing::ReadBytes(m_data / "b_alpha.kzn");
  half.resize(half.size() / 2);
  testing::WriteBytes(m_data / "f_half.kzn", half);
  // Not a scenario file by its name.
  std::filesystem::copy_file(m_data / "b_alpha.kzn", m_data / "g_alpha.bak");

  CMissionChooserDialog d;
  d.SetFolder(m_data.string());
  d.OnInitDialog();
  const std::string plain = m_plain.filename().string();
  std::vector<std::string> expected = {"Alpha Ridge", "Mike Hill", "Zulu Crossing", plain};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listed(d), expected);
  // The files in search order, the nameless mission kept but not listed.
  std::vector<std::string> files = {"C_MIKE.KZN", "a_zulu.kzn", "b_alpha.kzn", "d_nameless.kzn", plain};
  // Byte order puts capitals first, so C_MIKE.KZN comes before a_zulu.kzn.
  std::sort(files.begin(), files.end());
  // Five file names stand behind four rows, so a row number cannot be used as an index into
  // FileNames.
  EXPECT_EQ(d.FileNames(), files);
  EXPECT_TRUE(m_app->Questions().empty());

  // The scenario without a mission shows under its file name.
  d.List()->setCurrentItem(d.List()->findItems(QString::fromStdString(plain), Qt::MatchExactly).front());
  EXPECT_EQ(d.DescriptionEdit()->toPlainText(), "No description Available.");
  EXPECT_EQ(d.GetChosenFile(), plain);
  d.List()->setCurrentItem(d.List()->findItems("Zulu Crossing", Qt::MatchExactly).front());
  EXPECT_EQ(d.NameLabel()->text(), "Zulu Crossing");
  EXPECT_EQ(d.DescriptionEdit()->toPlainText(), "Cross the river.");
  EXPECT_EQ(d.GetChosenFile(), "a_zulu.kzn");
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.GetChosenFile(), "a_zulu.kzn");
}

TEST_F(MissionChooser, EqualMissionNamesChooseTheFirstFileAndOkNeedsASelection) {
  WriteNamedScenario(m_plain, "b_second.kzn", "Twin");
  WriteNamedScenario(m_plain, "a_first.kzn", "Twin");
  // The template has to go after both copies are made, as WriteNamedScenario reads it; left in
  // place it would add a third row.
  std::filesystem::remove(m_plain);
  CMissionChooserDialog d;
  d.SetFolder(m_data.string());
  d.OnInitDialog();
  EXPECT_EQ(Listed(d), (std::vector<std::string>{"Twin", "Twin"}));
  // With no row selected the dialog gives back the search pattern, so callers must check the
  // result before using the name.
  EXPECT_EQ(d.GetChosenFile(), "*.kzn");
  d.accept();
  EXPECT_NE(d.result(), QDialog::Accepted);
  // Row 1 is the second Twin, yet the choice is a_first.kzn: equal names lead to the first file in
  // search order, whichever row is picked.
  d.List()->setCurrentRow(1);
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.GetChosenFile(), "a_first.kzn");
}

TEST_F(MissionChooser, AnEmptyFolderGivesAnEmptyList) {
  std::filesystem::remove(m_plain);
  CMissionChooserDialog d;
  d.SetFolder(m_data.string());
  d.OnInitDialog();
  EXPECT_EQ(d.List()->count(), 0);
  d.accept();
  EXPECT_NE(d.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace qor::gametest
