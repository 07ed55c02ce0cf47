#pragma once

// Helpers the kinds of AI order data share when they work out their values.

#include <memory>
#include <string>

#include "common/archive.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/order_services.h"

class CUOrdAIOrderDataArray;
class CUOrdAIOrderDataDivideForce;

namespace qor::data {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kRadiansPerMil = 0.000981747f;

// The node's map position; false (and -99.0) when it has none.
bool NodePosition(const CHierarchyPlatoon* node, UnitsComponent* units, float* x, float* y);
// A point counts as set when both coordinates are above 0.
inline bool IsSet(float x, float y) { return x > 0.0f && y > 0.0f; }
// The side's mission direction in mils as stored (0 for another side).
int MissionMils(int side);
// The mission direction turned about, in radians.
float ReverseMissionHeading(int side);
// Brings an angle into (-pi, pi].
float WrapPi(float a);
// Left not above right, top not above bottom.
void Normalise(CRect* r);
inline bool IsRectEmpty(const CRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The first Divide Force of the list; null when none.
CUOrdAIOrderDataDivideForce* FirstDivideForce(const CUOrdAIOrderDataArray* data);
// A deep copy of the node's force with its orders, as an array of the
// node's side: the array itself, else the platoon or company in a new one.
std::unique_ptr<CHierarchyArray> CopyForce(const CHierarchyPlatoon& node);
// Each node of the tree at and below `node` in walk order: every level
// answers for its own elements only, so that the sums do not depend on
// which levels add their children's answers.
template <class F>
void ForEachNode(const CHierarchyPlatoon& node, F&& f) {
  f(node);
  for (int i = 0; i < node.GetChildCount(); ++i) {
    if (auto* sub = dynamic_cast<const CHierarchyPlatoon*>(node.GetChildObject(i))) ForEachNode(*sub, f);
  }
}
// Units of the whole tree whose vehicles match the BOS mask (0: all) and
// that are in play.
int CountForceUnits(const CHierarchyPlatoon& node, int mask, const OrderServices& services);
// The first non-null entry of a list of named entries whose name is exactly
// the text; null when none.
template <class List>
auto FindNamedEntry(const List& list, const std::string& name) -> decltype(list.GetAt(0)) {
  for (int i = 0; i < list.GetSize(); ++i) {
    auto* entry = list.GetAt(i);
    if (entry && entry->GetName() == name) return entry;
  }
  return nullptr;
}
// The centre and facing of the AI help map's object of that name when it is
// a support-by-fire position; false without a help map or such an object.
bool FindHelpObject(CQorGameMap* map, const std::string& name, float* x, float* y, float* direction);
// The travel class of the node's units (mover classes by their counts).
int TravelClass(const CHierarchyPlatoon& node, const OrderServices& services);

}  // namespace qor::data
