#include "common/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/byte_string.h"

namespace qor {

void Settings::SetDefaults() {
  static const std::pair<const char*, const char*> kDefaults[] = {
      {"[title bitmap]", "admin_mod_title.bmp"},
      {"[title red]", "0"},
      {"[title green]", "0"},
      {"[title blue]", "0"},
      {"[game title]", "Quorvast Engine"},
      {"[base toolbar bitmap]", "admin_mod_toolbar_base.bmp"},
      {"[fm toolbar bitmap]", "admin_mod_toolbar_fm.bmp"},
      {"[orders toolbar bitmap]", "admin_mod_toolbar_orders.bmp"},
      {"[path toolbar bitmap]", "admin_mod_toolbar_path.bmp"},
      {"[NATO replacement text]", "NATO"},
      {"[maneuver graphics red]", "17"},
      {"[maneuver graphics green]", "114"},
      {"[maneuver graphics blue]", "181"},
      {"[SITTEMP graphics red]", "160"},
      {"[SITTEMP graphics green]", "60"},
      {"[SITTEMP graphics blue]", "93"},
      {"[link file name]", "link.txt"},
      {"[overview map color depth]", "5"},
      {"[overview map red]", "255"},
      {"[overview map green]", "255"},
      {"[overview map blue]", "255"},
      {"[illumination icon bitmap]", "admin_mod_illumination_icons.bmp"},
      {"[contour map background red]", "165"},
      {"[contour map background green]", "165"},
      {"[contour map background blue]", "115"},
      {"[enemy SITTEMP replacement text]", "Enemy SITTEMP"},
      {"[html font]", "Arial,Helvetica,Monaco"},
  };
  for (const auto& [key, value] : kDefaults) m_values[key] = value;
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
  return it == m_values.end() ? fallback : ParseSetupBool(it->second, false);
}

float Settings::GetFloat(const std::string& key, float fallback) const {
  auto it = m_values.find(key);
  return it == m_values.end() ? fallback : std::strtof(it->second.c_str(), nullptr);
}

bool RemoveAll(std::string& line, const std::string& key) {
  if (key.empty()) return false;
  bool found = false;
  for (size_t pos = line.find(key); pos != std::string::npos; pos = line.find(key, pos)) {
    line.erase(pos, key.size());
    found = true;
  }
  return found;
}

bool ReadKeyedFile(const std::filesystem::path& path, const std::vector<std::string>& keys,
                   const std::function<void(size_t, const std::string&)>& onKey) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::string line;
  bool more = true;
  while (more) {
    line.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
      if (c != '\r') line += static_cast<char>(c);
    }
    if (c == EOF && line.empty()) break;
    more = c != EOF;
    for (size_t k = 0; k < keys.size(); ++k) {
      if (RemoveAll(line, keys[k])) onKey(k, line);
    }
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
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

bool ParseSetupBool(const std::string& text, bool upperCase) {
  if (upperCase) return ToUpper(text).find("TRUE") != std::string::npos;
  return text.find("TRUE") != std::string::npos;
}

}  // namespace qor
