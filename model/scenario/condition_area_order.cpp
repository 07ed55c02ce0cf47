// The order side of the area, distance and time conditions.

#include <algorithm>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/html_document.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/ai_order_data_support.h"
#include "model/scenario/condition_area.h"
#include "model/scenario/condition_array.h"
#include "model/units/units_component.h"

namespace kind = qor::data_kind;

// --- distance ------------------------------------------------------------------------

int CConditionDistance::IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray*,
                                      CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!services.units || !services.db) return 0;
  // Cleared before the references are resolved, because ApplyDataReference may set both and a
  // result from an earlier test must not linger. The point and the threshold are not cleared; they
  // keep their value until a datum replaces them.
  m_selection.reset();
  m_referenceName.clear();
  ResolveDataReferences(data, platoon, services);
  // A point at or below 0 is unset.
  if (!(m_referenceX > 0.0f) || !(m_referenceY > 0.0f) || m_threshold < 0.0f) return 0;
  // A selection made by a referenced divide-force datum wins; only without one is the first
  // divide-force datum in the order's data used.
  if (!m_selection) {
    m_selection = qor::SelectConditionForce(qor::data::FirstDivideForce(data), platoon, services,
                                            m_forceSelection, qor::kNotSet, m_hierarchyName, qor::kNotSet);
  }
  if (!m_selection) return 0;
  float cx = 0.0f;
  float cy = 0.0f;
  int count = 0;
  m_selection->GetCentroid(&cx, &cy, &count, services.db, services.units);
  // A force with no position left does not hold its order for ever.
  if (!(cx > 0.0f) || !(cy > 0.0f)) return 1;
  // The measured distance is the left operand and the threshold the right one, so kLess asks
  // whether the force is nearer than the threshold.
  return qor::ComparesByFlags(m_compare, qor::Distance(cx, cy, m_referenceX, m_referenceY), m_threshold);
}

namespace {

// The point a support-by-fire or position-area datum gives the platoon: its
// own entry (at the help-map object it names, else the entry's point), else
// the datum's point.
void PositionPoint(const CUOrdAIOrderDataSBFLocation& datum, const CHierarchyPlatoon& platoon,
                   CQorGameMap* map, float* x, float* y) {
  *x = qor::kNotSetF;
  *y = qor::kNotSetF;
  // The names, entries and object names run in parallel by index. The loop is bounded by both
  // names and entries, while a missing object name counts as empty. The first entry bearing the
  // platoon's name ends the search, even if its point turns out to be unset.
  for (size_t i = 0; i < datum.m_platoonNames.size() && i < datum.m_entries.size(); ++i) {
    if (datum.m_platoonNames[i] != platoon.m_name) continue;
    const std::string object = i < datum.m_objectNames.size() ? datum.m_objectNames[i] : std::string();
    // FindHelpObject writes x and y itself when it finds the object; the entry's own point is used
    // only when no object is named or the lookup fails.
    if (object.empty() || !qor::data::FindHelpObject(map, object, x, y, nullptr)) {
      *x = datum.m_entries[i].x;
      *y = datum.m_entries[i].y;
    }
    break;
  }
  // Catches both a platoon without an entry and an entry whose point is unset, and counts on
  // kNotSetF not being above 0. Written as a negated comparison, the test also treats a NaN
  // coordinate as unset.
  if (!(*x > 0.0f) || !(*y > 0.0f)) {
    *x = datum.m_sbfX;
    *y = datum.m_sbfY;
  }
}

}  // namespace

