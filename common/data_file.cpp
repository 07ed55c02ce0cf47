/*
 * Finds and saves data files by their stored names, turning to a dialog when a stored name does
 * not serve. Saves of whole objects and records pass through SaveDataFile to WriteStored, which
 * picks the target and replaces the file. CanWriteDataFile picks its target in the same way, so
 * its answer concerns the file a write would touch. The set of newly made names and the write
 * observer are shared by the whole process. Names are resolved from the current folder, so the
 * code sets that to the data folder first and again after a dialog.
 */
#include "common/data_file.h"

#include <unistd.h>

#include <set>
#include <system_error>
#include <utility>

#include "common/app_services.h"
#include "common/archive.h"
#include "common/folders.h"
#include "common/safe_file.h"

namespace qor {

bool ChooseDataFile(std::string& name, const std::string& ext,
                    const std::function<bool(const std::string& stored)>& tryName,
                    const std::string& filter) {
  Folders& folders = App().GetFolders();
  folders.SetCurrentToData();
  if (tryName(name)) return true;

  FileDialogRequest request;
  request.open = true;
  request.defaultExt = ext;
  request.initialName = "*." + ext;
  request.filter = filter.empty() ? "*." + ext : filter;
  // The builder's dialog opens in the data folder by naming it.
  if (App().IsBuilder()) request.initialName = (folders.Data() / request.initialName).string();
  for (;;) {
    std::string chosen;
    if (!App().FileDialog(request, chosen)) return false;
    folders.SetCurrentToData();
    std::optional<std::string> stored = folders.NameInData(chosen);
    if (!stored) {
      AfxMessageBox("Data files must be chosen inside the data folder:\n" + folders.Data().string() +
                        "\nCopy the file there and choose it again.",
                    "Error!", MsgButtons::Ok, MsgIcon::Error);
      continue;
    }
    if (tryName(*stored)) {
      // Assigned only once the file has been taken, so cancelling leaves the caller's stored name
      // alone.
      name = *stored;
      return true;
    }
    // Puts the current folder back before the next dialog, whatever `tryName` did to it.
    folders.SetCurrentToData();
  }
}

namespace {

// A static inside the function is built on first use, so a call from another file's static
// initialisation finds it ready.
DataFileWriteObserver& WriteObserver() {
  static DataFileWriteObserver observer;
  return observer;
}

// The stored names marked by NewDataName and not written yet, with "/".
std::set<std::string>& NewNames() {
  static std::set<std::string> names;
  return names;
}

// Both slash styles give one key, so "sub\a.unl" and "sub/a.unl" share a mark. Letter case is
// kept, as it is the very thing a mark protects.
std::string MarkKey(std::string stored) {
  for (char& c : stored) {
    if (c == '\\') c = '/';
  }
  return stored;
}

// Where `stored` is written in the current folder: an existing file in
// other letter cases is replaced, except for a name made up for a new title,
// which keeps its own letters.
std::optional<Folders::Path> WriteTarget(const Folders& folders, const std::string& stored) {
  std::optional<Folders::Path> target = folders.Target(stored);
  if (!target || !NewNames().contains(MarkKey(stored))) return target;
  const std::string own = Folders::FileNameOf(stored);
  // Such a last part names a folder rather than a file, so it must not be joined to the parent
  // path.
  if (own.empty() || own == "." || own == "..") return target;
  // Only the last part gets its own letters back; the folder stays as Target resolved it. If the
  // marked "Sub/Bridge.unl" resolves to "sub/bridge.unl", the result is "sub/Bridge.unl".
  return target->parent_path() / own;
}

// Writes `stored` in the data folder; false when the name leaves the folder
// or the file cannot be written.
bool WriteStored(Folders& folders, const std::string& stored, const std::function<bool(std::FILE*)>& write) {
  folders.SetCurrentToData();
  std::optional<Folders::Path> target = WriteTarget(folders, stored);
  if (!target) return false;
  if (!WriteFileReplacing(*target, write)) return false;
  // The mark goes only after a successful write, so a retry after a failure still uses the name's
  // own letters. Dropping it earlier would let the retry replace a file in other letter cases.
  NewNames().erase(MarkKey(stored));
  if (WriteObserver()) WriteObserver()(stored);
  return true;
}

}  // namespace

void SetDataFileWriteObserver(DataFileWriteObserver observer) { WriteObserver() = std::move(observer); }

std::string NewDataName(std::string stored) {
  if (!IsUnsetDataName(stored)) NewNames().insert(MarkKey(stored));
  return stored;
}

bool AskSaveDataName(std::string& name, const std::string& ext,
                     const std::function<bool(const std::string& stored)>& accept) {
  Folders& folders = App().GetFolders();
  FileDialogRequest request;
  request.open = false;
  request.defaultExt = ext;
  request.filter = "*." + ext;
  request.initialName = (folders.Data() / ("*." + ext)).string();
  for (;;) {
    std::string chosen;
    if (!App().FileDialog(request, chosen)) return false;
    folders.SetCurrentToData();
    std::optional<std::string> stored = folders.NameInData(chosen);
    if (!stored) {
      AfxMessageBox("Data files must be saved inside the data folder:\n" + folders.Data().string() +
                        "\nChoose a name there.",
                    "Error!", MsgButtons::Ok, MsgIcon::Error);
      continue;
    }
    if (accept && !accept(*stored)) continue;
    name = *stored;
    return true;
  }
}

bool SaveDataFile(std::string& name, const std::string& ext, const std::function<bool(std::FILE*)>& write,
                  const std::function<bool(const std::string& stored)>& accept) {
  Folders& folders = App().GetFolders();
  folders.SetCurrentToData();
  // The own name is refused quietly unless it is protected, whose check says so.
  if (!IsUnsetDataName(name) && (!accept || accept(name)) && CanWriteDataFile(name) &&
      WriteStored(folders, name, write))
    return true;
  // Reached when the own name was unset, refused or not writable, and also when its write failed.
  // `write` can therefore run several times for one save and must produce the whole file each
  // time.
  for (;;) {
    // A separate string takes the answer, so `name` changes only after the file is written.
    std::string stored;
    if (!AskSaveDataName(stored, ext, accept)) return false;
    if (CanWriteDataFile(stored) && WriteStored(folders, stored, write)) {
      name = stored;
      return true;
    }
    AfxMessageBox("The file " + stored + " could not be written.", "Error!", MsgButtons::Ok, MsgIcon::Error);
  }
}

std::function<bool(const std::string& stored)> RefuseProtected(ProtectKind kind) {
  // `kind` is captured by value because the returned function outlives this call. The application
  // is looked up again at each check.
  return [kind](const std::string& stored) { return !App().IsProtectedSaveName(kind, stored); };
}

bool SaveDataObject(std::string& name, const std::string& ext, CObject& object,
                    const std::function<bool(const std::string& stored)>& accept) {
  return SaveDataFile(
      name, ext,
      [&](std::FILE* file) {
        CArchive ar(file, CArchive::store, Folders::FileNameOf(name.empty() ? "*." + ext : name));
        object.Serialize(ar);
        // Flushed before answering true, since true tells WriteFileReplacing that the new file is
        // complete.
        ar.Flush();
        return true;
      },
      accept);
}

bool SaveDataRecord(std::string& recordName, const std::string& name, const std::string& ext,
                    CObject& object) {
  std::string written = name;
  // The name is settled before anything is serialised, because the record's own data includes it.
  if (IsUnsetDataName(written) || !CanWriteDataFile(written)) {
    if (!AskSaveDataName(written, ext)) return false;
  }
  // Kept so that a failed or cancelled save leaves the record naming its old file.
  const std::string previous = recordName;
  recordName = written;
  if (!SaveDataObject(written, ext, object)) {
    recordName = previous;
    return false;
  }
  recordName = written;
  return true;
}

bool CanWriteDataFile(const std::string& name) {
  Folders& folders = App().GetFolders();
  folders.SetCurrentToData();
  std::optional<Folders::Path> target = WriteTarget(folders, name);
  if (!target) return false;
  std::error_code ec;
  // With an error code, exists() answers false instead of throwing, and the folder test below then
  // decides.
  if (std::filesystem::exists(*target, ec)) {
    // "r+b" opens for writing without truncating.
    std::FILE* file = std::fopen(target->c_str(), "r+b");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
  }
  const Folders::Path folder = target->parent_path();
  // A new file needs an existing folder that lets this user create entries; missing folders are
  // not made here.
  return std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK) == 0;
}

// rfind with position 0 looks only at the start, so it is a prefix test: "*.gmp" counts as unset,
// "a*.gmp" does not.
bool IsUnsetDataName(const std::string& name) { return name.empty() || name.rfind("*.", 0) == 0; }

}  // namespace qor
