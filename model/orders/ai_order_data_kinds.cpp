/*
 * Stores and loads the kinds of AI order data, and builds, copies and releases the forces and
 * paths they own. Each Serialize runs its base class first and then its own fields, with the same
 * calls for both directions, so the order of the calls is the stored layout and must not change.
 * Results of earlier calculations are stored beside the settings, so loaded data can be used
 * without calculating again. Forces selected from a division are held in an OwnedForce, which
 * writes a flag ahead of the force. Lists that run parallel to a name list take their length from
 * it.
 */
#include "model/orders/ai_order_data_kinds.h"

#include "model/forces/hierarchy_array.h"
#include "model/orders/node_array.h"

// The second name is the direct base, the one whose Serialize the class calls first: the ORP names
// the formation, the number of vehicles names the force percentage and the IF position area names
// the SBF location.
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataObjective, CUOrdAIOrderData, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataDivideForce, CUOrdAIOrderData, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataObstacleLine, CUOrdAIOrderData, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataModeOfTravel, CUOrdAIOrderData, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataRoute, CUOrdAIOrderData, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataFormation, CUOrdAIOrderData, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataORP, CUOrdAIOrderDataFormation, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataForcePercentage, CUOrdAIOrderData, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataNumberOfVehicles, CUOrdAIOrderDataForcePercentage, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataTime, CUOrdAIOrderData, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataSBFLocation, CUOrdAIOrderData, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataIFPositionArea, CUOrdAIOrderDataSBFLocation, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataBreachLane, CUOrdAIOrderData, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataSpecifiedForce, CUOrdAIOrderData, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataCommonWeaponRange, CUOrdAIOrderData, 1)

namespace {

// A per-entry list is as long as its name list: a count of names beyond the
// bytes the entries need fails before anything is allocated.
void CheckEntries(CArchive& ar, size_t count, size_t bytesEach) {
  // Dividing the bytes left avoids the overflow that multiplying a huge stored count could cause.
  // With 100 bytes left and 24 per entry there is room for 4, so a count of 5 fails. Storing skips
  // the check, since the names are then already in memory.
  if (ar.IsLoading() && count > 0 && ar.BytesLeft() / bytesEach < count) {
    ar.Fail(qor::ArchiveError::Kind::BadCount, "more entries than bytes left");
  }
}

}  // namespace

CUOrdAIOrderDataObjective::~CUOrdAIOrderDataObjective() = default;

void CUOrdAIOrderDataObjective::Serialize(CArchive& ar) {
  CUOrdAIOrderData::Serialize(ar);
  ar.Short(m_maxWidth);
  ar.Short(m_maxLength);
  ar.String(m_objectiveName);
  ar.Rect(m_rect);
}

CUOrdAIOrderDataDivideForce::CUOrdAIOrderDataDivideForce() {
  // All four forces exist from the start, because Serialize, GetDividedForce and the copy
  // constructor dereference them without a null check.
  for (auto& f : m_forces) f = std::make_unique<CHierarchyArray>();
}

CUOrdAIOrderDataDivideForce::CUOrdAIOrderDataDivideForce(const CUOrdAIOrderDataDivideForce& src)
    : CUOrdAIOrderData(src),
      m_division(src.m_division),
      m_noBreachOrRightFlank(src.m_noBreachOrRightFlank),
      m_noSupportOrCenter(src.m_noSupportOrCenter),
      m_noAssaultOrLeftFlank(src.m_noAssaultOrLeftFlank),
      m_noDefendOrReserveOrIF(src.m_noDefendOrReserveOrIF) {
  // Each datum owns its forces, so the copy gets arrays of its own and recalculating one datum
  // leaves the other alone.
  for (size_t i = 0; i < m_forces.size(); ++i)
    m_forces[i] = std::make_unique<CHierarchyArray>(*src.m_forces[i], false);
}

CUOrdAIOrderDataDivideForce::~CUOrdAIOrderDataDivideForce() = default;

void CUOrdAIOrderDataDivideForce::Serialize(CArchive& ar) {
  CUOrdAIOrderData::Serialize(ar);
  // The forces come straight after the base fields, ahead of the flags, and the division word
  // comes last.
  for (auto& f : m_forces) ar.SerializeInline(*f);
  ar.Flag(m_noBreachOrRightFlank);
  ar.Flag(m_noSupportOrCenter);
  ar.Flag(m_noAssaultOrLeftFlank);
  ar.Flag(m_noDefendOrReserveOrIF);
  ar.Short(m_division);
}

