#include "fuzz/fuzz_support.h"

#include <cstdio>

namespace qor::fuzz {

testing::FakeApp& Application() {
  // Removed with its folder when the program ends.
  static testing::FakeApp app;
  static const bool ready = (app.UseTempBase(), true);
  (void)ready;
  // What the previous input left behind must not pile up.
  app.messages.clear();
  app.fileDialogs.clear();
  app.textWindows.clear();
  app.State().builder = false;
  app.GetFolders().SetCurrentToData();
  return app;
}

std::filesystem::path Place(const char* name, const uint8_t* data, size_t size) {
  std::filesystem::path path = Application().GetFolders().Data() / name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

}  // namespace qor::fuzz
