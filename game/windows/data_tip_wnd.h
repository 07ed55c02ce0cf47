#pragma once

#include <QBasicTimer>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <string>

#include "display/gdi_types.h"

// The small pop-up that names what lies under the cursor on the map once
// the mouse has rested there for half a second. The map view owns one and
// feeds it on every mouse move; the tip hides itself when the mouse leaves
// the spot where it appeared, a button is pressed or any key is touched. A
// press on a shown tip goes on to the view; the view's own presses cancel a
// pending tip.
class CDataTipWnd : public QWidget {
 public:
  static constexpr int kRestMs = 500;
  static constexpr int kDefaultOffsetX = 10;
  static constexpr int kDefaultOffsetY = 5;

  CDataTipWnd();
  ~CDataTipWnd() override;
  CDataTipWnd(const CDataTipWnd&) = delete;
  CDataTipWnd& operator=(const CDataTipWnd&) = delete;

  // Takes the parent (the view) whose client points the tip is given and
  // readies the hidden window. True when the window can be shown.
  virtual bool Create(QWidget* parent);
  // Kills the rest timer and lets the window go; false when there was none.
  bool DestroyWindow();

  // Starts (or restarts) the rest at a client point of the parent with the
  // text to show; the same point leaves a pending or shown tip as it is.
  void SetTip(QPoint clientPoint, const std::string& text);
  void Hide();

  // The view's mouse move over the map: with `show` the tip's colour and
  // text at the cursor; without, the tip hides (cursor off the map, only the
  // position text, the option off, a drag, a tool mode or a menu block).
  void OnViewMouseMove(QPoint clientPoint, const std::string& text, COLORREF colour, bool show);

  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool IsEnabled() const { return m_enabled; }
  void SetBackground(COLORREF colour) { m_background = colour; }
  COLORREF GetBackground() const { return m_background; }
  void SetOffsets(int x, int y) {
    m_offsetX = x;
    m_offsetY = y;
  }
  int OffsetX() const { return m_offsetX; }
  int OffsetY() const { return m_offsetY; }

  // Where the cursor is read when the rest ends (screen coordinates); tests
  // set it.
  void SetCursorSource(std::function<QPoint()> source) { m_cursorSource = std::move(source); }

  const std::string& Text() const { return m_text; }
  QPoint StoredPoint() const { return m_point; }
  QRect HoverRect() const { return m_hover; }
  bool IsPending() const { return m_timer.isActive(); }
  bool IsShown() const { return m_valid && isVisible(); }
  // The tip shown now in this program; null when none.
  static CDataTipWnd* Current();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  class KeyWatch;
  void Show();

  QRect m_hover;
  COLORREF m_background = 0;
  bool m_exists = false;
  QPointer<QWidget> m_parent;
  std::string m_text;
  int m_offsetX = kDefaultOffsetX;
  int m_offsetY = kDefaultOffsetY;
  QPoint m_point{0, 0};
  bool m_valid = false;
  bool m_enabled = false;
  QBasicTimer m_timer;
  std::function<QPoint()> m_cursorSource;
};
