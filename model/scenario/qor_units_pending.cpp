// Boarding carriers is not built yet: until then it refuses (0, nothing
// done), which is what a caller already handles.

#include "model/scenario/qor_units.h"

int CQorUnits::MountUnits(int, int, CTaskOrgArray*, int, int, int, CTaskOrgArray*, bool,
                          const qor::OrderServices&) {
  return 0;
}
