#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>

namespace qor {

// Writes a file so that a failed write never costs the file it replaces:
// `write` fills a new file beside `target`, which is moved over `target` only
// once it is complete and on disk. False (the new file removed, `target` as it
// was) when the new file cannot be made, `write` answers false or throws a
// qor::ArchiveError, or the data cannot be flushed or moved into place. Any
// other exception is passed on after the new file is removed.
bool WriteFileReplacing(const std::filesystem::path& target, const std::function<bool(std::FILE*)>& write);

}  // namespace qor
