/*
 * Lets an order wait on unit events in two ways. The plain condition keeps a list of unit
 * references: PrepareForOrder fills it, OnUnitEvent marks or drops entries as events arrive, and
 * IsMetForOrder just reads the outcome. The count variant bypasses that list: its IsMetForOrder
 * rebuilds the selection and the reference points from the data references at each call, then has
 * the selection test the event against a count and a percentage.
 */
#include "model/scenario/condition_callback.h"

#include "common/geometry.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/ai_order_data_support.h"

QOR_IMPLEMENT_SERIAL(CConditionCallBack, CCondition, 1)
QOR_IMPLEMENT_SERIAL(CConditionCallBackCount, CConditionCallBack, 1)
QOR_IMPLEMENT_SERIAL(CConditionCallBackSnapShot, CConditionCallBackCount, 1)

CConditionCallBack::CConditionCallBack()
    : m_units(std::make_unique<qor::ObArray<CConditionCallBackUnit>>()) {}

// The list owns its entries, so each one is cloned and later events on the copy leave the source
// alone. A source with a null list yields a copy with an empty one.
CConditionCallBack::CConditionCallBack(const CConditionCallBack& src)
    : CCondition(src),
      m_filter(src.m_filter),
      m_percentage(src.m_percentage),
      m_eventMask(src.m_eventMask),
      m_units(std::make_unique<qor::ObArray<CConditionCallBackUnit>>()),
      m_forceSelection(src.m_forceSelection),
      m_hierarchyName(src.m_hierarchyName),
      m_dataReferences(src.m_dataReferences) {
  if (!src.m_units) return;
  for (const auto& u : *src.m_units) {
    if (u) m_units->Add(std::make_unique<CConditionCallBackUnit>(*u));
  }
}

CConditionCallBack::~CConditionCallBack() = default;

void CConditionCallBack::Serialize(CArchive& ar) {
  CCondition::Serialize(ar);
  // The next call needs a list to work on, so a null list goes through as an empty one.
  if (!m_units) m_units = std::make_unique<qor::ObArray<CConditionCallBackUnit>>();
  // A null entry could never report: a phase waiting on it would never end.
  m_units->SerializeItems(ar, qor::NullElements::Drop);
  // The order of these calls is the record layout; moving one would load existing records into the
  // wrong fields.
  ar.StringArray(m_dataReferences);
  ar.Short(m_filter);
  ar.Short(m_percentage);
  ar.Short(m_eventMask);
  ar.Short(m_forceSelection);
  ar.String(m_hierarchyName);
}

CConditionCallBackCount::~CConditionCallBackCount() = default;

void CConditionCallBackCount::Serialize(CArchive& ar) {
  CConditionCallBack::Serialize(ar);
  // The count must stay behind the whole call-back record, as the base class reads its part first.
  ar.Short(m_count);
}

CConditionCallBackSnapShot::~CConditionCallBackSnapShot() = default;

// --- order side --------------------------------------------------------------------

int CConditionCallBack::PrepareForOrder(CUOrdAIOrderDataArray* data, CConditionArray*,
                                        CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  ResolveDataReferences(data, platoon, services);
  RegisterUnits(platoon, services.units, services.db);
  return 1;
}

void CConditionCallBack::RegisterUnits(CHierarchyPlatoon* platoon, qor::UnitsComponent* units,
                                       CQorDatabase* db) {
  // Only a negative filter can do without the database. An early return leaves the list as it was.
  if (!platoon || !units || (!db && m_filter >= 0)) return;
  if (!m_units) m_units = std::make_unique<qor::ObArray<CConditionCallBackUnit>>();
  // Units are appended to what the list already holds, so preparing twice does not start the wait
  // afresh.
  platoon->AddCallbackUnits(m_units.get(), m_filter, units, db);
}

