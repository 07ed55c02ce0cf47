#include "common/app_services.h"

#include <cassert>

#include "common/object.h"

namespace qor {

namespace {
AppServices* g_app = nullptr;
}

AppServices::AppServices()
    : m_soundOutput(std::make_unique<SilentSoundOutput>()), m_milliClock(std::make_unique<MilliClock>()) {}

AppServices::~AppServices() {
  if (g_app == this) g_app = nullptr;
  // The model's objects may still hold buffers of the sound output.
  m_markerPieces.reset();
  m_soundManager.reset();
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

float Random01() {
  return static_cast<float>(qor::App().GetRandom().Rand()) / static_cast<float>(qor::Random::kRandMax);
}

bool PercentRoll(int p) {
  float scaled =
      static_cast<float>(qor::App().GetRandom().Rand()) * 100.0f / static_cast<float>(qor::Random::kRandMax);
  return static_cast<int>(scaled + 0.5f) <= p;
}
