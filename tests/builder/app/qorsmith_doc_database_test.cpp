// The Database menu's commands on the bundled demo, driven headless with
// scripted answers: the questions in order, what Yes and No do, the
// modified flag, and the units re-checked or removed afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "builder/app/builder_commands.h"
#include "builder/app/protect_list.h"
#include "builder/app/qorsmith_doc.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/vehicle_editors.h"
#include "model/equipment/weapon_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/model/equipment/equipment_files.h"
#include "tools/runner/runner.h"

namespace {

namespace bid = qor::bid;
using qor::MsgResult;

// Counts how often a command has the units re-checked while keeping the real behaviour, so a test
// can tell "units re-checked" from "units removed" or "nothing done". DropComponent is made public
// here so that tests can start from a document without units or database.
class RebindCountingDoc : public CQorsmithDoc {
 public:
  using CQorDoc::DropComponent;
  // Has to be zeroed after a document is opened, otherwise calls made during opening would be
  // counted with those of the command under test.
  int rebinds = 0;

 protected:
  // Works because the base class reaches this through the virtual call. The forward to
  // CQorsmithDoc must stay, or the commands would run against units that were not re-checked.
  void ValidateUnits() override {
    ++rebinds;
    CQorsmithDoc::ValidateUnits();
  }
};

// Opens the demo scenario in a counting document and hands each test a clean start: flag unset,
// counter at zero, no recorded messages. Answers not scripted by a test fall to the fake
// application: message boxes are then accepted and file dialogs cancelled, which many tests below
// rely on.
class DocDatabaseTest : public ::testing::Test {
 protected:
  // The fatal assertions come first because the tests dereference the database, units and vehicle
  // list without checking again; a failure here keeps the test body from running. The resets
  // follow the opening so that nothing it did is counted against a command.
  void SetUp() override {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    ASSERT_NE(doc.GetDatabase(), nullptr);
    ASSERT_NE(doc.GetUnits(), nullptr);
    ASSERT_NE(doc.GetDatabase()->GetVehicleList(), nullptr);
    doc.SetModifiedFlag(false);
    doc.rebinds = 0;
    demo.app.messages.clear();
  }
  // Gives the texts of the recorded boxes in the order they were shown; captions are left out.
  std::vector<std::string> Asked() const {
    std::vector<std::string> texts;
    for (const auto& m : demo.app.messages) texts.push_back(m.text);
    return texts;
  }
  // Declared before the document, so the application exists when the document is constructed and
  // is still there when it is destroyed.
  qor::testing::BuilderOnDemo demo;
  RebindCountingDoc doc;
  // Vehicle editors cancel, as the author who closes the dialog does.
  qor::ScopedVehicleEditors editors{
      {[](CVehicle&, const std::vector<std::string>&, CQorDatabase*) { return false; }, nullptr}};
};

// The question texts are compared character for character, line breaks included. Some questions in
// the table below break lines with "\r\n" and others with "\n", so they can't be unified here
// alone.
constexpr const char* kWeaponsNew =
    "Erasing all weapons from the Weapon Array\nmay alter the currently loaded units.\nDo you wish to "
    "continue?";
constexpr const char* kVehicleWeaponsErased =
    "All of the vehicle weapons will be erased.\nDo you want to continue?";
constexpr const char* kEraseList = "This will erase the current list.  Are you sure?";
constexpr const char* kDbNew =
    "Deleteing the current databse\nwill delete the currently loaded units.\nDo you wish to continue?";
constexpr const char* kDbDestroy =
    "You are about to destroy the currently loaded database.\nDo you want to continue?";
constexpr const char* kVehiclesNew =
    "Erasing the currently loaded database\nwill delete the currently loaded units.\nDo you wish to "
    "continue?";
constexpr const char* kEraseVehicles = "This will erase the current vehicle list.  Are you sure?";

// Runs one menu command per row on its own freshly opened demo and compares the questions, the
// return value, the modified flag, the number of re-checks and, where given, the resulting state.
// Rows with an empty answer list accept what is asked, so a "Yes" row needs no script.
TEST_F(DocDatabaseTest, EveryCommandAsksInOrderAndYesOrNoDecides) {
  struct Case {
    const char* name;
    int id;
    std::vector<MsgResult> answers;
    std::vector<std::string> asked;  // the first questions, in order
    bool done;
    bool modified;
    // Expected calls of ValidateUnits: 1 where the command succeeds and the units stay, 0 where it
    // is refused or cancelled, and also 0 where it succeeds by removing the units, as with a new
    // database or a new vehicle list.
    int rebinds;
    // May be null when the common comparisons say enough; the loop tests it before calling.
    std::function<void(RebindCountingDoc&)> check;
  };
  const std::vector<Case> cases = {
      {"Weapons > New List, No",
       bid::kDatabaseWeaponsNewList,
       {MsgResult::No},
       {kWeaponsNew},
       false,
       false,
       0,
       [](RebindCountingDoc& d) { EXPECT_GT(d.GetDatabase()->GetWeaponList()->GetSize(), 0); }},
      {"Weapons > New List, No to the list's question",
       bid::kDatabaseWeaponsNewList,
       {MsgResult::Yes, MsgResult::No},
       {kWeaponsNew, kVehicleWeaponsErased},
       false,
       false,
       0,
       [](RebindCountingDoc& d) { EXPECT_GT(d.GetDatabase()->GetWeaponList()->GetSize(), 0); }},
      {"Weapons > New List, Yes",
       bid::kDatabaseWeaponsNewList,
       {},
       {kWeaponsNew, kVehicleWeaponsErased, kEraseList},
       true,
       true,
       1,
       [](RebindCountingDoc& d) { EXPECT_EQ(d.GetDatabase()->GetWeaponList()->GetSize(), 0); }},
      {"Weapons > Delete, No",
       bid::kDatabaseWeaponsDelete,
       {MsgResult::No},
       {"Deleting a weapon from the Weapon Array\r\nmay alter the currently loaded units.\r\nDo you wish to "
        "continue?"},
       false,
       false,
       0,
       nullptr},
      {"Database > New, No",
       bid::kDatabaseNew,
       {MsgResult::No},
       {kDbNew},
       false,
       false,
       0,
       [](RebindCountingDoc& d) { EXPECT_NE(d.GetUnits(), nullptr); }},
      {"Database > New, Yes then Cancel",
       bid::kDatabaseNew,
       {MsgResult::Yes, MsgResult::Cancel},
       {kDbNew, kDbDestroy},
       false,
       false,
       0,
       [](RebindCountingDoc& d) { EXPECT_NE(d.GetDatabase()->GetVehicleList(), nullptr); }},
      {"Database > New, Yes and OK",
       bid::kDatabaseNew,
       {},
       {kDbNew, kDbDestroy},
       true,
       true,
       0,
       [](RebindCountingDoc& d) {
         EXPECT_EQ(d.GetUnits(), nullptr);
         // A fatal assertion inside this lambda leaves just the lambda, which is enough to protect
         // the dereference on the next line.
         ASSERT_NE(d.GetDatabase(), nullptr);
         // A new database has no vehicle list at all, so the pointer is null. The new vehicle list
         // command further down differs: there the list still exists and has size 0.
         EXPECT_EQ(d.GetDatabase()->GetVehicleList(), nullptr);
       }},
      {"Vehicles > New List, Yes",
       bid::kDatabaseVehiclesNewList,
       {},
       {kVehiclesNew, kEraseVehicles},
       true,
       true,
       0,
       [](RebindCountingDoc& d) {
         EXPECT_EQ(d.GetUnits(), nullptr);
         EXPECT_EQ(d.GetDatabase()->GetVehicleList()->GetSize(), 0);
       }},
      {"Vehicles > Open, two questions then the dialog cancelled",
       bid::kDatabaseVehiclesOpen,
       {},
       {"Changing the Vehicle Array\nmay alter the currently loaded units.\nDo you wish to continue?",
        "Loading a new Vehicle Array may alter the currently loaded units.\nDo you wish to continue?"},
       false,
       false,
       0,
       nullptr},
      {"Vehicles > Edit, Yes and the editor cancelled",
       bid::kDatabaseVehiclesEdit,
       {},
       {"Editing a vehicle from the Vehicle Array\nmay alter the currently loaded units.\nDo you wish to "
        "continue?"},
       false,
       false,
       0,
       nullptr},
      {"IF Ammo > Delete, No",
       bid::kDatabaseVehiclesIfAmmoDelete,
       {MsgResult::No},
       {"Deleting an IF ammo item from the Vehicle Array\r\nmay alter the currently loaded units.\r\nDo you "
        "wish to "
        "continue?"},
       false,
       false,
       0,
       nullptr},
      {"Pieces > New List, Yes",
       bid::kDatabasePiecesNewList,
       {},
       {"Erasing all pieces from the Piece Array\nmay make some units invisible.\nDo you wish to continue?",
        kEraseList},
       true,
       true,
       1,
       [](RebindCountingDoc& d) { EXPECT_FALSE(d.GetDatabase()->ArePiecesLoaded()); }},
      {"Pieces > Delete, No",
       bid::kDatabasePiecesDelete,
       {MsgResult::No},
       {"Deleting a piece from the Piece Array\nmay make some currently loaded units invisible.\nDo you wish "
        "to "
        "continue?"},
       false,
       false,
       0,
       nullptr},
      {"Pieces > Edit List, No",
       bid::kDatabasePiecesEditList,
       {MsgResult::No},
       {"Changing a piece list in the Piece Array\nmay make some currently loaded units invisible.\nDo you "
        "wish to "
        "continue?"},
       false,
       false,
       0,
       nullptr},
      {"Database > Edit, No",
       bid::kDatabaseEdit,
       {MsgResult::No},
       {"Changing the Database may alter\nor delete currently loaded units.\nDo you wish to continue?"},
       false,
       false,
       0,
       nullptr},
      {"Database > Open, No",
       bid::kDatabaseOpen,
       {MsgResult::No},
       {"Changing the Database may alter\n or delete currently loaded units.\nDo you wish to continue?"},
       false,
       false,
       0,
       nullptr},
      {"Weapons > Open, No",
       bid::kDatabaseWeaponsOpen,
       {MsgResult::No},
       {"Changing all weapons in the Weapon Array\nmay alter the currently loaded units.\nDo you wish to "
        "continue?"},
       false,
       false,
       0,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Commands change or delete parts of the document, so no row may inherit the state of the one
    // before. The application is declared before the document that uses it and so outlives it.
    qor::testing::BuilderOnDemo fresh;
    RebindCountingDoc d;
    // Being fatal, this ends the whole test and not just the current row; the trace above names
    // the row that failed.
    ASSERT_TRUE(d.OnOpenDocument(fresh.Scenario()));
    d.SetModifiedFlag(false);
    d.rebinds = 0;
    fresh.app.messages.clear();
    // Successive calls add to the queue, so the answers are used in the order of the row: Yes then
    // Cancel accepts the first question and refuses the second.
    for (MsgResult a : c.answers) fresh.app.AnswerMessages({a});
    EXPECT_EQ(d.OnDatabaseCommand(c.id), c.done);
    std::vector<std::string> asked;
    for (const auto& m : fresh.app.messages) asked.push_back(m.text);
    // Must come before the resize, which would otherwise pad a short list with empty strings and
    // blur the failure.
    ASSERT_GE(asked.size(), c.asked.size());
    // Cuts off boxes shown after the listed ones, so a row compares just the beginning. With two
    // expected texts and three boxes recorded, the third is ignored.
    asked.resize(c.asked.size());
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(d.IsModified(), c.modified);
    EXPECT_EQ(d.rebinds, c.rebinds);
    if (c.check) c.check(d);
  }
}

TEST_F(DocDatabaseTest, OpeningADatabaseWithoutVehiclesRemovesTheUnits) {
  // Names a weapon list and nothing else, which makes it a database without vehicles once it is
  // opened. It is written into the demo's data folder and picked there through the scripted file
  // dialog.
  CQorDatabase record;
  record.m_weaponListName = doc.GetDatabase()->m_weaponListName;
  qor::testing::WriteFile(demo.Data() / "weapons_only.dbs", record);
  demo.app.AnswerFileDialogs({(demo.Data() / "weapons_only.dbs").string()});
  ASSERT_TRUE(doc.OnDatabaseCommand(bid::kDatabaseOpen));
  // The questions before the opening are recorded as well, so the error is looked for in the last
  // box.
  EXPECT_EQ(demo.app.messages.back().text,
            "This database has no vehicles.\nDeleting currently loaded units.");
  EXPECT_EQ(demo.app.messages.back().caption, "Error");
  EXPECT_EQ(doc.GetUnits(), nullptr);
  // The document keeps the bare file name, although the dialog returned a full path.
  EXPECT_EQ(doc.GetDatabase()->m_fileName, "weapons_only.dbs");
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocDatabaseTest, DeletingTheLastVehicleWithoutUnitsShowsTheErrorBox) {
  doc.DropComponent(CQorDoc::kUnits);
  // The pointer is used again after the command, so the test also depends on the deletion working
  // in place on the same list object.
  CVehicleArray* vehicles = doc.GetDatabase()->GetVehicleList();
  while (vehicles->GetSize() > 1) vehicles->RemoveAt(vehicles->GetSize() - 1);
  // After the trimming above, index 0 is the one vehicle left.
  demo.app.AnswerChoices({0});
  ASSERT_TRUE(doc.OnDatabaseCommand(bid::kDatabaseVehiclesDelete));
  EXPECT_EQ(vehicles->GetSize(), 0);
  // The box is expected with this wording even though the units were dropped beforehand.
  EXPECT_EQ(demo.app.messages.back().text,
            "No vehicles remain in the Vehicle Array.\nDeleting all currently loaded units.");
  EXPECT_TRUE(doc.IsModified()) << "a deletion is not lost without the save question";
}

TEST_F(DocDatabaseTest, DeletingAVehicleRenumbersTheUnitsWithTheReplacement) {
  CVehicleArray* vehicles = doc.GetDatabase()->GetVehicleList();
  const int count = vehicles->GetSize();
  // With fewer than two vehicles the replacement would be the deleted vehicle itself.
  ASSERT_GE(count, 2);
  int arrayIndex = 0;
  CUnitArray* friendly = doc.GetUnits()->GetSideUnitArray(0, &arrayIndex);
  ASSERT_NE(friendly, nullptr);
  ASSERT_GT(friendly->GetSize(), 0);
  // Puts the unit on the vehicle about to be deleted, so that it has to be given the replacement.
  friendly->GetAt(0)->m_vehicleIndex = 0;
  // Vehicle 0 goes, replaced by the last one (numbered one lower after it).
  demo.app.AnswerChoices({0, count - 1});
  ASSERT_TRUE(doc.OnDatabaseCommand(bid::kDatabaseVehiclesDelete));
  EXPECT_EQ(vehicles->GetSize(), count - 1);
  // With five vehicles the choices are 0 and 4. Removing vehicle 0 leaves four and moves the old
  // number 4 to 3, so the unit must end at 5 - 2 = 3; a unit left at 4 would point past the end of
  // the list.
  EXPECT_EQ(friendly->GetAt(0)->m_vehicleIndex, count - 2);
  EXPECT_TRUE(doc.IsModified());
}

// Covers the rollback: a command that needs a database makes one when none is loaded, and if the
// command then fails the database goes again and the flag stays unset. It is tried with a
// cancelled entry dialog and with a cancelled file dialog.
TEST_F(DocDatabaseTest, ADatabaseMadeForAFailedCommandIsDroppedAgain) {
  doc.DropComponent(CQorDoc::kUnits);
  doc.DropComponent(CQorDoc::kDatabase);
  demo.app.AnswerDialogs(
      {qor::testing::FakeApp::DialogAnswer([](qor::DialogController& d) { d.PressCancel(); })});
  EXPECT_FALSE(doc.OnDatabaseCommand(bid::kDatabaseWeaponsAdd));
  EXPECT_EQ(doc.GetDatabase(), nullptr);
  EXPECT_FALSE(doc.OnDatabaseCommand(bid::kDatabasePiecesOpen)) << "the open dialog cancelled";
  EXPECT_EQ(doc.GetDatabase(), nullptr);
  EXPECT_FALSE(doc.IsModified());
  // Database > New with nothing loaded asks nothing.
  demo.app.messages.clear();
  ASSERT_TRUE(doc.OnDatabaseCommand(bid::kDatabaseNew));
  EXPECT_TRUE(demo.app.messages.empty());
  EXPECT_NE(doc.GetDatabase(), nullptr);
}

TEST_F(DocDatabaseTest, SavesLeaveTheModifiedFlagAndNameTheUnitsDatabase) {
  // The folder state is taken before and after the save, and the difference shows what was
  // written. The database's own file must be among those files; others may be there too.
  const auto before = demo.Snapshot();
  ASSERT_TRUE(doc.OnDatabaseCommand(bid::kDatabaseSave));
  EXPECT_FALSE(doc.IsModified());
  const std::vector<std::string> written = before.WrittenSince(demo.Snapshot());
  EXPECT_NE(std::find(written.begin(), written.end(), doc.GetDatabase()->m_fileName), written.end());
  EXPECT_TRUE(Asked().empty());
}

TEST_F(DocDatabaseTest, ImportMarksTheDocumentModified) {
  // Comes first because it writes the files that the import reads. Exporting leaves the document
  // unmodified, while importing marks it even though the values are the ones just exported.
  ASSERT_TRUE(doc.OnDatabaseCommand(bid::kDatabaseVehiclesPkListExport));
  EXPECT_FALSE(doc.IsModified());
  ASSERT_TRUE(doc.OnDatabaseCommand(bid::kDatabaseVehiclesPkListImport));
  EXPECT_TRUE(doc.IsModified());
}

// The steps build on one another: a sound list is noted as present, references are removed, then
// the list is cleared. The flag is reset in between so that each marking is seen separately.
TEST_F(DocDatabaseTest, SoundServicesMarkTheDocument) {
  ASSERT_TRUE(doc.NoteSoundListPresent());
  EXPECT_TRUE(doc.GetDatabase()->AreSoundsLoaded());
  EXPECT_TRUE(doc.IsModified());
  doc.SetModifiedFlag(false);
  ASSERT_TRUE(doc.RemoveSoundReferences(1, "bang.wav"));
  EXPECT_TRUE(doc.IsModified());
  doc.SetModifiedFlag(false);
  demo.app.AnswerMessages({MsgResult::No});
  EXPECT_FALSE(doc.NewSoundList());
  EXPECT_FALSE(doc.IsModified());
  // The scripted No was used up by the call before, so this time the question is accepted and the
  // sounds are gone.
  EXPECT_TRUE(doc.NewSoundList());
  EXPECT_FALSE(doc.GetDatabase()->AreSoundsLoaded());
}

}  // namespace

// --- a database edited here, played in the game ------------------------------------------------------

namespace {

// Reads in binary mode so that "\r\n" survives on each platform, since the caller searches for it.
// A file that can't be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Edits a kill table through the menu commands, saves database and scenario, then plays the copied
// scenario twice in the headless game. It checks that the edited value arrives there and that both
// runs end with the same digest.
TEST(DocDatabasePlay, AScenarioWhoseDatabaseWasEditedHerePlaysInTheGame) {
  // The edited scenario is copied out before the game's application
  // takes over from the builder's.
  qor::testing::TempDir base;
  // Declared outside the block because the game's database is searched by this name after the
  // builder's document is gone.
  std::string vehicleName;
  {
    qor::testing::BuilderOnDemo demo;
    qor::testing::FakeBuilderHost host;
    CQorsmithDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    const std::string dbs = doc.GetDatabase()->m_fileName;
    // Opened again through the menu, then its kill tables edited: one
    // vehicle's copied onto another, and a value changed in the exchange
    // files and imported.
    demo.app.AnswerFileDialogs({(demo.Data() / dbs).string()});
    ASSERT_TRUE(doc.OnDatabaseCommand(bid::kDatabaseOpen));
    // The reopened database still has vehicles, so the units stay, unlike when one without
    // vehicles is opened.
    ASSERT_NE(doc.GetUnits(), nullptr);
    demo.app.AnswerChoices({0, 1});
    ASSERT_TRUE(doc.OnDatabaseCommand(bid::kDatabaseVehiclesCopyPks));
    // Exported after the copy, so the files already hold the copied values and importing them does
    // not undo it.
    ASSERT_TRUE(doc.OnDatabaseCommand(bid::kDatabaseVehiclesPkListExport));
    const std::filesystem::path front =
        demo.app.GetFolders().Save() / (doc.GetDatabase()->KillFileBase() + "_front.csv");
    std::string text = ReadAll(front);
    // Skips the heading line. For "Name,A,B\r\nTank,40,55" the break is at 8, so row is 10, value
    // is 15 and end is 17; the name is the 4 characters from 10 and "40" is what gets replaced.
    const size_t row = text.find("\r\n") + 2;
    const size_t value = text.find(',', row) + 1;
    const size_t end = text.find(',', value);
    // The edit needs a second comma after the name. It also catches an empty text: the failed
    // searches wrap round to row 1 and value 0, and the last one returns npos.
    ASSERT_NE(end, std::string::npos);
    vehicleName = text.substr(row, value - 1 - row);
    text.replace(value, end - value, "77");
    {
      // The inner block closes the stream, so the changed text is on disk before the import reads
      // it. Binary mode keeps the line ends as they were exported.
      std::ofstream out(front, std::ios::binary | std::ios::trunc);
      out << text;
    }
    ASSERT_TRUE(doc.OnDatabaseCommand(bid::kDatabaseVehiclesPkListImport));
    // The order matters: the import changes the database in memory, this save writes it, and the
    // copy below takes what is on disk.
    ASSERT_TRUE(doc.OnDatabaseCommand(bid::kDatabaseSave));
    ASSERT_TRUE(doc.OnSaveDocument(demo.Scenario()));
    // Copies the parent of the data folder, so that base contains "Data" just as the game and the
    // scenario path below expect.
    std::filesystem::copy(demo.Data().parent_path(), base.path(), std::filesystem::copy_options::recursive);
  }
  const std::string scenario = (base.path() / "Data" / "Demo.kzn").string();
  // The zeros can't pass as equal digests by accident, because a fatal assertion in the loop ends
  // the test before the comparison.
  uint64_t digests[2] = {0, 0};
  for (uint64_t& digest : digests) {
    qor::HeadlessApp game(base.path());
    qor::runner::Options options;
    options.minutes = 3;
    const qor::runner::Result result = qor::runner::Run(game, scenario, options);
    ASSERT_TRUE(result.opened);
    // Three minutes are 180 seconds; the bound leaves ten seconds of slack.
    EXPECT_GE(result.elapsedSeconds, 170);
    CQorDatabase* db = game.Document().GetDatabase();
    ASSERT_NE(db, nullptr);
    CWeaponPercentages entry;
    const CVehicle* vehicle =
        db->GetVehicleList()->GetAt(db->GetVehicleList()->FindVehicleByName(vehicleName));
    ASSERT_NE(vehicle, nullptr) << vehicleName;
    // Entry 0 corresponds to the first value column of the exchange file, the one changed to 77
    // above.
    ASSERT_TRUE(vehicle->m_killPercentages->GetValues(0, entry));
    EXPECT_EQ(entry.m_front, 77) << "the game reads the edited table";
    digest = result.digest;
  }
  // Same files and same options must give the same game, so a difference means that a run depends
  // on something besides its input.
  EXPECT_EQ(digests[0], digests[1]);
}

}  // namespace

// --- protected names ---------------------------------------------------------------------------------

namespace {

// The builder's application with the Vantage Suite's protected names.
class ProtectingApp : public qor::testing::FakeApp {
 public:
  // Runs the real name check against the lists held here, so that a test decides which names are
  // protected.
  bool IsProtectedSaveName(qor::ProtectKind kind, const std::string& name) override {
    return qor::IsProtectedSaveName(lists, true, kind, name);
  }
  qor::ProtectLists lists;
};

// Follows a save through refusal and retry. The first SaveAs is refused for its own name, shows
// the dialog, is refused again for the chosen name, shows the dialog once more and ends on the
// cancel: two refusals, two dialogs and no file.
TEST(DocDatabaseProtected, AProtectedDatabaseNameShowsTheMessageAndTheDialogAgain) {
  ProtectingApp app;
  const std::filesystem::path data = app.UseTempBase() / "Data";
  // Listed without extension, yet it has to match the file name "Army.dbs".
  app.lists.List(qor::ProtectKind::Database) = {"Army"};
  CQorDatabase db;
  // The own name is refused, then the same name chosen in the dialog, then
  // the dialog is cancelled.
  app.AnswerFileDialogs({(data / "Army.dbs").string(), std::nullopt});
  EXPECT_FALSE(db.SaveAs("Army.dbs"));
  // Built by the same function as the box's text, so a change of wording does not break the count.
  const std::string refusal = qor::ProtectLists::RefusalText(qor::ProtectKind::Database, "Army.dbs");
  int refused = 0;
  for (const auto& m : app.messages) refused += m.text == refusal ? 1 : 0;
  EXPECT_EQ(refused, 2);
  EXPECT_EQ(app.fileDialogs.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(data / "Army.dbs"));
  // Another name is taken.
  app.AnswerFileDialogs({(data / "Other.dbs").string()});
  // Starts from the protected name again, so it passes through the refusal and the dialog before
  // "Other.dbs" is accepted and becomes the database's file name.
  ASSERT_TRUE(db.SaveAs("Army.dbs"));
  EXPECT_EQ(db.m_fileName, "Other.dbs");
  EXPECT_TRUE(std::filesystem::exists(data / "Other.dbs"));
}

}  // namespace
