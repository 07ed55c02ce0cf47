// The units component's commands on units and platoons, formations and the
// effect of rounds: they belong to the simulation pass and the command
// layer, which are not built yet. Until then each refuses (0, false,
// nothing done), which is what a caller already handles; WIRING.md lists
// them.

#include "model/scenario/qor_units.h"

int CQorUnits::ApplyOrderToPlatoon(int, CTaskOrgArray*, CHierarchyPlatoon*, const qor::OrderServices&, bool,
                                   bool, float, float, float, int, int) {
  return 0;
}

int CQorUnits::CanAllExecute(CTaskOrgArray*, CQorDatabase*, int, bool, bool) { return 0; }

int CQorUnits::ApplyAIOrderToPlatoon(CUOrdAIOrder*, const qor::OrderServices&, CHierarchyPlatoon*, float,
                                     float, bool) {
  return 0;
}

int CQorUnits::ApplyTacSopToPlatoon(CUOrdAIOrder*, const qor::OrderServices&, CHierarchyPlatoon*, float,
                                    float, bool) {
  return 0;
}

void CQorUnits::ApplyStopStateToUnits(CTaskOrgArray*, bool, const qor::OrderServices&) {}

int CQorUnits::PlaceInFormation(const std::string&, CHierarchyPlatoon*, const qor::OrderServices&, float,
                                float, bool, bool, float, float, float) {
  return 0;
}

int CQorUnits::OccupyAreaFormation(const std::string&, CHierarchyPlatoon*, const qor::OrderServices&, bool,
                                   float, float, float) {
  return 0;
}

int CQorUnits::ApplyNodeFormation(int, CTaskOrgArray*, CHierarchyPlatoon*, const qor::OrderServices&) {
  return 0;
}

bool CQorUnits::ApplySelectionOrders(int, int, int, int, CTaskOrgArray*) { return false; }

int CQorUnits::ApplyFormationTemplate(const CFormationPlatoonTemplate&, CHierarchyPlatoon*,
                                      const qor::OrderServices&) {
  return 0;
}

int CQorUnits::MountUnits(int, int, CTaskOrgArray*, int, int, int, CTaskOrgArray*, bool,
                          const qor::OrderServices&) {
  return 0;
}
