// A company's formation: its own elements on the template's places and its
// sub-platoons strung along the template's lines, each in a formation of
// its own.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/node_array.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

// Pushing a sub-formation clear of the ones before it on its line: each
// step is at least this fraction of the place's distance from the company's
// reference point (float steps below it would not move the place), and a
// place still not clear after this many steps stays where it is.
constexpr float kLeastPushStep = 1e-6f;
constexpr int kMostPushSteps = 10000;

// One group of sub-platoons with the template's line and slot data it uses.
struct LineData {
  // These point into the template's own tables, so the template has to outlive this struct.
  const std::array<float, CFormationCompanyTemplate::kLines>* x;
  const std::array<float, CFormationCompanyTemplate::kLines>* y;
  const std::array<float, CFormationCompanyTemplate::kLines>* direction;
  const std::array<int, CFormationCompanyTemplate::kLines>* stackOpposite;
  const std::array<int, CFormationCompanyTemplate::kSlots>* slotLine;
  const std::array<std::string, CFormationCompanyTemplate::kSlots>* slotFormation;
};

LineData CombatData(const CFormationCompanyTemplate& t) {
  return {&t.m_combatLineX,         &t.m_combatLineY,
          &t.m_combatLineDirection, &t.m_combatLineStackOpposite,
          &t.m_combatSlotLine,      &t.m_combatSlotFormation};
}

LineData AdminData(const CFormationCompanyTemplate& t) {
  return {&t.m_adminLineX,    &t.m_adminLineY,        &t.m_adminLineDirection, &t.m_adminLineStackOpposite,
          &t.m_adminSlotLine, &t.m_adminSlotFormation};
}

// The first platoon's centroid that one reports, else the last one's
// position; (-99, -99) for none.
void FindPlatoonCentroid(const std::vector<CHierarchyPlatoon*>& platoons, qor::UnitsComponent* units,
                         CQorDatabase* db, float* x, float* y) {
  *x = *y = qor::kNotSetF;
  // A null entry is passed over, and the search stops at the first platoon that reports a
  // centroid.
  for (CHierarchyPlatoon* p : platoons) {
    int count = 0;
    if (p && p->GetCentroid(x, y, &count, db, units)) return;
  }
  *x = *y = qor::kNotSetF;
  // Only the last entry is asked for a position. If it is null the result stays negative, which
  // the caller tests for.
  if (!platoons.empty() && platoons.back()) platoons.back()->GetPosition(units, x, y, false);
}

}  // namespace

