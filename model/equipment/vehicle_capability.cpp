/*
 * Answers a vehicle's questions about its capabilities by asking each element of the list and
 * combining the replies. The combination depends on the question: the largest value for night
 * sight, the first non-empty text for the unidentified name, an OR for type bits, and a chain for
 * movement, where each element works on the factor left by the previous one. Most elements keep
 * the base class's neutral replies, and the value -99 stands for "no opinion" on movement. Element
 * order therefore affects results wherever the first or the last answer wins.
 */
#include "model/equipment/vehicle_capability.h"

#include <algorithm>

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_type.h"
#include "model/equipment/ground_mobility.h"
#include "model/scenario/event_array.h"

QOR_IMPLEMENT_SERIAL(CVehicleCapability, CObject, 1)
QOR_IMPLEMENT_SERIAL(CVehicleCapArray, CObject, 1)

bool CVehicleCapability::IsTerrainImpassable(CTerrainType* type, int typeBits) {
  // A missing type does not block; a factor of exactly 0 does.
  return type != nullptr && type->m_moveFactor <= 0.0f;
}

CVehicleCapArray::CVehicleCapArray() = default;

// One list for every array: a database holds thousands of them.
const std::vector<std::string>& CVehicleCapArray::KindNames() const {
  // These are 19 names. The six radar kinds are not among them, although GetAttributeType knows
  // them, so this list must not be taken for the full set of kinds.
  static const std::vector<std::string> names = {
      "Indirect Fire",   "Turret",          "Dismount",         "Personnel Carrier",     "Emplace",
      "Breacher",        "Engineer",        "Observer",         "Fire Direction Center", "DF Ammo Carrier",
      "IF Ammo Carrier", "Smoker",          "Fixed Wing",       "Rotary Wing",           "Mine Layer",
      "Amphibious",      "Vehicle Carrier", "Limited Mobility", "Moving Indirect Fire"};
  return names;
}

int CVehicleCapArray::DrawWeaponRanges(float x, float y, CQorDatabase* db, qor::RangeRingView* view) {
  for (const auto& cap : m_items) {
    if (cap) cap->DrawWeaponRanges(x, y, db, view);
  }
  // The count includes null elements and those that drew nothing.
  return GetSize();
}

// Sights do not add up: 40 and 70 give 70. An empty list gives 0.
int CVehicleCapArray::GetNightSightPercent(bool infrared) {
  int best = 0;
  for (const auto& cap : m_items) {
    if (cap) best = std::max(best, cap->GetNightSightPercent(infrared));
  }
  return best;
}

std::string CVehicleCapArray::GetUnidentifiedName() {
  // Dismount is tested before the loop, so it decides the name wherever it stands in the list.
  if (GetTypeBits() & qor::vcap::kDismount) return "Unidentified dismount";
  for (const auto& cap : m_items) {
    if (!cap) continue;
    std::string name = cap->GetUnidentifiedName();
    if (!name.empty()) return name;
  }
  return {};
}

void CVehicleCapArray::CollectWeapons(qor::VehicleWeaponRefs* list, CQorDatabase* db) {
  for (const auto& cap : m_items) {
    if (cap) cap->CollectWeapons(list, db);
  }
}

bool CVehicleCapArray::IsTerrainImpassable(CTerrainType* type, int moverClass) {
  if (!type) return false;
  // A structure's refusal is final; no capability gets the chance to override it.
  if (type->HasStructure() && type->StructureRefusesClass(moverClass)) return true;
  const bool plain = type->m_moveFactor <= 0.0f;
  // Nested capabilities do not count here: only the list's own kinds.
  const int bits = GetTypeBits();
  for (const auto& cap : m_items) {
    if (!cap) continue;
    bool answer = cap->IsTerrainImpassable(type, bits);
    // Only an answer that differs from the plain one counts as an opinion, and the first such
    // answer wins. On terrain with factor 0 the plain answer is true, so one capability answering
    // false opens it. The base class repeats the plain answer and so never decides.
    if (answer != plain) return answer;
  }
  return plain;
}

