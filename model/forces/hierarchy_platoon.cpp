/*
 * Holds a platoon's elements together with its orders, path, symbol names and locks, and serves as
 * the base that companies and arrays extend. Children are kept as general objects, and the
 * look-ups reach them through GetChild, which yields null for anything but an element. Elements
 * refer to units by index, so the indices have to be renumbered whenever a unit leaves its unit
 * array. Methods that add, insert, move or load children announce a hierarchy change. Lock state
 * is worked out from m_lockText at each query, and the tree image and tree visibility are derived
 * from it.
 */
#include "model/forces/hierarchy_platoon.h"

#include <utility>

#include "common/app_services.h"
#include "common/archive_error.h"
#include "common/geometry.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"

QOR_IMPLEMENT_SERIAL(CHierarchyPlatoon, CTaskOrgArray, 1)

namespace {

std::unique_ptr<CUnitOrderArray> CopyOrders(const CUnitOrderArray& src) {
  return std::make_unique<CUnitOrderArray>(src);
}

}  // namespace

CHierarchyPlatoon::CHierarchyPlatoon()
    : m_orders(std::make_unique<CUnitOrderArray>()),
      m_aiOrders(std::make_unique<CUnitOrderArray>()),
      m_path(std::make_unique<CNodeArray>()) {}

// Delegating to the default constructor gives even a structure-only copy its own empty order lists
// and path. Serialize and SetSide use these without a null check.
CHierarchyPlatoon::CHierarchyPlatoon(const CHierarchyPlatoon& src, bool structureOnly) : CHierarchyPlatoon() {
  CopyFieldsOf(src, structureOnly);
  CopyElementsOf(src, structureOnly);
}

void CHierarchyPlatoon::CopyFieldsOf(const CHierarchyPlatoon& src, bool structureOnly) {
  m_name = src.m_name;
  m_lockText = src.m_lockText;
  m_spacing = src.m_spacing;
  m_side = src.m_side;
  m_bosFlags = src.m_bosFlags;
  m_c2Mask = src.m_c2Mask;
  m_commandRadius = src.m_commandRadius;
  m_locked = src.m_locked;
  // A structure-only copy keeps the defaults for everything below. m_treeItem is copied in neither
  // case, as the copy has no line in the tree yet.
  if (structureOnly) return;
  m_natoPiece = src.m_natoPiece;
  m_graphicPiece = src.m_graphicPiece;
  m_destroyedNatoPiece = src.m_destroyedNatoPiece;
  m_graphicLabelPiece = src.m_graphicLabelPiece;
  m_maxUnits = src.m_maxUnits;
  m_hasLeader = src.m_hasLeader;
  m_key = src.m_key;
  // Deep copies: the two nodes can be changed or destroyed independently.
  m_orders = CopyOrders(*src.m_orders);
  m_aiOrders = CopyOrders(*src.m_aiOrders);
  m_path = std::make_unique<CNodeArray>(*src.m_path);
}

CHierarchyPlatoon::~CHierarchyPlatoon() { qor::NoteHierarchyChange(); }

void CHierarchyPlatoon::CopyElementsOf(const CHierarchyPlatoon& src, bool structureOnly) {
  for (int i = 0; i < src.GetChildCount(); ++i) {
    // Takes the direct elements only. A platoon held by a company gives null here and is passed
    // over.
    if (const CHierarchyElement* e = src.GetChild(i)) {
      m_children.Add(std::make_unique<CHierarchyElement>(*e, structureOnly));
    }
  }
}

void CHierarchyPlatoon::SerializeChildren(CArchive& ar) {
  if (ar.IsStoring()) {
    qor::WriteObjects(ar, m_children.Elements());
    return;
  }
  // Read into a local list and checked there before it replaces m_children.
  qor::HierarchyChildren::Items read = qor::ReadObjects<CObject>(ar);
  // The tree's shape, by exact class: the array holds companies, platoons
  // and elements, a company platoons and elements, a platoon elements only.
  const CRuntimeClass* own = GetRuntimeClass();
  for (const auto& child : read) {
    // An empty slot is accepted, which is one more reason for the null checks after GetChild.
    if (!child) continue;
    const CRuntimeClass* kind = child->GetRuntimeClass();
    const bool fits = kind == &CHierarchyElement::kClass ||
                      (kind == &CHierarchyPlatoon::kClass && own != &CHierarchyPlatoon::kClass) ||
                      (kind == &CHierarchyCompany::kClass && own == &CHierarchyArray::kClass);
    if (!fits) {
      ar.Fail(qor::ArchiveError::Kind::WrongClass,
              std::string("a ") + own->m_lpszClassName + " holding a " + kind->m_lpszClassName);
    }
  }
  m_children.Elements() = std::move(read);
  qor::NoteHierarchyChange();
}

