#pragma once

#include <QWidget>

struct CClockWnd;
class QLabel;

namespace qor {

// The small "Clock" window: game time, elapsed time, compression and weather,
// with the day phase. It shows the clock's values (CClockWnd) whenever the
// clock display is on and "[no clock dialog]" does not keep it away; it has
// no close box, and keys typed into it go to the map view.
class ClockWindow : public QWidget {
 public:
  explicit ClockWindow(QWidget* mainWindow);

  // Shown or hidden and filled from the clock's values; on showing it sits
  // with its bottom right corner on that of the main window's centre, and
  // stays there as the main window is maximised or resized until the player
  // moves it.
  void Sync(const CClockWnd& values);

  QString GameTimeText() const;
  QString ElapsedText() const;
  QString SpeedText() const;
  QString DayPhaseText() const;
  QString WeatherText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void PlaceAtViewCorner();

  QWidget* m_mainWindow;
  QLabel* m_gameTime;
  QLabel* m_elapsed;
  QLabel* m_speed;
  QLabel* m_dayPhase;
  QLabel* m_weather;
};

}  // namespace qor
