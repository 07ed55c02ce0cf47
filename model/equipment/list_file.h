#pragma once

#include <functional>
#include <string>

class CArchive;

namespace qor {

// Loads a list file (pieces, sounds, weapons, vehicles, ...) by the rule all
// list loaders share. The data folder becomes the current folder and `name`
// is looked for there. While it does not open, an open-file dialog with
// default extension `ext` and initial name "*." + ext asks for another;
// Cancel gives up. The file opened is read with `read`, which must build
// fresh objects that the caller takes over only when this returns true.
//
// Returns true when the file was read; `opened` then holds the name opened,
// without its folder. A file that cannot be read as a list is reported in a
// message box and gives false, like a load the user gave up.
bool LoadListFile(const std::string& name, const std::string& ext, const std::function<void(CArchive&)>& read,
                  std::string& opened);

// The same, for loaders whose callers hear of a damaged file themselves: a
// file that cannot be read throws qor::ArchiveError.
bool ReadListFile(const std::string& name, const std::string& ext, const std::function<void(CArchive&)>& read,
                  std::string& opened);

}  // namespace qor
