/*
 * Creates, stores, resets and checks a unit, answers questions on its state and builds its map
 * marker. The stored numbers pass through LeadingFields, PlaceFields and TrailingFields, which
 * serve saving and loading alike, so the order of their calls is the file layout. A unit gets its
 * data from a vehicle record in the constructor or from an archive in Serialize;
 * CheckAgainstDatabase compares it with the database and refreshes what depends on the vehicle. An
 * index or link of -99 means none, while 0 is a valid one. Changes of side, marker scale and
 * graphics are passed on to the capabilities.
 */
#include "model/units/unit.h"

#include "common/app_services.h"
#include "common/stored_values.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"

QOR_IMPLEMENT_SERIAL(CUnit, CObject, 1)

namespace {

// A stored flag sets its field when its word is nonzero and otherwise leaves
// the field as constructed.
void StoredFlag(CArchive& ar, int& v) {
  if (ar.IsStoring()) {
    ar.WriteInt16(v != 0 ? 1 : 0);
  } else if (ar.ReadInt16() != 0) {
    // A stored 0 does not clear a field that is already 1, so loading relies on a freshly
    // constructed unit.
    v = 1;
  }
}

// A lock is set only by a positive word.
void StoredLock(CArchive& ar, int& v) {
  // Differs from StoredFlag for negative words: a stored -1 would set a flag but leaves a lock
  // open.
  if (ar.IsStoring()) {
    ar.WriteInt16(v != 0 ? 1 : 0);
  } else if (ar.ReadInt16() > 0) {
    v = 1;
  }
}

// These two overloads serve the in-place reader, which only loads; overload resolution lets the
// field templates below work with it and with the archive alike.
void StoredFlag(qor::FieldsInPlace& in, int& v) {
  if (in.ReadInt16() != 0) v = 1;
}

void StoredLock(qor::FieldsInPlace& in, int& v) {
  if (in.ReadInt16() > 0) v = 1;
}

// The stored fields fall in three runs of fixed size: before the name, from
// the name to the position (checked before anything after it is read), and
// the rest. Each is read in place when it lies in the buffer.
constexpr size_t kLeadingBytes = 12;
// 21 two-byte words and 3 floats: 42 + 12 = 54. A field added to or removed from PlaceFields must
// change this number too.
constexpr size_t kPlaceBytes = 54;
// 9 words, 6 floats and the four-byte time span: 18 + 24 + 4 = 46.
constexpr size_t kTrailingBytes = 46;

// Speed 4, two flags 2 each and a long of 4 make the 12 bytes of kLeadingBytes.
template <class Ar>
void LeadingFields(Ar& ar, CUnit& u) {
  ar.Float(u.m_speed);
  StoredFlag(ar, u.m_sprint);
  StoredFlag(ar, u.m_mountPending);
  ar.Long(u.m_carrierUnit);
}

template <class Ar>
void PlaceFields(Ar& ar, CUnit& u) {
  ar.Short(u.m_timeToMove);
  StoredFlag(ar, u.m_defilade);
  ar.Short(u.m_carrierArray);
  ar.Short(u.m_carrierSide);
  ar.Short(u.m_defiladeCountdown);
  StoredFlag(ar, u.m_reservedFlag);
  ar.Short(u.m_suppression);
  StoredFlag(ar, u.m_fieldOfFireSet);
  ar.Short(u.m_sectorRight);
  ar.Short(u.m_sectorLeft);
  StoredFlag(ar, u.m_marchSpeedSet);
  ar.Short(u.m_maxEngageRange);
  StoredFlag(ar, u.m_maxEngageRangeSet);
  StoredFlag(ar, u.m_hideOnContact);
  ar.Float(u.m_marchSpeed);
  StoredFlag(ar, u.m_bypassObstacles);
  StoredFlag(ar, u.m_engageOnContact);
  StoredFlag(ar, u.m_dugIn);
  ar.Short(u.m_holeIndex);
  StoredFlag(ar, u.m_destroyed);
  ar.Short(u.m_side);
  ar.Short(u.m_vehicleIndex);
  // The position comes last in this run so that Serialize can check it before it reads on.
  ar.Float(u.m_x);
  ar.Float(u.m_y);
}

template <class Ar>
void TrailingFields(Ar& ar, CUnit& u) {
  StoredFlag(ar, u.m_holdFire);
  StoredFlag(ar, u.m_stopped);
  ar.Float(u.m_heading);
  ar.Float(u.m_reservedValue);
  StoredLock(ar, u.m_lockedCantMoveAtSetup);
  StoredLock(ar, u.m_lockedNoPlayerInput);
  StoredLock(ar, u.m_lockedFireMissionsOnly);
  StoredLock(ar, u.m_lockedInvisible);
  // Y is stored before X here, unlike the unit's own position; swapping the calls would exchange
  // the coordinates of existing files.
  ar.Float(u.m_suppressY);
  ar.Float(u.m_suppressX);
  ar.Float(u.m_suppressRadius);
  StoredFlag(ar, u.m_suppressAreaSet);
  ar.Short(u.m_reservedIndex);
  StoredFlag(ar, u.m_mopp4);
  ar.Span(u.m_reservedSpan);
  ar.Float(u.m_moppDegradation);
}

}  // namespace

