#include "common/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace qor {
namespace {

// Holds each arriving thread until `count` have arrived, or a few seconds
// have passed (so that a broken pool fails the test instead of hanging it);
// true when all came.
class Gate {
 public:
  explicit Gate(int count) : m_count(count) {}
  bool ArriveAndWait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (++m_arrived == m_count) m_all.notify_all();
    return m_all.wait_for(lock, std::chrono::seconds(10), [this] { return m_arrived >= m_count; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_all;
  int m_count;
  int m_arrived = 0;
};

struct Case {
  int threads;
  int parts;
};

TEST(WorkerPool, RunsEveryPartOnceOnANamedThreadJobAfterJob) {
  for (const Case c : {Case{1, 0}, Case{1, 7}, Case{2, 1}, Case{3, 2}, Case{4, 100}, Case{8, 1000}}) {
    SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.parts << " parts");
    WorkerPool pool(c.threads);
    ASSERT_EQ(pool.Threads(), c.threads);
    // Jobs back to back: a thread late to wake for one must not run parts of
    // the next twice, nor miss it.
    for (int job = 0; job < 50; ++job) {
      std::vector<std::atomic<int>> runs(size_t(c.parts));
      std::atomic<bool> badWorker{false};
      pool.Run(c.parts, [&](int part, int worker) {
        runs[size_t(part)].fetch_add(1);
        if (worker < 0 || worker >= c.threads) badWorker = true;
      });
      for (int k = 0; k < c.parts; ++k)
        ASSERT_EQ(runs[size_t(k)].load(), 1) << "job " << job << " part " << k;
      ASSERT_FALSE(badWorker);
    }
  }
}

TEST(WorkerPool, RunTakesTheCallerIntoTheJob) {
  constexpr int kThreads = 4;
  WorkerPool pool(kThreads);
  // Every part waits for all the others: each of the four threads must hold
  // one, the caller's (worker 0) among them.
  Gate gate(kThreads);
  std::vector<std::thread::id> ranOn(kThreads);
  std::vector<int> workerOf(kThreads, -1);
  std::atomic<bool> allCame{true};
  pool.Run(kThreads, [&](int part, int worker) {
    ranOn[size_t(part)] = std::this_thread::get_id();
    workerOf[size_t(part)] = worker;
    if (!gate.ArriveAndWait()) allCame = false;
  });
  ASSERT_TRUE(allCame);
  int onCaller = 0;
  for (int k = 0; k < kThreads; ++k) {
    if (ranOn[size_t(k)] == std::this_thread::get_id()) {
      ++onCaller;
      EXPECT_EQ(workerOf[size_t(k)], 0);
    } else {
      EXPECT_GT(workerOf[size_t(k)], 0);
    }
  }
  EXPECT_EQ(onCaller, 1);
}

TEST(WorkerPool, StartedPartsRunOnThePoolWhileTheCallerWorks) {
  constexpr int kThreads = 3;
  WorkerPool pool(kThreads);
  // The parts can only finish once the caller, back from Start, has done its
  // own work; they must not run on the caller.
  std::mutex mutex;
  std::condition_variable changed;
  bool callerWorked = false;
  std::atomic<int> sawWork{0};
  std::atomic<bool> onCaller{false};
  const std::thread::id caller = std::this_thread::get_id();
  constexpr int kParts = 6;
  pool.Start(kParts, [&](int, int worker) {
    if (std::this_thread::get_id() == caller || worker == 0) onCaller = true;
    std::unique_lock<std::mutex> lock(mutex);
    if (changed.wait_for(lock, std::chrono::seconds(10), [&] { return callerWorked; })) ++sawWork;
  });
  {
    const std::lock_guard<std::mutex> lock(mutex);
    callerWorked = true;
  }
  changed.notify_all();
  pool.Wait();
  EXPECT_EQ(sawWork.load(), kParts);
  EXPECT_FALSE(onCaller);
  // The pool takes the next job once Wait has returned.
  std::atomic<int> ran{0};
  pool.Run(10, [&](int, int) { ++ran; });
  EXPECT_EQ(ran.load(), 10);
}

TEST(WorkerPool, AHelpingCallerTakesThePartsNoThreadHasBegun) {
  WorkerPool pool(2);
  // The pool's one thread is held in the first part it takes until the
  // caller has run a part: the others are left to the caller.
  std::mutex mutex;
  std::condition_variable changed;
  bool callerRan = false;
  constexpr int kParts = 8;
  std::vector<std::atomic<int>> runs(kParts);
  std::atomic<int> onCaller{0};
  std::atomic<bool> wrongName{false};
  const std::thread::id caller = std::this_thread::get_id();
  pool.Start(kParts, [&](int part, int worker) {
    ++runs[static_cast<size_t>(part)];
    const bool mine = std::this_thread::get_id() == caller;
    if (mine != (worker == 0)) wrongName = true;
    std::unique_lock<std::mutex> lock(mutex);
    if (mine) {
      ++onCaller;
      callerRan = true;
      changed.notify_all();
    } else {
      changed.wait_for(lock, std::chrono::seconds(10), [&] { return callerRan; });
    }
  });
  pool.HelpAndWait();
  for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
  EXPECT_GE(onCaller.load(), 1);
  EXPECT_FALSE(wrongName);
  // Nothing is left to help with once the job is done, and a pool of one
  // has run everything in Start.
  pool.HelpAndWait();
  WorkerPool alone(1);
  int ran = 0;
  alone.Start(3, [&](int, int) { ++ran; });
  alone.HelpAndWait();
  EXPECT_EQ(ran, 3);
}

TEST(WorkerPool, APoolOfOneRunsEverythingOnTheCallerBeforeReturning) {
  WorkerPool pool(1);
  EXPECT_EQ(pool.Threads(), 1);
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<int> order;
  bool elsewhere = false;
  auto part = [&](int k, int worker) {
    order.push_back(k);
    elsewhere = elsewhere || worker != 0 || std::this_thread::get_id() != caller;
  };
  pool.Run(3, part);
  pool.Start(3, part);
  // Start has run them already: nothing is left for Wait.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2}));
  pool.Wait();
  EXPECT_FALSE(elsewhere);
  EXPECT_EQ(WorkerPool(0).Threads(), 1);
}

TEST(WorkerPool, AJobOfNoPartsCallsNothingAndReturns) {
  for (const int threads : {1, 4}) {
    WorkerPool pool(threads);
    std::atomic<int> calls{0};
    pool.Run(0, [&](int, int) { ++calls; });
    pool.Start(0, [&](int, int) { ++calls; });
    pool.Wait();
    pool.Run(-3, [&](int, int) { ++calls; });
    EXPECT_EQ(calls.load(), 0) << threads << " threads";
    pool.Start(5, [&](int, int) { ++calls; });
    pool.Wait();
    EXPECT_EQ(calls.load(), 5) << threads << " threads";
  }
}

}  // namespace
}  // namespace qor
