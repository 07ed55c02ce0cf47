/*
 * Builds a small tool window of centred labels, copies the clock's texts into them on request and
 * sends key presses on to the main window. The labels are made once in the constructor; afterwards
 * Sync changes their texts and shows or hides the window. Placement runs apart from that:
 * PlacementKeeper is given a callback to PlaceAtViewCorner, which measures the main window's
 * central widget. The main window pointer serves as Qt parent, placement reference and destination
 * for keys.
 */
#include "gui/clock_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>

#include "common/scenario_clock.h"
#include "gui/small_dialogs.h"
#include "gui/window_placement.h"

namespace qor {

ClockWindow::ClockWindow(QWidget* mainWindow)
    : QWidget(mainWindow,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_mainWindow(mainWindow) {
  setWindowTitle("Clock");
  auto centred = [this](const QString& text) {
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    return label;
  };
  m_speed = new QLabel(this);
  m_dayPhase = centred("");
  m_gameTime = centred("");
  m_elapsed = centred("");
  m_weather = centred("");
  m_weather->setWordWrap(true);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 2, 4, 4);
  grid->setSpacing(1);
  grid->addWidget(m_speed, 0, 0);
  grid->addWidget(centred("GAME TIME:"), 0, 1);
  grid->addWidget(m_gameTime, 1, 0, 1, 3);
  grid->addWidget(m_dayPhase, 2, 0, 1, 3);
  grid->addWidget(centred("TIME ELAPSED:"), 3, 0, 1, 3);
  grid->addWidget(m_elapsed, 4, 0, 1, 3);
  grid->addWidget(m_weather, 5, 0, 1, 3);
  setFocusPolicy(Qt::NoFocus);
  // Owned by the window.
  new PlacementKeeper(this, mainWindow, [this] { PlaceAtViewCorner(); });
}

void ClockWindow::Sync(const CClockWnd& values) {
  if (!values.windowOpen) {
    if (isVisible()) hide();
    return;
  }
  // Writes a label only when its text differs, so a call with unchanged values leaves the labels
  // alone.
  auto set = [](QLabel* label, const std::string& text) {
    const QString t = QString::fromStdString(text);
    if (label->text() != t) label->setText(t);
  };
  set(m_gameTime, values.gameTimeText);
  set(m_elapsed, values.elapsedText);
  set(m_speed, values.speedText);
  set(m_dayPhase, values.dayPhaseText);
  set(m_weather, values.weatherText);
  if (!isVisible()) {
    // The size must fit the new texts before the window is placed, because PlaceAtViewCorner
    // subtracts the frame size from the corner.
    adjustSize();
    // Placed as it shows, and again as the main window settles.
    show();
  }
}

void ClockWindow::PlaceAtViewCorner() {
  auto* frame = qobject_cast<QMainWindow*>(m_mainWindow);
  QWidget* view = frame && frame->centralWidget() ? frame->centralWidget() : m_mainWindow;
  if (!view) return;
  // For a view of 800 by 600 at screen position (100, 50) the corner is (900, 650); a frame of 200
  // by 120 then goes to (700, 530).
  const QPoint corner = view->mapToGlobal(QPoint(view->width(), view->height()));
  move(corner - QPoint(frameGeometry().width(), frameGeometry().height()));
}

QString ClockWindow::GameTimeText() const { return m_gameTime->text(); }
QString ClockWindow::ElapsedText() const { return m_elapsed->text(); }
QString ClockWindow::SpeedText() const { return m_speed->text(); }
QString ClockWindow::DayPhaseText() const { return m_dayPhase->text(); }
QString ClockWindow::WeatherText() const { return m_weather->text(); }

void ClockWindow::keyPressEvent(QKeyEvent* event) {
  // The main window's shortcut keys come first.
  if (TranslateMainAccelerators(m_mainWindow, event)) return;
  // Keys belong to the map view: focus goes there and the key follows.
  auto* frame = qobject_cast<QMainWindow*>(m_mainWindow);
  QWidget* view = frame ? frame->centralWidget() : nullptr;
  if (!view) return QWidget::keyPressEvent(event);
  view->setFocus();
  // sendEvent delivers at once and does not take ownership, so a copy on the stack lives long
  // enough.
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                 static_cast<ushort>(event->count()));
  QApplication::sendEvent(view, &copy);
}

}  // namespace qor
