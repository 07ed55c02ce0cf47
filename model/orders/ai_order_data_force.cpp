// Objective, force division, force percentage, specified force, time and
// formation data: where the order goes and which part of the force does what.

#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/vehicle.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/ai_order_data_support.h"
#include "model/units/units_component.h"

using namespace qor::data;

namespace {

// The values of a datum of the same kind; null for another kind.
template <class T>
const T* SameKind(const CUOrdAIOrderData* self, const CUOrdAIOrderData* source) {
  // Equal kind bits are what make the downcast valid, so the comparison has to come first. It
  // compares the two objects with each other and not with T, which lets
  // CUOrdAIOrderDataNumberOfVehicles pass itself and its source on to the force percentage's
  // AssignFrom.
  return source && source->GetKindBit() == self->GetKindBit() ? static_cast<const T*>(source) : nullptr;
}

// Only data the player enters or marks take values over from another copy.
bool TakesValues(const CUOrdAIOrderData& d) { return d.m_playerInput || d.m_mouseInput; }

// Puts two known corners into the application's shared map tool, marks both points as given and
// enables OK, so that the player can accept an earlier mark without drawing it again.
void SeedTool(float x1, float y1, float x2, float y2) {
  auto& tool = qor::App().MapInput();
  tool.x1 = x1;
  tool.y1 = y1;
  tool.x2 = x2;
  tool.y2 = y2;
  tool.seeded[0] = tool.seeded[1] = true;
  qor::App().EnableMapInputOK(true);
}

}  // namespace

// --- objective --------------------------------------------------------------

int CUOrdAIOrderDataObjective::BeginMouseInput(const qor::OrderServices& services, CHierarchyPlatoon* node,
                                               float pendingA, float pendingB) {
  // A datum without mouse input has nothing to ask for, which counts as success. Zero is kept for
  // a missing node or service and for a tool that did not start.
  if (!m_mouseInput) return 1;
  if (!node || !services.units || !services.db) return 0;
  float combat = node->GetCombatStrength(services.units, services.db);
  if (combat == 0.0f) combat = 1.0f;
  // The area grows with the node's combat strength: a strength of 10000 gives 2.90023 + 0.5 =
  // 3.40023 before rounding. A strength of zero was raised to 1 above.
  const int size = qor::Round(combat * 0.000290023f + 0.5f);
  // Both limits are replaced on each start, before the tool opens, so values held earlier are lost
  // even if it fails to start.
  m_maxWidth = size;
  m_maxLength = size;
  const bool started = qor::App().BeginMapInput(m_dataName, m_mouseInputText, 1, static_cast<float>(size),
                                                static_cast<float>(size), pendingA, pendingB);
  const bool allZero = m_rect == CRect{};
  // Just a rectangle that was really marked is offered again. One still at its zero default, or
  // with no area, leaves the player to draw from nothing.
  if (started && !allZero && !IsRectEmpty(m_rect)) {
    SeedTool(static_cast<float>(m_rect.left), static_cast<float>(m_rect.top),
             static_cast<float>(m_rect.right), static_cast<float>(m_rect.bottom));
  }
  return started ? 1 : 0;
}

int CUOrdAIOrderDataObjective::TakeMapInput(const qor::OrderServices&, CHierarchyPlatoon*, float, float,
                                            int* more, int* second) {
  *more = 0;
  *second = 0;
  if (m_mouseInput) {
    const auto& tool = qor::App().MapInput();
    m_rect = CRect{qor::Round(tool.x1 + 0.5f), qor::Round(tool.y1 + 0.5f), qor::Round(tool.x2 + 0.5f),
                   qor::Round(tool.y2 + 0.5f)};
    // The player may draw the corners in any direction, so they are put in order before the
    // rectangle is used for drawing or measuring.
    Normalise(&m_rect);
  }
  return 1;
}

