/*
 * Drives the editor of one AI order. OnInitDialog copies the order's texts and masks into the
 * dialog's fields, DoDataExchange moves them between fields and controls, and OnOK writes them
 * back. The list buttons take another path: PressButton hands them to Add, Edit or Delete, which
 * change the order itself at once, then refill the lists and push the fields to the controls
 * again. List changes are therefore in the order before OK, while typed texts reach it only
 * through OnOK.
 */
#include "builder/forceedit/ai_order_edit_dialog.h"

#include <memory>
#include <utility>

#include "builder/forceedit/piece_choice.h"
#include "model/equipment/qor_database.h"
#include "model/orders/ai_order.h"

// PressButton finds a button's list by walking this table, but Add, Edit, Delete and RefillLists
// name the ids themselves, so a new row here also needs its cases there.
const std::array<CAIOrderEditDialog::ListButtons, 5> CAIOrderEditDialog::kLists = {{
    {kConditions, kConditionAdd, kConditionEdit, kConditionDelete, "Prerequisite Conditions"},
    {kData, kDataAdd, kDataEdit, kDataDelete, "Prerequisite Data"},
    {kPhases, kPhaseAdd, kPhaseEdit, kPhaseDelete, "Order Phases"},
    {kAbortConditions, kAbortConditionAdd, kAbortConditionEdit, kAbortConditionDelete, "Abort Conditions"},
    {kAbortOrders, kAbortOrderAdd, kAbortOrderEdit, kAbortOrderDelete, "Abort Orders"},
}};

// Each box stands for one bit, so ticks combine by OR: NATO and Insurgent together give 0x1 | 0x4
// = 0x5.
const std::array<qor::MaskBox, 3> CAIOrderEditDialog::kC2Boxes = {{
    {1080, 0x1, "NATO"},
    {1081, 0x2, "Soviet"},
    {1082, 0x4, "Insurgent"},
}};

const std::array<qor::MaskBox, 4> CAIOrderEditDialog::kEchelonBoxes = {{
    {1083, 0x1, "Element"},
    {1260, 0x2, "Platoon"},
    {1291, 0x4, "Company"},
    {1292, 0x8, "Array"},
}};

// The control ids follow no order, but the bits run without a gap from 0x1 to 0x2000, so all
// fourteen boxes together make 0x3FFF.
const std::array<qor::MaskBox, 14> CAIOrderEditDialog::kExcludeBosBoxes = {{
    {1305, 0x1, "Attack"},
    {1315, 0x2, "Artillery"},
    {1318, 0x4, "AT"},
    {1103, 0x8, "Dismount"},
    {1331, 0x10, "Intel"},
    {1332, 0x20, "Recon"},
    {1333, 0x40, "Air Defense"},
    {1334, 0x80, "Fixed Wing"},
    {1335, 0x100, "Rotary Wing"},
    {1336, 0x200, "Troop Carry"},
    {1337, 0x400, "Engineer"},
    {1338, 0x800, "CSS"},
    {1339, 0x1000, "C2"},
    {1340, 0x2000, "Observer"},
}};

// The name comes before the early return because both templates have it; the controls after it are
// left alone in the reduced one.
void CAIOrderEditDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kName, m_orderName);
  if (IsReduced()) return;
  dx.Text(kDescription, m_description);
  dx.Text(kPiece, m_pieceName);
  m_c2.Exchange(dx);
  m_echelon.Exchange(dx);
  m_bos.Exchange(dx);
  m_excludeBos.Exchange(dx);
}

// The fields must be filled before UpdateData(false), which shows whatever they hold. The masks
// are loaded in the reduced template too, though they are neither shown nor stored there.
void CAIOrderEditDialog::OnInitDialog() {
  if (database) m_pieceNames = qor::ListChoosablePieceNames(database->GetPieceList());
  if (order) {
    m_description = order->m_longDescription;
    m_orderName = order->m_orderName;
    m_pieceName = order->m_graphicPiece;
    m_c2.FromMask(order->m_c2Mask);
    m_echelon.FromMask(order->m_echelonMask);
    m_bos.FromMask(order->m_bosMask);
    m_excludeBos.FromMask(order->m_excludeBosMask);
  }
  RefillLists();
  UpdateData(false);
}

