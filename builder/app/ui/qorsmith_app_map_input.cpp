// The builder's map input of AI order data: the shared controller answered
// by the builder's map view, document and map notice, and the order's data
// sheet.
#include <QPushButton>
#include <utility>

#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/view/ui/qorsmith_view.h"
#include "gui/map_notice.h"
#include "gui/small_dialogs.h"
#include "model/orders/ui/ai_order_sheet.h"

// Connects the shared map-input controller to the builder's map view, document and notices.
// Requests enter through the application's methods, which pass them straight to the controller;
// the controller reaches back through the hooks built here. A notice opened with mode 1 closes the
// loop: its accept and end callbacks return to the controller. Two guarded pointers track the
// notices, one for the map-input prompt and one for the last notice opened. The hooks capture the
// application, so the controller must not be used after the application is gone.
std::unique_ptr<qor::MapInputController> CQorsmithApp::MakeMapInputControl() {
  qor::MapInputHooks hooks;
  hooks.document = [this]() -> CQorDoc* { return &Document(); };
  hooks.cancelToolModes = [this] {
    if (CQorsmithView* view = m_frame ? m_frame->MapView() : nullptr) view->CancelToolModes(false);
  };
  hooks.openNotice = [this](const std::string& prompt, const std::string& caption, int x, int y) {
    ShowMapNotice(prompt, caption, x, y, 1);
  };
  hooks.closeNotice = [this] { CloseMapInputNotice(); };
  hooks.enableNoticeOk = [this](bool enable) {
    // MapInputWindow() is null once the prompt has been closed or destroyed, and the request is
    // then dropped.
    if (CMessageBoxDialog* notice = MapInputWindow()) notice->OkButton()->setEnabled(enable);
  };
  hooks.refresh = [this] { RefreshMapView(); };
  return std::make_unique<qor::MapInputController>(m_mapInput, std::move(hooks));
}

void CQorsmithApp::RefreshMapView() {
  if (CQorsmithView* view = m_frame ? m_frame->MapView() : nullptr) view->RefreshView(false);
}

bool CQorsmithApp::BeginMapInput(const std::string& dataName, const std::string& prompt, int kind,
                                 float limitX, float limitY, float noticeX, float noticeY) {
  // The controller is dereferenced without a check here and in the forwarding methods below, so
  // m_mapInputControl must be set before any of them is called.
  return m_mapInputControl->Begin(dataName, prompt, kind, limitX, limitY, noticeX, noticeY);
}

bool CQorsmithApp::IsInMapInputState() const { return m_mapInputControl->IsActive(); }

void CQorsmithApp::HandleMapInputMouse(int kind, float x, float y) { m_mapInputControl->OnMouse(kind, x, y); }

void CQorsmithApp::EnableMapInputOK(bool enable) { m_mapInputControl->EnableOK(enable); }

void CQorsmithApp::EndMapInput() { m_mapInputControl->End(); }

bool CQorsmithApp::IsMapInputDragging() const { return m_mapInputControl->IsDragging(); }

bool CQorsmithApp::IsMapInputPending() const { return m_mapInputControl->IsAwaitingClick(); }

const qor::MapInputEntry& CQorsmithApp::MapInputStatus() const { return m_mapInputControl->Status(); }

void CQorsmithApp::DrawMapInput() { m_mapInputControl->Draw(); }

void CQorsmithApp::DrawMapInputGraphic(float x1, float y1, float x2, float y2, int kind, float size,
                                       float direction, const std::string& text) {
  // The qor:: qualifier is needed: inside this method the bare name would find the member itself,
  // not the free function that draws.
  qor::DrawMapInputGraphic(&Document(), x1, y1, x2, y2, kind, size, direction, text, false);
}

bool CQorsmithApp::ShowAIOrderSheet(CUOrdAIOrder* order, CHierarchyPlatoon* node, int x, int y,
                                    bool saveMode) {
  CQorsmithView* view = m_frame ? m_frame->MapView() : nullptr;
  // The view's tools are ended before the sheet is opened; without a map view this step is skipped
  // and the sheet is still requested.
  if (view) view->CancelToolModes(false);
  return qor::OpenAIOrderSheet(DialogParent(), ViewWidget(), order, node, x, y, saveMode) != nullptr;
}

// --- the map notices ----------------------------------------------------------------------------------

CMessageBoxDialog* CQorsmithApp::MapInputWindow() const {
  // The guarded pointer becomes null by itself when Qt destroys the dialog. The cast from QObject
  // holds because ShowMapNotice stores a CMessageBoxDialog here; storing any other type would
  // break it.
  return static_cast<CMessageBoxDialog*>(m_mapInputNotice.data());
}

CMessageBoxDialog* CQorsmithApp::MapNotice() const {
  return static_cast<CMessageBoxDialog*>(m_notice.data());
}

void CQorsmithApp::CloseMapInputNotice() {
  CMessageBoxDialog* notice = MapInputWindow();
  // Cleared before the close call, so code that runs during the close already finds no map-input
  // window. The local copy still names the dialog to close.
  m_mapInputNotice.clear();
  qor::CloseMapInputNotice(notice);
}

bool CQorsmithApp::ShowMapNotice(const std::string& text, const std::string& caption, int x, int y,
                                 int mode) {
  if (!m_frame) return false;
  // Placed at the map view's pixels; over the main window while it has none.
  QWidget* owner = ViewWidget() ? ViewWidget() : m_frame.get();
  // One map-input notice at a time.
  if (mode == 1) CloseMapInputNotice();
  CMessageBoxDialog::InputHooks input;
  // Other modes pass empty input hooks, so such a notice has no path back to the controller.
  if (mode == 1) {
    input.accept = [this](const std::string& datum) { m_mapInputControl->Accept(datum); };
    input.end = [this] { EndMapInput(); };
  }
  qor::DialogHooks hooks;
  hooks.mainWindow = m_frame.get();
  CMessageBoxDialog* notice =
      qor::OpenMapNotice(owner, hooks, std::move(input), text, caption, x, y, mode == 1);
  // A mode 1 notice is held by both pointers. If a mode 0 notice follows, it replaces m_notice
  // alone, and m_mapInputNotice still names the prompt.
  m_notice = notice;
  if (mode == 1) m_mapInputNotice = notice;
  RefreshMapView();
  return true;
}

void CQorsmithApp::ShowMessageAtMapPoint(const std::string& title, const std::string& body, float x,
                                         float y) {
  // A -99 in either coordinate means no map point: x = -99 with y = 12 goes straight to the call
  // below. That call is also the fallback when the document's ShowMapNotice returns false.
  if (x != -99.0f && y != -99.0f && Document().ShowMapNotice(body, title, x, y)) return;
  // Mode 0 leaves an open map-input prompt in place.
  ShowMapNotice(body, title, -99, -99, 0);
}
