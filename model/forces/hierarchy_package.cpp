// Unit packages: a built force's names generalised for reuse (the levels
// above it become placeholders), and instantiated again with the receiving
// force's designators on import.

#include "model/forces/hierarchy_package.h"

#include "common/app_services.h"
#include "model/forces/faction_members.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_name_index.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/orders/node_order_array.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace qor {

namespace {

// The next separator at or after `from`: "/" first, else "\".
size_t NextSeparator(const std::string& name, size_t from) {
  // A slash wins even when a backslash comes earlier: in "A\B/C" the search from 0 answers 3, not
  // 1. Backslashes count only when no slash is left.
  const size_t slash = name.find('/', from);
  return slash != std::string::npos ? slash : name.find('\\', from);
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. `what` must not be empty, or the loop would not end.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

// Builds the new name from the lowest level up. For an element "T1/P2/C/B" that keeps its platoon
// but not its company, the separator at 2 gives "T1", the one at 5 gives "T1/P2", and the company
// and battalion placeholders follow.
std::string GeneralizeName(const std::string& name, bool keepElement, bool platoonLevel, bool companyLevel,
                           bool keepPlatoon, bool keepCompany) {
  // An empty name stays empty and gets no battalion placeholder.
  if (name.empty()) return std::string();
  std::string result;
  // The position searched from: one past the last separator taken.
  size_t from = 0;
  if (keepElement) {
    const size_t p = NextSeparator(name, 0);
    if (p != std::string::npos) {
      result = name.substr(0, p);
      from = p + 1;
    } else {
      from = 1;  // no element separator: the search goes on past the first character
    }
  }
  if (platoonLevel) {
    // A kept level takes the name from its start up to the next separator, so result is replaced,
    // not extended. When no separator is left, result stays as it was.
    if (keepPlatoon) {
      const size_t p = NextSeparator(name, from);
      if (p != std::string::npos) {
        result = name.substr(0, p);
        from = p + 1;
      }
    } else {
      result += kPlatoonPlaceholder;
    }
  }
  if (companyLevel) {
    if (keepCompany) {
      const size_t p = NextSeparator(name, from);
      if (p != std::string::npos) result = name.substr(0, p);
    } else {
      result += kCompanyPlaceholder;
    }
  }
  result += kBattalionPlaceholder;
  return result;
}

// A company or platoon designator "A" gives "/ A ", a battalion one "/ A". An empty designator
// gives no text at all, so its level vanishes together with the separator.
std::string PackageLevelText(const std::string& designator, bool battalion) {
  if (designator.empty()) return std::string();
  return "/ " + designator + (battalion ? "" : " ");
}

// A placeholder whose flag is off stays in the name; the battalion's is always replaced. "T1"
// followed by the company and battalion placeholders, with the texts "/ A " and "/ 2", becomes
// "T1/ A / 2".
std::string InstantiatePlaceholders(const std::string& name, bool platoonUsed, bool companyUsed,
                                    const std::string& platoonText, const std::string& companyText,
                                    const std::string& battalionText) {
  std::string out = name;
  if (platoonUsed) ReplaceAll(out, kPlatoonPlaceholder, platoonText);
  if (companyUsed) ReplaceAll(out, kCompanyPlaceholder, companyText);
  ReplaceAll(out, kBattalionPlaceholder, battalionText);
  return out;
}

namespace {

// The first node of a path waits 999 days: its Start Time changed, or one
// added when it has none.
void HoldFirstNode(CNodeArray* path) {
  CNode* first = path ? path->GetAt(0) : nullptr;
  if (!first) return;
  CNodeOrderArray& orders = first->Orders();
  if (!orders.FindOrderOfType(node_order::kStartTime)) orders.AddNodeOrder(node_order::kStartTime);
  // Looked up again because the order may only just have been added; the cast passes over an order
  // of another class.
  if (auto* start = dynamic_cast<CNOrdStartTime*>(orders.FindOrderOfType(node_order::kStartTime)))
    start->m_startTime = CTimeSpan(kPackageHoldSeconds);
}

// The generalised name tested against the package: while an element,
// platoon or company already bears it, the author is told and edits it.
// False when the edit is cancelled.
bool UniqueGeneralization(const CHierarchyArray& package, const std::string& oldName, std::string* text) {
  // An edited name goes through the same test, so the loop ends only with a free name or a cancel.
  // The edit works on a copy, and a cancel leaves *text alone.
  while (package.FindElementByLabel(*text) || package.FindUnitNamed(*text)) {
    AfxMessageBox("The generalization of the name, " + oldName +
                      ", already exists.\r\nPlease edit the generalization manually",
                  "Error", MsgButtons::Ok, MsgIcon::Error);
    std::string edited = *text;
    if (!App().AskText("Enter a new name", "New Name", edited)) return false;
    *text = edited;
  }
  return true;
}

// The name flags of a node's own name and its elements' by unit size.
struct NameFlags {
  // A level flag says that the name has a part for that level, and the keep flag beside it whether
  // the name's own text stays or the placeholder stands in. The sets flags report that a
  // placeholder was used, which the import needs in order to replace it.
  bool platoonLevel, companyLevel, keepPlatoon, keepCompany;
  bool setsPlatoon, setsCompany;
};

NameFlags FlagsFor(int unitSize, bool echelonShift, bool inCompany) {
  // Elements held directly by the array keep both levels, so only what stands above the company
  // part is generalised.
  if (unitSize == echelon::kArray) return {true, true, true, true, false, false};
  if (unitSize == echelon::kCompany) {
    // Under the shift a company has no level below the battalion's: its name becomes the battalion
    // placeholder alone.
    if (echelonShift) return {false, false, false, false, false, false};
    return {false, true, false, false, false, true};
  }
  if (!echelonShift) {
    // A platoon inside a company keeps its own part and gives up the company's. One outside a
    // company gives up both, and this is the only case that sets the platoon flag.
    if (inCompany) return {true, true, true, false, false, true};
    return {true, true, false, false, true, true};
  }
  // Under the shift a platoon takes the company's level in the name: it keeps its own text there
  // when inside a company and gets the company placeholder otherwise.
  if (inCompany) return {false, true, false, true, false, false};
  return {false, true, false, false, false, true};
}

}  // namespace

bool GeneralizeNodeNames(CHierarchyPlatoon& node, CHierarchyArray* package, CUnitArray* units,
                         CQorDatabase* db, CQorGameMap* map, int* unitCounter, bool* platoonUsed,
                         bool* companyUsed, bool inCompany, bool echelonShift) {
  // Renames the node, then its elements and their units. A false return stops the run, and names
  // set before it stay set.
  if (!package) return false;
  const NameFlags f = FlagsFor(node.GetUnitSize(), echelonShift, inCompany);
  // The flags are only raised here, never cleared, so after all nodes they tell whether any of
  // them used the placeholder.
  if (f.setsPlatoon && platoonUsed) *platoonUsed = true;
  if (f.setsCompany && companyUsed) *companyUsed = true;
  // The array's own name is left alone; only its elements are renamed.
  if (node.GetUnitSize() != echelon::kArray) {
    std::string text =
        GeneralizeName(node.m_name, false, f.platoonLevel, f.companyLevel, f.keepPlatoon, f.keepCompany);
    if (!UniqueGeneralization(*package, node.m_name, &text)) return false;
    node.m_name = text;
    NoteHierarchyChange();
  }
  for (int i = 0; i < node.GetChildCount(); ++i) {
    CHierarchyElement* element = node.GetChild(i);
    if (!element) continue;
    std::string text =
        GeneralizeName(element->m_name, true, f.platoonLevel, f.companyLevel, f.keepPlatoon, f.keepCompany);
    if (!UniqueGeneralization(*package, element->m_name, &text)) return false;
    element->m_name = text;
    NoteHierarchyChange();
    CUnit* unit = units ? units->GetUnit(element->m_unitIndex) : nullptr;
    // Without its unit the element is still renamed, but it takes no place in the stack and the
    // counter stands still.
    if (!unit) continue;
    unit->m_name = text;
    // Stacked down the map's left edge in element order, out of the
    // receiving force's way until the author places them.
    const int counter = unitCounter ? *unitCounter : 0;
    unit->m_x = 1.0f;
    // Counters 0, 1 and 2 give y 1, 31 and 61. The counter runs on across nodes, so units of
    // different platoons do not share a place.
    unit->m_y = 1.0f + 30.0f * static_cast<float>(counter);
    unit->ResetForGame(db, map);
    if (unitCounter) ++*unitCounter;
  }
  return true;
}

bool GeneralizeCompanyNames(CHierarchyCompany& node, CHierarchyArray* package, CUnitArray* units,
                            CQorDatabase* db, CQorGameMap* map, int* unitCounter, bool* platoonUsed,
                            bool* companyUsed, bool inCompany, bool echelonShift) {
  if (!GeneralizeNodeNames(node, package, units, db, map, unitCounter, platoonUsed, companyUsed, inCompany,
                           echelonShift))
    return false;
  // The array passes through here as well as the companies. Its platoons are then outside a
  // company and get the other set of flags.
  const bool company = node.GetUnitSize() == echelon::kCompany;
  for (int i = 0; i < node.GetChildCount(); ++i) {
    CHierarchyPlatoon* platoon = node.GetPlatoon(i);
    if (platoon && !GeneralizeNodeNames(*platoon, package, units, db, map, unitCounter, platoonUsed,
                                        companyUsed, company, echelonShift))
      return false;
  }
  return true;
}

bool GeneralizePackageNames(CHierarchyArray& package, CUnitArray* units, CQorDatabase* db, CQorGameMap* map,
                            const void* context, int* unitCounter, bool* platoonUsed, bool* companyUsed) {
  // context is only tested for null.
  if (!units || !db || !context) return false;
  package.ResetOrdersAndPath();
  // Cleared before the dialog, so a cancelled faction choice leaves the counter at 0 and both
  // flags false.
  if (unitCounter) *unitCounter = 0;
  if (platoonUsed) *platoonUsed = false;
  if (companyUsed) *companyUsed = false;
  qor::AfxMessageBox("Enter the faction of this package.", "Question", qor::MsgButtons::Ok,
                     qor::MsgIcon::Information);
  qor::SelectFactionMembers faction;
  if (!qor::App().RunMembersDialog(faction)) return false;
  const int echelonSetting = qor::App().GetForceEchelonSetting(faction.side);
  // A positive setting shifts either side, a negative one only side 1, and 0 none: with -1, side 1
  // is shifted and side 0 is not.
  const bool shift = echelonSetting > 0 || (faction.side == 1 && echelonSetting < 0);
  // The package is both the node renamed and the tree searched for used names. This call covers
  // its own elements and top-level platoons, and the loop below the companies with theirs.
  if (!GeneralizeCompanyNames(package, &package, units, db, map, unitCounter, platoonUsed, companyUsed, false,
                              shift))
    return false;
  for (int i = 0; i < package.GetChildCount(); ++i) {
    CHierarchyCompany* company = package.GetCompany(i);
    if (company && !GeneralizeCompanyNames(*company, &package, units, db, map, unitCounter, platoonUsed,
                                           companyUsed, false, shift))
      return false;
  }
  return true;
}

void InstantiateElementName(CHierarchyElement& element, bool platoonUsed, bool companyUsed,
                            const std::string& platoonText, const std::string& companyText,
                            const std::string& battalionText) {
  element.m_name = InstantiatePlaceholders(element.m_name, platoonUsed, companyUsed, platoonText, companyText,
                                           battalionText);
  NoteHierarchyChange();
}

void InstantiateNodeNames(CHierarchyPlatoon& node, bool hold, bool platoonUsed, bool companyUsed,
                          const std::string& platoonText, const std::string& companyText,
                          const std::string& battalionText) {
  // A company's name made of the company and battalion placeholders, with "/ A " and "/ 2", first
  // becomes "/ A / 2" and then, without the leading separator, "A / 2".
  std::string name =
      InstantiatePlaceholders(node.m_name, platoonUsed, companyUsed, platoonText, companyText, battalionText);
  // An emptied level above leaves the node's name starting with its
  // separator.
  if (name.compare(0, 2, "/ ") == 0) name.erase(0, 2);
  node.m_name = name;
  NoteHierarchyChange();
  // Holds the node's own path; the paths of single units are held by InstantiateUnitName.
  if (hold) HoldFirstNode(node.m_path.get());
  for (int i = 0; i < node.GetChildCount(); ++i) {
    if (CHierarchyElement* element = node.GetChild(i))
      InstantiateElementName(*element, platoonUsed, companyUsed, platoonText, companyText, battalionText);
  }
}

void InstantiateCompanyNames(CHierarchyCompany& node, bool hold, bool platoonUsed, bool companyUsed,
                             const std::string& platoonText, const std::string& companyText,
                             const std::string& battalionText) {
  InstantiateNodeNames(node, hold, platoonUsed, companyUsed, platoonText, companyText, battalionText);
  for (int i = 0; i < node.GetChildCount(); ++i) {
    if (CHierarchyPlatoon* platoon = node.GetPlatoon(i))
      InstantiateNodeNames(*platoon, hold, platoonUsed, companyUsed, platoonText, companyText, battalionText);
  }
}

void InstantiatePackageNames(CHierarchyArray& package, bool hold, bool platoonUsed, bool companyUsed,
                             const std::string& platoonText, const std::string& companyText,
                             const std::string& battalionText) {
  // The array goes through the company routine for its own elements and platoons; companies are
  // not reached by it and follow in the loop.
  InstantiateCompanyNames(package, hold, platoonUsed, companyUsed, platoonText, companyText, battalionText);
  for (int i = 0; i < package.GetChildCount(); ++i) {
    if (CHierarchyCompany* company = package.GetCompany(i))
      InstantiateCompanyNames(*company, hold, platoonUsed, companyUsed, platoonText, companyText,
                              battalionText);
  }
}

void InstantiateUnitName(CUnit& unit, bool hold, bool platoonUsed, bool companyUsed,
                         const std::string& platoonText, const std::string& companyText,
                         const std::string& battalionText) {
  // The same replacement as for the element, so a unit and an element that shared a generalised
  // name still share the new one. The name index holds only tree nodes, so no change is noted
  // here.
  unit.m_name =
      InstantiatePlaceholders(unit.m_name, platoonUsed, companyUsed, platoonText, companyText, battalionText);
  if (hold) HoldFirstNode(unit.m_path.get());
}

}  // namespace qor
