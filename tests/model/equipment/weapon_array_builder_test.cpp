// The builder's weapon list commands: delete, copy, append, save and the
// services other editors use.
#include <gtest/gtest.h>

#include "model/equipment/qor_database.h"
#include "model/equipment/weapon_array.h"
#include "model/equipment/weapon_dialogs.h"
#include "tests/model/equipment/builder_fixtures.h"
#include "tests/model/equipment/equipment_files.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::MsgResult;
using qor::testing::FakeApp;
using qor::testing::NamedWeapon;
using qor::testing::ReadBytes;
using qor::testing::Store;
using qor::testing::WeaponNames;
using Names = std::vector<std::string>;

// Runs the list commands against a scripted application. Answers to choosers, questions, text
// prompts and file dialogs are queued on the FakeApp before the command runs and are used up in
// order, so a queue must match the exact sequence of prompts. Every test starts with A
// (penetration 3) at index 0 and B (penetration 9) at index 1.
class WeaponListCommands : public ::testing::Test {
 protected:
  // m_data is initialised from m_app, so m_app has to stay declared before it: members are built
  // in declaration order, whatever the order written here.
  WeaponListCommands() : m_data(m_app.UseTempBase() / "Data") {
    m_list.Add(NamedWeapon("A", 3));
    m_list.Add(NamedWeapon("B", 9));
  }
  std::string InData(const std::string& name) const { return (m_data / name).string(); }

  FakeApp m_app;
  std::filesystem::path m_data;
  CWeaponArray m_list;
};

TEST_F(WeaponListCommands, DeleteAsksWithTheNameAndNoKeepsTheWeapon) {
  // B is chosen both times. The No gives -1 and leaves the list alone, the Yes gives the index of
  // the removed weapon, here 1.
  m_app.AnswerChoices({1, 1});
  m_app.AnswerMessages({MsgResult::No, MsgResult::Yes});
  EXPECT_EQ(m_list.DeleteWeapon(), -1);
  EXPECT_EQ(m_app.messages.back().text, "Are you sure you want to delete\r\nB from the weapon list?");
  EXPECT_EQ(m_app.messages.back().caption, "Warning!");
  EXPECT_EQ(m_app.messages.back().buttons, qor::MsgButtons::YesNo);
  EXPECT_EQ(m_list.DeleteWeapon(), 1);
  EXPECT_EQ(WeaponNames(m_list), Names{"A"});
}

TEST_F(WeaponListCommands, DeletingTheLastWeaponStoresAMaximumOfZero) {
  // Index 0 is right twice, because B moves down to 0 once A is gone.
  m_app.AnswerChoices({0, 0});
  ASSERT_EQ(m_list.DeleteWeapon(), 0);
  ASSERT_EQ(m_list.DeleteWeapon(), 0);
  const std::vector<uint8_t> bytes = Store(m_list);
  ASSERT_GE(bytes.size(), 2u);
  // The stored list ends with its largest penetration as two bytes. Deleting A and B must bring it
  // from 9 down to 0, both in these bytes and in the member after storing.
  EXPECT_EQ(bytes[bytes.size() - 2], 0);
  EXPECT_EQ(bytes[bytes.size() - 1], 0);
  EXPECT_EQ(m_list.m_largestPenetration, 0);
}

TEST_F(WeaponListCommands, EmptyEntryIsRemovedWithoutAQuestion) {
  // The list is now A, null, B. No choice is queued, so the index 1 must come from finding the
  // null entry itself, and the empty message log shows that neither the chooser nor the
  // confirmation appeared.
  m_list.InsertAt(1, nullptr);
  EXPECT_EQ(m_list.DeleteWeapon(), 1);
  EXPECT_TRUE(m_app.messages.empty());
  EXPECT_EQ(m_list.GetSize(), 2);
}

TEST_F(WeaponListCommands, CopyAsksUntilTheNameIsNew) {
  // No, then the name of another weapon: asked again; No, then a new name.
  m_app.AnswerChoices({0});
  // A fresh copy still bears the name A, which counts as a duplicate. The first No leads to the
  // text prompt, "B" is taken as well and leads to the second No, and "A2" ends the loop.
  m_app.AnswerMessages({MsgResult::No, MsgResult::No});
  m_app.AnswerText({"B", "A2"});
  int chosen = -5;
  ASSERT_TRUE(m_list.CopyWeapon(chosen));
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(WeaponNames(m_list), (Names{"A", "B", "A2"}));
  // Penetration 3 belongs to A, so the values were copied along and not just the name.
  EXPECT_EQ(m_list.GetAt(2)->m_penetration, 3);
  EXPECT_TRUE(
      qor::testing::WasAsked(m_app, "The weapon A already exists.  Do you want to ignore this weapon?"));
  EXPECT_TRUE(
      qor::testing::WasAsked(m_app, "The weapon B already exists.  Do you want to ignore this weapon?"));
}

