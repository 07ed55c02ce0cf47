// The order side of the force-count conditions: each test resolves its data
// references, builds its selection when they built none, and counts on it.

#include "common/geometry.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/ai_order_data_support.h"
#include "model/scenario/condition_force_count.h"

namespace kind = qor::data_kind;

namespace {

std::string KindsText(int bosFilter) { return DescribeBosFlags(bosFilter); }

// Both services are passed on to the selection's counts, so without either one a test below
// answers 0 before it touches its selection.
bool HasServices(const qor::OrderServices& s) { return s.units && s.db; }

}  // namespace

// --- vehicle count -------------------------------------------------------------------

int CConditionVehicleCount::IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray*,
                                          CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!HasServices(services)) return 0;
  // The reset comes before the data references are resolved: a pointer still null afterwards means
  // that no datum built a selection and the stored fields must choose one. Without it the
  // selection of the previous test would be counted again.
  m_selection.reset();
  ResolveDataReferences(data, platoon, services);
  if (!m_selection) {
    m_selection = qor::SelectConditionForce(qor::data::FirstDivideForce(data), platoon, services,
                                            m_forceSelection, m_bosFilter, m_hierarchyName, qor::kNotSet);
  }
  if (!m_selection) return 0;
  // The condition's own filter decides what is counted, also when a specified-force datum chose
  // the selection with a filter of its own. Reaching the threshold is enough: with 3, three live
  // vehicles meet it and two do not.
  return m_selection->CountUnitsWithCapability(m_bosFilter, services.units, services.db, false) >=
         m_threshold;
}

// Takes over what one datum says: a selection or the threshold. A later datum replaces the
// selection of an earlier one. The answer is 0 only without a platoon or datum; a kind not handled
// here changes nothing and still returns 1.
int CConditionVehicleCount::ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data,
                                               CHierarchyPlatoon* platoon,
                                               const qor::OrderServices& services) {
  if (!platoon || !datum) return 0;
  switch (datum->GetKindBit()) {
    case kind::kDivideForce:
      m_selection = qor::SelectConditionForce(datum, platoon, services, m_forceSelection, m_bosFilter,
                                              m_hierarchyName, qor::kNotSet);
      break;
    // The datum's number overwrites the stored threshold and remains for later tests, as
    // IsMetForOrder does not restore it.
    case kind::kNumberOfVehicles:
      if (auto* d = dynamic_cast<CUOrdAIOrderDataNumberOfVehicles*>(datum))
        m_threshold = d->m_numberOfVehicles;
      break;
    // The datum supplies force, filter and name in place of the condition's own fields, which stay
    // unchanged. The divide-force datum still comes from the order's data.
    case kind::kSpecifiedForce:
      if (auto* d = dynamic_cast<CUOrdAIOrderDataSpecifiedForce*>(datum)) {
        m_selection.reset();
        m_selection = qor::SelectConditionForce(qor::data::FirstDivideForce(data), platoon, services,
                                                ConvertHierarchyNameFlags(d->m_referencedForce),
                                                d->m_bosFilter, d->m_hierarchyName, qor::kNotSet);
      }
      break;
    default: break;
  }
  return 1;
}

// The filter text and the force text may each be empty and then take their joining words with
// them. With neither and a threshold of 3 it reads "Number of vehicles is greater than or equal to
// 3."
std::string CConditionVehicleCount::GetOrderText(CHierarchyPlatoon* platoon,
                                                 const qor::OrderServices&) const {
  const std::string kinds = KindsText(m_bosFilter);
  const std::string force = qor::ConditionForceText(m_forceSelection, m_hierarchyName, platoon);
  return "Number of " + kinds + (kinds.empty() ? "" : " ") + "vehicles" +
         (force.empty() ? "" : " in " + force) + " is greater than or equal to " +
         std::to_string(m_threshold) + ".";
}

// --- force percentage ----------------------------------------------------------------

int CConditionForcePercentage::IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list,
                                             CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!HasServices(services)) return 0;
  // Cleared before the data are resolved, so a count that a datum gave at an earlier test does not
  // outrank the percentage in this one.
  m_absoluteCount = qor::kNotSet;
  // Resolves the data references and builds the selection; its answer is
  // not this condition's.
  CConditionVehicleCount::IsMetForOrder(data, list, platoon, services);
  // The base test answers 0 both for a missing selection and for too few vehicles; the pointer
  // tells the two apart.
  if (!m_selection) return 0;
  // The filter chose the recipients; every vehicle of them counts here.
  const int live = m_selection->CountUnitsWithCapability(0, services.units, services.db, false);
  // An absolute count outranks the percentage. With 4, three live vehicles meet it and four do
  // not.
  if (m_absoluteCount >= 0) return live < m_absoluteCount;
  const int all = m_selection->CountUnitsWithCapability(0, services.units, services.db, true);
  // A selection without vehicles is met whatever the percentage; returning here also keeps zero
  // out of the division.
  if (all == 0) return 1;
  // Computed in floating point, so the share is not cut to a whole percent: 3 live of 8 give 37.5,
  // which meets 38 but not 37.
  return static_cast<float>(live) / static_cast<float>(all) * 100.0f < static_cast<float>(m_percentage);
}

