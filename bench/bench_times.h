#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qor::bench {

// Prints the runs as usual and keeps each benchmark's real time per
// iteration over its repetitions, so a program can print ratios against a
// baseline measured in the same run: the median of the repetitions, or the
// least, the one least disturbed on a machine shared with other work.
class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
      m_ns[name].push_back(r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations));
      m_cpuNs[name].push_back(r.cpu_accumulated_time * 1e9 / static_cast<double>(r.iterations));
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Nanoseconds per iteration of the named benchmark ("name" or
  // "name/arg"), the median of its repetitions; 0 when it did not run.
  double NsPerIteration(const std::string& name) const { return Median(m_ns, name); }
  // The same in the program's own processor time: on a machine where other
  // work takes turns on the core, the real time counts their turns too.
  double CpuNsPerIteration(const std::string& name) const { return Median(m_cpuNs, name); }
  // The least of the repetitions; 0 when it did not run.
  double LeastNsPerIteration(const std::string& name) const {
    auto it = m_ns.find(name);
    if (it == m_ns.end() || it->second.empty()) return 0.0;
    return *std::min_element(it->second.begin(), it->second.end());
  }

 private:
  using Times = std::map<std::string, std::vector<double>>;
  static double Median(const Times& times, const std::string& name) {
    auto it = times.find(name);
    if (it == times.end() || it->second.empty()) return 0.0;
    std::vector<double> ns = it->second;
    std::sort(ns.begin(), ns.end());
    const size_t n = ns.size();
    return n % 2 == 1 ? ns[n / 2] : (ns[n / 2 - 1] + ns[n / 2]) / 2.0;
  }

  Times m_ns;
  Times m_cpuNs;
};

// Objects freed outside the timed part leave some of their freeing to the
// allocator's next large request: glibc merges the small blocks freed since
// into its free lists then. Made here, still outside the timed part, so that
// the next timed load is not charged with the previous one's freeing.
inline void SettleFreedMemory() {
  void* block = std::malloc(4096);
  benchmark::DoNotOptimize(block);
  std::free(block);
}

// Runs the benchmarks the command line selects, then the summary. Unless
// the command line says otherwise, each runs five times.
inline int RunBenchmarks(int argc, char** argv, const std::function<void(const TimesReporter&)>& summary) {
  std::vector<char*> args(argv, argv + argc);
  static char repetitions[] = "--benchmark_repetitions=5";
  if (std::none_of(args.begin(), args.end(),
                   [](const char* a) { return std::strncmp(a, "--benchmark_repetitions", 23) == 0; })) {
    args.insert(args.begin() + (args.empty() ? 0 : 1), repetitions);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summary(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace qor::bench
