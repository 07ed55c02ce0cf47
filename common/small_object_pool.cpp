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
// Blocks pass between a thread and the shared store this many at a time; a
// thread keeps at most twice as many free blocks of one size.
constexpr uint32_t kBatch = 32;

// A block given back holds the link to the next one; the first block of a
// batch in the shared store also links the next batch (every block holds
// two pointers: the smallest is 16 bytes).
struct Link {
  Link* next;
  Link* nextBatch;
};
static_assert(sizeof(Link) <= SmallObjectPool::kGranule);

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

// What every thread draws on, under the lock: blocks that threads gave
// back, and the chunks.
struct Shared {
  SpinLock lock;
  // Per size class: batches of kBatch blocks, and single blocks left by
  // threads that ended.
  Link* batches[kClasses] = {};
  Link* loose[kClasses] = {};
  // Every chunk, kept for the program's life: objects outlive any owner the
  // pool could have (static ones are freed during the program's exit).
  std::vector<std::byte*> chunks;
};

// Never destroyed, for the same reason.
Shared& TheShared() {
  static Shared* const shared = new Shared;
  return *shared;
}

// A thread's own blocks, taken without a lock: an atomic operation on every
// object made would cost more than making it (it waits for every store before
// it). Per size class: blocks given back, and the unused rest of a chunk.
struct Local {
  Link* free[kClasses] = {};
  uint32_t count[kClasses] = {};
  std::byte* next[kClasses] = {};
  std::byte* end[kClasses] = {};
};

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / SmallObjectPool::kGranule; }
std::size_t BlockOf(std::size_t c) { return (c + 1) * SmallObjectPool::kGranule; }

// A new chunk of blocks of class c; the caller holds the lock.
std::byte* NewChunk(Shared& shared) {
  // Aligned as the general allocator aligns (16), as are the block sizes.
  auto* chunk = static_cast<std::byte*>(::operator new(kChunkBytes));
  shared.chunks.push_back(chunk);
  return chunk;
}

// Whatever a thread holds goes to the shared store as single blocks when
// it ends; the caller holds the lock.
void GiveBackAll(Shared& shared, Local& local) {
  for (std::size_t c = 0; c < kClasses; ++c) {
    while (Link* b = local.free[c]) {
      local.free[c] = b->next;
      b->next = shared.loose[c];
      shared.loose[c] = b;
    }
    const std::size_t block = BlockOf(c);
    while (static_cast<std::size_t>(local.end[c] - local.next[c]) >= block) {
      auto* b = reinterpret_cast<Link*>(local.next[c]);
      local.next[c] += block;
      b->next = shared.loose[c];
      shared.loose[c] = b;
    }
    local.count[c] = 0;
  }
}

// The thread's blocks, reached through a plain pointer so that the common
// path reads one thread-local word; the owner below is made on the thread's
// first block and gives everything back when the thread ends.
[[gnu::tls_model("initial-exec")]] thread_local Local* t_local = nullptr;
[[gnu::tls_model("initial-exec")]] thread_local bool t_ended = false;

struct LocalOwner {
  Local local;
  ~LocalOwner() {
    t_local = nullptr;
    t_ended = true;
    Shared& shared = TheShared();
    std::lock_guard<SpinLock> guard(shared.lock);
    GiveBackAll(shared, local);
  }
};

// The thread's blocks; null once the thread is ending (its thread-local
// objects destroyed): what it makes and frees then goes through the lock.
Local* Attach() {
  if (t_local != nullptr) return t_local;
  if (t_ended) return nullptr;
  thread_local LocalOwner owner;
  t_local = &owner.local;
  return t_local;
}

// The next block of a free list is fetched while the one handed out is in
// use: the blocks of a list freed long ago are no longer in the cache, and
// following the links one miss after the other would cost more than the
// objects' own work.
void FetchAhead(const Link* b, std::size_t c) {
  if (b == nullptr) return;
  const auto* p = reinterpret_cast<const char*>(b);
  const std::size_t block = BlockOf(c);
  for (std::size_t at = 0; at < block; at += 64) __builtin_prefetch(p + at, 1);
}

