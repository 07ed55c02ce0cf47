#pragma once

#include <cstddef>
#include <limits>
#include <new>

// Whether AddressSanitizer watches this build: the pool then steps aside, so
// that every object still gets a block of its own and a use after free or a
// double free is reported where it happens.
#if defined(__SANITIZE_ADDRESS__)
#define QOR_POOL_STEPS_ASIDE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_POOL_STEPS_ASIDE 1
#endif
#endif
#ifndef QOR_POOL_STEPS_ASIDE
#define QOR_POOL_STEPS_ASIDE 0
#endif

namespace qor {

// Blocks for the small objects a file makes by the thousand (units, the
// nodes of their paths and the nodes' orders, their weapons and capabilities,
// the vehicle types of an equipment list with their mounts, capabilities and
// kill tables, and the lists that hold them). The general allocator makes each one a search
// of its bins after a large file was freed; the pool hands out a block of a
// fixed size from a free list or from a large chunk.
//
// Each thread takes and gives back blocks of its own without a lock, and
// passes them to and from a store shared under a lock in batches: an object
// may be made on one thread and freed on another, and a thread that ends
// leaves its blocks to the others. The chunks are kept for the program's life.
// A class takes part by deriving from FromSmallObjectPool, and must be deleted
// through a virtual destructor or as itself, so that the size given back is
// the size asked for. Classes derived from it take part too, each with its own
// size.
class SmallObjectPool {
 public:
  // The largest block the pool keeps; larger objects go to the general
  // allocator.
  static constexpr std::size_t kMaxBlock = 1024;
  static constexpr std::size_t kGranule = 16;
  // False when the pool steps aside (under AddressSanitizer).
  static constexpr bool kActive = QOR_POOL_STEPS_ASIDE == 0;

  static void* Allocate(std::size_t size) {
    if (!kActive || size > kMaxBlock) return ::operator new(size);
    return AllocateBlock(size);
  }
  static void Free(void* p, std::size_t size) noexcept {
    if (p == nullptr) return;
    if (!kActive || size > kMaxBlock) {
      // Unsized: not every compiler declares the sized form by default.
      ::operator delete(p);
      return;
    }
    FreeBlock(p, size);
  }

 private:
  static void* AllocateBlock(std::size_t size);
  static void FreeBlock(void* p, std::size_t size) noexcept;
};

// The base of a pooled class: its objects' blocks come from the pool. It
// holds nothing, so the class keeps its size.
class FromSmallObjectPool {
 public:
  static void* operator new(std::size_t size) { return SmallObjectPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { SmallObjectPool::Free(p, size); }
};

// Storage for the small arrays that hold such objects (a unit's weapons, a
// node's orders): an allocator for standard containers. A container's blocks
// come from the pool while they are small, from the general allocator beyond.
template <class T>
class PoolAllocator {
 public:
  static_assert(alignof(T) <= SmallObjectPool::kGranule, "pool blocks are aligned to the granule");
  using value_type = T;

  PoolAllocator() noexcept = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(SmallObjectPool::Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { SmallObjectPool::Free(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace qor
