#pragma once

#include <filesystem>
#include <vector>

namespace qor {

// The game's plain interface bitmaps for a data folder that has none: the
// four toolbar strips of the main window's tool modes and the illumination
// icons. Existing files are left alone; the names of the files written.
std::vector<std::filesystem::path> WriteInterfaceBitmaps(const std::filesystem::path& dataFolder);

}  // namespace qor
