// The notices the map shows: reports at a map point and the prompt of an AI
// order datum being entered on the map.
#include "gui/map_notice.h"

#include <QPushButton>
#include <utility>

namespace qor {

CMessageBoxDialog* OpenMapNotice(QWidget* owner, DialogHooks hooks, CMessageBoxDialog::InputHooks input,
                                 const std::string& text, const std::string& caption, int x, int y,
                                 bool mapInput) {
  auto* notice = new CMessageBoxDialog(owner, std::move(hooks), std::move(input));
  notice->m_message = text;
  notice->m_caption = caption;
  notice->m_x = x;
  notice->m_y = y;
  notice->m_mapInput = mapInput;
  notice->ShowModeless();
  if (mapInput) {
    notice->OkButton()->setEnabled(false);
  } else {
    notice->CancelButton()->hide();
  }
  return notice;
}

void CloseMapInputNotice(CMessageBoxDialog* notice) {
  if (!notice) return;
  notice->m_mapInput = false;
  notice->OnCancel();
}

}  // namespace qor
