#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "common/protected_names.h"

namespace qor {

// The names the shipped files carry, which the builder never overwrites: one
// list per kind, names without extension, in file order.
class ProtectLists {
 public:
  // The key of a kind's list in "protect.txt".
  static const char* KeyOf(ProtectKind kind);

  // Reads the file over the lists: each line loses its line ends, then every
  // key found in it is removed wherever it stands and what remains of the
  // line is added to the list of each key found (a line with two keys gives
  // both the same name). The first line that is empty once its keys are gone
  // ends the reading (so a key alone adds an empty name and ends it). A file
  // that is missing or not a regular file leaves the lists as they are;
  // false then.
  bool Read(const std::filesystem::path& path);

  const std::vector<std::string>& List(ProtectKind kind) const { return m_lists[Index(kind)]; }
  std::vector<std::string>& List(ProtectKind kind) { return m_lists[Index(kind)]; }

  // A save-side kind (game, elevation and AI help maps, databases, weapon and
  // vehicle lists): the listed entry that `name` is, its extension added,
  // ignoring case; false when none is (and for the two scenario kinds).
  // Whether the refusal applies (the Vantage Suite mode) is the caller's.
  bool Matches(ProtectKind kind, const std::string& name) const;
  // The "Error" message of a refused save-side name.
  static std::string RefusalText(ProtectKind kind, const std::string& name);

 private:
  static size_t Index(ProtectKind kind) { return static_cast<size_t>(kind); }
  std::array<std::vector<std::string>, kProtectKindCount> m_lists;
};

// The save-side test of the savers: outside the Vantage Suite mode always
// false; there, a listed name of the kind is refused under "Error" with its
// message, and true.
bool IsProtectedSaveName(const ProtectLists& lists, bool vantageMode, ProtectKind kind,
                         const std::string& name);

}  // namespace qor
