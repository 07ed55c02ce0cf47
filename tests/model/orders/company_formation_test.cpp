#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_company.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/node_array.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/forces/platoon_fixtures.h"

namespace {

constexpr float kPi = 3.14159265f;

// The line rule with the sub-platoons' extents given by name.
class Lines : public CUOrdCompanyFormation {
 public:
  struct Extent {
    float radius, halfWidth, depth;
  };
  int String(const std::vector<CHierarchyPlatoon*>& combat, const std::vector<CHierarchyPlatoon*>& admin,
             CHierarchyCompany* company) {
    return StringSubPlatoons(
        &formation, &combat, &admin, company,
        [&](CHierarchyPlatoon* sub, const std::string&, int, float* r, float* b, float* d) {
          auto it = extents.find(sub->m_name);
          if (it == extents.end()) return false;
          *r = it->second.radius;
          *b = it->second.halfWidth;
          *d = it->second.depth;
          return true;
        });
  }
  std::pair<float, float> At(int i) const { return {m_places.GetAt(i)->m_x, m_places.GetAt(i)->m_y}; }
  CFormationCompanyTemplate formation;
  std::map<std::string, Extent> extents;
};

struct Subs {
  explicit Subs(const std::vector<std::string>& names) {
    company.m_spacing = 10;
    for (const std::string& n : names) {
      auto p = std::make_unique<CHierarchyPlatoon>();
      p->m_name = n;
      list.push_back(p.get());
      company.AdoptChild(std::move(p));
    }
  }
  CHierarchyCompany company;
  std::vector<CHierarchyPlatoon*> list;
};

TEST(CompanyLines, StrungByHalfLengthsAndPushedClear) {
  // A's half length 2 (half its depth on a line running ahead), B's 1:
  // B stands 3 ahead of A. C stands 1 further on, inside B's radius of 3,
  // and is pushed on by it.
  Subs subs({"A", "B", "C"});
  Lines lines;
  lines.formation.m_combatLineX[1] = 1;  // line 1 starts one spacing right
  for (int i = 0; i < 3; ++i) lines.formation.m_combatSlotLine[size_t(i)] = 1;
  lines.extents = {{"A", {1, 1, 4}}, {"B", {3, 1, 2}}, {"C", {1, 1, 2}}};
  ASSERT_EQ(lines.String(subs.list, {}, &subs.company), 1);
  ASSERT_EQ(lines.m_places.GetSize(), 3);
  EXPECT_EQ(lines.At(0), (std::pair{10.0f, 0.0f}));
  EXPECT_EQ(lines.At(1), (std::pair{10.0f, 3.0f}));
  EXPECT_EQ(lines.At(2), (std::pair{10.0f, 8.0f})) << "5, pushed by B's radius";
  const auto* b = dynamic_cast<const CUOrdCompanyFormationPlace*>(lines.m_places.GetAt(1));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_line, 1);
  EXPECT_EQ(b->m_radius, 3.0f);
  EXPECT_EQ(b->m_admin, 0);

  // Stacked the other way: the first takes the last's position.
  Lines stacked;
  stacked.formation = lines.formation;
  stacked.formation.m_combatLineStackOpposite[1] = 1;
  stacked.extents = lines.extents;
  stacked.String(subs.list, {}, &subs.company);
  EXPECT_EQ(stacked.At(0), (std::pair{10.0f, 8.0f}));
  EXPECT_EQ(stacked.At(1), (std::pair{10.0f, 3.0f}));
  EXPECT_EQ(stacked.At(2), (std::pair{10.0f, 0.0f}));
}