// The outputs are set before any return, so callers can read them on every path. The result is
// ground factor, then capabilities, then weather; aircraft leave early with the weather factor
// alone.
float CVehicleCapArray::GetMovementFactor(float x1, float y1, float x2, float y2, CQorGameMap* map,
                                          int moverClass, float* speed, int* blocked, CTerrain** area) {
  *speed = -99.0f;
  *blocked = 0;
  *area = nullptr;
  const int bits = GetAllTypeBits();
  // Without the scenario's weather (no document, environment or event list)
  // every step is at full speed.
  const CEventArray* weather = qor::ScenarioWeather();
  if (!weather) return 1.0f;
  // The weather is asked without the map, so no area counts as water here.
  const float w0 = weather->GetWeatherMoveReduction(bits, -99.0f, false);
  // Tested on all bits, nested ones included. Returning here keeps terrain, slope and blocking out
  // of an aircraft's step.
  if (bits & qor::vcap::kAircraft) return w0;
  // A map without elevation has no terrain or slope to slow the step.
  const CElevationMap* ground = qor::GroundOf(map);
  float s = ground ? ground->MoveFactorBetween(x1, y1, x2, y2, moverClass, blocked, area) : 1.0f;
  // Taken from the ground factor before the capabilities change it, so moving this below the loop
  // could change the weather's answer.
  const float w = weather->GetWeatherMoveReduction(bits, s, false);
  // Each capability sees the factor left by those before it; the last one
  // with an opinion wins.
  for (const auto& cap : m_items) {
    if (!cap) continue;
    // The capability writes to copies, which are kept only if it returns an opinion. Otherwise a
    // -99 reply could still leave altered outputs behind.
    float speedCopy = *speed;
    int blockedCopy = *blocked;
    CTerrain* areaCopy = *area;
    float f = cap->GetMovementFactor(x1, y1, x2, y2, bits, map, s, &speedCopy, &blockedCopy, &areaCopy);
    if (f != -99.0f) {
      s = f;
      *speed = speedCopy;
      *blocked = blockedCopy;
      *area = areaCopy;
    }
  }
  // Multiplied only when both are real factors: 0.5 on the ground and 0.8 for weather give 0.4.
  // Without the check a -99 would enter the product as a number.
  if (s != -99.0f && w != -99.0f) return s * w;
  return s;
}

void CVehicleCapArray::CollectPieceNames(std::vector<std::string>* names) {
  for (const auto& cap : m_items) {
    if (cap) cap->CollectPieceNames(names);
  }
}

void CVehicleCapArray::CollectSoundNames(std::vector<std::string>* names) {
  for (const auto& cap : m_items) {
    if (cap) cap->CollectSoundNames(names);
  }
}

// The validation passes ask every element, also after one has answered.
bool CVehicleCapArray::ValidatePieces(std::string& report, const CPieceArray* pieces) {
  bool any = false;
  for (const auto& cap : m_items) {
    if (cap && cap->ValidatePieces(report, pieces)) any = true;
  }
  return any;
}

bool CVehicleCapArray::ValidateSounds(std::string& report) {
  bool any = false;
  for (const auto& cap : m_items) {
    if (cap && cap->ValidateSounds(report)) any = true;
  }
  return any;
}

bool CVehicleCapArray::ValidateAmmunition(const CWeaponArray* weapons, const CIFAmmoArray* ifAmmo,
                                          std::string& report) {
  bool any = false;
  for (const auto& cap : m_items) {
    if (cap && cap->ValidateAmmunition(weapons, ifAmmo, report)) any = true;
  }
  return any;
}

// Leaves nested kinds out: a turret holding an Observer gives 0x1 here, and 0x81 from
// GetAllTypeBits.
int CVehicleCapArray::GetTypeBits() const {
  int bits = 0;
  for (const auto& cap : m_items) {
    if (cap) bits |= cap->GetTypeBit();
  }
  return bits;
}

int CVehicleCapArray::GetAllTypeBits() const {
  int bits = 0;
  for (const auto& cap : m_items) {
    if (cap) bits |= cap->GetAllTypeBits();
  }
  return bits;
}

// Depth comes before order: a match nested in an early element is returned ahead of a later
// element of that very kind. The pointer stays owned by its list and dies with the element.
CVehicleCapability* CVehicleCapArray::Find(int typeBit) const {
  for (const auto& cap : m_items) {
    if (!cap) continue;
    if (cap->GetTypeBit() == typeBit) return cap.get();
    if (CVehicleCapability* nested = cap->FindNested(typeBit)) return nested;
  }
  return nullptr;
}

namespace qor {
void AddPieceName(std::vector<std::string>* names, const std::string& name) {
  if (!names || name.empty()) return;
  // The linear search keeps the names in the order they were first added.
  if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
}
}  // namespace qor