// Shared by the measuring and the applying build, which differ only in the measure callback. The
// callback fills radius, half width and depth for a sub-platoon in the named formation, and
// returns false if there is no extent to use. Places are offsets from the company's reference
// point, not yet turned to a heading, and are appended after those already in m_places.
int CUOrdCompanyFormation::StringSubPlatoons(
    const CFormationCompanyTemplate* formation, const std::vector<CHierarchyPlatoon*>* combatPlatoons,
    const std::vector<CHierarchyPlatoon*>* adminPlatoons, CHierarchyCompany* company,
    const std::function<bool(CHierarchyPlatoon*, const std::string&, int, float*, float*, float*)>& measure) {
  if (!formation || !combatPlatoons || !adminPlatoons || !company) return 0;
  const float spacing = float(company->m_spacing);
  struct Group {
    const std::vector<CHierarchyPlatoon*>* platoons;
    LineData data;
    int admin;
  };
  std::vector<Group> groups;
  // Admin platoons on their own take over the combat lines and are marked 0, so later steps treat
  // them as the main group.
  if (combatPlatoons->empty()) {
    groups.push_back({adminPlatoons, CombatData(*formation), 0});
  } else {
    groups.push_back({combatPlatoons, CombatData(*formation), 0});
    groups.push_back({adminPlatoons, AdminData(*formation), 1});
  }
  // Only places added from here on are checked for overlap or reversed. The company's own
  // elements, placed earlier by BuildPlaces, are left out of both.
  const int firstNew = m_places.GetSize();
  for (const Group& g : groups) {
    // The length used up so far on each line, measured from the line's start. It begins again at 0
    // for each group.
    std::array<float, CFormationCompanyTemplate::kLines> run{};
    for (size_t i = 0; i < g.platoons->size(); ++i) {
      CHierarchyPlatoon* sub = (*g.platoons)[i];
      if (!sub) continue;
      // Slots repeat once they run out, so sub-platoon number kSlots gets the line and formation
      // of the first one. A null entry still uses up its slot.
      const size_t slot = i % CFormationCompanyTemplate::kSlots;
      const int line = (*g.data.slotLine)[slot];
      // Leaving before measure is called matters: the applying callback pushes one list entry per
      // call, and a sub-platoon without a place must not have one.
      if (line < 0 || line >= CFormationCompanyTemplate::kLines) continue;
      auto place = std::make_unique<CUOrdCompanyFormationPlace>();
      place->m_elementName = sub->m_name;
      place->m_admin = g.admin;
      place->m_subFormationName = (*g.data.slotFormation)[slot];
      float r = 0, b = 0, d = 0;
      if (!measure(sub, place->m_subFormationName, g.admin, &r, &b, &d)) {
        // Kept at the reference point, without extent.
        m_places.Add(std::move(place));
        // The place is added even so, because the callback has already pushed the entry that goes
        // with it. The line's used length does not change.
        continue;
      }
      const size_t l = size_t(line);
      // Brought into -pi to pi so that the absolute value alone tells how far the line is from
      // straight ahead.
      const float w = qor::WrapAngle((*g.data.direction)[l], {-3.14159f, 3.14159f, 6.283185f});
      const float ox = spacing * (*g.data.x)[l], oy = spacing * (*g.data.y)[l];
      // Along the line a sub-formation takes half its depth when the line
      // runs ahead or back, half its width when it runs across, else its radius.
      const float aw = std::fabs(w);
      float s = r;
      int kind = 4;
      // The limits are 22.5 and 157.5 degrees here, and 67.5 and 112.5 degrees below. A direction
      // of 0.3 counts as lengthwise, 1.5 as across, and 0.785 as slanting, which uses the radius.
      if (aw < 0.392699f || aw > 2.748836f) {
        s = d * 0.5f;
        kind = 1;
      } else if (aw > 1.178097f && aw < 1.963495f) {
        s = b * 0.5f;
        kind = 2;
      }
      float dx = 0, dy = 0;
      // The first sub-formation sits on the line's start. Later ones add their own s before the
      // place and again after it: with s of 40 and then 30 the places lie at 0 and 70, and the
      // next one starts from 100, if nothing pushes them further.
      if (run[l] > 0) {
        run[l] += s;
        dx = run[l] * std::sin(w);
        dy = run[l] * std::cos(w);
      }
      // The loop starts at firstNew and not at the group's own start, so a place is also kept
      // clear of other lines and, for admin platoons, of the combat group.
      for (int k = firstNew; k < m_places.GetSize(); ++k) {
        const auto* other = dynamic_cast<const CUOrdCompanyFormationPlace*>(m_places.GetAt(k));
        if (!other) continue;
        // Places without a radius block nothing. While there is a hit, the place moves further out
        // along its own line, never sideways.
        for (int steps = 0;
             steps < kMostPushSteps && other->m_radius > 0 && other->HitTest(ox + dx, oy + dy, kind, s, w);
             ++steps) {
          // A radius too small to move the place at this distance from the
          // reference point moves it by the least step that does.
          const float least =
              kLeastPushStep * std::max({1.0f, std::fabs(run[l]), std::fabs(ox), std::fabs(oy)});
          // With the line's start 1000 away from the reference point the least step is 0.001. The
          // longer run[l] also carries over to the sub-formations that follow on this line.
          run[l] += std::max(other->m_radius, least);
          dx = run[l] * std::sin(w);
          dy = run[l] * std::cos(w);
        }
      }
      place->m_x = ox + dx;
      place->m_y = oy + dy;
      run[l] += s;
      place->m_radius = r;
      place->m_halfWidth = b;
      place->m_depth = d;
      place->m_line = line;
      m_places.Add(std::move(place));
    }
    // A line stacked the other way hands its positions out in reverse.
    for (int l = 0; l < CFormationCompanyTemplate::kLines; ++l) {
      // Both groups number their lines from 0, so the admin mark is compared too. Otherwise
      // stacking an admin line would also move combat places on the line of the same number.
      if (!(*g.data.stackOpposite)[size_t(l)]) continue;
      std::vector<CUOrdPlatoonFormationPlace*> onLine;
      for (int k = firstNew; k < m_places.GetSize(); ++k) {
        auto* p = dynamic_cast<CUOrdCompanyFormationPlace*>(m_places.GetAt(k));
        if (p && p->m_admin == g.admin && p->m_line == l) onLine.push_back(p);
      }
      const size_t n = onLine.size();
      // Only the coordinates change hands, while names, sizes and the order in m_places stay. That
      // order has to hold, since PlaceSubPlatoons matches places with list entries by it. Of three
      // places the outer two swap and the middle one stays.
      for (size_t j = 0; j < n / 2; ++j) {
        std::swap(onLine[j]->m_x, onLine[n - 1 - j]->m_x);
        std::swap(onLine[j]->m_y, onLine[n - 1 - j]->m_y);
      }
    }
  }
  return 1;
}

