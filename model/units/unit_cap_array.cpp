/*
 * Builds a unit's capability list from its vehicle's and turns calls on the unit into calls on the
 * members, passing over null entries. Kind bits, gathered from members and from what they nest,
 * decide names, menu entries, carrying and the first stage of command checks. The forwarders
 * differ in how they join the answers: some add or OR them, some need all to agree, some keep the
 * first useful one, and a few stop as soon as a member has dealt with the call. They are const
 * because the list itself stays as it is, although the members may change.
 */
#include "model/units/unit_cap_array.h"

#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_capability.h"
#include "model/units/unit_menu.h"

QOR_IMPLEMENT_SERIAL(CUnitCapArray, CObject, 1)

namespace {
namespace vcap = qor::vcap;
// Kinds with commands in the "Actions" popup: personnel carrier, indirect
// fire, and the ammunition carriers, mine layer, vehicle carrier, moving
// indirect fire and radars.
constexpr int kActionKinds = vcap::kPersonnelCarrier | vcap::kIndirectFire | 0xFD4600;
}  // namespace

CUnitCapArray::CUnitCapArray() = default;

// For example, "Smoker" stands at position 11 and so names bit 0x800. Inserting or reordering
// names would break that link.
const std::vector<std::string>& CUnitCapArray::GetKindNames() {
  // "Indirect Fire" comes before "Turret"; from "Emplace" on, position n
  // names the kind of bit 1 << n.
  static const std::vector<std::string> names = {"Indirect Fire",
                                                 "Turret",
                                                 "Dismount",
                                                 "Personnel Carrier",
                                                 "Emplace",
                                                 "Breacher",
                                                 "Engineer",
                                                 "Observer",
                                                 "Fire Direction Center",
                                                 "DF Ammo Carrier",
                                                 "IF Ammo Carrier",
                                                 "Smoker",
                                                 "Fixed Wing",
                                                 "Rotary Wing",
                                                 "Mine Layer",
                                                 "Amphibious",
                                                 "Vehicle Carrier",
                                                 "Limited Mobility",
                                                 "Moving Indirect Fire",
                                                 "Radar",
                                                 "Dismount Radar",
                                                 "Water Radar",
                                                 "Counterfire Radar",
                                                 "Air Radar",
                                                 "Radar Detector"};
  return names;
}

CUnitCapArray::CUnitCapArray(const CVehicleCapArray* vcaps, CQorDatabase* db) : CUnitCapArray() {
  if (!vcaps) return;
  // Something is added for every entry, in order, so position i here answers to position i of the
  // vehicle's list. CheckAgainstVehicle depends on that.
  for (const auto& vc : *vcaps) Add(qor::CreateUnitCapability(vc.get(), db));
}

CUnitCapArray::~CUnitCapArray() = default;

// Nested kinds are merged in, so the result tells that a kind is present somewhere, not at which
// level or how often.
int CUnitCapArray::GetAllTypeBits() const {
  int bits = 0;
  for (const auto& c : m_items) {
    if (c) bits |= c->GetTypeBit() | c->GetNestedTypeBits();
  }
  return bits;
}

// Searches depth first: what a member nests is tried before the next member, so a match nested in
// member 0 is returned ahead of a direct match at member 1. The list keeps ownership of the
// result.
CUnitCapability* CUnitCapArray::FindCapability(int typeBit) const {
  for (const auto& c : m_items) {
    if (!c) continue;
    // Compared for equality, not masked, so ask for one kind at a time; two kinds combined would
    // not match a member that has just one of them.
    if (c->GetTypeBit() == typeBit) return c.get();
    if (CUnitCapability* nested = c->FindCapability(typeBit)) return nested;
  }
  return nullptr;
}

std::string CUnitCapArray::GetUnidentifiedName() const {
  // A dismount at any level settles the name before the members are asked. Otherwise the first
  // non-empty answer in list order wins, and the vehicle name is the fallback.
  if (GetAllTypeBits() & vcap::kDismount) return "Unidentified Dismount";
  for (const auto& c : m_items) {
    if (!c) continue;
    std::string name = c->GetUnidentifiedName();
    if (!name.empty()) return name;
  }
  return "Unidentified Vehicle";
}

