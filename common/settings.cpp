/*
 * Reads bracketed-key text files into a map of named texts that are converted again when asked
 * for. SetDefaults fills the map from a key table and has to come before ReadSetupFile, which
 * overwrites entries, because it clears whatever was there. ReadKeyedFile does the line work,
 * cutting keys out of each line and calling back with the rest, and SetupValueOf turns that rest
 * into the text to keep. The getters use their fallback only when the key is absent, not when its
 * text is malformed.
 */
#include "common/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/byte_string.h"

namespace qor {

namespace {

// The keys of "setup.txt" in the order each line is searched for them; a key
// later in the table is still in the line while an earlier one is parsed.
const std::vector<SetupKey> kSetupKeys = {
    {"[html start page]", SetupKind::PresenceText, nullptr},
    {"[title bitmap]", SetupKind::Text, "admin_mod_title.bmp"},
    {"[title red]", SetupKind::Number, "0"},
    {"[title green]", SetupKind::Number, "0"},
    {"[title blue]", SetupKind::Number, "0"},
    {"[game title]", SetupKind::Text, "Quorvast Engine"},
    {"[base toolbar bitmap]", SetupKind::Text, "admin_mod_toolbar_base.bmp"},
    {"[fm toolbar bitmap]", SetupKind::Text, "admin_mod_toolbar_fm.bmp"},
    {"[orders toolbar bitmap]", SetupKind::Text, "admin_mod_toolbar_orders.bmp"},
    {"[path toolbar bitmap]", SetupKind::Text, "admin_mod_toolbar_path.bmp"},
    {"[NATO replacement text]", SetupKind::Text, "NATO"},
    {"[maneuver graphics red]", SetupKind::Number, "17"},
    {"[maneuver graphics green]", SetupKind::Number, "114"},
    {"[maneuver graphics blue]", SetupKind::Number, "181"},
    {"[SITTEMP graphics red]", SetupKind::Number, "160"},
    {"[SITTEMP graphics green]", SetupKind::Number, "60"},
    {"[SITTEMP graphics blue]", SetupKind::Number, "93"},
    {"[link file name]", SetupKind::Text, "link.txt"},
    {"[draw mounted hierarchies]", SetupKind::CaseBool, "FALSE"},
    {"[vehicle specs in browser]", SetupKind::CaseBool, "FALSE"},
    {"[order in browser]", SetupKind::CaseBool, "FALSE"},
    {"[start game page]", SetupKind::Text, ""},
    {"[overview map color depth]", SetupKind::Number, "5"},
    {"[overview map red]", SetupKind::Number, "255"},
    {"[overview map green]", SetupKind::Number, "255"},
    {"[overview map blue]", SetupKind::Number, "255"},
    {"[illumination icon bitmap]", SetupKind::Text, "admin_mod_illumination_icons.bmp"},
    {"[no clock dialog]", SetupKind::UpperBoolSetOnly, "FALSE"},
    {"[global skill level]", SetupKind::UpperBoolSetOnly, "FALSE"},
    {"[contour map background red]", SetupKind::Number, "165"},
    {"[contour map background green]", SetupKind::Number, "165"},
    {"[contour map background blue]", SetupKind::Number, "115"},
    {"[huge html start page]", SetupKind::CaseBool, "FALSE"},
    {"[enemy SITTEMP replacement text]", SetupKind::Text, "Enemy SITTEMP"},
    {"[disable contour over color]", SetupKind::UpperBoolSetOnly, "FALSE"},
    {"[no contour grid lines]", SetupKind::CaseBool, "FALSE"},
    {"[html font]", SetupKind::Text, "Arial,Helvetica,Monaco"},
    // Multiplayer: the UDP port sessions are listed on and the TCP port a
    // host takes players on when it is free (a text: ports run past the
    // 16-bit numbers of the other keys).
    {"[session port]", SetupKind::Text, "23460"},
    // The folder address the link file is refreshed from when the link file
    // names none. None is built in: without one the game asks nobody.
    {"[default text download link]", SetupKind::Text, ""},
    // How many threads detection may walk its lines of sight on, at most
    // the machine's cores; 1 walks them on the game's own thread alone.
    {"[detection threads]", SetupKind::Number, "8"},
};

}  // namespace

const std::vector<std::string>& Settings::SetupKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const SetupKey& e : kSetupKeys) k.emplace_back(e.key);
    return k;
  }();
  return keys;
}

bool Settings::ReadSetupFile(const std::filesystem::path& path) { return ReadSetupFile(path, kSetupKeys); }