// A row's position is later used as the index into the order's own list, so rows must appear in
// stored order with none left out.
void CAIOrderEditDialog::RefillLists() {
  if (!order) return;
  std::vector<std::string> rows;
  if (!IsReduced()) {
    order->ListConditionNames(&rows);
    SetRows(kConditions, std::move(rows));
  }
  // The vector was just moved from, which leaves its content unspecified; clearing makes it a
  // known empty start for the next list.
  rows.clear();
  order->Data()->ListLabels(&rows);
  SetRows(kData, std::move(rows));
  rows.clear();
  order->Phases().ListPhaseNames(&rows);
  SetRows(kPhases, std::move(rows));
  rows.clear();
  order->AbortConditions().GetConditionNames(&rows);
  SetRows(kAbortConditions, std::move(rows));
  rows.clear();
  order->AbortOrders().ListOrderLabels(&rows);
  SetRows(kAbortOrders, std::move(rows));
}

// Reads the box groups, not the controls, and dereferences order, so callers exchange or set the
// boxes and check order first.
void CAIOrderEditDialog::StoreMasks() {
  // Each mask is the boxes' bits alone: bits without a box are dropped.
  order->m_c2Mask = m_c2.ToMask();
  order->m_echelonMask = m_echelon.ToMask();
  order->m_bosMask = m_bos.ToMask();
  order->m_excludeBosMask = m_excludeBos.ToMask();
}

bool CAIOrderEditDialog::PressButton(int id) {
  // The prerequisite conditions are not part of the reduced template.
  if (IsReduced() && (id == kConditionAdd || id == kConditionEdit || id == kConditionDelete)) return false;
  if (id == kPieceButton) {
    // Typed text is read first, because the UpdateData(false) below would otherwise overwrite it
    // with older field values. The chosen piece stays in m_pieceName until OnOK stores it.
    if (IsReduced() || !UpdateData(true)) return false;
    if (!qor::ChoosePieceName(m_pieceNames, m_pieceName)) return false;
    UpdateData(false);
    return true;
  }
  if (id == kFillAll) {
    if (IsReduced() || !order || !UpdateData(true)) return false;
    // CheckAll touches this group alone, but StoreMasks writes all four masks, so ticks pending in
    // the other groups also reach the order now, without waiting for OK.
    m_bos.CheckAll();
    UpdateData(false);
    StoreMasks();
    return true;
  }
  // Matches the id to its list and takes the row from that list: kPhaseEdit matches the third
  // entry and becomes Edit(kPhaseEdit, SelectedRow(kPhases)).
  for (const ListButtons& list : kLists) {
    if (id == list.add) return Add(id);
    if (id == list.edit) return Edit(id, SelectedRow(list.list));
    if (id == list.remove) return Delete(id, SelectedRow(list.list));
  }
  return false;
}

// Returns true only when an item was really added; after a cancelled add the lists are not
// refilled.
bool CAIOrderEditDialog::Add(int id) {
  if (!UpdateData(true) || !order) return false;
  if (id == kDataAdd ? !database : !document) return false;
  CUOrdAIOrderDataArray* data = order->Data();
  bool added = false;
  switch (id) {
    case kConditionAdd: added = order->AddCondition(document, data); break;
    case kDataAdd: added = data->AddDatum(document, data); break;
    // The phase is built outside the order and handed over only after its dialog is accepted;
    // otherwise the unique_ptr frees it and the order is unchanged.
    case kPhaseAdd: {
      auto phase = std::make_unique<CUOrdAIOrderPhase>();
      added = phase->EditWithDialog(document, data);
      if (added) order->Phases().Add(std::move(phase));
      break;
    }
    case kAbortConditionAdd: added = order->AbortConditions().AddCondition(4, document, data); break;
    case kAbortOrderAdd: added = order->AbortOrders().AddHierarchyOrder(document, data); break;
    default: return false;
  }
  if (!added) return false;
  RefillLists();
  UpdateData(false);
  return true;
}

