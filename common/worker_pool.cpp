/*
 * Hands out the numbered parts of one job to a fixed set of threads. Unless the parts run inline,
 * Run and Start publish the job under m_mutex and raise m_round; Serve notices the new round and
 * Share takes parts until none are left. The last part to finish releases Wait. A started job must
 * be waited for before the next, as both use the same counters.
 */
#include "common/worker_pool.h"

#include <algorithm>
#include <chrono>

namespace qor {

WorkerPool::WorkerPool(int threads) {
  // Worker 0 is the caller, so 4 threads means starting workers 1 to 3.
  for (int w = 1; w < std::max(threads, 1); ++w) m_threads.emplace_back([this, w] { Serve(w); });
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  for (std::thread& t : m_threads) t.join();
}

int WorkerPool::MachineCores() {
  // Asked once: the library reads the system's list of processors from a
  // file at every call, which cost a detection call more than its own
  // small work.
  static const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  return cores;
}

void WorkerPool::Run(int parts, const std::function<void(int part, int worker)>& part) {
  if (parts <= 0) return;
  if (m_threads.empty() || parts == 1) {
    for (int k = 0; k < parts; ++k) part(k, 0);
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_job = &part;
    m_parts = parts;
    m_next = 0;
    m_finished = 0;
    ++m_round;
  }
  m_wake.notify_all();
  Share(0);
  Wait();
}

void WorkerPool::Start(int parts, std::function<void(int part, int worker)> part) {
  if (parts <= 0) return;
  if (m_threads.empty()) {
    for (int k = 0; k < parts; ++k) part(k, 0);
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Kept in the pool because the caller's function may be gone before the parts run; Run can
    // point at its argument since it waits.
    m_started = std::move(part);
    m_job = &m_started;
    m_parts = parts;
    m_next = 0;
    m_finished = 0;
    ++m_round;
  }
  m_wake.notify_all();
}

template <class Ready>
bool WorkerPool::SpinFor(const Ready& ready) {
  // About the time a detection stage's caller takes between two jobs.
  constexpr auto kSpin = std::chrono::microseconds(250);
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (;;) {
    for (int k = 0; k < 64; ++k) {
      if (ready()) return true;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    if (std::chrono::steady_clock::now() >= until) return ready();
  }
}

void WorkerPool::Wait() {
  // Only saves a sleep: the result is ignored and the locked wait below decides.
  SpinFor([this] { return m_finished.load(std::memory_order_acquire) == m_parts; });
  std::unique_lock<std::mutex> lock(m_mutex);
  m_done.wait(lock, [this] { return m_finished == m_parts; });
  m_job = nullptr;
}

void WorkerPool::HelpAndWait() {
  if (!m_threads.empty()) Share(0);
  Wait();
}

void WorkerPool::Share(int worker) {
  for (;;) {
    int k = 0;
    const std::function<void(int, int)>* job = nullptr;
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      // A thread arriving late leaves here without touching m_job, which Wait may have cleared.
      if (m_next >= m_parts) return;
      k = m_next++;
      job = m_job;
    }
    (*job)(k, worker);
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Counted under the mutex Wait checks with, so the signal cannot fall between its check and
    // its sleep.
    if (++m_finished == m_parts) m_done.notify_one();
  }
}

void WorkerPool::Serve(int worker) {
  uint64_t seen = 0;
  for (;;) {
    SpinFor([&] { return m_round.load(std::memory_order_acquire) != seen; });
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [&] { return m_stopping || m_round != seen; });
      if (m_stopping) return;
      // Jumps to the newest round, so rounds slept through are not served one by one.
      seen = m_round;
    }
    Share(worker);
  }
}

}  // namespace qor
