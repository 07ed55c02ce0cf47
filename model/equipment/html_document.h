#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/object.h"

// Turns an HTML template into a page: placeholders (words between asterisks,
// "*name*") are replaced by texts and numbers. The text holds the file's
// bytes unchanged. Templates are read from, and pages written to, the
// application's current folder.
class CHtmlDocument : public CObject {
 public:
  CHtmlDocument() = default;
  ~CHtmlDocument() override = default;

  // False when the file does not open; the text is unchanged then.
  bool Load(const std::string& fileName);
  // Replaces every occurrence, left to right, without re-scanning what was
  // inserted. Returns the number of replacements.
  int Replace(std::string_view placeholder, std::string_view text);
  // The same for text that came from a data file (a record name): it is
  // escaped for HTML first, so it can never become markup.
  int ReplaceEscaped(std::string_view placeholder, std::string_view text);
  int ReplaceInt(std::string_view placeholder, int value);
  // The value with exactly two decimals and nothing before the point under 1
  // (0.5 gives ".50").
  int ReplaceFloat(std::string_view placeholder, float value);
  // Keeps only what stands inside the body.
  void CutToBody();
  // Writes the page, cut after its last closing html tag, with every line
  // feed written as carriage return and line feed. False when the file
  // cannot be created.
  bool Save(const std::string& fileName);
  // The same, to exactly that path (no other file matched in another case).
  bool SaveTo(const std::filesystem::path& path);

  const std::string& GetText() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }

 private:
  std::string m_text;
};

// The page file name of an equipment record: its name followed by ".htm",
// with the characters that could not stand in a file name or a link replaced.
std::string HtmlPageFileName(std::string_view name);

namespace qor {
// The kinds of equipment record that have a page of their own.
enum class PageKind { kVehicle, kWeapon, kRound };
// The page file name of a record of that kind: the kind's prefix and the
// name, made safe as above, so that a vehicle and a weapon of one name, or a
// record named "index", never write over each other's page.
std::string RecordPageFileName(PageKind kind, std::string_view name);
// Text escaped for HTML: & < > " and ' become entities.
std::string EscapeHtml(std::string_view text);
// A number with two decimals as the pages write it.
std::string FormatTwoDecimals(float value);
}  // namespace qor