// Takes over all values, the size limits included, and does so whatever the input flags say.
// CopyValues is the narrower transfer: it respects the flags and leaves the limits alone. A source
// of another kind returns 0 here but 1 there.
int CUOrdAIOrderDataObjective::AssignFrom(CUOrdAIOrderDataArray*, const CUOrdAIOrderData* source,
                                          CHierarchyPlatoon*, int, const qor::OrderServices&, int*) {
  const auto* src = SameKind<CUOrdAIOrderDataObjective>(this, source);
  if (!src) return 0;
  m_objectiveName = src->m_objectiveName;
  m_rect = src->m_rect;
  m_maxWidth = src->m_maxWidth;
  m_maxLength = src->m_maxLength;
  return 1;
}

void CUOrdAIOrderDataObjective::Draw(CHierarchyPlatoon*, const qor::OrderServices&) {
  if (!m_mouseInput) return;
  // An edge below 1 counts as not marked, so a rectangle touching zero is not drawn even if it has
  // an area.
  if (m_rect.left < 1 || m_rect.top < 1 || m_rect.right < 1 || m_rect.bottom < 1 || IsRectEmpty(m_rect))
    return;
  qor::App().DrawMapInputGraphic(static_cast<float>(m_rect.left), static_cast<float>(m_rect.top),
                                 static_cast<float>(m_rect.right), static_cast<float>(m_rect.bottom), 1,
                                 -99.0f, -99.0f, "");
}

void CUOrdAIOrderDataObjective::GetCentre(float* x, float* y) const {
  GetRectCentre(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom, x, y);
}

int CUOrdAIOrderDataObjective::CopyValues(const CUOrdAIOrderData* source) {
  const auto* src = SameKind<CUOrdAIOrderDataObjective>(this, source);
  if (src && TakesValues(*this)) {
    m_objectiveName = src->m_objectiveName;
    m_rect = src->m_rect;
  }
  return 1;
}

// Finds the point on the edge of the objective's ellipse that faces the node. Without a node or
// units the direction comes from the side's reversed mission heading instead. Both outputs are set
// to -99 first, so that is what the caller holds when the node has no position and the result is
// 0.
int CUOrdAIOrderDataObjective::GetApproachPoint(CHierarchyPlatoon* node, qor::UnitsComponent* units, int side,
                                                float* x, float* y) const {
  *x = -99.0f;
  *y = -99.0f;
  float cx = 0.0f;
  float cy = 0.0f;
  GetCentre(&cx, &cy);
  float a = 0.0f;
  if (node && units) {
    float px = 0.0f;
    float py = 0.0f;
    if (!NodePosition(node, units, &px, &py)) return 0;
    // The x difference goes first, so the angle runs from the y axis, and sine belongs to x and
    // cosine to y below. For a rectangle from 80 to 120 in x and 90 to 110 in y, centred on (100,
    // 100), a node at (200, 100) gives 90 degrees and the point (120, 100).
    a = std::atan2(px - cx, py - cy);
  } else {
    a = ReverseMissionHeading(side);
  }
  // Works on an ordered copy, since the method is const. Reversed corners would give a negative
  // width or height and put the point on the far side of the objective.
  CRect r = m_rect;
  Normalise(&r);
  *x = cx + std::sin(a) * static_cast<float>(r.right - r.left) / 2.0f;
  *y = cy + std::cos(a) * static_cast<float>(r.bottom - r.top) / 2.0f;
  return 1;
}

// --- divide force -------------------------------------------------------------

namespace {

bool HasUnitsOf(const CHierarchyPlatoon& p, int bos, const qor::OrderServices& s) {
  return p.CountUnitsWithCapability(bos, s.units, s.db, false) > 0;
}

// Hands over the last child itself, not a copy. The source must not be empty, as the index would
// be -1; both callers check for more than one child.
void MoveLast(CHierarchyArray& from, CHierarchyArray& to) {
  to.AddChild(from.DetachChild(from.GetChildCount() - 1));
}

}  // namespace

