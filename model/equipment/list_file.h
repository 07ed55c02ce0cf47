#pragma once

#include <functional>
#include <string>

class CArchive;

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

}  // namespace qor
