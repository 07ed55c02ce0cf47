// The builder's document on the bundled demo: opened without setting a game
// up, written back byte for byte, resolving stopped at the first component
// that fails, saving stopped at the first component not saved, and the
// questions asked before a scenario is left.
#include "builder/app/qorsmith_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "common/archive.h"
#include "common/data_file.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_units.h"
#include "tests/builder/app/builder_fixture.h"

namespace {

namespace fs = std::filesystem;
using qor::MsgResult;
using qor::testing::BuilderOnDemo;
using qor::testing::FolderSnapshot;

// The document with its component steps recorded and answered as a test
// says, and the scenario file's records open to editing.
class RecordingDoc : public CQorsmithDoc {
 public:
  using CQorDoc::DropComponent;

  // The scenario file's records alone, nothing resolved.
  void ReadRecords(const fs::path& file) {
    // The bytes are handed to the archive by pointer, so they must stay alive until reading ends.
    // The name passed with them is the bare file name.
    std::vector<uint8_t> bytes = qor::testing::ReadBytes(file);
    CArchive ar(bytes.data(), bytes.size(), file.filename().string());
    ReadScenarioInto(ar);
  }
  void WriteRecords(const fs::path& file) {
    std::vector<uint8_t> bytes;
    {
      // The archive lives in an inner block, so it is flushed and gone before the bytes are
      // written out. Without the flush, the file could lack what the archive still held.
      CArchive ar(&bytes);
      WriteScenarioFile(ar);
      ar.Flush();
    }
    qor::testing::WriteBytes(file, bytes);
  }

  // Gathers over the document's whole life, so a second save with the same document would add to
  // the steps of the first.
  std::vector<std::string> steps;
  // Holds the step names that are to fail. Tests fill it after opening, since only saving reads
  // it.
  std::set<std::string> refuse;

