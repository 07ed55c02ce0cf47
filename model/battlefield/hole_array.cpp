/*
 * Loads, saves, searches, draws and edits a list of holes, and seats units in them. List positions
 * tie everything together: searches return them, selections carry them as unit indices, and
 * AssignUnits writes the hole's index into the unit and the unit's index into the hole. Such links
 * hold only while neither list is reordered. AssignUnits resets only the units' half, so
 * ClearOccupancy must run first, or a hole that stays empty keeps its former occupant. Draw relies
 * on the holes' half for sides 1 and 2.
 */
#include "model/battlefield/hole_array.h"

#include <algorithm>
#include <cmath>

#include "common/data_file.h"
#include "common/geometry.h"
#include "display/sprite.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/list_file.h"
#include "model/equipment/vehicle_capability.h"
#include "model/forces/task_org_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/units_component.h"

QOR_IMPLEMENT_SERIAL(CHoleArray, CObject, 1)

CHoleArray::CHoleArray(const CHoleArray& other) : CObject(other), m_name(other.m_name) {
  // Each hole is cloned because an array owns its entries; the two lists share none.
  for (const auto& hole : other) Add(std::make_unique<CHole>(*hole));
}

CHoleArray::~CHoleArray() = default;

void CHoleArray::Serialize(CArchive& ar) {
  CArchive::ClassScope scope(ar, "CHoleArray");
  // A stored null hole is dropped: every hole operation uses each entry.
  SerializeItemsAndName(ar, m_name, qor::NullElements::Drop);
}

bool CHoleArray::LoadFile(const int* side, CQorGameMap* map, std::string& fileName) {
  // Reading fills this local list, and the members are replaced only after ReadListFile succeeded,
  // so a cancel or an exception leaves them untouched.
  CHoleArray loaded;
  std::string opened;
  if (!qor::ReadListFile(
          fileName, "hoa", [&](CArchive& ar) { loaded.Serialize(ar); }, opened))
    return false;
  m_items = std::move(loaded.m_items);
  fileName = opened;
  // The opened name wins over the one read from the archive, which stays behind in `loaded`.
  m_name = opened;
  float w = 0.0f, h = 0.0f;
  // Positions are capped before the markers are made: on a map 5000 wide, a hole at x 5200 moves
  // to 5000. Without an extent they stay as read.
  if (qor::GetMapExtent(map, &w, &h)) {
    for (const auto& hole : m_items) {
      hole->m_x = std::min(hole->m_x, w);
      hole->m_y = std::min(hole->m_y, h);
    }
  }
  CreateAllMarkers(side != nullptr ? *side : 0, map);
  return true;
}

int CHoleArray::FindHoleAt(float x, float y, CQorGameMap* map) const {
  if (map == nullptr) return qor::kNotSet;
  // 13 view pixels in map units.
  const float reach = 13.0f / (map->GetZoomFactor() / 2.0f);
  int px = 0, py = 0, vx = 0, vy = 0;
  qor::MapPositionToPixel(map, x, y, &px, &py);
  map->MapPixelToView(px, py, &vx, &vy);
  // Draw runs forwards, so searching backwards picks the hole drawn on top where several overlap.
  for (int i = GetSize() - 1; i >= 0; --i) {
    const CHole& hole = *GetAt(i);
    // The reach is a square, not a circle, and differences lose their fraction first: at zoom 1
    // the reach is 26, and a hole 26.9 units away still matches.
    if (float(qor::TruncToInt(std::fabs(x - hole.m_x))) <= reach &&
        float(qor::TruncToInt(std::fabs(y - hole.m_y))) <= reach) {
      return i;
    }
    if (hole.GetHoleMarker() == nullptr) continue;
    if (hole.GetHoleMarker()->HitTest(vx, vy) ||
        (hole.GetKindMarker() && hole.GetKindMarker()->HitTest(vx, vy))) {
      return i;
    }
  }
  return qor::kNotSet;
}

