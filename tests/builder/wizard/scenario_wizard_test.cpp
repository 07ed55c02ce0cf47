// The Scenario Wizard headless: the name questions' loops, the new, copy and
// open paths over the demo, giving up at every question, and what the
// wizard leaves written (nothing until File > Save).
#include "builder/wizard/scenario_wizard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "tests/builder/wizard/wizard_fixture.h"
#include "tools/runner/runner.h"

namespace {

namespace fs = std::filesystem;
using qor::MsgResult;
using qor::testing::Cancel;
using qor::testing::Choose;
using qor::testing::Name;
using qor::testing::WizardOnDemo;
using Captions = std::vector<std::string>;

// The whole file set a new scenario of that title saves.
std::set<std::string> FileSetOf(const std::string& t) {
  // Tests compare this set for equality with what a save added, so a missing file and an extra one
  // both fail. The names are not regular across the sides: obstacles are `.fob` for the friendly
  // side but `.eob` for the enemy and neutral ones, and `.gra` exists for the friendly and enemy
  // sides only. With "DEMO" the set runs from "DEMO.kzn" to "DEMO.env", 25 names in all.
  return {
      t + ".kzn",         t + ".unl",         t + "_friendly.unt", t + "_friendly.hra", t + "_enemy.unt",
      t + "_enemy.hra",   t + "_neutral.unt", t + "_neutral.hra",  t + ".obs",          t + "_friendly.fob",
      t + "_enemy.eob",   t + "_neutral.eob", t + ".hol",          t + "_friendly.hoa", t + "_enemy.hoa",
      t + "_neutral.hoa", t + ".ams",         t + "_friendly.msn", t + "_enemy.msn",    t + "_neutral.msn",
      t + ".opd",         t + ".ord",         t + "_friendly.gra", t + "_enemy.gra",    t + ".env"};
}

// The files of `after` that are new, and those whose bytes differ, since
// `before`.
struct Difference {
  std::set<std::string> added, changed;
};
Difference DifferenceOf(const qor::testing::FolderSnapshot& before,
                        const qor::testing::FolderSnapshot& after) {
  Difference difference;
  // Only the names in `after` are walked, so a file that was in `before` and is gone appears in
  // neither set.
  for (const auto& [name, entry] : after.files) {
    auto it = before.files.find(name);
    // The bytes decide, not the act of writing: a file saved again with the same content is
    // neither added nor changed. The checks after File > Save rest on this, as the save writes the
    // map and the database again.
    if (it == before.files.end())
      difference.added.insert(name);
    else if (it->second.bytes != entry.bytes)
      difference.changed.insert(name);
  }
  return difference;
}

TEST(ScenarioWizardNames, ValidFileTitlesHoldNoSeparatorOrDrive) {
  const struct {
    const char* name;
    // The empty title counts as valid here. Turning it down is the asking loop's work, which asks
    // again without the invalid box, as the table of the next test shows.
    bool valid;
  } cases[] = {{"Ridge", true}, {"", true},      {"two words", true}, {"a:b", false},
               {"a/b", false},  {"a\\b", false}, {"C:", false},       {"Ridge.v2", true}};
  for (const auto& c : cases) EXPECT_EQ(qor::IsValidFileTitle(c.name), c.valid) << c.name;
}

// One question's loop: what the author types and answers, and what the
// wizard asked and kept.
TEST(ScenarioWizardNames, LoopsRefuseAndReaskAsTheAuthorAnswers) {
  struct Case {
    const char* name;
    // Picks the loop under test: AskDisplayName when true, AskFileTitle when false.
    bool displayName;
    std::string initial;
    // When true, `initial` is the name of the scenario being copied, and typing that same name
    // again is refused.
    bool copy;
    std::vector<qor::testing::FakeApp::DialogAnswer> typed;
    // Answers by message box caption, used up in order. A caption is listed only where the answer
    // matters to the case; the cases that leave out the reserved box expect the loop to go on and
    // ask again.
    std::map<std::string, std::deque<MsgResult>> replies;
    bool accepted;
    // The name the host holds after the call. It is empty when the author gave up, not the name
    // held before.
    std::string kept;
    // Message boxes only. The New Name dialog is not among them, so each "Question" here stands
    // for one pass that went on to that dialog. Starting from the protected "Demo", for example,
    // the first pass asks without a complaint, typing "Demo" again brings the reserved box, and
    // the next pass takes "Ridge": question, reserved, question.
    Captions asked;
  };
  const std::string q = "Question";
  const std::string invalid = "File name invalid...";
  const std::string reservedFile = "Reserved file name...";
  const std::string reservedName = "Reserved display name...";
  const std::string copyName = "Choose new display name...";
  const std::vector<Case> cases = {
      {"a valid initial title is taken without a question", false, "Ridge", false, {}, {}, true, "Ridge", {}},
      {"an empty title asks", false, "", false, {Name("Ridge")}, {}, true, "Ridge", {q}},
      {"a colon gives the invalid box, Cancel there ends",
       false,
       "",
       false,
       {Name("a:b")},
       {{invalid, {MsgResult::Cancel}}},
       false,
       "",
       {q, invalid}},
      {"OK at the invalid box asks again",
       false,
       "",
       false,
       {Name("a:b"), Name("Ridge")},
       {{invalid, {MsgResult::Ok}}},
       true,
       "Ridge",
       {q, invalid, q}},
      {"a typed empty title asks again without a box",
       false,
       "",
       false,
       {Name(""), Name("Ridge")},
       {},
       true,
       "Ridge",
       {q, q}},
      {"a protected initial title is asked again silently, then reported",
       false,
       "Demo",
       false,
       {Name("Demo"), Name("Ridge")},
       {},
       true,
       "Ridge",
       {q, reservedFile, q}},
      {"Cancel at the reserved box ends",
       false,
       "",
       false,
       {Name("Demo")},
       {{reservedFile, {MsgResult::Cancel}}},
       false,
       "",
       {q, reservedFile}},
      {"a title differing from a shipped one in capitals is the author's",
       false,
       "",
       false,
       {Name("DEMO")},
       {},
       true,
       "DEMO",
       {q}},
      {"a copy with the same title is refused",
       false,
       "Ridge",
       true,
       {Name("Ridge")},
       {{reservedFile, {MsgResult::Cancel}}},
       false,
       "",
       {q, reservedFile}},
      {"a copy under a new title",
       false,
       "Ridge",
       true,
       {Name("Ridge"), Name("Ridge 2")},
       {},
       true,
       "Ridge 2",
       {q, reservedFile, q}},
      {"Cancel in the New Name dialog ends", false, "", false, {Cancel()}, {}, false, "", {q}},
      {"a protected display name in other capitals is accepted",
       true,
       "",
       false,
       {Name("HOLD THE IRON RIDGE")},
       {},
       true,
       "HOLD THE IRON RIDGE",
       {q}},
      {"a protected display name is reported from the second pass",
       true,
       "Hold the Iron Ridge",
       false,
       {Name("Hold the Iron Ridge"), Name("My Ridge")},
       {},
       true,
       "My Ridge",
       {q, reservedName, q}},
      {"a display name with a colon is fine",
       true,
       "",
       false,
       {Name("Ridge: Dawn")},
       {},
       true,
       "Ridge: Dawn",
       {q}},
      {"a copy keeping the display name is refused",
       true,
       "My Ridge",
       true,
       {Name("My Ridge")},
       {{copyName, {MsgResult::Cancel}}},
       false,
       "",
       {q, copyName}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh application and host for each case, so that no answer left over from one reaches the
    // next.
    WizardOnDemo demo;
    for (const auto& answer : c.typed) demo.app.AnswerDialogs({answer});
    demo.app.replies = c.replies;
    // A mark that no case expects to find afterwards: success must replace it with the new name
    // and giving up must replace it with the empty string, so a loop that leaves the host's name
    // alone fails either way.
    demo.host.fileTitle = demo.host.displayName = "before";
    CScenarioWizard wizard(demo.host);
    const bool accepted =
        c.displayName ? wizard.AskDisplayName(c.initial, c.copy) : wizard.AskFileTitle(c.initial, c.copy);
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(c.displayName ? demo.host.displayName : demo.host.fileTitle, c.kept);
    EXPECT_EQ(demo.app.Captions(), c.asked);
  }
}

TEST(ScenarioWizardNames, TextsNameTheGameAndTheDataFolder) {
  WizardOnDemo demo;
  // The protected title is typed once and the next dialog is cancelled, which gives three boxes:
  // the question, the reserved box, and the question again before the cancelled dialog.
  demo.app.AnswerDialogs({Name("Demo"), Cancel()});
  CScenarioWizard wizard(demo.host);
  EXPECT_FALSE(wizard.AskFileTitle("", false));
  // Fatal, because the checks below index into the messages.
  ASSERT_EQ(demo.app.messages.size(), 3u);
  EXPECT_EQ(demo.app.messages[0].icon, qor::MsgIcon::Question);
  // Read from the settings rather than spelled out, so the expected texts follow the name the
  // settings give the game.
  const std::string game = demo.app.GetSettings().GetString("[game title]");
  EXPECT_NE(demo.app.messages[0].text.find("'Data' subdirectory of your '" + game + "' install directory"),
            std::string::npos);
  EXPECT_EQ(demo.app.messages[1].text,
            "The current scenario file name is reserved for " + game +
                "\r\nscenarios produced by Brannock Company.  Please select another name.");
  EXPECT_EQ(demo.app.messages[1].buttons, qor::MsgButtons::OkCancel);
  EXPECT_EQ(demo.app.messages[1].icon, qor::MsgIcon::Error);
}

// --- the paths ---------------------------------------------------------------------------

// The new-scenario path from the welcome page: a title, a display name and
// the demo's map.
void MakeNewScenario(WizardOnDemo& demo, const std::string& title, const std::string& display) {
  // This only queues the answers; the caller still has to run the wizard. The dialogs are answered
  // in the order they come up: welcome page, title, display name. File dialogs have a queue of
  // their own, so the map can be scripted separately.
  demo.app.AnswerDialogs({Choose(CWizardWelcomeDialog::kNewScenario), Name(title), Name(display)});
  demo.app.AnswerFileDialogs({demo.Map()});
}

TEST(ScenarioWizardPaths, NewScenarioHoldsEveryComponentNamedAfterTheTitleAndWritesNothing) {
  WizardOnDemo demo;
  const auto before = demo.Snapshot();
  MakeNewScenario(demo, "Ridge Run", "The Ridge Run");
  // The OPORD question comes up only with an order editor present; a later test leaves this unset
  // and expects no question.
  demo.host.orderEditor = true;
  demo.app.replies["OPORD..."] = {MsgResult::Yes};
  CScenarioWizard wizard(demo.host);
  ASSERT_TRUE(wizard.Run());

  CQorsmithDoc& doc = demo.Doc();
  EXPECT_TRUE(doc.GetGameMap());
  ASSERT_TRUE(doc.GetDatabase());
  EXPECT_EQ(doc.GetDatabase()->m_fileName, "database1.dbs");
  ASSERT_TRUE(doc.GetUnits());
  EXPECT_TRUE(doc.GetUnits()->HasOrderSOPList());
  EXPECT_TRUE(doc.GetObstacles() && doc.GetHoles() && doc.GetOpord() && doc.GetEnvironmentComponent() &&
              doc.GetMissions());
  // Still zero, although the "Base Time..." box is among the captions checked below.
  EXPECT_EQ(doc.m_baseTime.GetTime(), 0);
  EXPECT_TRUE(doc.IsModified());
  // The path is set before any such file exists, and it is what the save below is given. The
  // document's title, by contrast, is the display name and not the file title.
  EXPECT_EQ(doc.GetPathName(), (demo.Data() / "Ridge Run.kzn").string());
  EXPECT_EQ(doc.GetTitle(), "The Ridge Run");
  EXPECT_EQ(demo.builder.recent.back(), doc.GetPathName());
  EXPECT_EQ(demo.builder.captions.back(), "The Ridge Run");
  EXPECT_EQ(demo.host.fileTitle, "Ridge Run");
  EXPECT_EQ(demo.host.displayName, "The Ridge Run");
  EXPECT_EQ(demo.host.orderEdits, 1);
  EXPECT_EQ(demo.host.setBase, 1);
  // The order is part of the check: one question for the title and one for the display name come
  // before the map, and the orders and base time follow once there is a map.
  EXPECT_EQ(demo.app.Captions(), (Captions{"Question", "Question", "Map...", "OPORD...", "Base Time...",
                                           "Scenario Wizard complete..."}));
  EXPECT_TRUE(before.WrittenSince(demo.Snapshot()).empty());

  // File > Save writes the whole set under the title and changes nothing
  // that shipped (the map and database are written as they were).
  ASSERT_TRUE(doc.OnSaveDocument(doc.GetPathName()));
  // Taken against the snapshot from before the wizard ran, so it covers the wizard and the save
  // together.
  const Difference difference = DifferenceOf(before, demo.Snapshot());
  EXPECT_EQ(difference.added, FileSetOf("Ridge Run"));
  EXPECT_TRUE(difference.changed.empty());

  // The game's headless runner opens it as it is, asking nothing.
  demo.app.doc.reset();
  qor::HeadlessApp game(demo.Base());
  qor::runner::Options options;
  // No game time is played; the check is only that the scenario opens.
  options.minutes = 0;
  const qor::runner::Result result =
      qor::runner::Run(game, (demo.Data() / "Ridge Run.kzn").string(), options);
  EXPECT_TRUE(result.opened);
  EXPECT_TRUE(game.Questions().empty());
}

// A title that differs from the shipped scenario's only in letter case
// makes files of its own: the save adds exactly that title's file set,
// every shipped file stays as it was, and the game plays the new files.
TEST(ScenarioWizardPaths, ATitleInOtherCapitalsNeverReplacesAShippedFile) {
  WizardOnDemo demo;
  const auto before = demo.Snapshot();
  MakeNewScenario(demo, "DEMO", "Capitals");
  ASSERT_TRUE(CScenarioWizard(demo.host).Run());
  ASSERT_TRUE(demo.Doc().OnSaveDocument(demo.Doc().GetPathName()));
  const Difference difference = DifferenceOf(before, demo.Snapshot());
  // Equality shows that the save made separate files: had it written into "Demo_friendly.unt" and
  // its like, those would show up as changed and the names in capitals would be absent here.
  EXPECT_EQ(difference.added, FileSetOf("DEMO"));
  // Compared with an empty set instead of calling empty(), so that a failure prints the names of
  // the files that changed.
  EXPECT_EQ(difference.changed, std::set<std::string>());
  // Shipped files that differ from the new ones only in letter case.
  ASSERT_TRUE(before.files.count("Demo_friendly.unt") && before.files.count("Demo.ams"));

  // Opening finds the new title's own files first: its empty friendly force
  // and the mission under the new display name, where the shipped scenario
  // has units and a mission of its own name. The builder, then the runner.
  struct Played {
    std::string mission;
    // Stays at -1 when the document has no units at all, so the checks for 0 below mean a force
    // that was loaded and is empty, not one that is missing.
    int friendlyUnits = -1;
  };
  // Takes the base document type so that the builder's document and the runner's can be read
  // alike. The result holds copies, so it outlives the document.
  auto read = [](const CQorDoc& doc) {
    Played played;
    if (doc.GetMissions() && doc.GetMissions()->GetMission(0))
      played.mission = doc.GetMissions()->GetMission(0)->m_name;
    if (doc.GetUnits()) played.friendlyUnits = doc.GetUnits()->CountLiveUnits(0);
    return played;
  };
  // Emptied first, so that what is read next comes from the files and not from the scenario the
  // wizard left in memory.
  demo.Doc().OnNewDocument();
  ASSERT_TRUE(demo.Doc().OnOpenDocument((demo.Data() / "DEMO.kzn").string()));
  EXPECT_EQ(read(demo.Doc()).mission, "Capitals");
  EXPECT_EQ(read(demo.Doc()).friendlyUnits, 0);
  demo.app.doc.reset();
  auto play = [&](const std::string& file) {
    qor::HeadlessApp game(demo.Base());
    qor::runner::Options options;
    options.minutes = 0;
    const qor::runner::Result result = qor::runner::Run(game, (demo.Data() / file).string(), options);
    EXPECT_TRUE(result.opened) << file;
    EXPECT_TRUE(game.Questions().empty()) << file;
    // Read while `game` still exists; it is destroyed with its document when the lambda returns.
    return read(game.Document());
  };
  const Played own = play("DEMO.kzn");
  EXPECT_EQ(own.mission, "Capitals");
  EXPECT_EQ(own.friendlyUnits, 0);
  const Played shipped = play("Demo.kzn");
  // The counterpart of the checks above: the shipped file, opened by its own spelling, must still
  // give its own mission and a force with units.
  EXPECT_NE(shipped.mission, "Capitals");
  EXPECT_GT(shipped.friendlyUnits, 0);
}

TEST(ScenarioWizardPaths, WithoutTheOrderEditorTheOpordQuestionWaits) {
  WizardOnDemo demo;
  MakeNewScenario(demo, "Ridge Run", "The Ridge Run");
  ASSERT_TRUE(CScenarioWizard(demo.host).Run());
  EXPECT_EQ(demo.app.Asked("OPORD..."), 0);
  EXPECT_EQ(demo.host.orderEdits, 0);
}

// An author's own scenario on disk, made by the wizard and saved, and the
// document left empty again.
void SaveOwnScenario(WizardOnDemo& demo, const std::string& title, const std::string& display) {
  // The helper returns nothing because gtest's ASSERT macros can only be used in a void function.
  MakeNewScenario(demo, title, display);
  ASSERT_TRUE(CScenarioWizard(demo.host).Run());
  ASSERT_TRUE(demo.Doc().OnSaveDocument(demo.Doc().GetPathName()));
  demo.Doc().OnNewDocument();
  // The creation has already shown "Scenario Wizard complete...". Without this it would be counted
  // with the caller's own run, where reopening in place expects none.
  demo.app.messages.clear();
}

TEST(ScenarioWizardPaths, OpeningKeepsOrChangesTheTitleAndShippedScenariosAreCopied) {
  struct Case {
    const char* name;
    int choice;
    const char* file;
    std::vector<qor::testing::FakeApp::DialogAnswer> typed;
    std::string title;
    // True when the run ends as a copy and so shows the completion box. This follows from the
    // outcome, not from `choice`: opening the shipped demo is an open that turns into a copy.
    bool copyBox;
  };
  const std::vector<Case> cases = {
      {"open keeping the title reopens in place",
       CWizardWelcomeDialog::kOpenScenario,
       "Mine.kzn",
       {},
       "Mine",
       false},
      {"a copy under a new title",
       CWizardWelcomeDialog::kCopyScenario,
       "Mine.kzn",
       {Name("Mine 2"), Name("My Ridge 2")},
       "Mine 2",
       true},
      {"the shipped demo can only be copied",
       CWizardWelcomeDialog::kOpenScenario,
       "Demo.kzn",
       {Name("Ridge Copy"), Name("Ridge Copy")},
       "Ridge Copy",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WizardOnDemo demo;
    SaveOwnScenario(demo, "Mine", "My Ridge");
    // Taken after the author's scenario is saved, so that only what the second run writes would
    // count.
    const auto before = demo.Snapshot();
    // The welcome page's answer goes in ahead of the typed names, matching the order in which the
    // dialogs come up. Reopening "Mine" types no names, since its own title is valid and is kept.
    demo.app.AnswerDialogs({Choose(c.choice)});
    for (const auto& answer : c.typed) demo.app.AnswerDialogs({answer});
    demo.app.AnswerFileDialogs({(demo.Data() / c.file).string()});
    ASSERT_TRUE(CScenarioWizard(demo.host).Run());
    EXPECT_EQ(demo.host.fileTitle, c.title);
    EXPECT_EQ(demo.Doc().GetPathName(), (demo.Data() / (c.title + ".kzn")).string());
    EXPECT_TRUE(demo.Doc().GetGameMap());
    EXPECT_TRUE(demo.Doc().IsModified());
    EXPECT_EQ(demo.app.Asked("Scenario Wizard complete..."), c.copyBox ? 1 : 0);
    // The shipped title is re-asked silently the first time.
    EXPECT_EQ(demo.app.Asked("Reserved file name..."), 0);
    EXPECT_EQ(demo.app.Asked("Choose Scenario..."), 1);
    EXPECT_EQ(demo.host.cleared, 0);
    EXPECT_TRUE(before.WrittenSince(demo.Snapshot()).empty());
    if (c.copyBox) {
      ASSERT_TRUE(demo.Doc().GetUnits());
      // A copy's components are renamed along with the document, so a later save goes to the new
      // title's files: for "Mine 2" the friendly mission is "Mine 2_friendly.msn".
      EXPECT_EQ(demo.Doc().GetMissions()->m_friendlyFile, c.title + "_friendly.msn");
    }
  }
}

// Giving up anywhere ends the path and the welcome page returns; only Exit
// leaves the wizard.
TEST(ScenarioWizardPaths, CancelAnywhereReturnsToTheWelcomePage) {
  struct Case {
    const char* name;
    std::vector<qor::testing::FakeApp::DialogAnswer> dialogs;
    // Names within the Data folder, one for each file dialog; no value means Cancel in that
    // dialog.
    std::vector<std::optional<std::string>> files;
    // How often the welcome page is shown: once at the start and once more after a path is given
    // up, when Exit ends the run.
    int welcomes;
    // How often the host was told to clear the document. It is 1 only where a scenario had already
    // been opened when the author gave up; before that there is nothing to clear.
    int cleared;
  };
  const std::string demoFile = "Demo.kzn";
  const std::vector<Case> cases = {
      {"Exit on the welcome page", {}, {}, 1, 0},
      {"Cancel in the scenario's file dialog",
       {Choose(CWizardWelcomeDialog::kOpenScenario)},
       {std::nullopt},
       2,
       0},
      {"Cancel at the copy's title clears the opened scenario",
       {Choose(CWizardWelcomeDialog::kCopyScenario), Cancel()},
       {demoFile},
       2,
       1},
      {"Cancel at the copy's display name clears it too",
       {Choose(CWizardWelcomeDialog::kCopyScenario), Name("Ridge Copy"), Cancel()},
       {demoFile},
       2,
       1},
      {"Cancel in the map chooser",
       {Choose(CWizardWelcomeDialog::kNewScenario), Name("Ridge"), Name("Ridge")},
       {std::nullopt},
       2,
       0},
      {"Cancel at the new title", {Choose(CWizardWelcomeDialog::kNewScenario), Cancel()}, {}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WizardOnDemo demo;
    const auto before = demo.Snapshot();
    for (const auto& answer : c.dialogs) demo.app.AnswerDialogs({answer});
    for (const auto& file : c.files)
      demo.app.AnswerFileDialogs({file ? std::optional<std::string>((demo.Data() / *file).string()) : file});
    // Unscripted, the welcome page is left with Exit.
    EXPECT_FALSE(CScenarioWizard(demo.host).Run());
    // Cancelling a copy's title, for example, runs the welcome page, opens the demo, asks for the
    // name, clears the document and shows the welcome page again, which makes two.
    EXPECT_EQ(std::count(demo.app.dialogsRun.begin(), demo.app.dialogsRun.end(), "Scenario Wizard"),
              c.welcomes);
    EXPECT_EQ(demo.host.cleared, c.cleared);
    // Holds for every case, including those that had opened the demo: its map and path must be
    // gone after the clearing.
    EXPECT_FALSE(demo.Doc().GetGameMap());
    EXPECT_EQ(demo.Doc().GetPathName(), "");
    EXPECT_TRUE(before.WrittenSince(demo.Snapshot()).empty());
  }
}

}  // namespace
