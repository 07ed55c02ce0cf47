#include "game/windows/data_tip_wnd.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTimerEvent>
#include <QToolTip>

#include "common/byte_string.h"

namespace {

COLORREF ToColorRef(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Shared by every tip of the program: the key watch, how many tips exist
// and the one shown.
int g_instances = 0;
CDataTipWnd* g_current = nullptr;

}  // namespace

// Any key, whatever window of the program has the focus, hides the tip
// shown; the key itself goes on as usual.
class CDataTipWnd::KeyWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && g_current && g_current->m_valid)
      g_current->Hide();
    return QObject::eventFilter(watched, event);
  }
};

namespace {
QObject* g_keyWatch = nullptr;
}  // namespace

CDataTipWnd::CDataTipWnd()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  // While shown the tip holds the mouse: every move comes to it.
  setMouseTracking(true);
  setFont(QToolTip::font());
  m_background = ToColorRef(QToolTip::palette().color(QPalette::ToolTipBase));
  if (!g_keyWatch && qApp) {
    g_keyWatch = new KeyWatch;
    qApp->installEventFilter(g_keyWatch);
  }
  ++g_instances;
}

CDataTipWnd::~CDataTipWnd() {
  if (g_current == this) g_current = nullptr;
  if (--g_instances == 0 && g_keyWatch) {
    if (qApp) qApp->removeEventFilter(g_keyWatch);
    delete g_keyWatch;
    g_keyWatch = nullptr;
  }
}

CDataTipWnd* CDataTipWnd::Current() { return g_current; }

bool CDataTipWnd::Create(QWidget* parent) {
  m_parent = parent;
  if (m_exists) DestroyWindow();
  // A top-level tool tip window of its own, hidden until a tip shows.
  setGeometry(0, 0, 10, 10);
  hide();
  m_valid = parent != nullptr;
  m_exists = true;
  return m_valid;
}

bool CDataTipWnd::DestroyWindow() {
  if (!m_exists) return false;
  m_timer.stop();
  m_exists = false;
  if (g_current == this) g_current = nullptr;
  if (QWidget::mouseGrabber() == this) releaseMouse();
  hide();
  m_valid = false;
  return true;
}

void CDataTipWnd::SetTip(QPoint clientPoint, const std::string& text) {
  if (!m_enabled || !m_parent || !m_valid) return;
  if (!m_parent->rect().contains(clientPoint)) return;
  const QPoint screen = m_parent->mapToGlobal(clientPoint);
  if (screen == m_point) return;
  m_text = text;
  m_point = screen;
  m_timer.start(kRestMs, this);
}

void CDataTipWnd::OnViewMouseMove(QPoint clientPoint, const std::string& text, COLORREF colour, bool show) {
  if (!show) {
    Hide();
    return;
  }
  m_background = colour;
  SetTip(clientPoint, text);
}

void CDataTipWnd::Hide() {
  if (!m_valid) return;
  hide();
  m_timer.stop();
  if (QWidget::mouseGrabber() == this) releaseMouse();
  if (g_current == this) g_current = nullptr;
}

void CDataTipWnd::Show() {
  if (!m_valid) return;
  if (g_current) g_current->Hide();
  const QString text = QString::fromStdString(qor::ToUtf8(m_text));
  const QFontMetrics metrics(font());
  const int cx = metrics.horizontalAdvance(text);
  const int cy = metrics.height();
  // The text's box, grown by 4 left and right and 2 above and below, moved
  // by the offsets from the cursor.
  QRect r(QPoint(m_point.x() - 4, m_point.y() - 2), QSize(cx + 8, cy + 4));
  r.translate(m_offsetX, m_offsetY);
  setGeometry(r);
  show();
  raise();
  grabMouse();
  m_hover = QRect(QPoint(m_point.x() - 2, m_point.y() - 2), QSize(4, 4));
  g_current = this;
}

void CDataTipWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor back = ToQColor(m_background);
  const QColor ink = QToolTip::palette().color(QPalette::ToolTipText);
  painter.fillRect(rect(), back);
  painter.setPen(ink);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setFont(font());
  const QString text = QString::fromStdString(qor::ToUtf8(m_text));
  const QFontMetrics metrics(font());
  const int x = width() / 2 - metrics.horizontalAdvance(text) / 2;
  painter.drawText(x, 1 + metrics.ascent(), text);
}

void CDataTipWnd::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  const QPoint screen = event->globalPosition().toPoint();
  if (m_valid && !m_hover.contains(screen)) Hide();
}

void CDataTipWnd::mousePressEvent(QMouseEvent* event) {
  // The shown tip holds the mouse, so the press comes here: it hides the tip
  // and goes on to the view it was aimed at, so that no click is lost.
  event->accept();
  Hide();
  if (!m_parent) return;
  const QPointF global = event->globalPosition();
  const QPointF local = m_parent->mapFromGlobal(global);
  if (!m_parent->rect().contains(local.toPoint())) return;
  QMouseEvent press(event->type(), local, global, event->button(), event->buttons(), event->modifiers());
  QApplication::sendEvent(m_parent, &press);
}

void CDataTipWnd::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_timer.timerId()) {
    QWidget::timerEvent(event);
    return;
  }
  m_timer.stop();
  // A menu opened while the mouse rested keeps the tip away.
  if (QApplication::activePopupWidget()) return;
  const QPoint cursor = m_cursorSource ? m_cursorSource() : QCursor::pos();
  if (cursor == m_point) Show();
}
