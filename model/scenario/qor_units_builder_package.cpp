// Unit packages: a platoon or company with copies of its units kept in a
// ".pkg" file of the data folder under a display name, listed and read
// back for a side, and written from a node of the hierarchy tree.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "common/archive.h"
#include "common/archive_error.h"
#include "common/data_file.h"
#include "common/folders.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_package.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

namespace fs = std::filesystem;

// Compares the last four characters without regard to case. The minimum of five asks for at least
// one character before the extension: "a.PKG" passes, ".pkg" alone does not.
bool EndsWithPkg(const std::string& name) {
  if (name.size() < 5) return false;
  std::string ext = name.substr(name.size() - 4);
  // The parameter is an unsigned char because tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII letters.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".pkg";
}

// Only a plain name of the data folder is a package; a path would leave it.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name != "." && name != "..";
}

// Gives no path without an app or for a name with a separator. The current folder is set to the
// data folder first, so that Resolve works from there.
std::optional<fs::path> PackagePath(const std::string& name) {
  if (!qor::HasApp() || !IsPlainName(name)) return std::nullopt;
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  return folders.Resolve(name);
}

// Reads the whole file through `read`; false when it does not open or is
// damaged.
template <class Read>
bool ReadPackageFile(const std::string& name, Read&& read) {
  // The archive lives inside the try block, so it is gone before the file is closed below, whether
  // reading ended normally or with an ArchiveError. `read` may stop early, as ReadPackageHeader
  // does.
  const std::optional<fs::path> path = PackagePath(name);
  if (!path) return false;
  std::FILE* file = std::fopen(path->c_str(), "rb");
  if (!file) return false;
  bool ok = false;
  try {
    CArchive ar(file, CArchive::load, name);
    read(ar);
    ok = true;
  } catch (const qor::ArchiveError&) {
    ok = false;
  }
  std::fclose(file);
  return ok;
}

bool HasPlaceholder(const std::string& name, const char* placeholder) {
  return name.find(placeholder) != std::string::npos;
}

// What a package must hold to be added: one platoon or company at the top,
// each element naming a unit of the array once with unit-array index 0,
// every unit named by an element, vehicles the database has, and the
// level placeholders only where their flags say the levels were
// generalised.
bool IsSoundPackage(const CHierarchyArray& hierarchy, const CUnitArray& units, bool platoonFlag,
                    bool companyFlag, const CQorDatabase* db) {
  // The single top node must be a platoon or a company; an element directly at the top is refused.
  if (hierarchy.GetChildCount() != 1 || (!hierarchy.GetPlatoon(0) && !hierarchy.GetCompany(0))) return false;
  // Hierarchy names and unit names go into one list, as the placeholder rule below applies to both
  // alike.
  std::vector<std::string> names;
  hierarchy.ListNames(&names);
  for (int i = 0; i < units.GetSize(); ++i) {
    const CUnit* unit = units.GetUnit(i);
    // Without a database the vehicle check is left out, and the other rules still hold.
    if (!unit || (db && !db->GetVehicle(unit->m_vehicleIndex))) return false;
    names.push_back(unit->m_name);
  }
  // A placeholder is accepted only if its own flag is set: with just the platoon flag, a name
  // holding the company placeholder still fails the package.
  for (const std::string& name : names) {
    if ((!platoonFlag && HasPlaceholder(name, qor::kPlatoonPlaceholder)) ||
        (!companyFlag && HasPlaceholder(name, qor::kCompanyPlaceholder)))
      return false;
  }
  CTaskOrgArray keys;
  // AddToTaskOrg cannot be called on a const hierarchy, hence the cast; the walk is used here only
  // to collect the keys.
  CHierarchyArray& walk = const_cast<CHierarchyArray&>(hierarchy);
  walk.AddToTaskOrg(&keys, false, true, true);
  std::set<int> named;
  for (const auto& entry : keys) {
    if (!entry || entry->IsHierarchyKind()) continue;
    // The insert fails for an index seen before, which catches two elements sharing a unit.
    if (entry->m_unitArrayIndex != 0 || entry->m_unitIndex < 0 || entry->m_unitIndex >= units.GetSize() ||
        !named.insert(entry->m_unitIndex).second)
      return false;
  }
  // Since the indices are distinct and in range, equal counts mean that every unit is named. For
  // three units, {0, 1, 2} passes, while {0, 2} gives 2 against 3 and fails.
  return static_cast<int>(named.size()) == units.GetSize();
}