// Sizes each sub-platoon through MeasureFormation and leaves the lists empty, so a later
// PlaceSubPlatoons finds no entry and passes over each sub-platoon. A null lists is accepted here.
int CUOrdCompanyFormation::BuildCompanyPlaces(const CFormationCompanyTemplate* formation,
                                              const std::vector<CHierarchyPlatoon*>* combatPlatoons,
                                              const std::vector<CHierarchyPlatoon*>* adminPlatoons,
                                              qor::SubPlatoonLists* lists, qor::UnitsComponent* units,
                                              CHierarchyCompany* company, CQorDatabase* db) {
  if (lists) *lists = {};
  return StringSubPlatoons(formation, combatPlatoons, adminPlatoons, company,
                           [&](CHierarchyPlatoon* sub, const std::string& name, int, float* r, float* b,
                               float* d) { return sub->MeasureFormation(name, r, b, d, units, db); });
}

// Sizes the sub-platoons by preparing their formations, and keeps the unit and element lists this
// yields in lists for PlaceSubPlatoons. lists must not be null, and whatever it held before is
// discarded.
int CUOrdCompanyFormation::BuildCompanyPlacesApplied(const CFormationCompanyTemplate* formation,
                                                     const std::vector<CHierarchyPlatoon*>* combatPlatoons,
                                                     const std::vector<CHierarchyPlatoon*>* adminPlatoons,
                                                     qor::SubPlatoonLists* lists, CHierarchyCompany* company,
                                                     const qor::OrderServices& services, int value) {
  if (!lists) return 0;
  *lists = {};
  // The builder only measures: its sub-platoons keep their formations.
  if (qor::App().IsBuilder())
    return BuildCompanyPlaces(formation, combatPlatoons, adminPlatoons, lists, services.units, company,
                              services.db);
  return StringSubPlatoons(
      formation, combatPlatoons, adminPlatoons, company,
      [&](CHierarchyPlatoon* sub, const std::string& name, int admin, float* r, float* b, float* d) {
        auto own = std::make_unique<qor::FormationLists>();
        // A failed preparation pushes a null entry, which keeps later entries in step with their
        // places. If preparation works but no extent is given, the entry is kept and the
        // sub-platoon is still placed, at the reference point.
        const bool prepared = sub->PrepareFormation(name, own.get(), services, value);
        // One entry per place, so that the sub-platoons find theirs in order.
        (admin ? lists->admin : lists->combat).push_back(prepared ? std::move(own) : nullptr);
        return prepared && sub->GetFormationExtent(r, b, d) != nullptr;
      });
}

