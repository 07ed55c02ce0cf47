#pragma once

#include <functional>
#include <memory>

#include "common/worker_pool.h"

namespace qor {

// Work the main thread hands off while it goes on (freeing what a closed
// scenario held, building look-ups the next one will need), one job at a
// time on a thread of the job's own. Like the worker pool's parts, a job
// touches nothing but what it is handed: no window, no application service.
class BackgroundJob {
 public:
  BackgroundJob() = default;
  ~BackgroundJob() { Wait(); }
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  // Runs `job` on the job's thread and returns at once, after waiting for
  // the job started before, if any.
  void Start(std::function<void()> job) {
    Wait();
    // The thread is made for the first job: waiting on a job never started
    // (a map freed before any look-ups were built ahead) makes none.
    if (!m_pool) m_pool = std::make_unique<WorkerPool>(2);  // the caller and one thread of its own
    m_running = true;
    m_pool->Start(1, [job = std::move(job)](int, int) { job(); });
  }
  // Returns when the job started last has run.
  void Wait() {
    if (!m_running) return;
    m_pool->Wait();
    m_running = false;
  }
  bool IsRunning() const { return m_running; }

 private:
  std::unique_ptr<WorkerPool> m_pool;
  bool m_running = false;
};

}  // namespace qor