CUnit::CUnit()
    : m_weapons(std::make_unique<CUnitWeaponArray>()),
      m_capabilities(std::make_unique<CUnitCapArray>()),
      m_path(std::make_unique<CNodeArray>()),
      m_detections(std::make_unique<CUnitRefArray>()),
      m_marker(std::make_unique<CSprite>()) {}

// Delegating to the default constructor first makes every owned list exist, so a null database or
// an unknown vehicle still leaves a usable unit. GetVehicle answers null for a null database,
// which keeps `db->GetWeaponList()` from being reached.
CUnit::CUnit(CQorDatabase* db, int vehicleIndex) : CUnit() {
  m_marker.reset();
  m_vehicleIndex = vehicleIndex;
  CVehicle* vehicle = GetVehicle(db);
  if (vehicle && db->GetWeaponList()) {
    if (db->ArePiecesLoaded()) {
      const CPieceArray* pieces = db->GetPieceList();
      m_marker = qor::MakePieceSprite(pieces->GetPiece(pieces->FindPiece(vehicle->m_name)), 0);
    }
    m_weapons = std::make_unique<CUnitWeaponArray>(vehicle->m_weapons.get(), db->GetWeaponList());
    m_capabilities = std::make_unique<CUnitCapArray>(vehicle->m_capabilities.get(), db);
    m_timeToMove = vehicle->m_timeToMove;
    m_defiladeCountdown = vehicle->m_timeToEnterDefilade;
  }
  m_stopped = 1;
  // Has to follow the creation of the capabilities, since it loads their graphics as well. It
  // replaces the marker made above, keeping that marker's scale.
  LoadMarkerGraphics(db, 1.0f);
  m_path->ResetToPoint(m_x, m_y, m_side != 0);
}

CUnit::~CUnit() = default;

CVehicle* CUnit::GetVehicle(CQorDatabase* db) const { return db ? db->GetVehicle(m_vehicleIndex) : nullptr; }

bool CUnit::IsMounted() const {
  // A unit with the Dismount capability is judged by that capability's link alone; its own
  // m_carrierUnit is then not looked at. The static_cast relies on this bit finding no other type.
  if (const auto* team = static_cast<CUCapDismount*>(m_capabilities->FindCapability(qor::vcap::kDismount))) {
    return team->m_carrierUnit != -99 && team->m_dismounted == 0;
  }
  return m_carrierUnit != -99 && m_mountPending == 0;
}

// The tests run in a fixed order and the first that applies decides. A unit locked to fire
// missions only is unavailable for 0x100000 but available for 0x200000, even if it is also locked
// against player input, because the fire mission lock is tested first. That early false also skips
// the set-up lock when 0x80000 is asked for in the same call.
bool CUnit::IsUnavailable(int lockBits) const {
  if (m_destroyed || IsMounted() || m_lockedInvisible) return true;
  if ((lockBits & 0x100000) && (m_lockedNoPlayerInput || m_lockedFireMissionsOnly)) return true;
  if (lockBits & 0x200000) {
    if (m_lockedFireMissionsOnly) return false;
    if (m_lockedNoPlayerInput) return true;
  }
  return (lockBits & 0x80000) && m_lockedCantMoveAtSetup;
}

bool CUnit::IsBreaching() const {
  // The engineer is a breacher kind: both keep the busy flag in the breacher part.
  for (int bit : {qor::vcap::kBreacher, qor::vcap::kEngineer}) {
    if (const auto* b = dynamic_cast<const CUCapBreacher*>(m_capabilities->FindCapability(bit))) {
      if (b->m_isBreaching) return true;
    }
  }
  return false;
}

bool CUnit::IsCarrierOpen() const {
  for (int bit : {qor::vcap::kPersonnelCarrier, qor::vcap::kVehicleCarrier}) {
    if (const auto* c = dynamic_cast<const CUCapPersonnelCarrier*>(m_capabilities->FindCapability(bit))) {
      // The first carrier found decides: with a personnel carrier present, the vehicle carrier is
      // not asked.
      return c->m_disembarking != 0;
    }
  }
  return false;
}

