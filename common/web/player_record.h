#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qor {

// The player record: one line per finished multiplayer mission, in the order
// played, kept as an object-archive string list in the file named after the
// player's screen name with ".rec", in the save folder.

// The record's file name for a screen name. A screen name is typed by the
// player and travels through the lobby, so only letters, digits, blanks and
// "-", "_", "." are kept (anything else becomes "_"), no leading dot is
// left and the name is at most 64 characters: the name never leaves the
// folder nor names a hidden or special file.
std::string PlayerRecordFileName(const std::string& screenName);

// The record's lines; nothing when the file does not exist or is damaged.
std::optional<std::vector<std::string>> ReadPlayerRecord(const std::filesystem::path& file);
// Writes the lines, replacing the file only once they are all written.
bool WritePlayerRecord(const std::filesystem::path& file, const std::vector<std::string>& lines);

// The line of a finished mission: "Win " or "Loss ", "in mission '", the
// mission's name, "' playing as " and "enemy." or "friendly.".
std::string PlayerRecordLine(bool won, const std::string& mission, bool playingEnemy);

// Wins are the lines beginning "Win"; every other line is a loss.
void CountPlayerRecord(const std::vector<std::string>& lines, int* wins, int* losses);

}  // namespace qor
