// The application's small commands without a window: the sound list's Save
// and Save As, and the tree menus' rules without a showing tree.
#include "builder/app/builder_app_commands.h"

#include <gtest/gtest.h>

#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "tests/builder/wizard/wizard_fixture.h"

namespace {

using qor::testing::WizardOnDemo;

TEST(BuilderAppCommands, SoundSaveAsWritesTheListAndADatabaseRecordsItsName) {
  for (bool withDatabase : {false, true}) {
    SCOPED_TRACE(withDatabase ? "with a database" : "without a database");
    WizardOnDemo demo;
    CQorsmithDoc& doc = demo.Doc();
    if (withDatabase) {
      ASSERT_TRUE(doc.OnOpenDocument((demo.Data() / "Demo.kzn").string()));
      doc.SetModifiedFlag(false);
    }
    CSoundManager sounds;
    EXPECT_FALSE(qor::HasSounds(&sounds));
    EXPECT_FALSE(qor::HasSounds(nullptr));
    ASSERT_TRUE(sounds.LoadByName("Demo.smg"));
    EXPECT_TRUE(qor::HasSounds(&sounds));

    // Cancel in the save dialog writes nothing and changes nothing.
    demo.app.AnswerFileDialogs({std::nullopt, (demo.Data() / "Mine.smg").string()});
    EXPECT_FALSE(qor::SaveSoundList(doc, sounds, true));
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(qor::SaveSoundList(doc, sounds, true));
    EXPECT_TRUE(std::filesystem::exists(demo.Data() / "Mine.smg"));
    EXPECT_EQ(sounds.GetFileName(), "Mine.smg");
    EXPECT_EQ(doc.IsModified(), withDatabase);
    if (withDatabase) {
      EXPECT_EQ(doc.GetDatabase()->m_soundListName, "Mine.smg");
    }
    // Save goes under the list's own name without a dialog.
    const size_t dialogs = demo.app.fileDialogs.size();
    EXPECT_TRUE(qor::SaveSoundList(doc, sounds, false));
    EXPECT_EQ(demo.app.fileDialogs.size(), dialogs);
  }
}

TEST(BuilderAppCommands, TreeRulesNeedUnitsWithAShowingTree) {
  WizardOnDemo demo;
  CQorsmithDoc& doc = demo.Doc();
  for (bool opened : {false, true}) {
    if (opened) {
      ASSERT_TRUE(doc.OnOpenDocument((demo.Data() / "Demo.kzn").string()));
    }
    // No tree window shows: nothing to give a TACSOP or recall from.
    for (int index : {0, 19}) EXPECT_FALSE(qor::IsTacSopEnabled(doc, index));
    EXPECT_FALSE(qor::IsTacSopEnabled(doc, 20));
    EXPECT_FALSE(qor::IsRecallDetachedEnabled(doc));
  }
}

}  // namespace