TEST_F(WeaponListCommands, CopyIgnoredOrCancelledAppendsNothing) {
  int chosen = -5;
  // Both rounds copy B. Yes to ignoring the duplicate ends the first; in the second, No opens the
  // text prompt and the missing text cancels it. The chosen index is reported even when nothing is
  // appended.
  m_app.AnswerChoices({1, 1});
  m_app.AnswerMessages({MsgResult::Yes, MsgResult::No});
  EXPECT_FALSE(m_list.CopyWeapon(chosen));
  EXPECT_EQ(chosen, 1);
  m_app.AnswerText({std::nullopt});
  EXPECT_FALSE(m_list.CopyWeapon(chosen));
  EXPECT_EQ(m_list.GetSize(), 2);
}

TEST_F(WeaponListCommands, AppendAsksAboutEachDuplicate) {
  CWeaponArray more;
  more.Add(NamedWeapon("B", 1));
  more.Add(NamedWeapon("C", 2));
  more.Add(NamedWeapon("A", 4));
  qor::testing::WriteFile(m_data / "more.wep", more);
  m_app.AnswerFileDialogs({InData("more.wep")});
  // Only duplicates use up an answer: B is ignored by the Yes, C goes in without a question, and A
  // gets the No and then the new name from the text queue.
  m_app.AnswerMessages({MsgResult::Yes, MsgResult::No});
  m_app.AnswerText({"A (more)"});
  ASSERT_TRUE(m_list.ImportWeaponList());
  EXPECT_EQ(WeaponNames(m_list), (Names{"A", "B", "C", "A (more)"}));
  // The existing A has penetration 3 and the one in the file 4, so this shows that the renamed
  // entry came from the file.
  EXPECT_EQ(m_list.GetAt(3)->m_penetration, 4);
  ASSERT_EQ(m_app.fileDialogs.size(), 1u);
  EXPECT_EQ(m_app.fileDialogs[0].defaultExt, "wep");
  EXPECT_TRUE(m_app.fileDialogs[0].open);
}

TEST_F(WeaponListCommands, AppendOfAListWhoseWeaponsAllExistChangesNothingAndSucceeds) {
  qor::testing::WriteWeapons(m_data / "same.wep", {1, 1});
  CWeaponArray named;
  named.Add(NamedWeapon("W0"));
  named.Add(NamedWeapon("W1"));
  m_app.AnswerFileDialogs({InData("same.wep")});
  // True means that the file was read, not that something was added, so a caller can't take it as
  // a sign of a longer list.
  ASSERT_TRUE(named.ImportWeaponList());  // every question answered Yes
  EXPECT_EQ(WeaponNames(named), (Names{"W0", "W1"}));
}

