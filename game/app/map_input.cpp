// Map input of AI order data in the game: the shared controller answered by
// the game's view, document and map notice.
#include "game/app/map_input.h"

#include <QPushButton>

#include "game/app/game_view.h"
#include "game/app/map_input_accept.h"
#include "game/app/qor_app.h"
#include "game/view/qor_view.h"
#include "gui/map_notice.h"
#include "gui/small_dialogs.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_doc.h"

namespace qor {

// --- the state ---------------------------------------------------------------------------------------

std::unique_ptr<MapInputController> QorApp::MakeMapInputControl() {
  // Each hook looks up the view, document or notice when it is called and keeps no pointer to
  // them. It has to, because the QorApp constructor builds the controller while m_frame is still
  // null; a view fetched here would stay null for good.
  MapInputHooks hooks;
  hooks.document = [this] { return GetDocument(); };
  hooks.cancelToolModes = [this] {
    if (GameView* view = View()) view->CancelToolModes();
  };
  hooks.openNotice = [this](const std::string& prompt, const std::string& caption, int x, int y) {
    ShowMapNotice(prompt, caption, x, y, 1);
  };
  hooks.closeNotice = [this] { CloseMapInputNotice(); };
  hooks.enableNoticeOk = [this](bool enable) {
    // The notice may already be gone when the controller changes the OK state, so a null window is
    // skipped.
    if (CMessageBoxDialog* notice = MapInputWindow()) notice->OkButton()->setEnabled(enable);
  };
  hooks.refresh = [this] { RefreshActiveView(); };
  return std::make_unique<MapInputController>(m_mapInput, std::move(hooks));
}

const MapInputEntry& QorApp::MapInputStatus() const { return m_mapInputControl->Status(); }

bool QorApp::IsMapInputActive() const { return m_mapInputControl->IsActive(); }

bool QorApp::IsMapInputOKEnabled() const { return m_mapInputControl->IsOKEnabled(); }

bool QorApp::IsMapInputDragging() const { return m_mapInputControl->IsDragging(); }

bool QorApp::IsMapInputAwaitingClick() const { return m_mapInputControl->IsAwaitingClick(); }

bool QorApp::BeginMapInput(const std::string& dataName, const std::string& prompt, int kind, float limitX,
                           float limitY, float noticeX, float noticeY) {
  return m_mapInputControl->Begin(dataName, prompt, kind, limitX, limitY, noticeX, noticeY);
}

CMessageBoxDialog* QorApp::MapInputWindow() const {
  // m_mapInputNotice is a QPointer to QObject, so it turns null by itself when the box is
  // destroyed. The cast down is unchecked: nothing but a CMessageBoxDialog may be stored in that
  // member.
  return static_cast<CMessageBoxDialog*>(m_mapInputNotice.data());
}

void QorApp::CloseMapInputNotice() {
  // The pointer is taken out and the member cleared before the box is closed. Code that runs
  // during the closing and asks MapInputWindow() then gets null and does not close the same box
  // twice.
  CMessageBoxDialog* notice = MapInputWindow();
  m_mapInputNotice.clear();
  // The qualifier is needed: inside the class the plain name finds this member function, which
  // takes no argument.
  qor::CloseMapInputNotice(notice);
}

void QorApp::EnableMapInputOK(bool enable) { m_mapInputControl->EnableOK(enable); }

void QorApp::EndMapInput() { m_mapInputControl->End(); }

void QorApp::CancelMapInput() { EndMapInput(); }

void QorApp::AcceptMapInput(const std::string& text) { m_mapInputControl->Accept(text); }

bool QorApp::OnMapInputMouse(int event, float x, float y) { return m_mapInputControl->OnMouse(event, x, y); }

// --- drawing -------------------------------------------------------------------------------------------

void QorApp::DrawMapInput() { m_mapInputControl->Draw(); }

void QorApp::DrawMapInputGraphic(float x1, float y1, float x2, float y2, int kind, float size,
                                 float direction, const std::string& text) {
  // This overload has no highlight parameter and passes false; the one below differs only in
  // letting the caller choose.
  qor::DrawMapInputGraphic(GetDocument(), x1, y1, x2, y2, kind, size, direction, text, false);
}

void QorApp::DrawMapInputGraphic(float x1, float y1, float x2, float y2, int kind, float size, float angle,
                                 const std::string& name, bool highlight) {
  qor::DrawMapInputGraphic(GetDocument(), x1, y1, x2, y2, kind, size, angle, name, highlight);
}

// --- the view's selection for the model's windows -----------------------------------------------------

int QorApp::SelectTaskOrgInView(CHierarchyPlatoon* node, std::unique_ptr<CObject> group, bool centre) {
  CQorView* view = ActiveMapView();
  auto* list = dynamic_cast<CTaskOrgArray*>(group.get());
  // The test comes before the release, so on this early return `group` still owns the object and
  // deletes it.
  if (!view || !list) return 0;
  // Ownership moves from the CObject pointer to one of the derived type. `list` has no owner until
  // it is wrapped in the call below, so no return may be put between the two.
  group.release();
  // Stays 0, the same answer as a failed selection, unless SelectTaskOrg writes to it.
  int bit = 0;
  // Centred selections take their order from the tree (ApplyOrderToGroup),
  // so the mode does not apply it a second time.
  view->SelectTaskOrg(node, std::unique_ptr<CTaskOrgArray>(list), &bit, centre, centre);
  return bit;
}

int QorApp::ApplyOrderToGroup(int order, CObject* group) {
  CQorView* view = ActiveMapView();
  // The group is only borrowed here, unlike in SelectTaskOrgInView. A null group or one of another
  // type gives a null list, and the result is 0.
  auto* list = dynamic_cast<CTaskOrgArray*>(group);
  CQorDoc* doc = GetDocument();
  if (!view || !list || !doc) return 0;
  return doc->ApplyOrderToSelection(list, order, view->m_options.showVehicles, view->m_options.showPlatoons,
                                    view->m_options.showCompanies, 0, 0, -99.0f, -99.0f);
}

// The view is told the platoon's name, not given the pointer. Without a main window or a platoon
// nothing happens.
void QorApp::OnPlatoonPathChanged(const CHierarchyPlatoon* platoon) {
  if (GameView* view = View(); view && platoon) view->OnPlatoonPathChanged(platoon->m_name);
}

// The map notice's OK in input mode: the entered datum goes to the AI order
// being placed, as the instruction box's OK does.
void AcceptMapInputFromNotice(QorApp& app, const std::string& text) { app.AcceptMapInput(text); }

}  // namespace qor
