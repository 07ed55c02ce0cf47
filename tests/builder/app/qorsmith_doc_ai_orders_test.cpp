// The document's AI order script commands on the generated small scenario:
// the Order SOP list made, edited, saved and written as text, a side's
// Faction AI script, and a script made through the editors driving an enemy
// platoon through its phases when the game plays the saved scenario.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "builder/app/qorsmith_doc.h"
#include "builder/forceedit/ai_order_edit_dialog.h"
#include "builder/forceedit/ai_order_phase_dialogs.h"
#include "builder/forceedit/hierarchy_order_dialog.h"
#include "builder/mapedit/data_reference_dialog.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/toggle_order.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_units.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/mapedit/builder_dialog_app.h"
#include "tools/mapgen/small_scenario.h"
#include "tools/runner/runner.h"

namespace {

using qor::testing::As;

// Opens a freshly generated scenario in a document, with an application object that answers
// dialogs, choosers and messages from queues. A test queues its answers before it calls the
// command that will ask for them, then checks the command's result, the order lists and the
// modified flag. The files live in a temporary directory of the test's own, so saving never
// touches another test's data.
class DocAIOrders : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::testing::EnsureGuiApp();
    std::filesystem::create_directories(base.path() / "Data");
    {
      // The writer has an application object of its own, kept in this block so that it is gone
      // before the dialog application is created.
      qor::HeadlessApp writer(base.path());
      std::string error;
      ASSERT_TRUE(qor::mapgen::WriteSmallScenario(options, &error)) << error;
    }
    scenario = (base.path() / "Data" / qor::mapgen::ScenarioFileName(options)).string();
    app = std::make_unique<qor::testing::BuilderDialogApp>();
    app->GetFolders().SetBase(base.path());
    // The current folder is the data folder, which lets the tests load and save by bare names such
    // as "scripts.sop" and still find the files under Data().
    app->GetFolders().SetCurrentToData();
    app->State().builder = true;
    // The screen is optional: where none can be created, the tests run on with displayReady left
    // as it was.
    if (screen.Create(640, 480)) {
      app->SetScreen(&screen);
      app->State().displayReady = true;
    }
    host = std::make_unique<qor::testing::FakeBuilderHost>();
    doc = std::make_unique<CQorsmithDoc>();
    const bool opened = doc->OnOpenDocument(scenario);
    std::string said;
    // The messages collected while opening are added to the failure text, since a failed open
    // would otherwise give no reason.
    for (const auto& m : app->messages) said += m.caption + ": " + m.text + "\n";
    ASSERT_TRUE(opened) << said << app->fileDialogs.size() << " file dialogs";
    // Side 1 is the enemy side whose order list the Faction AI tests use without a further check.
    ASSERT_NE(doc->GetUnits()->GetHierarchy(1), nullptr);
    // Opening shows the clock window; the Faction AI commands wait until the
    // author closes it.
    app->HideClockWindow();
    // The tests read the modified flag to see whether a command changed anything, so it has to
    // start out false.
    doc->SetModifiedFlag(false);
  }
  // The document goes first, then the host, then the application, which lets go of the screen
  // before it is destroyed. The pointers may already be empty, either because SetUp stopped early
  // or because the test released them itself, hence the check on app.
  void TearDown() override {
    doc.reset();
    host.reset();
    if (app) app->SetScreen(nullptr);
    app.reset();
  }
  std::filesystem::path Data() const { return base.path() / "Data"; }
  CQorUnits& Units() { return *doc->GetUnits(); }
  // A one-phase script named `name`, entered in the AI Order Edit dialog.
  void AnswerNamedScript(const std::string& name, bool ok = true) {
    app->AnswerDialogs({As<CAIOrderEditDialog>([name, ok](CAIOrderEditDialog& d) {
      d.SetControlText(CAIOrderEditDialog::kName, name);
      // The cast to void gives both branches of the conditional the same type, because PressOK
      // returns a value.
      ok ? (void)d.PressOK() : d.PressCancel();
    })});
  }

  qor::testing::TempDir base;
  qor::mapgen::ScenarioOptions options;
  std::string scenario;
  std::unique_ptr<qor::testing::BuilderDialogApp> app;
  std::unique_ptr<qor::testing::FakeBuilderHost> host;
  std::unique_ptr<CQorsmithDoc> doc;
  CScreen screen;
};

