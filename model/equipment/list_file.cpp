#include "model/equipment/list_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "common/app_services.h"
#include "common/archive.h"
#include "common/folders.h"

namespace qor {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A stored name is looked for in the current folder only; a path the user
// picked in the dialog is taken as it stands.
FilePtr OpenForReading(const std::string& name, bool chosen, fs::path& path) {
  std::optional<fs::path> found;
  fs::path given(name);
  if (chosen && given.is_absolute()) {
    found = given;
  } else {
    found = App().GetFolders().Resolve(name);
  }
  std::error_code ec;
  if (!found || !fs::is_regular_file(*found, ec)) return nullptr;
  path = *found;
  return FilePtr(std::fopen(found->c_str(), "rb"));
}

}  // namespace

bool ReadListFile(const std::string& name, const std::string& ext, const std::function<void(CArchive&)>& read,
                  std::string& opened) {
  Folders& folders = App().GetFolders();
  FileDialogRequest request;
  request.open = true;
  request.defaultExt = ext;
  request.initialName = "*." + ext;
  if (App().IsBuilder()) request.initialName = (folders.Data() / request.initialName).string();
  folders.SetCurrentToData();

  std::string tryName = name;
  bool chosen = false;
  fs::path path;
  FilePtr file = OpenForReading(tryName, chosen, path);
  while (!file) {
    // Cancel gives up even after a choice: the user must be able to leave.
    if (!App().FileDialog(request, tryName)) return false;
    chosen = true;
    folders.SetCurrentToData();
    file = OpenForReading(tryName, chosen, path);
  }

  {
    CArchive ar(file.get(), CArchive::load, path.filename().string());
    read(ar);
  }
  opened = Folders::FileNameOf(tryName);
  return true;
}

bool LoadListFile(const std::string& name, const std::string& ext, const std::function<void(CArchive&)>& read,
                  std::string& opened) {
  try {
    return ReadListFile(name, ext, read, opened);
  } catch (const ArchiveError& e) {
    AfxMessageBox(e.Describe(), "Error!", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
}

}  // namespace qor
