// The force editors' dialogs without their windows: field checks, the
// leader boxes, symbol sets and BOS flags, the used-name refusal, and the
// unit edits that run them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "builder/forceedit/hierarchy_element_dialog.h"
#include "builder/forceedit/hierarchy_platoon_dialog.h"
#include "builder/forceedit/unit_array_dialog.h"
#include "builder/forceedit/unit_data_dialog.h"
#include "common/testing/fake_app.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/node.h"
#include "model/units/unit_array.h"
#include "tests/model/forces/tree_fixtures.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using qor::DialogController;
using qor::testing::FakeApp;
using qor::testing::TreeElement;
using qor::testing::TreeNode;

// A user who types into controls and presses OK once (Cancel follows when
// the dialog stays open).
FakeApp::DialogAnswer Type(std::vector<std::pair<int, std::string>> texts) {
  // The texts are captured by copy because the answer runs later, when some edit opens its dialog,
  // and the argument is gone by then.
  return [texts](DialogController& d) {
    for (const auto& [id, text] : texts) d.SetControlText(id, text);
    d.PressOK();
  };
}

// For a dialog the test owns, which therefore has to be opened here. Answers made by Type get a
// dialog that the running edit has already opened. The result is false when OK is refused.
bool OkWith(DialogController& d, const std::vector<std::pair<int, std::string>>& texts) {
  d.Open();
  for (const auto& [id, text] : texts) d.SetControlText(id, text);
  return d.PressOK();
}

// side[ A  P[ B ]  C[ D ] ]
struct Side {
  Side() {
    // The names lie at different depths, B inside the platoon and D inside the company, so a check
    // for used names passes only if it searches the whole tree.
    side.m_name = "Side";
    side.AddChild(TreeElement("A", 0));
    side.AdoptChild(TreeNode<CHierarchyPlatoon>("P", {{"B", 1}}));
    side.AdoptCompany(TreeNode<CHierarchyCompany>("C", {{"D", 2}}));
  }
  CHierarchyArray side;
};

TEST(HierarchyElementDialog, RankBounds) {
  // The rows stand on both sides of each limit: -99 and 100 are the last ranks accepted.
  const std::pair<const char*, bool> cases[] = {
      {"-100", false}, {"-99", true}, {"100", true}, {"101", false}, {"x", false}};
  for (const auto& [rank, ok] : cases) {
    FakeApp app;
    CHierarchyElementDialog d;
    d.m_name = "A";
    EXPECT_EQ(OkWith(d, {{CHierarchyElementDialog::kRank, rank}}), ok) << rank;
    if (!ok) {
      EXPECT_EQ(d.FailedControl(), CHierarchyElementDialog::kRank);
      ASSERT_FALSE(app.messages.empty());
    }
  }
}

TEST(HierarchyElementDialog, IsLeaderNeedsACapability) {
  FakeApp app;
  CHierarchyElementDialog d;
  d.m_platoonLeaderCapable = true;
  d.m_isLeader = true;
  d.Open();
  EXPECT_TRUE(d.IsLeaderEnabled());
  EXPECT_EQ(d.ControlText(CHierarchyElementDialog::kIsLeader), "1");
  // Unchecking the box exchanges at once: Is Leader is cleared and disabled.
  d.SetControlText(CHierarchyElementDialog::kPlatoonLeaderCapable, "0");
  // Setting the text changes only the box itself. The press stands for the user's click and starts
  // the exchange, so both calls are needed.
  EXPECT_TRUE(d.PressButton(CHierarchyElementDialog::kPlatoonLeaderCapable));
  EXPECT_FALSE(d.IsLeaderEnabled());
  EXPECT_EQ(d.ControlText(CHierarchyElementDialog::kIsLeader), "0");
  EXPECT_FALSE(d.m_isLeader);
  d.SetControlText(CHierarchyElementDialog::kCompanyCommandCapable, "1");
  d.PressButton(CHierarchyElementDialog::kCompanyCommandCapable);
  // One capability is enough: the platoon box is still off here.
  EXPECT_TRUE(d.IsLeaderEnabled());
  // A leader box left set without either capability is dropped on OK.
  CHierarchyElementDialog e;
  e.m_isLeader = true;
  // OK does not refuse the contradiction. It succeeds and clears the flag.
  EXPECT_TRUE(OkWith(e, {}));
  EXPECT_FALSE(e.m_isLeader);
}

