#pragma once

#include <memory>

class CHierarchyArray;
class CHierarchyCompany;
class CHierarchyElement;
class CHierarchyPlatoon;

namespace qor {

// The builder's adds into a node of a side, its names checked against every
// node of that side as well as below the node: what CHierarchyPlatoon::
// AddChild and CHierarchyCompany::AddPlatoon do, for a node that knows its
// side. A null side checks below the node only.
int AddElementInSide(CHierarchyPlatoon& node, std::unique_ptr<CHierarchyElement> element, bool report,
                     const CHierarchyArray* side);
int AddPlatoonInSide(CHierarchyCompany& company, std::unique_ptr<CHierarchyPlatoon> platoon,
                     const CHierarchyArray* side);

}  // namespace qor
