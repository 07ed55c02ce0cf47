// The builder's sound-list commands and Select Sound Type.
#include <gtest/gtest.h>

#include "model/equipment/qor_database.h"
#include "model/equipment/select_sound_type_dialog.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/weapon_array.h"
#include "tests/model/equipment/builder_fixtures.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::DialogController;
using qor::MsgResult;
using qor::testing::FakeApp;
using qor::testing::JustOk;
using qor::testing::ReadBytes;
using qor::testing::Store;
using Names = std::vector<std::string>;

// The builder's sound manager: it opens no device.
class SoundCommands : public ::testing::Test {
 protected:
  // The comma expression sets the builder flag first, and m_sounds, declared last, is constructed
  // after it. That order matters: a sound manager opens its device in its constructor unless the
  // flag is already set. Moving m_sounds above m_data would undo this.
  SoundCommands() : m_data((m_app.State().builder = true, m_app.UseTempBase() / "Data")) {
    for (const char* wav : {"gun.wav", "boom.wav", "engine.wav"}) {
      qor::testing::WriteBytes(m_data / wav, qor::testing::NamedWave("x"));
    }
  }
  // File dialogs answer with full paths, whereas the sound manager keeps only the bare file name.
  std::string InData(const std::string& name) const { return (m_data / name).string(); }
  Names NamesOf(int kind) const {
    Names names;
    m_sounds.GetSoundNames(kind, &names);
    return names;
  }
  // Select Sound Type answered with the radio button `choice`.
  static FakeApp::DialogAnswer Kind(int choice) {
    // Button 0 stands for vehicles, 1 for weapons and 2 for artillery, while the list codes are 4,
    // 1 and 2.
    return qor::testing::TypeAndOk({{CSelectSoundTypeDialog::kChoice, std::to_string(choice)}});
  }

  FakeApp m_app;
  std::filesystem::path m_data;
  CSoundManager m_sounds;
};

TEST_F(SoundCommands, SameFileTwiceThenTheFirstDeleted) {
  // Two answers for the adds and one for the delete: each command asks for the type anew.
  m_app.AnswerDialogs({Kind(1), Kind(1), Kind(1)});
  m_app.AnswerFileDialogs({InData("gun.wav"), InData("gun.wav")});
  ASSERT_TRUE(m_sounds.AddSound());
  ASSERT_TRUE(m_sounds.AddSound());
  EXPECT_EQ(NamesOf(CSoundManager::kWeaponList), (Names{"gun.wav", "gun.wav"}));
  // Held to prove which of two equal names goes: choice 0 must remove the first object, and this
  // one must move from index 1 to index 0.
  CSound* second = m_sounds.GetSound(CSoundManager::kWeaponList, 1);

  m_app.AnswerChoices({0});
  int kind = 0;
  std::string name;
  ASSERT_TRUE(m_sounds.DeleteSound(kind, name));
  EXPECT_EQ(kind, CSoundManager::kWeaponList);
  EXPECT_EQ(name, "gun.wav");
  EXPECT_EQ(m_sounds.GetSound(CSoundManager::kWeaponList, 0), second);
  EXPECT_TRUE(qor::testing::WasAsked(m_app, "Choose a sound to delete from the Weapon Sound Array"));
  EXPECT_TRUE(qor::testing::WasAsked(m_app, "Are you sure you want to delete this sound?"));
}

TEST_F(SoundCommands, DeletingAWeaponSoundEmptiesTheWeaponsFiringIt) {
  m_sounds.GetWeaponSounds().Add(std::make_unique<CSound>("gun.wav"));
  CWeaponArray weapons;
  weapons.Add(qor::testing::NamedWeapon("A"));
  weapons.Add(qor::testing::NamedWeapon("B"));
  weapons.GetAt(0)->m_firingSound = "gun.wav";
  weapons.GetAt(1)->m_firingSound = "other.wav";
  m_app.AnswerDialogs({Kind(1)});
  m_app.AnswerChoices({0});
  int kind = 0;
  std::string name;
  ASSERT_TRUE(m_sounds.DeleteSound(kind, name));
  // What the Delete command then does with the name for a weapon sound.
  ASSERT_EQ(kind, CSoundManager::kWeaponList);
  weapons.ClearSound(name);
  EXPECT_EQ(weapons.GetAt(0)->m_firingSound, "");
  EXPECT_EQ(weapons.GetAt(1)->m_firingSound, "other.wav");
}