TEST(HierarchyElementDialog, NamesOfOtherNodesOfTheSideAreRefused) {
  Side s;
  CHierarchyElement* b = s.side.FindElementByLabel("B");
  // None of these is a sibling of B: they are an element of the side, B's own platoon, the company
  // and an element inside the company.
  for (const char* name : {"A", "P", "C", "D"}) {
    FakeApp app;
    CHierarchyElementDialog d;
    d.m_side = &s.side;
    // The node being edited is passed along so that its own name is left out of the search, as the
    // last part of this test relies on.
    d.m_node = b;
    d.m_name = "B";
    EXPECT_FALSE(OkWith(d, {{CHierarchyElementDialog::kName, name}})) << name;
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].text, std::string("The name, ") + name + ", has already been used");
    EXPECT_EQ(app.messages[0].caption, "Error!");
    EXPECT_EQ(d.GetResult(), DialogController::Result::Open);
  }
  FakeApp app;
  CHierarchyElementDialog own;
  own.m_side = &s.side;
  own.m_node = b;
  own.m_name = "B";
  EXPECT_TRUE(OkWith(own, {}));  // its own name is no clash
  EXPECT_TRUE(app.messages.empty());
}

TEST(HierarchyElementDialog, EditWritesBackOnlyOnOk) {
  Side s;
  CHierarchyElement* b = s.side.FindElementByLabel("B");
  FakeApp app;
  // The first answer serves the first Edit and ends with OK. The second serves the next Edit and
  // cancels, so "Z" must not reach the element.
  app.AnswerDialogs({Type({{CHierarchyElementDialog::kName, "B2"}, {CHierarchyElementDialog::kRank, "3"}}),
                     [](DialogController& d) {
                       d.SetControlText(CHierarchyElementDialog::kName, "Z");
                       d.PressCancel();
                     }});
  EXPECT_TRUE(b->Edit(&s.side, nullptr));
  EXPECT_EQ(b->m_name, "B2");
  EXPECT_EQ(b->m_rank, 3);
  // Passing nullptr leaves no node out of the search, so the renamed element itself is found.
  EXPECT_TRUE(s.side.IsNameUsed("B2", nullptr));
  EXPECT_FALSE(b->Edit(&s.side, nullptr));
  EXPECT_EQ(b->m_name, "B2");
}

TEST(HierarchyPlatoonDialog, MaxUnitsAndSpacingBounds) {
  struct Case {
    int id;
    const char* text;
    bool ok;
  };
  // Max units runs from -99 to 32768 and spacing from 0 to 5000, each tested at the limit and one
  // step past it. The command radius takes even -700000, so it has no such lower limit.
  const Case cases[] = {
      {CHierarchyPlatoonDialog::kMaxUnits, "-100", false},
      {CHierarchyPlatoonDialog::kMaxUnits, "-99", true},
      {CHierarchyPlatoonDialog::kMaxUnits, "32768", true},
      {CHierarchyPlatoonDialog::kMaxUnits, "32769", false},
      {CHierarchyPlatoonDialog::kSpacing, "-1", false},
      {CHierarchyPlatoonDialog::kSpacing, "0", true},
      {CHierarchyPlatoonDialog::kSpacing, "5000", true},
      {CHierarchyPlatoonDialog::kSpacing, "5001", false},
      {CHierarchyPlatoonDialog::kCommandRadius, "-700000", true},
  };
  for (const Case& c : cases) {
    FakeApp app;
    CHierarchyPlatoonDialog d;
    d.m_name = "P";
    EXPECT_EQ(OkWith(d, {{c.id, c.text}}), c.ok) << c.id << " " << c.text;
  }
}