// Chosen in the same order as GetUnidentifiedName, so both describe the unit alike: dismount, then
// the first member with a name, then vehicle.
std::string CUnitCapArray::GetUnknownMarkerName() const {
  if (GetAllTypeBits() & vcap::kDismount) return "Unknown Dismount Green";
  for (const auto& c : m_items) {
    if (!c) continue;
    std::string name = c->GetUnknownMarkerName();
    if (!name.empty()) return name;
  }
  return "Unknown Vehicle Green";
}

void CUnitCapArray::BuildMenu(qor::UnitMenu* menu) const {
  qor::UnitMenu* first = menu ? menu->GetSubMenu(0) : nullptr;
  if (!first) return;
  if (qor::UnitMenu* actions = first->GetSubMenu(qor::unit_menu::kActions)) {
    // Done before the members add their commands, while item 0 is still the separator. One
    // matching kind, nested or not, is enough to keep the popup.
    if (GetAllTypeBits() & kActionKinds) {
      actions->DeleteItem(0);  // the placeholder separator
    } else {
      first->DeleteItem(qor::unit_menu::kActions);
    }
  }
  bool carrierDone = false;
  for (const auto& c : m_items) {
    if (!c) continue;
    const int bit = c->GetTypeBit();
    // Whichever carrier comes first in the list adds the commands; a later one of either kind is
    // skipped.
    if (bit == vcap::kPersonnelCarrier || bit == vcap::kVehicleCarrier) {
      // Both carrier kinds add the same commands: once is enough.
      if (carrierDone) continue;
      carrierDone = true;
    }
    c->AddMenuCommands(first);
  }
}

// Works in two stages: the unit must have a kind that serves the command, then every member must
// agree. skipKindCheck drops only the first stage.
bool CUnitCapArray::CanExecute(int command, int vehicleIndex, CQorDatabase* db, bool skipKindCheck) const {
  if (!skipKindCheck) {
    const int bits = GetAllTypeBits();
    // Zero means the command is tied to no kind here and goes straight to the members.
    int needed = 0;
    switch (command) {
      case 32: needed = vcap::kSmoker; break;
      case 64: needed = 0xF80000; break;  // the radars, not the detector
      case 0x2000:
      case 0x8000: needed = vcap::kPersonnelCarrier | vcap::kVehicleCarrier; break;
      case 0x4000: needed = vcap::kEmplace; break;
      default: break;
    }
    // One of the needed kinds is enough: a vehicle carrier without a personnel carrier passes for
    // command 0x8000.
    if (needed != 0 && (bits & needed) == 0) return false;
  }
  // Both start true, so a list without members refuses nothing. The loop does not stop at a
  // refusal: each non-null member is asked.
  bool allowed = true;
  bool turretAllowed = true;
  for (const auto& c : m_items) {
    if (!c) continue;
    const bool answer = c->CanExecute(command, vehicleIndex, db);
    // A turret's refusal counts once the other members were asked.
    if (c->GetTypeBit() == vcap::kTurret) {
      turretAllowed = turretAllowed && answer;
    } else {
      allowed = allowed && answer;
    }
  }
  return allowed && turretAllowed;
}

// The tests run in order of precedence. Aircraft are refused whatever the carrier, and carrier
// bits of 0 or less then set no further condition. After that a dismount needs a personnel carrier
// and everything else a vehicle carrier, so a dismount is turned away by a carrier with only the
// vehicle kind.
bool CUnitCapArray::AllowsCarrying(int carrierBits) const {
  const int bits = GetAllTypeBits();
  if (bits & vcap::kAircraft) return false;
  if (carrierBits <= 0) return true;
  if (bits & vcap::kDismount) return (carrierBits & vcap::kPersonnelCarrier) != 0;
  return (carrierBits & vcap::kVehicleCarrier) != 0;
}

