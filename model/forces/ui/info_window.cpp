/*
 * Gives information windows a common life: Create makes and counts the window, ShowInPlace
 * positions it, and Close, the user or the destructor ends it. Each of these endings takes back
 * the one count that Create added to openWindowCount. Close and OnUserClose clear m_window before
 * they call OnClosed, so a derived class already finds itself closed there.
 */
#include "model/forces/ui/info_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "common/app_services.h"
#include "model/forces/ui/main_shortcuts.h"

namespace qor {

InfoDialogWindow::InfoDialogWindow(QWidget* parent, std::function<void()> onClose)
    : QDialog(parent), m_onClose(std::move(onClose)) {
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void InfoDialogWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (auto onClose = std::move(m_onClose)) onClose();
}

void InfoDialogWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    QDialog::keyPressEvent(event);
    return;
  }
  // The map's keyboard commands keep working while the window is in front.
  if (HasApp()) App().ForwardKeyToView(event->key(), static_cast<int>(event->modifiers()));
  event->accept();
}

InfoWindowBase::~InfoWindowBase() {
  if (!m_window) return;
  // The callback holds `this`, so it is dropped before the window goes. OnClosed is not called
  // here: the derived part is already destroyed.
  m_window->Detach();
  if (HasApp()) --App().State().openWindowCount;
  delete m_window.data();
}

bool InfoWindowBase::Create(const QString& caption, const std::function<void(QDialog*)>& build) {
  if (m_window) return false;
  // m_window is set before `build` runs, so IsOpen and GetWindow already answer for the new window
  // inside it.
  m_window = new InfoDialogWindow(m_parent, [this] { OnUserClose(); });
  m_window->setWindowTitle(caption);
  RouteKeysThroughMainShortcuts(m_window, m_mainWindow);
  if (HasApp()) ++App().State().openWindowCount;
  build(m_window);
  return true;
}

void InfoWindowBase::ShowInPlace() {
  if (!m_window) return;
  m_window->adjustSize();
  // Left screen edge, bottom on the bottom of the view (or of the screen).
  int bottom = 0;
  if (m_parent && m_parent->isVisible()) {
    bottom = m_parent->mapToGlobal(QPoint(0, m_parent->height())).y();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    bottom = screen->availableGeometry().bottom();
  }
  // A bottom of 1000 and a frame 300 high give y = 700; a frame taller than the bottom is held at
  // 0 so that its title bar stays on the screen.
  m_window->move(0, std::max(0, bottom - m_window->frameGeometry().height()));
  m_window->show();
  m_window->raise();
}

void InfoWindowBase::Close() {
  if (!m_window) return;
  m_window->Detach();
  m_window->hide();
  // It may be inside one of its own handlers: it goes once that is over.
  m_window->deleteLater();
  m_window = nullptr;
  if (HasApp()) --App().State().openWindowCount;
  OnClosed();
}

// Reached from the window's own closeEvent, so the window is still on the call stack and is
// deleted later, not here.
void InfoWindowBase::OnUserClose() {
  if (!m_window) return;
  m_window->deleteLater();
  m_window = nullptr;
  if (HasApp()) --App().State().openWindowCount;
  OnClosed();
}

}  // namespace qor
