/*
 * Ties a window's position to the main window through Qt event filters. Show and main-window
 * events lead to Place, which runs the callback and records where the window ended up; the
 * window's own Move events are checked against that record to spot a move by the player.
 */
#include "gui/window_placement.h"

#include <QEvent>
#include <QMainWindow>
#include <QWidget>

namespace qor {

PlacementKeeper::PlacementKeeper(QWidget* window, QWidget* mainWindow, std::function<void()> place)
    : QObject(window), m_window(window), m_mainWindow(mainWindow), m_place(std::move(place)) {
  if (m_window) m_window->installEventFilter(this);
  Watch(m_mainWindow);
  // The map view's corner moves when bars come and go as well.
  if (auto* frame = qobject_cast<QMainWindow*>(mainWindow)) {
    m_view = frame->centralWidget();
    Watch(m_view);
  }
}

void PlacementKeeper::Watch(QWidget* widget) {
  if (widget) widget->installEventFilter(this);
}

void PlacementKeeper::Place() {
  if (!m_window || !m_place || m_placing) return;
  m_placing = true;
  m_place();
  m_placing = false;
  // Recorded so that a Move event arriving after m_placing is cleared, but showing this same
  // position, is not taken for the player's.
  m_placedAt = m_window->pos();
  m_moved = false;
}

bool PlacementKeeper::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == m_window) {
    if (type == QEvent::Show) {
      Place();
    } else if (type == QEvent::Move && !m_placing && m_window->isVisible() && m_window->pos() != m_placedAt) {
      m_moved = true;
    }
  } else if ((watched == m_mainWindow || watched == m_view) &&
             (type == QEvent::Resize || type == QEvent::Move || type == QEvent::WindowStateChange)) {
    if (m_window && m_window->isVisible() && !m_moved) Place();
  }
  return QObject::eventFilter(watched, event);
}

QPoint CentredOn(const QWidget* owner, QSize frame) {
  if (!owner) return {};
  const QPoint origin = owner->mapToGlobal(QPoint(0, 0));
  // An owner 1000 wide and a frame 400 wide give an offset of 300; a frame of 1400 gives -200 and
  // overhangs both sides.
  return origin + QPoint((owner->width() - frame.width()) / 2, (owner->height() - frame.height()) / 2);
}

}  // namespace qor
