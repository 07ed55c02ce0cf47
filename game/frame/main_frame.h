#pragma once

#include <QSize>
#include <memory>
#include <vector>

#include "gui/command_table.h"
#include "gui/tool_bar_frame.h"

class QToolBar;
class QMenu;

namespace qor {

class CGameStatusBar;
class ClockWindow;
class GameView;
class QorApp;

// The game's main window: the map view in the middle, a toolbar whose
// buttons follow the view's tool mode (pictures from bitmap strips named by
// "setup.txt") and the status bar. An ordinary maximised top-level window
// with the desktop's own title bar.
class CMainFrame : public ToolBarFrame {
 public:
  enum ToolBarMode { kBase = 0, kPathEdit = 1, kFireMission = 2, kOrders = 4 };

  explicit CMainFrame(QorApp& app);
  ~CMainFrame() override;

  // Builds the toolbar (base set) and the status bar; false when the base
  // toolbar bitmap does not load or has no usable size.
  bool Create();

  // Button sets: command identifiers in order, 0 a separator. Modes other
  // than 1, 2 and 4 have the base set.
  static const std::vector<int>& ButtonSet(int mode);
  // Gives every toolbar command its text.
  static void NameCommands(CommandTable& commands);
  bool LoadToolbarBitmap(int mode);
  // Image size = (bitmap width / buttons, bitmap height), button = image +
  // (7, 6); false for a mode other than 0, 1, 2, 4, an empty bitmap or no
  // buttons.
  bool ComputeToolbarSizes(int mode, QSize* button, QSize* image) const;
  // The view's tool mode chooses the buttons; false (buttons kept, their
  // pictures gone) when the mode's bitmap does not load.
  bool SetToolBarMode(int mode);

  GameView* View() const { return m_view.get(); }
  ClockWindow* Clock() const { return m_clock.get(); }
  // A menu of the menu bar by its title, made at the end when missing.
  QMenu* Menu(const QString& title);

  // Status panes and the clock window brought up to date with the clock.
  void UpdateStatusPanes();
  void SyncClockWindow();

 protected:
  bool OnCloseRequested() override;
  void OnFileDropped(const std::string& path) override;

 private:
  void BuildMenus();

  QorApp& m_app;
  std::unique_ptr<GameView> m_view;
  std::unique_ptr<ClockWindow> m_clock;
};

}  // namespace qor
