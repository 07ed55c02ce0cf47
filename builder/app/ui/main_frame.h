#pragma once

#include <QIcon>
#include <functional>
#include <memory>
#include <vector>

#include "gui/tool_bar_frame.h"

class CQorsmithApp;
class CQorsmithView;

namespace qor {

// The builder's status panes: the message pane, then the keyboard-lock
// indicators or, with "[no clock dialog]", the clock panes.
StatusPaneIds BuilderStatusPaneIds();
// The Vantage Suite's small window icon (icon 290).
QIcon VantageSuiteIcon();

}  // namespace qor

// The builder's main window: the map view in the middle, one toolbar whose
// set follows the view's tool mode (and the Vantage Suite set in that
// mode), and the status bar. An ordinary maximised top-level window with
// the desktop's title bar.
class CMainFrame : public qor::ToolBarFrame {
 public:
  explicit CMainFrame(CQorsmithApp& app);
  ~CMainFrame() override;

  // The toolbar on the base set of mode 0 (before the mode is known), the
  // status bar and the central view. A missing strip leaves the toolbar
  // without pictures (the missing-files report names it); never false for
  // that.
  bool Create();
  // The menu bar of a mode (128, 289 or 290).
  void InstallModeMenu(int menuId);
  int MenuId() const { return m_menuId; }

  // Switches the toolbar to a tool mode's set (0, 1, 2, 4 or 8; the Vantage
  // Suite set for mode 0 in that mode): false, the toolbar left as it was,
  // for another mode, a strip that does not load or has no usable size.
  bool SetToolBarMode(int mode);
  // The sizes of a mode's set on the strip loaded last.
  bool ComputeToolbarSizes(int mode, QSize* button, QSize* image) const;

  // The map view in the middle.
  QWidget* View() const { return m_view; }
  CQorsmithView* MapView() const { return m_mapView; }

 protected:
  bool OnCloseRequested() override;
  void OnFileDropped(const std::string& path) override;

 private:
  CQorsmithApp& m_app;
  QWidget* m_view = nullptr;
  CQorsmithView* m_mapView = nullptr;
  int m_menuId = 128;
};
