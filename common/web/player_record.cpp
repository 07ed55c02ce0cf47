/*
 * Formats mission results as text lines, keeps them in an archive file and counts them. Reading
 * and writing use the same string-list layout, so they must change together. CountPlayerRecord
 * relies on the first word PlayerRecordLine writes.
 */
#include "common/web/player_record.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <system_error>

#include "common/archive.h"
#include "common/archive_error.h"
#include "common/safe_file.h"

namespace qor {

std::string PlayerRecordFileName(const std::string& screenName) {
  std::string name;
  for (char c : screenName) {
    const auto b = static_cast<unsigned char>(c);
    // isalnum needs an unsigned value, and bytes from 0x80 up are refused whatever the locale, so
    // a two-byte UTF-8 letter becomes "__".
    const bool plain = (b < 0x80 && std::isalnum(b)) || c == ' ' || c == '-' || c == '_' || c == '.';
    name += plain ? c : '_';
    if (name.size() == 64) break;
  }
  while (!name.empty() && name.front() == '.') name.front() = '_';
  if (name.empty()) name.push_back('_');
  name.append(".rec");
  return name;
}

std::optional<std::vector<std::string>> ReadPlayerRecord(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  try {
    // Declared after f, so the archive is destroyed before the file closes.
    CArchive ar(f.get(), CArchive::load, file.filename().string());
    std::vector<std::string> lines;
    ar.StringArray(lines);
    return lines;
  } catch (const ArchiveError&) {
    return std::nullopt;
  }
}

bool WritePlayerRecord(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  return WriteFileReplacing(file, [&lines](std::FILE* f) {
    CArchive ar(f, CArchive::store, "record");
    // StringArray also loads, so it takes a list it can change.
    std::vector<std::string> copy = lines;
    ar.StringArray(copy);
    ar.Close();
    return true;
  });
}

std::string PlayerRecordLine(bool won, const std::string& mission, bool playingEnemy) {
  std::string line = won ? "Win " : "Loss ";
  line.append("in mission '").append(mission).append("' playing as ");
  line.append(playingEnemy ? "enemy." : "friendly.");
  return line;
}

void CountPlayerRecord(const std::vector<std::string>& lines, int* wins, int* losses) {
  *wins = 0;
  *losses = 0;
  // The choice yields the counter itself, which is then raised; an empty line counts as a loss.
  for (const std::string& line : lines) ++(line.compare(0, 3, "Win") == 0 ? *wins : *losses);
}

}  // namespace qor