TEST_F(SoundCommands, EveryCancelChangesNothing) {
  m_sounds.GetVehicleSounds().Add(std::make_unique<CSound>("engine.wav"));
  const std::vector<uint8_t> before = Store(m_sounds);
  // Odd starting values, so that a cancelled command writing to its outputs would show.
  int kind = -1;
  std::string name = "kept";
  // Each delete gets one step further before it is cancelled: the first at the type dialog, the
  // second at the choice of sound, where -1 is a cancel, the third at the final confirmation.
  m_app.AnswerDialogs({qor::testing::JustCancel(), Kind(0), Kind(0)});
  m_app.AnswerChoices({-1, 0});
  m_app.AnswerMessages({MsgResult::Cancel});
  EXPECT_FALSE(m_sounds.DeleteSound(kind, name));
  EXPECT_FALSE(m_sounds.DeleteSound(kind, name));
  EXPECT_FALSE(m_sounds.DeleteSound(kind, name));
  EXPECT_FALSE(m_sounds.AddSound());  // no dialog answer left: cancelled
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(Store(m_sounds), before);
}

TEST_F(SoundCommands, EmptinessAndNamesByKind) {
  EXPECT_TRUE(m_sounds.IsEmpty());
  Names names;
  EXPECT_FALSE(m_sounds.GetSoundNames(CSoundManager::kArtilleryList, &names));
  m_sounds.GetArtillerySounds().Add(std::make_unique<CSound>("boom.wav"));
  EXPECT_FALSE(m_sounds.IsEmpty());
  EXPECT_TRUE(m_sounds.GetSoundNames(CSoundManager::kArtilleryList, &names));
  EXPECT_EQ(names, Names{"boom.wav"});
  // Kinds are the single codes 1, 2 and 4; 3 does not mean weapons and artillery together but is
  // simply unknown.
  EXPECT_FALSE(m_sounds.GetSoundNames(3, &names));
  EXPECT_EQ(m_sounds.GetSound(3, 0), nullptr);
  EXPECT_EQ(m_sounds.GetSound(CSoundManager::kArtilleryList, 1), nullptr);
  EXPECT_NE(m_sounds.GetSound(CSoundManager::kArtilleryList, 0), nullptr);
}

TEST_F(SoundCommands, ChooserNamesTheKindsList) {
  m_sounds.GetArtillerySounds().Add(std::make_unique<CSound>("boom.wav"));
  m_app.AnswerChoices({0, -1});
  std::string name;
  ASSERT_TRUE(m_sounds.ChooseSound(CSoundManager::kArtilleryList, name));
  EXPECT_EQ(name, "boom.wav");
  EXPECT_EQ(m_app.messages.back().text, "Choose a sound from the Artillery Sound Array");
  // The vehicle list is empty, yet the chooser still appears with the vehicle wording; -1 then
  // cancels it.
  EXPECT_FALSE(m_sounds.ChooseSound(CSoundManager::kVehicleList, name));
  EXPECT_EQ(m_app.messages.back().text, "Choose a sound from the Vehicle Sound Array");
}

TEST_F(SoundCommands, SavedListStoresBackByteForByteAndLoadsInTheDatabase) {
  m_sounds.GetWeaponSounds().Add(std::make_unique<CSound>("gun.wav"));
  m_sounds.GetArtillerySounds().Add(std::make_unique<CSound>("boom.wav"));
  m_sounds.GetVehicleSounds().Add(std::make_unique<CSound>("engine.wav"));
  m_app.AnswerFileDialogs({InData("new.smg")});
  // An empty name makes SaveAs ask for a file. The later SaveAs with a name has no dialog answer
  // queued and must write straight away.
  ASSERT_TRUE(m_sounds.SaveAs(""));
  EXPECT_EQ(m_sounds.GetFileName(), "new.smg");
  const std::vector<uint8_t> written = ReadBytes(m_data / "new.smg");

  CSoundManager loaded;
  ASSERT_TRUE(loaded.LoadByName("new.smg"));
  ASSERT_TRUE(loaded.SaveAs(loaded.GetFileName()));
  EXPECT_EQ(ReadBytes(m_data / "new.smg"), written);

  // LoadSoundList also has to work when the application already holds a manager. The result is
  // found through GetSoundManager, not in the test's own m_sounds.
  qor::SetSoundManager(std::make_unique<CSoundManager>());
  CQorDatabase database;
  ASSERT_TRUE(database.LoadSoundList("new.smg"));
  ASSERT_NE(qor::GetSoundManager(), nullptr);
  EXPECT_EQ(qor::GetSoundManager()->FindSound(CSoundManager::kVehicleList, "engine.wav"), 0);
}

