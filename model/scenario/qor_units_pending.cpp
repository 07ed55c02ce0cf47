// The units component's operations of the simulation pass that are not
// built yet: the effect of rounds, boarding and unloading carriers. Until
// then each refuses (0, nothing done), which is what a caller already
// handles; WIRING.md lists them.

#include "model/scenario/qor_units.h"

void CQorUnits::ApplyRoundEffect(const CFireMission&, CQorDatabase*, CQorGameMap*, CTimeSpan) {}

int CQorUnits::MountUnits(int, int, CTaskOrgArray*, int, int, int, CTaskOrgArray*, bool,
                          const qor::OrderServices&) {
  return 0;
}

int CQorUnits::DismountUnit(int, int, int, CQorDatabase*, CQorGameMap*, bool) { return 0; }
