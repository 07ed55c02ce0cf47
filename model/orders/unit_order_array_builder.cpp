// The builder's operations on order lists: the Order SOP list's AI orders
// (found by name, added, edited, copied, deleted), the hierarchy-order lists
// of phases and phase orders, the labels the dialogs show and the text list.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/app_services.h"
#include "model/orders/ai_order.h"
#include "model/orders/unit_order_array.h"

namespace t = qor::order_type;

namespace {

// The state flag counts only while the application runs as the builder. PickAIOrder then takes the
// first name without asking.
bool WizardMode() { return qor::App().IsBuilder() && qor::App().State().builderWizardMode; }

// An equality test, not a bit test: a mask that carries the AI order bit together with another bit
// does not pass. A null order gives false, so callers may hand in the result of a failed cast.
bool IsAIOrder(const CUnitOrder* order) { return order && order->TypeMask() == t::kAIOrder; }

std::vector<std::string> AIOrderNames(const CUnitOrderArray& list) {
  std::vector<std::string> names;
  // As a mask, -1 has every bit set, so the names are asked for without narrowing to one node's
  // masks, echelon or flags.
  list.ListAIOrderNames(&names, -1, -1, -1);
  return names;
}

// The AI order the user picks for editing or deleting: the first one in the
// Scenario Builder mode, else the chooser's; null when none.
CUOrdAIOrder* PickAIOrder(const CUnitOrderArray& list, const char* prompt) {
  if (list.IsEmpty()) return nullptr;
  const std::vector<std::string> names = AIOrderNames(list);
  int chosen = 0;
  if (!WizardMode()) chosen = qor::App().Choose(prompt, names, -1);
  // Covers both ways of choosing: a negative answer from the chooser, and the preset 0 when the
  // list holds orders but no AI order names, where 0 >= 0 gives null.
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return nullptr;
  // The choice counts names, not list slots, so the name is looked up again. With another kind of
  // order in slot 0, choice 0 may stand for slot 1. Of two orders with the same name the earlier
  // one is taken.
  const int index = list.FindAIOrderByName(names[chosen], nullptr);
  // The cast holds because FindAIOrderByName returns an index of 0 or more just for entries that
  // passed its dynamic_cast. An empty name comes back as -99 and ends as null too.
  return index < 0 ? nullptr : static_cast<CUOrdAIOrder*>(list.GetAt(index));
}

}  // namespace

// Scans from the front and stops at the first match; `echelon` is left untouched when nothing
// matches. The two negative results matter to callers: a test for == -1 treats an empty name like
// a used one, while a test for < 0 treats it as not found.
int CUnitOrderArray::FindAIOrderByName(const std::string& name, int* echelon) const {
  if (name.empty()) return -99;
  for (int i = 0; i < GetSize(); ++i) {
    const auto* order = dynamic_cast<const CUOrdAIOrder*>(GetAt(i));
    // IsAIOrder has to come first: it turns away the null that the cast gives for an empty slot or
    // another class, before m_orderName is read.
    if (!IsAIOrder(order) || order->m_orderName != name) continue;
    if (echelon) *echelon = order->m_echelonMask;
    return i;
  }
  return -1;
}

// The new order belongs to the local pointer until its name is accepted, so giving up in the
// dialog destroys it and leaves the list as it was.
bool CUnitOrderArray::AddAIOrder(CQorDatabase* database, CQorDoc* document) {
  auto order = std::make_unique<CUOrdAIOrder>();
  for (;;) {
    if (!order->EditWithDialog(database, document)) return false;
    // An empty name yields -99, not -1, so it is refused with the same message as a name already
    // in use.
    if (FindAIOrderByName(order->m_orderName, nullptr) == -1) break;
    // The dialog opens again on what was entered so far.
    qor::AfxMessageBox("This AI Order name has been used.", "Name Invalid!", qor::MsgButtons::Ok,
                       qor::MsgIcon::Warning);
  }
  // Add, not AddOrder: AddOrder first removes orders of an overlapping kind, and all AI orders
  // share one bit, so the list would keep just the newest.
  Add(std::move(order));
  return true;
}

bool CUnitOrderArray::EditAIOrder(CQorDatabase* database, CQorDoc* document) {
  CUOrdAIOrder* order = PickAIOrder(*this, "Choose the AI Order to edit from the list");
  return order && order->EditWithDialog(database, document);
}