bool CUnitCapArray::LoadPieceGraphics(CVehicle* vehicle, CQorDatabase* db, bool nested) const {
  // Having nothing to load counts as success, here and for a missing turret or an empty nested
  // list.
  if (!vehicle || !vehicle->m_capabilities) return true;
  const CVehicleCapArray* vcaps = vehicle->m_capabilities.get();
  if (nested) {
    CVehicleCapability* turret = vehicle->FindCapability(vcap::kTurret);
    if (!turret) return true;
    // The cast rests on the lookup just above, which asked for the turret kind.
    vcaps = static_cast<CVCapTurret*>(turret)->m_capabilities.get();
  }
  if (!vcaps) return true;
  bool all = true;
  for (const auto& vc : *vcaps) {
    if (!vc) continue;
    // Matched by kind, not by position. As FindCapability also looks inside members, the turret's
    // nested kinds can be found from the outer list too.
    CUnitCapability* c = FindCapability(vc->GetTypeBit());
    // A kind the unit lacks ends the loading at once, while a failed load is only remembered, so
    // the remaining graphics are still loaded.
    if (!c) return false;
    if (!c->LoadPieceGraphics(vc.get(), db, vehicle)) all = false;
  }
  return all;
}

int CUnitCapArray::CheckAgainstVehicle(CVehicle* vehicle, const CVehicleCapArray* vcaps, CQorDatabase* db,
                                       std::string& report) const {
  // A missing vehicle list counts as size 0, so it fits only an empty unit list.
  const int count = vcaps ? vcaps->GetSize() : 0;
  if (GetSize() != count) {
    report += "the Unit and Vehicle Capability Arrays are not the same size";
    return 1;
  }
  for (int i = 0; i < count; ++i) {
    CUnitCapability* c = GetAt(i);
    CVehicleCapability* vc = vcaps->GetAt(i);
    const int unitBit = c ? c->GetTypeBit() : 0;
    const int vehicleBit = vc ? vc->GetTypeBit() : 0;
    // Only the low 25 bits are compared, one for each name in GetKindNames. A null entry counts as
    // 0, so it matches another null but not an entry with one of those bits.
    if ((unitBit & 0x1FFFFFF) != (vehicleBit & 0x1FFFFFF)) {
      report += "the Unit and Vehicle Capability Arrays are not correctly aligned";
      return 1;
    }
    // The member adds its own reason to the report, and the first mismatch ends the check.
    if (c && c->CheckAgainstVehicleCapability(vehicle, vc, db, report) != 0) return 1;
  }
  return 0;
}

// Every member gets its chance at the supplier even after one has taken something; true means at
// least one did.
bool CUnitCapArray::ResupplyFrom(CUnitCapability* supplier, CVehicle* ownVehicle, CQorDatabase* db) const {
  bool any = false;
  for (const auto& c : m_items) {
    if (c && c->ResupplyFrom(supplier, ownVehicle, db)) any = true;
  }
  return any;
}

void CUnitCapArray::ListWeapons(std::vector<std::string>* lines, CVehicle* vehicle, CQorDatabase* db) const {
  for (const auto& c : m_items) {
    if (c) c->ListWeapons(lines, vehicle, db);
  }
}

void CUnitCapArray::CollectWeapons(int vehicleIndex, qor::UnitWeaponRefs* list, CQorDatabase* db,
                                   int depth) const {
  for (const auto& c : m_items) {
    // The depth grows by one per list passed through: a call with depth 0 gives the members 1, and
    // a nested list called with that 1 gives its own members 2.
    if (c) c->CollectWeapons(vehicleIndex, list, db, depth + 1);
  }
}

void CUnitCapArray::OnUnitDestroyed(qor::UnitsComponent* units, CQorDatabase* db, CVehicle* vehicle, int a,
                                    int b) const {
  for (const auto& c : m_items) {
    if (c) c->OnUnitDestroyed(units, db, vehicle, a, b);
  }
}

int CUnitCapArray::AimAt(CVehicle* vehicle, float baseHeading, float desiredHeading, bool align) const {
  for (const auto& c : m_items) {
    if (c) c->AimAt(vehicle, baseHeading, desiredHeading, align);
  }
  // The number of slots, null ones included, not the number of members that turned.
  return GetSize();
}

