/*
 * Runs a table of small scenarios against one company with mixed children and checks, as text,
 * which nodes answered and in what order. Every row gets a freshly built scene, changes it where
 * needed, calls the company and flattens the outcome to a string, so order, counts and sentinel
 * values are compared together. The helpers turn child lists, unit lookups and met/examined counts
 * into that text. The expected order differs by operation: some walks take the company's own
 * elements first, others its platoons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/forces/hierarchy_company.h"
#include "model/orders/formation_order.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/condition_callback_unit.h"
#include "tests/model/forces/company_fixtures.h"

namespace {

using qor::testing::CompanyUnits;

// An order that logs the node it ticks on.
class LogOrder : public CUnitOrder {
 public:
  explicit LogOrder(std::vector<std::string>* log) : m_log(log) {}
  int Tick(CHierarchyPlatoon* platoon, const qor::OrderServices&) override {
    // The name comes from the node passed to the tick, not from the list the order was added to,
    // so an order ticked on the wrong node shows up in the log.
    m_log->push_back(platoon->m_name);
    return 1;
  }
  // Borrowed, not owned: the vector belongs to the row that adds the orders and must outlive the
  // last tick.
  std::vector<std::string>* m_log;
};

std::string Names(const qor::HierarchyChildren& list) {
  std::string out;
  for (const auto& child : list) {
    // Children that are not elements, such as platoons, are skipped silently, so the text alone
    // does not prove that a list holds none of them.
    if (const auto* e = dynamic_cast<const CHierarchyElement*>(child.get()))
      out += (out.empty() ? "" : ",") + e->m_name;
  }
  return out;
}

// The nodes that asked for units, in order: the owner of each unit looked up,
// repeats merged.
std::string NodesAsking(CompanyUnits& s) {
  // Indexed by unit number, so it must be kept in step with the fixture: a unit moved to another
  // node there needs its entry changed here.
  const char* owner[] = {"1 Plt", "1 Plt", "A Co", "2 Plt", "2 Plt", "A Co"};
  std::string out;
  std::string last;
  for (int u : s.fake.lookedUp) {
    const std::string node = u >= 0 && u < 6 ? owner[u] : "?";
    // Merges neighbours only. Lookups 0, 1, 3, 4, 2, 5 give "1 Plt,2 Plt,A Co", while 2, 0, 5
    // would give "A Co,1 Plt,A Co", exposing own units asked on both sides of a platoon.
    if (node != last) out += (out.empty() ? "" : ",") + node;
    last = node;
  }
  return out;
}

std::string Meeting(CompanyUnits& s, int test, bool stopAtMet, bool stopAtFailure) {
  qor::UnitTestContext c;
  c.units = &s.fake;
  c.db = &s.base.db;
  int examined = 0;
  // Both numbers matter: the met count gives the answer, and the examined count shows how far the
  // walk went before a stop flag ended it.
  const int met = s.co->CountUnitsMeeting(test, stopAtMet, stopAtFailure, c, &examined);
  return std::to_string(met) + " of " + std::to_string(examined);
}

// Which node answers, in which order, and how the company combines the
// answers; the stray company child is never visited (else counts would
// include unit 1 twice).
TEST(CompanyWalks, OwnAndPlatoonAnswersCombine) {
  // The expected text must match exactly, including separators and the trailing ones some rows
  // leave.
  struct Row {
    const char* what;
    std::function<std::string(CompanyUnits&)> run;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"FindUnit sees own elements only",
       [](CompanyUnits& s) {
         int platoon = 0;
         const int inPlatoon = s.co->FindUnitInPlatoons(4, 0, &platoon);
         // Saved as text before the next call overwrites platoon. Unit 4 is the second element
         // (index 1) of the child at index 2, hence "1@2".
         const std::string a = std::to_string(inPlatoon) + "@" + std::to_string(platoon);
         const int own = s.co->FindUnitInPlatoons(5, 0, &platoon);
         // Unit 5 is the company's own child at index 3. The platoon index reads -99 although the
         // earlier call left 2 in it, so the call must reset it for an own element.
         return std::to_string(s.co->FindUnit(4, 0)) + " " + a + " " + std::to_string(own) + "@" +
                std::to_string(platoon);
       },
       "-99 1@2 3@-99"},
      {"units counted: own plus platoons",
       [](CompanyUnits& s) {
         // A capability of 0 filters nothing, so all six units count; the dismount flag leaves the
         // two teams, units 2 and 4.
         return std::to_string(s.co->CountUnitsWithCapability(0, &s.fake, &s.base.db, false)) + " " +
                std::to_string(
                    s.co->CountUnitsWithCapability(qor::bos::kDismount, &s.fake, &s.base.db, false));
       },
       "6 2"},
      {"BOS flags ORed",
       [](CompanyUnits& s) { return std::to_string(s.co->GetBosFlags(&s.fake, &s.base.db)); }, "9"},
      {"combat strength summed",
       [](CompanyUnits& s) { return std::to_string(s.co->GetCombatStrength(&s.fake, &s.base.db)); },
       "6.000000"},
      {"destroyed in platoon 2, whole walk",
       [](CompanyUnits& s) {
         s.Unit(4).m_destroyed = 1;
         return Meeting(s, qor::unit_test::kDestroyed, false, false);
       },
       "1 of 6"},
      {"stop at the first met: own answer ends the walk",
       [](CompanyUnits& s) {
         // Unit 2 belongs to HQ, the first of the company's own elements, so the walk ends after a
         // single unit.
         s.Unit(2).m_destroyed = 1;
         return Meeting(s, qor::unit_test::kDestroyed, true, false);
       },
       "1 of 1"},
      {"stop at the first failure: after own and the first platoon",
       [](CompanyUnits& s) { return Meeting(s, qor::unit_test::kDestroyed, false, true); }, "0 of 2"},
      {"passengers: own first, then platoons",
       [](CompanyUnits& s) {
         qor::HierarchyChildren list;
         const int n = s.co->CollectPassengers(&list, &s.fake, true, 0);
         return std::to_string(n) + " " + Names(list);
       },
       "2 HQ,E4"},
      {"call-back units: own, then platoons",
       [](CompanyUnits& s) {
         qor::ObArray<CConditionCallBackUnit> list;
         s.co->AddCallbackUnits(&list, 1, &s.fake, &s.base.db);
         std::string out;
         // The indices are single digits, so no separator is needed: 2 and 5 are the company's
         // own, then 0, 1 and 3, 4 come from the platoons.
         for (const auto& u : list) out += std::to_string(u->m_unitIndex);
         return out;
       },
       "250134"},
      {"elements moved out: own, then each platoon's; the stray stays",
       [](CompanyUnits& s) {
         qor::HierarchyChildren list;
         const int left = s.co->MoveElementsTo(&list);
         return std::to_string(left) + " " + Names(list);
       },
       "1 HQ,XO,E0,E1,E3,E4"},
      {"all platoons deleted: their elements, then own, released",
       [](CompanyUnits& s) {
         qor::HierarchyChildren list;
         // The order is the reverse of the move above: platoon elements come before HQ and XO. The
         // stray goes too, since no child remains, yet its S1 is not handed over.
         s.co->DeleteAllPlatoons(&list);
         return std::to_string(s.co->GetChildCount()) + " " + Names(list);
       },
       "0 E0,E1,E3,E4,HQ,XO"},
      {"recall possible through a platoon, not while locked",
       [](CompanyUnits& s) {
         const int before = s.co->CanRecallDetached();
         s.Named("E3").m_detached = 1;
         const int after = s.co->CanRecallDetached();
         // E3 is still detached here, so the final 0 comes from the lock text alone.
         s.co->m_lockText = "Locked No Input";
         return std::to_string(before) + std::to_string(after) + std::to_string(s.co->CanRecallDetached());
       },
       "010"},
      {"descriptions: own elements' lines, then each platoon's",
       [](CompanyUnits& s) {
         std::vector<std::string> lines;
         s.co->ListElementDescriptions(&s.fake, &s.base.db, &lines);
         std::string out;
         for (const auto& line : lines) out += line + "|";
         return out;
       },
       "\t\t(Team)|\t\t(Tank)|1 Plt\t\t(Platoon)|2 Plt\t\t(Platoon)|"},
      {"collected in a rectangle: platoons, the company, neither",
       [](CompanyUnits& s) {
         s.Named("E0").m_platoonLeaderCapable = 1;
         s.Named("E0").m_rank = 0;
         s.Named("XO").m_companyCommandCapable = 1;
         s.Named("XO").m_rank = 0;
         s.co->ElectLeaders(&s.array, &s.fake);
         std::string out;
         // The first entry spells out std::pair so that the bare braces after it can take its
         // type. The rectangle reaches 65 and the farthest unit stands at 60, so position excludes
         // nobody.
         for (auto [platoons, company] : {std::pair{true, false}, {false, true}, {false, false}})
           out +=
               std::to_string(s.co->CollectInRect(0, 0, 65, 65, platoons, company, &s.fake)->GetSize()) + " ";
         return out;
       },
       "3 9 0 "},
      {"reset: orders go, the path is kept and starts at the leader",
       [](CompanyUnits& s) {
         s.Named("XO").m_companyCommandCapable = 1;
         s.Named("XO").m_rank = 0;
         s.co->ElectLeaders(&s.array, &s.fake);
         s.co->m_orders->AddOrder(std::make_unique<CUOrdCompanyFormation>("Line"));
         s.co->m_path->Add(std::make_unique<CNode>(100.0f, 100.0f, nullptr));
         s.co->m_path->Add(std::make_unique<CNode>(200.0f, 100.0f, nullptr));
         s.co->ResetOrders(s.services, nullptr);
         // The leader XO stands at x = 60, so the first node moves there from 100 while the node
         // count stays 2.
         const CNode* first = s.co->m_path->GetAt(0);
         return std::to_string(s.co->m_path->GetSize()) + " " + std::to_string(std::lround(first->m_x)) +
                " " + (s.co->GetFormationOrder() ? "formation" : "none");
       },
       "2 60 none"},
      {"order tick: platoons first, then own",
       [](CompanyUnits& s) {
         std::vector<std::string> log;
         // Orders are added company first and "1 Plt" last, the opposite of the expected ticks, so
         // the result cannot come from insertion order. The cast gives the list one common pointer
         // type.
         for (CHierarchyPlatoon* node : {static_cast<CHierarchyPlatoon*>(s.co), s.p2, s.p1})
           node->m_orders->Add(std::make_unique<LogOrder>(&log));
         s.co->OrdersTick(s.services);
         return log[0] + "," + log[1] + "," + log[2];
       },
       "1 Plt,2 Plt,A Co"},
      {"post-step: platoons first, then own",
       [](CompanyUnits& s) {
         s.co->PostTick(s.services);
         // Relies on lookedUp being empty until the post-step, which holds because the scene is
         // new and nothing before this call asks for a unit.
         return NodesAsking(s);
       },
       "1 Plt,2 Plt,A Co"},
      {"carriers: own first, then platoons, their cargo kinds ORed",
       [](CompanyUnits& s) {
         qor::HierarchyChildren list;
         // Starts at zero because the platoons' kinds are combined into it by OR.
         int kinds = 0;
         const int n = s.co->CollectCarriers(&list, &s.fake, &s.base.db, &kinds);
         return std::to_string(n) + " " + Names(list) + " " + std::to_string(kinds);
       },
       "4 XO,E0,E1,E3 4"},
      {"a condition: own units and every platoon's",
       [](CompanyUnits& s) {
         // Condition 1: no team on foot; teams are units 2 (own) and 4 (platoon 2).
         std::string out = std::to_string(s.co->AllUnitsSatisfy(&s.fake, &s.base.db, 1));
         // Taking HQ's team out is not enough, as the team in "2 Plt" still breaks the condition.
         // Once unit 4 is destroyed as well, the answer turns to 1, so neither detached nor
         // destroyed teams count.
         s.Named("HQ").m_detached = 1;
         out += std::to_string(s.co->AllUnitsSatisfy(&s.fake, &s.base.db, 1));
         s.Unit(4).m_destroyed = 1;
         return out + std::to_string(s.co->AllUnitsSatisfy(&s.fake, &s.base.db, 1));
       },
       "001"},
      {"suppression widths summed: four tanks of 6, two teams of 2",
       [](CompanyUnits& s) { return std::to_string(s.co->SumUnitValue(&s.fake, &s.base.db, -99, -99)); },
       "28.000000"},
      {"list lines: own elements, then each platoon's list text",
       [](CompanyUnits& s) {
         std::vector<std::string> lines;
         s.co->ListElementDescriptions(&s.fake, &s.base.db, &lines);
         std::string out;
         // The bar marks where each line ends, so an empty or missing line would show. HQ and XO
         // give one line each, and a platoon gives a single line for itself instead of one per
         // element.
         for (const std::string& line : lines) out += line + "|";
         return out;
       },
       "\t\t(Team)|\t\t(Tank)|1 Plt\t\t(Platoon)|2 Plt\t\t(Platoon)|"},
  };
  for (const Row& row : rows) {
    // Built inside the loop because rows destroy units, detach elements and delete platoons; a
    // shared scene would make results depend on row order.
    CompanyUnits scene;
    EXPECT_EQ(row.run(scene), row.expected) << row.what;
  }
}

}  // namespace
