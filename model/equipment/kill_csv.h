#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The rows of the kill-percentage exchange files: comma-separated text,
// one row a line, read strictly so that a damaged or hand-edited file fails
// the row instead of filling a table with guesses.
namespace qor::kill_csv {

// The next line without its line end ("\r\n" or "\n"); false at the end of
// the stream with nothing read.
bool ReadLine(std::istream& in, std::string& line);
// The fields of a row, split at every ",".
std::vector<std::string> SplitFields(const std::string& line);
// A decimal integer (an optional "-" and digits, nothing else) within
// minimum..maximum.
bool ParseValue(const std::string& field, int minimum, int maximum, int& value);
// Whether `fields` from `first` on are `count` values, optionally followed by
// the one empty field that a row's closing "," leaves.
bool HasValueCount(const std::vector<std::string>& fields, size_t first, size_t count);

constexpr int kMinPercent = 0;
constexpr int kMaxPercent = 100;

}  // namespace qor::kill_csv
