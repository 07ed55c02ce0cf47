/*
 * Paces a long operation's progress window: Step is the cheap call for inside a loop and hands
 * over to Flush when the slice is used up, and once Flush sees a cancel request both keep
 * returning false.
 */
#include "common/dialogs/progress_slice.h"

#include <algorithm>

namespace qor {

namespace {
// Bounds the events run in one look, so a flood of them cannot hold the
// operation.
constexpr int kMaxEventsPerLook = 64;
}  // namespace

ProgressSlice::ProgressSlice(const std::string& reason, uint32_t sliceMs)
    : m_window(App().CreateProgressWindow(reason)),
      m_sliceMs(sliceMs),
      m_lastLook(App().GetMilliClock().Now()) {}

ProgressSlice::~ProgressSlice() = default;

bool ProgressSlice::Step(int percent) {
  if (m_cancelled) return false;
  if (MilliClock::Elapsed(m_lastLook, App().GetMilliClock().Now()) < m_sliceMs) return true;
  return Flush(percent);
}

bool ProgressSlice::Flush(int percent) {
  if (m_cancelled) return false;
  // Stamped before the events run, so the time they take counts toward the next slice.
  m_lastLook = App().GetMilliClock().Now();
  // Without a window there is nothing to cancel, so the operation goes on.
  if (m_window == nullptr) return true;
  m_window->SetProgress(std::clamp(percent, 0, 100));
  for (int i = 0; i < kMaxEventsPerLook && App().PumpOneEvent(); ++i) {
  }
  m_cancelled = m_window->IsCancelRequested();
  return !m_cancelled;
}

void ProgressSlice::SetReason(const std::string& reason) {
  if (m_window) m_window->SetReason(reason);
}

}  // namespace qor
