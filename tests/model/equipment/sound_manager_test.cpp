/*
 * Checks CSoundManager from its constructor, which opens the sound device and makes two fixed
 * sounds, through loading a sound list and its wave files to playing by name. The fixture sets up
 * a temporary Data folder and a RecordingSoundOutput, whose log gives the names played and the
 * number of devices. Tests write their wave files before they make a manager, because the
 * constructor already reports missing fixed sounds. The byte-level tests use kSmg, a hand-written
 * list, to check the format and damaged forms of it.
 */
#include "model/equipment/sound_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "common/testing/fake_sound_output.h"
#include "model/equipment/piece.h"
#include "tests/model/equipment/equipment_fixtures.h"

namespace {

using namespace qor::testing;
using Names = std::vector<std::string>;

// Opens each report on missing wave files; one line for each missing sound follows.
const std::string kHeader = "FILES NAMED IN SOUND ARRAY NOT FOUND!\r\n\r\n";

// A sound list file: vehicles, artillery, weapons, then the list's name.
std::vector<uint8_t> SmgBytes(const Names& vehicles, const Names& artillery, const Names& weapons,
                              const std::string& name) {
  // The archive knows objects by address: all stay alive until written.
  qor::ObArray<CSound> lists[3];
  const Names* names[3] = {&vehicles, &artillery, &weapons};
  std::vector<uint8_t> out;
  CArchive ar(&out);
  for (int i = 0; i < 3; ++i) {
    for (const std::string& n : *names[i]) lists[i].Add(std::make_unique<CSound>(n));
    lists[i].SerializeItems(ar);
  }
  std::string n = name;
  ar.String(n);
  return out;
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.UseTempBase();
    auto out = std::make_unique<RecordingSoundOutput>();
    output = out.get();
    // The app takes ownership, so output is a plain pointer fetched before the move. This has to
    // happen before a test makes a manager, since the constructor opens the device at once.
    app.SetSoundOutput(std::move(out));
  }
  // The wave is made with its own file name, the name the tests then expect in the played log.
  void Wave(const std::string& name) { WriteBytes(Data() / name, NamedWave(name)); }
  void FixedSounds() {
    Wave("pick.wav");
    Wave("notify.wav");
  }
  std::filesystem::path Data() { return app.GetFolders().Data(); }
  std::vector<std::string>& Played() { return output->log().played; }

  FakeApp app;
  RecordingSoundOutput* output = nullptr;
};

TEST_F(SoundManagerTest, StartsItsDeviceAndTheFixedSounds) {
  FixedSounds();
  CSoundManager sm;
  EXPECT_TRUE(sm.IsEnabled());
  EXPECT_TRUE(sm.IsDeviceReady());
  EXPECT_TRUE(sm.AreFixedSoundsMade());
  EXPECT_EQ(sm.GetFileName(), "*.smg");
  EXPECT_TRUE(app.messages.empty());
  EXPECT_TRUE(app.textWindows.empty());
  sm.PlayPickSound();
  sm.PlayNotifySound();
  EXPECT_EQ(Played(), (Names{"pick.wav", "notify.wav"}));
}

TEST_F(SoundManagerTest, ReportsMissingFixedSounds) {
  struct Case {
    bool pick, notify;
    std::string report;
  } cases[] = {
      {false, true, kHeader + "The administrative sound 'pick.wav' was not found.\r\n"},
      {true, false, kHeader + "The administrative sound 'notify.wav' was not found.\r\n"},
      {false, false,
       kHeader + "The administrative sound 'pick.wav' was not found.\r\n" +
           "The administrative sound 'notify.wav' was not found.\r\n"},
  };
  for (const Case& c : cases) {
    // Shadows the fixture's app, so that each case starts with its own Data folder and no earlier
    // windows.
    FakeApp app;
    app.UseTempBase();
    if (c.pick) WriteBytes(app.GetFolders().Data() / "pick.wav", NamedWave("pick"));
    if (c.notify) WriteBytes(app.GetFolders().Data() / "notify.wav", NamedWave("notify"));
    CSoundManager sm;
    // Two missing sounds share one window, pick before notify.
    EXPECT_EQ(app.textWindows, (Names{c.report}));
    // A missing fixed sound does not keep the manager from working.
    EXPECT_TRUE(sm.AreFixedSoundsMade());
    EXPECT_TRUE(sm.IsDeviceReady());
  }
}

TEST_F(SoundManagerTest, MissingPickStillPlaysListSounds) {
  Wave("notify.wav");
  Wave("gun.wav");
  WriteBytes(Data() / "s.smg", SmgBytes({}, {}, {"gun.wav"}, "s.smg"));
  CSoundManager sm;
  ASSERT_EQ(sm.LoadFile("s.smg"), 1);
  sm.PlayPickSound();
  sm.PlayWeaponSound("gun.wav");
  EXPECT_EQ(Played(), (Names{"gun.wav"}));
  EXPECT_EQ(app.textWindows, (Names{kHeader + "The administrative sound 'pick.wav' was not found.\r\n"}));
}

