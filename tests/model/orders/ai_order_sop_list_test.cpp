// The Order SOP list's operations on its AI orders and the builder edits of
// the unit orders, with the dialogs answered through their members.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_dialog_members.h"
#include "model/orders/formation_order.h"
#include "model/orders/toggle_order.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/scenario/members_dialog_app.h"

namespace {

using qor::AIOrderEditMembers;
using qor::MsgResult;
using qor::testing::Cancel;
using qor::testing::MembersDialogApp;
using qor::testing::Ok;

// Also records the text the New Name dialog was preset with.
class SopApp : public MembersDialogApp {
 public:
  bool AskText(const std::string& prompt, const std::string& caption, std::string& value) override {
    // Recorded before the base call, which receives the same string by reference for its answer.
    presets.push_back(value);
    return MembersDialogApp::AskText(prompt, caption, value);
  }
  std::vector<std::string> presets;
};

// Builds an AI order with just a name and the echelon mask that a lookup by name can hand back.
std::unique_ptr<CUOrdAIOrder> Script(const std::string& name, int echelon = 0) {
  auto order = std::make_unique<CUOrdAIOrder>();
  order->m_orderName = name;
  order->m_echelonMask = echelon;
  return order;
}

// An OK answer that first writes the name into the order being edited, as a user typing it would.
MembersDialogApp::Answer Entered(const std::string& name) {
  return Ok<AIOrderEditMembers>([name](AIOrderEditMembers& m) { m.order->m_orderName = name; });
}

// The stored form of the whole list. Equal bytes before and after an operation show that no stored
// value changed, which a size check would miss.
std::vector<uint8_t> Bytes(CUnitOrderArray& list) { return qor::testing::StoreRecord(list); }

TEST(OrderSopList, FindAIOrderByNameSkipsOtherOrdersAndFindsTheFirst) {
  CUnitOrderArray list;
  list.Add(std::make_unique<CUOrdToggleOrder>(0x80000));  // a lock bit: mask shares the AI order's bit
  list.Add(Script(""));
  list.Add(Script("Attack", 0x2));
  list.Add(Script("Attack", 0x4));
  auto formation = std::make_unique<CUOrdPlatoonFormation>("Defend");
  list.Add(std::move(formation));
  // An empty name gives -99 although an unnamed AI order stands at index 1, while a name that is
  // not found gives -1. "Attack" gives the earlier of two matches, index 2 with mask 0x2. "Defend"
  // fails because just a formation order carries it, and "attack" because case counts. The echelon
  // starts at 99, so an unchanged 99 shows that a failed lookup writes nothing.
  const struct {
    const char* name;
    int index;
    int echelon;  // 99: left untouched
  } cases[] = {
      {"", -99, 99}, {"Attack", 2, 0x2}, {"Defend", -1, 99}, {"attack", -1, 99}, {"Toggle Order", -1, 99}};
  for (const auto& c : cases) {
    int echelon = 99;
    EXPECT_EQ(list.FindAIOrderByName(c.name, &echelon), c.index) << c.name;
    EXPECT_EQ(echelon, c.echelon) << c.name;
  }
  // The echelon output is optional and may be null.
  EXPECT_EQ(list.FindAIOrderByName("Attack", nullptr), 2);
}

TEST(OrderSopList, AddRefusesUsedNamesAndReopensWithWhatWasEntered) {
  SopApp app;
  CUnitOrderArray list;
  list.Add(Script("Attack"));
  // Taken before the refused attempts, to be compared with the list once they end in Cancel.
  const std::vector<uint8_t> before = Bytes(list);

  std::string reopenedWith = "?";
  // Three answers for one call: a used name, an empty name, then Cancel. The second reads the
  // order before changing it, which shows that the reopened dialog keeps the refused entry instead
  // of starting blank.
  app.AnswerMembers({Entered("Attack"), Ok<AIOrderEditMembers>([&](AIOrderEditMembers& m) {
                       reopenedWith = m.order->m_orderName;
                       m.order->m_orderName = "";
                     }),
                     Cancel()});
  EXPECT_FALSE(list.AddAIOrder(nullptr, nullptr));
  EXPECT_EQ(reopenedWith, "Attack");
  // Each refusal opens the same dialog again, so two refusals and the Cancel make three runs.
  ASSERT_EQ(app.membersRun, (std::vector<int>{290, 290, 290}));
  int refusals = 0;
  for (const auto& m : app.messages) {
    // Matched by text, so that other recorded messages would not disturb the count.
    if (m.text == "This AI Order name has been used.") {
      EXPECT_EQ(m.caption, "Name Invalid!");
      EXPECT_EQ(m.icon, qor::MsgIcon::Warning);
      ++refusals;
    }
  }
  EXPECT_EQ(refusals, 2) << "the used and the empty name";
  EXPECT_EQ(Bytes(list), before);

  // After the cancelled attempt, an unused name is appended behind "Attack".
  app.AnswerMembers({Entered("Defend")});
  ASSERT_TRUE(list.AddAIOrder(nullptr, nullptr));
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(static_cast<CUOrdAIOrder*>(list.GetAt(1))->m_orderName, "Defend");
}

TEST(OrderSopList, EditAndDeleteChooseByNameAndNeedAnswers) {
  SopApp app;
  CUnitOrderArray empty;
  // An empty list fails at once, before any chooser.
  EXPECT_FALSE(empty.EditAIOrder(nullptr, nullptr));
  EXPECT_FALSE(empty.DeleteAIOrder());
  EXPECT_TRUE(app.choiceItems.empty()) << "nothing is shown for an empty list";

  CUnitOrderArray list;
  // The mount order takes list index 0 but is not offered in the chooser, so choice numbers and
  // list indexes differ by one here: choice 1 is "Defend" at index 2.
  list.Add(std::make_unique<CUOrdMount>());
  list.Add(Script("Attack"));
  list.Add(Script("Defend"));
  // Edit: the chosen order's copy is edited; OK writes it back.
  app.AnswerChoices({1});
  app.AnswerMembers(
      {Ok<AIOrderEditMembers>([](AIOrderEditMembers& m) { m.order->m_longDescription = "x"; })});
  ASSERT_TRUE(list.EditAIOrder(nullptr, nullptr));
  EXPECT_EQ(app.choiceItems.back(), (std::vector<std::string>{"Attack", "Defend"}));
  EXPECT_EQ(static_cast<CUOrdAIOrder*>(list.GetAt(2))->m_longDescription, "x");
  // Cancel in the chooser or the dialog changes nothing.
  app.AnswerChoices({-1});
  EXPECT_FALSE(list.EditAIOrder(nullptr, nullptr));
  app.AnswerChoices({0});
  app.AnswerMembers({Cancel()});
  EXPECT_FALSE(list.EditAIOrder(nullptr, nullptr));

  // Delete: only Yes deletes.
  for (MsgResult answer : {MsgResult::No, MsgResult::Cancel}) {
    // Choice 0 is "Attack"; after either refusal all three orders must remain, the mount order
    // included.
    app.AnswerChoices({0});
    app.AnswerMessages({answer});
    EXPECT_FALSE(list.DeleteAIOrder());
    EXPECT_EQ(list.GetSize(), 3);
  }
  app.AnswerChoices({0});
  app.AnswerMessages({MsgResult::Yes});
  ASSERT_TRUE(list.DeleteAIOrder());
  // The mount order and "Defend" are left, so the choice was mapped to the right list index.
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.FindAIOrderByName("Attack", nullptr), -1);
  EXPECT_EQ(app.messages.back().text, "Are you sure you want to delete this order?");
  EXPECT_EQ(app.messages.back().caption, "Question");
}