int CUOrdAIOrderDataDivideForce::Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node,
                                           const qor::OrderServices& services, int extra) {
  if (!node || !services.units || !services.db) return 0;
  // The forces go before the reference walk: a failed walk leaves them empty.
  for (auto& f : m_forces) {
    // New arrays drop the last result, so calculating again does not pile up platoons.
    f = std::make_unique<CHierarchyArray>();
    f->m_side = node->m_side;
  }
  if (!CUOrdAIOrderData::Calculate(data, node, services, extra)) return 0;
  const auto* company = dynamic_cast<const CHierarchyCompany*>(node);
  // A company is the one size that gets split. For other nodes the call succeeds with all four
  // forces empty, so callers cannot read success as proof of a force.
  if (!company || node->GetUnitSize() != qor::echelon::kCompany) return 1;
  // The forces hold copies, so the node keeps its own platoons and the forces can be rearranged or
  // dropped freely.
  auto add = [&](int force, const CHierarchyPlatoon& p) {
    m_forces[static_cast<size_t>(force)]->AddChild(std::make_unique<CHierarchyPlatoon>(p, false));
  };
  // Slots 0 to 3 are breach, support, assault and the rest, in the order GetDividedForce expects.
  // Just the Breach and Defend bits lead to a split; with neither, the forces stay empty. Breach
  // is tested first and wins when both are set.
  if (m_division & 0x4) {
    // Engineer platoons first, the others by strength; n counts the others.
    CHierarchyCompany copy(*node, false);
    int withoutEngineers = 0;
    // Sorting is done on the copy, so the company's own platoon order is untouched.
    copy.SortPlatoons(services.units, services.db, &withoutEngineers);
    const int half = withoutEngineers / 2;
    int k = 0;
    for (int i = 0; i < copy.GetChildCount(); ++i) {
      const CHierarchyPlatoon* p = copy.GetPlatoon(i);
      if (!p) continue;
      if (HasUnitsOf(*p, qor::bos::kEngineer, services)) {
        add(0, *p);
      } else if (!m_noDefendOrReserveOrIF && HasUnitsOf(*p, qor::bos::kArtillery, services)) {
        add(3, *p);
      } else {
        // The first half in sorted order goes to assault and the remainder to support: with five
        // such platoons half is 2, giving two and three. When assault is excluded they all go to
        // support. An artillery platoon placed in slot 3 does not advance k.
        add(k < half && !m_noAssaultOrLeftFlank ? 2 : 1, *p);
        ++k;
      }
    }
    // Support and then assault borrow the breach force's last platoon while
    // it holds more than one.
    if (m_forces[1]->GetChildCount() == 0 && !m_noSupportOrCenter && m_forces[0]->GetChildCount() > 1)
      MoveLast(*m_forces[0], *m_forces[1]);
    // The count is read again after support has borrowed. Three breach platoons can therefore
    // supply both forces and keep one, while two supply support alone.
    if (m_forces[2]->GetChildCount() == 0 && !m_noAssaultOrLeftFlank && m_forces[0]->GetChildCount() > 1)
      MoveLast(*m_forces[0], *m_forces[2]);
  } else if (m_division & 0x20) {
    int r = 0;
    for (int i = 0; i < company->GetChildCount(); ++i) {
      const CHierarchyPlatoon* p = company->GetPlatoon(i);
      if (!p) continue;
      // Counts a platoon as manoeuvre when it has no artillery and at least one of the bits 0x1,
      // 0x4, 0x8 or 0x200, which the text list calls Attack, AT, Dismount and Troop Carry.
      const bool manoeuvre =
          !HasUnitsOf(*p, qor::bos::kArtillery, services) && (p->m_bosFlags & (0xd | 0x200));
      // With slot 3 excluded, the platoons that are not manoeuvre join the rotation below instead
      // of being left out.
      if (!m_noDefendOrReserveOrIF && !manoeuvre) {
        add(3, *p);
        continue;
      }
      int force = r;
      // A turn that falls on an excluded slot goes to slot 2, and r still moves on. With slot 0
      // excluded, four platoons land in slots 2, 1, 2 and 2.
      if ((r == 0 && m_noBreachOrRightFlank) || (r == 1 && m_noSupportOrCenter)) force = 2;
      add(force, *p);
      r = (r + 1) % 3;
    }
  }
  return 1;
}