void CHierarchyPlatoon::Serialize(CArchive& ar) {
  // The order of these calls is the archive format and serves both storing and loading. Moving,
  // adding or dropping one makes existing archives unreadable.
  SerializeChildren(ar);
  ar.Short(m_key);
  ar.SerializeInline(*m_path);
  ar.SerializeInline(*m_orders);
  ar.SerializeInline(*m_aiOrders);
  ar.String(m_natoPiece);
  ar.String(m_graphicPiece);
  ar.String(m_graphicLabelPiece);
  ar.String(m_destroyedNatoPiece);
  ar.String(m_lockText);
  ar.String(m_name);
  ar.Short(m_spacing);
  ar.Short(m_c2Mask);
  if (ar.IsStoring()) {
    // More than 16 bits hold would wrap to a negative limit: store the most.
    int maxUnits = m_maxUnits > kMaxStoredUnits ? kMaxStoredUnits : m_maxUnits;
    ar.Short(maxUnits);
  } else {
    ar.Short(m_maxUnits);
  }
  ar.Short(m_bosFlags);
  ar.Flag(m_hasLeader);
  ar.Short(m_side);
  ar.Short(m_commandRadius);
  ar.Flag(m_locked);
}

// --- children ----------------------------------------------------------------

CHierarchyElement* CHierarchyPlatoon::GetChild(int index) const {
  // Null also for a child of another class, such as a platoon in a company, so GetChildCount is
  // not the number of elements.
  return dynamic_cast<CHierarchyElement*>(m_children.GetAt(index));
}

int CHierarchyPlatoon::AddChild(std::unique_ptr<CObject> child) {
  qor::NoteHierarchyChange();
  return m_children.Add(std::move(child));
}

void CHierarchyPlatoon::InsertChild(int index, std::unique_ptr<CObject> child) {
  qor::NoteHierarchyChange();
  // An index out of range appends: with three children, both -1 and 7 insert at 3.
  if (index < 0 || index > GetChildCount()) index = GetChildCount();
  m_children.InsertAt(index, std::move(child));
}

int CHierarchyPlatoon::IndexOfChild(const CObject* child) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    // Compares addresses, not names. A miss gives -1 here, whereas the look-ups by label or unit
    // give kNotSet.
    if (m_children.GetAt(i) == child) return i;
  }
  return -1;
}

int CHierarchyPlatoon::MoveElementsTo(qor::HierarchyChildren* list) {
  qor::NoteHierarchyChange();
  // Without a list nothing moves, and the result is the number of children still held.
  if (!list) return GetChildCount();
  for (auto& child : m_children.Elements()) list->Add(std::move(child));
  // The moved-from slots are empty pointers by now and must go, or they would still count as
  // children.
  m_children.RemoveAll();
  return 0;
}

// --- look-ups ----------------------------------------------------------------

int CHierarchyPlatoon::FindUnit(int unitIndex, int unitArrayIndex) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    if (!e || e->m_unitIndex != unitIndex) continue;
    // The friendly side has a single unit array: its index is not compared.
    if (e->m_unitArrayIndex == unitArrayIndex || e->m_unitArrayIndex < 0 || unitArrayIndex < 0 ||
        m_side == 0) {
      return i;
    }
  }
  return qor::kNotSet;
}

CHierarchyElement* CHierarchyPlatoon::FindElementByLabel(const std::string& name) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    CHierarchyElement* e = GetChild(i);
    if (e && e->m_name == name) return e;
  }
  return nullptr;
}

std::unique_ptr<CHierarchyElement> CHierarchyPlatoon::RemoveElementByLabel(const std::string& name) {
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    if (e && e->m_name == name) {
      // GetChild has just proved the class, so the static_cast holds. Ownership goes to the
      // caller, and a discarded result destroys the element.
      return std::unique_ptr<CHierarchyElement>(
          static_cast<CHierarchyElement*>(m_children.Detach(i).release()));
    }
  }
  return nullptr;
}

int CHierarchyPlatoon::FindChildByLabel(const std::string& name) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    if (e && e->m_name == name) return i;
  }
  return qor::kNotSet;
}

CHierarchyPlatoon* CHierarchyPlatoon::FindParentOf(const std::string& name, int* index) {
  const int i = FindChildByLabel(name);
  // A platoon can only be the parent itself. `index` is left untouched on a miss.
  if (i == qor::kNotSet) return nullptr;
  if (index) *index = i;
  return this;
}

// --- tree, task organisation, side -----------------------------------------------

int CHierarchyPlatoon::AddToTaskOrg(CTaskOrgArray* list, bool addName, bool includeDetached,
                                    bool includeMounted) {
  if (!list) return 0;
  // The list takes over this node's side, whatever it had before.
  list->m_side = m_side;
  if (addName) list->AddUnique(std::make_unique<CHierarchyTaskOrg>(qor::kNotSet, qor::kNotSet, m_name));
  ForEachElement([&](CHierarchyElement& e, int) {
    // The return leaves only this element out. Destroyed ones are skipped in every case, mounted
    // and detached ones unless the caller asks for them.
    if (e.m_destroyed || (e.m_mounted && !includeMounted) || (e.m_detached && !includeDetached)) return;
    e.AddToTaskOrg(list);
  });
  return 1;
}

