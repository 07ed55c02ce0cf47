#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <functional>

class QWidget;

namespace qor {

// Keeps a top-level window placed against the main window. The main window
// is shown maximised, but a window manager maximises it when it gets round to
// it, after windows placed at start-up took their places against the smaller
// window: so `place` runs when the window is shown and again whenever the
// main window or its map view changes size or moves, until the player moves
// the window himself (a move not made here). Showing the window again places
// it afresh.
class PlacementKeeper : public QObject {
 public:
  PlacementKeeper(QWidget* window, QWidget* mainWindow, std::function<void()> place);

  // Places the window now (it follows the main window again).
  void Place();
  bool IsFollowing() const { return !m_moved; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Watch(QWidget* widget);

  QPointer<QWidget> m_window;
  QPointer<QWidget> m_mainWindow;
  QPointer<QWidget> m_view;
  std::function<void()> m_place;
  QPoint m_placedAt;
  bool m_placing = false;
  bool m_moved = false;
};

// The point at which a window of that frame size stands centred on `owner`,
// in global coordinates.
QPoint CentredOn(const QWidget* owner, QSize frame);

}  // namespace qor