 protected:
  // A refused step is still recorded. The callers join it to the real save with &&, so a refusal
  // is noted, the real save does not run and nothing of that component is written.
  bool Step(const std::string& name) {
    steps.push_back(name);
    return refuse.count(name) == 0;
  }
  // Each step recorded, then the component's real save unless refused.
  bool SaveUnitsFileSet() override { return Step("units") && CQorsmithDoc::SaveUnitsFileSet(); }
  bool SaveObstaclesFileSet() override { return Step("obstacles") && CQorsmithDoc::SaveObstaclesFileSet(); }
  bool SaveHolesFileSet() override { return Step("holes") && CQorsmithDoc::SaveHolesFileSet(); }
  bool SaveOpordFileSet() override { return Step("opord") && CQorsmithDoc::SaveOpordFileSet(); }
  bool SaveMissionsFileSet() override { return Step("missions") && CQorsmithDoc::SaveMissionsFileSet(); }
};

// Gives the index of the first byte that differs. If one array is the start of the other, the
// result is the shorter length: {1, 2} against {1, 2, 3} gives 2. Equal arrays give their length,
// so callers compare for equality first and use this only in the failure text.
size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// Each test gets its own demo folder through this member. Tests that damage or rewrite files in a
// loop make a further one for each case.
class QorsmithDocTest : public ::testing::Test {
 protected:
  BuilderOnDemo demo;
};

// The files a save of the unchanged demo writes: every component's.
const std::set<std::string> kWrittenBySave = {
    "Demo.aim",           "Demo.ams",          "Demo.dbs",          "Demo.emp",
    "Demo.env",           "Demo.frm",          "Demo.gmp",          "Demo.hol",
    "Demo.kzn",           "Demo.obs",          "Demo.opd",          "Demo.ord",
    "Demo.pca",           "Demo.smg",          "Demo.sop",          "Demo.unl",
    "Demo.veh",           "Demo.wep",          "Demo_enemy.eob",    "Demo_enemy.hoa",
    "Demo_enemy.hra",     "Demo_enemy.msn",    "Demo_enemy.unt",    "Demo_friendly.fob",
    "Demo_friendly.hoa",  "Demo_friendly.hra", "Demo_friendly.msn", "Demo_friendly.unt",
    "Demo_manoeuvre.gra", "Demo_situation.gra"};

TEST_F(QorsmithDocTest, TheDemoOpensWithoutSettingAGameUpAndSavesBackByteForByte) {
  // Taken before opening, so a file that opening itself wrote would also show up in the
  // comparison.
  const FolderSnapshot before = demo.Snapshot();
  auto doc = std::make_unique<RecordingDoc>();
  ASSERT_TRUE(doc->OnOpenDocument(demo.Scenario()));
  // An ordinary open asks nothing and reports nothing. Each message is turned into a failure
  // carrying its text, which says more than a wrong count would.
  for (const auto& m : demo.app.messages) ADD_FAILURE() << m.caption << ": " << m.text;
  EXPECT_TRUE(demo.app.fileDialogs.empty());
  for (int c = 0; c < CQorDoc::kCount; ++c)
    EXPECT_TRUE(doc->IsPresent(static_cast<CQorDoc::Component>(c))) << c;
  // A scenario with a map counts as changed once open.
  EXPECT_TRUE(doc->IsModified());
  // The title is the scenario's own name, not the file name Demo.kzn. The host's caption must
  // follow it.
  EXPECT_EQ(doc->GetTitle(), "Hold the Iron Ridge");
  ASSERT_FALSE(demo.host.captions.empty());
  EXPECT_EQ(demo.host.captions.back(), "Hold the Iron Ridge");
  EXPECT_EQ(demo.host.recent, std::vector<std::string>{demo.Scenario()});
  EXPECT_FALSE(demo.host.planOpen[0] || demo.host.planOpen[1]);
  // No game set up: no battle plan picked, the clock stands at its start.
  EXPECT_TRUE(doc->GetPlanUnitFile(1).empty());
  EXPECT_FALSE(demo.app.IsClockRunning());
  EXPECT_EQ(demo.app.GetScenarioClock().GetBaseTime(), doc->m_baseTime);
  EXPECT_EQ(demo.app.State().gameYear, "9X");
  ASSERT_NE(doc->GetTaskOrganisationCopy(), nullptr);
  ASSERT_NE(doc->GetFireMissions(), nullptr);
  // Opening makes the task organisation copy and the fire missions, but not the snapshot of the
  // units, which stays null until one is set.
  EXPECT_EQ(doc->GetUnitsSnapshot(), nullptr);

  ASSERT_TRUE(doc->OnSaveDocument(demo.Scenario()));
  EXPECT_FALSE(doc->IsModified());
  // The steps in the order saving takes them. SavingStopsAtTheFirstComponentNotSaved relies on the
  // same order.
  EXPECT_EQ(doc->steps, (std::vector<std::string>{"units", "obstacles", "holes", "opord", "missions"}));
  EXPECT_TRUE(demo.app.fileDialogs.empty());
  const FolderSnapshot after = demo.Snapshot();
  // Nothing new, nothing lost, every file of the scenario written, and each
  // the bundled one.
  ASSERT_EQ(after.files.size(), before.files.size());
  for (const auto& [name, entry] : before.files) {
    auto it = after.files.find(name);
    ASSERT_NE(it, after.files.end()) << name;
    EXPECT_TRUE(it->second.bytes == entry.bytes)
        << name << " differs after the save from byte " << FirstDifference(entry.bytes, it->second.bytes);
  }
  // The contents are equal, so comparing bytes cannot tell a rewritten file from one left alone.
  // This set is what shows that every component was really written.
  const std::vector<std::string> written = before.WrittenSince(after);
  EXPECT_EQ(std::set<std::string>(written.begin(), written.end()), kWrittenBySave);

  // The game opens what the builder wrote.
  demo.app.State().builder = false;
  {
    CQorDoc game;
    EXPECT_TRUE(game.OnOpenDocument(demo.Scenario()));
    EXPECT_NE(game.GetUnits(), nullptr);
  }
  demo.app.State().builder = true;

  // What the builder wrote, opened and saved unchanged, keeps every byte.
  auto again = std::make_unique<RecordingDoc>();
  ASSERT_TRUE(again->OnOpenDocument(demo.Scenario()));
  ASSERT_TRUE(again->OnSaveDocument(demo.Scenario()));
  // Compared with the first save and not with the bundled files, so this part would also catch a
  // save that changes its own output from one round to the next.
  const FolderSnapshot twice = demo.Snapshot();
  ASSERT_EQ(twice.files.size(), after.files.size());
  for (const auto& [name, entry] : after.files) {
    auto it = twice.files.find(name);
    ASSERT_NE(it, twice.files.end()) << name;
    EXPECT_TRUE(it->second.bytes == entry.bytes) << name << " differs after the second save from byte "
                                                 << FirstDifference(entry.bytes, it->second.bytes);
  }
}

// Units given starting orders by the order tools are written as the next
// open reads them: a unit whose Stop was taken off (it moves at the start)
// had been saved without its time to move and not halted, which opening then
// set, so the scenario opened and saved again changed its unit files.
TEST_F(QorsmithDocTest, UnitsGivenStartingOrdersSaveAsTheNextOpenReadsThem) {
  // One order for one unit, given through the same call the order tools use. The unit index counts
  // within array 0 of its side.
  struct OrderCase {
    int side;
    int unit;
    int bit;  // toggled on the unit
  };
  // The positions matter: rows 0 and 3 toggle Stop, and the checks on given[0] and given[3] below
  // refer to them. Adding a row before either one means changing those indices.
  const OrderCase orders[] = {
      {0, 0, 0x1},               // Stop: the unit moves at the start
      {0, 1, 0x8},               // Sprint
      {0, 2, 0x2},               // Hold Fire
      {1, 0, 0x1}, {1, 1, 0x4},  // Defilade
  };
  // Whether each unit's first node stops.
  auto stops = [&](RecordingDoc& doc) {
    // One entry per row of the table. A missing or empty path counts as not stopping, so the
    // function can be used before and after the orders are given.
    std::vector<bool> out;
    for (const OrderCase& o : orders) {
      CNodeArray* path = doc.GetUnitPath(o.unit, 0, o.side);
      out.push_back(path && path->GetSize() > 0 && path->GetAt(0)->HasStop());
    }
    return out;
  };
  // Declared outside the block because the expected state must outlive the first document, which
  // is gone before the second one opens.
  std::vector<bool> given;
  {
    auto doc = std::make_unique<RecordingDoc>();
    ASSERT_TRUE(doc->OnOpenDocument(demo.Scenario()));
    const std::vector<bool> before = stops(*doc);
    // The bit is toggled, not set, so the result depends on what the demo's unit had before. That
    // is why the checks below ask for a change and not for a fixed value.
    for (const OrderCase& o : orders) ASSERT_TRUE(doc->ToggleUnitOrder(o.unit, 0, o.side, o.bit)) << o.bit;
    given = stops(*doc);
    EXPECT_NE(given[0], before[0]);
    EXPECT_NE(given[3], before[3]);
    ASSERT_TRUE(doc->OnSaveDocument(demo.Scenario()));
    // The orders given are what was saved.
    EXPECT_EQ(stops(*doc), given);
  }
  const FolderSnapshot saved = demo.Snapshot();
  auto again = std::make_unique<RecordingDoc>();
  ASSERT_TRUE(again->OnOpenDocument(demo.Scenario()));
  // The orders survive a round through the files. This comes before the second save, so it shows
  // what opening alone makes of them.
  EXPECT_EQ(stops(*again), given);
  ASSERT_TRUE(again->OnSaveDocument(demo.Scenario()));
  const FolderSnapshot twice = demo.Snapshot();
  // Only the unit files are compared, since they hold what the orders change. A difference here
  // means that opening altered the units after they were saved.
  for (const char* name : {"Demo_friendly.unt", "Demo_enemy.unt"}) {
    const auto& a = saved.files.at(name).bytes;
    const auto& b = twice.files.at(name).bytes;
    EXPECT_TRUE(a == b) << name << " differs after the second save from byte " << FirstDifference(a, b);
  }
}

TEST_F(QorsmithDocTest, ANewDocumentIsEmptyAndTheOneDocumentServesTheNextScenario) {
  RecordingDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
  // The plan flags and the units snapshot are set on purpose, so the new document has something to
  // clear beyond the components.
  demo.host.planOpen[0] = demo.host.planOpen[1] = true;
  doc.SetUnitsSnapshot(std::make_unique<CQorUnits>());
  ASSERT_TRUE(doc.OnNewDocument());
  for (int c = 0; c < CQorDoc::kCount; ++c) EXPECT_FALSE(doc.IsPresent(static_cast<CQorDoc::Component>(c)));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(doc.GetPathName().empty());
  EXPECT_EQ(doc.GetUnitsSnapshot(), nullptr);
  ASSERT_NE(doc.GetTaskOrganisationCopy(), nullptr);
  // The copy exists but is empty. A new document gives its users an object to work with and not
  // null, unlike DeleteContents below.
  EXPECT_EQ(doc.GetTaskOrganisationCopy()->GetSize(), 0);
  ASSERT_NE(doc.GetFireMissions(), nullptr);
  EXPECT_FALSE(demo.host.planOpen[0] || demo.host.planOpen[1]);
  EXPECT_TRUE(demo.app.State().gameYear.empty());
  // The radius goes back to 30 from the value the demo's environment rules had set, which is 20.
  // Otherwise one scenario's rules would carry over into the next.
  EXPECT_EQ(demo.app.State().vehicleDismountRadius, 30.0f);
  EXPECT_EQ(doc.m_baseTime, CTime());
  // The same document opens the scenario again.
  ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
  EXPECT_NE(doc.GetUnits(), nullptr);
  // Goes further than OnNewDocument: the task organisation copy itself is removed, not just
  // emptied.
  doc.DeleteContents();
  EXPECT_EQ(doc.GetGameMap(), nullptr);
  EXPECT_EQ(doc.GetTaskOrganisationCopy(), nullptr);
}

// --- resolving ---------------------------------------------------------------------------------

struct ResolveCase {
  const char* name;
  // Changes the scenario's records before they are written back, so the document under test meets
  // the change as the content of its file.
  std::function<void(RecordingDoc&)> edit;
  std::optional<std::string> dialogAnswer;  // a name in the data folder; nullopt: Cancel
  bool opens;
  // Runs after the open, whether it succeeded or not, and looks at what was resolved and what the
  // app was told.
  std::function<void(RecordingDoc&, BuilderOnDemo&)> check;
};

TEST_F(QorsmithDocTest, ResolvingStopsAtTheFirstComponentThatFails) {
  // The demo's real environment file name, read from the records without resolving them. It is
  // copied because the document it comes from ends with the block.
  std::string environmentFile;
  {
    RecordingDoc records;
    records.ReadRecords(demo.Scenario());
    environmentFile = records.GetEnvironmentComponent()->m_name;
  }
  const std::vector<ResolveCase> cases = {
      {"units without a database fail at the units step",
       [](RecordingDoc& d) { d.DropComponent(CQorDoc::kDatabase); }, std::nullopt, false,
       [](RecordingDoc& d, BuilderOnDemo& demo) {
         // Resolving runs map, database, units and then the later components. The map was loaded
         // before the failure and stays, while everything from the units on is null.
         EXPECT_NE(d.GetGameMap(), nullptr);
         EXPECT_EQ(d.GetUnits(), nullptr);
         EXPECT_EQ(d.GetEnvironmentComponent(), nullptr);
         EXPECT_EQ(d.GetMissions(), nullptr);
         // The environment's rules never applied.
         EXPECT_TRUE(demo.app.State().gameYear.empty());
       }},
      {"a missing environment file still applies its rules and fails",
       [](RecordingDoc& d) { d.GetEnvironmentComponent()->m_name = "Missing.env"; }, std::nullopt, false,
       [](RecordingDoc& d, BuilderOnDemo& demo) {
         // The rules are kept in the scenario's record and not only in the environment file, so
         // they apply although the file is missing. The three values differ from those of an empty
         // document, where the year is blank and the dismount radius is 30.
         EXPECT_EQ(demo.app.State().gameYear, "9X");
         EXPECT_EQ(demo.app.State().vehicleDismountRadius, 20.0f);
         EXPECT_EQ(demo.app.State().mountRadius, 15.0f);
         // Units and order come before the environment, missions after it. The two checks on each
         // side mark the place where resolving stopped.
         EXPECT_NE(d.GetUnits(), nullptr);
         EXPECT_NE(d.GetOpord(), nullptr);
         EXPECT_EQ(d.GetEnvironmentComponent(), nullptr);
         EXPECT_EQ(d.GetMissions(), nullptr);
         ASSERT_FALSE(demo.app.fileDialogs.empty());
         // The loader offers a dialog for the missing file before it fails. None is answered here,
         // which counts as Cancel.
         EXPECT_EQ(demo.app.fileDialogs.back().defaultExt, "env");
       }},
      {"a file picked in the loader's dialog names its slot",
       [](RecordingDoc& d) { d.GetEnvironmentComponent()->m_name = "Missing.env"; }, environmentFile, true,
       [environmentFile](RecordingDoc& d, BuilderOnDemo& demo) {
         ASSERT_NE(d.GetEnvironmentComponent(), nullptr);
         EXPECT_EQ(d.GetEnvironmentComponent()->m_name, environmentFile);
         // And the scenario file saved names it.
         ASSERT_TRUE(d.OnSaveDocument(demo.Scenario()));
         // Reads only the records, so the name seen is the one stored in the scenario file and not
         // one corrected again while resolving.
         RecordingDoc again;
         again.ReadRecords(demo.Scenario());
         EXPECT_EQ(again.GetEnvironmentComponent()->m_name, environmentFile);
       }},
  };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rewrites its scenario file, so each needs a folder of its own.
    BuilderOnDemo fresh;
    RecordingDoc records;
    // Three steps: read the records, edit them, write them back over the file. Nothing is resolved
    // on the way, so even a record naming a missing file can be written.
    records.ReadRecords(fresh.Scenario());
    c.edit(records);
    records.WriteRecords(fresh.Scenario());
    // Queued before the open, because the dialog comes up while it runs.
    if (c.dialogAnswer) fresh.app.AnswerFileDialogs({(fresh.Data() / *c.dialogAnswer).string()});
    RecordingDoc doc;
    EXPECT_EQ(doc.OnOpenDocument(fresh.Scenario()), c.opens);
    // Title and caption are set either way.
    EXPECT_FALSE(fresh.host.captions.empty());
    c.check(doc, fresh);
  }
}