// Builds the places only to read their size. BuildPlaces and BuildCompanyPlaces append, so places
// already in this order would count as well. Null platoon lists are not tested here but make
// StringSubPlatoons return 0.
int CUOrdCompanyFormation::MeasureCompanyTemplate(
    const std::vector<CUnit*>* adminUnits, const std::vector<CUnit*>* combatUnits,
    const CHierarchyPlatoon* adminElements, const CHierarchyPlatoon* combatElements,
    const std::vector<CHierarchyPlatoon*>* adminPlatoons,
    const std::vector<CHierarchyPlatoon*>* combatPlatoons, CHierarchyCompany* company,
    qor::UnitsComponent* units, const CFormationCompanyTemplate* formation, CQorDatabase* db, float* radius,
    float* halfWidth, float* depth) {
  if (!adminUnits || !combatUnits || !adminElements || !combatElements || !company || !formation || !db)
    return 0;
  if (!BuildPlaces(formation, combatUnits, adminUnits, combatElements, adminElements, company)) return 0;
  qor::SubPlatoonLists lists;
  if (!BuildCompanyPlaces(formation, combatPlatoons, adminPlatoons, &lists, units, company, db)) return 0;
  // The centre is read once, before any place moves. With a centre of 30, a place at y 100 counts
  // as 70 ahead, and one at y 10 as 20 behind.
  const float c = GetWeightedCentreY(company, units, db);
  for (const auto& p : m_places) p->m_y -= c;
  return GetExtent(radius, halfWidth, depth, true) ? 1 : 0;
}

// Works in a fixed order: choose the reference point, build the places around it, turn them to the
// heading, then place the company's own units and after them the sub-platoons. It returns 0 if no
// point is found or a build yields nothing.
int CUOrdCompanyFormation::PlaceCompanyFromTemplate(
    const std::vector<CUnit*>* adminUnits, const std::vector<CUnit*>* combatUnits,
    const CHierarchyPlatoon* adminElements, const CHierarchyPlatoon* combatElements,
    const std::vector<CHierarchyPlatoon*>* adminPlatoons,
    const std::vector<CHierarchyPlatoon*>* combatPlatoons, float offsetX, float offsetY,
    CHierarchyCompany* company, const CFormationCompanyTemplate* formation,
    const qor::OrderServices& services, bool useMeanPosition, int value, float x, float y, float heading) {
  if (!adminUnits || !combatUnits || !adminElements || !combatElements || !adminPlatoons || !combatPlatoons ||
      !company || !formation || !services.db || !services.map) {
    return 0;
  }
  // A company may hold only platoons.
  if (adminUnits->empty() && combatUnits->empty() && adminPlatoons->empty() && combatPlatoons->empty())
    return 0;
  float px = qor::kNotSetF, py = qor::kNotSetF;
  // A point counts as given only if both coordinates are above 0. It is used as it is, without
  // offsetX and offsetY, which apply only when the point comes from a unit or platoon in the last
  // branch.
  if (x > 0 && y > 0) {
    px = x;
    py = y;
  } else if (useMeanPosition) {
    int count = 0;
    company->GetCentroid(&px, &py, &count, services.db, services.units);
  } else {
    const CHierarchyElement* firstAdmin = adminElements->GetChild(0);
    const CHierarchyElement* firstCombat = combatElements->GetChild(0);
    const CUnit* adminUnit = adminUnits->empty() ? nullptr : adminUnits->front();
    const CUnit* combatUnit = combatUnits->empty() ? nullptr : combatUnits->front();
    auto take = [&](const CUnit* u) {
      px = u->m_x;
      py = u->m_y;
    };
    // The order of choice is a leading first admin unit, a leading first combat unit, then the
    // first unit of the combat list, or of the admin list if there is no combat element. Negative
    // px and py mean that nothing has been chosen yet.
    if (firstAdmin && firstAdmin->m_isLeader && adminUnit) take(adminUnit);
    if (px < 0 && py < 0 && firstCombat && firstCombat->m_isLeader && combatUnit) take(combatUnit);
    const CUnit* looked = firstCombat ? combatUnit : adminUnit;
    if (px < 0 && py < 0 && looked) take(looked);
    // With no unit to go by, the sub-platoons give the point, combat ones before admin ones.
    if (!looked) {
      FindPlatoonCentroid(*combatPlatoons, services.units, services.db, &px, &py);
      if (px < 0 && py < 0) FindPlatoonCentroid(*adminPlatoons, services.units, services.db, &px, &py);
    }
    // Tested before the offset is added, so that a large negative offset cannot be taken for a
    // missing point.
    if (px < 0 && py < 0) return 0;
    px += offsetX;
    py += offsetY;
  }
  qor::SubPlatoonLists lists;
  // The company's own elements have to come first: StringSubPlatoons takes whatever is already in
  // m_places as not its own.
  if (!BuildPlaces(formation, combatUnits, adminUnits, combatElements, adminElements, company) ||
      !BuildCompanyPlacesApplied(formation, combatPlatoons, adminPlatoons, &lists, company, services,
                                 value) ||
      m_places.IsEmpty()) {
    return 0;
  }
  const float c = GetWeightedCentreY(company, services.units, services.db);
  // The path starts at the reference point itself. The lead added below moves only the units, not
  // this node.
  if (company->HasFormationPath()) {
    company->m_path->GetAt(0)->m_x = px;
    company->m_path->GetAt(0)->m_y = py;
  }
  const float h = HeadingFor(company, heading, services.units);
  // Outside deployment the formation is set ahead along its heading. With a lead of 200 and a
  // heading of pi/2, px grows by 200 and py hardly changes.
  if (!qor::App().IsDeploymentPhase()) {
    const float lead = GetLeadDistance(company);
    px += lead * std::sin(h);
    py += lead * std::cos(h);
  }
  if (adminUnits->empty() && combatUnits->empty()) {
    TurnPlaces(h, c);  // no own unit to place; the sub-platoons' places still turn
  } else {
    PlaceUnits(px, py, h, c, combatElements, adminElements, adminUnits, combatUnits, company, services);
  }
  company->m_orders->RemoveConditionalStarts(qor::kNotSet);
  // Has to come after the turn above, because the place offsets are added to the point as they
  // are, without any rotation.
  PlaceSubPlatoons(px, py, h, &lists, company, services);
  SetTemplateStandingOrders(company, services);
  return 1;
}