int CConditionCallBack::IsMetForOrder(CUOrdAIOrderDataArray*, CConditionArray*, CHierarchyPlatoon*,
                                      const qor::OrderServices&) {
  if (!m_units) return 0;
  // Dropped units no longer count here: with three registered, two reported and one dropped, the
  // result is 1.
  for (const auto& u : *m_units) {
    if (u && !u->m_reported) return 0;
  }
  return 1;
}

std::string CConditionCallBack::GetEventText() const {
  using namespace qor::unit_event;
  // The whole mask is compared, not single bits, so a mask with two events set falls to the
  // default and callers use their generic wording.
  switch (m_eventMask) {
    case kStoppedAtLegEnd: return "stopped at the end of its current leg";
    case kDestroyed: return "has been destroyed";
    case kMountedAll: return "has mounted all dismounts";
    case kDetachedAll: return "has detached all elements";
    case kRemovedAll: return "has removed all elements from its hierarchy";
    case kDismountedAll: return "has dismounted all mounts";
    case kPassedBreach: return "has passed through breach(es)";
    case kCompletedBreaching: return "has completed breaching";
    case kCompletedMove: return "has completed its current move";
    case kBlockedByTerrain: return "has been blocked by terrain";
    case kBlockedByObstacles: return "has been blocked by obstacles";
    case kCompletedSubordinates: return "has completed all subordinate missions";
    default: return {};
  }
}

std::string CConditionCallBack::GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices&) const {
  // For a platoon named "A" awaiting kDestroyed this gives "A has been destroyed."
  const std::string event = GetEventText();
  return (platoon ? platoon->m_name : std::string()) + " " +
         (event.empty() ? "met callback condition" : event) + ".";
}

int CConditionCallBack::OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side,
                                    qor::UnitsComponent*, int, int) {
  // Events after which a unit can no longer report what is awaited: it has
  // left the fight, or (for movement and breaching) it is held where it is.
  constexpr int kGone = 0x2 | 0x8 | 0x10;
  constexpr int kHeld = 0x4 | 0x400 | 0x800 | 0x4000;
  // Being held matters only if the awaited event is one of these. Awaiting 0x200, a unit sending
  // 0x400 is dropped; awaiting 0x2, it stays in the list.
  constexpr int kMoving = 0x1 | 0x40 | 0x80 | 0x100 | 0x200 | 0x2000;
  if (!m_units) return 0;
  int all = 1;
  // The index advances in the body, because removing an entry moves the next one into slot i.
  for (int i = 0; i < m_units->GetSize();) {
    CConditionCallBackUnit* u = m_units->GetAt(i);
    if (!u) {
      ++i;
      continue;
    }
    // Side 0 is matched by unit index alone: a reference with index 5 and array index 2 matches an
    // event for 5 and 7 there, but not on another side. The loop runs on after a match, so
    // duplicate references are all updated.
    const bool match = u->m_unitIndex == unitIndex && u->m_side == side &&
                       (u->m_unitArrayIndex == unitArrayIndex || side == 0);
    if (match) {
      // The awaited event is tested before the drop rules. With 0x2 awaited, an event 0x2 marks
      // the unit as reported although that bit is also in kGone.
      if (eventBits & m_eventMask) {
        u->m_reported = 1;
      } else if ((eventBits & kGone) || ((eventBits & kHeld) && (m_eventMask & kMoving))) {
        // After the removal u must not be used again; continuing without advancing i visits the
        // entry that moved up.
        m_units->RemoveAt(i);
        continue;
      }
    }
    // Runs for unmatched entries too, so the result covers the whole remaining list and not just
    // the unit of this event.
    if (!u->m_reported) all = 0;
    ++i;
  }
  return all;
}

int CConditionCallBackCount::PrepareForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list,
                                             CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  // Calls CCondition directly, skipping the parent's version, which would register units.
  return CCondition::PrepareForOrder(data, list, platoon, services);
}

