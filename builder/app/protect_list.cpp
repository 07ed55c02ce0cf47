/*
 * Loads lists of reserved file names from a keyed text file and refuses a save under one of them.
 * A kind's numeric value indexes both the table of keys and extensions and the stored lists, so
 * the table rows must stay in the order of the kinds.
 */
#include "builder/app/protect_list.h"

#include <system_error>

#include "common/app_services.h"
#include "common/byte_string.h"
#include "common/settings.h"

namespace qor {

namespace {

struct KindInfo {
  const char* key;
  const char* extension;  // null: a scenario list, compared exactly
  const char* text;       // the refusal's kind text
};

// In the order each line is searched for the keys.
constexpr KindInfo kKinds[kProtectKindCount] = {
    {"[File Name]", nullptr, nullptr},
    {"[Scenario Name]", nullptr, nullptr},
    {"[Game Map Name]", ".gmp", "Game Map file name"},
    {"[Elevation Map Name]", ".emp", "Elevation Map file name"},
    {"[AI Map Name]", ".aim", "AI Terrain Map file name"},
    {"[Database Name]", ".dbs", "Database name"},
    {"[Weapon Name]", ".wep", "Weapon List name"},
    {"[Vehicle Name]", ".veh", "Vehicle List name"},
};

}  // namespace

const char* ProtectLists::KeyOf(ProtectKind kind) { return kKinds[Index(kind)].key; }

bool ProtectLists::Read(const std::filesystem::path& path) {
  // The error code overload reports a failed file query as false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::vector<std::string> keys;
  for (const KindInfo& k : kKinds) keys.emplace_back(k.key);
  // Every key of a line takes what is left of it once all its keys are gone.
  std::vector<size_t> found;
  return ReadKeyedFile(
      path, keys, [&](size_t k, const std::string&) { found.push_back(k); },
      [&](const std::string& rest) {
        for (size_t k : found) m_lists[k].push_back(rest);
        // Without this, the next line's name would also go to this line's keys.
        found.clear();
      });
}

bool ProtectLists::Matches(ProtectKind kind, const std::string& name) const {
  const KindInfo& info = kKinds[Index(kind)];
  if (info.extension == nullptr) return false;
  const std::string wanted = ToUpper(name);
  for (const std::string& entry : m_lists[Index(kind)]) {
    // Entries are stored without extension, so a game map entry "Desert" becomes "DESERT.GMP" and
    // matches "desert.gmp", but not "desert".
    if (ToUpper(entry + info.extension) == wanted) return true;
  }
  return false;
}

std::string ProtectLists::RefusalText(ProtectKind kind, const std::string& name) {
  const KindInfo& info = kKinds[Index(kind)];
  return "The file name, \"" + name + "\", is a protected " + std::string(info.text ? info.text : "") +
         ".\r\nIt is reserved for use by Brannock Company.  Please choose another name.";
}

bool IsProtectedSaveName(const ProtectLists& lists, bool vantageMode, ProtectKind kind,
                         const std::string& name) {
  // Outside the mode the lists are not consulted; the message box appears only on a match, and
  // true tells the caller the name was refused.
  if (!vantageMode || !lists.Matches(kind, name)) return false;
  App().MessageBox(ProtectLists::RefusalText(kind, name), "Error", MsgButtons::Ok, MsgIcon::Error);
  return true;
}

}  // namespace qor