TEST(OrderSopList, CopyRefusesThePresetNameAndCopiesDeeply) {
  SopApp app;
  CUnitOrderArray list;
  auto source = Script("Attack");
  auto phase = std::make_unique<CUOrdAIOrderPhase>();
  phase->m_phaseName = "Move";
  source->Phases().Add(std::move(phase));
  list.Add(std::move(source));

  // The first choice serves the copy just below, the second the later copy that is cancelled in
  // the New Name dialog.
  app.AnswerChoices({0, 0});
  // "Attack" is refused as used and the empty name as invalid, so the third entry names the copy.
  app.AnswerText({"Attack", "", "Attack 2"});
  ASSERT_TRUE(list.CopyAIOrder());
  // Each attempt is preset with the source's name, even after an empty entry; unlike the Add
  // dialog, a refused entry is not kept.
  EXPECT_EQ(app.presets, (std::vector<std::string>{"Attack", "Attack", "Attack"}));
  ASSERT_EQ(list.GetSize(), 2);
  auto* copy = static_cast<CUOrdAIOrder*>(list.GetAt(1));
  EXPECT_EQ(copy->m_orderName, "Attack 2");
  ASSERT_EQ(copy->Phases().GetSize(), 1);
  // Changing the copy's phase must not reach the source. A copy sharing its phases would show
  // "Changed" in both.
  static_cast<CUOrdAIOrderPhase*>(copy->Phases().GetAt(0))->m_phaseName = "Changed";
  EXPECT_EQ(static_cast<CUOrdAIOrderPhase*>(static_cast<CUOrdAIOrder*>(list.GetAt(0))->Phases().GetAt(0))
                ->m_phaseName,
            "Move");

  // Cancel in the New Name dialog or the chooser copies nothing.
  app.AnswerText({std::nullopt});
  EXPECT_FALSE(list.CopyAIOrder());
  app.AnswerChoices({-1});
  EXPECT_FALSE(list.CopyAIOrder());
  EXPECT_EQ(list.GetSize(), 2);
}

