#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/app_services.h"

namespace qor {

// Keeps a long operation's Please Wait window alive: once a time slice has
// passed since the last look, the progress is shown, the queued events run
// and the Cancel flag is read. Looking after every cell or post would cost
// more than the work; a slice keeps the window responsive and honours Cancel
// within it.
//
//   qor::ProgressSlice progress("Importing elevation data...");
//   for (...) { work(); if (!progress.Step(percent)) return false; }
class ProgressSlice {
 public:
  static constexpr uint32_t kSliceMs = 50;

  // Opens the application's progress window (none in a program without one).
  explicit ProgressSlice(const std::string& reason, uint32_t sliceMs = kSliceMs);
  ~ProgressSlice();

  // False once Cancel was pressed; the operation then stops.
  bool Step(int percent);
  // Looks now, whatever the slice (the end of a stage).
  bool Flush(int percent);
  void SetReason(const std::string& reason);
  bool IsCancelled() const { return m_cancelled; }
  bool HasWindow() const { return m_window != nullptr; }

 private:
  std::unique_ptr<ProgressWindow> m_window;
  uint32_t m_sliceMs;
  uint32_t m_lastLook;
  bool m_cancelled = false;
};

}  // namespace qor