int CHoleArray::FindNearestHole(float x, float y, float heading, float maxDistance, bool dismount,
                                const CQorGameMap* map) const {
  if (map == nullptr) return qor::kNotSet;
  const int kind = dismount ? CHole::kDismount : CHole::kVehicle;
  // The starting value is also a limit: no hole farther than this is found, whatever maxDistance
  // allows.
  float best = 99999.0f;
  int found = qor::kNotSet;
  for (int i = 0; i < GetSize(); ++i) {
    const CHole& hole = *GetAt(i);
    if (hole.m_kind != kind) continue;
    const float d = qor::Distance(x, y, hole.m_x, hole.m_y);
    float off = hole.m_direction - heading;
    // Brings the difference into half a turn either way: direction 0.1 against heading 6.2 gives
    // -6.1, then about 0.18. One correction is enough only while both angles lie within the same
    // full turn.
    if (off > qor::kPi) off -= 2.0f * qor::kPi;
    if (off < -qor::kPi) off += 2.0f * qor::kPi;
    if (d <= maxDistance && d <= best && std::fabs(off) <= 1.0471976f) {
      best = d;
      found = i;
    }
  }
  return found;
}

void CHoleArray::Draw(qor::UnitsComponent* units, CQorGameMap* map, int side) {
  if (side == 0) {
    for (const auto& hole : m_items) hole->Draw(map);
    return;
  }
  if (side != 1 && side != 2) return;
  // The other sides' holes show only where a sighted unit sits in them.
  const CUnitRefArray* contacts = units != nullptr ? units->GetSideContacts(side) : nullptr;
  if (contacts == nullptr) return;
  for (const auto& hole : m_items) {
    // An empty hole is never shown to these sides, and the occupant fields below mean something
    // only once this test has passed.
    if (hole->m_occupantIndex == qor::kNotSet) continue;
    int unidentified = 0;
    if (contacts->FindFlag(hole->m_occupantIndex, hole->m_occupantArrayIndex, side, &unidentified)) {
      hole->Draw(map);
    }
  }
}

std::unique_ptr<CTaskOrgArray> CHoleArray::SelectInRect(float x1, float y1, float x2, float y2) const {
  auto list = std::make_unique<CTaskOrgArray>();
  // Sorting the corners lets a drag in any direction work. The list's m_side is not set here,
  // although RebuildSelectionMarkers takes its colour from it.
  const float left = std::min(x1, x2), right = std::max(x1, x2);
  const float bottom = std::min(y1, y2), top = std::max(y1, y2);
  for (int i = 0; i < GetSize(); ++i) {
    const CHole& hole = *GetAt(i);
    if (hole.m_x >= left && hole.m_x <= right && hole.m_y >= bottom && hole.m_y <= top) {
      list->Add(std::make_unique<CTaskOrg>(i, 0));
    }
  }
  return list;
}

// Turns a selection entry into its hole for the editing methods, which must skip a null result.
// The index is used as stored, so the selection must date from the array's present order.
CHole* CHoleArray::Selected(const CTaskOrgArray* selection, int entry) const {
  const CTaskOrg* e = selection != nullptr ? selection->GetAt(entry) : nullptr;
  if (e == nullptr || e->IsHierarchyKind()) return nullptr;
  return GetAt(e->m_unitIndex);
}

void CHoleArray::MoveSelection(const CTaskOrgArray* selection, float x1, float y1, float x2, float y2,
                               CQorGameMap* map) {
  if (selection == nullptr) return;
  for (int i = 0; i < selection->GetSize(); ++i) {
    // Only the difference of the two points counts: from (100, 200) to (130, 180) each hole moves
    // by +30 and -20.
    if (CHole* hole = Selected(selection, i))
      hole->SetPosition(hole->m_x + (x2 - x1), hole->m_y + (y2 - y1), map);
  }
}

int CHoleArray::RebuildSelectionMarkers(const CTaskOrgArray* selection, CQorGameMap* map, bool highlighted) {
  if (selection == nullptr) return 0;
  for (int i = 0; i < selection->GetSize(); ++i) {
    if (CHole* hole = Selected(selection, i)) hole->CreateMarkers(selection->m_side, map, highlighted);
  }
  return selection->GetSize();
}

