#pragma once

// A unit list of one record, as the unit's commander's program sends it:
// the unit's state under its shared identity, at (x, y).
#include <cstdint>
#include <vector>

#include "model/scenario/sync_unit_list.h"
#include "model/units/sync_records.h"

namespace qor::testing {

inline std::vector<uint8_t> UnitReport(const CUnit& unit, const SharedId& id, float x, float y) {
  CSyncUnitState state;
  state.Fill(unit, id);
  state.m_x = x;
  state.m_y = y;
  CSyncUnitListMessage list;
  list.m_records.push_back(state);
  return list.Pack();
}

}  // namespace qor::testing
