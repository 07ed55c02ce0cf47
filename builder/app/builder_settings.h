#pragma once

#include <filesystem>
#include <vector>

#include "common/settings.h"

namespace qor {

// The builder's keys of "setup.txt", in the order each line is searched for
// them, with their built-in values. They differ from the game's: the title
// and toolbar pictures, the contour-map colours, the new scenario's database
// and the map drawing's magnification; the link file is always "link.txt".
const std::vector<SetupKey>& BuilderSetupKeys();

// The builder's settings: the game's built-in values for the keys the
// model reads that the builder's table lacks, the builder's own over them,
// then `setupFile` read with the builder's table (a missing file keeps the
// built-in values). Keys of the game's table alone are never read from the
// file: a line holding only those is not empty for the builder.
void ReadBuilderSettings(Settings& settings, const std::filesystem::path& setupFile);

// The link file the builder reads; no setting names another.
inline constexpr const char* kBuilderLinkFile = "link.txt";

}  // namespace qor