TEST_F(SoundManagerTest, NoDeviceShowsTheMessageAndPlaysNothing) {
  FixedSounds();
  Wave("gun.wav");
  // Set before construction, because that is when the device is first tried.
  output->log().noDevice = true;
  CSoundManager sm;
  EXPECT_FALSE(sm.IsEnabled());
  EXPECT_FALSE(sm.IsDeviceReady());
  EXPECT_FALSE(sm.AreFixedSoundsMade());
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "DSound Create Failed.");
  EXPECT_EQ(app.messages[0].buttons, qor::MsgButtons::Ok);

  // Loading the sounds tries the device again, and fails the same way.
  sm.GetWeaponSounds().Add(std::make_unique<CSound>("gun.wav"));
  EXPECT_EQ(sm.LoadSounds(), 0);
  EXPECT_EQ(app.messages.size(), 2u);
  // The failed start left sound switched off. Turning it on makes sure that the silence comes from
  // the missing device and not from the option.
  sm.SetEnabled(true);
  sm.PlayPickSound();
  sm.PlayWeaponSound("gun.wav");
  EXPECT_TRUE(Played().empty());
}

TEST_F(SoundManagerTest, NoDataFolderIsADeviceFailure) {
  // The output itself would work here; the missing folder alone leads to the same message as a
  // failed device.
  std::filesystem::remove_all(Data());
  CSoundManager sm;
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "DSound Create Failed.");
  EXPECT_FALSE(sm.IsDeviceReady());
}

TEST_F(SoundManagerTest, LoadsAListAndReportsMissingSoundsByList) {
  FixedSounds();
  Wave("gun.wav");
  Wave("tank.wav");
  // Written as Sounds.SMG but opened as sounds.smg: the file is found without regard to case, so
  // no dialog appears.
  WriteBytes(Data() / "Sounds.SMG",
             SmgBytes({"tank.wav", "gone.wav"}, {"arty.wav"}, {"gun.wav", "nope.wav"}, "stored.smg"));
  CSoundManager sm;
  ASSERT_EQ(sm.LoadFile("sounds.smg"), 1);
  // The name opened replaces the one stored in the file.
  EXPECT_EQ(sm.GetFileName(), "sounds.smg");
  EXPECT_TRUE(app.fileDialogs.empty());
  // The report runs weapons, artillery, vehicles, the reverse of the order in the file.
  EXPECT_EQ(app.textWindows, (Names{kHeader + "The weapon sound 'nope.wav' was not found.\r\n" +
                                    "The artillery sound 'arty.wav' was not found.\r\n" +
                                    "The vehicle sound 'gone.wav' was not found.\r\n"}));
  EXPECT_TRUE(sm.GetWeaponSounds()[0]->IsLoaded());
  // A sound without its wave keeps its place in the list, so the indexes of the others do not
  // shift.
  EXPECT_FALSE(sm.GetWeaponSounds()[1]->IsLoaded());
  EXPECT_FALSE(sm.GetArtillerySounds()[0]->IsLoaded());
}