void CUnitCapArray::OnClockStart(int reserved, CQorDatabase* db, CUnit* unit) const {
  for (const auto& c : m_items) {
    if (c) c->OnClockStart(reserved, db, unit);
  }
}

int CUnitCapArray::DrawDirectionMarker(CQorGameMap* map, int flags, float x, float y) const {
  // Without the flag nothing is drawn and the result is 0; otherwise it is the slot count, as in
  // AimAt.
  if ((flags & 2) == 0) return 0;
  for (const auto& c : m_items) {
    if (c) c->DrawDirectionMarker(map, x, y);
  }
  return GetSize();
}

// Each member's Update returns bits, which are ORed together, so the caller learns that something
// was reported but not by which member.
int CUnitCapArray::UpdateAll(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map,
                             CQorDatabase* db, qor::MapObstacles* obstacles, float heading, CUnit* unit,
                             qor::UnitsComponent* units, int unitIndex, int arrayIndex) const {
  int bits = 0;
  for (const auto& c : m_items) {
    if (c) {
      bits |= c->Update(vehicleIndex, seconds, gameTime, map, db, obstacles, heading, unit, units, unitIndex,
                        arrayIndex);
    }
  }
  return bits;
}

void CUnitCapArray::OnMoveStart(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex,
                                int side) const {
  for (const auto& c : m_items) {
    if (c) c->OnMoveStart(db, vehicleIndex, unitIndex, arrayIndex, side);
  }
}

void CUnitCapArray::SetMarkerScale(float scale) const {
  for (const auto& c : m_items) {
    if (c) c->SetMarkerScale(scale);
  }
}

void CUnitCapArray::OnHalt(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex,
                           int side) const {
  for (const auto& c : m_items) {
    if (c) c->OnHalt(db, vehicleIndex, unitIndex, arrayIndex, side);
  }
}

void CUnitCapArray::SetHeadingAndSector(CVehicle* vehicle, float heading, CQorDatabase* db, int sectorLeft,
                                        int sectorRight) const {
  for (const auto& c : m_items) {
    if (c) c->SetHeadingAndSector(vehicle, heading, db, sectorLeft, sectorRight);
  }
}

bool CUnitCapArray::HitTestMarker(int x, int y, bool skip) const {
  for (const auto& c : m_items) {
    // The first member hit ends the search, so list order decides nothing but how many are asked.
    if (c && c->HitTestMarker(x, y, skip)) return true;
  }
  return false;
}

void CUnitCapArray::DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                               float scale, bool visible, int display, float heading) const {
  for (const auto& c : m_items) {
    if (c) c->DrawMarker(vehicleIndex, db, map, x, y, scale, visible, display, heading);
  }
}

bool CUnitCapArray::OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map, bool keepLinks) const {
  bool all = true;
  for (const auto& c : m_items) {
    // The member is called before its answer is weighed, so all of them learn the new position
    // even after one has reported failure.
    if (c && !c->OnRelocated(x, y, db, map, keepLinks)) all = false;
  }
  return all;
}

void CUnitCapArray::SetSide(int side) const {
  for (const auto& c : m_items) {
    if (c) c->SetSide(side);
  }
}

void CUnitCapArray::ClearAimOffset(int reserved) const {
  for (const auto& c : m_items) {
    if (c) c->ClearAimOffset(reserved);
  }
}

void CUnitCapArray::InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) const {
  for (const auto& c : m_items) {
    if (c) c->InitForGame(heading, db, map);
  }
}

void CUnitCapArray::ClearCarrierLinks() const {
  for (const auto& c : m_items) {
    if (c) c->ClearCarrierLinks();
  }
}