TEST(HierarchyPlatoonDialog, SymbolSetsAndBosFlags) {
  // Each pair is a stored value and the list row it opens. The values 0, 1, 2 and 4 fill rows 0 to
  // 3, so 4 is row 3 and the value 3 has no row. Unknown values open as row 0 and are stored as 0
  // on OK.
  const std::pair<int, int> opened[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {3, 0}, {8, 0}, {-1, 0}};
  for (const auto& [value, index] : opened) {
    FakeApp app;
    CHierarchyPlatoonDialog d;
    d.m_symbolSet = value;
    d.Open();
    EXPECT_EQ(d.ControlText(CHierarchyPlatoonDialog::kSymbolSet), std::to_string(index)) << value;
    ASSERT_TRUE(d.PressOK());
    EXPECT_EQ(d.m_symbolSet, value == 3 || value == 8 || value == -1 ? 0 : value) << value;
  }
  FakeApp app;
  CHierarchyPlatoonDialog d;
  d.m_bosFlags = 0x1 | 0x8 | 0x2000;
  d.Open();
  EXPECT_EQ(d.ControlText(1302), "1");  // Attack
  EXPECT_EQ(d.ControlText(1102), "1");  // Dismount
  EXPECT_EQ(d.ControlText(1316), "1");  // Observer
  EXPECT_EQ(d.ControlText(1310), "0");  // Artillery
  d.SetControlText(1316, "0");
  d.SetControlText(1303, "1");  // Troop Carry
  ASSERT_TRUE(d.PressOK());
  // Clearing Observer removes 0x2000 and ticking Troop Carry adds 0x200, so 0x2009 becomes 0x209.
  EXPECT_EQ(d.m_bosFlags, 0x1 | 0x8 | 0x200);

  CHierarchyPlatoonDialog all;
  all.Open();
  EXPECT_TRUE(all.PressButton(CHierarchyPlatoonDialog::kFillAll));
  // The flags are set by the button itself, before any OK, and the boxes are updated with them.
  EXPECT_EQ(all.m_bosFlags, 0x3FFF);
  for (int id : CHierarchyPlatoonDialog::kBosIds) EXPECT_EQ(all.ControlText(id), "1") << id;
}

TEST(HierarchyPlatoonDialog, EditKeepsMaxUnitsWithinTheRecord) {
  Side s;
  CHierarchyPlatoon* p = s.side.FindPlatoon("P");
  FakeApp app;
  app.AnswerDialogs(
      {Type({{CHierarchyPlatoonDialog::kMaxUnits, "32768"}, {CHierarchyPlatoonDialog::kSymbolSet, "3"}}),
       Type({{CHierarchyPlatoonDialog::kName, "C"}})});
  ASSERT_TRUE(p->Edit(&s.side, nullptr));
  // The dialog accepts 32768, but Edit stores the record's own maximum instead.
  EXPECT_EQ(p->m_maxUnits, CHierarchyPlatoon::kMaxStoredUnits);
  // Row 3 of the symbol list stands for the value 4, and that value is what the platoon stores.
  EXPECT_EQ(p->m_c2Mask, 4);
  EXPECT_FALSE(p->Edit(&s.side, nullptr));  // the company's name
  EXPECT_EQ(p->m_name, "P");
}

TEST(HierarchyPlatoonDialog, PieceChoosersOfferTheListsNames) {
  FakeApp app;
  CHierarchyPlatoonDialog d;
  d.Open();
  EXPECT_TRUE(d.PieceNames().empty());
  // With no piece lists the chooser offers nothing and Cancel changes nothing.
  d.m_natoPiece = "kept";
  // The field was set after Open, so it is first copied to the controls. Otherwise a later read of
  // the controls could replace "kept" with the old text.
  d.UpdateData(false);
  EXPECT_FALSE(d.PressButton(CHierarchyPlatoonDialog::kChooseNato));
  EXPECT_EQ(d.m_natoPiece, "kept");
}

