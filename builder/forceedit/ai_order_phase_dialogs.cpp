/*
 * Edits a phase and, one level further down, the sustain orders inside it, each with its own
 * dialog controller. Both work alike: OnInitDialog loads the fields and lists, PressButton changes
 * the lists of the phase or order directly, and OnOK stores the remaining fields. A button press
 * that gets through ends by refilling the lists and pushing the fields out, so additions and edits
 * read the controls first. The two helpers at the top serve both controllers.
 */
#include "builder/forceedit/ai_order_phase_dialogs.h"

#include <memory>
#include <utility>
#include <vector>

#include "model/orders/ai_order.h"

namespace {

// A hierarchy-order list's Edit: the hierarchy order's dialog, any other
// order's own edit.
void EditListedOrder(CUnitOrder* order, CQorDoc* document, CUOrdAIOrderDataArray* data) {
  // A null order also fails this cast and would then be dereferenced below, so callers check the
  // result of GetAt before coming here.
  if (auto* hierarchy = dynamic_cast<CUOrdAIHierarchyOrder*>(order)) {
    hierarchy->EditWithDialog(document, data);
  } else {
    order->Edit(document);
  }
}

// Takes a phase or a phase order alike, as both are unit orders with conditions. False means that
// the row has no condition; the outcome of the edit itself is not reported, so callers refresh
// their lists even after a cancel.
bool EditCondition(CUnitOrder& owner, int row, CQorDoc* document, CUOrdAIOrderDataArray* data) {
  CCondition* condition = owner.Conditions().GetAt(row);
  if (!condition) return false;
  condition->Edit(document, &owner.Conditions(), data);
  return true;
}

}  // namespace

// --- AI Order Phase Edit ---------------------------------------------------------

void CAIOrderPhaseDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kName, m_name);
  dx.Text(kDescription, m_description);
}

void CAIOrderPhaseDialog::OnInitDialog() {
  if (phase) {
    m_name = phase->m_phaseName;
    m_description = phase->m_longDescription;
  }
  RefillLists();
  UpdateData(false);
}

// The buttons pass the selected row straight to GetAt and the delete calls, so the order of these
// rows has to match the phase's own lists.
void CAIOrderPhaseDialog::RefillLists() {
  if (!phase) return;
  std::vector<std::string> rows;
  phase->ListConditionNames(&rows);
  SetRows(kEndConditions, std::move(rows));
  rows.clear();
  phase->InitiateOrders().ListOrderLabels(&rows);
  SetRows(kInitiate, std::move(rows));
  rows.clear();
  phase->SustainOrders().ListPhaseOrderTexts(&rows);
  SetRows(kSustain, std::move(rows));
}

bool CAIOrderPhaseDialog::PressButton(int id) {
  if (!phase) return false;
  // Adding and editing open further dialogs and need the typed text saved first. Deleting skips
  // the read, so text typed since the last exchange is replaced by the field values.
  const bool adds = id == kInitiateAdd || id == kSustainAdd || id == kEndConditionAdd;
  const bool edits = id == kInitiateEdit || id == kSustainEdit || id == kEndConditionEdit;
  if (adds || edits) {
    if (!UpdateData(true) || !document) return false;
    // End conditions may be added or edited with no data list, the two order lists may not: with
    // data null, kEndConditionAdd goes on while kInitiateAdd returns false.
    const bool ordersList = id != kEndConditionAdd && id != kEndConditionEdit;
    if (ordersList && !data) return false;
  }
  switch (id) {
    case kInitiateAdd: phase->InitiateOrders().AddHierarchyOrder(document, data); break;
    case kInitiateEdit: {
      CUnitOrder* order = phase->InitiateOrders().GetAt(SelectedRow(kInitiate));
      if (!order) return false;
      EditListedOrder(order, document, data);
      break;
    }
    case kInitiateDelete:
      if (SelectedRow(kInitiate) < 0) return false;
      phase->InitiateOrders().DeleteOrderAt(SelectedRow(kInitiate));
      break;
    case kSustainAdd: {
      // The new order belongs to this block until its dialog is accepted, then to the phase. A
      // cancelled one is freed here, yet the press still refills the lists and returns true.
      auto sustain = std::make_unique<CUOrdAIOrderPhaseOrder>();
      if (sustain->EditWithDialog(document, data)) phase->SustainOrders().Add(std::move(sustain));
      break;
    }
    case kSustainEdit: {
      auto* sustain =
          dynamic_cast<CUOrdAIOrderPhaseOrder*>(phase->SustainOrders().GetAt(SelectedRow(kSustain)));
      // Null stands for no such row as well as for an entry that is not a phase order.
      if (!sustain) return false;
      sustain->EditWithDialog(document, data);
      break;
    }
    case kSustainDelete:
      // A negative row means nothing is selected, so there is nothing to delete and no refresh is
      // needed.
      if (SelectedRow(kSustain) < 0) return false;
      phase->SustainOrders().DeleteOrderAt(SelectedRow(kSustain));
      break;
    case kEndConditionAdd: phase->AddCondition(document, data); break;
    case kEndConditionEdit:
      if (!EditCondition(*phase, SelectedRow(kEndConditions), document, data)) return false;
      break;
    case kEndConditionDelete:
      if (SelectedRow(kEndConditions) < 0) return false;
      phase->DeleteConditionAt(SelectedRow(kEndConditions));
      break;
    default: return false;
  }
  RefillLists();
  UpdateData(false);
  return true;
}

