// Operations asked of a whole side or a company reach every platoon below:
// a side of two companies with platoons and loose elements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/sprite.h"
#include "model/forces/hierarchy_company.h"
#include "model/orders/formation_order.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/forces/company_fixtures.h"

namespace {

using qor::testing::CompanyUnits;

// A suppress order that logs the node it is ticked for and keeps running.
class LoggingSuppress : public CUnitOrder {
 public:
  // The order keeps only the pointer, so the log must exist whenever a node holding the order is
  // ticked. In the test below the log is destroyed before the tree, which works because nothing
  // but Tick touches it.
  explicit LoggingSuppress(std::vector<std::string>* log) : m_log(log) {}
  int Tick(CHierarchyPlatoon* node, const qor::OrderServices&) override {
    m_log->push_back(node->m_name);
    return 1;
  }
  int TypeMask() const override { return qor::order_type::kSuppress; }
  std::vector<std::string>* m_log;
};

// Units 0, 1, 3 and 5 are tanks (two weapons of 200 at penetration 3 or
// more), 2 and 4 teams. The side: element L (0) under the root; company A
// with element A1 (1) and platoon "A 1" (3, 2); company B with element B1
// (4) and platoon "B 1" (5).
struct TwoCompanies {
  // The side's children end up as element "L" at 0, company A at 1 and company B at 2, so a walk
  // in child order meets A before B.
  TwoCompanies() {
    side.m_name = "Side";
    side.AddChild(CompanyUnits::Element("L", 0));
    a = AddCompany("A", 1, "A 1", {3, 2});
    b = AddCompany("B", 4, "B 1", {5});
  }
  // Builds the company completely, own element first and then the platoon, before the side takes
  // ownership. The returned pointer is borrowed and stays good only as long as the side keeps the
  // company.
  CHierarchyCompany* AddCompany(const std::string& name, int own, const std::string& platoon,
                                const std::vector<int>& units) {
    auto company = std::make_unique<CHierarchyCompany>();
    company->m_name = name;
    company->AddChild(CompanyUnits::Element(name + "1", own));
    auto p = std::make_unique<CHierarchyPlatoon>();
    p->m_name = platoon;
    // The unit number goes into the name, so platoon "A 1" with units {3, 2} holds "A 1 E3"
    // followed by "A 1 E2". The tests look elements up by these names.
    for (int u : units) p->AddChild(CompanyUnits::Element(platoon + " E" + std::to_string(u), u));
    company->AdoptChild(std::move(p));
    // Fetched before the move, because the unique_ptr is null once the side has adopted the
    // company.
    CHierarchyCompany* raw = company.get();
    side.AdoptCompany(std::move(company));
    return raw;
  }
  CompanyUnits s;
  CHierarchyArray side;
  CHierarchyCompany* a = nullptr;
  CHierarchyCompany* b = nullptr;
};

TEST(HierarchyForwarding, SumsReachEveryPlatoon) {
  TwoCompanies t;
  struct Case {
    const char* node;
    // Companies and the side are held as plain platoon pointers, so one call through the base has
    // to give each kind of node its own total.
    const CHierarchyPlatoon* at;
    float sum;
    int weapons;
  };
  // A tank adds 2 weapons of 200, which is 400, and a team adds nothing. Company A has tanks 1 and
  // 3, giving 800 and 4 weapons; company B has tank 5, giving 400 and 2. The side adds tank 0 of
  // its own: 400 + 800 + 400 = 1600 with 8 weapons.
  const Case cases[] = {{"company A: its element and its platoon's", t.a, 800.0f, 4},
                        {"company B", t.b, 400.0f, 2},
                        {"the side: its element and both companies", &t.side, 1600.0f, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    int count = 0;
    EXPECT_FLOAT_EQ(c.at->SumWeaponValue(0, 3, &t.s.fake, &t.s.base.db, &count), c.sum);
    EXPECT_EQ(count, c.weapons);
  }
}

TEST(HierarchyForwarding, PendingOrdersReachTheCompaniesBeforeTheSidesOwn) {
  TwoCompanies t;
  std::vector<std::string> log;
  // The orders are added to the side, B, A and then "A 1", which is nearly the reverse of the
  // expected log. The order of the log can therefore only come from the walk through the tree.
  t.side.m_orders->Add(std::make_unique<LoggingSuppress>(&log));
  t.b->m_orders->Add(std::make_unique<LoggingSuppress>(&log));
  t.a->m_orders->Add(std::make_unique<LoggingSuppress>(&log));
  t.side.FindPlatoon("A 1")->m_orders->Add(std::make_unique<LoggingSuppress>(&log));
  t.side.TickSuppressOrder(t.s.services);
  // An assertion and not an expectation, since back() and end() - 1 below need a log that isn't
  // empty.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log.back(), "Side") << "the side's own order last";
  // Within company A the platoon comes before the company's own order, and A is finished before B
  // starts.
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.end() - 1),
            (std::vector<std::string>{"A 1", "A", "B"}));
}

