#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"

namespace qor {

// Loads a list file (pieces, sounds, weapons, vehicles, ...) by the rule all
// list loaders share: the file is found by qor::ChooseDataFile (the data
// folder, then a dialog with default extension `ext` for a file inside it;
// Cancel gives up). The file opened is read with `read`, which must build
// fresh objects that the caller takes over only when this returns true.
//
// Returns true when the file was read; `opened` then holds the name to
// store, relative to the data folder ("sub/name.ext"). A file that cannot be
// read as a list is reported in a message box and gives false, like a load
// the user gave up.
bool LoadListFile(const std::string& name, const std::string& ext, const std::function<void(CArchive&)>& read,
                  std::string& opened);

// The same, for loaders whose callers hear of a damaged file themselves: a
// file that cannot be read throws qor::ArchiveError.
bool ReadListFile(const std::string& name, const std::string& ext, const std::function<void(CArchive&)>& read,
                  std::string& opened);

// Writes a record that holds its own file name under its stored name
// through qor::SaveDataFile (the data folder, a new file replacing the old
// one only once complete, a save dialog with default extension `ext` when
// the name is empty or cannot be written; Cancel gives up): `store` is told
// the name being written (the stored name, or one chosen in the dialog).
// On true `name` holds the name written.
// `accept`, when given, may refuse a name as SaveDataFile's does (a
// protected one).
bool SaveRecordFile(std::string& name, const std::string& ext,
                    const std::function<void(CArchive&, const std::string& stored)>& store,
                    const std::function<bool(const std::string& stored)>& accept = nullptr);
// The same for a record whose own file name is `ownName`: written holding
// the name it is written under, which `ownName` then keeps; unchanged when
// nothing was written.
bool SaveOwnRecord(std::string& ownName, const std::string& name, const std::string& ext,
                   const std::function<void(CArchive&)>& serialize,
                   const std::function<bool(const std::string& stored)>& accept = nullptr);

// A copy of an object made by storing its record and reading it back into a
// new object: what the file keeps, and nothing of the run-time state.
template <class T>
std::unique_ptr<T> CopyByRecord(const T& source) {
  std::vector<uint8_t> bytes;
  {
    CArchive out(&bytes, "copy");
    const_cast<T&>(source).Serialize(out);
    out.Flush();
  }
  auto copy = std::make_unique<T>();
  CArchive in(bytes.data(), bytes.size(), "copy");
  copy->Serialize(in);
  return copy;
}

}  // namespace qor