void ReportUnreadable(const std::string& name) {
  qor::AfxMessageBox("The package " + name + " cannot be read.", "Error", qor::MsgButtons::Ok,
                     qor::MsgIcon::Error);
}

}  // namespace

// --- the file -----------------------------------------------------------------------------------------

void CQorUnits::SerializePackage(CArchive& ar, std::string* displayName, std::string* databaseName,
                                 CUnitArray* units, CHierarchyArray* hierarchy, bool* platoonFlag,
                                 bool* companyFlag) {
  // One function serves both directions, and its order is the file format: display name, database
  // name, two flags as 16-bit words, units, hierarchy. A change to one branch has to be made in
  // the other, and ReadPackageHeader relies on the two names coming first.
  if (ar.IsStoring()) {
    ar.WriteString(*displayName);
    ar.WriteString(*databaseName);
    ar.WriteUInt16(*platoonFlag ? 1 : 0);
    ar.WriteUInt16(*companyFlag ? 1 : 0);
  } else {
    *displayName = ar.ReadString();
    *databaseName = ar.ReadString();
    *platoonFlag = ar.ReadUInt16() != 0;
    *companyFlag = ar.ReadUInt16() != 0;
  }
  // Serialize takes its direction from the archive, so units and hierarchy need no branch of their
  // own.
  units->Serialize(ar);
  hierarchy->Serialize(ar);
}

// Reads only the two leading strings, which keeps listing a folder of packages cheap. The results
// go through locals, so the caller's strings stay unchanged on failure, and either pointer may be
// null.
bool CQorUnits::ReadPackageHeader(const std::string& fileName, std::string* displayName,
                                  std::string* databaseName) {
  std::string display, database;
  if (!ReadPackageFile(fileName, [&](CArchive& ar) {
        display = ar.ReadString();
        database = ar.ReadString();
      }))
    return false;
  // A package always has a display name to be listed by.
  if (display.empty()) return false;
  if (displayName) *displayName = display;
  if (databaseName) *databaseName = database;
  return true;
}

// Lists the readable packages, lets the user pick one, and reads it into temporary objects that
// must pass IsSoundPackage before anything is handed over. On false, the caller's units, hierarchy
// and flags are unchanged.
bool CQorUnits::OpenPackage(int side, CHierarchyArray* hierarchy, CUnitArray* units, bool* platoonFlag,
                            bool* companyFlag, CQorDatabase* db) {
  if (!hierarchy || !units || !qor::HasApp()) return false;
  (void)side;
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  std::vector<std::string> files;
  std::error_code error;
  // With the error code, a data folder that cannot be opened gives an empty list here instead of
  // an exception.
  for (const auto& entry : fs::directory_iterator(folders.Data(), error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(error) && EndsWithPkg(name)) files.push_back(name);
  }
  // Directory iteration has no defined order; sorting by file name gives the user a stable list.
  std::sort(files.begin(), files.end());
  // The three lists run in parallel and grow only for files with a readable header, so the chosen
  // index fits all of them. If the second of three files is unreadable, choice 1 means the third
  // file.
  std::vector<std::string> shown, databases, listed;
  for (const std::string& file : files) {
    std::string display, database;
    if (!ReadPackageHeader(file, &display, &database)) continue;
    listed.push_back(file);
    shown.push_back(display);
    databases.push_back(database);
  }
  const int chosen = qor::App().Choose("Select the package to open.", shown, -1);
  // A negative index means nothing was chosen. The upper bound protects the indexing that follows.
  if (chosen < 0 || chosen >= static_cast<int>(listed.size())) return false;
  const size_t c = static_cast<size_t>(chosen);
  const std::string current = db ? db->m_fileName : std::string();
  // Without a database the current name is empty, so a package that records a database name brings
  // up the question then too.
  if (databases[c] != current &&
      qor::AfxMessageBox("The package you selected requires a different database\r\nthan the one currently "
                         "loaded.  Do you wish to continue?",
                         "Warning", qor::MsgButtons::YesNo, qor::MsgIcon::Warning) != qor::MsgResult::Yes)
    return false;
  // Read into fresh objects: nothing of a damaged package reaches the caller.
  auto readUnits = std::make_unique<CUnitArray>();
  auto readHierarchy = std::make_unique<CHierarchyArray>();
  bool platoon = false, company = false;
  std::string display, database;
  // The soundness check runs only after a complete read, because of the short circuit. Both
  // failures end in the same message.
  if (!ReadPackageFile(listed[c],
                       [&](CArchive& ar) {
                         SerializePackage(ar, &display, &database, readUnits.get(), readHierarchy.get(),
                                          &platoon, &company);
                       }) ||
      !IsSoundPackage(*readHierarchy, *readUnits, platoon, company, db)) {
    ReportUnreadable(listed[c]);
    return false;
  }
  // The units are moved while the hierarchy is copied over, so the side has to be carried across
  // separately.
  units->Elements() = std::move(readUnits->Elements());
  hierarchy->AppendCopiesOf(*readHierarchy);
  hierarchy->m_side = readHierarchy->m_side;
  if (platoonFlag) *platoonFlag = platoon;
  if (companyFlag) *companyFlag = company;
  // Done last, on the caller's array, once the units have arrived there.
  if (db) units->ReloadGraphicsAll(db);
  return true;
}