TEST_F(DocAIOrders, AddMakesTheListOnlyWhenAnOrderIsAdded) {
  ASSERT_FALSE(Units().HasOrderSOPList());
  AnswerNamedScript("Attack", false);
  EXPECT_FALSE(doc->AddSopAIOrder());
  EXPECT_FALSE(Units().HasOrderSOPList()) << "the list made for the add went again";
  EXPECT_FALSE(doc->IsModified());

  AnswerNamedScript("Attack");
  ASSERT_TRUE(doc->AddSopAIOrder());
  ASSERT_TRUE(Units().HasOrderSOPList());
  // The result is the position in the list, so 0 means found as the first entry.
  EXPECT_EQ(Units().GetOrderSOPList()->FindAIOrderByName("Attack", nullptr), 0);
  EXPECT_TRUE(doc->IsModified());
  // The other commands without a choice change nothing.
  doc->SetModifiedFlag(false);
  // One answer for each of the four commands below, and -1 stands for no choice made. All of them
  // must return false and leave the modified flag alone.
  app->AnswerChoices({-1, -1, -1, -1});
  EXPECT_FALSE(doc->EditSopAIOrder());
  EXPECT_FALSE(doc->CopySopAIOrder());
  EXPECT_FALSE(doc->DeleteSopAIOrder());
  EXPECT_FALSE(doc->WriteSopAIOrderText());
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocAIOrders, SavedListStoresBackByteForByteAndTheTextListIsWritten) {
  AnswerNamedScript("Attack");
  ASSERT_TRUE(doc->AddSopAIOrder());
  app->AnswerFileDialogs({(Data() / "scripts.sop").string()});
  ASSERT_TRUE(doc->SaveSopList(true));
  // The document keeps the bare file name without its folder, although the dialog answered with a
  // full path.
  EXPECT_EQ(Units().GetOrderSOPFile(), "scripts.sop");
  ASSERT_TRUE(doc->SaveSopList(false)) << "Save writes under the chosen name without asking";
  // Still one file dialog after two saves, which shows that the second one did not ask.
  EXPECT_EQ(app->fileDialogs.size(), 1u);

  const std::vector<uint8_t> written = qor::testing::ReadBytes(Data() / "scripts.sop");
  // The round trip goes through a separate, empty list: load the saved file, save it under another
  // name and compare the bytes. Anything that loading drops or saving writes differently shows up
  // here.
  CUnitOrderArray read;
  ASSERT_TRUE(LoadOrderSOPFile(&read, "scripts.sop"));
  ASSERT_TRUE(read.SaveAs("again.sop"));
  EXPECT_EQ(qor::testing::ReadBytes(Data() / "again.sop"), written);

  doc->SetModifiedFlag(false);
  app->AnswerChoices({0});
  app->AnswerFileDialogs({(Data() / "attack.txt").string()});
  ASSERT_TRUE(doc->WriteSopAIOrderText());
  const std::vector<uint8_t> text = qor::testing::ReadBytes(Data() / "attack.txt");
  // The 13 characters are the nine of the heading and two line ends of two characters each.
  EXPECT_EQ(std::string(text.begin(), text.begin() + 13), "AI ORDER:\r\n\r\n");
  EXPECT_FALSE(doc->IsModified()) << "the text list changes nothing";
}

