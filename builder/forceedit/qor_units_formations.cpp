// The units component's formation template commands.

#include <memory>

#include "model/orders/formation_template.h"
#include "model/scenario/qor_units.h"

// The template list is made on demand. If creating the first template fails, the list made for it
// is dropped again, so no empty list stays behind; a list that existed before is kept.
bool CQorUnits::AddFormationTemplate(int kind, const CPieceArray* pieces) {
  const bool made = !HasFormationTemplates() || !GetFormationTemplates();
  if (made) SetFormationTemplates(std::make_unique<CFormationTemplateArray>());
  if (GetFormationTemplates()->CreateTemplate(kind, pieces)) return true;
  if (made) SetFormationTemplates(nullptr);
  return false;
}

// Both the presence flag and the pointer must hold, and without a list the answer is false.
// Copying and deleting follow the same rule and, unlike adding, do not make a list.
bool CQorUnits::EditFormationTemplate(int kind, const CPieceArray* pieces) {
  CFormationTemplateArray* list = HasFormationTemplates() ? GetFormationTemplates() : nullptr;
  return list && list->EditTemplate(kind, pieces);
}

bool CQorUnits::CopyFormationTemplate(int kind) {
  CFormationTemplateArray* list = HasFormationTemplates() ? GetFormationTemplates() : nullptr;
  return list && list->CopyTemplate(kind);
}

bool CQorUnits::DeleteFormationTemplate(int kind) {
  CFormationTemplateArray* list = HasFormationTemplates() ? GetFormationTemplates() : nullptr;
  return list && list->DeleteTemplate(kind);
}