// --- writing a package ----------------------------------------------------------------------------

bool CQorUnits::BuildPackageContents(CHierarchyPlatoon* node, CUnitArray* units, CHierarchyArray* hierarchy) {
  if (!node || !units || !hierarchy) return false;
  const int side = node->m_side;
  hierarchy->m_side = side;
  CTaskOrgArray selection;
  if (!node->AddToTaskOrg(&selection, false, true, true)) return false;
  // The temporary copy keeps the old keys for the look-ups while the
  // package's elements take their new ones.
  CHierarchyArray temporary;
  temporary.m_side = side;
  const int size = node->GetUnitSize();
  // The size decides which class the node is, and the cast to company relies on it. Both
  // hierarchies get the same kind of copy, so an element found in one can be found by its label in
  // the other.
  if (size == qor::echelon::kCompany) {
    const auto& company = static_cast<const CHierarchyCompany&>(*node);
    hierarchy->AddCompany(std::make_unique<CHierarchyCompany>(company, false));
    temporary.AddCompany(std::make_unique<CHierarchyCompany>(company, false));
  } else if (size == qor::echelon::kPlatoon) {
    hierarchy->AdoptChild(std::make_unique<CHierarchyPlatoon>(*node, false));
    temporary.AdoptChild(std::make_unique<CHierarchyPlatoon>(*node, false));
  } else {
    return false;
  }
  for (const auto& entry : selection) {
    if (!entry || entry->IsHierarchyKind()) continue;
    // The selection holds the old keys, which are valid for the side's arrays and not for the
    // package.
    const CUnit* unit = GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, side);
    if (!unit) continue;
    auto copy = std::make_unique<CUnit>(*unit);
    // The links are cleared on the copy, so the side's own unit keeps its carrier links.
    qor::ClearPackageCarrierLinks(*copy);
    // The position in the package array becomes the new key. Old units 4 and 0, added in that
    // order to an empty array, become 0 and 1.
    const int k = units->Add(std::move(copy));
    int level = 0;
    // Looking up old keys in `hierarchy` would go wrong: once old unit 4 has become (0, 0), a
    // search for old unit (0, 0) could find its element. The untouched copy gives the right label,
    // and that label finds the element to renumber.
    const CHierarchyElement* old =
        temporary.FindElementOfUnit(entry->m_unitIndex, entry->m_unitArrayIndex, side, &level);
    if (!old) continue;
    if (CHierarchyElement* element = hierarchy->FindElementByLabel(old->m_name)) {
      element->m_unitIndex = k;
      element->m_unitArrayIndex = 0;
    }
  }
  return true;
}

