#pragma once

#include <memory>

class CUnitOrder;

namespace qor {

// A default order of the class a type mask names, its bits tested in a fixed
// order (toggle, cancel toggle, company formation, conditional start, AI
// order, phase, phase order, hierarchy order, platoon formation, mount,
// dismount, orient, detach, recalculate, assign path, suppress); a plain
// order for none of them.
std::unique_ptr<CUnitOrder> NewOrderForMask(int mask);

// A copy of the order by the class its type mask names (tested in the same
// order), made by that class's copy; a plain order with a copy of the
// conditions when the order is not of that class.
std::unique_ptr<CUnitOrder> CopyOrder(const CUnitOrder& src);

}  // namespace qor
