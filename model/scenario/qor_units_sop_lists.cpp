// The Unit menu's list commands on the formation templates and the order
// SOP list: new, open, save and close, keeping the component's flags and
// recorded names in step, and the deletion of one AI order.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/app_services.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"

namespace {

// Needs a running application. Any answer other than Yes counts as a refusal.
bool AskYesNo(const std::string& text) {
  return qor::App().MessageBox(text, "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Warning) ==
         qor::MsgResult::Yes;
}

}  // namespace

// The question is asked only when there is something to lose. A refusal leaves the array and its
// recorded name untouched.
bool CQorUnits::NewFormationTemplates() {
  if (m_templatesPresent && m_templates &&
      !AskYesNo("This will destroy the currently loaded Formation Template Array.\nDo you wish to continue?"))
    return false;
  SetFormationTemplates(std::make_unique<CFormationTemplateArray>());
  m_templateFile.clear();
  return true;
}

// The new array is read before the question is put, so a failed read never troubles the user and
// the current templates stay until the answer is yes.
bool CQorUnits::OpenFormationTemplates() {
  auto read = std::make_unique<CFormationTemplateArray>();
  bool loaded = false;
  // An archive error is shown and then treated like any other failed load, as loaded is still
  // false.
  try {
    loaded = LoadFormationTemplateFile(read.get(), std::string()) != 0;
  } catch (const qor::ArchiveError& e) {
    qor::AfxMessageBox(e.Describe(), "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
  }
  if (!loaded) return false;
  if (m_templatesPresent && m_templates &&
      !AskYesNo("This will destroy the current Formation Template Array.\nDo you wish to continue?"))
    return false;
  SetFormationTemplates(std::move(read));
  return true;
}

// Having nothing to save counts as success, so false means a save that did not go through.
bool CQorUnits::SaveFormationTemplates(bool saveAs) {
  if (!m_templatesPresent || !m_templates) return true;
  if (!m_templates->SaveAs(saveAs ? std::string() : m_templates->m_fileName)) return false;
  // The name is recorded only after a successful save, taken from the array itself.
  m_templateFile = m_templates->m_fileName;
  return true;
}

// Either half left over, flag or array, is enough to clear everything. False means that both were
// already absent.
bool CQorUnits::CloseFormationTemplates() {
  if (!m_templatesPresent && !m_templates) return false;
  m_templates.reset();
  m_templatesPresent = 0;
  m_templateFile.clear();
  return true;
}

bool CQorUnits::NewOrderSOPList() {
  if (m_sopPresent && m_sopList &&
      !AskYesNo("This will destroy the currently loaded Order SOP List.\nDo you wish to continue?"))
    return false;
  SetOrderSOPList(std::make_unique<CUnitOrderArray>());
  m_sopFile.clear();
  return true;
}

// The same order as for the templates: read first, ask second, replace last.
bool CQorUnits::OpenOrderSOPList() {
  auto read = std::make_unique<CUnitOrderArray>();
  if (!LoadOrderSOPFile(read.get(), std::string())) return false;
  if (m_sopPresent && m_sopList &&
      !AskYesNo("This will destroy the current Order SOP List.\nDo you wish to continue?"))
    return false;
  SetOrderSOPList(std::move(read));
  return true;
}

// True also when no list is loaded; a failed save keeps the recorded name.
bool CQorUnits::SaveOrderSOPList(bool saveAs) {
  if (!m_sopPresent || !m_sopList) return true;
  if (!m_sopList->SaveAs(saveAs ? std::string() : m_sopList->m_sopFileName)) return false;
  m_sopFile = m_sopList->m_sopFileName;
  return true;
}

bool CQorUnits::CloseOrderSOPList() {
  if (!m_sopPresent && !m_sopList) return false;
  m_sopList.reset();
  m_sopPresent = 0;
  m_sopFile.clear();
  return true;
}

// Without a present list there is nothing to delete; otherwise the list's own answer is passed on.
bool CQorUnits::DeleteAIOrder() {
  if (!m_sopPresent || !m_sopList) return false;
  return m_sopList->DeleteAIOrder();
}
