/*
 * Reads list files and writes records that carry their own file name. For loading, ReadListFile
 * gives ChooseDataFile a callback that opens a candidate, then passes an archive over the opened
 * file to the caller's reader; LoadListFile turns an ArchiveError from it into a message box. For
 * saving, SaveRecordFile gives SaveDataFile a check and a writer that share the name being
 * written, and SaveOwnRecord keeps the record's own name in step with the result.
 */
#include "model/equipment/list_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "common/app_services.h"
#include "common/archive.h"
#include "common/data_file.h"
#include "common/folders.h"

namespace qor {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool ReadListFile(const std::string& name, const std::string& ext, const std::function<void(CArchive&)>& read,
                  std::string& opened) {
  std::string stored = name;
  FilePtr file;
  fs::path path;
  auto open = [&](const std::string& tryName) {
    std::optional<fs::path> found = App().GetFolders().Resolve(tryName);
    std::error_code ec;
    // Tested before opening because on some systems fopen succeeds on a folder.
    if (!found || !fs::is_regular_file(*found, ec)) return false;
    file.reset(std::fopen(found->c_str(), "rb"));
    path = *found;
    return file != nullptr;
  };
  if (!ChooseDataFile(stored, ext, open)) return false;

  {
    // Read whole: what a list keeps of its bytes it may keep in place.
    CArchive ar(file.get(), CArchive::load, path.filename().string(), CArchive::Reading::Whole);
    read(ar);
  }
  // Not reached when the reader throws, so the caller's name stays as it was after a damaged file.
  opened = stored;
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

bool SaveRecordFile(std::string& name, const std::string& ext,
                    const std::function<void(CArchive&, const std::string& stored)>& store,
                    const std::function<bool(const std::string& stored)>& allowed) {
  // The dialog's choice is heard before it is written; the stored name is
  // written first.
  std::string writing = name;
  auto accept = [&](const std::string& stored) {
    if (allowed && !allowed(stored)) return false;
    writing = stored;
    return true;
  };
  return SaveDataFile(
      name, ext,
      [&](std::FILE* file) {
        // With no name yet, the archive is labelled by pattern, such as "*.pca".
        CArchive ar(file, CArchive::store, Folders::FileNameOf(writing.empty() ? "*." + ext : writing));
        store(ar, writing);
        ar.Flush();
        return true;
      },
      accept);
}

bool SaveOwnRecord(std::string& ownName, const std::string& name, const std::string& ext,
                   const std::function<void(CArchive&)>& serialize,
                   const std::function<bool(const std::string& stored)>& accept) {
  const std::string before = ownName;
  std::string written = name;
  if (!SaveRecordFile(
          written, ext,
          [&](CArchive& ar, const std::string& stored) {
            // Set before serializing, because the record writes this name as part of itself.
            ownName = stored;
            serialize(ar);
          },
          accept)) {
    // The writer may have run and changed the name before the save failed.
    ownName = before;
    return false;
  }
  ownName = written;
  return true;
}

}  // namespace qor