// A force-percentage datum sets both limits: a count of zero or more then decides the test, a
// negative one leaves it to the percentage. This branch does not need a platoon. Other kinds go to
// the vehicle-count version, so the data that build a selection still work here.
int CConditionForcePercentage::ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data,
                                                  CHierarchyPlatoon* platoon,
                                                  const qor::OrderServices& services) {
  if (datum && datum->GetKindBit() == kind::kForcePercentage) {
    if (auto* d = dynamic_cast<CUOrdAIOrderDataForcePercentage*>(datum)) {
      m_percentage = d->m_percentage;
      m_absoluteCount = d->m_vehiclesForPercentage;
    }
    return 1;
  }
  return CConditionVehicleCount::ApplyDataReference(datum, data, platoon, services);
}

// Words the percentage only, also when an absolute count from a datum decides the test.
std::string CConditionForcePercentage::GetOrderText(CHierarchyPlatoon* platoon,
                                                    const qor::OrderServices&) const {
  const std::string kinds = KindsText(m_bosFilter);
  const std::string force = qor::ConditionForceText(m_forceSelection, m_hierarchyName, platoon);
  return "Percentage of " + kinds + (kinds.empty() ? "" : " ") + "vehicles" +
         (force.empty() ? "" : " in " + force) + " is less than " + std::to_string(m_percentage) + "%.";
}

// --- number of targets ---------------------------------------------------------------

int CConditionNumberOfTargets::IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray*,
                                             CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!HasServices(services)) return 0;
  m_selection.reset();
  // An objective datum fills only an empty box, so a box left from the previous test would keep a
  // new objective out.
  m_box = CRect{};
  ResolveDataReferences(data, platoon, services);
  if (!m_selection) {
    // No BOS filter is passed here: in this condition the filter picks the targets to count, not
    // the vehicles that find them.
    m_selection = qor::SelectConditionForce(qor::data::FirstDivideForce(data), platoon, services,
                                            m_forceSelection, qor::kNotSet, m_hierarchyName, qor::kNotSet);
  }
  if (!m_selection) return 0;
  const int n = m_selection->CountUnitRefs(services.units, services.db, m_bosFilter, m_box.left, m_box.top,
                                           m_box.right, m_box.bottom);
  return qor::ComparesByFlags(m_compare, n, m_threshold);
}

int CConditionNumberOfTargets::ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data,
                                                  CHierarchyPlatoon* platoon,
                                                  const qor::OrderServices& services) {
  if (!platoon || !datum) return 0;
  switch (datum->GetKindBit()) {
    case kind::kObjective:
      // The first objective wins: once the box is set, by an objective or an SBF location, later
      // objectives leave it alone.
      if (auto* d = dynamic_cast<CUOrdAIOrderDataObjective*>(datum); d && m_box == CRect{}) m_box = d->m_rect;
      return 1;
    case kind::kDivideForce:
      m_selection = qor::SelectConditionForce(datum, platoon, services, m_forceSelection, qor::kNotSet,
                                              m_hierarchyName, qor::kNotSet);
      return 1;
    case kind::kSBFLocation:
      if (auto* d = dynamic_cast<CUOrdAIOrderDataSBFLocation*>(datum)) {
        const float x = d->m_areaX;
        const float y = d->m_areaY;
        const float r = d->m_areaRadius;
        // The square around the circle, with top above bottom in value: x 100, y 200 and radius 50
        // give left 50, top 250, right 150, bottom 150. Unlike an objective, it replaces a box
        // already set.
        m_box = CRect{qor::Round(x - r), qor::Round(y + r), qor::Round(x + r), qor::Round(y - r)};
      }
      return 1;
    default: return CConditionVehicleCount::ApplyDataReference(datum, data, platoon, services);
  }
}

// No space is added after the relation text, so that text has to bring its own.
std::string CConditionNumberOfTargets::GetOrderText(CHierarchyPlatoon* platoon,
                                                    const qor::OrderServices&) const {
  const std::string kinds = KindsText(m_bosFilter);
  const std::string force = qor::ConditionForceText(m_forceSelection, m_hierarchyName, platoon);
  return (force.empty() ? "Force" : force) + " detects " + qor::CountRelationText(m_compare, m_threshold) +
         (kinds.empty() ? "" : kinds + " ") + "vehicles.";
}

// --- number of breachers -------------------------------------------------------------

int CConditionNumberOfBreachers::IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list,
                                               CHierarchyPlatoon* platoon,
                                               const qor::OrderServices& services) {
  if (!HasServices(services)) return 0;
  // Called for its effects: it resolves the data, through this class's ApplyDataReference too, and
  // builds the selection. Its answer compares targets in the box, not breachers, and is dropped.
  CConditionNumberOfTargets::IsMetForOrder(data, list, platoon, services);
  if (!m_selection) return 0;
  const int n = m_selection->CountUnitsMatching(services.units, services.db, m_obstacleMask);
  return qor::ComparesByFlags(m_compare, n, m_threshold);
}

