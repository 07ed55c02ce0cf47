// A node's formation measured or laid out from a template without moving
// its units: what a company asks of its sub-platoons.
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/units/units_component.h"

namespace {

// The template of that name for the node: its size and doctrine (a common
// bit, or neither has one) must suit.
const CFormationPlatoonTemplate* TemplateFor(const CHierarchyPlatoon& node, const std::string& name,
                                             qor::UnitsComponent* units) {
  const CFormationTemplateArray* templates =
      units && !name.empty() ? units->GetFormationTemplates() : nullptr;
  const CFormationPlatoonTemplate* t = templates ? templates->FindByName(name) : nullptr;
  // A template of the right name still fails if it was made for another unit size, so a company
  // never gets a platoon's template.
  if (!t || t->GetKind() != node.GetUnitSize()) return nullptr;
  const int c2 = t->m_commandAndControl;
  // Masks 6 and 2 share bit 2 and suit; 4 and 2 share none and fail; 0 and 0 suit, but 0 and 2 do
  // not.
  if (!((c2 & node.m_c2Mask) != 0 || (c2 < 1 && node.m_c2Mask < 1))) return nullptr;
  return t;
}

}  // namespace

// The three results are written unconditionally, so none may be null; they stay zero when no
// template suits or the sorting fails.
bool CHierarchyPlatoon::MeasureFormation(const std::string& name, float* radius, float* halfWidth,
                                         float* depth, qor::UnitsComponent* units, CQorDatabase* db) {
  *radius = *halfWidth = *depth = 0.0f;
  const CFormationPlatoonTemplate* t = TemplateFor(*this, name, units);
  qor::FormationLists lists;
  if (!t || !qor::SortFormationLists(this, units, db, &lists)) return false;
  if (auto* company = dynamic_cast<CHierarchyCompany*>(this)) {
    // A template can match the company's size and still not be of the company type; the cast then
    // gives null and nothing is measured.
    const auto* companyTemplate = dynamic_cast<const CFormationCompanyTemplate*>(t);
    if (!companyTemplate) return false;
    std::vector<CHierarchyPlatoon*> combat, admin;
    // Combat comes first here but admin first in the measuring call below. Both vectors have the
    // same type, so the compiler would not notice a swap.
    qor::SortSubPlatoons(company, units, db, &combat, &admin);
    // A local order does the measuring and ends with the call, so m_orders is left alone.
    CUOrdCompanyFormation measuring(name);
    return measuring.MeasureCompanyTemplate(&lists.adminUnits, &lists.combatUnits, lists.adminElements.get(),
                                            lists.combatElements.get(), &admin, &combat, company, units,
                                            companyTemplate, db, radius, halfWidth, depth) != 0;
  }
  CUOrdPlatoonFormation measuring(name);
  return measuring.MeasureTemplate(&lists.adminUnits, &lists.combatUnits, lists.adminElements.get(),
                                   lists.combatElements.get(), this, units, t, db, radius, halfWidth,
                                   depth) != 0;
}

// Unlike MeasureFormation, this changes the node's own order list and leaves the sorted units in
// the caller's lists.
bool CHierarchyPlatoon::PrepareFormation(const std::string& name, qor::FormationLists* lists,
                                         const qor::OrderServices& services, int) {
  const CFormationPlatoonTemplate* t = TemplateFor(*this, name, services.units);
  if (!t || !lists || !qor::SortFormationLists(this, services.units, services.db, lists)) return false;
  float offsetX = 0.0f, offsetY = 0.0f;
  // Read before SetFormationFromTemplate changes the orders, so the places are built with the
  // offset the node had until then.
  GetFormationOffset(&offsetX, &offsetY);
  CUOrdPlatoonFormation* order = m_orders->SetFormationFromTemplate(t);
  if (!order) return false;
  return order->BuildPlacesKeepingOffset(&lists->adminUnits, &lists->combatUnits, lists->adminElements.get(),
                                         lists->combatElements.get(), offsetX, offsetY, this, t);
}

// Null means the node has no formation order, which tells those zeros from a measured extent.
CUOrdPlatoonFormation* CHierarchyPlatoon::GetFormationExtent(float* radius, float* halfWidth,
                                                             float* depth) const {
  *radius = *halfWidth = *depth = 0.0f;
  CUOrdPlatoonFormation* order = GetFormationOrder();
  if (order) order->GetExtent(radius, halfWidth, depth, false);
  return order;
}
