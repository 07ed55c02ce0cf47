#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class CHtmlDocument;
class CQorDatabase;

// What the equipment reference pages share: the font the markup names, the
// fixed blocks and lines, loading templates and writing record pages.
namespace qor {

enum class PageKind;

// The "[html font]" setting, escaped for an attribute.
std::string HtmlFont();
// The markup with every "{F}" replaced by the font.
std::string WithHtmlFont(std::string markup);

// The block shown for an empty list of attributes or weapons.
std::string NoneBlock();
// A record's line of the index page: a link to its page showing `shown`.
std::string IndexRow(const std::string& page, std::string_view shown);
// An attribute's line in a page's attribute list, linking to its section.
std::string AnchorLink(std::string_view anchor, std::string_view text);
// One line of a plain list ("Mines", "Radar", ...).
std::string ListLine(std::string_view text);

// Loads a template of the data folder, which becomes the current folder.
bool LoadTemplate(CHtmlDocument& doc, const char* name);
// The same, cut down to its body for embedding in another page.
bool LoadSection(CHtmlDocument& doc, const char* name);

// Writes a record's page into the save folder under its page file name and
// notes it with the database as written; the data folder is current again
// afterwards. Returns the record's index row, or an empty string when the
// page could not be written.
std::string WriteRecordPage(CHtmlDocument& doc, CQorDatabase* db, std::string_view shown, PageKind kind);

// A file URL of an absolute path, its bytes percent-encoded where a URL
// could not hold them.
std::string FileUrl(const std::filesystem::path& path);

// A link from a page of the save folder to a file of the data folder: the
// file as it is found there (names from data files come in any case) by its
// relative path with "/" ("../Data/qor_logo.jpg"), or a file URL when the
// folders have no relative path between them.
std::string DataFolderLink(const std::string& name);

// "Yes" / "No", "YES" / "NO".
const char* YesNo(bool yes);
const char* YesNoCaps(bool yes);
// A traverse limit: the value, or `none` for -99.
std::string LimitText(int limit, const char* none = "none");

}  // namespace qor