bool CUnitOrderArray::CopyAIOrder() {
  const std::vector<std::string> names = AIOrderNames(*this);
  const int chosen = qor::App().Choose("Choose the AI Order to copy from the list", names, -1);
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return false;
  // Leads from the chosen name back to the list slot, as in PickAIOrder.
  const int index = FindAIOrderByName(names[chosen], nullptr);
  if (index < 0) return false;
  const auto* source = static_cast<const CUOrdAIOrder*>(GetAt(index));
  std::string name;
  for (;;) {
    // Preset with the source's name each time, which is always refused.
    name = source->m_orderName;
    if (!qor::App().AskText("Enter a new name", "New Name", name)) return false;
    if (FindAIOrderByName(name, nullptr) == -1) break;
    qor::AfxMessageBox("This name has been used", "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Warning);
  }
  // Copied only once the name is accepted, so Cancel has nothing to undo. `source` still points
  // into the list here, which has not changed since the look-up.
  auto copy = std::make_unique<CUOrdAIOrder>(*source);
  copy->m_orderName = name;
  Add(std::move(copy));
  return true;
}

bool CUnitOrderArray::DeleteAIOrder() {
  const CUOrdAIOrder* order = PickAIOrder(*this, "Choose the AI Order to delete from the list");
  if (!order) return false;
  // Both No and Cancel keep the order; nothing but Yes goes on to the removal.
  if (qor::AfxMessageBox("Are you sure you want to delete this order?", "Question",
                         qor::MsgButtons::YesNoCancel, qor::MsgIcon::Question) != qor::MsgResult::Yes) {
    return false;
  }
  // RemoveAt wants a slot while the pick gave a pointer. The list owns its orders, so `order` must
  // not be used after this.
  RemoveAt(IndexOf(order));
  return true;
}

// The order returned still belongs to the list; a caller that wants to keep something beyond the
// list's next change has to copy it, as CUOrdAIOrder::Edit does with the name.
CUOrdAIOrder* CUnitOrderArray::ChooseAIOrder() const {
  const std::vector<std::string> names = AIOrderNames(*this);
  const int chosen = qor::App().Choose("Select AI Order object", names, -1);
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return nullptr;
  return FindNamedAIOrder(names[chosen]);
}

bool CUnitOrderArray::AddHierarchyOrder(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  auto order = std::make_unique<CUOrdAIHierarchyOrder>();
  if (!order->EditWithDialog(document, data)) return false;
  // Appended with Add so that several hierarchy orders can stand side by side in one list.
  Add(std::move(order));
  return true;
}

void CUnitOrderArray::DeleteOrderAt(int index) {
  if (index >= 0 && index < GetSize()) RemoveAt(index);
}

// An empty slot still gets an empty label, so label n belongs to order n and a row picked in a
// dialog can serve as the index for DeleteOrderAt.
void CUnitOrderArray::ListOrderLabels(std::vector<std::string>* labels) const {
  labels->clear();
  for (const auto& order : Elements()) {
    if (!order) {
      labels->emplace_back();
    } else if (order->TypeMask() == t::kHierarchyOrder) {
      labels->push_back(static_cast<const CUOrdAIHierarchyOrder&>(*order).GetLabel());
    } else {
      labels->push_back(order->TypeName());
    }
  }
}

void CUnitOrderArray::ListPhaseOrderTexts(std::vector<std::string>* labels) const {
  labels->clear();
  for (const auto& order : Elements()) {
    if (!order) {
      labels->emplace_back();
    } else if (order->TypeMask() == t::kPhaseOrder) {
      // The static cast relies on the exact mask match just above; an order of another kind falls
      // through to its type name.
      labels->push_back(static_cast<const CUOrdAIOrderPhaseOrder&>(*order).m_lastOrderText);
    } else {
      labels->push_back(order->TypeName());
    }
  }
}

void CUnitOrderArray::ListPhaseNames(std::vector<std::string>* labels) const {
  labels->clear();
  for (const auto& order : Elements()) {
    if (!order) {
      labels->emplace_back();
    } else if (order->TypeMask() == t::kPhase) {
      labels->push_back(static_cast<const CUOrdAIOrderPhase&>(*order).m_phaseName);
    } else {
      labels->push_back(order->TypeName());
    }
  }
}

// Adds to `text` without clearing it, so reports can be chained. Empty slots are skipped, and the
// "None" line appears only for a list of size zero.
void CUnitOrderArray::AppendOrdersText(std::string& text) const {
  if (IsEmpty()) {
    text += "\t\tNone\r\n";
    return;
  }
  for (const auto& order : Elements()) {
    if (order) order->AppendText(text);
  }
}
