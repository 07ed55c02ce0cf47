#include "model/forces/ui/main_shortcuts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace qor {
namespace {

// Watches the application's key presses for those of one window: a filter
// on the application sees a key before the focus widget of that window
// does, whichever widget it is.
class MainShortcutFilter : public QObject {
 public:
  MainShortcutFilter(QWidget* window, MainWindowLink link, std::function<bool()> allowed)
      : QObject(window), m_window(window), m_link(std::move(link)), m_allowed(std::move(allowed)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !m_window || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != m_window && !m_window->isAncestorOf(widget)) return false;
    // A key the focus widget ignored climbs to its parents and is offered
    // again: it was no shortcut then and is none now.
    auto* key = static_cast<QKeyEvent*>(event);
    if (m_allowed && !m_allowed()) return false;
    return m_link.TranslateShortcut(key->key(), static_cast<int>(key->modifiers()));
  }

 private:
  QPointer<QWidget> m_window;
  MainWindowLink m_link;
  std::function<bool()> m_allowed;
};

}  // namespace

void RouteKeysThroughMainShortcuts(QWidget* window, MainWindowLink link, std::function<bool()> allowed) {
  if (window == nullptr || !link.translateShortcut || QCoreApplication::instance() == nullptr) return;
  // Parented to the window: it leaves the application's filters with it.
  QCoreApplication::instance()->installEventFilter(
      new MainShortcutFilter(window, std::move(link), std::move(allowed)));
}

}  // namespace qor