// Copies what one datum offers into the condition, chosen by the datum's kind. Kinds that give a
// point break out of the switch so that their name is recorded at the end; those that give a force
// or a threshold return early and leave that name alone. The result is 0 only for a null platoon
// or datum, and 1 even for a kind that has no use here.
int CConditionDistance::ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray*,
                                           CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!platoon || !datum) return 0;
  switch (datum->GetKindBit()) {
    case kind::kObjective: datum->GetCentre(&m_referenceX, &m_referenceY); break;
    case kind::kDivideForce:
      m_selection = qor::SelectConditionForce(datum, platoon, services, m_forceSelection, qor::kNotSet,
                                              m_hierarchyName, qor::kNotSet);
      return 1;
    case kind::kObstacleLine:
      // An obstacle line only fills a gap: a point already set stays, whereas an objective
      // overwrites whatever was there.
      if (m_referenceX > 0.0f && m_referenceY > 0.0f) return 1;
      datum->GetCentre(&m_referenceX, &m_referenceY);
      break;
    case kind::kORP:
      if (auto* d = dynamic_cast<CUOrdAIOrderDataORP*>(datum)) {
        m_referenceX = d->m_orpX;
        m_referenceY = d->m_orpY;
      }
      break;
    // Both kinds are read through the same datum class.
    case kind::kIFPositionArea:
    case kind::kSBFLocation:
      if (auto* d = dynamic_cast<CUOrdAIOrderDataSBFLocation*>(datum)) {
        float x = 0.0f;
        float y = 0.0f;
        PositionPoint(*d, *platoon, services.map, &x, &y);
        // When neither the platoon's entry nor the datum itself yields a usable point, the earlier
        // reference point is kept.
        if (x > 0.0f && y > 0.0f) {
          m_referenceX = x;
          m_referenceY = y;
        }
      }
      break;
    case kind::kBreachLane: {
      auto* d = dynamic_cast<CUOrdAIOrderDataBreachLane*>(datum);
      float px = qor::kNotSetF;
      float py = qor::kNotSetF;
      // The lane end is chosen by its nearness to the platoon, so without a platoon position there
      // is nothing to choose by, and both the point and its name stay as they were.
      if (!d || !platoon->GetPosition(services.units, &px, &py, false) || !(px > 0.0f) || !(py > 0.0f))
        return 1;
      d->FindNearestLaneEnd(px, py, &m_referenceX, &m_referenceY);
      break;
    }
    // Supplies the threshold rather than a point, so a preset m_threshold is replaced.
    case kind::kCommonWeaponRange:
      if (auto* d = dynamic_cast<CUOrdAIOrderDataCommonWeaponRange*>(datum)) m_threshold = d->m_commonRange;
      return 1;
    default: return 1;
  }
  m_referenceName = datum->m_dataName;
  return 1;
}

// Builds the sentence from the current fields. The threshold is held in map units and shown in
// metres at ten to the unit, so 25 reads as 250 m. The reference name appears only after a datum
// has supplied the point.
std::string CConditionDistance::GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices&) const {
  const std::string force = qor::ConditionForceText(m_forceSelection, m_hierarchyName, platoon);
  const std::string value = qor::FormatTwoDecimals(m_threshold * 10.0f) + " m";
  std::string relation;
  // The combined flags are tested before the single ones; in the opposite order "or less" and "or
  // more" could not be reached.
  if ((m_compare & qor::compare::kLess) && (m_compare & qor::compare::kEqual)) {
    relation = value + " or less";
  } else if (m_compare & qor::compare::kLess) {
    relation = "less than " + value;
  } else if ((m_compare & qor::compare::kGreater) && (m_compare & qor::compare::kEqual)) {
    relation = value + " or more";
  } else if (m_compare & qor::compare::kGreater) {
    relation = "more than " + value;
  } else if (m_compare & qor::compare::kNotEqual) {
    relation = "any ammount other than " + value;
  }
  return "Distance " + (force.empty() ? "" : "from " + force + " ") +
         (m_referenceName.empty() ? "" : "to " + m_referenceName + " ") + "is " + relation + ".";
}

// --- event box -----------------------------------------------------------------------

int CConditionEventBox::IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray*,
                                      CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!platoon) return 0;
  // Counting detected vehicles, the filter applies to them, not to the force.
  const int filter = m_detects ? qor::kNotSet : m_bosFilter;
  // Dropped first so that the force is selected afresh; resolving the references may already set
  // it, and then the fallback below is skipped.
  m_selection.reset();
  ResolveDataReferences(data, platoon, services);
  // Unlike the distance condition, this one passes the platoon's side to the selection, which is
  // why a null platoon is turned away at the top.
  if (!m_selection) {
    m_selection = qor::SelectConditionForce(qor::data::FirstDivideForce(data), platoon, services,
                                            m_forceSelection, filter, m_hierarchyName, platoon->m_side);
  }
  // Kept in a member because CConditionCompareEventBoxes runs this test for its side effect and
  // then reads the count from here.
  m_lastCount = CountInBox(services);
  // A negative count means that nothing could be counted. It must not reach the comparison: -99
  // against a threshold of 5 would satisfy kLess.
  if (m_lastCount < 0) return 0;
  return qor::ComparesByFlags(m_compare, m_lastCount, m_threshold);
}