// The order of the calls is the file format, with the six lists ahead of the fields. The lists are
// dereferenced without a test, so the owned pointers must not be null.
void CUnit::Serialize(CArchive& ar) {
  ar.SerializeInline(*m_weapons);
  ar.SerializeInline(*m_capabilities);
  ar.SerializeInline(m_damageList);
  ar.SerializeInline(*m_path);
  ar.SerializeInline(m_orders);
  ar.SerializeInline(m_standingOrders);

  ar.FixedFields(kLeadingBytes, [this](auto& fields) { LeadingFields(fields, *this); });
  ar.String(m_name);
  ar.FixedFields(kPlaceBytes, [this](auto& fields) { PlaceFields(fields, *this); });
  // Stands before the trailing run so that a bad position is met before more fields are taken.
  qor::RequireMapPoint(ar, m_x, m_y, "A unit's");
  ar.FixedFields(kTrailingBytes, [this](auto& fields) { TrailingFields(fields, *this); });

  // Files made by older builders write "no carrier" as unit 0 of side 0.
  if (ar.IsLoading() && m_carrierArray == -99 && m_carrierUnit == 0 && m_carrierSide == 0) {
    m_mountPending = 0;
    m_carrierUnit = m_carrierArray = m_carrierSide = -99;
  }
}

// Repeats the default values of the class declaration, so a new stored or run-time field needs its
// default in both places. The owned lists, the marker and the marker flags are not touched;
// ResetForGame deals with the lists.
void CUnit::ResetFields() {
  m_speed = 0.0f;
  m_sprint = m_mountPending = 0;
  m_carrierUnit = m_carrierArray = m_carrierSide = -99;
  m_name.clear();
  m_timeToMove = m_defilade = m_defiladeCountdown = m_reservedFlag = m_suppression = 0;
  m_fieldOfFireSet = 0;
  m_sectorRight = m_sectorLeft = -99;
  m_marchSpeedSet = 0;
  m_maxEngageRange = -99;
  m_maxEngageRangeSet = m_hideOnContact = 0;
  m_marchSpeed = -99.0f;
  m_bypassObstacles = m_engageOnContact = m_dugIn = 0;
  m_holeIndex = -99;
  m_destroyed = m_side = 0;
  m_vehicleIndex = -99;
  m_x = m_y = 0.0f;
  m_holdFire = m_stopped = 0;
  m_heading = 0.0f;
  m_reservedValue = -99.0f;
  m_lockedCantMoveAtSetup = m_lockedNoPlayerInput = m_lockedFireMissionsOnly = m_lockedInvisible = 0;
  m_suppressX = m_suppressY = m_suppressRadius = -99.0f;
  m_suppressAreaSet = 0;
  m_reservedIndex = -99;
  m_mopp4 = 0;
  m_reservedSpan = CTimeSpan();
  m_moppDegradation = 0.0f;

  m_previousX = m_previousY = 0.0f;
  m_clockStamp = m_fireClockStamp = 0;
  m_carryMs = m_fireCarryMs = 0;
  m_pendingCarriedUnit = -99;
  m_lastTargetUnit = m_lastTargetArray = m_lastTargetSide = -99;
  m_shotMarkerTime = 0;
}

void CUnit::ResetForGame(CQorDatabase* db, CQorGameMap* map) {
  // What survives is set aside first, because ResetFields also clears the name, side, vehicle,
  // position and destroyed state.
  std::string name = std::move(m_name);
  const int side = m_side;
  const int vehicleIndex = m_vehicleIndex;
  const float x = m_x;
  const float y = m_y;
  const int destroyed = m_destroyed;
  ResetFields();
  m_name = std::move(name);
  m_side = side;
  m_vehicleIndex = vehicleIndex;
  m_x = x;
  m_y = y;
  m_destroyed = destroyed;

  m_damageList = CDamageArray();
  // Both order lists as fresh ones: no orders and no list file.
  for (CUnitOrderArray* list : {&m_orders, &m_standingOrders}) {
    list->RemoveAll();
    list->m_sopFileName.clear();
  }
  m_detections = std::make_unique<CUnitRefArray>();
  m_path = std::make_unique<CNodeArray>();
  // Needs the restored position and side: the path starts at the unit, and the last argument is
  // true for sides other than 0.
  m_path->ResetToPoint(m_x, m_y, m_side != 0);
  m_weapons->ResetForGame();
  // The heading is already back at 0 here. Weapons and capabilities are reset in place, not
  // rebuilt from the vehicle record.
  m_capabilities->InitForGame(m_heading, db, map);
}