// Hands each prepared sub-platoon a path shifted by its place and has its own formation order
// place its units there. Entries are taken in the order of m_places, so this order must not change
// after the build.
void CUOrdCompanyFormation::PlaceSubPlatoons(float x, float y, float heading, qor::SubPlatoonLists* lists,
                                             CHierarchyCompany* company, const qor::OrderServices& services) {
  if (!lists || !company || !services.db || !services.map) return;
  size_t next[2] = {0, 0};
  for (const auto& place : m_places) {
    CHierarchyPlatoon* sub = company->FindChildPlatoon(place->m_elementName);
    // The company's own elements match no child platoon and leave here, before an entry is counted
    // for them.
    if (!sub) continue;
    const int group = place->m_admin ? 1 : 0;
    auto& entries = group ? lists->admin : lists->combat;
    // Advances before the null test, so a sub-platoon that could not be prepared still uses up its
    // entry and the next one gets the right lists.
    const size_t i = next[group]++;
    qor::FormationLists* own = i < entries.size() ? entries[i].get() : nullptr;
    if (!own) continue;
    const CNode* first = company->m_path->GetAt(0);
    if (first) {
      // Each sub-platoon's path begins as far from the company's first node as its place is from
      // the reference point, so the paths run side by side.
      sub->m_path->CopyTranslated(*company->m_path, first->m_x + place->m_x, first->m_y + place->m_y,
                                  services.map);
    } else {
      sub->m_path->ResetToPoint(0.0f, 0.0f, sub->m_side != 0);
      sub->SetPathStart(services.units);
    }
    if (CUOrdPlatoonFormation* order = sub->GetFormationOrder()) {
      order->PlaceUnits(x + place->m_x, y + place->m_y, heading, 0.0f, own->combatElements.get(),
                        own->adminElements.get(), &own->adminUnits, &own->combatUnits, sub, services);
    }
    sub->m_orders->RemoveConditionalStarts(qor::kNotSet);
  }
  StopOrAwaitStarts(company, services.units);
}
