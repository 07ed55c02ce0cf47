/*
 * Answers the small questions that the kinds of order data share: where a node stands, which way a
 * side's mission points, and what a force holds. Headings are read in mils from the application
 * state, and ReverseMissionHeading gives them out in radians. Positions start out as -99, which
 * IsSet rejects. A force is copied before it is handed out, so the caller owns the result.
 */
#include "model/orders/ai_order_data_support.h"

#include <algorithm>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/units/units_component.h"

namespace qor::data {

bool NodePosition(const CHierarchyPlatoon* node, UnitsComponent* units, float* x, float* y) {
  *x = -99.0f;
  *y = -99.0f;
  return node && node->GetPosition(units, x, y, false);
}

int MissionMils(int side) { return side >= 0 && side <= 2 ? App().State().missionDirection[side] : 0; }

float ReverseMissionHeading(int side) {
  // 3200 mils are half a turn: a stored 1600 gives -1600, wrapped to 4800 or about 4.71 radians.
  int t = MissionMils(side) - 3200;
  if (t < 0) t += 6400;
  return static_cast<float>(t) * kRadiansPerMil;
}

float WrapPi(float a) { return qor::WrapAngle(a, {-kPi, kPi, kTwoPi, true}); }

void Normalise(CRect* r) {
  if (r->left > r->right) std::swap(r->left, r->right);
  if (r->top > r->bottom) std::swap(r->top, r->bottom);
}

CUOrdAIOrderDataDivideForce* FirstDivideForce(const CUOrdAIOrderDataArray* data) {
  return data ? static_cast<CUOrdAIOrderDataDivideForce*>(data->FindByKind(data_kind::kDivideForce))
              : nullptr;
}

std::unique_ptr<CHierarchyArray> CopyForce(const CHierarchyPlatoon& node) {
  if (const auto* array = dynamic_cast<const CHierarchyArray*>(&node)) {
    return std::make_unique<CHierarchyArray>(*array, false);
  }
  auto result = std::make_unique<CHierarchyArray>();
  result->m_side = node.m_side;
  if (node.GetUnitSize() == echelon::kPlatoon) {
    result->AddChild(std::make_unique<CHierarchyPlatoon>(node, false));
  } else {
    result->AddChild(std::make_unique<CHierarchyCompany>(node, false));
  }
  return result;
}

int CountForceUnits(const CHierarchyPlatoon& node, int mask, const OrderServices& services) {
  int count = 0;
  ForEachNode(node, [&](const CHierarchyPlatoon& n) {
    // The qualified call avoids virtual dispatch, so an override that adds its children's counts
    // cannot count them a second time.
    count += n.CHierarchyPlatoon::CountUnitsWithCapability(mask, services.units, services.db, false);
  });
  return count;
}

int TravelClass(const CHierarchyPlatoon& node, const OrderServices& services) {
  return node.GetMoverClasses(services.units, services.db);
}

}  // namespace qor::data
