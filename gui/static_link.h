#pragma once

#include <QLabel>
#include <cstdint>
#include <functional>
#include <string>

// A static control shown as a link: underlined text in the unvisited colour
// until a click opened its target, then in the visited colour for as long as
// the control lives. A click whose target does not open only beeps. An icon
// link keeps its picture as it is.
class CStaticLink : public QLabel {
 public:
  // Opens a target, true when it opened; beeps.
  using Opener = std::function<bool(const std::string& target)>;
  using Beeper = std::function<void()>;

  explicit CStaticLink(QWidget* parent = nullptr);

  // COLORREF values, 0x00BBGGRR.
  uint32_t m_unvisitedColour = 0xFF0000;  // blue
  uint32_t m_visitedColour = 0x800080;    // purple
  bool m_visited = false;
  // What a click opens; empty: the control's own text.
  std::string m_target;

  void SetOpener(Opener opener) { m_opener = std::move(opener); }
  void SetBeeper(Beeper beeper) { m_beeper = std::move(beeper); }
  // The click: opens the target, or beeps when it does not open.
  void OnClicked();
  // The colour the text is drawn in now (as a COLORREF).
  uint32_t CurrentColour() const { return m_visited ? m_visitedColour : m_unvisitedColour; }
  // A text link (not an icon) is drawn underlined in the current colour.
  bool IsTextLink() const { return pixmap().isNull(); }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void CtlColor();

  Opener m_opener;
  Beeper m_beeper;
};
