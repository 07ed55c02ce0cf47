#pragma once

#include <filesystem>
#include <vector>

namespace qor {

// Plain interface bitmaps for a data folder that has none: the four toolbar
// strips (one 16 x 15 picture per button of each tool mode, labelled with
// the command's initials) and the seven illumination icons, under the names
// "setup.txt" gives by default. Existing files are left alone; the names of
// the files written.
std::vector<std::filesystem::path> WriteInterfaceBitmaps(const std::filesystem::path& dataFolder);

}  // namespace qor
