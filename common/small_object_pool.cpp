#include "common/small_object_pool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace qor {

namespace {

constexpr std::size_t kClasses = SmallObjectPool::kMaxBlock / SmallObjectPool::kGranule;
// A chunk serves one size: a few hundred blocks, small enough that a size
// used by a handful of objects holds little.
constexpr std::size_t kChunkBytes = 32 * 1024;

// A block given back holds the link to the next one.
struct Link {
  Link* next;
};

// Held for a few instructions: a spin, giving the core away while another
// thread holds it.
class SpinLock {
 public:
  void lock() {
    while (m_held.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
  }
  void unlock() { m_held.clear(std::memory_order_release); }

 private:
  std::atomic_flag m_held;
};

struct Pool {
  SpinLock lock;
  // Per size class: blocks given back, and the unused rest of the newest chunk.
  Link* freeList[kClasses] = {};
  std::byte* next[kClasses] = {};
  std::byte* end[kClasses] = {};
  // Every chunk, kept for the program's life: objects outlive any owner the
  // pool could have (static ones are freed during the program's exit).
  std::vector<std::byte*> chunks;
};

// Never destroyed, for the same reason.
Pool& ThePool() {
  static Pool* const pool = new Pool;
  return *pool;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / SmallObjectPool::kGranule; }

}  // namespace

void* SmallObjectPool::AllocateBlock(std::size_t size) {
  const std::size_t c = ClassOf(size);
  const std::size_t block = (c + 1) * kGranule;
  Pool& pool = ThePool();
  std::lock_guard<SpinLock> guard(pool.lock);
  if (Link* b = pool.freeList[c]) {
    pool.freeList[c] = b->next;
    return b;
  }
  if (static_cast<std::size_t>(pool.end[c] - pool.next[c]) < block) {
    // Aligned as the general allocator aligns (16), as are the block sizes.
    auto* chunk = static_cast<std::byte*>(::operator new(kChunkBytes));
    pool.chunks.push_back(chunk);
    pool.next[c] = chunk;
    pool.end[c] = chunk + kChunkBytes - kChunkBytes % block;
  }
  void* p = pool.next[c];
  pool.next[c] += block;
  return p;
}

void SmallObjectPool::FreeBlock(void* p, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  Pool& pool = ThePool();
  std::lock_guard<SpinLock> guard(pool.lock);
  auto* b = static_cast<Link*>(p);
  b->next = pool.freeList[c];
  pool.freeList[c] = b;
}

}  // namespace qor
