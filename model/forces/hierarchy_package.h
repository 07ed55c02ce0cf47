#pragma once

#include <string>

#include "common/date_time.h"

class CHierarchyArray;
class CHierarchyCompany;
class CHierarchyElement;
class CHierarchyPlatoon;
class CQorDatabase;
class CQorGameMap;
class CTaskOrgArray;
class CUnit;
class CUnitArray;

// What the unit packages need beyond the hierarchy's own operations: the
// generalisation of one name and the texts that replace the placeholders.
namespace qor {

// The placeholders of a generalised name: the levels above the packaged
// force, written without separators.
inline constexpr const char* kPlatoonPlaceholder = "*plt*";
inline constexpr const char* kCompanyPlaceholder = "*co*";
inline constexpr const char* kBattalionPlaceholder = "*bn*";
// How long an imported force with hold set waits: 999 days.
inline constexpr int64_t kPackageHoldSeconds = 86313600;

// A name of designators lowest level first ("1 / 1 / B / 2-8 CAV") with
// the levels above the packaged force replaced by their placeholders: the
// element part kept (the text before the first separator), the platoon and
// company parts kept or replaced, "*bn*" always appended. Separators are
// "/" or else "\". An empty name stays empty.
std::string GeneralizeName(const std::string& name, bool keepElement, bool platoonLevel, bool companyLevel,
                           bool keepPlatoon, bool keepCompany);
// The text a placeholder is replaced by on import: "/ " + the designator +
// " " for a platoon or company, "/ " + the designator for the battalion;
// nothing for an empty designator.
std::string PackageLevelText(const std::string& designator, bool battalion);
// Every placeholder replaced: "*plt*" and "*co*" only when their level was
// generalised, "*bn*" always.
std::string InstantiatePlaceholders(const std::string& name, bool platoonUsed, bool companyUsed,
                                    const std::string& platoonText, const std::string& companyText,
                                    const std::string& battalionText);

// --- generalising a package (Unit > Create Package) ---------------------------
// One node's part by its unit size, the echelon shift and whether it sits in
// a company: its own name (not the array's) and its elements' names
// generalised, each element's unit in `units` taking the name, reset for
// play and stacked at x 1, y 1 + 30 x *unitCounter. A generalised name that
// `package` already holds is reported and edited in the New Name dialog;
// false when that is cancelled. The placeholder flags the node's level uses
// are set.
bool GeneralizeNodeNames(CHierarchyPlatoon& node, CHierarchyArray* package, CUnitArray* units,
                         CQorDatabase* db, CQorGameMap* map, int* unitCounter, bool* platoonUsed,
                         bool* companyUsed, bool inCompany, bool echelonShift);
// The node's own part, then each platoon (in a company when the node is one).
bool GeneralizeCompanyNames(CHierarchyCompany& node, CHierarchyArray* package, CUnitArray* units,
                            CQorDatabase* db, CQorGameMap* map, int* unitCounter, bool* platoonUsed,
                            bool* companyUsed, bool inCompany, bool echelonShift);
// The whole package: orders and paths reset, the counter and flags cleared,
// the faction asked (Select a Faction, after its notice), the echelon shift
// taken from the faction's force colour rule, then the array's part and each
// company. False without units, database or context, and when the faction
// or a rename is cancelled (names changed before stay changed: the caller
// discards the package).
bool GeneralizePackageNames(CHierarchyArray& package, CUnitArray* units, CQorDatabase* db, CQorGameMap* map,
                            const void* context, int* unitCounter, bool* platoonUsed, bool* companyUsed);

// --- instantiating on import -------------------------------------------------------
// The placeholders of a node's name replaced (a name then starting "/ "
// loses it) and of its elements' names; with `hold` the first node of its
// path waits 999 days.
void InstantiateNodeNames(CHierarchyPlatoon& node, bool hold, bool platoonUsed, bool companyUsed,
                          const std::string& platoonText, const std::string& companyText,
                          const std::string& battalionText);
// The node, then each platoon.
void InstantiateCompanyNames(CHierarchyCompany& node, bool hold, bool platoonUsed, bool companyUsed,
                             const std::string& platoonText, const std::string& companyText,
                             const std::string& battalionText);
// The array, each platoon, then each company.
void InstantiatePackageNames(CHierarchyArray& package, bool hold, bool platoonUsed, bool companyUsed,
                             const std::string& platoonText, const std::string& companyText,
                             const std::string& battalionText);
void InstantiateElementName(CHierarchyElement& element, bool platoonUsed, bool companyUsed,
                            const std::string& platoonText, const std::string& companyText,
                            const std::string& battalionText);
// A unit's name; with `hold` the first node of its own path waits 999 days.
void InstantiateUnitName(CUnit& unit, bool hold, bool platoonUsed, bool companyUsed,
                         const std::string& platoonText, const std::string& companyText,
                         const std::string& battalionText);

// --- building and joining packages ----------------------------------------------------
// A unit copied into a package stands alone: no carrier it rides (a
// dismount waits 999 s) and nothing it carries.
void ClearPackageCarrierLinks(CUnit& unit);
// The selected platoons, companies and units' elements of `source` copied
// into `package` (orders left behind), each once; with `removeFromSource`
// they leave the source. The number of entries of the list.
int MergeTaskOrg(CHierarchyArray& package, CHierarchyArray* source, const CTaskOrgArray* list,
                 bool removeFromSource);
// Copies of the list's units of `source` whose unit array is `key` (any
// when negative) appended to `target`, cleared of carrier links; the
// elements of `targetHierarchy` that named them then name the copies.
bool CopyTaskOrgUnits(const CUnitArray& source, int key, const CTaskOrgArray* list, CUnitArray* target,
                      CHierarchyArray* targetHierarchy);
// Copies of the source's top-level children appended to `side` after every
// name was made unique there (the source's names change): a company to the
// side, a platoon to `target` when it is a company or array, an element to
// `target` when given. False, and nothing appended, when a rename is given
// up.
bool AppendCopyOf(CHierarchyArray& side, CHierarchyArray* source, CHierarchyPlatoon* target);

}  // namespace qor