// Only the two texts are stored here, since the list buttons have already changed the phase. If
// the exchange fails, neither text is written.
bool CAIOrderPhaseDialog::OnOK() {
  if (!UpdateData(true)) return false;
  if (phase) {
    phase->m_phaseName = m_name;
    phase->m_longDescription = m_description;
  }
  return true;
}

// --- AI Phase Order Edit -----------------------------------------------------------

void CAIPhaseOrderDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kText, m_text);
  dx.Check(kDeleteAfter, m_deleteAfter);
}

void CAIPhaseOrderDialog::OnInitDialog() {
  if (order) {
    m_text = order->m_lastOrderText;
    m_deleteAfter = order->m_deleteAfterExecution;
  }
  RefillLists();
  UpdateData(false);
}

// Without an order the lists stay as they are; the row order matters here for the same reason as
// in the phase dialog.
void CAIPhaseOrderDialog::RefillLists() {
  if (!order) return;
  std::vector<std::string> rows;
  order->ListConditionNames(&rows);
  SetRows(kConditions, std::move(rows));
  rows.clear();
  order->HierarchyOrders().ListOrderLabels(&rows);
  SetRows(kOrders, std::move(rows));
}

bool CAIPhaseOrderDialog::PressButton(int id) {
  if (!order) return false;
  const bool adds = id == kOrderAdd || id == kConditionAdd;
  const bool edits = id == kOrderEdit || id == kConditionEdit;
  // The exchange runs only for additions and edits, and its failure stops the press before the
  // order is touched. A null data list is no obstacle here: it is passed on as it is.
  if ((adds || edits) && (!UpdateData(true) || !document)) return false;
  switch (id) {
    case kOrderAdd: order->HierarchyOrders().AddHierarchyOrder(document, data); break;
    case kOrderEdit: {
      // The pointer stays owned by the order's list; it is only borrowed for the length of the
      // edit.
      CUnitOrder* listed = order->HierarchyOrders().GetAt(SelectedRow(kOrders));
      if (!listed) return false;
      EditListedOrder(listed, document, data);
      break;
    }
    case kOrderDelete:
      if (SelectedRow(kOrders) < 0) return false;
      order->HierarchyOrders().DeleteOrderAt(SelectedRow(kOrders));
      break;
    case kConditionAdd: order->AddCondition(document, data); break;
    case kConditionEdit:
      if (!EditCondition(*order, SelectedRow(kConditions), document, data)) return false;
      break;
    case kConditionDelete:
      if (SelectedRow(kConditions) < 0) return false;
      order->DeleteConditionAt(SelectedRow(kConditions));
      break;
    default: return false;
  }
  // Reached after cancelled edits too, which costs only a redraw of unchanged rows.
  RefillLists();
  UpdateData(false);
  return true;
}

// Stores the text and the flag together or, when the exchange fails, neither of them.
bool CAIPhaseOrderDialog::OnOK() {
  if (!UpdateData(true)) return false;
  if (order) {
    order->m_lastOrderText = m_text;
    order->m_deleteAfterExecution = m_deleteAfter;
  }
  return true;
}