void CUnit::SetSide(int side) {
  m_side = side;
  m_path->SetHoldAtStops(side != 0);
  // A link to a carrier of the new side is kept. A unit of side 0 linked to a side 0 carrier loses
  // the link when it goes to side 1. Without a link the stored side is -99, and clearing it again
  // changes nothing.
  if (side != m_carrierSide) {
    m_mountPending = 0;
    m_carrierUnit = m_carrierArray = m_carrierSide = -99;
  }
  m_capabilities->SetSide(side);
}

// The branches go from the widest failure to the narrowest, so the last one can use the vehicle
// without further tests. True means a misfit, and the reason is appended to `report`, keeping what
// earlier units wrote there.
bool CUnit::CheckAgainstDatabase(CQorDatabase* db, std::string& report) {
  std::string reason;
  const CVehicleArray* vehicles = db ? db->GetVehicleList() : nullptr;
  if (!vehicles || !db->GetWeaponList()) {
    reason = "DATABASE NOT COMPLETE";
  } else if (vehicles->IsEmpty()) {
    m_vehicleIndex = -1;
    reason = "VEHICLE DATABASE EMPTY";
  } else if (m_vehicleIndex >= vehicles->GetSize()) {
    // The index is pulled back to the last record, for example 12 to 9 with ten vehicles, yet the
    // unit is still reported.
    m_vehicleIndex = vehicles->GetSize() - 1;
    reason = "the vehicle referenced in the unit is not defined";
  } else if (m_vehicleIndex < 0 || GetVehicle(db) == nullptr) {
    // A damaged vehicle list may hold an empty entry: no vehicle either.
    reason = "the vehicle referenced in the unit is not defined";
  } else {
    CVehicle* vehicle = GetVehicle(db);
    // 0 means that the capabilities fit; otherwise control falls through to the report below.
    if (m_capabilities->CheckAgainstVehicle(vehicle, vehicle->m_capabilities.get(), db, reason) == 0) {
      // Only a different number of weapons causes a rematch; with equal counts the unit's weapon
      // entries stay as they are. A vehicle without a weapon list counts as 0.
      if (m_weapons->GetSize() != (vehicle->m_weapons ? vehicle->m_weapons->GetSize() : 0)) {
        m_weapons->MatchVehicle(vehicle, db);
      }
      // A unit of a battle in play (a saved game loaded) keeps its movement
      // state: only a battle not yet started begins with every unit halted.
      if (!qor::HasApp() || qor::App().IsDeploymentPhase()) {
        m_timeToMove = vehicle->m_timeToMove;
        m_defiladeCountdown = vehicle->m_timeToEnterDefilade;
        m_stopped = 1;
      }
      LoadMarkerGraphics(db, 1.0f);
      return false;
    }
  }
  report += reason;
  return true;
}

void CUnit::ClearShownFlags() {
  m_openCarrierMarkerShown = m_loadedCarrierMarkerShown = m_emplacedMarkerShown = false;
  m_noBreachesMarkerShown = m_unidentifiedMarkerShown = m_destroyedMarkerShown = false;
}

bool CUnit::LoadMarkerGraphics(CQorDatabase* db, float scale) {
  // The scale must be read before the reset destroys the sprite that holds it.
  if (m_marker) scale = m_marker->m_scale;
  m_marker.reset();
  m_markerValid = false;
  m_markerPlaced = false;
  if (!db || !db->GetVehicleList() || !db->GetWeaponList() || !db->ArePiecesLoaded() ||
      m_vehicleIndex == -99) {
    return false;
  }
  CPiece* piece = db->GetVehiclePiece(m_vehicleIndex);
  m_marker = qor::MakePieceSprite(piece, 0);
  if (!m_marker) return false;
  m_marker->m_scale = scale;
  // The new marker shows the plain vehicle picture, so no state picture counts as shown any
  // longer.
  ClearShownFlags();
  CVehicle* vehicle = GetVehicle(db);
  if (!vehicle) {
    m_marker.reset();
    return false;
  }
  m_markerValid = true;
  // The result is that of the capabilities' graphics, so false can also come back with the unit's
  // own marker valid.
  return m_capabilities->LoadPieceGraphics(vehicle, db, false);
}

void CUnit::SetMarkerScale(float scale) {
  // Without a marker the capabilities are not told either, so their markers keep their scale.
  if (!m_marker) return;
  m_marker->m_scale = scale;
  if (m_symbolSprite) m_symbolSprite->m_scale = scale;
  m_capabilities->SetMarkerScale(scale);
}