TEST(OrderSopList, ScenarioBuilderModeTakesTheFirstOrderInTheReducedDialog) {
  SopApp app;
  // With both flags set, editing skips the chooser, takes the first AI order and runs dialog 334
  // where the other tests see 290.
  app.State().builder = true;
  app.State().builderWizardMode = true;
  CUnitOrderArray list;
  list.Add(Script("First"));
  list.Add(Script("Second"));
  app.AnswerMembers({Entered("Renamed")});
  ASSERT_TRUE(list.EditAIOrder(nullptr, nullptr));
  EXPECT_TRUE(app.choiceItems.empty());
  EXPECT_EQ(app.membersRun, (std::vector<int>{334}));
  EXPECT_EQ(static_cast<CUOrdAIOrder*>(list.GetAt(0))->m_orderName, "Renamed");
  // The chooser of the copy is shown in every mode.
  app.AnswerChoices({-1});
  EXPECT_FALSE(list.CopyAIOrder());
  // One entry in total: the edit above added none, the copy added this one.
  EXPECT_EQ(app.choiceItems.size(), 1u);
}

TEST(OrderSopList, SaveAsThenSaveWritesToTheChosenName) {
  SopApp app;
  // The data folder lies under a temporary base, so the test leaves the real data alone.
  const std::filesystem::path data = app.UseTempBase() / "Data";
  std::filesystem::create_directories(data);
  CUnitOrderArray list;
  list.Add(Script("Attack"));
  app.AnswerFileDialogs({(data / "chosen.sop").string()});
  // An empty name makes SaveAs ask for a file. Just the file name is kept, without its folder, and
  // the later save and load find the file in the data folder by that name.
  ASSERT_TRUE(list.SaveAs(""));
  EXPECT_EQ(list.m_sopFileName, "chosen.sop");
  const auto first = std::filesystem::last_write_time(data / "chosen.sop");
  list.Add(Script("Defend"));
  ASSERT_TRUE(list.SaveAs(list.m_sopFileName));
  // Still the single dialog of the first save, since the second one was given a name.
  EXPECT_EQ(app.fileDialogs.size(), 1u) << "Save writes silently";
  CUnitOrderArray read;
  ASSERT_TRUE(LoadOrderSOPFile(&read, "chosen.sop"));
  // "Defend" was added after the first save, so finding it at index 1 proves that the second save
  // reached the file.
  EXPECT_EQ(read.FindAIOrderByName("Defend", nullptr), 1);
  // Not strictly greater, because both writes can fall within one step of the file clock.
  EXPECT_GE(std::filesystem::last_write_time(data / "chosen.sop"), first);
}

