// The main window's central view: the map view, behind the interface the
// application, its idle step and the real-time loop use.
#include <QPointer>
#include <QScrollBar>

#include "game/app/game_view.h"
#include "game/view/qor_view.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_doc.h"

namespace qor {

namespace {

// Adapts CQorView to GameView, mostly by forwarding, and keeps the path-edit and selection fields
// of the view's m_tool consistent. Apart from the destructor, its methods use the view without a
// null test, so they need a living widget.
class MapView : public GameView {
 public:
  explicit MapView(QWidget* parent) : m_view(new CQorView(parent)) { m_view->setObjectName("mapView"); }
  // A parent widget may already have destroyed the view; the QPointer is then null and the delete
  // does nothing.
  ~MapView() override { delete m_view.data(); }

  QWidget* Widget() override { return m_view; }
  void LoadViewProperties() override {
    m_view->LoadViewProperties();
    m_view->ApplyViewProperties();
  }
  bool IsToolModeIdle() override { return !m_view->m_tool.IsBusy(); }
  void CancelToolModes() override { m_view->CancelToolModes(); }
  // The flag and the list are cleared together, so neither can claim a selection the other lacks.
  void ClearGroupSelection() override {
    m_view->m_tool.unitsSelected = false;
    m_view->m_tool.selection.reset();
    m_view->RefreshView(false);
  }
  void StoreViewSettings() override { m_view->StoreViewSettings(false); }
  void Refresh() override { m_view->RefreshView(false); }
  std::string StatusText() override {
    // Without a mission the pane has no map position to tell: the last one
    // would stand over the title picture.
    return m_view->GetMap() ? m_view->StatusText() : std::string();
  }
  void RegisterCommands(CommandTable& commands) override { m_view->RegisterMainMenuCommands(commands); }
  void GetSelectedUnit(int* index, int* plan, int* side) override {
    const ViewToolState& t = m_view->m_tool;
    // Only a unit's path edit counts as a selected unit; otherwise all three outputs become -99.
    if (t.pathEdit && t.pathUnit != -99) {
      *index = t.pathUnit;
      *plan = t.pathPlan;
      *side = t.pathSide;
      return;
    }
    *index = *plan = *side = -99;
  }
  void OnSelectedPathAdvanced() override {
    m_view->m_tool.nodeDrag = false;
    m_view->m_tool.nodeAppend = false;
  }
  void RefreshSelectedPath() override {}
  void TakeSideLists(CUnitRefArray*, CUnitRefArray*) override {}
  // Resetting pathUnit is enough for GetSelectedUnit to report none. The call at the end also does
  // the redraw.
  void DropSelectedUnit() override {
    m_view->m_tool.pathUnit = -99;
    m_view->m_tool.workingPath.reset();
    ClearGroupSelection();
  }
  void OnPlatoonPathChanged(const std::string& platoon) override {
    ViewToolState& t = m_view->m_tool;
    if (!platoon.empty() && t.pathPlatoon == platoon) {
      // Node indexes taken from the old path may not fit the new one, so a running drag or append
      // is dropped.
      t.nodeDrag = t.nodeAppend = false;
      t.dragNodeIndex = t.appendNodeIndex = -99;
      CQorDoc* doc = m_view->GetDocument();
      const CNodeArray* path = doc ? doc->FindNodePlatoon(platoon) : nullptr;
      // Works on a copy, so edits to it do not reach the document's path; no path gives null.
      t.workingPath = path ? std::make_unique<CNodeArray>(*path) : nullptr;
    }
    m_view->RefreshView(false);
  }
  bool GetScrollState(ScrollState* out) override {
    if (!m_view->GetMap()) return false;
    const QScrollBar* h = m_view->horizontalScrollBar();
    const QScrollBar* v = m_view->verticalScrollBar();
    *out = {h->value(), v->value(), h->minimum(), h->maximum(), v->minimum(), v->maximum()};
    return true;
  }
  // Only the sign counts: dx of -7 moves one single step left, just like -1, and 0 leaves that
  // axis alone.
  void ScrollLine(int dx, int dy) override {
    if (dx)
      m_view->horizontalScrollBar()->triggerAction(dx < 0 ? QAbstractSlider::SliderSingleStepSub
                                                          : QAbstractSlider::SliderSingleStepAdd);
    if (dy)
      m_view->verticalScrollBar()->triggerAction(dy < 0 ? QAbstractSlider::SliderSingleStepSub
                                                        : QAbstractSlider::SliderSingleStepAdd);
  }

 private:
  QPointer<CQorView> m_view;
};

}  // namespace

std::unique_ptr<GameView> MakeMapView(QorApp&, QWidget* parent) { return std::make_unique<MapView>(parent); }

}  // namespace qor
