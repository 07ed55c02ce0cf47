#pragma once

#include <string>
#include <string_view>

// Helpers for the single-byte (Windows-1252) strings of the data files.
namespace qor {

// Upper-cases ASCII letters and the Windows-1252 accented letters.
std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);
// Exact and case-insensitive comparison (0 when equal, like strcmp).
int Compare(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Position of `what` at or after `start`, -1 when absent.
int Find(std::string_view s, std::string_view what, int start = 0);
// Replaces every occurrence; returns how many were replaced.
int ReplaceAll(std::string& s, std::string_view what, std::string_view with);
// `count` bytes from `first`, clipped to the string; a negative first counts
// as 0 and a negative count gives nothing, as computed lengths may be.
std::string Mid(std::string_view s, int first, int count);
// Everything from `first` on.
std::string Mid(std::string_view s, int first);
std::string Left(std::string_view s, int count);
std::string Right(std::string_view s, int count);
// Latin-1 style bytes to UTF-8 for display, decoding the Windows-1252 range.
std::string ToUtf8(std::string_view s);
// The Windows-1252 byte of a character; '?' for one it cannot hold.
char ToWindows1252(char16_t c);

}  // namespace qor
