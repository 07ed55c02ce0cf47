#include "common/small_object_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

// Objects of a few sizes through one base, as the pooled classes are: each
// fills its bytes with a pattern of its own, so that two objects sharing a
// block, or a block handed out while in use, shows.
class Pooled {
 public:
  explicit Pooled(uint32_t id) : m_id(id) {}
  virtual ~Pooled() = default;
  static void* operator new(std::size_t size) { return qor::SmallObjectPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { qor::SmallObjectPool::Free(p, size); }

  virtual bool Intact() const = 0;
  virtual std::size_t Size() const = 0;

 protected:
  uint32_t m_id;
};

template <std::size_t N>
class Sized : public Pooled {
 public:
  explicit Sized(uint32_t id) : Pooled(id) { std::fill(std::begin(m_bytes), std::end(m_bytes), Byte()); }
  bool Intact() const override {
    return std::all_of(std::begin(m_bytes), std::end(m_bytes), [&](uint8_t b) { return b == Byte(); });
  }
  std::size_t Size() const override { return sizeof(*this); }

 private:
  uint8_t Byte() const { return static_cast<uint8_t>(m_id * 31 + N); }
  uint8_t m_bytes[N];
};

// Sizes in neighbouring size classes (16, 24, 56, 72 bytes), and larger.
std::unique_ptr<Pooled> Make(uint32_t id) {
  switch (id % 7) {
    case 0: return std::make_unique<Sized<1>>(id);
    case 1: return std::make_unique<Sized<12>>(id);
    case 2: return std::make_unique<Sized<40>>(id);
    case 3: return std::make_unique<Sized<56>>(id);
    case 4: return std::make_unique<Sized<100>>(id);
    case 5: return std::make_unique<Sized<600>>(id);
    default: return std::make_unique<Sized<2000>>(id);  // beyond the pool: the general allocator's
  }
}

// Every object intact, and no two sharing a byte.
void ExpectIntactAndApart(const std::vector<std::unique_ptr<Pooled>>& objects) {
  std::vector<std::pair<uintptr_t, std::size_t>> spans;
  for (const auto& o : objects) {
    if (!o) continue;
    EXPECT_TRUE(o->Intact());
    spans.emplace_back(reinterpret_cast<uintptr_t>(o.get()), o->Size());
  }
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i) {
    ASSERT_LE(spans[i - 1].first + spans[i - 1].second, spans[i].first) << "objects share a block";
  }
}

TEST(SmallObjectPool, ObjectsFreedInAnyOrderLeaveTheOthersIntact) {
  std::mt19937 random(7);
  std::vector<std::unique_ptr<Pooled>> objects;
  uint32_t next = 0;
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 3000; ++i) objects.push_back(Make(next++));
    // Every third, then a shuffled half of what is left, then refilled.
    for (size_t i = 0; i < objects.size(); i += 3) objects[i].reset();
    std::shuffle(objects.begin(), objects.end(), random);
    for (size_t i = 0; i < objects.size() / 2; ++i) objects[i].reset();
    for (auto& o : objects) {
      if (!o) o = Make(next++);
    }
    ExpectIntactAndApart(objects);
  }
  // From the back, as a list is freed after a second load.
  while (!objects.empty()) objects.pop_back();
}

TEST(SmallObjectPool, ABlockFreedServesTheNextObjectOfItsSize) {
  if (!qor::SmallObjectPool::kActive) GTEST_SKIP() << "the pool steps aside under AddressSanitizer";
  auto a = std::make_unique<Sized<40>>(1);
  const void* block = a.get();
  a.reset();
  auto b = std::make_unique<Sized<40>>(2);
  EXPECT_EQ(static_cast<const void*>(b.get()), block);
  EXPECT_TRUE(b->Intact());
}

TEST(SmallObjectPool, ObjectsMadeOnOneThreadAndFreedOnAnother) {
  constexpr int kThreads = 4;
  constexpr uint32_t kEach = 5000;
  std::vector<std::vector<std::unique_ptr<Pooled>>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &made] {
      for (uint32_t i = 0; i < kEach; ++i) made[t].push_back(Make(t * kEach + i));
    });
  }
  for (std::thread& thread : threads) thread.join();
  threads.clear();
  // Each thread frees another's objects while making new ones of its own.
  std::vector<std::vector<std::unique_ptr<Pooled>>> remade(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &made, &remade] {
      auto& theirs = made[(t + 1) % kThreads];
      for (uint32_t i = 0; i < kEach; ++i) {
        theirs[i].reset();
        remade[t].push_back(Make(1000000 + t * kEach + i));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<std::unique_ptr<Pooled>> all;
  for (auto& list : remade) {
    for (auto& o : list) all.push_back(std::move(o));
  }
  ExpectIntactAndApart(all);
}

// Threads that end with blocks of their own still free, and threads that
// come after them: every block a thread held is handed out again, once.
TEST(SmallObjectPool, BlocksOfThreadsThatEndedServeTheOthers) {
  constexpr int kThreads = 4;
  constexpr uint32_t kEach = 3000;
  std::vector<std::unique_ptr<Pooled>> kept;
  std::mutex keptLock;
  for (int round = 0; round < 5; ++round) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([round, t, &kept, &keptLock] {
        std::mt19937 random(static_cast<uint32_t>(round * kThreads + t));
        std::vector<std::unique_ptr<Pooled>> made;
        for (uint32_t i = 0; i < kEach; ++i) made.push_back(Make((round * kThreads + t) * kEach + i));
        // A shuffled half is freed here; the rest outlives the thread.
        std::shuffle(made.begin(), made.end(), random);
        made.resize(kEach / 2);
        std::lock_guard<std::mutex> guard(keptLock);
        for (auto& o : made) kept.push_back(std::move(o));
      });
    }
    for (std::thread& thread : threads) thread.join();
    // This thread frees some of what the ended threads made.
    for (size_t i = 0; i < kept.size(); i += 3) kept[i].reset();
    ExpectIntactAndApart(kept);
  }
}

// Arrays in pool storage, growing through the pool's sizes and beyond it
// while objects come and go: each array keeps its contents, and no block
// goes back to the wrong size.
TEST(SmallObjectPool, ArraysGrowAndShrinkThroughThePool) {
  using Array = std::vector<uint32_t, qor::PoolAllocator<uint32_t>>;
  std::vector<Array> arrays(50);
  std::vector<std::unique_ptr<Pooled>> objects;
  uint32_t next = 0;
  for (uint32_t step = 0; step < 400; ++step) {
    for (size_t a = 0; a < arrays.size(); ++a) {
      if ((step + a * 13) % 300 == 299) {
        arrays[a].clear();
        arrays[a].shrink_to_fit();
      } else {
        arrays[a].push_back(static_cast<uint32_t>(a * 100000 + arrays[a].size()));
      }
    }
    objects.push_back(Make(next++));
    if (step % 3 == 0) objects[step / 2].reset();
  }
  for (size_t a = 0; a < arrays.size(); ++a) {
    for (size_t i = 0; i < arrays[a].size(); ++i) {
      ASSERT_EQ(arrays[a][i], a * 100000 + i) << "array " << a;
    }
  }
  ExpectIntactAndApart(objects);
}

}  // namespace
