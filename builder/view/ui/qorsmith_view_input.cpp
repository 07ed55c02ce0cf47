// The builder view's mouse and keys: Qt's events converted to map points and
// keys for the window-free controller, and what the controller asks of the
// window (menus, the toolbar set, the status pane, scrolling).
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/main_frame.h"
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "gui/group_keys.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/popup_menu.h"

namespace {

// The view as the controller's window.
class ViewHost : public qor::BuilderInputHost {
 public:
  // Keeps references only and owns neither object. CreateInput passes the view and its menu runner
  // member, so both must outlive the host.
  ViewHost(CQorsmithView& view, const qor::MenuRunner& runner) : m_view(view), m_runner(runner) {}

  void RefreshView() override { m_view.RefreshView(false); }
  void SetToolBarMode(int mode) override {
    if (CMainFrame* frame = Frame()) frame->SetToolBarMode(mode);
  }
  void SetStatusText(const std::string& text) override {
    // Treats each byte of the text as one Latin-1 character, so UTF-8 text would show wrongly
    // beyond ASCII.
    if (CMainFrame* frame = Frame(); frame && frame->StatusBar())
      frame->StatusBar()->SetPaneText(0, QString::fromLatin1(text.c_str()));
  }
  int TrackMenu(const qor::PopupMenu& menu, int cx, int cy) override {
    // The controller works in viewport coordinates, while the menu is placed in screen
    // coordinates.
    const QPoint global = m_view.viewport()->mapToGlobal(QPoint(cx, cy));
    return qor::TrackCommandMenu(
        &m_view, menu, global, nullptr,
        [this](int id) {
          // The view's own rule comes first, and an item it enables is shown unchecked. Otherwise
          // the frame's table gives both states, and an id that neither knows gets the default
          // state.
          if (m_view.IsCommandEnabled(static_cast<unsigned>(id))) return qor::MenuCommandState{true, false};
          CMainFrame* frame = Frame();
          if (!frame || !frame->Commands().HasHandler(id)) return qor::MenuCommandState{};
          const qor::CommandTable::State s = frame->Commands().StateOf(id);
          return qor::MenuCommandState{s.enabled, s.checked};
        },
        m_runner);
  }
  void RunCommand(int id) override {
    // Picks and Escape go to the controller first; the frame's table runs only ids it did not
    // take.
    if (m_view.Input().RunPickOrEscape(id)) return;
    if (CMainFrame* frame = Frame()) frame->Commands().Run(id);
  }
  void Scroll(qor::ViewKey key) override {
    using V = qor::MapScrollView;
    switch (key) {
      case qor::ViewKey::kPageUp: m_view.OnVScroll(V::kScrollPageUp, 0); break;
      case qor::ViewKey::kPageDown: m_view.OnVScroll(V::kScrollPageDown, 0); break;
      case qor::ViewKey::kEnd:
        // End and Home move both axes, to the bottom right and top left corners; the other keys
        // move one.
        m_view.OnVScroll(V::kScrollBottom, 0);
        m_view.OnHScroll(V::kScrollBottom, 0);
        break;
      case qor::ViewKey::kHome:
        m_view.OnVScroll(V::kScrollTop, 0);
        m_view.OnHScroll(V::kScrollTop, 0);
        break;
      // The horizontal bar shares the vertical codes, so line up means left and line down means
      // right.
      case qor::ViewKey::kLeft: m_view.OnHScroll(V::kScrollLineUp, 0); break;
      case qor::ViewKey::kRight: m_view.OnHScroll(V::kScrollLineDown, 0); break;
      case qor::ViewKey::kUp: m_view.OnVScroll(V::kScrollLineUp, 0); break;
      case qor::ViewKey::kDown: m_view.OnVScroll(V::kScrollLineDown, 0); break;
      default: break;
    }
  }
  bool CenterOnMapPoint(float x, float y) override { return m_view.CenterOnMapPoint(x, y); }
  void RestyleUnits() override {
    m_view.ApplyIconStyleToUnits();
    m_view.ApplyIconSizeToUnits();
  }
  void ApplyViewProperties() override { m_view.ApplyViewProperties(); }
  Echelons GetEchelons() const override {
    const CQorsmithView::Options& o = m_view.m_options;
    // Filled by position, so the order here must match the members of Echelons.
    return {o.showVehicles, o.showPlatoons, o.showCompanies, o.showAIHelpMap};
  }

 private:
  // Looked up at each use, since the view's top-level window can change. The result is null when
  // that window is not a CMainFrame, so each caller tests it.
  CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(m_view.window()); }

  CQorsmithView& m_view;
  const qor::MenuRunner& m_runner;
};

qor::ViewKey ViewKeyOf(int key) {
  switch (key) {
    case Qt::Key_Tab: return qor::ViewKey::kTab;
    case Qt::Key_Space: return qor::ViewKey::kSpace;
    case Qt::Key_PageUp: return qor::ViewKey::kPageUp;
    case Qt::Key_PageDown: return qor::ViewKey::kPageDown;
    case Qt::Key_End: return qor::ViewKey::kEnd;
    case Qt::Key_Home: return qor::ViewKey::kHome;
    case Qt::Key_Left: return qor::ViewKey::kLeft;
    case Qt::Key_Right: return qor::ViewKey::kRight;
    case Qt::Key_Up: return qor::ViewKey::kUp;
    case Qt::Key_Down: return qor::ViewKey::kDown;
    case Qt::Key_Delete: return qor::ViewKey::kDelete;
    // Unlisted keys become kOther, which keyPressEvent leaves to the main window.
    default: return qor::ViewKey::kOther;
  }
}

}  // namespace