// Collects all input first, then builds and generalises copies, and writes last, so giving up at
// any question leaves no package behind.
bool CQorUnits::CreateUnitPackage(CHierarchyPlatoon* node, CQorDatabase* db, CQorGameMap* map,
                                  const void* context) {
  if (!node || !db || !qor::HasApp()) return false;
  qor::AfxMessageBox("Enter the long display name for this package.", "Input Required", qor::MsgButtons::Ok,
                     qor::MsgIcon::Question);
  std::string display;
  if (!qor::App().AskText("Enter a new name", "New Name", display)) return false;
  // ReadPackageHeader rejects a package with an empty display name, so one written that way would
  // not be listed. The user can leave the loop only with a name or by cancelling.
  while (display.empty()) {
    qor::AfxMessageBox("You may not use a NULL name for a package", "ERROR", qor::MsgButtons::Ok,
                       qor::MsgIcon::Error);
    if (!qor::App().AskText("Enter a new name", "New Name", display)) return false;
  }
  // The package records the name of its database for the check in OpenPackage, so a database
  // without a real file name must be saved first.
  if (db->m_fileName.empty() || db->m_fileName == "*.dbs") {
    qor::AfxMessageBox("You must save the database with a valid filename.", "Input Required",
                       qor::MsgButtons::Ok, qor::MsgIcon::Question);
    if (!db->SaveAs(std::string())) return false;
  }
  auto units = std::make_unique<CUnitArray>();
  auto hierarchy = std::make_unique<CHierarchyArray>();
  if (!BuildPackageContents(node, units.get(), hierarchy.get())) return false;
  int counter = 0;
  bool platoon = false, company = false;
  // Works on the copies made above, and sets the two flags that IsSoundPackage later holds against
  // the placeholders in the names.
  if (!qor::GeneralizePackageNames(*hierarchy, units.get(), db, map, context, &counter, &platoon, &company))
    return false;
  // Taken after the possible save above, so a name given there is the one recorded. It is a copy
  // because SerializePackage takes pointers it could also read into.
  std::string databaseName = db->m_fileName;
  // The shared writer: the save dialog in the data folder, a complete file
  // or none; a package is a plain name of the data folder.
  std::string fileName;
  // Holds the chosen name to the same rule PackagePath applies when reading; a package stored
  // under a path could not be opened again from the list.
  auto accept = [](const std::string& stored) {
    if (IsPlainName(stored)) return true;
    qor::AfxMessageBox("A package must be saved directly in the data folder.", "Error", qor::MsgButtons::Ok,
                       qor::MsgIcon::Error);
    return false;
  };
  // The lambda runs inside the shared writer and takes the contents by reference, which is fine as
  // all of them outlive the call. The flush comes before the writer gets its result.
  return qor::SaveDataFile(
      fileName, "pkg",
      [&](std::FILE* file) {
        CArchive ar(file, CArchive::store, fileName);
        SerializePackage(ar, &display, &databaseName, units.get(), hierarchy.get(), &platoon, &company);
        ar.Flush();
        return true;
      },
      accept);
}

// --- the tree's Create Package... ------------------------------------------------------------------

bool CQorUnits::ApplyToHierarchyNode(const CHierarchyPlatoon* node, const void* context) {
  // `context` is only tested for presence here.
  if (!node || !context) return false;
  const int size = node->GetUnitSize();
  if (size != qor::echelon::kPlatoon && size != qor::echelon::kCompany) return false;
  // A package needs at least one unit to carry.
  CTaskOrgArray list;
  // The cast is needed because the walk is not const. Entries of the hierarchy kind are groupings,
  // so a company of empty platoons has entries and still does not qualify.
  const_cast<CHierarchyPlatoon*>(node)->AddToTaskOrg(&list, false, true, true);
  for (const auto& entry : list) {
    if (entry && !entry->IsHierarchyKind()) return true;
  }
  return false;
}

// Goes from the selected name back to the node, which works because names are unique within a
// hierarchy. An empty name means no selection, and BuildPackageContents turns down nodes of an
// unsuitable size.
bool CQorUnits::CreatePackageFromTree(CQorDatabase* db, CQorGameMap* map, const void* context) {
  CHierarchyArray* tree = db ? TreeHierarchy() : nullptr;
  if (!tree) return false;
  const std::string name = tree->GetSelectedName(true);
  CHierarchyPlatoon* node = name.empty() ? nullptr : tree->FindUnitNamed(name);
  return node && CreateUnitPackage(node, db, map, context);
}

// Finds the node the same way as CreatePackageFromTree, so the answer concerns the node the
// command would use. A null node is passed on and refused by ApplyToHierarchyNode.
bool CQorUnits::CanCreatePackageFromTree(const void* context) const {
  const CHierarchyArray* tree = context ? TreeHierarchy() : nullptr;
  if (!tree) return false;
  const std::string name = tree->GetSelectedName(true);
  const CHierarchyPlatoon* node = name.empty() ? nullptr : tree->FindUnitNamed(name);
  return ApplyToHierarchyNode(node, context);
}
