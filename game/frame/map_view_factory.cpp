// The main window's central view. Until the map view exists this is a plain
// widget of the main window's client size that says there is nothing to
// select, scroll or store; the map view replaces this function's body with
// its own view.
#include <QWidget>

#include "game/app/game_view.h"

namespace qor {

namespace {

class EmptyView : public GameView {
 public:
  explicit EmptyView(QWidget* parent) : m_widget(new QWidget(parent)) {
    m_widget->setObjectName("mapView");
    m_widget->setAutoFillBackground(true);
    QPalette palette = m_widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    m_widget->setPalette(palette);
    m_widget->setMinimumSize(64, 64);
    m_widget->setFocusPolicy(Qt::StrongFocus);
  }
  ~EmptyView() override { delete m_widget; }

  QWidget* Widget() override { return m_widget; }
  void LoadViewProperties() override {}
  bool IsToolModeIdle() override { return true; }
  void CancelToolModes() override {}
  void ClearGroupSelection() override {}
  void StoreViewSettings() override {}
  void Refresh() override { m_widget->update(); }
  std::string StatusText() override { return std::string(); }
  void GetSelectedUnit(int* index, int* plan, int* side) override { *index = *plan = *side = -99; }
  void OnSelectedPathAdvanced() override {}
  void RefreshSelectedPath() override {}
  void TakeSideLists(CUnitRefArray*, CUnitRefArray*) override {}
  void DropSelectedUnit() override {}
  bool GetScrollState(ScrollState*) override { return false; }
  void ScrollLine(int, int) override {}

 private:
  QWidget* m_widget;
};

}  // namespace

std::unique_ptr<GameView> MakeMapView(QorApp& app, QWidget* parent) {
  return std::make_unique<EmptyView>(parent);
}

}  // namespace qor
