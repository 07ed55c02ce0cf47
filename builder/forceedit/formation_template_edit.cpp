// The builder's formation template commands: new, edit, copy and delete
// through the template editor and the one-question dialogs.

#include <memory>

#include "builder/forceedit/formation_template_dialog.h"
#include "common/app_services.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/orders/formation_template.h"

namespace {

// Uses App() without asking HasApp, so a caller must have done that first: CreateTemplate checks
// directly, CopyTemplate through ChooseTemplate, which gives null when there is no app.
void Warn(const std::string& text, const std::string& caption) {
  qor::App().MessageBox(text, caption, qor::MsgButtons::Ok, qor::MsgIcon::Warning);
}

}  // namespace

bool CFormationPlatoonTemplate::Edit(const CPieceArray* pieces,
                                     const std::vector<std::string>& platoonFormations) {
  if (!qor::HasApp()) return false;
  CFormationTemplateDialog dlg(*this, pieces, platoonFormations);
  if (!qor::App().RunDialog(dlg)) return false;
  // Template() refers to the copy the dialog owns, so the values must be taken while dlg is still
  // in scope. Until this line the object being edited is untouched, which is why Cancel needs no
  // undo.
  CopyFrom(&dlg.Template());
  return true;
}

// Null slots and company templates are passed over; the names keep the order of the array.
std::vector<std::string> CFormationTemplateArray::PlatoonFormationNames() const {
  std::vector<std::string> names;
  for (const auto& t : m_items) {
    if (t && t->GetKind() == CFormationPlatoonTemplate::kPlatoonKind) names.push_back(t->m_name);
  }
  return names;
}

CFormationPlatoonTemplate* CFormationTemplateArray::ChooseTemplate(int kind,
                                                                   const std::string& prompt) const {
  if (!qor::HasApp() || CountOfKind(kind) == 0) return nullptr;
  std::vector<std::string> names;
  for (const auto& t : m_items) {
    if (t && t->GetKind() == kind) names.push_back(t->m_name);
  }
  const int chosen = qor::App().Choose(prompt, names, -1);
  // The index counts the names listed, not m_items: with a company template followed by two
  // platoon ones and platoons asked for, 1 means the third item. That is why the way back to the
  // template goes through its name.
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return nullptr;
  CFormationPlatoonTemplate* t = FindByName(names[static_cast<size_t>(chosen)]);
  // The lookup is given the name alone, so the kind is checked again; a template of another kind
  // under the same name gives null instead of reaching the caller.
  return t && t->GetKind() == kind ? t : nullptr;
}

bool CFormationTemplateArray::CreateTemplate(int kind, const CPieceArray* pieces) {
  if (!qor::HasApp()) return false;
  std::unique_ptr<CFormationPlatoonTemplate> made;
  if (kind == CFormationPlatoonTemplate::kCompanyKind) {
    made = std::make_unique<CFormationCompanyTemplate>();
  } else if (kind == CFormationPlatoonTemplate::kPlatoonKind) {
    made = std::make_unique<CFormationPlatoonTemplate>();
  } else {
    return false;
  }
  const std::vector<std::string> platoons = PlatoonFormationNames();
  // The same object goes through each round, so after a refused name the editor reopens with the
  // rest of the input kept. Cancel in any round drops it, and the array has not been touched.
  for (;;) {
    if (!made->Edit(pieces, platoons)) return false;
    // The empty name counts as used: a template is always found by name.
    if (FindIndexByName(made->m_name, nullptr) == -1) break;
    Warn("This formation name has been used.", "Name Invalid!");
  }
  Add(std::move(made));
  return true;
}

bool CFormationTemplateArray::EditTemplate(int kind, const CPieceArray* pieces) {
  CFormationPlatoonTemplate* t = ChooseTemplate(kind, "Choose the formation to edit from the list");
  // The chosen template is the array's own item, so an accepted edit changes it in place and
  // nothing is added back.
  return t && t->Edit(pieces, PlatoonFormationNames());
}

bool CFormationTemplateArray::CopyTemplate(int kind) {
  const CFormationPlatoonTemplate* source =
      ChooseTemplate(kind, "Choose the formation to copy from the list");
  if (!source) return false;
  CNewNameDialog dlg;
  // The question starts from the source's name, which the array still holds, so OK without a
  // change is refused. The dialog lives outside the loop and keeps a refused name for correction.
  dlg.m_name = source->m_name;
  for (;;) {
    if (!qor::App().RunDialog(dlg)) return false;
    if (FindIndexByName(dlg.m_name, nullptr) == -1) break;
    Warn("This name has been used", "Error!");
  }
  std::unique_ptr<CFormationPlatoonTemplate> copy;
  // The real type has to be found first: copying a company template as a platoon one would slice
  // off its company part.
  if (const auto* company = dynamic_cast<const CFormationCompanyTemplate*>(source)) {
    copy = std::make_unique<CFormationCompanyTemplate>(*company);
  } else {
    copy = std::make_unique<CFormationPlatoonTemplate>(*source);
  }
  copy->m_name = dlg.m_name;
  Add(std::move(copy));
  return true;
}

bool CFormationTemplateArray::DeleteTemplate(int kind) {
  const CFormationPlatoonTemplate* t = ChooseTemplate(kind, "Choose the formation to delete from the list");
  if (!t) return false;
  // RemoveAt wants an index, so the chosen item is looked up by address, which cannot confuse two
  // items as names could.
  for (int i = 0; i < GetSize(); ++i) {
    if (GetAt(i) == t) {
      RemoveAt(i);
      return true;
    }
  }
  return false;
}