int CUOrdAIOrderDataDivideForce::AssignFrom(CUOrdAIOrderDataArray* data, const CUOrdAIOrderData* source,
                                            CHierarchyPlatoon* node, int, const qor::OrderServices& services,
                                            int*) {
  const auto* src = SameKind<CUOrdAIOrderDataDivideForce>(this, source);
  if (!src) return 0;
  // The forces come from the settings held before the assignment.
  if (!Calculate(data, node, services, 1)) return 0;
  // Reached only after a successful calculation, so a failure leaves the old settings whole. The
  // new ones take effect on the forces at the next Calculate.
  m_division = src->m_division;
  m_noBreachOrRightFlank = src->m_noBreachOrRightFlank;
  m_noSupportOrCenter = src->m_noSupportOrCenter;
  m_noAssaultOrLeftFlank = src->m_noAssaultOrLeftFlank;
  m_noDefendOrReserveOrIF = src->m_noDefendOrReserveOrIF;
  return 1;
}

// Copies the four exclusions but not m_division, so the datum keeps its own mission and size.
int CUOrdAIOrderDataDivideForce::CopyValues(const CUOrdAIOrderData* source) {
  const auto* src = SameKind<CUOrdAIOrderDataDivideForce>(this, source);
  if (src && TakesValues(*this)) {
    m_noBreachOrRightFlank = src->m_noBreachOrRightFlank;
    m_noSupportOrCenter = src->m_noSupportOrCenter;
    m_noAssaultOrLeftFlank = src->m_noAssaultOrLeftFlank;
    m_noDefendOrReserveOrIF = src->m_noDefendOrReserveOrIF;
  }
  return 1;
}

// --- force percentage and number of vehicles ---------------------------------

int CUOrdAIOrderDataForcePercentage::Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node,
                                               const qor::OrderServices& services, int extra) {
  if (!node || !services.units || !services.db) return 0;
  // Cleared before the reference walk, so that ownsForce afterwards speaks of a force chosen in
  // this call and not of one left from an earlier call.
  m_force.Set(nullptr);
  m_totalVehicles = 0;
  m_vehiclesForPercentage = 0;
  if (!CUOrdAIOrderData::Calculate(data, node, services, extra)) return 0;
  // When the walk selected nothing, the first divide force datum in the array is tried. If that
  // yields no force either, the call still succeeds, with both counts at zero.
  if (!m_force.ownsForce) {
    m_force.Select(FirstDivideForce(data), node, services, m_referencedForce, m_bosFilter, m_hierarchyName,
                   -99);
    if (!m_force.force) return 1;
  }
  const int count = CountForceUnits(*m_force.force, 0, services);
  if (count < 0) return 1;
  m_totalVehicles = count;
  if (m_percentage >= 0) {
    // Single precision throughout, as the stored counts were made.
    float share = static_cast<float>(m_percentage) * 0.01f;
    share = share * static_cast<float>(count);
    share = share + 0.5f;
    // The cast cuts off the fraction, so the half added before it rounds to the nearest vehicle.
    // For ten vehicles, 33 percent gives 3.8 and so 3, and 36 percent gives 4.1 and so 4.
    m_vehiclesForPercentage = static_cast<int>(share);
  }
  return 1;
}

int CUOrdAIOrderDataForcePercentage::UseReference(CUOrdAIOrderData* ref, CUOrdAIOrderDataArray*,
                                                  CHierarchyPlatoon* node, const qor::OrderServices& services,
                                                  int) {
  // A divide force is the one reference used here, and the kind check is what makes the cast
  // valid. Other references are accepted without effect, so they do not stop the walk.
  if (ref && ref->GetKindBit() == qor::data_kind::kDivideForce) {
    m_force.Select(static_cast<CUOrdAIOrderDataDivideForce*>(ref), node, services, m_referencedForce,
                   m_bosFilter, m_hierarchyName, -99);
  }
  return 1;
}

