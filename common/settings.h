#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qor {

// Named settings as the configuration files give them: the text of the line
// a key stood on, read by kind when asked.
class Settings {
 public:
  // The built-in value of every "setup.txt" key, before the file is read.
  // "[html start page]" is left unset: its presence is its flag.
  void SetDefaults();
  // Reads "setup.txt" over the defaults, key by key in the table's order,
  // each value decided by its key's kind as the line is read: numbers kept
  // as their 16-bit value, case-sensitive booleans as "TRUE" or "FALSE",
  // upper-cased booleans set to "TRUE" only by a true value, texts as they
  // stand. A missing file, or one that is not a regular file, leaves the
  // defaults; false then.
  bool ReadSetupFile(const std::filesystem::path& path);
  // The keys of "setup.txt" in the order a line is searched for them.
  static const std::vector<std::string>& SetupKeys();
  void Set(const std::string& key, std::string value) { m_values[key] = std::move(value); }
  void Erase(const std::string& key) { m_values.erase(key); }
  bool Has(const std::string& key) const { return m_values.count(key) != 0; }
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  // A number by the configuration rule (ParseSetupInt), or the fallback.
  int GetInt(const std::string& key, int fallback = 0) const;
  // True when the text contains "TRUE", or the fallback when the key is unset.
  bool GetBool(const std::string& key, bool fallback = false) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;

 private:
  std::map<std::string, std::string> m_values;
};

// Reads a configuration file line by line: carriage returns and line feeds
// are dropped; each key, in the order given, is removed wherever it stands
// and, when it stood there, `onKey` gets its index and the line as it is at
// that moment (keys later in the list still in it). Reading stops at the end
// or at the first line that is empty after the removals. False when the
// file does not open.
bool ReadKeyedFile(const std::filesystem::path& path, const std::vector<std::string>& keys,
                   const std::function<void(size_t key, const std::string& value)>& onKey);

// Removes every occurrence of `key` from `line`; true when there was one.
bool RemoveAll(std::string& line, const std::string& key);

// Decimal: leading blanks skipped, an optional sign, digits up to the first
// other character (0 when none); kept as a signed 16-bit value.
int16_t ParseSetupInt(const std::string& text);

// True when the text holds "TRUE"; with `upperCase` the text is upper-cased first.
bool ParseSetupBool(const std::string& text, bool upperCase);

}  // namespace qor