int CConditionCallBackCount::IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray*,
                                           CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!platoon) return 0;
  // Selection and points are cleared first so that nothing from the previous test survives if a
  // data reference no longer supplies it. Count and percentage are not cleared and keep their last
  // value.
  m_selection.reset();
  m_referenceX = m_referenceY = m_breachX = m_breachY = qor::kNotSetF;
  ResolveDataReferences(data, platoon, services);
  // A divide-force reference has already made the selection in ApplyDataReference; only without
  // one does the first divide force of the order data serve.
  if (!m_selection) {
    m_selection = qor::SelectConditionForce(qor::data::FirstDivideForce(data), platoon, services,
                                            m_forceSelection, qor::kNotSet, m_hierarchyName, qor::kNotSet);
  }
  if (!m_selection) return 0;
  float distance = qor::kNotSetF;
  // Negative coordinates mean unset. Unless both points are known and a passed breach is awaited,
  // the radius stays kNotSetF.
  if (m_eventMask == qor::unit_event::kPassedBreach && m_referenceX >= 0.0f && m_referenceY >= 0.0f &&
      m_breachX >= 0.0f && m_breachY >= 0.0f) {
    distance = qor::Distance(m_referenceX, m_referenceY, m_breachX, m_breachY);
  }
  qor::UnitTestContext context;
  context.units = services.units;
  context.obstacles = services.obstacles;
  context.db = services.db;
  context.map = services.map;
  context.radius = distance;
  context.x = m_referenceX;
  context.y = m_referenceY;
  return m_selection->TestCondition(m_eventMask, context, m_count, m_percentage);
}

int CConditionCallBackCount::ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray*,
                                                CHierarchyPlatoon* platoon,
                                                const qor::OrderServices& services) {
  namespace kind = qor::data_kind;
  if (!platoon || !datum) return 0;
  // Where several data of one kind are applied, the last wins. Kinds not listed are ignored and
  // still return 1; only a null platoon or datum gives 0.
  switch (datum->GetKindBit()) {
    case kind::kObjective: datum->GetCentre(&m_referenceX, &m_referenceY); break;
    case kind::kDivideForce:
      m_selection = qor::SelectConditionForce(datum, platoon, services, m_forceSelection, qor::kNotSet,
                                              m_hierarchyName, qor::kNotSet);
      break;
    case kind::kForcePercentage:
      if (auto* d = dynamic_cast<CUOrdAIOrderDataForcePercentage*>(datum)) m_percentage = d->m_percentage;
      break;
    case kind::kNumberOfVehicles:
      if (auto* d = dynamic_cast<CUOrdAIOrderDataNumberOfVehicles*>(datum)) m_count = d->m_numberOfVehicles;
      break;
    case kind::kBreachLane:
      if (auto* d = dynamic_cast<CUOrdAIOrderDataBreachLane*>(datum);
          d && m_eventMask == qor::unit_event::kPassedBreach) {
        // Searches from the reference point, so the objective has to be applied before the breach
        // lane.
        d->FindNearestLaneEnd(m_referenceX, m_referenceY, &m_breachX, &m_breachY);
      }
      break;
    default: break;
  }
  return 1;
}

std::string CConditionCallBackCount::GetOrderText(CHierarchyPlatoon* platoon,
                                                  const qor::OrderServices& services) const {
  // Without a platoon the percentage form is used. For 50 percent of "A" and kDestroyed the text
  // is "50% of A has been destroyed", with no full stop, unlike the plain condition.
  const std::string name = platoon ? platoon->m_name : std::string();
  const std::string event = GetEventText();
  const bool showCount = m_count >= 0 && platoon &&
                         platoon->CountUnitsWithCapability(0, services.units, services.db, false) <= m_count;
  std::string text = std::to_string(showCount ? m_count : m_percentage);
  text += showCount ? "vehicles" : "%";
  text += name.empty() ? " " : (showCount ? " from " : " of ");
  if (!name.empty()) text += name + " ";
  text += event.empty() ? " met callback condition." : event;
  return text;
}
