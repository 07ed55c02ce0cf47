#pragma once

#include <functional>
#include <string>

namespace qor {

// The one way every loader finds a data file by the name stored for it
// (lists, map parts, the help map, the environment, pictures, sounds, and
// every loader added later): call this rather than opening a dialog of
// your own.
//
// The data folder becomes the current folder and `tryName` is called with
// `name`; it resolves the name there (Folders::Resolve) and reads the file,
// answering false when the file does not open or cannot be used. While it
// answers false, an open-file dialog (default extension `ext`, initial name
// "*." + ext) asks for another file:
//  - a file inside the data folder, subfolders included, is tried by its
//    path relative to the data folder with "/" ("sub/name.ext"), the name
//    the caller stores so that it opens again without a dialog;
//  - a file outside the data folder is refused with a message naming the
//    data folder, and the dialog is shown again;
//  - Cancel gives up and answers false.
// On true `name` holds the stored name of the file taken. What `tryName`
// throws (a damaged file) passes to the caller. `filter` is the dialog's
// filter text when the loader offers several kinds ("*." + ext otherwise).
bool ChooseDataFile(std::string& name, const std::string& ext,
                    const std::function<bool(const std::string& stored)>& tryName,
                    const std::string& filter = "");

}  // namespace qor
