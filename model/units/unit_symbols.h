#pragma once

#include <vector>

class CHierarchyArray;
class CHierarchyElement;

namespace qor {

// For each unit index below `count` of the unit list at `arrayIndex` of
// `side`, the hierarchy element holding the unit: what
// CHierarchyArray::FindElementOfUnit answers for it, null where that is
// null. One walk of the hierarchy in the order that look-up searches (each
// company's platoons, then the company's own elements; each platoon; then
// the array's own elements), the first element naming a unit winning, in
// place of one search per unit.
std::vector<const CHierarchyElement*> ElementsOfUnits(const CHierarchyArray* hierarchy, int count,
                                                      int arrayIndex, int side);

}  // namespace qor