TEST(UnitOrderEdits, EachKindEditsItsOwnValues) {
  SopApp app;
  // Toggle: the dialog's bits, other bits dropped; Cancel keeps the old ones.
  CUOrdToggleOrder toggle(0x2);
  app.AnswerMembers({Ok<qor::ToggleOrderMembers>([](qor::ToggleOrderMembers& m) {
    // The dialog opens with the order's present bits.
    EXPECT_EQ(m.bits, 0x2);
    // 0x1000000 is no bit the order keeps, so 0x1080008 is stored as 0x80008.
    m.bits = 0x8 | 0x80000 | 0x1000000;
  })});
  ASSERT_TRUE(toggle.Edit(nullptr));
  EXPECT_EQ(toggle.m_standingValue, 0x8 | 0x80000);
  app.AnswerMembers({Cancel()});
  EXPECT_FALSE(toggle.Edit(nullptr));
  EXPECT_EQ(toggle.m_standingValue, 0x8 | 0x80000);
  EXPECT_EQ(toggle.GetSummary(), "Toggle Order (Sprint, Locked: Can't Move At Setup)");

  // Orient direction: the radians and the flag through the dialog.
  CUOrdOrientDirection orient;
  app.AnswerMembers({Ok<qor::OrientDirectionMembers>([](qor::OrientDirectionMembers& m) {
    m.direction = 1.5f;
    m.common = 1;
  })});
  ASSERT_TRUE(orient.Edit(nullptr));
  EXPECT_FLOAT_EQ(orient.m_heading, 1.5f);
  EXPECT_EQ(orient.m_useMissionDirection, 1);

  // Detach: always unmounted dismounts, detached.
  CUOrdDetachUnits detach;
  // Both start at 0, so the ones below can come from nothing but the edit.
  detach.m_kind = 0;
  detach.m_detach = 0;
  EXPECT_TRUE(detach.Edit(nullptr));
  EXPECT_EQ(detach.m_kind, 1);
  EXPECT_EQ(detach.m_detach, 1);

  // Without a document the formation and AI order edits refuse; the rest
  // accept unchanged.
  CUOrdPlatoonFormation formation("Wedge");
  EXPECT_FALSE(formation.Edit(nullptr));
  EXPECT_EQ(formation.m_formationName, "Wedge");
  CUOrdAIOrder named;
  named.m_orderName = "Kept";
  EXPECT_FALSE(named.Edit(nullptr));
  EXPECT_EQ(named.m_orderName, "Kept");
  CUOrdMount mount;
  EXPECT_TRUE(mount.Edit(nullptr));
  // No scripted answer is left over, so each dialog expected above was really opened.
  EXPECT_TRUE(app.PendingAnswers() == 0);
}

TEST(UnitOrderConditions, ListedAddedAndDeletedByIndex) {
  SopApp app;
  CUOrdAIOrderPhase phase;
  // Cancelling the chooser of condition kinds must leave the phase without a condition.
  app.AnswerChoices({-1});
  EXPECT_FALSE(phase.AddCondition(nullptr, nullptr));
  EXPECT_EQ(phase.Conditions().GetSize(), 0);
  // Listing adds to the caller's names and does not clear them, so an empty condition list leaves
  // "kept" alone.
  std::vector<std::string> names = {"kept"};
  phase.ListConditionNames(&names);
  EXPECT_EQ(names, (std::vector<std::string>{"kept"}));
  phase.DeleteConditionAt(0);  // outside the list: ignored
  phase.DeleteConditionAt(-1);
}

}  // namespace
