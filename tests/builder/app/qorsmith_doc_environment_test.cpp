// The builder document's Environment commands on the bundled demo: open
// replacing the environment only with one that loaded, edit with the
// environment made and dropped again, and the saves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "builder/app/qorsmith_doc.h"
#include "builder/mapedit/environment_dialog.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/weather_event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/scenario_rules.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/mapedit/builder_dialog_app.h"

namespace {

using qor::MsgResult;
using qor::testing::As;
using qor::testing::BuilderOnDemo;

// Drives the builder document's environment open, edit and save on the demo scenario, with queued
// answers standing in for the user. A test queues its dialog and message answers first, runs the
// command, then checks the return value, the environment component, the modified flag and the
// files in the data folder. The fixture loads the scenario and clears what loading left behind, so
// the checks see only the command's own effects. Doc makes DropComponent public so that a test can
// take the environment away and try the commands without one.
class Doc : public CQorsmithDoc {
 public:
  using CQorDoc::DropComponent;
};

class DocEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    // Messages recorded while loading would otherwise mix with the ones a test looks at.
    demo.app.messages.clear();
    doc.SetModifiedFlag(false);
  }
  // An environment file of the data folder with one weather event and a
  // game year rule.
  void WriteOther(const std::string& name) {
    CQorEnvironment other;
    other.m_temperature = 12;
    auto fog = std::make_unique<CWeatherEvent>();
    fog->m_name = "Fog";
    other.GetEvents()->Add(std::move(fog));
    auto year = std::make_unique<CRuleGameYear>();
    year->m_year = "99";
    other.GetEvents()->Add(std::move(year));
    ASSERT_TRUE(other.SaveAs(name));
  }
  std::string InData(const std::string& name) const { return (demo.Data() / name).string(); }

  // Declared before doc, so the demo data and application exist before the document and are
  // destroyed after it.
  BuilderOnDemo demo;
  Doc doc;
};

TEST_F(DocEnvironment, OpenReplacesOnlyWithWhatLoadedAndTheOldRulesGoWithTheOld) {
  // Kept as a raw pointer for an identity check: the failed open must leave this very object, not
  // an equal one loaded again. It is not used after the successful open, which replaces the
  // object.
  CQorEnvironment* before = doc.GetEnvironmentComponent();
  ASSERT_NE(before, nullptr);
  // A damaged file is reported and the loaded environment stays.
  qor::testing::WriteBytes(demo.Data() / "bad.env", {0x03, 0x00, 0xFF});
  demo.app.AnswerMessages({MsgResult::Ok});
  demo.app.AnswerFileDialogs({InData("bad.env")});
  EXPECT_FALSE(doc.OnEnvironmentOpen());
  EXPECT_EQ(doc.GetEnvironmentComponent(), before);
  EXPECT_EQ(demo.app.messages.back().caption, "Error!");
  EXPECT_FALSE(doc.IsModified());

  // A good one replaces it; the demo's radius rule goes with the old one.
  ASSERT_EQ(demo.app.State().vehicleDismountRadius, 20.0f);
  WriteOther("other.env");
  demo.app.AnswerMessages({MsgResult::Ok});
  demo.app.AnswerFileDialogs({InData("other.env")});
  ASSERT_TRUE(doc.OnEnvironmentOpen());
  ASSERT_NE(doc.GetEnvironmentComponent(), nullptr);
  EXPECT_EQ(doc.GetEnvironmentComponent()->m_temperature, 12);
  // The dialog answer was a full path, but the environment's name is the bare file name.
  EXPECT_EQ(doc.GetEnvironmentComponent()->m_name, "other.env");
  EXPECT_EQ(demo.app.fileDialogs.back().defaultExt, "env");
  EXPECT_EQ(demo.app.State().gameYear, "99");
  // other.env has no radius rule, so 30 and 60 are what the state holds when the environment sets
  // neither radius.
  EXPECT_EQ(demo.app.State().vehicleDismountRadius, 30.0f);
  EXPECT_EQ(demo.app.State().mountRadius, 60.0f);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocEnvironment, EditMakesAnEnvironmentThatStaysOnlyWhenAccepted) {
  doc.DropComponent(CQorDoc::kEnvironment);
  qor::testing::BuilderDialogApp dialogs;
  dialogs.GetFolders().SetBase(demo.Data().parent_path());
  dialogs.AnswerDialogs({As<CEnvironmentDialog>([](CEnvironmentDialog& d) { d.PressCancel(); })});
  EXPECT_FALSE(doc.OnEnvironmentEdit(nullptr));
  // The command starts without an environment, so a cancelled edit must end without one too, and
  // with the document unmodified.
  EXPECT_FALSE(doc.IsPresent(CQorDoc::kEnvironment));
  EXPECT_EQ(doc.GetEnvironmentComponent(), nullptr);
  EXPECT_FALSE(doc.IsModified());

  dialogs.AnswerDialogs({As<CEnvironmentDialog>([](CEnvironmentDialog& d) {
    d.SetControlText(CEnvironmentDialog::kTemperature, "33");
    d.PressOK();
  })});
  ASSERT_TRUE(doc.OnEnvironmentEdit(nullptr));
  ASSERT_NE(doc.GetEnvironmentComponent(), nullptr);
  EXPECT_EQ(doc.GetEnvironmentComponent()->m_temperature, 33);
  EXPECT_TRUE(doc.IsModified());

  // Cancelled on an environment that was there keeps it.
  dialogs.AnswerDialogs({As<CEnvironmentDialog>([](CEnvironmentDialog& d) { d.PressCancel(); })});
  // Cancel returns false here as well, but the environment existed before the command and so must
  // survive it.
  EXPECT_FALSE(doc.OnEnvironmentEdit(nullptr));
  EXPECT_TRUE(doc.IsPresent(CQorDoc::kEnvironment));
}