bool Settings::ReadSetupFile(const std::filesystem::path& path, const std::vector<SetupKey>& table) {
  std::error_code ec;
  // With an error code the check answers false for a missing path instead of throwing, and a
  // folder is turned away before fopen, which on Linux can open one for reading.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::vector<std::string> keys;
  keys.reserve(table.size());
  // Same order as the table, since the callback's index is used to look up the kind in it.
  for (const SetupKey& e : table) keys.emplace_back(e.key);
  return ReadKeyedFile(path, keys, [this, &table](size_t k, const std::string& value) {
    std::string kept;
    // When the kind declines the value, the entry from the defaults or an earlier line stays;
    // otherwise a key standing on two lines keeps the later one.
    if (SetupValueOf(table[k].kind, value, &kept)) m_values[table[k].key] = std::move(kept);
  });
}

void Settings::SetDefaults() { SetDefaults(kSetupKeys); }

void Settings::SetDefaults(const std::vector<SetupKey>& table) {
  m_values.clear();
  for (const SetupKey& e : table) {
    // A null fallback leaves the key out of the map, so Has can tell whether the file gave it.
    if (e.fallback != nullptr) m_values[e.key] = e.fallback;
  }
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
  auto it = m_values.find(key);
  return it == m_values.end() ? fallback : it->second;
}

int Settings::GetInt(const std::string& key, int fallback) const {
  auto it = m_values.find(key);
  return it == m_values.end() ? fallback : ParseSetupInt(it->second);
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
  auto it = m_values.find(key);
  // A key that is present without "TRUE" in its text is false even when the fallback is true.
  return it == m_values.end() ? fallback : ParseSetupBool(it->second, false);
}

float Settings::GetFloat(const std::string& key, float fallback) const {
  auto it = m_values.find(key);
  return it == m_values.end() ? fallback : std::strtof(it->second.c_str(), nullptr);
}

bool RemoveAll(std::string& line, const std::string& key) {
  // An empty key would be found at once and erase nothing, so the loop below would never end.
  if (key.empty()) return false;
  bool found = false;
  // The search resumes at the same position because the text after the erased key has moved there,
  // so two copies back to back both go.
  for (size_t pos = line.find(key); pos != std::string::npos; pos = line.find(key, pos)) {
    line.erase(pos, key.size());
    found = true;
  }
  return found;
}

bool ReadKeyedFile(const std::filesystem::path& path, const std::vector<std::string>& keys,
                   const std::function<void(size_t, const std::string&)>& onKey) {
  return ReadKeyedFile(path, keys, onKey, nullptr);
}

bool ReadKeyedFile(const std::filesystem::path& path, const std::vector<std::string>& keys,
                   const std::function<void(size_t, const std::string&)>& onKey,
                   const std::function<void(const std::string&)>& onLineEnd) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::string line;
  bool more = true;
  while (more) {
    line.clear();
    // An int, so that the end mark stays distinct from a byte of value 255.
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
      if (c != '\r') line += static_cast<char>(c);
    }
    // After a final line feed there is no further line, so `onLineEnd` is not called for it; a
    // last line without one is still handled below.
    if (c == EOF && line.empty()) break;
    more = c != EOF;
    for (size_t k = 0; k < keys.size(); ++k) {
      // In "[title red][title green]12" the first key gets "[title green]12", which parses to 0,
      // and the second gets "12". A blank after the key stays in the value.
      if (RemoveAll(line, keys[k])) onKey(k, line);
    }
    if (onLineEnd) onLineEnd(line);
    // A line holding nothing but a key is empty here as well: the key has got an empty value and
    // no later line is read.
    if (line.empty()) break;
  }
  std::fclose(f);
  return true;
}

int16_t ParseSetupInt(const std::string& text) {
  size_t i = 0;
  // The blanks the C library's number parsing skips.
  while (i < text.size() && std::strchr(" \t\n\v\f\r", text[i]) != nullptr && text[i] != '\0') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Unsigned, so a long run of digits wraps instead of overflowing, and the low 16 bits are
    // kept: "70000" becomes 4464 and "40000" becomes -25536.
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

bool SetupValueOf(SetupKind kind, const std::string& value, std::string* kept) {
  switch (kind) {
    case SetupKind::Text:
    case SetupKind::PresenceText: *kept = value; return true;
    case SetupKind::Number: *kept = std::to_string(ParseSetupInt(value)); return true;
    case SetupKind::CaseBool: *kept = ParseSetupBool(value, false) ? "TRUE" : "FALSE"; return true;
    case SetupKind::UpperBoolSetOnly:
      if (!ParseSetupBool(value, true)) return false;
      *kept = "TRUE";
      return true;
    // The whole text has to match, so " true" with its leading blank gives "FALSE".
    case SetupKind::EqualsTrueNoCase: *kept = ToUpper(value) == "TRUE" ? "TRUE" : "FALSE"; return true;
  }
  return false;
}

bool ParseSetupBool(const std::string& text, bool upperCase) {
  // A search, not a comparison: "UNTRUE" counts as true as well.
  if (upperCase) return ToUpper(text).find("TRUE") != std::string::npos;
  return text.find("TRUE") != std::string::npos;
}

}  // namespace qor
