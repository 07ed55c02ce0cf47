#include "model/equipment/equipment_pages.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/app_services.h"
#include "common/byte_string.h"
#include "model/equipment/html_document.h"
#include "model/equipment/qor_database.h"

namespace qor {

std::string HtmlFont() {
  return EscapeHtml(App().GetSettings().GetString("[html font]", "Arial,Helvetica,Monaco"));
}

std::string WithHtmlFont(std::string markup) {
  ReplaceAll(markup, "{F}", HtmlFont());
  return markup;
}

std::string NoneBlock() {
  return WithHtmlFont(
      "<P ALIGN=CENTER>\r\n<FONT FACE=\"{F}\"><FONT SIZE=\"2\"><B>None</B></FONT></FONT>\r\n</P>\r\n");
}

std::string IndexRow(const std::string& page, std::string_view shown) {
  return WithHtmlFont("<FONT FACE=\"{F}\"><FONT SIZE=\"2\"><A HREF=\"") + EscapeHtml(page) + "\">" +
         EscapeHtml(shown) + "</A></FONT></FONT><BR>\r\n";
}

std::string AnchorLink(std::string_view anchor, std::string_view text) {
  return WithHtmlFont("<FONT FACE=\"{F}\"><FONT SIZE=\"2\"><A HREF=\"#") + std::string(anchor) + "\">" +
         std::string(text) + "</A></FONT></FONT><BR>\r\n";
}

std::string ListLine(std::string_view text) {
  return WithHtmlFont("<FONT FACE=\"{F}\"><FONT SIZE=\"2\">") + std::string(text) + "</FONT></FONT><BR>\r\n";
}

bool LoadTemplate(CHtmlDocument& doc, const char* name) {
  App().GetFolders().SetCurrentToData();
  return doc.Load(name);
}

bool LoadSection(CHtmlDocument& doc, const char* name) {
  if (!LoadTemplate(doc, name)) return false;
  doc.CutToBody();
  return true;
}

std::string WriteRecordPage(CHtmlDocument& doc, CQorDatabase* db, std::string_view shown, PageKind kind) {
  Folders& folders = App().GetFolders();
  const std::string page = RecordPageFileName(kind, shown);
  // Written to exactly that name: a user's file that differs only in case is
  // another file and stays untouched.
  const auto path = folders.Save() / page;
  folders.SetCurrentToSave();
  const bool saved = doc.SaveTo(path);
  folders.SetCurrentToData();
  if (!saved) return {};
  if (db) db->NotePageWritten(page, path);
  return IndexRow(page, shown);
}

// A link from a page of the save folder to a file of the data folder: the
// file as it is found there (names from data files come in any case), or a
// file URL when the folders have no relative path between them.
std::string DataFolderLink(const std::string& name) {
  const Folders& folders = App().GetFolders();
  std::filesystem::path target;
  if (auto found = Folders::ResolveIn(folders.Data(), name)) {
    target = *found;
  } else {
    // Not there (or outside the folder): a link that stays in the folder.
    target = folders.Data() / Folders::FileNameOf(name);
  }
  std::error_code ec;
  auto relative = std::filesystem::relative(target, folders.Save(), ec);
  if (!ec && !relative.empty()) return relative.generic_string();
  return FileUrl(target);
}

std::string FileUrl(const std::filesystem::path& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (char c : path.generic_string()) {
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
        std::strchr("-._~/", c) != nullptr) {
      url += c;
    } else {
      url += '%';
      url += kHex[u >> 4];
      url += kHex[u & 0xF];
    }
  }
  return url;
}

const char* YesNo(bool yes) { return yes ? "Yes" : "No"; }
const char* YesNoCaps(bool yes) { return yes ? "YES" : "NO"; }

std::string LimitText(int limit, const char* none) { return limit == -99 ? none : std::to_string(limit); }

}  // namespace qor
