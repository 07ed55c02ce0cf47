/*
 * Holds the pointer to the running program's services and the parts of AppServices that need no
 * window system of their own. Model code reaches the services through App(), so SetApp must run
 * before message boxes or the random helpers are used. The scenario clock takes its time, year,
 * weather and dialog setting through hooks back into the services object, and the methods here
 * mostly turn stored state into values for the model.
 */
#include "common/app_services.h"

#include <algorithm>
#include <cassert>
#include <charconv>

#include "common/object.h"

namespace qor {

namespace {
// Not owned: whoever calls SetApp keeps the object alive. The destructor clears this pointer if it
// still refers to the object being destroyed.
AppServices* g_app = nullptr;
}

int PropertyDialogRequest::IntegerValue(const std::string& name, int fallback) const {
  int read = fallback;
  for (const PropertyField& f : fields) {
    if (f.name != name) continue;
    const char* end = f.value.data() + f.value.size();
    auto [stop, ec] = std::from_chars(f.value.data(), end, read);
    // The whole text must be a number: "12a", an empty text or an overflowing value gives the
    // fallback. With a range of 0 to 100, "250" reads as 100, and the fallback is clamped as well.
    // A field left at its default range of 0 to 0 therefore reads as 0. Only a missing field
    // returns the fallback unclamped.
    if (ec != std::errc() || stop != end) read = fallback;
    return std::clamp(read, f.minimum, f.maximum);
  }
  return fallback;
}

AppServices::AppServices()
    : m_milliClock(std::make_unique<MilliClock>()),
      m_clock(CScenarioClock::Hooks{[this] { return m_milliClock->Now(); },
                                    [this] { return m_state.gameYear; },
                                    [this] { return GetActiveWeatherName(); },
                                    [this] { return m_settings.GetBool("[no clock dialog]", false); }}),
      m_soundOutput(std::make_unique<SilentSoundOutput>()) {
  m_settings.SetDefaults();
}

AppServices::~AppServices() {
  if (g_app == this) g_app = nullptr;
  // The model's objects may still hold buffers of the sound output.
  m_spotReportLog.reset();
  m_markerPieces.reset();
  m_soundManager.reset();
}

double AppServices::GetMissionHeading(int side) const {
  if (side < 0 || side > 2) return -99.0;
  // Brought into (-3200, 3200] mils first: 3200 mils times the factor lies
  // just above pi and would otherwise fold to -pi.
  int mils = m_state.missionDirection[side] % 6400;
  // The remainder keeps its sign in C++, so both folds are needed: 4800 becomes -1600, about
  // -1.571 radians, and -4800 becomes 1600.
  if (mils > 3200) mils -= 6400;
  if (mils <= -3200) mils += 6400;
  return mils * 0.0009817478;
}

bool AppServices::ShowClockWindow() {
  if (m_clock.Window().shown) return false;
  return m_clock.ToggleWindow();
}

bool AppServices::HideClockWindow() {
  if (!m_clock.Window().shown) return false;
  // ToggleWindow's answer is read as the new shown state, hence the negation here and not in
  // ShowClockWindow.
  return !m_clock.ToggleWindow();
}

void AppServices::ReadClock(CTimeSpan* elapsed, uint32_t* scaledMs, uint32_t* carry, uint32_t* lastTick,
                            int* seconds) {
  int scaled = 0;
  // Only the part below a second is carried: 2350 goes in as 350.
  int ownCarry = static_cast<int>(*carry % 1000);
  m_clock.Tick(elapsed, &scaled, &ownCarry, lastTick, seconds);
  // Readers take "no time since the last read" as 0 milliseconds.
  *scaledMs = scaled > 0 ? static_cast<uint32_t>(scaled) : 0u;
  *carry = static_cast<uint32_t>(ownCarry);
}

bool AppServices::ReadSetupFile() {
  // Without the file the settings stay as they were.
  if (auto path = Folders::ResolveIn(m_folders.Base(), "setup.txt")) m_settings.ReadSetupFile(*path);
  return true;
}

void AppServices::ApplyDismountRadiusRule(const float* ruleValues) {
  float* radii[3] = {&m_state.personnelDismountRadius, &m_state.vehicleDismountRadius, &m_state.mountRadius};
  const float defaults[3] = {30.0f, 30.0f, 60.0f};
  for (int i = 0; i < 3; ++i) {
    *radii[i] = defaults[i];
    // The default is already written, so -99.0 leaves that and not the earlier radius: {-99, 45,
    // -99} gives 30, 45 and 60.
    if (ruleValues != nullptr && ruleValues[i] != -99.0f) *radii[i] = ruleValues[i];
  }
}

std::string AppServices::GetSkillLevelName(int side) const {
  const int level = m_state.skill[side == 0 ? 0 : side == 1 ? 1 : 2];
  if (level == 0) return "green";
  if (level == 2) return "elite";
  return "veteran";
}

bool AppServices::IsPlayingEnemy() const {
  return (m_state.multiplayerSetup && m_state.setupSide == 1) ||
         (m_state.multiplayerSession && m_state.playerCommandsEnemy);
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

// For a Rand() of 32767 the product is 1073741823, one less than the divisor, so the result stays
// just below 1.
double Random01() { return qor::App().GetRandom().Rand() * 32769.0 / 1073741824.0; }

bool PercentRoll(double p) {
  // Rounds to the nearest whole percent: a Rand() of 8192 gives 25, which passes for p of 25 or
  // more because the comparison includes p.
  const int r = static_cast<int>(qor::App().GetRandom().Rand() / 32767.0 * 100.0 + 0.5);
  return r <= p;
}
