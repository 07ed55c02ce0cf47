#pragma once

#include <filesystem>
#include <vector>

namespace qor {

// The builder's plain interface pictures for a data folder that has none:
// the two title pictures and the five toolbar strips, one image per button
// of their sets, under the names "setup.txt" gives by default. Existing
// files are left alone; the names of the files written.
std::vector<std::filesystem::path> WriteBuilderInterfaceBitmaps(const std::filesystem::path& dataFolder);

}  // namespace qor