TEST_F(DocEnvironment, SaveWritesTheOwnNameBackByteForByteAndSaveAsAsks) {
  // Read before the save, because the save writes to this same file.
  const auto original = qor::testing::ReadBytes(demo.Data() / "Demo.env");
  ASSERT_TRUE(doc.OnEnvironmentSave(false));
  EXPECT_EQ(qor::testing::ReadBytes(demo.Data() / "Demo.env"), original);
  EXPECT_TRUE(demo.app.fileDialogs.empty());
  // Saving the environment file leaves the document marked as modified, even though the bytes
  // written are the same.
  EXPECT_TRUE(doc.IsModified());

  // Cleared so that the flag seen after the cancelled Save As can only come from that call.
  doc.SetModifiedFlag(false);
  EXPECT_FALSE(doc.OnEnvironmentSave(true));  // the dialog cancelled
  ASSERT_EQ(demo.app.fileDialogs.size(), 1u);
  EXPECT_EQ(demo.app.fileDialogs[0].defaultExt, "env");
  EXPECT_TRUE(doc.IsModified());

  demo.app.AnswerFileDialogs({InData("copy.env")});
  ASSERT_TRUE(doc.OnEnvironmentSave(true));
  // A completed Save As renames the loaded environment to the new file, while the content still
  // matches the original bytes.
  EXPECT_EQ(doc.GetEnvironmentComponent()->m_name, "copy.env");
  EXPECT_EQ(qor::testing::ReadBytes(demo.Data() / "copy.env"), original);

  doc.DropComponent(CQorDoc::kEnvironment);
  EXPECT_FALSE(doc.OnEnvironmentSave(false));
}

TEST_F(DocEnvironment, AnEnvironmentEditedAndSavedHereOpensInTheGame) {
  {
    // The inner scope ends the dialog application before the save and before the game document
    // opens.
    qor::testing::BuilderDialogApp dialogs;
    dialogs.GetFolders().SetBase(demo.Data().parent_path());
    dialogs.AnswerDialogs({As<CEnvironmentDialog>([](CEnvironmentDialog& d) {
      d.SetControlText(CEnvironmentDialog::kTemperature, "33");
      d.SetControlText(CEnvironmentDialog::kWindDirection, "3200");
      auto hail = std::make_unique<CWeatherEvent>();
      hail->m_name = "Hail";
      // 90000 seconds is one day and one hour (86400 + 3600), so a save that lost the day part
      // would read back as 3600.
      hail->m_start = CTimeSpan(90000);
      d.events->Add(std::move(hail));
      d.PressOK();
    })});
    ASSERT_TRUE(doc.OnEnvironmentEdit(nullptr));
  }
  ASSERT_TRUE(doc.OnEnvironmentSave(false));
  // The second document is the base class with the builder flag off. It shares no component with
  // doc, so the edited values can reach it only through the saved environment file.
  demo.app.State().builder = false;
  CQorDoc game;
  ASSERT_TRUE(game.OnOpenDocument(demo.Scenario()));
  CQorEnvironment* env = game.GetEnvironmentComponent();
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(env->m_temperature, 33);
  // The dialog takes 3200, half of a 6400 circle, and the environment holds the angle in radians,
  // about pi.
  EXPECT_NEAR(env->m_windDirection, 3.14167f, 1e-4f);
  const int hail = env->GetEvents()->FindRule("Hail");
  // FindRule answers -99 when the name is not found, so this must hold before the index goes to
  // GetAt.
  ASSERT_NE(hail, -99);
  EXPECT_EQ(dynamic_cast<CWeatherEvent*>(env->GetEvents()->GetAt(hail))->m_start.GetTotalSeconds(), 90000);
  // The demo's own event is still first, so adding the hail did not displace it.
  EXPECT_EQ(env->GetEvents()->FindRule("Squall"), 0);
  demo.app.State().builder = true;
}

}  // namespace