int CUOrdAIOrderDataForcePercentage::AssignFrom(CUOrdAIOrderDataArray* data, const CUOrdAIOrderData* source,
                                                CHierarchyPlatoon* node, int,
                                                const qor::OrderServices& services, int*) {
  const auto* src = SameKind<CUOrdAIOrderDataForcePercentage>(this, source);
  if (!src) return 0;
  m_percentage = src->m_percentage;
  m_referencedForce = src->m_referencedForce;
  m_hierarchyName = src->m_hierarchyName;
  m_bosFilter = src->m_bosFilter;
  // Calculate clears the force as well, but not when it returns early for a missing node or
  // service. Clearing here keeps a force chosen under the old settings from surviving that case.
  m_force.Set(nullptr);
  Calculate(data, node, services, 1);
  return 1;
}

int CUOrdAIOrderDataForcePercentage::CopyValues(const CUOrdAIOrderData* source) {
  const auto* src = SameKind<CUOrdAIOrderDataForcePercentage>(this, source);
  // Which force is meant stays as this datum has it; only the share is taken over.
  if (src && TakesValues(*this)) m_percentage = src->m_percentage;
  return 1;
}

int CUOrdAIOrderDataNumberOfVehicles::AssignFrom(CUOrdAIOrderDataArray* data, const CUOrdAIOrderData* source,
                                                 CHierarchyPlatoon* node, int index,
                                                 const qor::OrderServices& services, int* out) {
  const auto* src = SameKind<CUOrdAIOrderDataNumberOfVehicles>(this, source);
  if (!src) return 0;
  m_numberOfVehicles = src->m_numberOfVehicles;
  // The base part copies the remaining settings and recalculates. Its own kind check passes too,
  // because both objects are still the same kind.
  return CUOrdAIOrderDataForcePercentage::AssignFrom(data, source, node, index, services, out);
}

int CUOrdAIOrderDataNumberOfVehicles::CopyValues(const CUOrdAIOrderData* source) {
  const auto* src = SameKind<CUOrdAIOrderDataNumberOfVehicles>(this, source);
  if (src && TakesValues(*this)) {
    m_numberOfVehicles = src->m_numberOfVehicles;
    m_percentage = src->m_percentage;
  }
  return 1;
}

// --- specified force -----------------------------------------------------------

int CUOrdAIOrderDataSpecifiedForce::BeginMouseInput(const qor::OrderServices& services,
                                                    CHierarchyPlatoon* node, float pendingA, float pendingB) {
  if (!m_mouseInput) return 1;
  if (!node || !services.units || !services.db) return 0;
  const bool started =
      qor::App().BeginMapInput(m_dataName, m_mouseInputText, 32, 30.0f, -99.0f, pendingA, pendingB);
  CHierarchyPlatoon* named =
      m_hierarchyName.empty() ? nullptr : services.units->FindPlatoonByName(m_hierarchyName);
  float x = 0.0f;
  float y = 0.0f;
  // A stored name is offered again only if its platoon still exists and has a position. Otherwise
  // it is cleared, so that an old choice cannot pass for a current one.
  if (named && NodePosition(named, services.units, &x, &y)) {
    auto& tool = qor::App().MapInput();
    tool.selectedName = m_hierarchyName;
    tool.seeded[0] = tool.seeded[1] = true;
    qor::App().EnableMapInputOK(true);
  } else {
    m_hierarchyName.clear();
  }
  return started ? 1 : 0;
}

int CUOrdAIOrderDataSpecifiedForce::TakeMapInput(const qor::OrderServices&, CHierarchyPlatoon*, float, float,
                                                 int* more, int* second) {
  *more = 0;
  *second = 0;
  if (m_mouseInput) m_hierarchyName = qor::App().MapInput().selectedName;
  return 1;
}

int CUOrdAIOrderDataSpecifiedForce::Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node,
                                              const qor::OrderServices& services, int extra) {
  if (!node || !services.units || !services.db) return 0;
  m_force.Set(nullptr);
  if (!CUOrdAIOrderData::Calculate(data, node, services, extra)) return 0;
  // Falls back to the array's first divide force when no reference gave a force, as the force
  // percentage does, but without counting vehicles.
  if (!m_force.ownsForce) {
    m_force.Select(FirstDivideForce(data), node, services, m_referencedForce, m_bosFilter, m_hierarchyName,
                   -99);
  }
  return 1;
}

