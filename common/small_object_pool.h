#pragma once

#include <cstddef>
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
// nodes of their paths and the nodes' orders, their weapons and capabilities). The general allocator makes
// each one a search of its bins after a large file was freed; the pool hands out a block of a fixed size from
// a free list or from a large chunk.
//
// One pool serves every thread, under a lock: an object may be made on one
// thread and freed on another. Blocks freed go back to their size's list and
// serve the next objects of that size; the chunks are kept for the program's
// life. A class takes part by declaring
//   static void* operator new(std::size_t size) { return qor::SmallObjectPool::Allocate(size); }
//   static void operator delete(void* p, std::size_t size) noexcept { qor::SmallObjectPool::Free(p, size); }
// and must be deleted through a virtual destructor or as itself, so that
// the size given back is the size asked for. Classes derived from it take
// part too, each with its own size.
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

}  // namespace qor
