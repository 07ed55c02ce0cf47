/*
 * Checks that waiting in steps of EventWait costs little processor time yet still handles Qt
 * events promptly. One loop steps for 400 ms while looks and CPU time are counted; a zero timer
 * must then fire within five steps.
 */
#include "net/ui/event_wait.h"

#include <gtest/gtest.h>
#include <time.h>

#include <QApplication>
#include <QTimer>
#include <chrono>

namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "qor_net_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Only time this thread spends running counts, so sleeping adds nothing.
double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

TEST(EventWait, WaitsForAConditionWithoutSpinningAndSeesEventsAtOnce) {
  Application();
  // Nothing happens for a while: the wait sleeps between its looks.
  const auto start = std::chrono::steady_clock::now();
  const double cpu = ThreadCpuMilliseconds();
  qor::net::EventWait step;
  int looks = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(400)) {
    step.Next();
    ++looks;
  }
  EXPECT_LT(ThreadCpuMilliseconds() - cpu, 100.0) << "CPU time for 400 ms of waiting";
  // Over 400 ms, these bounds allow an average step of about 2 to 80 ms.
  EXPECT_LT(looks, 200) << "a look per tick, not a spin";
  EXPECT_GT(looks, 4) << "the condition is still looked at every tick";
  // An event that arrives is handled by the next step.
  bool fired = false;
  QTimer::singleShot(0, [&] { fired = true; });
  for (int i = 0; i < 5 && !fired; ++i) step.Next();
  EXPECT_TRUE(fired);
}

}  // namespace