TEST_F(SoundCommands, OpenShowsTheDialogAtOnceAndADamagedFileKeepsTheLists) {
  m_sounds.GetWeaponSounds().Add(std::make_unique<CSound>("gun.wav"));
  m_app.AnswerFileDialogs({InData("new.smg")});
  ASSERT_TRUE(m_sounds.SaveAs(""));
  const std::vector<uint8_t> bytes = ReadBytes(m_data / "new.smg");
  // The list's name comes last in the file, so losing three bytes breaks the read only after the
  // sounds have been read. The old lists must still be intact at that point.
  qor::testing::WriteBytes(m_data / "cut.smg", std::vector<uint8_t>(bytes.begin(), bytes.end() - 3));

  CSoundManager kept;
  kept.GetVehicleSounds().Add(std::make_unique<CSound>("engine.wav"));
  kept.SetFileName("kept.smg");
  const std::vector<uint8_t> before = Store(kept);
  // SaveAs above has logged a dialog of its own, which would spoil the count.
  m_app.fileDialogs.clear();
  m_app.AnswerFileDialogs({InData("cut.smg")});
  EXPECT_FALSE(kept.OpenWithDialog());
  ASSERT_EQ(m_app.fileDialogs.size(), 1u);
  EXPECT_EQ(m_app.fileDialogs[0].defaultExt, "smg");
  EXPECT_EQ(Store(kept), before);
  EXPECT_EQ(m_app.messages.back().icon, qor::MsgIcon::Error);

  m_app.AnswerFileDialogs({InData("new.smg")});
  ASSERT_TRUE(kept.OpenWithDialog());
  EXPECT_EQ(kept.GetFileName(), "new.smg");
  // Opening replaces the lists and does not add to them: new.smg holds no vehicle sounds, so
  // engine.wav is gone.
  EXPECT_TRUE(kept.GetVehicleSounds().IsEmpty());
}

TEST(SelectSoundType, PresetToButtonAndBack) {
  struct Case {
    int preset;
    int button;    // shown
    int returned;  // on OK untouched
  };
  // Only 4, 1 and 2 have a button. The other presets show -1, no button chosen, and OK then gives
  // 2: preset 3, for example, comes back as 2.
  for (const Case& c :
       {Case{4, 0, 4}, Case{1, 1, 1}, Case{2, 2, 2}, Case{0, -1, 2}, Case{3, -1, 2}, Case{8, -1, 2}}) {
    FakeApp app;
    CSelectSoundTypeDialog dialog;
    dialog.m_soundType = c.preset;
    std::string shown;
    // Runs while the dialog is open, so it sees the button as preset, before OK writes the choice
    // back.
    app.AnswerDialogs({[&](DialogController& d) {
      shown = d.ControlText(CSelectSoundTypeDialog::kChoice);
      d.PressOK();
    }});
    ASSERT_TRUE(app.RunDialog(dialog));
    EXPECT_EQ(shown, std::to_string(c.button)) << c.preset;
    EXPECT_EQ(dialog.m_soundType, c.returned) << c.preset;
  }
  // The two conversions must undo each other, for instance button 0 to type 4 and back to 0.
  for (int choice = 0; choice < 3; ++choice) {
    EXPECT_EQ(CSelectSoundTypeDialog::ChoiceOf(CSelectSoundTypeDialog::SoundTypeOf(choice)), choice);
  }
}

TEST(SelectSoundType, PromptsOfAddAndDelete) {
  FakeApp app;
  app.State().builder = true;
  CSoundManager sounds;
  Names prompts;
  // One answer serves both dialogs: it notes the prompt and cancels, so neither command goes on to
  // a further step.
  auto look = [&](DialogController& d) {
    prompts.push_back(d.ControlText(CSelectSoundTypeDialog::kPrompt));
    d.PressCancel();
  };
  app.AnswerDialogs({look, look});
  int kind = 0;
  std::string name;
  sounds.AddSound();
  sounds.DeleteSound(kind, name);
  EXPECT_EQ(prompts, (Names{"Select the type of sound which you wish to add to the Sound List.",
                            "Select the type of sound which you wish to delete."}));
}

}  // namespace
