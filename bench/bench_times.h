#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qor::bench {

// Prints the runs as usual and keeps each benchmark's real time per
// iteration, so a program can print ratios against a baseline measured in
// the same run.
class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      const double ns = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
      m_ns[r.run_name.function_name] = ns;
      // Benchmarks run with arguments are also kept under their full name
      // ("BM_Name/200/1").
      m_ns[r.run_name.str()] = ns;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Nanoseconds per iteration of the named benchmark (the last run of that
  // function, or one run by its full name); 0 when it did not run.
  double NsPerIteration(const std::string& name) const {
    auto it = m_ns.find(name);
    return it == m_ns.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> m_ns;
};

// Runs the benchmarks the command line selects, then the summary.
inline int RunBenchmarks(int argc, char** argv, const std::function<void(const TimesReporter&)>& summary) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summary(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace qor::bench
