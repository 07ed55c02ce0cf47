// The bundled demo written once per test program, a fresh copy of its data
// folder for each test, and a builder application a test scripts.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "builder/app/builder_host.h"
#include "builder/app/builder_view.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "tests/display/display_test_util.h"
#include "tools/mapgen/demo_scenario.h"

namespace qor::testing {

// The builder's application as a test sets it: its mode, protected game
// map names, and what the document told it.
class FakeBuilderHost : public BuilderHost {
 public:
  FakeBuilderHost() { SetBuilder(this); }
  ~FakeBuilderHost() override { SetBuilder(nullptr); }
  bool IsVantageSuiteMode() const override { return vantageSuite; }
  bool IsWizardMode() const override { return wizard; }
  bool IsProtectedGameMapName(const std::string& name) override {
    protectedAsked.push_back(name);
    return vantageSuite && protectedMaps.count(name) != 0;
  }
  void RefreshCaption(const std::string& title) override { captions.push_back(title); }
  void SetBattlePlanOpen(int side, bool open) override { planOpen[side == 2 ? 1 : 0] = open; }
  bool IsBattlePlanOpen(int side) const override { return planOpen[side == 2 ? 1 : 0]; }
  void AddToRecentFileList(const std::string& path) override { recent.push_back(path); }

  bool vantageSuite = false;
  bool wizard = false;
  std::map<std::string, int> protectedMaps;
  std::vector<std::string> protectedAsked;
  std::vector<std::string> captions;
  std::vector<std::string> recent;
  bool planOpen[2] = {true, true};
};

// What a data folder holds: each file's bytes, its inode and the time its
// inode last changed. A file written again through a new file that replaced
// it has a new inode, or, when a file written twice in a row took back the
// inode the first write freed, a later change time.
struct FolderSnapshot {
  struct Entry {
    std::vector<uint8_t> bytes;
    ino_t inode = 0;
    int64_t changed = 0;  // nanoseconds
  };
  std::map<std::string, Entry> files;

  static FolderSnapshot Take(const std::filesystem::path& folder) {
    FolderSnapshot snapshot;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      struct stat st {};
      ::stat(entry.path().c_str(), &st);
      const int64_t changed = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
      snapshot.files[std::filesystem::relative(entry.path(), folder).string()] = {ReadBytes(entry.path()),
                                                                                  st.st_ino, changed};
    }
    return snapshot;
  }
  // The files of `after` that are new or were written again since this one.
  std::vector<std::string> WrittenSince(const FolderSnapshot& after) const {
    std::vector<std::string> written;
    for (const auto& [name, entry] : after.files) {
      auto it = files.find(name);
      if (it == files.end() || it->second.inode != entry.inode || it->second.changed != entry.changed)
        written.push_back(name);
    }
    return written;
  }
};

// The demo written once into a base folder that the tests copy.
inline const std::filesystem::path& BundledDemoBase() {
  static std::unique_ptr<TempDir> base = [] {
    auto dir = std::make_unique<TempDir>();
    std::filesystem::create_directories(dir->path() / "Data");
    std::filesystem::create_directories(dir->path() / "Savegame");
    FakeApp writer;
    writer.GetFolders().SetBase(dir->path());
    mapgen::DemoOptions options;
    mapgen::DemoFiles files;
    std::string error;
    if (!mapgen::WriteDemoScenario(options, &files, &error)) ADD_FAILURE() << error;
    return dir;
  }();
  return base->path();
}

// A builder running headless on a copy of the demo's base folder: an
// offscreen display, scripted answers, the builder's application fake.
class BuilderOnDemo {
 public:
  BuilderOnDemo() {
    EnsureGuiApp();
    const std::filesystem::path& bundled = BundledDemoBase();
    std::filesystem::copy(bundled, m_base.path(), std::filesystem::copy_options::recursive);
    app.GetFolders().SetBase(m_base.path());
    app.GetFolders().SetCurrentToData();
    app.State().builder = true;
    if (m_screen.Create(640, 480)) {
      app.SetScreen(&m_screen);
      app.State().displayReady = true;
    }
  }
  ~BuilderOnDemo() { app.SetScreen(nullptr); }

  std::filesystem::path Data() const { return m_base.path() / "Data"; }
  std::string Scenario() const { return (Data() / "Demo.kzn").string(); }
  FolderSnapshot Snapshot() const { return FolderSnapshot::Take(Data()); }

 private:
  TempDir m_base;

 public:
  FakeApp app;
  FakeBuilderHost host;

 private:
  CScreen m_screen;
};

}  // namespace qor::testing