TEST_F(QorsmithDocTest, ADamagedScenarioFileFailsNamingTheFileAndLeavesTheDocumentEmpty) {
  std::vector<uint8_t> bytes = qor::testing::ReadBytes(demo.Scenario());
  // Cuts the file to nothing, to a few bytes, to half and to one byte short, so that the end is
  // met in different parts of the records. Every cut is taken from the bytes read at the start and
  // not from the file already shortened.
  for (size_t cut : {size_t(0), size_t(8), size_t(17), bytes.size() / 2, bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    qor::testing::WriteBytes(demo.Scenario(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    demo.app.messages.clear();
    RecordingDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(demo.Scenario()));
    // Exactly one message per attempt. It has to name the file, and no component read before the
    // break may remain.
    ASSERT_EQ(demo.app.messages.size(), 1u);
    EXPECT_NE(demo.app.messages[0].text.find("Demo.kzn"), std::string::npos) << demo.app.messages[0].text;
    for (int c = 0; c < CQorDoc::kCount; ++c) EXPECT_FALSE(doc.IsPresent(static_cast<CQorDoc::Component>(c)));
  }
}

TEST_F(QorsmithDocTest, ADamagedComponentFileFailsWithItsLoadersMessageAndKeepsWhatResolvedBefore) {
  struct Case {
    const char* file;
    // The component whose loading must fail. Its enum value also marks the border between what
    // stays and what is missing, as the loop below uses it.
    CQorDoc::Component failing;
  };
  for (const Case& c :
       {Case{"Demo_friendly.unt", CQorDoc::kUnits}, Case{"Demo.env", CQorDoc::kEnvironment}}) {
    SCOPED_TRACE(c.file);
    BuilderOnDemo fresh;
    const fs::path file = fresh.Data() / c.file;
    std::vector<uint8_t> bytes = qor::testing::ReadBytes(file);
    // Half a file still exists and can be opened, so the failure comes while reading and not from
    // a missing file.
    bytes.resize(bytes.size() / 2);
    qor::testing::WriteBytes(file, bytes);
    RecordingDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(fresh.Scenario()));
    bool named = false;
    // The loader may show more than one message, so it is enough that one of them names the
    // damaged file.
    for (const auto& m : fresh.app.messages) named = named || m.text.find(c.file) != std::string::npos;
    EXPECT_TRUE(named) << "no message names the file";
    // This works because the enum order is also the order of resolving: components below the
    // failing one are present, the failing one and all after it are not. A new component must keep
    // to this order or the check no longer holds.
    for (int k = 0; k < CQorDoc::kCount; ++k)
      EXPECT_EQ(doc.IsPresent(static_cast<CQorDoc::Component>(k)), k < c.failing) << k;
    // What resolved before is whole: the map has its parts, the database
    // its lists.
    ASSERT_NE(doc.GetGameMap(), nullptr);
    EXPECT_NE(doc.GetGameMap()->GetElevationMap(), nullptr);
    ASSERT_NE(doc.GetDatabase(), nullptr);
    EXPECT_NE(doc.GetDatabase()->GetVehicleList(), nullptr);
    // A failed open does not take on the path, so a later save cannot go to the damaged scenario
    // by default.
    EXPECT_TRUE(doc.GetPathName().empty());
  }
}

// --- saving --------------------------------------------------------------------------------------

struct SaveCase {
  const char* name;
  // Runs after the scenario is open and before the snapshot, so it can change the loaded document
  // or the host without counting as a written file.
  std::function<void(RecordingDoc&, BuilderOnDemo&)> prepare;
  bool saves;
  std::vector<std::string> steps;    // the component steps reached
  std::set<std::string> written;     // the files written
  std::vector<std::string> dialogs;  // the extensions of the file dialogs asked
};

TEST_F(QorsmithDocTest, SavingStopsAtTheFirstComponentNotSaved) {
  // The map and the database are saved before the first of the recorded steps. They are therefore
  // on disk even when the units step is refused, and none of their files appears when the map
  // itself stops the save.
  const std::set<std::string> kMapAndDatabase = {"Demo.gmp", "Demo.emp", "Demo.aim", "Demo.dbs",
                                                 "Demo.veh", "Demo.wep", "Demo.smg", "Demo.pca"};
  // The units' set, then the obstacles' and the holes', each after those before.
  std::set<std::string> withUnits = kMapAndDatabase;
  withUnits.insert({"Demo_friendly.unt", "Demo_enemy.unt", "Demo.frm", "Demo.sop", "Demo_friendly.hra",
                    "Demo_enemy.hra", "Demo.unl", "Demo_friendly.fob", "Demo_enemy.eob", "Demo.obs"});
  std::set<std::string> withHoles = withUnits;
  withHoles.insert({"Demo_friendly.hoa", "Demo_enemy.hoa", "Demo.hol"});
  const std::vector<SaveCase> cases = {
      {"a map under its wildcard name, Cancel in its Save As dialog",
       [](RecordingDoc& d, BuilderOnDemo&) { d.GetGameMap()->m_name = "*.gmp"; },
       false,
       {},
       {},
       {"gmp"}},
      {"a protected map name goes to the Save As dialog",
       [](RecordingDoc&, BuilderOnDemo& demo) {
         // The protected map is tested with the vantage suite flag on. The save then goes to the
         // Save As dialog, and as that is not answered, nothing is written and no step is reached.
         demo.host.vantageSuite = true;
         demo.host.protectedMaps["Demo.gmp"] = 1;
       },
       false,
       {},
       {},
       {"gmp"}},
      {"Cancel in the holes' dialog leaves the scenario file unwritten",
       [](RecordingDoc& d, BuilderOnDemo&) { d.refuse.insert("holes"); },
       false,
       {"units", "obstacles", "holes"},
       withUnits,
       {}},
      {"the units set not saved",
       [](RecordingDoc& d, BuilderOnDemo&) { d.refuse.insert("units"); },
       false,
       {"units"},
       kMapAndDatabase,
       {}},
      {"the order not saved",
       [](RecordingDoc& d, BuilderOnDemo&) { d.refuse.insert("opord"); },
       false,
       {"units", "obstacles", "holes", "opord"},
       withHoles,
       {}},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    BuilderOnDemo fresh;
    RecordingDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(fresh.Scenario()));
    c.prepare(doc, fresh);
    // Taken after prepare, so the difference covers the save alone.
    const FolderSnapshot before = fresh.Snapshot();
    EXPECT_EQ(doc.OnSaveDocument(fresh.Scenario()), c.saves);
    EXPECT_EQ(doc.steps, c.steps);
    const std::vector<std::string> written = before.WrittenSince(fresh.Snapshot());
    EXPECT_EQ(std::set<std::string>(written.begin(), written.end()), c.written);
    std::vector<std::string> dialogs;
    // Takes in every file dialog since the folder was made. Opening the demo asks none, so those
    // listed belong to the save.
    for (const auto& r : fresh.app.fileDialogs) dialogs.push_back(r.defaultExt);
    EXPECT_EQ(dialogs, c.dialogs);
    // A save that stopped leaves the document modified.
    EXPECT_EQ(doc.IsModified(), !c.saves);
  }
}

