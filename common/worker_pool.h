#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qor {

// A few threads that share the parts of one job at a time, the calling
// thread among them. A job's parts touch nothing but what the caller hands
// them: no window, no application service.
class WorkerPool {
 public:
  // `threads` in all, the caller's included; at least 1, which runs every
  // job on the caller's thread alone.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int Threads() const { return static_cast<int>(m_threads.size()) + 1; }
  // Runs part(k, worker) once for every k below `parts`, each on some
  // thread, and returns when all have run. `worker` names the thread
  // (0 .. Threads() - 1; 0 is the caller's), so a part may use what that
  // thread alone owns. A part must not throw. One job at a time.
  void Run(int parts, const std::function<void(int part, int worker)>& part);
  // The same on the pool's own threads alone (workers 1 and up), returning
  // at once, so that the caller may do other work meanwhile; Wait() returns
  // when every part has run. With no thread of its own the pool runs the
  // parts here, before returning.
  void Start(int parts, std::function<void(int part, int worker)> part);
  void Wait();
  // As Wait, the caller first taking, as worker 0, the parts of the started
  // job that no thread has begun: for a caller done with its own work.
  void HelpAndWait();

  // The processor cores this machine offers, at least 1.
  static int MachineCores();

 private:
  void Serve(int worker);
  // Spins for a short while until `ready` holds, true if it came to: a
  // caller handing out jobs back to back starts the next within a fraction
  // of a millisecond, sooner than a sleeping thread wakes on a loaded
  // machine.
  template <class Ready>
  static bool SpinFor(const Ready& ready);
  // Takes parts of the job under way until none are left.
  void Share(int worker);

  std::vector<std::thread> m_threads;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_done;
  // The job under way, read by each thread once it is woken.
  const std::function<void(int, int)>* m_job = nullptr;
  std::function<void(int, int)> m_started;  // a job Start() was given
  int m_parts = 0;
  int m_next = 0;  // the next part to hand out
  // Written under the mutex; read without it while a thread spins.
  std::atomic<int> m_finished = 0;    // parts run to their end
  std::atomic<uint64_t> m_round = 0;  // counts jobs, so a thread takes each once
  bool m_stopping = false;
};

}  // namespace qor