int CUOrdAIOrderDataSpecifiedForce::UseReference(CUOrdAIOrderData* ref, CUOrdAIOrderDataArray*,
                                                 CHierarchyPlatoon* node, const qor::OrderServices& services,
                                                 int) {
  if (ref && ref->GetKindBit() == qor::data_kind::kDivideForce) {
    m_force.Select(static_cast<CUOrdAIOrderDataDivideForce*>(ref), node, services, m_referencedForce,
                   m_bosFilter, m_hierarchyName, -99);
  }
  return 1;
}

int CUOrdAIOrderDataSpecifiedForce::AssignFrom(CUOrdAIOrderDataArray* data, const CUOrdAIOrderData* source,
                                               CHierarchyPlatoon* node, int,
                                               const qor::OrderServices& services, int*) {
  const auto* src = SameKind<CUOrdAIOrderDataSpecifiedForce>(this, source);
  if (!src) return 0;
  m_referencedForce = src->m_referencedForce;
  m_hierarchyName = src->m_hierarchyName;
  m_bosFilter = src->m_bosFilter;
  // Needed for the case where Calculate returns early, before its own reset, and would leave the
  // force of the old settings in place.
  m_force.Set(nullptr);
  Calculate(data, node, services, 1);
  return 1;
}

void CUOrdAIOrderDataSpecifiedForce::Draw(CHierarchyPlatoon*, const qor::OrderServices&) {
  // The platoon is handed over by name instead of by coordinates, with the same 32 and 30.0f that
  // BeginMouseInput gives the tool.
  if (m_mouseInput && !m_hierarchyName.empty())
    qor::App().DrawMapInputGraphic(-99.0f, -99.0f, -99.0f, -99.0f, 32, 30.0f, -99.0f, m_hierarchyName);
}

int CUOrdAIOrderDataSpecifiedForce::CopyValues(const CUOrdAIOrderData* source) {
  const auto* src = SameKind<CUOrdAIOrderDataSpecifiedForce>(this, source);
  // Here the name, the force word and the filter are the player's answer, so all three are copied,
  // unlike in the force percentage. The selected force itself is not rebuilt until the next
  // Calculate.
  if (src && TakesValues(*this)) {
    m_referencedForce = src->m_referencedForce;
    m_hierarchyName = src->m_hierarchyName;
    m_bosFilter = src->m_bosFilter;
  }
  return 1;
}

// --- time and formation ----------------------------------------------------------

int CUOrdAIOrderDataTime::AssignFrom(CUOrdAIOrderDataArray*, const CUOrdAIOrderData* source,
                                     CHierarchyPlatoon*, int, const qor::OrderServices&, int*) {
  const auto* src = SameKind<CUOrdAIOrderDataTime>(this, source);
  if (!src) return 0;
  m_executionTime = src->m_executionTime;
  return 1;
}

// Returns 1 even when nothing was copied, so the result does not tell whether the time changed.
int CUOrdAIOrderDataTime::CopyValues(const CUOrdAIOrderData* source) {
  const auto* src = SameKind<CUOrdAIOrderDataTime>(this, source);
  if (src && TakesValues(*this)) m_executionTime = src->m_executionTime;
  return 1;
}

int CUOrdAIOrderDataFormation::AssignFrom(CUOrdAIOrderDataArray*, const CUOrdAIOrderData* source,
                                          CHierarchyPlatoon*, int, const qor::OrderServices&, int*) {
  const auto* src = SameKind<CUOrdAIOrderDataFormation>(this, source);
  if (!src) return 0;
  m_platoonFormation = src->m_platoonFormation;
  m_companyFormation = src->m_companyFormation;
  return 1;
}

int CUOrdAIOrderDataFormation::CopyValues(const CUOrdAIOrderData* source) {
  const auto* src = SameKind<CUOrdAIOrderDataFormation>(this, source);
  // Both names are replaced together, and an empty one in the source clears the one held here.
  if (src && TakesValues(*this)) {
    m_platoonFormation = src->m_platoonFormation;
    m_companyFormation = src->m_companyFormation;
  }
  return 1;
}