// Joins copies of the forces whose missions appear in bits. The caller owns the result, and the
// stored forces stay as they are.
std::unique_ptr<CHierarchyArray> CUOrdAIOrderDataDivideForce::GetDividedForce(int bits) const {
  // The index is the slot Calculate fills. A slot answers to more than one mission: 0x4 and 0x40
  // both lead to slot 0, and bits of 0x14 join slots 0 and 2.
  static constexpr int kForceBits[4] = {0x4 | 0x40, 0x8 | 0x100, 0x10 | 0x80, 0x20 | 0x200 | 0x400};
  auto result = std::make_unique<CHierarchyArray>();
  bool matched = false;
  for (int i = 0; i < 4; ++i) {
    if (!(bits & kForceBits[i])) continue;
    matched = true;
    const CHierarchyArray& force = *m_forces[static_cast<size_t>(i)];
    // With several matches the last one's side stands. Calculate gives all four forces the node's
    // side, so they agree after it has run.
    result->m_side = force.m_side;
    // Copies of the force's companies, platoons and elements, without orders.
    CHierarchyArray copy(force, true);
    while (copy.GetChildCount() > 0) result->AddChild(copy.DetachChild(0));
  }
  // Null means that no mission bit matched, as with a word holding just the size bit 0x1. A
  // matching force without platoons gives an empty array instead, so callers can tell the two
  // apart.
  if (!matched) return nullptr;
  return result;
}

CUOrdAIOrderDataObstacleLine::~CUOrdAIOrderDataObstacleLine() = default;

void CUOrdAIOrderDataObstacleLine::Serialize(CArchive& ar) {
  CUOrdAIOrderData::Serialize(ar);
  ar.Long(m_x1);
  ar.Long(m_y1);
  ar.Long(m_x2);
  ar.Long(m_y2);
  ar.Short(m_obstacleTypes);
  // For the centre and the facing, y is stored before x, unlike the end points above. Putting them
  // in the usual order would swap the coordinates of stored data.
  ar.Float(m_centreY);
  ar.Float(m_centreX);
  ar.Float(m_facingY);
  ar.Float(m_facingX);
  ar.Float(m_standOff);
  ar.Short(m_bosFilter);
}

CUOrdAIOrderDataModeOfTravel::~CUOrdAIOrderDataModeOfTravel() = default;

void CUOrdAIOrderDataModeOfTravel::Serialize(CArchive& ar) {
  CUOrdAIOrderData::Serialize(ar);
  ar.Short(m_mode);
  ar.Short(m_moverSummary);
  ar.Flag(m_forceDismounted);
}

// The path exists from construction on, as Serialize reads into the array already there and the
// copy constructor dereferences it.
CUOrdAIOrderDataRoute::CUOrdAIOrderDataRoute() : m_path(std::make_unique<CNodeArray>()) {}

CUOrdAIOrderDataRoute::CUOrdAIOrderDataRoute(const CUOrdAIOrderDataRoute& src)
    : CUOrdAIOrderData(src),
      m_path(std::make_unique<CNodeArray>(*src.m_path)),
      m_startX(src.m_startX),
      m_startY(src.m_startY),
      m_endX(src.m_endX),
      m_endY(src.m_endY),
      m_orpFormationName(src.m_orpFormationName),
      m_travelMode(src.m_travelMode),
      m_useCurrentPath(src.m_useCurrentPath),
      m_startFromORP(src.m_startFromORP) {}

CUOrdAIOrderDataRoute::~CUOrdAIOrderDataRoute() = default;

void CUOrdAIOrderDataRoute::Serialize(CArchive& ar) {
  CUOrdAIOrderData::Serialize(ar);
  ar.SerializeInline(*m_path);
  ar.StringArray(m_formationNames);
  ar.Flag(m_useCurrentPath);
  ar.Float(m_startX);
  ar.Float(m_startY);
  ar.Float(m_endX);
  ar.Float(m_endY);
  ar.String(m_orpFormationName);
  ar.Short(m_travelMode);
}

CUOrdAIOrderDataFormation::~CUOrdAIOrderDataFormation() = default;

void CUOrdAIOrderDataFormation::Serialize(CArchive& ar) {
  CUOrdAIOrderData::Serialize(ar);
  ar.String(m_platoonFormation);
  ar.String(m_companyFormation);
}

CUOrdAIOrderDataORP::~CUOrdAIOrderDataORP() = default;

