/*
 * Runs the windowless application from start to an opened scenario, each test in a temporary base
 * folder of its own. The first three tests cover the start in that folder, the scripted answers to
 * questions and the training factors when no environment is loaded. The last one writes a small
 * set of equipment, map and environment files with a FakeApp, stores a scenario that names them,
 * and then opens it with a HeadlessApp. Applications are kept in inner blocks where one must be
 * gone before the next step.
 */
#include "model/scenario/headless_app.h"

#include <gtest/gtest.h>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/scenario/qor_opord.h"
#include "tests/display/display_test_util.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/equipment/equipment_files.h"

namespace {

using qor::MsgButtons;
using qor::MsgIcon;
using qor::MsgResult;

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(HeadlessApp, StartsInItsBaseFolder) {
  qor::testing::TempDir base;
  // Only Data is made here; the Savegame folder checked below has to come from the constructor.
  std::filesystem::create_directory(base.path() / "Data");
  qor::testing::WriteBytes(base.path() / "setup.txt", Text("[game title]Runner\n[title red]70000\n"));
  {
    // The inner block ends the application's life, so that HasApp can be checked afterwards.
    qor::HeadlessApp app(base.path());
    EXPECT_EQ(&qor::App(), &app);
    EXPECT_TRUE(std::filesystem::is_directory(base.path() / "Savegame"));
    EXPECT_EQ(app.GetSettings().GetString("[game title]"), "Runner");
    // The setting is cut to 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(app.GetSettings().GetInt("[title red]"), 4464);
    EXPECT_EQ(app.GetFolders().Current(), base.path() / "Data");
    EXPECT_TRUE(app.State().displayReady);
    ASSERT_NE(app.GetScreen(), nullptr);
    EXPECT_EQ(app.GetScreen()->GetWidth(), 640);
    EXPECT_EQ(app.GetDocumentServices(), &app.Document());
    // No scenario: every component is absent.
    EXPECT_EQ(app.GetGameMap(), nullptr);
    EXPECT_EQ(app.GetDatabase(), nullptr);
    EXPECT_EQ(app.GetUnits(), nullptr);
    EXPECT_EQ(app.GetUnitsComponent(), nullptr);
    EXPECT_EQ(app.GetHolesComponent(), nullptr);
    EXPECT_EQ(app.GetDocumentServices()->GetEnvironment(), nullptr);
    EXPECT_FALSE(app.IsClockDisplayOn());
  }
  EXPECT_FALSE(qor::HasApp());

  // An existing save folder is left as it is.
  qor::testing::WriteBytes(base.path() / "Savegame" / "keep.asg", {1, 2});
  // The second start meets a Savegame folder that already holds a file; reading its bytes back
  // shows that the folder was not emptied or made anew.
  qor::HeadlessApp again(base.path());
  EXPECT_EQ(qor::testing::ReadBytes(base.path() / "Savegame" / "keep.asg"), (std::vector<uint8_t>{1, 2}));
}

TEST(HeadlessApp, RepliesByCaptionAndLogsEveryQuestion) {
  qor::testing::TempDir base;
  qor::HeadlessApp app(base.path());
  // A reply set for a caption wins. Without one, the answer follows the buttons: No for YesNo, Ok
  // for the plain box, Cancel for OkCancel.
  app.SetReply("Warning!", MsgResult::Yes);
  EXPECT_EQ(qor::AfxMessageBox("a", "Warning!", MsgButtons::YesNo, MsgIcon::Warning), MsgResult::Yes);
  EXPECT_EQ(qor::AfxMessageBox("b", "Question", MsgButtons::YesNo, MsgIcon::Question), MsgResult::No);
  EXPECT_EQ(qor::AfxMessageBox("c", "Error!"), MsgResult::Ok);
  EXPECT_EQ(qor::AfxMessageBox("d", "Other", MsgButtons::OkCancel), MsgResult::Cancel);
  // From here on a caption without its own reply gets Yes, where "Other" was answered with Cancel
  // before.
  app.SetDefaultReply(MsgResult::Yes);
  EXPECT_EQ(qor::AfxMessageBox("e", "Other", MsgButtons::YesNoCancel), MsgResult::Yes);
  // Questions answered by fallback are logged too, in the order asked, so index 1 is "b".
  ASSERT_EQ(app.Questions().size(), 5u);
  EXPECT_EQ(app.Questions()[1].text, "b");
  EXPECT_EQ(app.Questions()[1].answer, MsgResult::No);
  std::string path;
  qor::FileDialogRequest request;
  request.defaultExt = "gmp";
  request.initialName = "*.gmp";
  EXPECT_FALSE(app.FileDialog(request, path));
  EXPECT_EQ(app.FileDialogsAsked(), std::vector<std::string>{"*.gmp"});
}

TEST(HeadlessApp, TrainingFactorsWithoutEnvironment) {
  qor::testing::TempDir base;
  qor::HeadlessApp app(base.path());
  struct Case {
    int level;
    double factor;
  };
  // Over these levels the factor rises by a half per step: 0.5 + 0.5 * 2 = 1.5 for level 2.
  for (const Case& c : {Case{0, 0.5}, Case{1, 1.0}, Case{2, 1.5}}) {
    app.State().skill[1] = c.level;
    EXPECT_DOUBLE_EQ(app.GetTrainingFactor(3, 0, 1, CTrainingLevelTaskOrgArray::kDirectFire), c.factor);
  }
  // A level above the three used before still gives a name.
  app.State().skill[1] = 7;
  EXPECT_EQ(app.GetSkillLevelName(1), "veteran");
}

// A map set, a two-list database and an environment in a base folder, and
// the scenario naming them, opened without a question.
TEST(HeadlessApp, OpensAGeneratedScenarioWithoutAQuestion) {
  qor::testing::EnsureGuiApp();
  qor::testing::TempDir base;
  const CTime start(2011, 4, 3, 2, 30, 0);  // before dawn
  std::filesystem::create_directories(base.path() / "Data");
  std::vector<uint8_t> kzn;
  {
    // The writer lives only in this block, so it is gone before the HeadlessApp below is created.
    qor::testing::FakeApp writer;
    writer.GetFolders().SetBase(base.path());
    const auto data = writer.GetFolders().Data();
    qor::testing::SmallMapSet map(writer);
    CSoundManager sounds;
    qor::testing::WriteFile(data / "sounds.smg", sounds);
    CPieceArray pieces;
    qor::testing::WriteFile(data / "pieces.pca", pieces);
    qor::testing::WriteWeapons(data / "guns.wep", {10, 20});
    qor::testing::WriteVehicles(data / "tanks.veh", "guns.wep");
    CQorEnvironment env;
    env.m_name = "night.env";
    qor::testing::WriteFile(data / "night.env", env);

    CArchive ar(&kzn);
    // Eight flags, one per component in file order. The first, second and seventh are set, for the
    // game map, the database and the environment, so exactly those records must follow the base
    // time, in that order. A changed flag needs its record added or removed below.
    for (int16_t f : {1, 1, 0, 0, 0, 0, 1, 0}) ar.WriteInt16(f);
    CTime t = start;
    ar.Time(t);
    CQorGameMap gmp;
    // The map is loaded first, so that the record written next describes the small map set and not
    // an empty map.
    ASSERT_EQ(gmp.LoadFile("small.gmp"), 1);
    gmp.Serialize(ar);
    CQorDatabase db;
    // The database record carries the names of its lists; the files themselves were written to
    // Data above.
    db.m_soundListName = "sounds.smg";
    db.m_pieceListName = "pieces.pca";
    db.m_weaponListName = "guns.wep";
    db.m_vehicleListName = "tanks.veh";
    db.Serialize(ar);
    env.Serialize(ar);
    // Flushed before `kzn` is used, so that the vector holds all the records.
    ar.Flush();
  }
  qor::testing::WriteBytes(base.path() / "Data" / "small.kzn", kzn);

  qor::HeadlessApp app(base.path());
  ASSERT_TRUE(app.Document().OnOpenDocument((base.path() / "Data" / "small.kzn").string()));
  // An empty question log and no file dialog show that the files the scenario names were found
  // without asking the user.
  EXPECT_TRUE(app.Questions().empty());
  EXPECT_TRUE(app.FileDialogsAsked().empty());
  ASSERT_NE(app.GetGameMap(), nullptr);
  ASSERT_NE(app.GetDatabase(), nullptr);
  EXPECT_NE(app.GetDatabase()->GetVehicle(0), nullptr);
  EXPECT_EQ(app.GetScenarioClock().GetBaseTime(), start);
  EXPECT_EQ(app.GetElapsedGameTime().GetTotalSeconds(), 0);
  // The base time of 02:30 gives the phase; a later start would need another text here.
  EXPECT_EQ(app.GetClockPhaseText(), "NIGHT");
  EXPECT_TRUE(app.IsClockDisplayOn());
  EXPECT_TRUE(app.IsDeploymentPhase());
  EXPECT_FALSE(app.Document().IsModified());
  // Day, hour and minute, month, year: 03, 0230, APR, 11.
  EXPECT_EQ(app.GetScenarioClock().Window().gameTimeText, "030230APR11");

  // Started from the base's parent folder with the base named relatively:
  // the map's pictures are found all the same.
  const std::filesystem::path cwd = std::filesystem::current_path();
  // The working directory belongs to the whole process, so this change would reach later tests if
  // it were not undone.
  std::filesystem::current_path(base.path().parent_path());
  {
    qor::HeadlessApp again(base.path().filename());
    const bool opened = again.Document().OnOpenDocument((base.path() / "Data" / "small.kzn").string());
    // Restored before the assertion, because a failing ASSERT_TRUE returns from the test at once
    // and would leave the process in the wrong folder.
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(again.FileDialogsAsked().empty());
    EXPECT_TRUE(again.Questions().empty());
    EXPECT_NE(again.GetGameMap(), nullptr);
  }
  std::filesystem::current_path(cwd);
}

}  // namespace
