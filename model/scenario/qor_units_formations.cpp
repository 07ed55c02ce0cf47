// Formation placement of a node's units (the order in which vehicles take
// their places is the shared sort of the formation lists), and the unit
// tests a node's marker and a tool order ask of a selection.

#include "common/app_services.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/task_org_array.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/carrier_boarding.h"
#include "model/units/unit.h"

namespace {

constexpr float kNone = -99.0f;
constexpr int kInputLocks = 0x700000;
constexpr int kNoInputOrInvisible = 0x500000;

// What a placement is given beyond the template and the node.
struct Placement {
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  bool useMeanPosition = false;
  bool keep = false;
  float x = kNone;
  float y = kNone;
  float heading = kNone;
};

bool HasVehicles(const qor::OrderServices& services) {
  return services.units && services.db && services.db->GetVehicleList();
}

// The node's formation order taken from the template, then its sorted
// units (and a company's sorted platoons) laid out on it. 0 when refused.
// `orders` receives the formation order: the node's own list, or a
// temporary one whose order goes with it.
int PlaceNodeInFormation(const CFormationPlatoonTemplate& formation, CHierarchyPlatoon* node,
                         const qor::OrderServices& services, const Placement& at, CUnitOrderArray* orders) {
  if (!node || !HasVehicles(services) || (node->GetUnitSize() & formation.GetKind()) == 0) return 0;
  CUOrdPlatoonFormation* order = orders->SetFormationFromTemplate(&formation);
  if (!order) return 0;
  qor::FormationLists lists;
  if (!qor::SortFormationLists(node, services.units, services.db, &lists)) return 0;
  if (node->GetUnitSize() == qor::echelon::kCompany) {
    auto* company = dynamic_cast<CHierarchyCompany*>(node);
    auto* companyOrder = dynamic_cast<CUOrdCompanyFormation*>(order);
    const auto* companyTemplate = dynamic_cast<const CFormationCompanyTemplate*>(&formation);
    if (!company || !companyOrder || !companyTemplate) return 0;
    std::vector<CHierarchyPlatoon*> combat;
    std::vector<CHierarchyPlatoon*> admin;
    qor::SortSubPlatoons(company, services.units, services.db, &combat, &admin);
    return companyOrder->PlaceCompanyFromTemplate(
        &lists.adminUnits, &lists.combatUnits, lists.adminElements.get(), lists.combatElements.get(), &admin,
        &combat, at.offsetX, at.offsetY, company, companyTemplate, services, at.useMeanPosition,
        at.keep ? 1 : 0, at.x, at.y, at.heading);
  }
  return order->PlaceFromTemplate(&lists.adminUnits, &lists.combatUnits, lists.adminElements.get(),
                                  lists.combatElements.get(), at.offsetX, at.offsetY, node, &formation,
                                  services, at.useMeanPosition, at.x, at.y, at.heading);
}

}  // namespace

int CQorUnits::ApplyFormationTemplate(const CFormationPlatoonTemplate& formation, CHierarchyPlatoon* node,
                                      const qor::OrderServices& services) {
  // A formation chosen from a menu forms around where the node stands now.
  Placement at;
  at.useMeanPosition = true;
  return node ? PlaceNodeInFormation(formation, node, services, at, node->m_orders.get()) : 0;
}

int CQorUnits::PlaceInFormation(const std::string& templateName, CHierarchyPlatoon* node,
                                const qor::OrderServices& services, float offsetX, float offsetY,
                                bool centroidMark, bool keep, float x, float y, float heading) {
  const CFormationTemplateArray* templates = GetFormationTemplates();
  const CFormationPlatoonTemplate* formation = templates ? templates->FindByName(templateName) : nullptr;
  if (!formation) return 0;
  Placement at{offsetX, offsetY, centroidMark, keep, x, y, heading};
  return node ? PlaceNodeInFormation(*formation, node, services, at, node->m_orders.get()) : 0;
}

int CQorUnits::PlaceNodeWithTemplate(const CFormationPlatoonTemplate& formation, CHierarchyPlatoon* node,
                                     const qor::OrderServices& services) {
  // The node's own formation order stays as it is.
  CUnitOrderArray temporary;
  Placement at;
  at.useMeanPosition = true;
  return PlaceNodeInFormation(formation, node, services, at, &temporary);
}

namespace {

// Copies of the node's elements that can take a place (not detached,
// destroyed or mounted), a company's platoons' after its own, in one list.
void FlattenElements(const CHierarchyPlatoon& node, CHierarchyPlatoon* into) {
  for (int i = 0; i < node.GetChildCount(); ++i) {
    const CHierarchyElement* e = node.GetChild(i);
    if (e && CHierarchyPlatoon::IsUsable(*e)) into->AddChild(std::make_unique<CHierarchyElement>(*e));
  }
  if (const auto* company = dynamic_cast<const CHierarchyCompany*>(&node)) {
    for (int i = 0; i < company->GetChildCount(); ++i) {
      if (const CHierarchyPlatoon* platoon = company->GetPlatoon(i)) FlattenElements(*platoon, into);
    }
  }
}

}  // namespace