TEST_F(WeaponListCommands, AppendOfADamagedFileIsReportedAndChangesNothing) {
  qor::testing::WriteWeapons(m_data / "seed.wep", {3, 7, 12});
  std::vector<uint8_t> bytes = ReadBytes(m_data / "seed.wep");
  // The cuts leave one byte, half of the file, and all but its last byte, so reading stops at the
  // start, in the middle and within the closing value.
  for (size_t cut : {size_t{1}, bytes.size() / 2, bytes.size() - 1}) {
    qor::testing::WriteBytes(m_data / "cut.wep", std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    const std::vector<uint8_t> before = Store(m_list);
    m_app.AnswerFileDialogs({InData("cut.wep")});
    // Cleared each round, so that the last message checked below belongs to this cut and not to an
    // earlier one.
    m_app.messages.clear();
    EXPECT_FALSE(m_list.ImportWeaponList()) << cut;
    // Comparing the stored bytes covers every stored field of every weapon, so a partly appended
    // list would show up here.
    EXPECT_EQ(Store(m_list), before);
    ASSERT_FALSE(m_app.messages.empty());
    EXPECT_EQ(m_app.messages.back().icon, qor::MsgIcon::Error);
  }
}

TEST_F(WeaponListCommands, SavedListStoresBackByteForByteAndLoadsInTheDatabase) {
  auto gun = NamedWeapon("M256", 70);
  gun->m_capabilities.Add(std::make_unique<CWCapBurstRadius>());
  m_list.Add(std::move(gun));
  ASSERT_TRUE(m_list.SaveAs("guns.wep"));
  EXPECT_EQ(m_list.m_fileName, "guns.wep");
  const std::vector<uint8_t> written = ReadBytes(m_data / "guns.wep");

  CWeaponArray loaded;
  ASSERT_TRUE(loaded.LoadFile("guns.wep"));
  // This overwrites guns.wep, which is why its first contents were read into a variable
  // beforehand.
  ASSERT_TRUE(loaded.SaveAs(loaded.m_fileName));
  EXPECT_EQ(ReadBytes(m_data / "guns.wep"), written);

  CQorDatabase database;
  ASSERT_TRUE(database.LoadWeaponList("guns.wep"));
  ASSERT_NE(database.GetWeaponList(), nullptr);
  EXPECT_EQ(WeaponNames(*database.GetWeaponList()), (Names{"A", "B", "M256"}));
  // 70 is the largest of 3, 9 and 70.
  EXPECT_EQ(database.GetWeaponList()->m_largestPenetration, 70);
}

TEST_F(WeaponListCommands, UnsetNameAsksAndCancelKeepsTheName) {
  // The pattern "*.wep" counts as no name, just like the empty string further down: both open the
  // save dialog. With no file answer queued, the dialog is cancelled.
  m_list.m_fileName = "*.wep";
  EXPECT_FALSE(m_list.SaveAs(m_list.m_fileName));
  EXPECT_EQ(m_list.m_fileName, "*.wep");
  ASSERT_EQ(m_app.fileDialogs.size(), 1u);
  EXPECT_FALSE(m_app.fileDialogs[0].open);
  m_app.AnswerFileDialogs({InData("new.wep")});
  ASSERT_TRUE(m_list.SaveAs(""));
  EXPECT_EQ(m_list.m_fileName, "new.wep");
  CWeaponArray loaded;
  ASSERT_TRUE(loaded.LoadFile("new.wep"));
  EXPECT_EQ(loaded.m_fileName, "new.wep");
}

// The application refuses one weapon-list name, as a protected one.
class ProtectingApp : public FakeApp {
 public:
  // Records each name it is asked about and refuses only the pair of weapon list and "demo.wep".
  bool IsProtectedSaveName(qor::ProtectKind kind, const std::string& name) override {
    asked.push_back(name);
    return kind == qor::ProtectKind::WeaponList && name == "demo.wep";
  }
  std::vector<std::string> asked;
};

TEST(WeaponListSave, ProtectedNameIsNeverWritten) {
  ProtectingApp app;
  const std::filesystem::path data = app.UseTempBase() / "Data";
  CWeaponArray list;
  list.Add(NamedWeapon("A"));
  // The protected name is tried twice, once as the argument and once as the first dialog answer.
  // Each refusal opens the dialog again, until "mine.wep" is accepted and becomes the name of the
  // list.
  app.AnswerFileDialogs({(data / "demo.wep").string(), (data / "mine.wep").string()});
  ASSERT_TRUE(list.SaveAs("demo.wep"));
  EXPECT_FALSE(std::filesystem::exists(data / "demo.wep"));
  EXPECT_TRUE(std::filesystem::exists(data / "mine.wep"));
  EXPECT_EQ(list.m_fileName, "mine.wep");
}

TEST_F(WeaponListCommands, ClearSoundEmptiesExactMatchesOnly) {
  m_list.GetAt(0)->m_firingSound = "gun.wav";
  // Differs from the cleared name only in its capital letter and must therefore keep its sound.
  m_list.GetAt(1)->m_firingSound = "Gun.wav";
  m_list.ClearSound("gun.wav");
  EXPECT_EQ(m_list.GetAt(0)->m_firingSound, "");
  EXPECT_EQ(m_list.GetAt(1)->m_firingSound, "Gun.wav");
}

TEST_F(WeaponListCommands, ChooseWeaponGivesMinus99OnCancel) {
  // The chooser reports a cancel as -1, which ChooseWeapon turns into -99. DeleteWeapon answers a
  // No with -1, so the two negative results are not interchangeable.
  m_app.AnswerChoices({-1, 1});
  EXPECT_EQ(m_list.ChooseWeapon(), -99);
  EXPECT_EQ(m_list.ChooseWeapon(), 1);
  EXPECT_EQ(m_app.messages.back().text, "Select a weapon");
}

TEST(WeaponListCsv, HeaderRow) {
  CWeaponArray list;
  EXPECT_EQ(list.GetCsvHeader(), "");
  list.Add(NamedWeapon("X"));
  // The leading comma leaves the first column empty, and each name is followed by a comma of its
  // own. An empty list gives no row at all, not even the line end.
  EXPECT_EQ(list.GetCsvHeader(), ",X,\r\n");
  list.Add(NamedWeapon("Y"));
  EXPECT_EQ(list.GetCsvHeader(), ",X,Y,\r\n");
}

TEST_F(WeaponListCommands, AddAppendsOnlyOnOk) {
  // The first call takes the cancel and must leave the list as it is; the second takes the typed
  // name and appends at the end.
  m_app.AnswerDialogs(
      {qor::testing::JustCancel(), qor::testing::TypeAndOk({{CWeaponDataDialog::kName, "C"}})});
  EXPECT_FALSE(m_list.AddWeapon(nullptr));
  ASSERT_TRUE(m_list.AddWeapon(nullptr));
  EXPECT_EQ(WeaponNames(m_list), (Names{"A", "B", "C"}));
}

TEST_F(WeaponListCommands, EditOfTheChosenWeapon) {
  m_app.AnswerChoices({-1, 1});
  EXPECT_FALSE(m_list.EditWeapon(nullptr));
  EXPECT_EQ(m_app.messages.back().text, "Choose the weapon to edit from list");
  // Queued only after the cancelled choice, which has to return before a Weapon Data dialog opens.
  // The next call then picks index 1 and edits B.
  m_app.AnswerDialogs({qor::testing::TypeAndOk({{CWeaponDataDialog::kPenetration, "55"}})});
  ASSERT_TRUE(m_list.EditWeapon(nullptr));
  EXPECT_EQ(m_list.GetAt(1)->m_penetration, 55);
}

}  // namespace