void CUOrdAIOrderDataORP::Serialize(CArchive& ar) {
  // The formation's Serialize already covers the common fields, so calling
  // CUOrdAIOrderData::Serialize here as well would store them twice.
  CUOrdAIOrderDataFormation::Serialize(ar);
  ar.Float(m_orpX);
  ar.Float(m_orpY);
  ar.Short(m_bosFilter);
  ar.Float(m_defaultDistance);
  ar.Float(m_candidateX);
  ar.Float(m_candidateY);
  ar.Short(m_travelWord);
}

// Copies the force only if the source has one and is marked as its owner; otherwise the new object
// starts without a force. The copy is separate, so changes to either do not reach the other.
OwnedForce::OwnedForce(const OwnedForce& src) {
  if (src.ownsForce && src.force) Set(std::make_unique<CHierarchyArray>(*src.force, false));
}

OwnedForce::~OwnedForce() = default;

// Keeps pointer and flag in step: a force sets the flag to 1 and null clears both. Any force held
// before is destroyed, so pointers into it end here.
void OwnedForce::Set(std::unique_ptr<CHierarchyArray> f) {
  force = std::move(f);
  ownsForce = force ? 1 : 0;
}

// Replaces the held force with whatever the selection returns. A null result clears it, which is
// why callers test the force afterwards.
void OwnedForce::Select(CUOrdAIOrderDataDivideForce* divide, CHierarchyPlatoon* node,
                        const qor::OrderServices& services, int referencedForce, int bosFilter,
                        const std::string& name, int side) {
  Set(SelectOrderRecipients(divide, services.units, services.db, node, referencedForce, bosFilter, name,
                            side));
}

void OwnedForce::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The flag goes first because the reader needs it to know whether a force follows. Both
    // conditions must hold, so that a 1 is never written without a force behind it.
    const bool has = ownsForce && force;
    ar.WriteInt16(has ? 1 : 0);
    if (has) ar.SerializeInline(*force);
    return;
  }
  if (ar.ReadInt16() != 0) {
    // The force is read into a new array and handed over only when complete, so a read that throws
    // leaves the held one alone.
    auto read = std::make_unique<CHierarchyArray>();
    ar.SerializeInline(*read);
    Set(std::move(read));
  }
}

CUOrdAIOrderDataForcePercentage::~CUOrdAIOrderDataForcePercentage() = default;

void CUOrdAIOrderDataForcePercentage::Serialize(CArchive& ar) {
  CUOrdAIOrderData::Serialize(ar);
  ar.Short(m_percentage);
  ar.Short(m_referencedForce);
  ar.String(m_hierarchyName);
  // Both counts are results of Calculate and sit between the settings, with the filter after them.
  // The force they were counted from comes last.
  ar.Short(m_totalVehicles);
  ar.Short(m_vehiclesForPercentage);
  ar.Short(m_bosFilter);
  m_force.Serialize(ar);
}

CUOrdAIOrderDataNumberOfVehicles::~CUOrdAIOrderDataNumberOfVehicles() = default;

void CUOrdAIOrderDataNumberOfVehicles::Serialize(CArchive& ar) {
  CUOrdAIOrderDataForcePercentage::Serialize(ar);
  ar.Short(m_numberOfVehicles);
}

CUOrdAIOrderDataTime::~CUOrdAIOrderDataTime() = default;

void CUOrdAIOrderDataTime::Serialize(CArchive& ar) {
  CUOrdAIOrderData::Serialize(ar);
  ar.Span(m_executionTime);
}

CUOrdAIOrderDataSBFLocation::CUOrdAIOrderDataSBFLocation(const CUOrdAIOrderDataSBFLocation& src)
    : CUOrdAIOrderData(src),
      m_platoonNames(src.m_platoonNames),
      m_objectNames(src.m_objectNames),
      m_entries(src.m_entries),
      m_sbfX(src.m_sbfX),
      m_sbfY(src.m_sbfY),
      m_direction(src.m_direction),
      m_areaX(src.m_areaX),
      m_areaY(src.m_areaY),
      m_areaRadius(src.m_areaRadius),
      m_value(src.m_value),
      m_secondMousePrompt(src.m_secondMousePrompt),
      m_anchorX(src.m_anchorX),
      m_anchorY(src.m_anchorY),
      m_travelWord(src.m_travelWord),
      m_targetX(src.m_targetX),
      m_targetY(src.m_targetY) {}

CUOrdAIOrderDataSBFLocation::~CUOrdAIOrderDataSBFLocation() = default;

