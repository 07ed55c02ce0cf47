// Loading a large object array from memory, against a plain pass over the
// same bytes (copy and sum). The ratio of the two is printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "common/archive.h"

namespace {

class CBenchRecord : public CObject {
  QOR_DECLARE_SERIAL(CBenchRecord)
 public:
  int m_kind = 0;
  int32_t m_id = 0;
  float m_x = 0.0f;
  float m_y = 0.0f;
  bool m_active = false;
  std::string m_name;
  void Serialize(CArchive& ar) override {
    ar.Short(m_kind);
    ar.Long(m_id);
    ar.Float(m_x);
    ar.Float(m_y);
    ar.Flag(m_active);
    ar.String(m_name);
  }
};
QOR_IMPLEMENT_SERIAL(CBenchRecord, CObject, 1)

constexpr int kRecords = 100000;

const std::vector<uint8_t>& Bytes() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<std::unique_ptr<CBenchRecord>> items;
    for (int i = 0; i < kRecords; ++i) {
      auto r = std::make_unique<CBenchRecord>();
      r->m_kind = i % 17;
      r->m_id = i;
      r->m_x = static_cast<float>(i) * 0.5f;
      r->m_y = static_cast<float>(i % 1000);
      r->m_active = i % 3 == 0;
      r->m_name = "Unit " + std::to_string(i);
      items.push_back(std::move(r));
    }
    std::vector<uint8_t> out;
    CArchive ar(&out, "bench");
    qor::WriteObjects(ar, items);
    return out;
  }();
  return bytes;
}

void BM_ArchiveLoad(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = Bytes();
  for (auto _ : state) {
    CArchive in(bytes.data(), bytes.size(), "bench");
    auto items = qor::ReadObjects<CBenchRecord>(in);
    benchmark::DoNotOptimize(items.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ArchiveLoad)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = Bytes();
  std::vector<uint8_t> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    uint32_t sum = 0;
    for (uint8_t b : copy) sum += b;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double load = times.NsPerIteration("BM_ArchiveLoad");
    const double plain = times.NsPerIteration("BM_PlainRead");
    if (load > 0 && plain > 0) {
      std::printf("archive load / plain read of %zu bytes, %d records: %.1fx\n", Bytes().size(), kRecords,
                  load / plain);
    }
  });
}
