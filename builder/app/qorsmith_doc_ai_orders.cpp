// The document's side of the AI order script commands: the Order SOP list
// of the units component and each side's Faction AI script, the order list
// of the side's hierarchy array.
#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"

namespace {

CUnitOrderArray* SopList(CQorUnits* units) {
  return units && units->HasOrderSOPList() ? units->GetOrderSOPList() : nullptr;
}

}  // namespace

bool CQorsmithDoc::AddSopAIOrder() {
  CQorUnits* units = GetUnits();
  if (!units || !GetDatabase()) return false;
  const bool made = !SopList(units);
  if (made) units->SetOrderSOPList(std::make_unique<CUnitOrderArray>());
  if (!SopList(units)->AddAIOrder(GetDatabase(), this)) {
    if (made) units->CloseOrderSOPList();
    return false;
  }
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::CopySopAIOrder() {
  CUnitOrderArray* list = SopList(GetUnits());
  if (!list || !list->CopyAIOrder()) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::EditSopAIOrder() {
  CUnitOrderArray* list = SopList(GetUnits());
  if (!list || !GetDatabase() || !list->EditAIOrder(GetDatabase(), this)) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::DeleteSopAIOrder() {
  CUnitOrderArray* list = SopList(GetUnits());
  if (!list || !list->DeleteAIOrder()) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::SaveSopList(bool saveAs) {
  CQorUnits* units = GetUnits();
  if (!SopList(units) || !units->SaveOrderSOPList(saveAs)) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::WriteSopAIOrderText() {
  CUnitOrderArray* list = SopList(GetUnits());
  if (!list) return false;
  std::vector<std::string> names;
  list->ListAIOrderNames(&names, -1, -1, -1);
  // The chooser is shown in every mode, also over an empty list.
  const int chosen = qor::App().Choose("Choose the AI Order to edit from the list", names, -1);
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return false;
  const int index = list->FindAIOrderByName(names[chosen], nullptr);
  if (index < 0) return false;
  static_cast<const CUOrdAIOrder*>(list->GetAt(index))->WriteTextList();
  return true;
}

namespace {

// The Faction AI list of the side's hierarchy array; null without one, for
// a side other than enemy and neutral, and while the clock window is open.
CUnitOrderArray* FactionList(CQorUnits* units, int side) {
  if (!units || (side != 1 && side != 2) || qor::App().IsClockDisplayOn()) return nullptr;
  CHierarchyArray* hierarchy = units->GetHierarchy(side);
  return hierarchy ? hierarchy->m_orders.get() : nullptr;
}

}  // namespace

bool CQorsmithDoc::CreateFactionAI(int side) {
  CUnitOrderArray* list = FactionList(GetUnits(), side);
  if (!list || !GetDatabase()) return false;
  // The side keeps one script: the old one goes first, and a refused
  // delete ends the command with nothing changed.
  const bool deleted = !list->IsEmpty();
  if (deleted && !list->DeleteAIOrder()) return false;
  if (!list->AddAIOrder(GetDatabase(), this) && !deleted) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::EditFactionAI(int side) {
  CUnitOrderArray* list = FactionList(GetUnits(), side);
  if (!list || !GetDatabase() || !list->EditAIOrder(GetDatabase(), this)) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::DeleteFactionAI(int side) {
  CUnitOrderArray* list = FactionList(GetUnits(), side);
  if (!list || !list->DeleteAIOrder()) return false;
  SetModifiedFlag(true);
  return true;
}