void CUOrdAIOrderDataSBFLocation::Serialize(CArchive& ar) {
  CUOrdAIOrderData::Serialize(ar);
  ar.StringArray(m_platoonNames);
  ar.StringArray(m_objectNames);
  ar.Float(m_sbfX);
  ar.Float(m_sbfY);
  ar.Float(m_direction);
  ar.Float(m_areaX);
  ar.Float(m_areaY);
  ar.Float(m_areaRadius);
  ar.Long(m_value);
  ar.String(m_secondMousePrompt);
  ar.Float(m_anchorX);
  ar.Float(m_anchorY);
  ar.Short(m_travelWord);
  ar.Float(m_targetX);
  ar.Float(m_targetY);
  // The entries follow the platoon names, zero-filled on reading. The object
  // names are kept as stored: their readers check each index.
  CheckEntries(ar, m_platoonNames.size(), 24);
  // Sizes the list to the names before the loop indexes it. When storing nothing is resized, so
  // m_entries must already have an entry for each platoon name. The 24 bytes checked above are six
  // floats of 4 bytes.
  if (ar.IsLoading()) m_entries.assign(m_platoonNames.size(), Entry{});
  for (size_t i = 0; i < m_platoonNames.size(); ++i) {
    Entry& e = m_entries[i];
    ar.Float(e.x);
    ar.Float(e.y);
    ar.Float(e.facing);
    ar.Float(e.fireX);
    ar.Float(e.fireY);
    ar.Float(e.fireRadius);
  }
}

CUOrdAIOrderDataIFPositionArea::~CUOrdAIOrderDataIFPositionArea() = default;

void CUOrdAIOrderDataIFPositionArea::Serialize(CArchive& ar) {
  // The base writes its entry list at the end, so the formations and the reference point follow a
  // part whose length varies.
  CUOrdAIOrderDataSBFLocation::Serialize(ar);
  ar.String(m_platoonFormation);
  ar.String(m_companyFormation);
  ar.Float(m_referenceX);
  ar.Float(m_referenceY);
}

CUOrdAIOrderDataBreachLane::~CUOrdAIOrderDataBreachLane() = default;

void CUOrdAIOrderDataBreachLane::Serialize(CArchive& ar) {
  CUOrdAIOrderData::Serialize(ar);
  ar.StringArray(m_laneNames);
  ar.Float(m_centreX);
  ar.Float(m_centreY);
  ar.Float(m_radius);
  ar.Float(m_stagingX);
  ar.Float(m_stagingY);
  ar.Float(m_lineCentreX);
  ar.Float(m_lineCentreY);
  ar.Float(m_laneDirection);
  ar.Float(m_approachAngle);
  ar.Short(m_travelWord);
  CheckEntries(ar, m_laneNames.size(), 20);
  // The lanes follow the lane names as the SBF entries follow the platoon names. Of the 20 bytes
  // checked per lane, four floats take 16 and the two flags the other 4.
  if (ar.IsLoading()) m_lanes.assign(m_laneNames.size(), Lane{});
  for (size_t i = 0; i < m_laneNames.size(); ++i) {
    Lane& lane = m_lanes[i];
    ar.Float(lane.startX);
    ar.Float(lane.startY);
    ar.Float(lane.endX);
    ar.Float(lane.endY);
    ar.Flag(lane.first);
    ar.Flag(lane.second);
  }
}

CUOrdAIOrderDataSpecifiedForce::~CUOrdAIOrderDataSpecifiedForce() = default;

void CUOrdAIOrderDataSpecifiedForce::Serialize(CArchive& ar) {
  CUOrdAIOrderData::Serialize(ar);
  ar.Short(m_referencedForce);
  ar.String(m_hierarchyName);
  ar.Short(m_bosFilter);
  m_force.Serialize(ar);
}

CUOrdAIOrderDataCommonWeaponRange::~CUOrdAIOrderDataCommonWeaponRange() = default;

void CUOrdAIOrderDataCommonWeaponRange::Serialize(CArchive& ar) {
  CUOrdAIOrderData::Serialize(ar);
  ar.Short(m_faction);
  ar.Short(m_minimumPenetration);
  ar.Float(m_fraction);
  ar.Short(m_referencedForce);
  // Here the filter comes before the hierarchy name, while the specified force stores the name
  // first. The two layouts cannot share one routine without breaking stored data.
  ar.Short(m_bosFilter);
  ar.String(m_hierarchyName);
  ar.Float(m_commonRange);
  m_force.Serialize(ar);
}
