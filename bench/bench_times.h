#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qor::bench {

// Prints the runs as usual and keeps each benchmark's real time per
// iteration, the least over its repetitions, so a program can print ratios
// against a baseline measured in the same run. On a machine shared with
// other work the least time is the one least disturbed.
class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
      const double ns = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
      auto [it, added] = m_ns.emplace(name, ns);
      if (!added) it->second = std::min(it->second, ns);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Nanoseconds per iteration of the named benchmark ("name" or
  // "name/arg"); 0 when it did not run.
  double NsPerIteration(const std::string& name) const {
    auto it = m_ns.find(name);
    return it == m_ns.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> m_ns;
};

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
