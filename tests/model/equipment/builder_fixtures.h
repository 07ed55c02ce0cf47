#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"
#include "common/testing/fake_app.h"
#include "model/equipment/weapon_array.h"
#include "tests/model/equipment/equipment_fixtures.h"

namespace qor::testing {

// A dialog answer that types into the controls (id, text) and presses OK.
inline FakeApp::DialogAnswer TypeAndOk(std::vector<std::pair<int, std::string>> typed) {
  return [typed](DialogController& d) {
    for (const auto& [id, text] : typed) d.SetControlText(id, text);
    d.PressOK();
  };
}
// A dialog answer that presses OK on what the dialog shows.
inline FakeApp::DialogAnswer JustOk() {
  return [](DialogController& d) { d.PressOK(); };
}
// A dialog answer that cancels.
inline FakeApp::DialogAnswer JustCancel() {
  return [](DialogController& d) { d.PressCancel(); };
}

inline std::unique_ptr<CWeapon> NamedWeapon(const std::string& name, int penetration = 1) {
  auto w = std::make_unique<CWeapon>();
  w->m_name = name;
  w->m_penetration = penetration;
  return w;
}

inline std::vector<std::string> WeaponNames(const CWeaponArray& list) {
  std::vector<std::string> names;
  list.GetNameList(&names);
  return names;
}

// A 24-bit bottom-up bitmap file of w x h pixels in one grey.
inline std::vector<uint8_t> GreyBmp(int w, int h) {
  const int stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> b = {'B', 'M'};
  PutU32(b, static_cast<uint32_t>(54 + stride * h));
  PutU32(b, 0);
  PutU32(b, 54);
  PutU32(b, 40);
  PutU32(b, static_cast<uint32_t>(w));
  PutU32(b, static_cast<uint32_t>(h));
  PutU16(b, 1);
  PutU16(b, 24);
  for (int i = 0; i < 6; ++i) PutU32(b, 0);
  b.resize(b.size() + static_cast<size_t>(stride * h), 0x80);
  return b;
}

// Whether any message box so far carried exactly this text.
inline bool WasAsked(const FakeApp& app, const std::string& text) {
  for (const auto& m : app.messages) {
    if (m.text == text) return true;
  }
  return false;
}

}  // namespace qor::testing