int CQorUnits::PlaceNodeAsOneFormation(const std::string& name, CHierarchyPlatoon* node,
                                       const qor::OrderServices& services) {
  if (!node || !HasVehicles(services) || !node->m_orders) return 0;
  const int size = node->GetUnitSize();
  if (size != qor::echelon::kPlatoon && size != qor::echelon::kCompany) return 0;
  CUOrdPlatoonFormation* order = nullptr;
  for (const auto& entry : *node->m_orders) {
    auto* formation = dynamic_cast<CUOrdPlatoonFormation*>(entry.get());
    if (formation && formation->m_formationName == name) {
      order = formation;
      break;
    }
  }
  const CFormationTemplateArray* templates = GetFormationTemplates();
  const CFormationPlatoonTemplate* formation = order && templates ? templates->FindByName(name) : nullptr;
  if (!formation) return 0;
  // Every unit of the node in one list, as if the node were one platoon.
  CHierarchyPlatoon flat;
  flat.m_side = node->m_side;
  FlattenElements(*node, &flat);
  qor::FormationLists lists;
  if (!qor::SortFormationLists(&flat, services.units, services.db, &lists)) return 0;
  return order->PlaceFromTemplate(&lists.adminUnits, &lists.combatUnits, lists.adminElements.get(),
                                  lists.combatElements.get(), 0.0f, 0.0f, node, formation, services, true,
                                  kNone, kNone, kNone);
}

void CQorUnits::DrawToolRangeRings(int mode, CTaskOrgArray* selection, CQorDatabase* db, CQorGameMap* map) {
  for (CUnit* unit : ListedUnits(selection)) {
    const bool pass =
        ((mode & 0x10004) && unit->CanLoadOrUnload(db, true, false, this, map, true, false, nullptr)) ||
        ((mode & 0x600) && unit->CanUploadAmmo()) || ((mode & 0x4000) && unit->CanDeployMines(true));
    if (pass) unit->DrawRangeRing(mode, map, db, kNone);
  }
}

int CQorUnits::OccupyAreaFormation(const std::string& areaName, CHierarchyPlatoon* node,
                                   const qor::OrderServices& services, bool, float x, float y,
                                   float heading) {
  if (!node || !HasVehicles(services) || !qor::area_formation::IsAreaName(areaName)) return 0;
  CUOrdPlatoonFormation* order = node->m_orders->SetAreaFormation(areaName);
  if (!order) return 0;
  qor::FormationLists lists;
  if (!qor::SortFormationLists(node, services.units, services.db, &lists)) return 0;
  return order->PlaceArea(&lists.adminUnits, &lists.combatUnits, lists.adminElements.get(),
                          lists.combatElements.get(), node, services, x, y, heading);
}

int CQorUnits::ApplyNodeFormation(int formationIndex, CTaskOrgArray* list, CHierarchyPlatoon* node,
                                  const qor::OrderServices& services) {
  return ApplyToNode(kFormationRow, formationIndex, list, node, services);
}

void CQorUnits::ApplyStopStateToUnits(CTaskOrgArray* list, bool stop, const qor::OrderServices& services) {
  ApplyCommandToUnits(list, 0x1, services.db, services.map, true, stop ? 1 : 0, kNone, kNone, kNone, false);
}

bool CQorUnits::ApplySelectionOrders(int testBits, int targetUnit, int targetArray, int targetSide,
                                     CTaskOrgArray* list) {
  if (!list || testBits == 0 || !qor::HasApp()) return false;
  CQorDatabase* db = qor::App().GetDatabase();
  CQorGameMap* map = qor::App().GetGameMap();
  CUnit* target = GetUnit(targetUnit, targetArray, targetSide);
  for (CUnit* unit : ListedUnits(list)) {
    // A unit locked against input is offered only to fire-mission planning,
    // unless it is locked to fire missions only and ammunition is asked of it.
    const bool locked = unit->IsLocked(kInputLocks);
    const bool mayUpload = !unit->IsLocked(kNoInputOrInvisible);
    if (!locked || mayUpload) {
      int bits = 0;
      if ((testBits & 0x1) && !locked &&
          unit->CanLoadOrUnload(db, true, false, this, map, true, false, &bits))
        return true;
      if ((testBits & 0x2) && !locked &&
          unit->CanLoadOrUnload(db, false, false, this, map, true, false, &bits))
        return true;
      if ((testBits & 0x4) && !locked && target && target != unit &&
          qor::CanBoardCarrier(*unit, *target, db, this))
        return true;
      if ((testBits & 0x20) && unit->CanUploadAmmo()) return true;
      if ((testBits & 0x80) && !locked && unit->CanDeployMines(true)) return true;
      if ((testBits & 0x40) && !locked && unit->HasSmokeLeft()) return true;
      if ((testBits & 0x100) && !locked && unit->CanRadiate(db)) return true;
    }
    if ((testBits & 0x8) && unit->CanFireMission(db)) return true;
  }
  return false;
}
