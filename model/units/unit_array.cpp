/*
 * Reads, writes and repairs a list of units and applies single operations across it. Serialize
 * serves both directions: LoadUnitFile runs it on a scratch list and moves the result into the
 * caller's, while SaveAs hands this list to the data-file code. The list owns its units and a slot
 * may be null, so the passes test each slot first. Replacing a unit keeps its index, which is how
 * other code refers to it.
 */
#include "model/units/unit_array.h"

#include <utility>

#include "common/data_file.h"
#include "model/equipment/list_file.h"
#include "model/equipment/qor_database.h"
#include "model/units/kept_picks.h"
#include "model/units/sight_memo.h"

QOR_IMPLEMENT_SERIAL(CUnitArray, CObject, 1)

CUnitArray::CUnitArray() = default;
// Defined here because the header only forward-declares the types behind m_sightMemo and
// m_keptPicks, and unique_ptr needs the full type to delete them.
CUnitArray::~CUnitArray() = default;

void CUnitArray::Serialize(CArchive& ar) {
  if (ar.IsLoading()) {
    // Both caches were built from the units about to be replaced, so they go before the new ones
    // are read.
    m_sightMemo.reset();
    m_keptPicks.reset();
  }
  // The order of these calls is the file layout for loading and storing alike; changing it makes
  // existing files unreadable.
  SerializeItems(ar);
  ar.String(m_fileName);
  ar.String(m_auxName);
  ar.String(m_arrayName);
  ar.Short(m_arrayValue);
  ar.Short(m_auxValue);
}

void CUnitArray::RememberSightLines(bool on) {
  m_rememberSight = on;
  if (!on) m_sightMemo.reset();
}

// The result is true once a unit fails the check, even if it could not be rebuilt or no report was
// passed.
bool CUnitArray::RebuildInvalidUnits(int arrayIndex, CQorDatabase* db, std::string* report) {
  bool any = false;
  for (int i = 0; i < GetSize(); ++i) {
    CUnit* old = GetAt(i);
    if (!old) continue;
    std::string reason;
    if (!old->CheckAgainstDatabase(db, reason)) continue;
    any = true;
    if (!old->GetVehicle(db)) {
      // Nothing to build from: the unit stays as it is, and the user is told.
      if (report) *report += "The unit, " + old->m_name + ", was not rebuilt because " + reason + ".\r\n";
      continue;
    }
    if (report)
      *report += "The unit, " + old->m_name + ", was erased and rebuilt because " + reason + ".\r\n";
    auto unit = std::make_unique<CUnit>(db, old->m_vehicleIndex);
    // Copied, not moved, since the old unit stays in the list until its slot is overwritten below.
    unit->m_path = std::make_unique<CNodeArray>(*old->m_path);
    unit->m_name = old->m_name;
    unit->m_fieldOfFireSet = old->m_fieldOfFireSet;
    unit->m_sectorRight = old->m_sectorRight;
    unit->m_sectorLeft = old->m_sectorLeft;
    unit->m_maxEngageRange = old->m_maxEngageRange;
    unit->m_maxEngageRangeSet = old->m_maxEngageRangeSet;
    unit->m_hideOnContact = old->m_hideOnContact;
    unit->m_bypassObstacles = old->m_bypassObstacles;
    unit->m_engageOnContact = old->m_engageOnContact;
    unit->m_destroyed = old->m_destroyed;
    unit->m_holdFire = old->m_holdFire;
    unit->m_stopped = old->m_stopped;
    unit->m_side = old->m_side;
    unit->m_lockedCantMoveAtSetup = old->m_lockedCantMoveAtSetup;
    unit->m_lockedNoPlayerInput = old->m_lockedNoPlayerInput;
    unit->m_lockedFireMissionsOnly = old->m_lockedFireMissionsOnly;
    unit->m_lockedInvisible = old->m_lockedInvisible;
    unit->m_x = old->m_x;
    unit->m_y = old->m_y;
    // The new unit faces along the path it took over.
    unit->UpdateHeading(i, arrayIndex, db);
    // Destroys the old unit, so `old` must not be used after this.
    m_items[static_cast<size_t>(i)] = std::move(unit);
  }
  return any;
}

void CUnitArray::SetSideAll(int side) {
  for (const auto& u : m_items) {
    if (u) u->SetSide(side);
  }
}

void CUnitArray::SetMarkerScaleAll(float scale) {
  for (const auto& u : m_items) {
    if (u) u->SetMarkerScale(scale);
  }
}

void CUnitArray::ReloadGraphicsAll(CQorDatabase* db) {
  for (const auto& u : m_items) {
    if (u) u->LoadMarkerGraphics(db, 1.0f);
  }
}

void CUnitArray::ResetAllForGame(CQorDatabase* db, CQorGameMap* map) {
  for (const auto& u : m_items) {
    if (u) u->ResetForGame(db, map);
  }
}

// Adds to the counters without clearing them: a count of 3 becomes 5 after a list with two live
// units. The caller sets the starting values.
void CUnitArray::CountLiveUnits(int* a, int* b, int* perVehicle, int vehicleCount) const {
  for (const auto& u : m_items) {
    if (!u || u->m_destroyed) continue;
    if (a) ++*a;
    if (b) ++*b;
    if (perVehicle && u->m_vehicleIndex >= 0 && u->m_vehicleIndex < vehicleCount)
      ++perVehicle[u->m_vehicleIndex];
  }
}

int LoadUnitFile(CUnitArray* array, const std::string& fileName) {
  if (!array) return 0;
  // Reading into a scratch list leaves `array` untouched when the load fails.
  auto read = std::make_unique<CUnitArray>();
  std::string opened;
  if (!qor::LoadListFile(
          fileName, "unt", [&](CArchive& ar) { read->Serialize(ar); }, opened))
    return 0;
  array->Elements() = std::move(read->Elements());
  array->m_auxName = std::move(read->m_auxName);
  array->m_arrayName = std::move(read->m_arrayName);
  array->m_arrayValue = read->m_arrayValue;
  array->m_auxValue = read->m_auxValue;
  // The name opened, not the one stored.
  array->m_fileName = opened;
  return 1;
}

bool CUnitArray::SaveAs(const std::string& name) {
  std::string written = name;
  if (!qor::SaveDataObject(written, "unt", *this)) return false;
  // Changed only after a successful save, so a cancelled one keeps the previous name.
  m_fileName = written;
  return true;
}