void* TakeLocal(Local& local, std::size_t c) {
  if (Link* b = local.free[c]) {
    Link* next = b->next;
    local.free[c] = next;
    --local.count[c];
    FetchAhead(next, c);
    return b;
  }
  const std::size_t block = BlockOf(c);
  if (static_cast<std::size_t>(local.end[c] - local.next[c]) >= block) {
    void* p = local.next[c];
    local.next[c] += block;
    return p;
  }
  return nullptr;
}

// The thread has no block of class c: a batch from the shared store, else
// single blocks left there, else a new chunk.
void Refill(Local& local, std::size_t c) {
  Shared& shared = TheShared();
  std::lock_guard<SpinLock> guard(shared.lock);
  if (Link* batch = shared.batches[c]) {
    shared.batches[c] = batch->nextBatch;
    local.free[c] = batch;
    local.count[c] = kBatch;
    return;
  }
  if (shared.loose[c] != nullptr) {
    Link* b = shared.loose[c];
    uint32_t n = 1;
    while (n < kBatch && b->next != nullptr) {
      b = b->next;
      ++n;
    }
    local.free[c] = shared.loose[c];
    shared.loose[c] = b->next;
    b->next = nullptr;
    local.count[c] = n;
    return;
  }
  std::byte* chunk = NewChunk(shared);
  local.next[c] = chunk;
  local.end[c] = chunk + kChunkBytes - kChunkBytes % BlockOf(c);
}

// A thread holding 2 * kBatch free blocks of class c keeps the kBatch given
// back last (likely still in its cache) and hands the others on as a batch.
void Spill(Local& local, std::size_t c) {
  Link* last = local.free[c];
  for (uint32_t i = 1; i < kBatch; ++i) last = last->next;
  Link* batch = last->next;
  last->next = nullptr;
  local.count[c] -= kBatch;
  Shared& shared = TheShared();
  std::lock_guard<SpinLock> guard(shared.lock);
  batch->nextBatch = shared.batches[c];
  shared.batches[c] = batch;
}

// A thread that is ending: single blocks, under the lock.
void* AllocateShared(std::size_t c) {
  Shared& shared = TheShared();
  std::lock_guard<SpinLock> guard(shared.lock);
  if (Link* b = shared.loose[c]) {
    shared.loose[c] = b->next;
    return b;
  }
  if (Link* batch = shared.batches[c]) {
    // The batch's other blocks become single ones.
    shared.batches[c] = batch->nextBatch;
    Link* rest = batch->next;
    while (rest != nullptr) {
      Link* b = rest;
      rest = rest->next;
      b->next = shared.loose[c];
      shared.loose[c] = b;
    }
    return batch;
  }
  std::byte* chunk = NewChunk(shared);
  const std::size_t block = BlockOf(c);
  for (std::size_t at = block; at + block <= kChunkBytes; at += block) {
    auto* b = reinterpret_cast<Link*>(chunk + at);
    b->next = shared.loose[c];
    shared.loose[c] = b;
  }
  return chunk;
}

void FreeShared(void* p, std::size_t c) {
  Shared& shared = TheShared();
  std::lock_guard<SpinLock> guard(shared.lock);
  auto* b = static_cast<Link*>(p);
  b->next = shared.loose[c];
  shared.loose[c] = b;
}

}  // namespace

void* SmallObjectPool::AllocateBlock(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (Local* local = t_local) [[likely]] {
    if (void* p = TakeLocal(*local, c)) [[likely]]
      return p;
  }
  Local* local = Attach();
  if (local == nullptr) return AllocateShared(c);
  if (void* p = TakeLocal(*local, c)) return p;
  Refill(*local, c);
  return TakeLocal(*local, c);
}

void SmallObjectPool::FreeBlock(void* p, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  Local* local = t_local;
  if (local == nullptr) [[unlikely]] {
    local = Attach();
    if (local == nullptr) {
      FreeShared(p, c);
      return;
    }
  }
  auto* b = static_cast<Link*>(p);
  b->next = local->free[c];
  local->free[c] = b;
  if (++local->count[c] >= 2 * kBatch) [[unlikely]]
    Spill(*local, c);
}

}  // namespace qor
