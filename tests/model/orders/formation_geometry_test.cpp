/*
 * Checks how formation orders turn units into places and how those places are then measured,
 * turned, hit-tested and matched to marker pieces. Template offsets are multiplied by the
 * platoon's spacing and stay relative to a centre, while area formations yield map coordinates
 * straight away; both end in m_places, which the measuring methods read. Units and elements travel
 * as parallel lists, and combat places come before admin ones. x grows to the east and y to the
 * north, with angles in radians clockwise from north.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/holes_component.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_support.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

constexpr float kPi = 3.14159265f;

// A platoon of n elements "E0".. with a unit each; element `leader` leads.
struct Group {
  // The element and the unit at one index belong together, so both lists must grow in step. A
  // leader of -1 matches no index. The vector owned keeps the units alive, so a test may null an
  // entry of units without freeing anything.
  explicit Group(int n, int leader = -1) {
    for (int k = 0; k < n; ++k) {
      auto e = std::make_unique<CHierarchyElement>();
      e->m_name = "E" + std::to_string(k);
      e->m_isLeader = k == leader;
      elements.AddChild(std::move(e));
      owned.push_back(std::make_unique<CUnit>());
      units.push_back(owned.back().get());
    }
  }
  CHierarchyPlatoon elements;
  std::vector<std::unique_ptr<CUnit>> owned;
  std::vector<CUnit*> units;
};

class Formations : public ::testing::Test {
 protected:
  Formations() {
    platoon.m_spacing = 5;
    // Each slot has its own values, so a wrong index shows in the result: in spacings, combat slot
    // i is at (i, -i/2) facing 0.1 i, and admin slot i at (-i, -10).
    for (int i = 0; i < 20; ++i) {
      wedge.m_combatX[i] = float(i);
      wedge.m_combatY[i] = -float(i) * 0.5f;
      wedge.m_combatDirection[i] = 0.1f * float(i);
      wedge.m_adminX[i] = -float(i);
      wedge.m_adminY[i] = -10.0f;
    }
    wedge.m_name = "Wedge";
  }
  qor::testing::FakeApp app;
  CHierarchyPlatoon platoon;
  CFormationPlatoonTemplate wedge;
};

// Spacing 5 scales slot 2 from (2, -1) to (10, -5), while its facing is taken unscaled. Combat
// unit 20 wraps to slot 0. The admin units follow as places 21 and 22 but count their slots from 0
// again, so place 22 uses admin slot 1: (-1, -10) becomes (-5, -50).
TEST_F(Formations, TemplatePlacesBySpacingWrapAfterTwenty) {
  Group combat(21, 3), admin(2);
  CUOrdPlatoonFormation f("Wedge");
  ASSERT_EQ(f.BuildPlaces(&wedge, &combat.units, &admin.units, &combat.elements, &admin.elements, &platoon),
            1);
  ASSERT_EQ(f.m_places.GetSize(), 23);
  const CUOrdPlatoonFormationPlace* p2 = f.m_places.GetAt(2);
  EXPECT_EQ(p2->m_x, 10.0f);
  EXPECT_EQ(p2->m_y, -5.0f);
  EXPECT_FLOAT_EQ(p2->m_facing, 0.2f);
  EXPECT_EQ(p2->m_admin, 0);
  EXPECT_EQ(f.m_places.GetAt(20)->m_x, 0.0f) << "the 21st unit takes place 0";
  EXPECT_EQ(f.m_places.GetAt(20)->m_elementName, "E20");
  EXPECT_EQ(f.GetLeaderPlace(), f.m_places.GetAt(3));
  EXPECT_EQ(f.m_places.GetAt(22)->m_x, -5.0f);
  EXPECT_EQ(f.m_places.GetAt(22)->m_y, -50.0f);
  EXPECT_EQ(f.m_places.GetAt(22)->m_admin, 1);

  // Without combat units the admin ones take the combat places.
  Group none(0);
  CUOrdPlatoonFormation adminOnly("Wedge");
  adminOnly.BuildPlaces(&wedge, &none.units, &admin.units, &none.elements, &admin.elements, &platoon);
  ASSERT_EQ(adminOnly.m_places.GetSize(), 2);
  EXPECT_EQ(adminOnly.m_places.GetAt(1)->m_x, 5.0f);
  EXPECT_EQ(adminOnly.m_places.GetAt(1)->m_admin, 0);

  // A missing unit skips its element; a missing list builds nothing.
  admin.units[0] = nullptr;
  CUOrdPlatoonFormation gap("Wedge");
  gap.BuildPlaces(&wedge, &none.units, &admin.units, &none.elements, &admin.elements, &platoon);
  EXPECT_EQ(gap.m_places.GetSize(), 1);
  EXPECT_EQ(gap.BuildPlaces(nullptr, &none.units, &admin.units, &none.elements, &admin.elements, &platoon),
            0);
}

// GetExtent leaves out the admin place at (20, 30): the radius is the square root of 36 + 4, the
// half width 6 and the reach ahead 4. GetDepth runs from the foremost to the rearmost place, 4 to
// -2 for combat only and 30 to -2 with the admin place.
TEST_F(Formations, ExtentDepthAndLeadDistance) {
  CUOrdCompanyFormation f("Vee");
  auto add = [&](float x, float y, int admin) {
    auto p = std::make_unique<CUOrdPlatoonFormationPlace>();
    p->m_x = x;
    p->m_y = y;
    p->m_admin = admin;
    f.m_places.Add(std::move(p));
  };
  add(3, 4, 0);
  add(-6, -2, 0);
  add(20, 30, 1);
  float r, w, d;
  EXPECT_TRUE(f.GetExtent(&r, &w, &d, false));
  EXPECT_FLOAT_EQ(r, 6.3245554f);
  EXPECT_FLOAT_EQ(w, 6.0f);
  EXPECT_FLOAT_EQ(d, 4.0f);
  EXPECT_FLOAT_EQ(f.GetDepth(true, nullptr), 6.0f);
  EXPECT_FLOAT_EQ(f.GetDepth(false, nullptr), 32.0f);

  // A sub-platoon's place spans its own formation's depth.
  auto sub = std::make_unique<CHierarchyPlatoon>();
  sub->m_name = "2nd";
  auto own = std::make_unique<CUOrdPlatoonFormation>("Line");
  for (float y : {0.0f, -8.0f}) {
    auto p = std::make_unique<CUOrdPlatoonFormationPlace>();
    p->m_y = y;
    own->m_places.Add(std::move(p));
  }
  sub->m_orders->Add(std::move(own));
  CHierarchyPlatoon company;
  company.AddChild(std::move(sub));
  auto place = std::make_unique<CUOrdCompanyFormationPlace>();
  place->m_elementName = "2nd";
  place->m_y = -10;
  place->m_halfWidth = 1;
  place->m_depth = 2;
  place->m_radius = 3;
  f.m_places.Add(std::move(place));
  // The sub-platoon is found by the name "2nd", and its own places span 8, half of it on each side
  // of -10. The depth of 2 stored in the place is not what counts here.
  EXPECT_FLOAT_EQ(f.GetDepth(true, &company), 18.0f);  // from 4 down to -14
  // With the last argument true a place counts with its own size: 10 from the centre plus a radius
  // of 3 makes 13. The reach ahead stays 4, as this place lies behind the centre.
  EXPECT_TRUE(f.GetExtent(&r, &w, &d, true));
  EXPECT_FLOAT_EQ(d, 4.0f);
  EXPECT_FLOAT_EQ(r, 13.0f);

  // Lead: half the first leg, at most twice the combat depth.
  CUOrdPlatoonFormation line("Line");
  for (float y : {0.0f, -10.0f}) {
    auto p = std::make_unique<CUOrdPlatoonFormationPlace>();
    p->m_y = y;
    line.m_places.Add(std::move(p));
  }
  CHierarchyPlatoon moving;
  EXPECT_EQ(line.GetLeadDistance(&moving), 0.0f) << "no path";
  moving.m_path->Add(std::make_unique<CNode>(0.0f, 0.0f, nullptr));
  moving.m_path->Add(std::make_unique<CNode>(0.0f, 40.0f, nullptr));
  // Half of the 40 leg and twice the depth of 10 both give 20. With the leg at 100, half would be
  // 50 and the cap holds it at 20.
  EXPECT_FLOAT_EQ(line.GetLeadDistance(&moving), 20.0f);
  moving.m_path->GetAt(1)->m_y = 100.0f;
  EXPECT_FLOAT_EQ(line.GetLeadDistance(&moving), 20.0f) << "twice the depth";
  moving.m_path->GetAt(0)->SetStop(false, CTimeSpan());
  EXPECT_EQ(line.GetLeadDistance(&moving), 0.0f) << "a stopped start";
  EXPECT_EQ(line.GetLeadDistance(nullptr), 0.0f);
}

// A point hits if it is closer than the radius to either end of a line that runs length both ways
// from the centre along the angle; with length 0 both ends are the centre. For length 20 and angle
// 0 the ends are (100, 120) and (100, 80), so (100, 125) is 5 off and hits, while (130, 130) is
// about 31.6 off the nearer end.
TEST_F(Formations, CompanyPlaceHitTestMissesAtTheRadius) {
  CUOrdCompanyFormationPlace p;
  p.m_x = 100;
  p.m_y = 100;
  p.m_radius = 10;
  struct Case {
    float x, y, length, angle;
    int hit;
  };
  const Case cases[] = {
      {105, 100, 0, 0, 1},        {110, 100, 0, 0, 0},  // at the radius: outside
      {100, 125, 20, 0, 1},       {100, 75, 20, 0, 1},  // near the points along the angle
      {125, 100, 20, kPi / 2, 1}, {130, 130, 20, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(p.HitTest(c.x, c.y, 0, c.length, c.angle), c.hit) << c.x << "," << c.y;
  EXPECT_EQ(CUOrdPlatoonFormationPlace().IsCompanyPlace(), 0);
}

// No holes are passed, so the line forms about the given centre: the first unit on it, then one
// spacing of 4 to the left, one to the right, two to the left, two to the right. The admin units
// start the same pattern again one spacing behind, at y 96.
TEST_F(Formations, SupportByFireLineAlternatesAcrossTheHeading) {
  platoon.m_spacing = 4;
  Group combat(5), admin(2);
  CUOrdPlatoonFormation f(qor::area_formation::kSupportByFire);
  ASSERT_EQ(f.BuildAreaPlaces(100, 100, 0.0f, &combat.units, &admin.units, &combat.elements, &admin.elements,
                              &platoon, nullptr, nullptr, nullptr, nullptr),
            1);
  ASSERT_EQ(f.m_places.GetSize(), 7);
  // Heading north: left is west.
  const float xs[] = {100, 96, 104, 92, 108, 100, 96};
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(f.m_places.GetAt(i)->m_x, xs[i], 1e-4f) << i;
    EXPECT_NEAR(f.m_places.GetAt(i)->m_y, i < 5 ? 100.0f : 96.0f, 1e-4f) << i;
    EXPECT_EQ(f.m_places.GetAt(i)->m_facing, 0.0f);
  }
  EXPECT_TRUE(f.IsAreaFormation());
}

// Eight units stand 45 degrees apart, starting at the heading of 0.3. Unit 2, with CUCapFDC alone,
// keeps its angle but moves in to a quarter of the radius, 10.186 / 4 = 2.546. Unit 3 has
// CUCapIndirectFire as well and stays on the ring.
TEST_F(Formations, PositionAreaRing) {
  Group combat(8);
  combat.owned[2]->m_capabilities->Add(std::make_unique<CUCapFDC>());
  combat.owned[3]->m_capabilities->Add(std::make_unique<CUCapFDC>());
  combat.owned[3]->m_capabilities->Add(std::make_unique<CUCapIndirectFire>());
  Group admin(0);
  CUOrdPlatoonFormation f(qor::area_formation::kPositionArea);
  f.BuildAreaPlaces(50, 50, 0.3f, &combat.units, &admin.units, &combat.elements, &admin.elements, &platoon,
                    nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(f.m_places.GetSize(), 8);
  for (int k = 0; k < 8; ++k) {
    const CUOrdPlatoonFormationPlace* p = f.m_places.GetAt(k);
    const float r = qor::Distance(50, 50, p->m_x, p->m_y);
    EXPECT_NEAR(r, k == 2 ? 2.546f : 10.186f, 0.001f) << k;
    // atan2 with x first gives the angle from north, between -pi and pi. remainder folds the
    // expected angle into the same range: for k = 7, 5.798 becomes -0.485.
    EXPECT_NEAR(std::atan2(p->m_x - 50, p->m_y - 50), std::remainder(0.3f + k * kPi / 4, 2 * kPi), 1e-4f)
        << k;
  }
}

// TurnPlaces takes the centre, 2 ahead, off each place and then turns it clockwise; a quarter turn
// makes (x, y) into (y, -x). So (5, 0) goes by (5, -2) to (-2, -5), and the leader's (0, 7) by (0,
// 5) to (5, 0). GetOffset returns the leader's place with both signs reversed.
TEST_F(Formations, TurnedByTheHeadingAboutTheCentre) {
  CUOrdPlatoonFormation f("Line");
  for (auto [x, y, leader] : {std::tuple{5.0f, 0.0f, 0}, {0.0f, 7.0f, 1}}) {
    auto p = std::make_unique<CUOrdPlatoonFormationPlace>();
    p->m_x = x;
    p->m_y = y;
    p->m_leader = leader;
    f.m_places.Add(std::move(p));
  }
  f.TurnPlaces(kPi / 2, 2.0f);
  EXPECT_NEAR(f.m_places.GetAt(0)->m_x, -2.0f, 1e-5f);  // one spacing east of a centre 2 ahead
  EXPECT_NEAR(f.m_places.GetAt(0)->m_y, -5.0f, 1e-5f);
  EXPECT_NEAR(f.m_places.GetAt(1)->m_x, 5.0f, 1e-5f);
  EXPECT_NEAR(f.m_places.GetAt(1)->m_y, 0.0f, 1e-5f);
  float ox, oy;
  f.GetOffset(&ox, &oy);
  EXPECT_NEAR(ox, -5.0f, 1e-5f);
  EXPECT_NEAR(oy, 0.0f, 1e-5f);
  CUOrdPlatoonFormation plain("Line");
  auto p = std::make_unique<CUOrdPlatoonFormationPlace>();
  p->m_x = 5;
  plain.m_places.Add(std::move(p));
  plain.TurnPlaces(kPi / 2, 0.0f);
  EXPECT_NEAR(plain.m_places.GetAt(0)->m_x, 0.0f, 1e-5f);
  EXPECT_NEAR(plain.m_places.GetAt(0)->m_y, -5.0f, 1e-5f);
}

TEST_F(Formations, AreaSearchRadius) {
  qor::testing::FakeUnits units;
  units.slowest = 6.0f;
  CHierarchyCompany company;
  company.m_spacing = 5;
  struct Case {
    bool deployment;
    CHierarchyPlatoon* node;
    float radius;
  };
  // An elapsed time of 0 is the deployment phase, where the radius is ten spacings for a platoon
  // and three times that for a company with the same spacing.
  const Case cases[] = {
      {true, &platoon, 50.0f}, {true, &company, 150.0f}, {false, &platoon, 50.0f}, {false, &company, 150.0f}};
  for (const Case& c : cases) {
    app.SetElapsed(CTimeSpan(c.deployment ? 0 : 10));
    EXPECT_NEAR(CUOrdPlatoonFormation::GetAreaSearchRadius(c.node, &units, nullptr), c.radius, 0.001f)
        << c.deployment;
  }
  platoon.m_spacing = 2;
  app.SetElapsed(CTimeSpan(0));
  EXPECT_FLOAT_EQ(CUOrdPlatoonFormation::GetAreaSearchRadius(&platoon, &units, nullptr), 20.0f);
}

// The side's dug positions as the holes component hands them out.
class SideHoles : public qor::HolesComponent {
 public:
  CHoleArray* GetSideArray(int side) override { return side == 1 ? &array : nullptr; }
  void AssignUnitsToHoles(qor::UnitsComponent*, CQorDatabase*) override {}
  void Add(float x, float y, float direction, bool occupied) {
    auto h = std::make_unique<CHole>();
    h->m_x = x;
    h->m_y = y;
    h->m_kind = CHole::kVehicle;
    h->m_direction = direction;
    h->m_occupied = occupied;
    array.Add(std::move(h));
  }
  CHoleArray array;
};

// Usable holes are ranked by distance from the centre: (100, 110) at 10, then the pair at 30.
// Three units remain. Unit 3 stands midway between places 0 and 1, unit 4 midway between 1 and 2,
// and unit 5 starts a second lap at unit 3's spot, moved on by a sixth of the step from place 0 to
// place 1, which is (-30, -10).
TEST_F(Formations, SupportByFireTakesDugPositionsThenStandsBetweenThem) {
  platoon.m_side = 1;
  platoon.m_spacing = 4;  // search radius 40 in the deployment phase
  SideHoles holes;
  holes.Add(100, 110, 0.0f, false);  // place 0
  holes.Add(100, 105, 0.0f, true);   // nearest, occupied: dropped
  holes.Add(130, 100, 0.0f, false);  // place 1
  holes.Add(70, 100, 0.0f, false);   // place 2 (later of two equally near wins: 70 before 130? see order)
  holes.Add(100, 95, 2.0f, false);   // facing off by more than 60 degrees: never taken
  holes.Add(100, 150, 0.0f, false);  // beyond the search radius
  CQorGameMap map;
  Group combat(6);
  Group admin(0);
  CUOrdPlatoonFormation f(qor::area_formation::kSupportByFire);
  ASSERT_EQ(f.BuildAreaPlaces(100, 100, 0.0f, &combat.units, &admin.units, &combat.elements, &admin.elements,
                              &platoon, &holes, nullptr, nullptr, &map),
            1);
  ASSERT_EQ(f.m_places.GetSize(), 6);
  auto at = [&](int i) { return std::pair{f.m_places.GetAt(i)->m_x, f.m_places.GetAt(i)->m_y}; };
  EXPECT_EQ(at(0), (std::pair{100.0f, 110.0f}));
  // 70 and 130 lie equally near: the later one in the array comes first.
  EXPECT_EQ(at(1), (std::pair{70.0f, 100.0f}));
  EXPECT_EQ(at(2), (std::pair{130.0f, 100.0f}));
  // G = 2: between places 0 and 1, then 1 and 2, then a lap out toward place 1.
  EXPECT_EQ(at(3), (std::pair{85.0f, 105.0f}));
  EXPECT_EQ(at(4), (std::pair{100.0f, 100.0f}));
  EXPECT_NEAR(at(5).first, 85.0f - 30.0f / 6.0f, 1e-4f);
  EXPECT_NEAR(at(5).second, 105.0f - 10.0f / 6.0f, 1e-4f);
  EXPECT_EQ(holes.array.GetSize(), 6) << "the side's holes are only read";
}

TEST(FormationNames, AreaNamesAndPieces) {
  using namespace qor::area_formation;
  EXPECT_EQ(GetFormationAreaName(-99), ".SBF/Defense.");
  EXPECT_EQ(GetFormationAreaName(-88), ".Position Area.");
  EXPECT_EQ(GetFormationAreaName(0), "");
  EXPECT_EQ(GetAreaFormationPieceName(".SBF/Defense."), "Formation Support By Fire Red");
  EXPECT_EQ(GetAreaFormationPieceName(".Position Area."), "Formation Position Area Red");
  EXPECT_EQ(GetAreaFormationPieceName("Wedge"), "");
}

// A template is looked up by name from the start of the list, so the platoon "Wedge" at index 0
// hides the company one at index 1. GetFormationPieceName gives a piece only if the template found
// is of the kind asked for: 2 for platoon, 4 for company.
TEST_F(Formations, OrderListTemplateLookups) {
  CFormationTemplateArray templates;
  auto p = std::make_unique<CFormationPlatoonTemplate>();
  p->m_name = "Wedge";
  p->m_markerPieceName = "Wedge Red";
  templates.Add(std::move(p));
  auto c = std::make_unique<CFormationCompanyTemplate>();
  c->m_name = "Wedge";  // found only as the platoon template
  templates.Add(std::move(c));
  auto v = std::make_unique<CFormationCompanyTemplate>();
  v->m_name = "Vee";
  v->m_markerPieceName = "Vee Red";
  templates.Add(std::move(v));
  qor::testing::FakeUnits units;

  CUnitOrderArray list;
  EXPECT_EQ(list.SetFormationFromTemplate(nullptr), nullptr);
  CUOrdPlatoonFormation* f = list.SetFormationFromTemplate(templates.GetAt(0));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->TypeMask(), 0x8000);
  EXPECT_EQ(list.GetFormationPieceName(&units, 2), "") << "no template list";
  units.templates = &templates;
  EXPECT_EQ(list.GetFormationPieceName(&units, 2), "Wedge Red");
  EXPECT_EQ(list.GetFormationPieceName(&units, 4), "");
  EXPECT_EQ(list.GetFormationPieceName(nullptr, 2), "");

  // One formation at a time.
  f = list.SetFormationFromTemplate(templates.GetAt(2));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->TypeMask(), 0x10000);
  EXPECT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list.GetFormationPieceName(&units, 4), "Vee Red");
  list.SetFormationFromTemplate(templates.GetAt(1));
  EXPECT_EQ(list.GetFormationPieceName(&units, 4), "") << "the name finds the platoon template";
  list.SetAreaFormation(".Position Area.");
  // An area formation takes its piece from the fixed names, so the template list need not contain
  // it.
  EXPECT_EQ(list.GetFormationPieceName(&units, 2), "Formation Position Area Red");
}

}  // namespace