int CConditionEventBox::CountInBox(const qor::OrderServices& services) {
  if (!m_selection) return qor::kNotSet;
  // For detected vehicles the selection contributes only its side; the contacts come from the
  // units component, and the BOS filter and m_option apply to them. m_option plays no part in the
  // other branch.
  if (m_detects) {
    if (!services.units) return qor::kNotSet;
    return services.units->CountContactsInArea(m_box, m_ellipse != 0, m_bosFilter, m_option, services.db,
                                               services.map, m_selection->m_side);
  }
  // For the force's own vehicles the area travels in the test context, and the selection counts
  // its units that pass the in-region test. The BOS filter is not passed here, as it was already
  // applied when the force was selected.
  qor::UnitTestContext context;
  context.units = services.units;
  context.obstacles = services.obstacles;
  context.db = services.db;
  context.map = services.map;
  context.region = m_box;
  context.ellipse = m_ellipse != 0;
  int examined = 0;
  return m_selection->CountUnitsMeeting(qor::unit_test::kInRegion, false, false, context, &examined);
}

// Overwrites the condition's own settings with those of the datum, including fields that Serialize
// stores. Unlike the distance version, it has no early return by kind: any non-null pair of
// platoon and datum gives 1.
int CConditionEventBox::ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data,
                                           CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!platoon || !datum) return 0;
  const int filter = m_detects ? qor::kNotSet : m_bosFilter;
  switch (datum->GetKindBit()) {
    case kind::kObjective:
      if (auto* d = dynamic_cast<CUOrdAIOrderDataObjective*>(datum)) {
        // The objective's rectangle becomes the box, and setting m_ellipse makes the count use the
        // ellipse inscribed in it instead of the whole rectangle.
        m_box = d->m_rect;
        m_name = d->m_objectiveName;
        m_ellipse = 1;
      }
      break;
    case kind::kDivideForce:
      m_selection = qor::SelectConditionForce(datum, platoon, services, m_forceSelection, filter,
                                              m_hierarchyName, platoon->m_side);
      break;
    case kind::kNumberOfVehicles:
      if (auto* d = dynamic_cast<CUOrdAIOrderDataNumberOfVehicles*>(datum))
        m_threshold = d->m_numberOfVehicles;
      break;
    case kind::kSpecifiedForce:
      if (auto* d = dynamic_cast<CUOrdAIOrderDataSpecifiedForce*>(datum)) {
        // The force settings come from this datum, but the force is still drawn from the first
        // divide-force datum in the order's data. Any selection made by an earlier reference is
        // discarded.
        m_selection.reset();
        m_forceSelection = ConvertHierarchyNameFlags(d->m_referencedForce);
        m_bosFilter = d->m_bosFilter;
        m_hierarchyName = d->m_hierarchyName;
        // The filter is worked out again because m_bosFilter has just changed; the value computed
        // before the switch would be the old one.
        m_selection = qor::SelectConditionForce(qor::data::FirstDivideForce(data), platoon, services,
                                                m_forceSelection, m_detects ? qor::kNotSet : m_bosFilter,
                                                m_hierarchyName, platoon->m_side);
      }
      break;
    default: break;
  }
  return 1;
}

// Falls back to the word "Force" when the selection has no text, and leaves out the vehicle kinds
// and the box name when they are empty. A box named Hill ends the sentence with "vehicles in the
// event box, Hill."
std::string CConditionEventBox::GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices&) const {
  const std::string force = qor::ConditionForceText(m_forceSelection, m_hierarchyName, platoon);
  const std::string kinds = DescribeBosFlags(m_bosFilter);
  return (force.empty() ? "Force" : force) + (m_detects ? " detects  " : " has  ") +
         qor::CountRelationText(m_compare, m_threshold) + (kinds.empty() ? "" : kinds + " ") +
         "vehicles in the event box" + (m_name.empty() ? "" : ", " + m_name) + ".";
}

// --- compare event boxes ---------------------------------------------------------------