TEST(CompanyLines, DirectionsGroupsAndSlotsThatNameNoLine) {
  Subs subs({"A", "B", "C", "D"});
  Lines lines;
  lines.formation.m_combatLineDirection[0] = kPi / 2 + 2 * kPi;  // across, after wrapping
  lines.formation.m_combatSlotLine[2] = 10;                      // names no line: no place
  lines.formation.m_adminLineY[3] = -2;
  lines.formation.m_adminLineDirection[3] = kPi / 4;  // neither along nor across: the radius
  lines.formation.m_adminSlotLine = {3, 3};
  lines.formation.m_adminLineStackOpposite[3] = 1;
  lines.formation.m_combatLineStackOpposite[3] = 1;  // not the admin group's
  lines.extents = {{"A", {9, 4, 1}}, {"B", {1, 2, 1}}, {"C", {1, 1, 1}}, {"D", {2, 1, 1}}};
  // "X" cannot be measured: it stays on the point with line 0.
  auto x = std::make_unique<CHierarchyPlatoon>();
  x->m_name = "X";
  CHierarchyPlatoon* unmeasured = x.get();
  subs.company.AdoptChild(std::move(x));
  ASSERT_EQ(
      lines.String({subs.list[0], subs.list[1], subs.list[2]}, {subs.list[3], unmeasured}, &subs.company), 1);
  ASSERT_EQ(lines.m_places.GetSize(), 4);
  EXPECT_EQ(lines.m_places.GetAt(0)->m_elementName, "A");
  EXPECT_EQ(lines.m_places.GetAt(1)->m_elementName, "B");
  EXPECT_NEAR(lines.At(1).first, 2.0f + 1.0f + 9.0f, 1e-4f) << "half widths, then pushed by A's radius";
  EXPECT_NEAR(lines.At(1).second, 0.0f, 1e-4f);
  EXPECT_EQ(lines.m_places.GetAt(2)->m_elementName, "D");
  EXPECT_EQ(lines.m_places.GetAt(2)->m_admin, 1);
  EXPECT_EQ(lines.m_places.GetAt(3)->m_elementName, "X");
  EXPECT_EQ(lines.At(2), (std::pair{0.0f, -20.0f})) << "admin line 3, alone on it";
  EXPECT_EQ(lines.At(3), (std::pair{0.0f, 0.0f}));
  EXPECT_EQ(dynamic_cast<const CUOrdCompanyFormationPlace*>(lines.m_places.GetAt(3))->m_line, 0);

  // Without combat platoons the admin ones take the combat lines as combat places.
  Lines only;
  only.extents = lines.extents;
  only.String({}, {subs.list[3]}, &subs.company);
  ASSERT_EQ(only.m_places.GetSize(), 1);
  EXPECT_EQ(only.m_places.GetAt(0)->m_admin, 0);
}

TEST(CompanyLines, SubFormationsTooSmallToMoveAtTheirOffsetAreStillPushedClear) {
  // Each sub-formation's extent is a millionth of a unit's float step at
  // the line's offset of 500 spacings: adding it changes nothing there.
  Subs subs({"A", "B", "C"});
  Lines lines;
  lines.formation.m_combatLineX[0] = 500;
  lines.formation.m_combatLineY[0] = -300;
  lines.formation.m_combatLineDirection[0] = 1.0f;  // neither along nor across: the radius
  for (int i = 0; i < 3; ++i) lines.formation.m_combatSlotLine[size_t(i)] = 0;
  for (const char* name : {"A", "B", "C"}) lines.extents[name] = {1e-15f, 1e-15f, 1e-15f};
  ASSERT_EQ(lines.String(subs.list, {}, &subs.company), 1);
  ASSERT_EQ(lines.m_places.GetSize(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::isfinite(lines.At(i).first) && std::isfinite(lines.At(i).second)) << i;
    EXPECT_NEAR(lines.At(i).first, 5000.0f, 1.0f) << i;
    EXPECT_NEAR(lines.At(i).second, -3000.0f, 1.0f) << i;
  }
  EXPECT_NE(lines.At(1), lines.At(0)) << "pushed off the first";
}

// A company of two platoons "1st" (units 0 and 1) and "2nd" (2 and 3) of
// PlatoonUnits, each laid out as a column of two, strung behind each other.
struct CompanyScene {
  CompanyScene() {
    column.m_name = "Column";
    column.m_combatY[1] = -1;
    coy.m_name = "Coy Column";
    coy.m_combatLineDirection[0] = kPi;
    coy.m_combatSlotFormation[0] = coy.m_combatSlotFormation[1] = "Column";
    templates.Add(std::make_unique<CFormationPlatoonTemplate>());
    templates.GetAt(0)->CopyFrom(&column);
    templates.Add(std::make_unique<CFormationCompanyTemplate>());
    templates.GetAt(1)->CopyFrom(&coy);
    p.fake.templates = &templates;
    company.m_spacing = 10;
    company.m_name = "A Coy";
    for (int s = 0; s < 2; ++s) {
      auto sub = std::make_unique<CHierarchyPlatoon>();
      sub->m_name = s == 0 ? "1st" : "2nd";
      sub->m_spacing = 5;
      for (int i = 0; i < 2; ++i) sub->AddChild(std::make_unique<CHierarchyElement>(p.Element(2 * s + i)));
      company.AdoptChild(std::move(sub));
    }
    services.units = &p.fake;
    services.db = &p.base.db;
    services.map = &map;
  }
  qor::testing::PlatoonUnits p;
  CQorGameMap map;
  CFormationPlatoonTemplate column;
  CFormationCompanyTemplate coy;
  CFormationTemplateArray templates;
  CHierarchyCompany company;
  qor::OrderServices services;
};