TEST_F(SoundManagerTest, AsksForAFileThatDoesNotOpen) {
  FixedSounds();
  const std::string good = (Data() / "good.smg").string();
  WriteBytes(good, SmgBytes({}, {}, {}, "x.smg"));
  struct Case {
    const char* what;
    std::initializer_list<std::optional<std::string>> answers;
    int result;
    size_t dialogs;
  } cases[] = {
      {"cancel at once", {std::nullopt}, 0, 1},
      {"a missing choice, then a good one", {(Data() / "none.smg").string(), good}, 1, 2},
      // Cancel after a choice gives up too: the user can always leave.
      {"a missing choice, then cancel", {(Data() / "none.smg").string(), std::nullopt}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.fileDialogs.clear();
    // A choice that does not open brings the dialog back, so the second case uses two answers and
    // two dialogs. An empty optional is a cancel and ends the asking.
    app.AnswerFileDialogs(c.answers);
    CSoundManager sm;
    EXPECT_EQ(sm.LoadFile("missing.smg"), c.result);
    ASSERT_EQ(app.fileDialogs.size(), c.dialogs);
    EXPECT_TRUE(app.fileDialogs[0].open);
    EXPECT_EQ(app.fileDialogs[0].defaultExt, "smg");
    EXPECT_EQ(app.fileDialogs[0].initialName, "*.smg");
    // Keeps the bare name of the chosen file, or the default pattern when nothing was loaded.
    EXPECT_EQ(sm.GetFileName(), c.result ? "good.smg" : "*.smg");
  }
}

TEST_F(SoundManagerTest, FindSoundByListCode) {
  FixedSounds();
  CSoundManager sm;
  // gun.wav stands twice here, and a look-up must give the first, index 0. It is also the second
  // vehicle sound, so code 4 gives 1 for the same name.
  for (const char* n : {"gun.wav", "Shot.wav", "gun.wav"})
    sm.GetWeaponSounds().Add(std::make_unique<CSound>(n));
  sm.GetArtillerySounds().Add(std::make_unique<CSound>("boom.wav"));
  sm.GetVehicleSounds().Add(std::make_unique<CSound>("engine.wav"));
  sm.GetVehicleSounds().Add(std::make_unique<CSound>("gun.wav"));
  struct Case {
    int code;
    const char* name;
    int index;
  } cases[] = {
      {1, "gun.wav", 0},  {1, "Shot.wav", 1},  {1, "shot.wav", -1},  {1, "boom.wav", -1}, {2, "boom.wav", 0},
      {2, "gun.wav", -1}, {4, "gun.wav", 1},   {4, "engine.wav", 0}, {3, "gun.wav", -1},  {0, "gun.wav", -1},
      {8, "gun.wav", -1}, {-1, "gun.wav", -1}, {1, "", -1},          {7, "boom.wav", -1},
  };
  // Codes 3 and 7 are refused and not taken as several lists at once. Case counts: shot.wav does
  // not find Shot.wav.
  for (const Case& c : cases) {
    EXPECT_EQ(sm.FindSound(c.code, c.name), c.index) << c.code << " " << c.name;
  }
}

TEST_F(SoundManagerTest, PlaysTheFirstSoundOfThatNameWhenSoundIsOn) {
  FixedSounds();
  for (const char* n : {"gun.wav", "boom.wav", "engine.wav"}) Wave(n);
  // One vehicle sound has an empty name, so that playing an empty name is refused even where it
  // would match. lost.wav has no file and comes first, so gun.wav must be found past it.
  WriteBytes(Data() / "s.smg", SmgBytes({"engine.wav", ""}, {"boom.wav"}, {"lost.wav", "gun.wav"}, "s.smg"));
  CSoundManager sm;
  ASSERT_EQ(sm.LoadFile("s.smg"), 1);
  sm.PlayWeaponSound("gun.wav");
  sm.PlayArtillerySound("boom.wav");
  sm.PlayVehicleSound("engine.wav");
  sm.PlayVehicleSound("gun.wav");  // not a vehicle sound
  sm.PlayWeaponSound("GUN.WAV");   // names compare exactly
  sm.PlayWeaponSound("lost.wav");  // its file did not load
  sm.PlayVehicleSound("");         // an empty name never plays
  EXPECT_EQ(Played(), (Names{"gun.wav", "boom.wav", "engine.wav"}));

  // The player's sound option stops every sound; on again, no reload needed.
  Played().clear();
  sm.SetEnabled(false);
  sm.PlayWeaponSound("gun.wav");
  sm.PlayPickSound();
  sm.PlayNotifySound();
  EXPECT_TRUE(Played().empty());
  sm.SetEnabled(true);
  sm.PlayWeaponSound("gun.wav");
  sm.PlayPickSound();
  EXPECT_EQ(Played(), (Names{"gun.wav", "pick.wav"}));
}

// vehicles: "tank.wav"; artillery: none; weapons: "gun.wav", "mg.wav"; "a.smg".
const std::vector<uint8_t> kSmg = {
    0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00, 'C', 'S', 'o', 'u', 'n', 'd',  // count, class record
    0x08, 't',  'a',  'n',  'k',  '.',  'w',  'a',  'v',                           // name
    0x00, 0x00,                                                                    // no artillery
    0x02, 0x00, 0x01, 0x80, 0x07, 'g',  'u',  'n',  '.', 'w', 'a', 'v',            // class index 1
    0x01, 0x80, 0x06, 'm',  'g',  '.',  'w',  'a',  'v',                           //
    0x05, 'a',  '.',  's',  'm',  'g'};                                            // list name

TEST_F(SoundManagerTest, SoundListRoundTripsByteForByte) {
  FixedSounds();
  CSoundManager sm;
  CArchive in(kSmg.data(), kSmg.size(), "a.smg");
  // Serialize works both ways: here it fills the lists from the bytes, further down it writes them
  // out.
  sm.Serialize(in);
  EXPECT_EQ(in.BytesLeft(), 0u);
  EXPECT_EQ(sm.FindSound(CSoundManager::kVehicleList, "tank.wav"), 0);
  EXPECT_EQ(sm.FindSound(CSoundManager::kWeaponList, "mg.wav"), 1);
  EXPECT_EQ(sm.GetFileName(), "a.smg");
  std::vector<uint8_t> out;
  CArchive ar(&out);
  sm.Serialize(ar);
  EXPECT_EQ(out, kSmg);
  // Ties the helper to the hand-written bytes, so that the files SmgBytes makes for the other
  // tests have the same format.
  EXPECT_EQ(SmgBytes({"tank.wav"}, {}, {"gun.wav", "mg.wav"}, "a.smg"), kSmg);
}

TEST_F(SoundManagerTest, ADamagedSoundListFailsItsLoadCleanly) {
  FixedSounds();
  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
  // Cuts fall inside fields and on their edges: 1 splits the count, 14 ends the class record, 20
  // lies within tank.wav, 23 and 25 follow the first and second lists, 46 comes before the list
  // name, and 51 loses only its last character.
  for (size_t n : {0, 1, 2, 8, 14, 20, 23, 25, 27, 40, 46, 51}) {
    cases.push_back({"cut at " + std::to_string(n), std::vector<uint8_t>(kSmg.begin(), kSmg.begin() + n)});
  }
  // Offset 8 is the first letter of CSound, so the class reads XSound.
  cases.push_back({"unknown class", Patched(kSmg, 8, {'X'})});
  // Offset 4 is the low byte of the schema, raised from 1 to 2.
  cases.push_back({"wrong schema", Patched(kSmg, 4, {0x02})});
  // Low byte first, 40 00 is a count of 64, with only 50 bytes behind it.
  cases.push_back({"count beyond the bytes left", Patched(kSmg, 0, {0x40, 0x00})});
  // Offset 27 is the class tag of gun.wav. Its high bit marks a class index, and only index 1 has
  // been given out, not 5.
  cases.push_back({"class index not read", Patched(kSmg, 27, {0x05, 0x80})});
  // Without the high bit the tag points back to an object already read, and a list that owns its
  // sounds cannot take the same one again.
  cases.push_back({"reference to an object", Patched(kSmg, 27, {0x02, 0x00})});
  // One element with a null tag, then two empty lists and an empty name: the rest is complete, so
  // the null itself must be refused.
  cases.push_back({"null element", {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}});
  {
    // A piece where a sound belongs.
    std::vector<uint8_t> b;
    // Complete and well formed apart from the class of its one object.
    CArchive ar(&b);
    ar.WriteCount(1);
    CPiece piece;
    ar.WriteObject(&piece);
    ar.WriteCount(0);
    ar.WriteCount(0);
    ar.WriteString("p.smg");
    cases.push_back({"wrong class", b});
  }

  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    WriteBytes(Data() / "bad.smg", bytes);
    app.messages.clear();
    CSoundManager sm;
    // This sound and the default file name must both survive, so nothing may be replaced until the
    // whole file has been read.
    sm.GetWeaponSounds().Add(std::make_unique<CSound>("kept.wav"));
    EXPECT_EQ(sm.LoadFile("bad.smg"), 0);
    EXPECT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(sm.FindSound(CSoundManager::kWeaponList, "kept.wav"), 0);
    EXPECT_EQ(sm.GetFileName(), "*.smg");
  }
}

