#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// The link file: web addresses the game uses (help, the About box, the
// lobby's pages) and the version text of multiplayer, one key in square
// brackets and its value per line. The key may stand anywhere in its line;
// it is removed and what is left is the value.
inline constexpr const char* kTextDownloadLinkKey = "[text download link]";

// The keys a link file holds: the download address first, then the twelve
// values in the order a line is searched for them.
const std::vector<std::string>& LinkFileKeys();

// First pass: the folder address the link file is refreshed from, taken from
// the first line holding "[text download link]" with something left; empty
// when none.
std::string ReadDownloadAddress(std::string_view text);

// Second pass: each of the twelve value keys found, by key. Reading stops at
// the first line left empty once the keys are removed.
std::map<std::string, std::string> ReadLinkValues(std::string_view text);

// What a downloaded link file must be before it replaces the local one:
// text (no control bytes but tab, carriage return and line feed) of at most
// kMaxLinkFileBytes in lines of at most kMaxLinkLineBytes, each line that
// is not blank holding a known key, and no bracketed word that is not one.
inline constexpr size_t kMaxLinkFileBytes = 64 * 1024;
inline constexpr size_t kMaxLinkLineBytes = 2048;
bool IsAcceptableLinkFile(std::string_view bytes, std::string* why = nullptr);

// Where a link file download comes from: the folder address and the file's
// own name joined by "/".
std::string LinkFileAddress(const std::string& folderAddress, const std::string& fileName);

// Refreshes the link file `fileName` of the base folder in two passes: its
// download address is read (or `defaultAddress` taken when it names none);
// when there is one, `fetch` is asked for the file at that address, and an
// answer that passes IsAcceptableLinkFile replaces the file; then the values
// are read from the file as it now stands. A name that would leave the base
// folder reads and writes nothing. `downloaded`, when given, tells whether
// the file was replaced.
using LinkFetch = std::function<std::optional<std::string>(const std::string& address)>;
std::map<std::string, std::string> RefreshLinkFile(const std::filesystem::path& base,
                                                   const std::string& fileName,
                                                   const std::string& defaultAddress, const LinkFetch& fetch,
                                                   bool* downloaded = nullptr);

}  // namespace qor