TEST(HierarchyForwarding, RemovingElementsByVehicleFlags) {
  TwoCompanies t;
  // Counts 3 children of the side, 2 of company A and 2 of platoon "A 1", 7 together. Company B is
  // left out of the sum.
  const int before =
      t.side.GetChildCount() + t.a->GetChildCount() + t.side.FindPlatoon("A 1")->GetChildCount();
  t.side.RemoveElementsWithoutBos(0, &t.s.fake, &t.s.base.db);
  EXPECT_EQ(t.side.GetChildCount() + t.a->GetChildCount() + t.side.FindPlatoon("A 1")->GetChildCount(),
            before)
      << "no flags asked: nothing removed";
  // Tanks 0, 1 and 3 go at each level checked: under the side, in a company and in a company's
  // platoon. Teams 2 and 4 stay.
  t.side.RemoveElementsWithoutBos(qor::bos::kDismount, &t.s.fake, &t.s.base.db);
  EXPECT_EQ(t.side.FindElementByLabel("L"), nullptr);
  EXPECT_EQ(t.side.FindElementByLabel("A1"), nullptr);
  EXPECT_EQ(t.side.FindElementByLabel("A 1 E3"), nullptr) << "a company's platoon is reached";
  EXPECT_NE(t.side.FindElementByLabel("A 1 E2"), nullptr);
  EXPECT_NE(t.side.FindElementByLabel("B1"), nullptr);
}

// The elements' unit indices of the side, in the walk order of the names.
std::vector<int> UnitIndices(const CHierarchyArray& side, const std::vector<std::string>& names) {
  std::vector<int> out;
  for (const std::string& n : names) {
    const CHierarchyElement* e = side.FindElementByLabel(n);
    // A missing name yields -1 instead of being skipped, so the results stay lined up with the
    // names and a mismatch shows at its own position.
    out.push_back(e ? e->m_unitIndex : -1);
  }
  return out;
}

// Renumbering lowers each index that is equal to or above the removed one and leaves the elements
// in the tree. With unit 2 removed, 3 becomes 2, 4 becomes 3 and 5 becomes 4, while 2 itself
// becomes 1; 0 and 1 keep their numbers.
TEST(HierarchyForwarding, RenumberingReachesCompaniesOnlyForTheSidesOwnList) {
  const std::vector<std::string> names = {"L", "A1", "A 1 E3", "A 1 E2", "B1", "B 1 E5"};
  struct Case {
    const char* name;
    int side;
    std::vector<int> after;
  };
  const Case cases[] = {
      {"another side's list changes nothing", 1, {0, 1, 3, 2, 4, 5}},
      {"the side's own list: the removed one and those after it move down", 0, {0, 1, 2, 1, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Renumbering changes the tree in place, so each case starts from a fresh one.
    TwoCompanies t;
    t.side.RenumberAfterUnitRemoved(2, 0, c.side);
    EXPECT_EQ(UnitIndices(t.side, names), c.after);
  }
}

TEST(HierarchyForwarding, ReleasingGraphicsReachesEveryPlatoonAndCompany) {
  TwoCompanies t;
  CHierarchyPlatoon* platoon = t.side.FindPlatoon("A 1");
  ASSERT_NE(platoon, nullptr);
  // One node of each kind: the side itself, a company and a platoon inside the other company. The
  // release is asked of the side alone, so the other two show that it travels down.
  const std::vector<CHierarchyPlatoon*> nodes = {&t.side, t.b, platoon};
  for (CHierarchyPlatoon* node : nodes) {
    // Each field is first given a value that differs from its released state; otherwise the checks
    // after the release would pass even if nothing had been done.
    node->m_mainSprite = std::make_unique<CSprite>();
    node->m_setupLockMarker = std::make_unique<CSprite>();
    node->m_formationSprite = std::make_unique<CSprite>();
    node->m_formationSpriteName = "Node Formation Wedge Red";
    node->m_symbolsLoaded = 1;
  }
  EXPECT_TRUE(t.side.ReleaseGraphics());
  for (const CHierarchyPlatoon* node : nodes) {
    SCOPED_TRACE(node->m_name);
    EXPECT_FALSE(node->m_mainSprite);
    EXPECT_FALSE(node->m_setupLockMarker);
    EXPECT_FALSE(node->m_formationSprite);
    EXPECT_TRUE(node->m_formationSpriteName.empty());
    EXPECT_EQ(node->m_symbolsLoaded, 0) << "built again when next drawn";
  }
}

TEST(HierarchyForwarding, AreaFormationsAndTheirMenuKeys) {
  struct Case {
    const char* formation;  // nullptr: none
    bool area;
    int none, sbf, positionArea, other;  // IsAreaFormationSelected with -1, -99, -88, 5
  };
  const Case cases[] = {
      {nullptr, false, 1, 0, 0, 0},
      {"Wedge", false, 0, 0, 0, 0},
      {".SBF/Defense.", true, 0, 1, 0, 0},
      {".Position Area.", true, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formation ? c.formation : "none");
    CHierarchyPlatoon p;
    // A platoon's formation is held as an order in its list, so leaving the order out is how the
    // "none" case is made.
    if (c.formation) p.m_orders->Add(std::make_unique<CUOrdPlatoonFormation>(c.formation));
    EXPECT_EQ(p.HasAreaFormation(), c.area);
    // Code -1 asks for no formation at all, so an ordinary one such as "Wedge" answers 0 to it and
    // to the two area codes as well. The area formations answer 1 to just their own code, -99 or
    // -88.
    EXPECT_EQ(p.IsAreaFormationSelected(-1, nullptr), c.none);
    EXPECT_EQ(p.IsAreaFormationSelected(-99, nullptr), c.sbf);
    EXPECT_EQ(p.IsAreaFormationSelected(-88, nullptr), c.positionArea);
    EXPECT_EQ(p.IsAreaFormationSelected(5, nullptr), c.other);
  }
}

}  // namespace