TEST_F(SoundManagerTest, TheBuilderReadsSoundListsWithoutADevice) {
  // No wave files are written here, neither gun.wav nor the fixed sounds, so a manager outside the
  // builder would report them.
  WriteBytes(Data() / "s.smg", SmgBytes({}, {}, {"gun.wav"}, "s.smg"));
  // Has to be set before the manager is made, as the constructor decides on the device.
  app.State().builder = true;
  CSoundManager sm;
  ASSERT_EQ(sm.LoadFile("s.smg"), 1);
  EXPECT_EQ(sm.FindSound(CSoundManager::kWeaponList, "gun.wav"), 0);
  EXPECT_FALSE(sm.IsDeviceReady());
  EXPECT_EQ(output->log().devicesCreated, 0);
  // Missing files are not the builder's business: no report, no message.
  EXPECT_TRUE(app.textWindows.empty());
  EXPECT_TRUE(app.messages.empty());
}

TEST_F(SoundManagerTest, TheApplicationHoldsOneManager) {
  FixedSounds();
  EXPECT_EQ(qor::GetSoundManager(), nullptr);
  qor::SetSoundManager(std::make_unique<CSoundManager>());
  CSoundManager* first = qor::GetSoundManager();
  ASSERT_NE(first, nullptr);
  qor::SetSoundManager(std::make_unique<CSoundManager>());
  EXPECT_NE(qor::GetSoundManager(), nullptr);
  // Each manager opened a device in its own constructor, the second while the application still
  // held the first.
  EXPECT_EQ(output->log().devicesCreated, 2);
}

}  // namespace
