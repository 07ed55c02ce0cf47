#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "common/testing/fake_app.h"

namespace qor::fuzz {

// One application for the whole run, with a base folder of its own. Nobody
// answers: dialogs are cancelled and message boxes say OK. Each call clears
// what the previous input left behind and sets the game's mode.
testing::FakeApp& Application();

// Puts the input into the data folder under `name`; its full path.
std::filesystem::path Place(const char* name, const uint8_t* data, size_t size);

}  // namespace qor::fuzz
