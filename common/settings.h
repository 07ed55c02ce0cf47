#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qor {

// How a key of a settings file turns its value into the kept text.
enum class SetupKind {
  Text,              // as it stands
  Number,            // ParseSetupInt, kept as its 16-bit value
  CaseBool,          // "TRUE" when the value contains "TRUE" as written, else "FALSE"
  UpperBoolSetOnly,  // "TRUE" when the upper-cased value contains "TRUE"; never set back
  PresenceText,      // as it stands; unset until read (its presence is its flag)
  EqualsTrueNoCase,  // "TRUE" when the whole value is "true" in any case, else "FALSE"
};

// One key of a program's settings table: its kind and built-in value (null:
// unset until read).
struct SetupKey {
  const char* key;
  SetupKind kind;
  const char* fallback;
};

// Named settings as the configuration files give them: the text of the line
// a key stood on, read by kind when asked.
class Settings {
 public:
  // The built-in value of every "setup.txt" key, before the file is read.
  // "[html start page]" is left unset: its presence is its flag.
  void SetDefaults();
  // The same over another program's key table (the builder's).
  void SetDefaults(const std::vector<SetupKey>& table);
  // Reads "setup.txt" over the defaults, key by key in the table's order,
  // each value decided by its key's kind as the line is read: numbers kept
  // as their 16-bit value, case-sensitive booleans as "TRUE" or "FALSE",
  // upper-cased booleans set to "TRUE" only by a true value, texts as they
  // stand. A missing file, or one that is not a regular file, leaves the
  // defaults; false then.
  bool ReadSetupFile(const std::filesystem::path& path);
  bool ReadSetupFile(const std::filesystem::path& path, const std::vector<SetupKey>& table);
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
// The same, with `onLineEnd` told what is left of each line once all its
// keys are gone (also of the empty line that ends the reading).
bool ReadKeyedFile(const std::filesystem::path& path, const std::vector<std::string>& keys,
                   const std::function<void(size_t key, const std::string& value)>& onKey,
                   const std::function<void(const std::string& rest)>& onLineEnd);

// Removes every occurrence of `key` from `line`; true when there was one.
bool RemoveAll(std::string& line, const std::string& key);

// Decimal: leading blanks skipped, an optional sign, digits up to the first
// other character (0 when none); kept as a signed 16-bit value.
int16_t ParseSetupInt(const std::string& text);

// True when the text holds "TRUE"; with `upperCase` the text is upper-cased first.
bool ParseSetupBool(const std::string& text, bool upperCase);

// The text of the kind's value as the table keeps it, or nothing when the
// kind leaves the kept value alone (an upper-cased boolean that is not true).
bool SetupValueOf(SetupKind kind, const std::string& value, std::string* kept);

}  // namespace qor