int CHierarchyPlatoon::ReplaceTreeItem(qor::TreeItem oldItem, qor::TreeItem newItem) {
  for (int i = 0; i < GetChildCount(); ++i) {
    CHierarchyElement* e = GetChild(i);
    if (e && e->m_treeItem == oldItem) {
      e->m_treeItem = newItem;
      return 1;
    }
  }
  return 0;
}

std::string CHierarchyPlatoon::GetSymbolName() const {
  // Any size other than a platoon reads as a company. With "armor" as m_natoPiece a platoon gives
  // "armor platoon".
  return m_natoPiece + (GetUnitSize() == qor::echelon::kPlatoon ? " platoon" : " company");
}

bool CHierarchyPlatoon::ComputeTreeImage(const std::vector<std::string>& symbolNames, int* image) const {
  const int i = qor::FindSymbolName(symbolNames, GetSymbolName());
  if (i < 0) return false;
  const int bits = GetLockBits();
  // Each symbol has a block of eight images. Example: symbol 2 starts at 16, a lock makes it 20
  // and a missing leader on top of that 23. The additions reach 7 at most and so stay inside the
  // block.
  int value = 8 * i;
  if (m_locked || bits != 0) value += 4;
  // The builder keeps an invisible node in its tree, shown as one the
  // player cannot order.
  int unavailable = qor::lock::kNoInput | qor::lock::kFireMissionsOnly;
  if (qor::HasApp() && qor::App().IsBuilder()) unavailable |= qor::lock::kInvisible;
  if (!m_hasLeader || (bits & unavailable)) value += 3;
  *image = value;
  return true;
}

int CHierarchyPlatoon::AddTreeItems(qor::UnitsComponent* units, qor::HierarchyTree* tree,
                                    const std::vector<std::string>& symbolNames, qor::TreeItem parent) {
  // An invisible node is left out together with its elements, except in the builder.
  if (!tree || (IsLocked(qor::lock::kInvisible) && !(qor::HasApp() && qor::App().IsBuilder()))) return 0;
  int image = 0;
  if (!ComputeTreeImage(symbolNames, &image)) image = 0;
  // Must be set before the elements are added, since they are inserted beneath it.
  m_treeItem = tree->InsertItem(parent, m_name, image, image);
  ForEachElement([&](CHierarchyElement& e, int) {
    e.AddTreeItem(units, tree, symbolNames, m_treeItem, qor::echelon::kPlatoon, m_side);
  });
  return GetChildCount();
}

void CHierarchyPlatoon::ListSymbolNames(std::vector<std::string>* names) const {
  if (!names) return;
  // The position of a name in this list is what ComputeTreeImage turns into an image number, so a
  // name goes in once and must be built by the same GetSymbolName.
  auto addOnce = [names](const std::string& name) {
    if (qor::FindSymbolName(*names, name) < 0) names->push_back(name);
  };
  addOnce(GetSymbolName());
  ForEachElement([&](const CHierarchyElement& e, int) { addOnce(e.GetSymbolName()); });
}

void CHierarchyPlatoon::RenumberOwnElements(int removedIndex, int unitArrayIndex, int side) {
  if (side != m_side) return;
  ForEachElement([&](CHierarchyElement& e, int) {
    // Example: when unit 3 is removed, an element naming 5 then names 4 and one naming 2 stays. An
    // element still naming 3 would drop to 2, so the removed unit's own element has to be gone
    // before this runs.
    if (e.m_unitIndex < removedIndex) return;
    if (e.m_unitArrayIndex == unitArrayIndex || e.m_unitArrayIndex == qor::kNotSet || m_side == 0) {
      --e.m_unitIndex;
    }
  });
}

void CHierarchyPlatoon::RenumberAfterUnitRemoved(int removedIndex, int unitArrayIndex, int side) {
  RenumberOwnElements(removedIndex, unitArrayIndex, side);
}

void CHierarchyPlatoon::SetSide(int side) {
  m_side = side;
  // Only side 0 moves on without holding at stops. Side and path setting must change together.
  m_path->SetHoldAtStops(side != 0);
}

// --- locks --------------------------------------------------------------------

int CHierarchyPlatoon::GetLockBits() const {
  int bits = 0;
  for (int k = 0; k < 4; ++k) {
    // The position of a word in kLockWords is its bit: words 0 and 2 in the text give 1 + 4 = 5.
    // It is a plain substring search, so a word also counts inside a longer one.
    if (m_lockText.find(kLockWords[k]) != std::string::npos) bits |= 1 << k;
  }
  return bits;
}

bool CHierarchyPlatoon::IsLocked(int kindMask) const {
  const int bits = GetLockBits();
  // A mask of 0 asks for any lock at all. m_locked is not consulted here, only the text.
  return kindMask == 0 ? bits != 0 : (bits & kindMask) != 0;
}