int CConditionCompareEventBoxes::IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list,
                                               CHierarchyPlatoon* platoon,
                                               const qor::OrderServices& services) {
  if (!platoon) return 0;
  // Starts from an empty list on each test, so boxes copied earlier or loaded from the archive do
  // not take part.
  m_working = std::make_unique<CConditionArray>();
  for (const std::string& name : m_boxNames) {
    if (name.empty() || !list) continue;
    // Works on clones because testing a box changes its count and selection and may change its
    // area; the boxes in the order's own list stay untouched. A name with no matching box is
    // skipped.
    if (CConditionEventBox* box = list->FindEventBox(name)) m_working->Add(box->Clone());
  }
  // A comparison needs the reference box and at least one other.
  if (m_working->GetSize() <= 1) return 0;
  // The reference box's count stays unset when no box bears its name.
  bool found = false;
  int reference = qor::kNotSet;
  int most = -999999;
  int least = 9999999;
  for (const auto& c : *m_working) {
    // The cast is unchecked and holds because only clones of event boxes were added above.
    auto* box = static_cast<CConditionEventBox*>(c.get());
    // Whether the box's own condition is met does not matter here; the call is made to bring
    // m_lastCount up to date.
    box->IsMetForOrder(data, list, platoon, services);
    const int count = box->m_lastCount;
    // The name is read after the test, so if a referenced objective has renamed the clone, it is
    // the new name that must equal m_referenceName.
    if (box->m_name == m_referenceName) {
      reference = count;
      found = true;
    } else {
      most = std::max(most, count);
      least = std::min(least, count);
    }
  }
  if (!found || reference == qor::kNotSet) return 0;
  using namespace qor::compare;
  // The reference must stand in the chosen relation to all the others, which their highest and
  // lowest counts settle. With a reference of 3 and others of 5 and 8, kLess holds since 3 is
  // below both 8 and 5. With a reference of 5, kEqual fails on the 8 and kNotEqual holds, since
  // one differing box is enough.
  return ((m_compare & kLess) && reference < most && reference < least) ||
         ((m_compare & kGreater) && reference > most && reference > least) ||
         ((m_compare & kEqual) && reference == most && reference == least) ||
         ((m_compare & kNotEqual) && (reference != most || reference != least));
}

std::string CConditionCompareEventBoxes::GetOrderText(CHierarchyPlatoon*, const qor::OrderServices&) const {
  using namespace qor::compare;
  std::string relation;
  // Less is looked at before greater, and kEqual only extends the wording of either. Without both,
  // kNotEqual decides between the last two phrases.
  if (m_compare & kLess) {
    relation = std::string("is less than ") + ((m_compare & kEqual) ? "or equal to " : "");
  } else if (m_compare & kGreater) {
    relation = std::string("is more than ") + ((m_compare & kEqual) ? "or equal to " : "");
  } else {
    relation = (m_compare & kNotEqual) ? " is not equal to " : " is equal to ";
  }
  return "The number of compared vehicles " +
         (m_referenceName.empty() ? std::string("in the specified region ") : "in " + m_referenceName + " ") +
         relation + " the number in other compared regions.";
}

// --- AI time limit ---------------------------------------------------------------------

int CConditionAITimeLimit::IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray*,
                                         CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!services.units || !services.db) return 0;
  // Must come before the comparison, since a referenced time datum replaces m_limit.
  ResolveDataReferences(data, platoon, services);
  // With no application object or with the clock display off, the condition is not met, however
  // much time has passed.
  if (!qor::HasApp() || !qor::App().IsClockDisplayOn()) return 0;
  // At the limit itself, unlike the victory time limit.
  return qor::App().GetElapsedGameTime() >= m_limit;
}

int CConditionAITimeLimit::ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray*,
                                              CHierarchyPlatoon* platoon, const qor::OrderServices&) {
  if (!platoon || !datum) return 0;
  // Both the class and the kind bit must match; any other datum leaves the limit unchanged and
  // still returns 1.
  if (auto* d = dynamic_cast<CUOrdAIOrderDataTime*>(datum); d && d->GetKindBit() == kind::kTime) {
    m_limit = d->m_executionTime;
  }
  return 1;
}

// A zero limit is written as a word instead of four zero fields. A limit of 5400 seconds is split
// into 0 days, 1 hour, 30 minutes and 0 seconds.
std::string CConditionAITimeLimit::GetOrderText(CHierarchyPlatoon*, const qor::OrderServices&) const {
  return "Elapsed time is greater than or equal to " +
         (m_limit.GetTotalSeconds() == 0 ? std::string("zero")
                                         : m_limit.Format("%D days, %H hours, %M minutes, %S seconds")) +
         ".";
}
