// The list passes that run one unit operation over every unit of an array.
#include "model/units/unit_array.h"

// The loop index doubles as the unit's index, so an empty slot is skipped without shifting the
// numbers: with slot 1 empty, the unit in slot 2 is still told index 2.
void CUnitArray::UpdateHeadingAll(CQorDatabase* db, int arrayIndex) {
  for (int i = 0; i < GetSize(); ++i) {
    if (CUnit* unit = GetAt(i)) unit->UpdateHeading(i, arrayIndex, db);
  }
}

void CUnitArray::StartGameAll(int arrayIndex, uint32_t clockStamp, int reserved, CQorDatabase* db,
                              std::vector<std::string>* soundNames) {
  for (int i = 0; i < GetSize(); ++i) {
    if (CUnit* unit = GetAt(i)) unit->StartGame(i, arrayIndex, clockStamp, reserved, db, soundNames);
  }
}

// False means only that the slot held no unit. True says a unit was there and was handed the path,
// not how the replacement went.
bool CUnitArray::ReplacePathAt(int index, int arrayIndex, const CNodeArray* path, CQorDatabase* db) {
  CUnit* unit = GetAt(index);
  if (!unit) return false;
  unit->ReplacePath(index, arrayIndex, path, db);
  return true;
}

void CUnitArray::TickRemote() {
  for (const auto& unit : m_items) {
    if (unit) unit->AgeShotMarker();
  }
}

bool CUnitArray::MajorityPieceFlag(CQorDatabase* db) const {
  int flagged = 0;
  for (const auto& unit : m_items) {
    if (unit && unit->IsAlternatePiece(db)) ++flagged;
  }
  // A strict majority, measured against GetSize(), so empty slots weigh against it. With 4 slots,
  // 2 flagged units give 4 > 4, false, and 3 give 6 > 4, true. An empty array gives 0 > 0, false.
  return flagged * 2 > GetSize();
}

void CUnitArray::ClampToMapAll(CQorGameMap* map) {
  for (const auto& unit : m_items) {
    if (unit) unit->ClampToMap(map);
  }
}

void CUnitArray::RenumberCarrierRefsAll(int side, int arrayIndex, int removedIndex) {
  for (const auto& unit : m_items) {
    if (unit) unit->RenumberCarrierRef(side, arrayIndex, removedIndex);
  }
}

int CUnitArray::ClearMissingCarrierRefsAll(qor::UnitsComponent* units) {
  int cleared = 0;
  for (const auto& unit : m_items) {
    if (unit && unit->ClearMissingCarrierRef(units)) ++cleared;
  }
  return cleared;
}

void CUnitArray::RenumberObstacleRefsAll(int obstacleSide, int removedIndex) {
  for (const auto& unit : m_items) {
    if (unit) unit->RenumberObstacleRefs(obstacleSide, removedIndex);
  }
}
