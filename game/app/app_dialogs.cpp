// The application's small windows: the text window, the map notices, the
// property dialogs of obstacles and holes, and the About box.
#include <QApplication>
#include <QIcon>

#include "common/byte_string.h"
#include "game/app/game_view.h"
#include "game/app/map_input_accept.h"
#include "game/app/qor_app.h"
#include "game/frame/main_frame.h"
#include "gui/about_dialog.h"
#include "gui/map_notice.h"
#include "gui/small_dialogs.h"
#include "model/equipment/ui/vehicle_specs_dialog.h"

namespace qor {

DialogHooks QorApp::GameDialogHooks() {
  DialogHooks hooks;
  hooks.mainWindow = MainFrame();
  hooks.windowOpened = [this] { OnGameWindowOpened(); };
  hooks.windowClosed = [this] { OnGameWindowClosed(); };
  hooks.message = [this](const std::string& text) { MessageBox(text, "", MsgButtons::Ok, MsgIcon::Warning); };
  return hooks;
}

void QorApp::ShowTextWindow(const std::string& text) {
  if (!m_frame) return;
  // The window deletes itself once closed.
  new CTextWindowDlg(text, m_frame.get(), GameDialogHooks());
}

bool QorApp::ShowMapNotice(const std::string& text, const std::string& caption, int x, int y, int mode) {
  if (!m_frame) return false;
  GameView* view = View();
  QWidget* owner = view && view->Widget() ? view->Widget() : m_frame.get();
  // One map-input notice at a time.
  if (mode == 1) CloseMapInputNotice();
  CMessageBoxDialog::InputHooks input;
  if (mode == 1) {
    input.accept = [this](const std::string& notice) { AcceptMapInputFromNotice(*this, notice); };
    input.end = [this] { EndMapInput(); };
  }
  CMessageBoxDialog* notice =
      OpenMapNotice(owner, GameDialogHooks(), std::move(input), text, caption, x, y, mode == 1);
  m_notice = notice;
  if (mode == 1) m_mapInputNotice = notice;
  RefreshActiveView();
  return true;
}

void QorApp::ShowMessageAtMapPoint(const std::string& title, const std::string& body, float x, float y) {
  // The document places a notice at a map point on the view; without a
  // point (-99) or a map it is centred on the view.
  if (x != -99.0f && y != -99.0f && Document().ShowMapNotice(body, title, x, y)) return;
  ShowMapNotice(body, title, -99, -99, 0);
}

CMessageBoxDialog* QorApp::MapNotice() const { return static_cast<CMessageBoxDialog*>(m_notice.data()); }

bool QorApp::PropertyDialog(PropertyDialogRequest& request) {
  if (m_options.scriptedAnswers || !m_frame) return HeadlessApp::PropertyDialog(request);
  return RunPropertyDialog(request, m_frame.get(), GameDialogHooks());
}

void QorApp::ShowSpecsPage(const std::string& page) {
  if (!m_specsViewer) m_specsViewer = std::make_unique<CVehicleSpecsDialog>(m_frame.get());
  m_specsViewer->ShowPage(page);
}

void QorApp::OnAbout() {
  if (IsClockRunning()) return;
  CAboutDialog::Info info;
  info.iconLink = GetLinkValue("[about icon link]");
  info.textLink = GetLinkValue("[about text link]");
  info.title = GetSettings().GetString("[game title]");
  info.dataFolder = m_folders.Data();
  info.icon = QApplication::windowIcon().pixmap(32, 32);
  info.open = [this](const std::string& target) { return OpenAddress(target); };
  CAboutDialog dialog(m_frame.get(), std::move(info));
  dialog.exec();
}

}  // namespace qor
