/*
 * Keeps a label's font and palette in step with its visited flag right before it paints, and turns
 * a left-button release inside the widget into an attempt to open the target. The attempt goes to
 * the installed opener, or without one to the application's services. Success sets the flag and
 * repaints.
 */
#include "gui/static_link.h"

#include <QApplication>
#include <QMouseEvent>

#include "common/app_services.h"

namespace {

// The low byte is red, so 0xFF0000 becomes QColor(0, 0, 255), blue.
QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

CStaticLink::CStaticLink(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  setTextFormat(Qt::PlainText);
}

void CStaticLink::CtlColor() {
  if (!IsTextLink()) return;
  QFont f = font();
  // This runs inside paintEvent, and setting a font or palette asks for another paint, so
  // unchanged values are left alone.
  if (!f.underline()) {
    f.setUnderline(true);
    setFont(f);
  }
  QPalette p = palette();
  const QColor colour = FromColorRef(CurrentColour());
  if (p.color(QPalette::WindowText) != colour) {
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
  }
}

void CStaticLink::paintEvent(QPaintEvent* event) {
  CtlColor();
  QLabel::paintEvent(event);
}

void CStaticLink::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    OnClicked();
    return;
  }
  QLabel::mouseReleaseEvent(event);
}

void CStaticLink::OnClicked() {
  // The text is stored on the first click, so later label changes do not alter what opens.
  if (m_target.empty()) m_target = text().toLatin1().toStdString();
  bool opened = false;
  if (m_opener) {
    opened = m_opener(m_target);
  } else if (qor::HasApp()) {
    opened = qor::App().OpenAddress(m_target);
  }
  if (!opened) {
    if (m_beeper) {
      m_beeper();
    } else {
      QApplication::beep();
    }
    return;
  }
  m_visited = true;
  CtlColor();
  update();
}