// --- leaving a scenario ---------------------------------------------------------------------------

struct VantageCase {
  const char* name;
  // One answer for each question expected. A row with a single Cancel shows that the second
  // question is not asked after it.
  std::vector<MsgResult> answers;
  bool result;
  std::vector<std::string> captions;
  // Sets of names without contents, since the files are written with the bytes they had before.
  std::set<std::string> written;
};

// SaveModified answers true when the scenario may be left and false when it must stay open. No
// counts as permission to leave; only Cancel holds it.
TEST_F(QorsmithDocTest, TheVantageSuiteAsksForMapAndDatabaseEvenWhenNothingChanged) {
  const std::vector<VantageCase> cases = {
      {"No to both closes without writing",
       {MsgResult::No, MsgResult::No},
       true,
       {"Save Game Map", "Save Database"},
       {}},
      {"Cancel at the map stays", {MsgResult::Cancel}, false, {"Save Game Map"}, {}},
      {"Cancel at the database stays",
       {MsgResult::No, MsgResult::Cancel},
       false,
       {"Save Game Map", "Save Database"},
       {}},
      {"Yes to the map writes its parts and manifest",
       {MsgResult::Yes, MsgResult::No},
       true,
       {"Save Game Map", "Save Database"},
       {"Demo.gmp", "Demo.emp", "Demo.aim"}},
      {"Yes to the database writes its lists and record",
       {MsgResult::No, MsgResult::Yes},
       true,
       {"Save Game Map", "Save Database"},
       {"Demo.dbs", "Demo.veh", "Demo.wep", "Demo.smg", "Demo.pca"}},
  };
  for (const VantageCase& c : cases) {
    SCOPED_TRACE(c.name);
    BuilderOnDemo fresh;
    RecordingDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(fresh.Scenario()));
    // With the flag cleared, neither question can be due to unsaved changes. The suite's flag is
    // set after opening, so the open runs as usual.
    doc.SetModifiedFlag(false);
    fresh.host.vantageSuite = true;
    // Removes anything recorded while opening, so that the captions collected below come from
    // SaveModified alone.
    fresh.app.messages.clear();
    // Each call adds to the answers already queued, so they are used in the order of the row.
    for (MsgResult answer : c.answers) fresh.app.AnswerMessages({answer});
    const FolderSnapshot before = fresh.Snapshot();
    EXPECT_EQ(doc.SaveModified(), c.result);
    std::vector<std::string> captions;
    for (const auto& m : fresh.app.messages) captions.push_back(m.caption);
    EXPECT_EQ(captions, c.captions);
    // The captions were compared with EXPECT, which does not end the test, so the list may be
    // empty here and has to be checked before its first entry is read.
    if (!fresh.app.messages.empty()) {
      EXPECT_EQ(fresh.app.messages[0].text, "Do you wish to save the currently loaded Game Map?");
      EXPECT_EQ(fresh.app.messages[0].buttons, qor::MsgButtons::YesNoCancel);
      EXPECT_EQ(fresh.app.messages[0].icon, qor::MsgIcon::Question);
    }
    // Yes to one question must write that component's files and nothing else. The scenario file
    // Demo.kzn is in none of the sets.
    const std::vector<std::string> written = before.WrittenSince(fresh.Snapshot());
    EXPECT_EQ(std::set<std::string>(written.begin(), written.end()), c.written);
  }
}