bool CAIOrderEditDialog::Edit(int id, int row) {
  if (!UpdateData(true) || !order) return false;
  // The data's edit needs the database, the others the document.
  if (id == kDataEdit ? !database : !document) return false;
  if (row < 0) return false;
  CUOrdAIOrderDataArray* data = order->Data();
  switch (id) {
    case kConditionEdit: {
      CCondition* condition = order->Conditions().GetAt(row);
      if (!condition) return false;
      condition->Edit(document, &order->Conditions(), data);
      break;
    }
    case kDataEdit: {
      CUOrdAIOrderData* datum = data->GetAt(row);
      if (!datum) return false;
      datum->Edit(document, data);
      break;
    }
    case kPhaseEdit: {
      // One null check covers both a missing row and an entry of another type, since the cast
      // gives null for either.
      auto* phase = dynamic_cast<CUOrdAIOrderPhase*>(order->Phases().GetAt(row));
      if (!phase) return false;
      phase->EditWithDialog(document, data);
      break;
    }
    case kAbortConditionEdit: {
      CCondition* condition = order->AbortConditions().GetAt(row);
      if (!condition) return false;
      condition->Edit(document, &order->AbortConditions(), data);
      break;
    }
    case kAbortOrderEdit: {
      CUnitOrder* abort = order->AbortOrders().GetAt(row);
      if (!abort) return false;
      // Hierarchy orders are edited with the order's data list at hand; other orders go through
      // their own Edit, which takes only the document.
      if (auto* hierarchy = dynamic_cast<CUOrdAIHierarchyOrder*>(abort)) {
        hierarchy->EditWithDialog(document, data);
      } else {
        abort->Edit(document);
      }
      break;
    }
    default: return false;
  }
  // Whatever the edit answered, the lists show the copy as it now is.
  RefillLists();
  UpdateData(false);
  return true;
}

bool CAIOrderEditDialog::Delete(int id, int row) {
  // Delete does not read the controls: what was typed since the last
  // exchange goes back to the stored values.
  if (!order) return false;
  if (id != kPhaseDelete && !database) return false;
  if (row < 0) return false;
  switch (id) {
    case kConditionDelete: order->DeleteConditionAt(row); break;
    case kDataDelete:
      // Rows count from 0: with three data entries the last valid row is 2, and row 3 is refused.
      if (row >= order->Data()->GetSize()) return false;
      order->Data()->RemoveAt(row);
      break;
    case kPhaseDelete: order->Phases().DeleteOrderAt(row); break;
    case kAbortConditionDelete:
      if (row >= order->AbortConditions().GetSize()) return false;
      order->AbortConditions().RemoveAt(row);
      break;
    case kAbortOrderDelete: order->AbortOrders().DeleteOrderAt(row); break;
    default: return false;
  }
  RefillLists();
  UpdateData(false);
  return true;
}

// A failed exchange returns before anything is written, so the order never gets half of the input.
// The lists need no step here.
bool CAIOrderEditDialog::OnOK() {
  if (!UpdateData(true)) return false;
  if (!order) return true;
  order->m_longDescription = m_description;
  order->m_orderName = m_orderName;
  order->m_graphicPiece = m_pieceName;
  // ToMask keeps only bits that have a box, so storing masks from the reduced template could alter
  // values the user was never shown. The description and piece above are written back there just
  // as OnInitDialog loaded them.
  if (!IsReduced()) StoreMasks();
  return true;
}