TEST_F(DocAIOrders, FactionAIInTheScenarioBuilderModeTakesTheFirstScript) {
  // The reference is taken once and followed through the whole test, so each command must change
  // this list in place.
  CUnitOrderArray& enemy = *Units().GetHierarchy(1)->m_orders;
  AnswerNamedScript("Enemy Plan");
  ASSERT_TRUE(doc->CreateFactionAI(1));
  ASSERT_EQ(enemy.FindAIOrderByName("Enemy Plan", nullptr), 0);

  // The mode is set both on the host and in the application's state, so that the two agree before
  // the edit command runs.
  host->wizard = true;
  app->State().builderWizardMode = true;
  bool reduced = false;
  app->AnswerDialogs({As<CAIOrderEditDialog>([&reduced](CAIOrderEditDialog& d) {
    reduced = d.IsReduced();
    d.SetControlText(CAIOrderEditDialog::kName, "Renamed");
    d.PressOK();
  })});
  ASSERT_TRUE(doc->EditFactionAI(1));
  EXPECT_TRUE(reduced);
  EXPECT_TRUE(app->choiceItems.empty()) << "no chooser in this mode";
  EXPECT_EQ(enemy.FindAIOrderByName("Renamed", nullptr), 0);

  // Create again replaces the script after the question; No keeps it.
  app->AnswerMessages({qor::MsgResult::No});
  // Answering No keeps the existing script: the command returns false and the list still has one
  // entry.
  EXPECT_FALSE(doc->CreateFactionAI(1));
  EXPECT_EQ(enemy.GetSize(), 1);
  // Nothing while the clock window is open.
  app->SetClockDisplayOn(true);
  // With the clock display on, the command returns false before it uses an answer. The Yes queued
  // afterwards serves the second call, which does delete the script.
  EXPECT_FALSE(doc->DeleteFactionAI(1));
  app->SetClockDisplayOn(false);
  app->AnswerMessages({qor::MsgResult::Yes});
  ASSERT_TRUE(doc->DeleteFactionAI(1));
  EXPECT_TRUE(enemy.IsEmpty());
  // The list is empty now, so there is no first script for the command to take.
  EXPECT_FALSE(doc->EditFactionAI(1));
  EXPECT_FALSE(doc->CreateFactionAI(0)) << "the friendly side has no Faction AI";
}

// The answers of one phase made in the phase dialog: its name, a toggle of
// `bits` handed to the named platoon, and, with `limitSeconds`, an AI time
// limit as its end.
std::vector<qor::testing::FakeApp::DialogAnswer> PhaseAnswers(const std::string& name, int toggleBox,
                                                              int limitSeconds) {
  // The answers must stand in the order in which the dialogs open. Pressing a button in the phase
  // dialog opens the next dialog before the press returns, so the phase dialog comes first in the
  // list although its OK is pressed last.
  std::vector<qor::testing::FakeApp::DialogAnswer> answers;
  answers.push_back(As<CAIOrderPhaseDialog>([name, limitSeconds](CAIOrderPhaseDialog& d) {
    d.SetControlText(CAIOrderPhaseDialog::kName, name);
    EXPECT_TRUE(d.PressButton(CAIOrderPhaseDialog::kInitiateAdd));
    if (limitSeconds > 0) {
      EXPECT_TRUE(d.PressButton(CAIOrderPhaseDialog::kEndConditionAdd));
    }
    EXPECT_TRUE(d.PressOK());
  }));
  answers.push_back(As<CHierarchyOrderDialog>([](CHierarchyOrderDialog& d) {
    // The two buttons open choosers, not dialogs. Their answers come from the choice queue, which
    // the caller has to fill with the order type first and the platoon second.
    EXPECT_TRUE(d.PressButton(CHierarchyOrderDialog::kOrderTypeButton));
    EXPECT_TRUE(d.PressButton(CHierarchyOrderDialog::kHierarchyButton));
    EXPECT_TRUE(d.PressOK());
  }));
  answers.push_back(As<CToggleOrderDialog>([toggleBox](CToggleOrderDialog& d) {
    d.SetControlText(toggleBox, "1");
    d.PressOK();
  }));
  answers.push_back(As<CAddDataReferencesDialog>([](CAddDataReferencesDialog& d) { d.PressOK(); }));
  if (limitSeconds > 0) {
    answers.push_back(As<CTimeEntryDialog>([limitSeconds](CTimeEntryDialog& d) {
      // The limit is entered in whole minutes, so 120 becomes "2". A limit that is not a multiple
      // of 60 would lose its remaining seconds.
      d.SetControlText(CTimeEntryDialog::kMinutes, std::to_string(limitSeconds / 60));
      d.PressOK();
    }));
    answers.push_back(As<CAddDataReferencesDialog>([](CAddDataReferencesDialog& d) { d.PressOK(); }));
  }
  return answers;
}