int CHoleArray::EditSelectionProperties(const CTaskOrgArray* selection) {
  // A null selection also gives null here, which guards the loop below.
  CHole* first = Selected(selection, 0);
  if (first == nullptr) return 0;
  float direction = first->m_direction;
  if (!qor::hole_properties::Ask(first->m_kind, true, &direction)) return 0;
  for (int i = 0; i < selection->GetSize(); ++i) {
    if (CHole* hole = Selected(selection, i)) hole->m_direction = direction;
  }
  return 1;
}

void CHoleArray::CreateAllMarkers(int side, CQorGameMap* map) {
  for (const auto& hole : m_items) hole->CreateMarkers(side, map, false);
}

namespace {

bool CanTakeHole(const CUnit& unit, const CHole& hole) {
  if (!unit.IsHaltedAtNode() || unit.IsMounted() || unit.IsMountTransition()) return false;
  const int bits = unit.GetCapabilityBits();
  if (bits & (qor::vcap::kFixedWing | qor::vcap::kRotaryWing)) return false;
  // Both limits are strict, so a unit exactly 8 units off on one axis is refused.
  if (!(std::fabs(unit.m_x - hole.m_x) < 8.0f && std::fabs(unit.m_y - hole.m_y) < 8.0f)) return false;
  const bool team = (bits & qor::vcap::kDismount) != 0;
  return team ? hole.m_kind == CHole::kDismount : hole.m_kind != CHole::kDismount;
}

}  // namespace

void CHoleArray::AssignUnits(CUnitArray* units, CQorDatabase* db, int unitArrayIndex) {
  if (units == nullptr) return;
  for (int i = 0; i < units->GetSize(); ++i) {
    CUnit* unit = units->GetUnit(i);
    // This pass must come before the reset below, which wipes the two fields that pick the units
    // to turn.
    if (unit != nullptr && unit->m_dugIn && unit->m_holeIndex != qor::kNotSet) {
      unit->UpdateHeading(i, unitArrayIndex, db);
    }
  }
  for (const auto& unit : *units) {
    if (unit == nullptr) continue;
    unit->m_dugIn = 0;
    // During seating, kNotSet also marks a unit as still free, so every unit is reset before the
    // first hole is filled.
    unit->m_holeIndex = qor::kNotSet;
  }
  // Holes choose units, not the reverse. If units 0 and 1 both stand near holes 2 and 3, hole 2
  // takes unit 0, and hole 3 passes over it and takes unit 1.
  for (int h = 0; h < GetSize(); ++h) {
    CHole& hole = *GetAt(h);
    for (int i = 0; i < units->GetSize(); ++i) {
      CUnit* unit = units->GetUnit(i);
      // A unit seated already in this pass stays in its first hole and
      // leaves the others free for the units behind it.
      if (unit == nullptr || unit->m_holeIndex != qor::kNotSet || !CanTakeHole(*unit, hole)) continue;
      unit->m_holeIndex = h;
      unit->m_dugIn = 1;
      unit->m_defilade = 1;
      unit->m_defiladeCountdown = 0;
      unit->SetHeading(hole.m_direction, db);
      hole.m_occupied = true;
      hole.m_occupantIndex = i;
      hole.m_occupantArrayIndex = unitArrayIndex;
      break;
    }
  }
}

void CHoleArray::ClearOccupancy() {
  for (const auto& hole : m_items) {
    hole->m_occupied = false;
    // The occupant's array index may stay, as Draw reads it only when the occupant index is set.
    hole->m_occupantIndex = qor::kNotSet;
  }
}

bool CHoleArray::SaveAs(const std::string& name) {
  // SaveDataObject may change this copy to the name really used; m_name follows only on success.
  std::string written = name;
  if (!qor::SaveDataObject(written, "hoa", *this)) return false;
  m_name = written;
  return true;
}
