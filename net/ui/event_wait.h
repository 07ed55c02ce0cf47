#pragma once

#include <QTimer>

namespace qor::net {

// The step of a loop that waits for a condition while the window goes on:
// it sleeps until an event arrives, or a tick passes for a condition that
// changes with none (a peer's message read on another thread), and handles
// what came. A loop built on it costs nothing while nothing happens.
class EventWait {
 public:
  explicit EventWait(int tickMilliseconds = 20);
  void Next();

 private:
  QTimer m_tick;
};

}  // namespace qor::net
