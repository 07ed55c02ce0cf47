// Arrays made from files, selections and other arrays: the hierarchy file,
// the array of a task organisation, merged copies, and orders or paths
// handed on to the real nodes a selection names.
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "common/app_services.h"
#include "common/data_file.h"
#include "model/equipment/list_file.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/node_array.h"
#include "model/orders/order_services.h"
#include "model/units/units_component.h"

int LoadHierarchyPackage(std::unique_ptr<CHierarchyArray>& target, const std::string& fileName) {
  // A fresh array takes the file: a damaged one throws and leaves the
  // caller's array as it was.
  auto loaded = std::make_unique<CHierarchyArray>();
  std::string opened;
  if (!qor::ReadListFile(
          fileName, "hra", [&](CArchive& ar) { loaded->Serialize(ar); }, opened))
    return 0;
  loaded->m_fileName = opened;
  target = std::move(loaded);
  return 1;
}

bool CHierarchyArray::SaveAs(const std::string& name) {
  std::string written = name;
  if (!qor::SaveDataObject(written, "hra", *this)) return false;
  m_fileName = written;
  return true;
}

CHierarchyArray::CHierarchyArray(const CTaskOrgArray* selection, qor::UnitsComponent* units) {
  if (!selection || !units) {
    m_key = kDefaultArrayKey;
    return;
  }
  CTaskOrgArray copy(*selection);
  m_side = copy.m_side;

  // Named companies, then named platoons: each copied once, and the entries
  // it covers leave the list. Each entry is looked at once, so an entry whose
  // node is of another side or covers nothing is passed over.
  for (const int size : {qor::echelon::kCompany, qor::echelon::kPlatoon}) {
    std::set<const CTaskOrg*> visited;
    for (int i = 0; i < copy.GetSize();) {
      const CTaskOrg* entry = copy.GetAt(i);
      if (!entry || visited.count(entry) || !entry->IsHierarchyKind()) {
        ++i;
        continue;
      }
      visited.insert(entry);
      const auto& name = static_cast<const CHierarchyTaskOrg*>(entry)->m_name;
      const CHierarchyPlatoon* node = units->FindPlatoonByName(name);
      if (!node || node->GetUnitSize() != size || node->m_side != m_side) {
        ++i;
        continue;
      }
      const int before = copy.GetSize();
      node->RemoveFromTaskOrg(&copy);
      if (copy.GetSize() == before) {
        ++i;
        continue;
      }
      if (size == qor::echelon::kCompany) {
        AdoptCompany(std::make_unique<CHierarchyCompany>(*node, true));
      } else {
        AdoptChild(std::make_unique<CHierarchyPlatoon>(*node, true));
      }
      i = 0;
    }
  }
  // The units that no copied node covers.
  for (int i = 0; i < copy.GetSize(); ++i) {
    const CTaskOrg* entry = copy.GetAt(i);
    if (!entry || entry->IsHierarchyKind()) continue;
    const CHierarchyElement* e =
        units->FindHierarchyEntry(entry->m_unitIndex, entry->m_unitArrayIndex, m_side);
    if (e && !FindElementByLabel(e->m_name)) AddChild(std::make_unique<CHierarchyElement>(*e, true));
  }
}

void CHierarchyArray::AppendCopiesOf(const CHierarchyArray& other) {
  for (int i = 0; i < other.GetChildCount(); ++i) {
    if (const CHierarchyCompany* c = other.GetCompany(i)) {
      AdoptCompany(std::make_unique<CHierarchyCompany>(*c, false));
    } else if (const CHierarchyPlatoon* p = other.GetPlatoon(i)) {
      AdoptChild(std::make_unique<CHierarchyPlatoon>(*p, false));
    } else if (const CHierarchyElement* e = other.GetChild(i)) {
      AddChild(std::make_unique<CHierarchyElement>(*e, false));
    }
  }
}

int CHierarchyArray::ApplyOrderToHierarchies(int bit, const qor::OrderServices& services, int* blocked,
                                             bool skipCheck, bool given, bool on, float x, float y) {
  if (!services.units || !services.db) return 0;
  if (!skipCheck) {
    CTaskOrgArray list;
    AddToTaskOrg(&list, true, false, false);
    bool refused = false;
    for (int i = 0; i < GetChildCount(); ++i) {
      const CHierarchyPlatoon* child = GetPlatoon(i);
      if (!child) child = GetCompany(i);
      const CHierarchyPlatoon* node = child ? services.units->FindPlatoonByName(child->m_name) : nullptr;
      int allowed = 1;
      if (node) node->IsOrderAllowed(bit, false, &allowed);
      refused = refused || !allowed;
    }
    const bool all = services.units->CanAllExecute(&list, services.db, bit, false, false) != 0;
    if (blocked) *blocked = refused || !all ? 1 : 0;
  }
  const bool builder = qor::App().IsBuilder();
  for (int i = 0; i < GetChildCount();) {
    const CHierarchyPlatoon* child = GetPlatoon(i);
    if (!child) child = GetCompany(i);
    CHierarchyPlatoon* node = child ? services.units->FindPlatoonByName(child->m_name) : nullptr;
    if (!node || (!builder && node->IsLocked(qor::lock::kNoInput | qor::lock::kFireMissionsOnly))) {
      ++i;
      continue;
    }
    CTaskOrgArray list;
    // Placed as the order places it, the nodes' locks checked.
    services.units->ApplyOrderToPlatoon(bit, &list, node, services, given, on, x, y, -99.0f, 0, 1);
    m_children.RemoveAt(i);
  }
  return 1;
}

int CHierarchyArray::ApplyPathToHierarchies(const CNodeArray& path, bool withStart,
                                            const qor::OrderServices& services) {
  if (!services.units || !services.db || !services.map) return 0;
  for (int i = 0; i < GetChildCount();) {
    const CHierarchyPlatoon* child = GetPlatoon(i);
    if (!child) child = GetCompany(i);
    CHierarchyPlatoon* node = child ? services.units->FindPlatoonByName(child->m_name) : nullptr;
    if (!node) {
      ++i;
      continue;
    }
    if (!node->IsLocked(qor::lock::kNoInput | qor::lock::kFireMissionsOnly | qor::lock::kInvisible)) {
      node->CopyPathToPosition(path, services, withStart);
    }
    m_children.RemoveAt(i);
  }
  return 1;
}
