#include "common/app_services.h"

#include <algorithm>
#include <cassert>
#include <charconv>

#include "common/object.h"

namespace qor {

namespace {
AppServices* g_app = nullptr;
}

int PropertyDialogRequest::IntegerValue(const std::string& name, int fallback) const {
  int read = fallback;
  for (const PropertyField& f : fields) {
    if (f.name != name) continue;
    const char* end = f.value.data() + f.value.size();
    auto [stop, ec] = std::from_chars(f.value.data(), end, read);
    if (ec != std::errc() || stop != end) read = fallback;
    return std::clamp(read, f.minimum, f.maximum);
  }
  return fallback;
}

AppServices::AppServices()
    : m_milliClock(std::make_unique<MilliClock>()), m_soundOutput(std::make_unique<SilentSoundOutput>()) {
  m_settings.SetDefaults();
}

AppServices::~AppServices() {
  if (g_app == this) g_app = nullptr;
  // The model's objects may still hold buffers of the sound output.
  m_markerPieces.reset();
  m_soundManager.reset();
}

float AppServices::GetMissionHeading(int side) {
  if (side < 0 || side > 2) return -99.0f;
  // Brought into (-3200, 3200] mils first, so 3200 mils is pi and not -pi.
  int mils = m_state.missionDirection[side] % 6400;
  if (mils > 3200) mils -= 6400;
  if (mils <= -3200) mils += 6400;
  return static_cast<float>(mils * 0.0009817478);
}

namespace {
uint32_t ScaledMilliseconds(uint32_t realMs, int rate) {
  const int r = (rate == 2 || rate == 4 || rate == 8) ? rate : 1;
  return realMs * static_cast<uint32_t>(r);
}
}  // namespace

void AppServices::RunClock(bool on) {
  if (on && !m_clockRunning) {
    m_runStartTick = m_milliClock->Now();
    m_clockTick = m_runStartTick;
  }
  m_clockRunning = on;
}

void AppServices::AdvanceClock() {
  const uint32_t now = m_milliClock->Now();
  if (m_clockRunning) {
    const uint32_t total =
        ScaledMilliseconds(MilliClock::Elapsed(m_clockTick, now), m_timeCompression) + m_clockCarry;
    m_elapsed += CTimeSpan(total / 1000);
    m_clockCarry = total % 1000;
  }
  m_clockTick = now;
}

void AppServices::ReadClock(CTimeSpan* elapsed, uint32_t* scaledMs, uint32_t* carry, uint32_t* lastTick,
                            int* seconds) {
  AdvanceClock();
  const uint32_t now = m_milliClock->Now();
  uint32_t real = 0;
  if (m_clockRunning) {
    real = MilliClock::Elapsed(*lastTick, now);
    const uint32_t sinceStart = MilliClock::Elapsed(m_runStartTick, now);
    if (real > sinceStart) real = sinceStart;
  }
  *lastTick = now;
  const uint32_t scaled = ScaledMilliseconds(real, m_timeCompression);
  const uint32_t total = scaled + *carry;
  *scaledMs = scaled;
  *seconds = static_cast<int>(total / 1000);
  *carry = total % 1000;
  *elapsed = GetElapsedGameTime();
}

AppServices& App() {
  assert(g_app != nullptr && "no application services set");
  return *g_app;
}

bool HasApp() { return g_app != nullptr; }

void SetApp(AppServices* services) { g_app = services; }

MsgResult AfxMessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                        MsgIcon icon) {
  return App().MessageBox(text, caption, buttons, icon);
}

}  // namespace qor

double Random01() { return qor::App().GetRandom().Rand() * 32769.0 / 1073741824.0; }

bool PercentRoll(double p) {
  const int r = static_cast<int>(qor::App().GetRandom().Rand() / 32767.0 * 100.0 + 0.5);
  return r <= p;
}