TEST(UnitDataDialog, NameLengthAndVehiclePrefix) {
  FakeApp app;
  // A vehicle index is a position in this list, while the rows are shown sorted without regard to
  // case. The two orders differ, so OK has to translate the selected row back.
  CUnitDataDialog d({"Tank", "apc", "Tank Destroyer", "BMP"});
  d.m_vehicleIndex = 0;
  d.Open();
  EXPECT_EQ(d.Rows(), (std::vector<std::string>{"apc", "BMP", "Tank", "Tank Destroyer"}));
  EXPECT_EQ(d.ControlText(CUnitDataDialog::kVehicle), "Tank");
  EXPECT_EQ(d.ControlText(CUnitDataDialog::kName), "1 / 1 / B / 2-8 CAV");

  d.SetControlText(CUnitDataDialog::kName, std::string(31, 'x'));
  EXPECT_FALSE(d.PressOK());
  ASSERT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.back().text, qor::LengthLimitText(30));
  d.SetControlText(CUnitDataDialog::kName, std::string(30, 'x'));
  d.SelectRow(3);
  ASSERT_TRUE(d.PressOK());
  EXPECT_EQ(d.m_name, std::string(30, 'x'));
  // Row 3 shows "Tank Destroyer", which is at position 2 in the list that was passed in.
  EXPECT_EQ(d.m_vehicleIndex, 2);

  // The prefix is matched ignoring case, the first in shown order.
  CUnitDataDialog p({"tank destroyer", "TANK"});
  p.m_vehicleIndex = 1;
  p.Open();
  EXPECT_EQ(p.ControlText(CUnitDataDialog::kVehicle), "TANK");
  // Names equal but for case: the first shown wins, and OK takes its position.
  CUnitDataDialog q({"Tank", "tank"});
  q.m_vehicleIndex = 1;
  q.Open();
  EXPECT_EQ(q.ControlText(CUnitDataDialog::kVehicle), "Tank");
  ASSERT_TRUE(q.PressOK());
  EXPECT_EQ(q.m_vehicleIndex, 0);
  // Repeated names give the last position; no selection keeps the index.
  CUnitDataDialog r({"Tank", "Tank", "APC"});
  r.m_vehicleIndex = 2;
  r.Open();
  // The sorted rows are APC, Tank, Tank. Row 1 is a "Tank", and the last position of that name in
  // the given list is 1.
  r.SelectRow(1);
  ASSERT_TRUE(r.PressOK());
  EXPECT_EQ(r.m_vehicleIndex, 1);
  // With no vehicle names there is no row to select, so OK leaves the index at 4.
  CUnitDataDialog none;
  none.m_vehicleIndex = 4;
  ASSERT_TRUE(OkWith(none, {}));
  EXPECT_EQ(none.m_vehicleIndex, 4);
}

TEST(UnitArrayDialog, EmptyNameRefusedAndSymbolIndexKept) {
  FakeApp app;
  CUnitArrayDialog d;
  EXPECT_FALSE(OkWith(d, {{CUnitArrayDialog::kName, ""}}));
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Empty names are not allowed.  Please enter a name.");
  EXPECT_EQ(app.messages[0].caption, "Error");

  CUnitArray units;
  units.m_arrayValue = 3;
  units.m_arrayName = "Plan A";
  // This answer serves the first EditName. The nullptr after it stands for a user who cancels, and
  // serves the second.
  app.AnswerDialogs({[](DialogController& dlg) {
                       EXPECT_EQ(dlg.ControlText(CUnitArrayDialog::kSymbolSet), "3");
                       EXPECT_EQ(dlg.ControlText(CUnitArrayDialog::kName), "Plan A");
                       dlg.SetControlText(CUnitArrayDialog::kName, "Plan B");
                       dlg.PressOK();
                     },
                     nullptr});
  // EditName returns 1 when OK stored the name and 0 on Cancel.
  EXPECT_EQ(units.EditName(), 1);
  EXPECT_EQ(units.m_arrayName, "Plan B");
  EXPECT_EQ(units.m_arrayValue, 3);
  EXPECT_EQ(units.EditName(), 0);  // cancelled
  EXPECT_EQ(units.m_arrayName, "Plan B");
}

// --- units made and edited through Unit Data ----------------------------------------------

