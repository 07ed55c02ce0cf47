#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/testing/fake_app.h"
#include "tests/model/archive_bytes.h"

namespace qor::fuzz {

// One application for the whole run, with a base folder of its own. Nobody
// answers: dialogs are cancelled and message boxes say OK. What the previous
// input left (messages, dialogs asked, text windows) is cleared on each call.
testing::FakeApp& Application();

// Puts the input into the data folder under `name`; its full path.
std::filesystem::path Place(const char* name, const uint8_t* data, size_t size);

// What was loaded stores bytes that load again into the same: a loaded
// object that cannot store what it holds is a fault.
template <class T>
void StoresWhatItHolds(T& loaded) {
  const std::vector<uint8_t> first = testing::StoreRecord(loaded);
  T again;
  // Throws (and so stops the run) when the stored bytes do not load whole.
  testing::LoadRecord(again, first);
  if (testing::StoreRecord(again) != first) std::abort();
}

}  // namespace qor::fuzz
