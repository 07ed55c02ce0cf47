/*
 * Runs one blocking pass of the Qt event loop at a time, with a repeating timer as wake-up.
 */
#include "net/ui/event_wait.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace qor::net {

EventWait::EventWait(int tickMilliseconds) {
  m_tick.setInterval(tickMilliseconds);
  m_tick.start();
}

void EventWait::Next() {
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace qor::net
