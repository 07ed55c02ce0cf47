#include "model/scenario/qor_units.h"

// Side 0 has its one friendly list whatever the index; sides 1 and 2 the
// plan at the index.
CUnitArray* CQorUnits::GetUnitArray(int side, int arrayIndex) {
  if (side == 0) return GetFriendlyUnits();
  return GetPlan(side, arrayIndex);
}
