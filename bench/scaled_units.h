// The demo's forces scaled up: copies of each side's units (carrier links
// cut) set out in a grid behind their originals. Shared by the benchmarks
// that play the scaled demo and the tests that play it on several threads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/archive.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace qor::bench {

// Copies of every unit of the list until it holds `target` units: the
// n-th copy of the force stands `dx` map units further from the battle per
// column of 25 copies, rows 6 map units apart.
inline void ScaleUnitList(CUnitArray* list, int target, float dx) {
  if (!list || list->GetSize() == 0) return;
  std::vector<uint8_t> bytes;
  {
    CArchive out(&bytes);
    list->Serialize(out);
    out.Flush();
  }
  for (int copy = 1; list->GetSize() < target; ++copy) {
    CUnitArray again;
    CArchive in(bytes.data(), bytes.size());
    again.Serialize(in);
    while (again.GetSize() > 0 && list->GetSize() < target) {
      std::unique_ptr<CUnit> unit = again.Detach(0);
      unit->InitCarriedUnits();
      unit->ClearCarrierRef();
      // Rows of copies behind the originals, a column every 25 copies.
      unit->m_x += dx * float(copy % 25);
      unit->m_y += 6.0f * float(copy / 25) - 60.0f;
      list->Add(std::move(unit));
    }
  }
}

}  // namespace qor::bench