// An obstacle-line datum replaces the mask that the test counts with. Without a platoon it falls
// through to the base version, which answers 0.
int CConditionNumberOfBreachers::ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data,
                                                    CHierarchyPlatoon* platoon,
                                                    const qor::OrderServices& services) {
  if (datum && platoon && datum->GetKindBit() == kind::kObstacleLine) {
    if (auto* d = dynamic_cast<CUOrdAIOrderDataObstacleLine*>(datum)) m_obstacleMask = d->m_obstacleTypes;
    return 1;
  }
  return CConditionNumberOfTargets::ApplyDataReference(datum, data, platoon, services);
}

std::string CConditionNumberOfBreachers::GetOrderText(CHierarchyPlatoon* platoon,
                                                      const qor::OrderServices&) const {
  const std::string force = qor::ConditionForceText(m_forceSelection, m_hierarchyName, platoon);
  return (force.empty() ? "Force" : force) + " has " + qor::CountRelationText(m_compare, m_threshold) +
         "engineer vehicles remaining.";
}

// --- unit status ---------------------------------------------------------------------

namespace {

// One wording and one test for a status kind and awaited state; the test and the order text read
// the same row, so they stay in step.
struct StatusRow {
  int kind;
  bool target;
  int code;
  // False turns the answer round: the condition is met as soon as the vehicles do not all pass the
  // code.
  bool metWhenAllPass;
  const char* subject;
  const char* predicate;
};
// Kinds 2 and 4 have a code of their own for the opposite state, which all vehicles must pass.
// Kinds 16, 32 and 64 reuse one code and negate it: with one of three vehicles not emplaced, "are
// not all emplaced" is met.
constexpr StatusRow kStatusRows[] = {
    {2, true, 1, true, "Dismounts", "have all mounted"},
    {2, false, 2, true, "Dismounts", "have all dismounted"},
    {4, true, 4, true, "Personnel carriers", "are all full"},
    {4, false, 0x40, true, "Personnel carriers", "are not all full"},
    {16, true, 8, true, "Vehicles", "are all emplaced"},
    {16, false, 8, false, "Vehicles", "are not all emplaced"},
    {32, true, 16, true, "Breaching vehicles", "are all breaching"},
    {32, false, 16, false, "Breaching vehicles", "are not all breaching"},
    {64, true, 32, true, "Deployable breach vehicles", "have no breaches remaining"},
    {64, false, 32, false, "Deployable breach vehicles", "have breaches remaining"},
};

// Any nonzero target state counts as true. A kind outside the table, such as the default 0, gives
// null; the test then answers 0 and the text loses its subject and predicate.
const StatusRow* FindStatusRow(int statusKind, int targetState) {
  for (const StatusRow& row : kStatusRows) {
    if (row.kind == statusKind && row.target == (targetState != 0)) return &row;
  }
  return nullptr;
}

}  // namespace

int CConditionUnitStatus::IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray*,
                                        CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!HasServices(services)) return 0;
  m_selection.reset();
  ResolveDataReferences(data, platoon, services);
  // Checked after the data are resolved, so a mode-of-travel datum takes effect in the same test,
  // and before the selection, which is then not needed.
  if (m_presetMet) return 1;
  if (!m_selection) {
    m_selection = qor::SelectConditionForce(qor::data::FirstDivideForce(data), platoon, services,
                                            m_forceSelection, qor::kNotSet, m_hierarchyName, qor::kNotSet);
  }
  if (!m_selection) return 0;
  const StatusRow* row = FindStatusRow(m_statusKind, m_targetState);
  if (!row) return 0;
  const bool allPass = m_selection->AllUnitsSatisfy(services.units, services.db, row->code) != 0;
  return row->metWhenAllPass ? allPass : !allPass;
}

// Once set, the preset flag is not cleared here: a later mode that disagrees leaves it standing.
// With kind 2 and a nonzero target state, mode 0x3 sets it and mode 0x1 does not.
int CConditionUnitStatus::ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray*,
                                             CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  if (!platoon || !datum) return 0;
  if (datum->GetKindBit() == kind::kDivideForce) {
    m_selection = qor::SelectConditionForce(datum, platoon, services, m_forceSelection, qor::kNotSet,
                                            m_hierarchyName, qor::kNotSet);
  } else if (auto* mode = dynamic_cast<CUOrdAIOrderDataModeOfTravel*>(datum)) {
    // A mode of travel whose 0x2 bit agrees with the awaited state answers a
    // dismount or carrier status for good.
    if ((m_statusKind == 2 || m_statusKind == 4) && ((mode->m_mode & 0x2) != 0) == (m_targetState != 0)) {
      m_presetMet = 1;
    }
  }
  return 1;
}

std::string CConditionUnitStatus::GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices&) const {
  const StatusRow* row = FindStatusRow(m_statusKind, m_targetState);
  const std::string subject = row ? row->subject : "";
  const std::string predicate = row ? row->predicate : "";
  const std::string force = qor::ConditionForceText(m_forceSelection, m_hierarchyName, platoon);
  return (subject.empty() ? "" : subject + " from ") + (force.empty() ? "" : force + " ") + predicate + ".";
}