void CQorsmithView::CreateInput() {
  // The host must exist before the controller, which is given a reference to it. The controller
  // also works on the view's own m_tool, the state that drawing reads. Input() and IsViewBusy()
  // dereference m_input untested, so this must run before them.
  m_inputHost = std::make_unique<ViewHost>(*this, m_menuRunner);
  m_input = std::make_unique<qor::BuilderInput>(m_tool, *m_inputHost);
  // The status pane follows the cursor without a button held.
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

qor::BuilderInput& CQorsmithView::Input() {
  // Set at each access, so the controller follows a change of document, including to none, without
  // being told.
  m_input->SetDocument(GetBuilderDocument());
  return *m_input;
}

bool CQorsmithView::IsViewBusy() const {
  // Repeats the step of Input(), which is not const and cannot be called from here.
  m_input->SetDocument(GetBuilderDocument());
  return m_input->IsViewBusy();
}

void CQorsmithView::CancelToolModes() {
  // The controller forgets its scenario objects before the modes end. The overload taking a bool,
  // which the view commands call, does not do this by itself.
  Input().ForgetScenarioObjects();
  CancelToolModes(false);
}

bool CQorsmithView::RunPickOrEscape(int id) { return Input().RunPickOrEscape(id); }

bool CQorsmithView::ClientToMapPoint(int cx, int cy, bool shift, qor::MapPoint* out) const {
  CQorGameMap* map = GetMap();
  if (!map || !map->GetElevationMap() || !out) return false;
  // The upper bounds are exclusive: a viewport 800 wide accepts 0 to 799. The test matters because
  // Qt reports positions outside the widget while a button is held in a drag.
  if (cx < 0 || cy < 0 || cx >= viewport()->width() || cy >= viewport()->height()) return false;
  int px = 0, py = 0;
  // Scrolling is added before the conversion: client x 10 with a scroll of 200 becomes logical x
  // 210.
  LogicalToMapPixel(cx + GetScrollX(), cy + GetScrollY(), &px, &py);
  if (!qor::MakeMapPoint(map, px, py, out)) return false;
  // Filled in only on success, so a caller must not rely on them after false.
  out->cx = cx;
  out->cy = cy;
  out->shift = shift;
  return true;
}

// --- Qt's events -------------------------------------------------------------------------------------

void CQorsmithView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  qor::MapPoint p;
  const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
  bool handled = false;
  if (ClientToMapPoint(at.x(), at.y(), shift, &p)) {
    if (event->button() == Qt::LeftButton) handled = Input().OnLButtonDown(p);
    if (event->button() == Qt::RightButton) handled = Input().OnRButtonDown(p);
  }
  // The base class sees a press only if the point was off the map or the controller declined it.
  if (!handled) qor::MapScrollView::mousePressEvent(event);
}

void CQorsmithView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  qor::MapPoint p;
  const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
  const bool inside = ClientToMapPoint(at.x(), at.y(), shift, &p);
  bool handled = false;
  // A left release needs a valid map point, while a right release goes to the controller even
  // outside the map.
  if (event->button() == Qt::LeftButton && inside) handled = Input().OnLButtonUp(p);
  if (event->button() == Qt::RightButton) {
    // The suppressed menu and the blocked menu are decided before the point.
    p.cx = at.x();
    p.cy = at.y();
    handled = Input().OnRButtonUp(p);
  }
  if (!handled) qor::MapScrollView::mouseReleaseEvent(event);
}

void CQorsmithView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  qor::MapPoint p;
  if (event->button() == Qt::RightButton) {
    // Needs no map point, and the base class still gets the event afterwards; a left double click
    // on the map stops at the controller.
    Input().OnRButtonDblClk();
  } else if (event->button() == Qt::LeftButton && ClientToMapPoint(at.x(), at.y(), false, &p)) {
    Input().OnLButtonDblClk(p);
    return;
  }
  qor::MapScrollView::mouseDoubleClickEvent(event);
}

void CQorsmithView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  qor::MapPoint p;
  // The order matters: OnMouseMove runs only when the conversion has filled the point. Shift is
  // passed as false for moves.
  if (!ClientToMapPoint(at.x(), at.y(), false, &p) || !Input().OnMouseMove(p))
    qor::MapScrollView::mouseMoveEvent(event);
}

void CQorsmithView::keyPressEvent(QKeyEvent* event) {
  const int digit = qor::GroupDigitOfKey(*event);
  // Digit 0 is valid, so only a negative result means that the key is no group digit and falls to
  // ViewKeyOf.
  const qor::ViewKey key = digit >= 0 ? qor::ViewKey::kDigit : ViewKeyOf(event->key());
  if (key != qor::ViewKey::kOther &&
      Input().OnKeyDown(key, digit, (event->modifiers() & Qt::ShiftModifier) != 0)) {
    event->accept();
    return;
  }
  // Anything else may be the main window's accelerator.
  event->ignore();
}

bool CQorsmithView::event(QEvent* event) {
  // Delete reaches the view before the accelerator that shares it, so that
  // selected graphics go first and Edit > Delete runs after.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Requires exactly no modifiers, so Shift+Delete does not match. The controller's answer is
    // not used and the event still goes to the base class.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier)
      Input().OnKeyDown(qor::ViewKey::kDelete, -1, false);
  }
  return qor::MapScrollView::event(event);
}