TEST(CompanyFormation, MeasuredAndPlacedThroughItsPlatoons) {
  CompanyScene s;
  std::vector<CHierarchyPlatoon*> combat, admin;
  qor::SortSubPlatoons(&s.company, &s.p.fake, &s.p.base.db, &combat, &admin);
  ASSERT_EQ(combat.size(), 2u);
  std::vector<CUnit*> noUnits;
  CHierarchyPlatoon noElements;

  // Each column: places 2.5 ahead and behind its centre, so half length
  // 1.25; the second stands 2.5 behind the first, inside its radius, and
  // is pushed to 5.
  float r, w, d;
  CUOrdCompanyFormation measuring("Coy Column");
  ASSERT_EQ(measuring.MeasureCompanyTemplate(&noUnits, &noUnits, &noElements, &noElements, &admin, &combat,
                                             &s.company, &s.p.fake, &s.coy, &s.p.base.db, &r, &w, &d),
            1);
  EXPECT_NEAR(d, 2.5f + 2.5f, 1e-4f) << "the first column, 2.5 ahead of the centre, and its depth";
  EXPECT_TRUE(s.company.GetPlatoon(0)->m_orders->IsEmpty()) << "measuring changes no platoon";

  s.company.m_path->ResetToPoint(100.0f, 100.0f, false);
  CUOrdCompanyFormation* order =
      static_cast<CUOrdCompanyFormation*>(s.company.m_orders->SetFormationFromTemplate(&s.coy));
  ASSERT_EQ(
      order->PlaceCompanyFromTemplate(&noUnits, &noUnits, &noElements, &noElements, &admin, &combat, 0, 0,
                                      &s.company, &s.coy, s.services, false, 0, 100.0f, 100.0f, 0.0f),
      1);
  // Placing takes each platoon's extent from its own new order, whose places
  // are not centred: depth and radius 5, so the second column is pushed to
  // 10 behind the first. Deployment: the units stand on their places.
  // The platoons are strung in the order of their ranks.
  const bool firstAhead = combat[0]->m_name == "1st";
  const float ahead[] = {105.0f, 100.0f}, behind[] = {95.0f, 90.0f};
  for (int k = 0; k < 4; ++k) {
    const float* ys = (k < 2) == firstAhead ? ahead : behind;
    EXPECT_NEAR(s.p.Unit(k).m_x, 100.0f, 1e-4f) << k;
    // In "2nd" the dismount (unit 2) ranks below the attack vehicle (unit 3).
    const int inColumn = k < 2 ? k : 3 - k;
    EXPECT_NEAR(s.p.Unit(k).m_y, ys[inColumn], 1e-4f) << k;
  }
  const CHierarchyPlatoon* second = s.company.FindChildPlatoon("2nd");
  ASSERT_NE(second->GetFormationOrder(), nullptr);
  EXPECT_EQ(second->GetFormationOrder()->m_formationName, "Column");
  EXPECT_NEAR(second->m_path->GetAt(0)->m_y, firstAhead ? 95.0f : 105.0f, 1e-4f)
      << "the company's path moved to its place";
  EXPECT_NE(s.company.m_orders->FindByMask(0x4001), nullptr) << "the company stops";

  // The builder measures the platoons without giving them formations.
  CompanyScene b;
  b.p.base.app.State().builder = true;
  combat.clear();
  admin.clear();
  qor::SortSubPlatoons(&b.company, &b.p.fake, &b.p.base.db, &combat, &admin);
  qor::SubPlatoonLists lists;
  CUOrdCompanyFormation builderOrder("Coy Column");
  ASSERT_EQ(
      builderOrder.BuildCompanyPlacesApplied(&b.coy, &combat, &admin, &lists, &b.company, b.services, 0), 1);
  EXPECT_EQ(builderOrder.m_places.GetSize(), 2);
  EXPECT_TRUE(lists.combat.empty());
  EXPECT_EQ(b.company.GetPlatoon(0)->GetFormationOrder(), nullptr);
}

}  // namespace