TEST_F(DocAIOrders, AScriptMadeInTheEditorsDrivesAnEnemyPlatoonThroughItsPhases) {
  std::vector<std::string> hierarchyNames;
  Units().ListHierarchyNames(&hierarchyNames);
  // The position of the name is used below as the answer to the chooser, so it holds only while
  // the chooser lists the hierarchies in this same order.
  const int red1 = static_cast<int>(std::find(hierarchyNames.begin(), hierarchyNames.end(), "Red 1") -
                                    hierarchyNames.begin());
  // A name that was not found gives the size of the list, which this check catches before the
  // index is used as an answer.
  ASSERT_LT(red1, static_cast<int>(hierarchyNames.size()));
  const std::vector<std::string>& kinds = CConditionArray::OrderConditionNames();
  const int timeLimit =
      static_cast<int>(std::find(kinds.begin(), kinds.end(), "AI Time Limit") - kinds.begin());

  // Two phases: Creep for Red 1 until two minutes have passed, then Sprint
  // for Red 1.
  std::vector<qor::testing::FakeApp::DialogAnswer> answers;
  answers.push_back(As<CAIOrderEditDialog>([](CAIOrderEditDialog& d) {
    d.SetControlText(CAIOrderEditDialog::kName, "Red Plan");
    // Each press runs a complete phase dialog with everything nested in it, so both rows exist by
    // the time they are compared.
    EXPECT_TRUE(d.PressButton(CAIOrderEditDialog::kPhaseAdd));
    EXPECT_TRUE(d.PressButton(CAIOrderEditDialog::kPhaseAdd));
    EXPECT_EQ(d.Rows(CAIOrderEditDialog::kPhases), (std::vector<std::string>{"Hold", "Dash"}));
    EXPECT_TRUE(d.PressOK());
  }));
  for (auto& a : PhaseAnswers("Hold", 1349, 120)) answers.push_back(a);
  for (auto& a : PhaseAnswers("Dash", 1032, 0)) answers.push_back(a);
  // Queued one at a time in opening order: the script dialog, six answers for "Hold" with its time
  // limit, then four for "Dash" without one.
  for (auto& a : answers) app->AnswerDialogs({a});
  // The first three choices serve "Hold": order type, platoon, kind of end condition. The last two
  // are the order type and platoon of "Dash", which has no end condition to choose.
  app->AnswerChoices({0, red1, timeLimit, 0, red1});
  ASSERT_TRUE(doc->CreateFactionAI(1));
  const CUOrdAIOrder* made = Units().GetHierarchy(1)->m_orders->FindNamedAIOrder("Red Plan");
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->Phases().GetSize(), 2);
  std::string text;
  made->AppendText(text);
  EXPECT_NE(text.find("\t\t\tToggle Order (Creep)\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t\t\tToggle Order (Sprint)\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t\t\tHierarchy Name: Red 1 \r\n"), std::string::npos) << text;

  // The scenario's Order SOP list, made and saved here, goes with it.
  AnswerNamedScript("Library");
  ASSERT_TRUE(doc->AddSopAIOrder());
  app->AnswerFileDialogs({(Data() / "library.sop").string()});
  ASSERT_TRUE(doc->SaveSopList(true));
  app->messages.clear();
  // The generated scenario holds its database without a file of its own:
  // the builder asks for one.
  app->AnswerFileDialogs({(Data() / "small.dbs").string()});
  const bool saved = doc->OnSaveDocument(scenario);
  std::string said;
  for (const auto& m : app->messages) said += m.caption + ": " + m.text + "\n";
  ASSERT_TRUE(saved) << said << app->fileDialogs.size() << " file dialogs, the last for "
                     << app->fileDialogs.back().defaultExt << " " << app->fileDialogs.back().initialName;
  // The whole builder side is released before the game's application object is created, so the
  // game can only know what was saved to disk.
  doc.reset();
  host.reset();
  app->SetScreen(nullptr);
  app.reset();

  // The game plays the saved scenario.
  qor::HeadlessApp game(base.path());
  auto advance = qor::runner::MakeScriptedClock(game);
  ASSERT_TRUE(game.Document().OnOpenDocument(scenario));
  // The faster clock rate lets the five minutes of game time below pass in fewer steps.
  game.GetScenarioClock().SetRate(8.0f);
  CQorUnits* units = game.Document().GetUnits();
  ASSERT_NE(units, nullptr);
  ASSERT_TRUE(units->HasOrderSOPList());
  EXPECT_EQ(units->GetOrderSOPList()->FindAIOrderByName("Library", nullptr), 0);
  CHierarchyArray* red = units->GetHierarchy(1);
  ASSERT_NE(red, nullptr);
  CHierarchyPlatoon* platoon = units->FindPlatoonByName("Red 1");
  ASSERT_NE(platoon, nullptr);
  // Combines the standing values of all toggle orders the platoon holds, so the check does not
  // depend on which order carries the bit.
  auto standing = [&] {
    int bits = 0;
    for (const auto& o : *platoon->m_orders) {
      if (const auto* t = dynamic_cast<const CUOrdToggleOrder*>(o.get())) bits |= t->m_standingValue;
    }
    return bits;
  };
  // Gives the name of the phase at the front of the running script, or an empty string when no
  // script or no phase is left. Seeing "Hold" and later "Dash" at position 0 means that an ended
  // phase leaves the front of the list.
  auto phase = [&]() -> std::string {
    const CUOrdAIOrder* running = red->m_orders->FindAIOrder();
    if (!running || running->Phases().IsEmpty()) return "";
    const auto* first = dynamic_cast<const CUOrdAIOrderPhase*>(running->Phases().GetAt(0));
    return first ? first->m_phaseName : "?";
  };
  qor::runner::Options o;
  qor::runner::StartClock(game);
  std::vector<std::string> phases;
  int64_t leftHoldAt = -1;
  while (game.GetElapsedGameTime().GetTotalSeconds() < 300) {
    advance(100);
    qor::runner::RunPass(game, o);
    // Only changes are recorded, so many passes in "Hold" give a single entry, and a second entry
    // means that the phase has changed.
    if (phases.empty() || phases.back() != phase()) phases.push_back(phase());
    // Set once, at the first change, and kept from then on, because -1 marks it as not yet known.
    if (leftHoldAt < 0 && phases.size() > 1) leftHoldAt = game.GetElapsedGameTime().GetTotalSeconds();
  }
  // The first phase lasts until its time limit.
  EXPECT_GE(leftHoldAt, 120);
  // The upper bound leaves some game time for a pass to notice the expired limit, since the time
  // is only sampled once per pass.
  EXPECT_LT(leftHoldAt, 140);
  // The second phase, started by the end of the first, hands its toggle to
  // the named platoon.
  EXPECT_EQ(standing() & 0x8, 0x8);
  // This stops the test before the entries are read if the script never left its first phase.
  ASSERT_GE(phases.size(), 2u);
  EXPECT_EQ(phases[0], "Hold");
  // "Dash" is searched for instead of being expected at position 1, so other entries, such as an
  // empty one between phases, do not fail the test.
  EXPECT_NE(std::find(phases.begin(), phases.end(), "Dash"), phases.end()) << phases.size();
}

}  // namespace