TEST_F(QorsmithDocTest, OutsideTheVantageSuiteOnlyAChangedScenarioIsAskedAbout) {
  RecordingDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
  // Opening marks the document as changed, so the flag has to be cleared to get the unchanged
  // case.
  doc.SetModifiedFlag(false);
  demo.app.messages.clear();
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_TRUE(demo.app.messages.empty());
  doc.SetModifiedFlag(true);
  demo.app.AnswerMessages({MsgResult::Cancel});
  EXPECT_FALSE(doc.SaveModified());
  // The No must not clear the flag: the Yes further down is asked without the flag being set
  // again, so the document still has to count as modified by then.
  demo.app.AnswerMessages({MsgResult::No});
  EXPECT_TRUE(doc.SaveModified());
  // Two messages for three calls: the first call, on the unchanged document, asked nothing. The
  // question uses the scenario's title and not its file name.
  ASSERT_EQ(demo.app.messages.size(), 2u);
  EXPECT_EQ(demo.app.messages[0].text, "Save changes to Hold the Iron Ridge?");
  // Yes saves under the scenario's path.
  const FolderSnapshot before = demo.Snapshot();
  demo.app.AnswerMessages({MsgResult::Yes});
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_FALSE(doc.IsModified());
  // Yes runs the full save, so the files written are the same as when OnSaveDocument is called
  // directly.
  const std::vector<std::string> written = before.WrittenSince(demo.Snapshot());
  EXPECT_EQ(std::set<std::string>(written.begin(), written.end()), kWrittenBySave);
}

}  // namespace
