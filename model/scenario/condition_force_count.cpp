/*
 * Copies and stores the conditions that count or check forces. Each Serialize runs its base class
 * first and then adds its own fields, so a derived record is the base record with a tail: for
 * CConditionNumberOfBreachers the vehicle-count fields, then m_compare, then m_obstacleMask. A
 * field added to a base class therefore shifts the records of all classes derived from it.
 */
#include "model/scenario/condition_force_count.h"

#include "model/forces/hierarchy_array.h"

QOR_IMPLEMENT_SERIAL(CConditionVehicleCount, CCondition, 1)
QOR_IMPLEMENT_SERIAL(CConditionForcePercentage, CConditionVehicleCount, 1)
QOR_IMPLEMENT_SERIAL(CConditionNumberOfTargets, CConditionVehicleCount, 1)
QOR_IMPLEMENT_SERIAL(CConditionNumberOfBreachers, CConditionNumberOfTargets, 1)
QOR_IMPLEMENT_SERIAL(CConditionUnitStatus, CCondition, 1)
QOR_IMPLEMENT_SERIAL(CConditionHierarchyCount, CCondition, 1)
QOR_IMPLEMENT_SERIAL(CConditionBreachesComplete, CCondition, 1)

CConditionVehicleCount::CConditionVehicleCount(const CConditionVehicleCount& src)
    : CCondition(src),
      m_forceSelection(src.m_forceSelection),
      m_hierarchyName(src.m_hierarchyName),
      m_bosFilter(src.m_bosFilter),
      m_threshold(src.m_threshold),
      m_dataReferences(src.m_dataReferences) {
  // The copy gets a selection of its own, so neither condition depends on the other's lifetime; a
  // null selection stays null.
  if (src.m_selection) m_selection = std::make_unique<CHierarchyArray>(*src.m_selection, false);
}

CConditionVehicleCount::~CConditionVehicleCount() = default;

void CConditionVehicleCount::Serialize(CArchive& ar) {
  CCondition::Serialize(ar);
  // Field order is the stored layout and must stay the same for existing records to load.
  ar.StringArray(m_dataReferences);
  ar.Short(m_forceSelection);
  ar.String(m_hierarchyName);
  ar.Short(m_bosFilter);
  ar.Short(m_threshold);
}

// The base copy constructor also duplicates the selection, so only the added field is handled
// here.
CConditionForcePercentage::CConditionForcePercentage(const CConditionForcePercentage& src)
    : CConditionVehicleCount(src), m_percentage(src.m_percentage) {}

CConditionForcePercentage::~CConditionForcePercentage() = default;

void CConditionForcePercentage::Serialize(CArchive& ar) {
  CConditionVehicleCount::Serialize(ar);
  ar.Short(m_percentage);
}

CConditionNumberOfTargets::CConditionNumberOfTargets(const CConditionNumberOfTargets& src)
    : CConditionVehicleCount(src), m_compare(src.m_compare) {}

CConditionNumberOfTargets::~CConditionNumberOfTargets() = default;

void CConditionNumberOfTargets::Serialize(CArchive& ar) {
  CConditionVehicleCount::Serialize(ar);
  ar.Short(m_compare);
}

CConditionNumberOfBreachers::~CConditionNumberOfBreachers() = default;

void CConditionNumberOfBreachers::Serialize(CArchive& ar) {
  CConditionNumberOfTargets::Serialize(ar);
  ar.Short(m_obstacleMask);
}

// Members are listed by hand: a field added to the class must be added here too, or copies will
// start with its default.
CConditionUnitStatus::CConditionUnitStatus(const CConditionUnitStatus& src)
    : CCondition(src),
      m_forceSelection(src.m_forceSelection),
      m_hierarchyName(src.m_hierarchyName),
      m_statusKind(src.m_statusKind),
      m_targetState(src.m_targetState),
      m_dataReferences(src.m_dataReferences),
      m_presetMet(src.m_presetMet) {}

CConditionUnitStatus::~CConditionUnitStatus() = default;

void CConditionUnitStatus::Serialize(CArchive& ar) {
  CCondition::Serialize(ar);
  ar.StringArray(m_dataReferences);
  ar.Short(m_forceSelection);
  ar.String(m_hierarchyName);
  ar.Short(m_statusKind);
  // Both flags are part of the record, so a condition preset as met is still so after loading.
  ar.Flag(m_targetState);
  ar.Flag(m_presetMet);
}

CConditionHierarchyCount::~CConditionHierarchyCount() = default;

void CConditionHierarchyCount::Serialize(CArchive& ar) {
  CCondition::Serialize(ar);
  // Begins with the same three fields as CConditionUnitStatus, but the classes are not related, so
  // a layout change in one does not reach the other.
  ar.StringArray(m_dataReferences);
  ar.Short(m_forceSelection);
  ar.String(m_hierarchyName);
  ar.Short(m_count);
}

CConditionBreachesComplete::~CConditionBreachesComplete() = default;

void CConditionBreachesComplete::Serialize(CArchive& ar) {
  CCondition::Serialize(ar);
  // No force selection or hierarchy name is stored here; the two numbers directly follow the data
  // references.
  ar.StringArray(m_dataReferences);
  ar.Short(m_breaches);
  ar.Short(m_compare);
}
