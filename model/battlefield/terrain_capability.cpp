/*
 * Stores a structure's values and answers whether a unit class may enter it and with which
 * modifiers. The values lie in parallel arrays with one column per target class, while a unit
 * class is a set of bits that kColumnBit ties to the columns. RefusesClass and GetModifiers walk
 * the columns in the same order and stop at the first accepted match, so for classes that are not
 * negative they agree on who gets in.
 */
#include "model/battlefield/terrain_capability.h"

#include <algorithm>

#include "model/battlefield/mover_class.h"

QOR_IMPLEMENT_SERIAL(CTerrainCapability, CObject, 1)
QOR_IMPLEMENT_SERIAL(CTerrainTypeCapability, CObject, 1)
QOR_IMPLEMENT_SERIAL(CTTCapWater, CTerrainTypeCapability, 1)
QOR_IMPLEMENT_SERIAL(CTTCapStructure, CTerrainTypeCapability, 1)
QOR_IMPLEMENT_SERIAL(CTerrainCapArray, CObject, 1)
QOR_IMPLEMENT_SERIAL(CTerrainTypeCapArray, CObject, 1)

namespace {

// A flag of this record: written as 1 or 0, set only by a stored 1.
void StrictFlag(CArchive& ar, bool& v) {
  if (ar.IsStoring()) {
    ar.WriteInt16(v ? 1 : 0);
  } else {
    v = ar.ReadInt16() == 1;
  }
}

// Indexed by Column, so the entries must follow that enum's order.
constexpr int kColumnBit[CTTCapStructure::kColumns] = {qor::kMoverDismount, qor::kMoverVehicle,
                                                       qor::kMoverFixedWing, qor::kMoverRotaryWing,
                                                       qor::kMoverWaterborne};

// Columns in the order a class picks its modifiers.
constexpr int kModifierOrder[] = {CTTCapStructure::kDismount, CTTCapStructure::kFixedWing,
                                  CTTCapStructure::kRotaryWing, CTTCapStructure::kWaterborne,
                                  CTTCapStructure::kVehicle};

}  // namespace

void CTTCapStructure::Serialize(CArchive& ar) {
  // The order of these loops is the stored layout; changing it would misread existing data.
  for (bool& v : m_accept) StrictFlag(ar, v);
  for (float& v : m_indirectFire) ar.Float(v);
  for (float& v : m_directFire) ar.Float(v);
  for (bool& v : m_canShoot) StrictFlag(ar, v);
  for (float& v : m_size) ar.Float(v);
  for (int& v : m_altitude) ar.Short(v);
}

int CTTCapStructure::RefusesClass(int moverClass) const {
  for (int c : kModifierOrder) {
    if ((moverClass & kColumnBit[c]) != 0 && m_accept[c]) return 0;
  }
  return 1;
}

int CTTCapStructure::GetModifiers(int moverClass, float* indirect, float* direct, float* size,
                                  int* altitude) const {
  *indirect = *direct = *size = -99.0f;
  *altitude = -99;
  // Must come before the bit tests: -1 has all bits set and would match any accepted column. The
  // maximum also counts columns that are not accepted.
  if (moverClass < 0) {
    *altitude = *std::max_element(std::begin(m_altitude), std::end(m_altitude));
    return 1;
  }
  for (int c : kModifierOrder) {
    // A class with both the vehicle and fixed wing bits, both accepted, gets the fixed wing
    // values, as vehicle is tried last.
    if ((moverClass & kColumnBit[c]) != 0 && m_accept[c]) {
      *indirect = m_indirectFire[c];
      *direct = m_directFire[c];
      *size = m_size[c];
      *altitude = m_altitude[c];
      return 1;
    }
  }
  return 0;
}

CTerrainTypeCapability* CTerrainTypeCapArray::FindByKind(int kind) const {
  for (const auto& cap : Elements()) {
    if (cap != nullptr && cap->GetKind() == kind) return cap.get();
  }
  return nullptr;
}

const std::vector<std::string>& CTerrainTypeCapArray::GetAttributeNames() {
  static const std::vector<std::string> names = {"Water", "Structure"};
  return names;
}