TEST(UnitDataEdits, NamesAreUniqueWithinOneUnitArray) {
  qor::testing::TwoVehicleDatabase fx;
  ASSERT_TRUE(fx.loaded);
  CUnitArray first;
  CUnitArray second;
  // Four answers serve three successful adds, because the second add uses two: the refused "Alpha"
  // and then "Bravo". The last add of this test finds no answer left, which counts as Cancel.
  fx.app.AnswerDialogs({Type({{CUnitDataDialog::kName, "Alpha"}}), Type({{CUnitDataDialog::kName, "Alpha"}}),
                        Type({{CUnitDataDialog::kName, "Bravo"}}),
                        Type({{CUnitDataDialog::kName, "Alpha"}})});
  // The result is the index of the new unit in its array, or -99 when none was made.
  EXPECT_EQ(first.AddUnitWithDialog(1, &fx.db), 0);
  // The same name again: refused with the message, and the dialog asks again.
  EXPECT_EQ(first.AddUnitWithDialog(1, &fx.db), 1);
  EXPECT_EQ(first.GetAt(1)->m_name, "Bravo");
  int refusals = 0;
  // Only the refusal text is counted, so other messages raised along the way do not disturb the
  // check.
  for (const auto& m : fx.app.messages) refusals += m.text == "This unit name has been used." ? 1 : 0;
  EXPECT_EQ(refusals, 1);
  // Another array may hold the name.
  EXPECT_EQ(second.AddUnitWithDialog(2, &fx.db), 0);
  const CUnit* made = second.GetAt(0);
  EXPECT_EQ(made->m_side, 2);
  ASSERT_EQ(made->m_path->GetSize(), 1);
  EXPECT_EQ(made->m_path->GetAt(0)->Orders().GetSize(), 2);  // held: a stop and the start time
  // Cancel creates nothing.
  EXPECT_EQ(first.AddUnitWithDialog(1, &fx.db), -99);
  EXPECT_EQ(first.GetSize(), 2);
}

TEST(UnitDataEdits, EditKeepsItsOwnNameAndAVehicleChangeRebuildsTheUnit) {
  qor::testing::TwoVehicleDatabase fx;
  ASSERT_TRUE(fx.loaded);
  CUnitArray units;
  for (const char* name : {"One", "Two"}) {
    auto u = std::make_unique<CUnit>(&fx.db, 0);
    u->m_name = name;
    u->SetSide(1);
    u->m_x = 20.0f;
    u->m_y = 30.0f;
    units.Add(std::move(u));
  }
  // Keeping its own name is accepted.
  fx.app.AnswerDialogs({Type({})});
  EXPECT_TRUE(units.EditUnitAt(0, &fx.db, nullptr));
  EXPECT_EQ(units.GetAt(0)->m_name, "One");

  // Another unit's name, then Cancel: the unit is as it was.
  fx.app.AnswerDialogs({Type({{CUnitDataDialog::kName, "Two"}}), nullptr});
  const CUnit* before = units.GetAt(0);
  EXPECT_FALSE(units.EditUnitAt(0, &fx.db, nullptr));
  // The pointer is compared, not just the name: a cancelled edit must leave the same object in the
  // array, not a rebuilt copy.
  EXPECT_EQ(units.GetAt(0), before);
  EXPECT_EQ(units.GetAt(0)->m_name, "One");

  // The team's vehicle: a new unit keeping the edited name, the side and the place.
  fx.app.AnswerDialogs({[](DialogController& d) {
    // The answer receives the base controller, and SelectRow belongs to the unit dialog. The
    // reference cast throws if some other dialog was opened.
    auto& data = dynamic_cast<CUnitDataDialog&>(d);
    data.SetControlText(CUnitDataDialog::kName, "One B");
    data.SelectRow(1);  // "Team"
    data.PressOK();
  }});
  ASSERT_TRUE(units.EditUnitAt(0, &fx.db, nullptr));
  // The vehicle change puts a new unit into slot 0, so it has to be fetched again. The pointer
  // taken earlier must not be used from here on.
  const CUnit* after = units.GetAt(0);
  EXPECT_EQ(after->m_vehicleIndex, 1);
  EXPECT_EQ(after->m_name, "One B");
  EXPECT_EQ(after->m_side, 1);
  EXPECT_EQ(after->m_x, 20.0f);
  EXPECT_EQ(after->m_y, 30.0f);
  // The capability comes with the new vehicle, which shows that the unit was rebuilt and not
  // merely given another index.
  EXPECT_NE(after->m_capabilities->FindCapability(qor::vcap::kDismount), nullptr);

  // Chosen from the list.
  fx.app.AnswerChoices({1});
  fx.app.AnswerDialogs({Type({{CUnitDataDialog::kName, "Two B"}})});
  EXPECT_TRUE(units.EditUnit(&fx.db, nullptr));
  EXPECT_EQ(units.GetAt(1)->m_name, "Two B");
}

}  // namespace