// -99 stands for no direction. Every member is given the target, but only the first real direction
// is kept: answers of -99, 45 and 90 give 45.
float CUnitCapArray::DesignateTarget(CQorDatabase* db, int vehicleIndex, float targetX, float targetY,
                                     float unitX, float unitY) const {
  float direction = -99.0f;
  for (const auto& c : m_items) {
    if (!c) continue;
    const float d = c->DesignateTarget(db, vehicleIndex, targetX, targetY, unitX, unitY);
    if (direction == -99.0f && d != -99.0f) direction = d;
  }
  return direction;
}

// Adds up the members' shares; a unit whose list is empty yields 0, as in GetLoadWeight and
// GetVolumeAddition.
float CUnitCapArray::GetLoadArea(int flag, qor::UnitsComponent* units, CQorDatabase* db) const {
  float sum = 0.0f;
  for (const auto& c : m_items) {
    if (c) sum += c->GetLoadArea(flag, units, db);
  }
  return sum;
}

int CUnitCapArray::GetLoadWeight(qor::UnitsComponent* units, CQorDatabase* db) const {
  int sum = 0;
  for (const auto& c : m_items) {
    if (c) sum += c->GetLoadWeight(units, db);
  }
  return sum;
}

// An area hit reaches every member and the result is true in any case, unlike OnHit, where one
// member can take the hit for all.
bool CUnitCapArray::OnIndirectFireHit(const qor::AreaHit& hit) const {
  for (const auto& c : m_items) {
    if (c) c->OnIndirectFireHit(hit);
  }
  return true;
}

float CUnitCapArray::GetVolumeAddition(CVehicle* vehicle, CQorDatabase* db,
                                       qor::UnitsComponent* units) const {
  float sum = 0.0f;
  for (const auto& c : m_items) {
    if (c) sum += c->GetVolumeAddition(vehicle, db, units);
  }
  return sum;
}

bool CUnitCapArray::OnHit(const qor::DirectHit& hit) const {
  for (const auto& c : m_items) {
    // The first member to answer true ends the pass, so later members never see this hit and the
    // list order matters.
    if (c && c->OnHit(hit)) return true;
  }
  return false;
}

void CUnitCapArray::FireStep(qor::CarriedFireStep& step) const {
  for (const auto& c : m_items) {
    // All members share the one step object by reference, so what one changes in it is what the
    // next finds.
    if (c) c->FireStep(step);
  }
}

void CUnitCapArray::DetectByRadar(qor::RadarQuery& query) const {
  bool passedOver = true;
  for (const auto& c : m_items) {
    if (!c) continue;
    // Cleared before each call so that the flag read afterwards is this member's own answer and
    // not left over from the one before.
    query.passedOver = false;
    c->DetectByRadar(query);
    // One member that did not pass over the target settles it: answers of true, false, true give
    // false. With no members the query ends up marked as passed over.
    passedOver = passedOver && query.passedOver;
    // A find with keepSearching set does not end the loop; the later members are still asked.
    if (query.found != 0 && query.keepSearching == 0) {
      query.passedOver = false;
      return;
    }
  }
  query.passedOver = passedOver;
}

bool CUnitCapArray::DetectsByRadarOnAnyThread() const {
  for (const auto& c : m_items) {
    // A single member that needs a particular thread decides for the whole list; an empty list
    // answers true.
    if (c && !c->DetectsByRadarOnAnyThread()) return false;
  }
  return true;
}

void CUnitCapArray::RenumberObstacleRefs(int obstacleSide, int removedIndex) const {
  for (const auto& c : m_items) {
    if (c) c->RenumberObstacleRefs(obstacleSide, removedIndex);
  }
}

void CUnitCapArray::ValidateObstacleRefs(qor::MapObstacles* obstacles) const {
  for (const auto& c : m_items) {
    if (c) c->ValidateObstacleRefs(obstacles);
  }
}

// The four integers share one type, so the compiler will not notice swapped arguments: the unit's
// own side comes first, then the side, array and index of the removed unit.
void CUnitCapArray::RenumberUnitRefs(int ownSide, int side, int arrayIndex, int removedIndex) const {
  for (const auto& c : m_items) {
    if (c) c->RenumberUnitRefs(ownSide, side, arrayIndex, removedIndex);
  }
}
