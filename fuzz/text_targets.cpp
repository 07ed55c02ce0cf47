// Text and settings files: the setup file, the lobby's answers, the link
// file and its download, and the page templates.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "builder/app/builder_settings.h"
#include "builder/app/protect_list.h"
#include "common/settings.h"
#include "common/web/http_client.h"
#include "common/web/link_file.h"
#include "common/web/lobby.h"
#include "fuzz/fuzz_support.h"
#include "model/equipment/html_document.h"

namespace qor::fuzz {

namespace fs = std::filesystem;

int KeyedFile(const uint8_t* data, size_t size) {
  const fs::path path = Place("setup.txt", data, size);
  Settings settings;
  settings.SetDefaults();
  settings.ReadSetupFile(path);
  for (const std::string& key : Settings::SetupKeys()) {
    (void)settings.GetInt(key);
    (void)settings.GetBool(key);
    (void)settings.GetFloat(key);
    (void)settings.GetString(key);
  }
  // The builder reads the same bytes with its own key table, and as its
  // protected names; every protected name is then tested as the savers do.
  Settings builder;
  ReadBuilderSettings(builder, path);
  for (const SetupKey& key : BuilderSetupKeys()) {
    (void)builder.GetInt(key.key);
    (void)builder.GetBool(key.key);
    (void)builder.GetString(key.key);
  }
  ProtectLists lists;
  lists.Read(path);
  for (int k = 0; k < kProtectKindCount; ++k) {
    const ProtectKind kind = static_cast<ProtectKind>(k);
    for (const std::string& name : lists.List(kind)) {
      (void)lists.Matches(kind, name + ".gmp");
      (void)ProtectLists::RefusalText(kind, name);
    }
  }
  return 0;
}

// The lobby's answers: a post or talk answer's id and the list of games,
// as the session and the server list read them. A listed game always has a
// game file and an address fit for use.
int LobbyAnswer(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const lobby::AnswerError error = lobby::CheckAnswer(body);
  (void)lobby::AnswerErrorText(error);
  const lobby::IdAnswer id = lobby::ParseIdAnswer(body);
  if (id.error == lobby::AnswerError::None) (void)lobby::IsValidId(id.id);
  const lobby::ListAnswer list = lobby::ParseListAnswer(body);
  for (const std::string& line : list.lines) {
    const lobby::ListedGame game = lobby::ParseListedGame(line);
    if (!lobby::IsValidGameFile(game.gameFile) || !lobby::IsValidAddress(game.address)) std::abort();
  }
  return 0;
}

// The link file: read in its two passes as the local file, and offered as a
// download. A download that passes the check must replace the file and read
// back the same values; one that does not must leave the file as it was.
// Every value then goes into a query, which must hold no byte a value could
// use to add a field or change the address.
int LinkFile(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const fs::path folder = Application().GetFolders().Data();
  const std::string before = "[text download link]http://fuzz.invalid\r\n[help menu link]old\r\n";
  {
    std::FILE* f = std::fopen((folder / "link.txt").c_str(), "wb");
    if (f == nullptr || std::fwrite(before.data(), 1, before.size(), f) != before.size()) std::abort();
    std::fclose(f);
  }
  bool downloaded = false;
  const std::map<std::string, std::string> values = RefreshLinkFile(
      folder, "link.txt", "", [&bytes](const std::string&) { return std::optional<std::string>(bytes); },
      &downloaded);
  if (downloaded != IsAcceptableLinkFile(bytes)) std::abort();
  if (values != ReadLinkValues(downloaded ? bytes : before)) std::abort();
  (void)ReadDownloadAddress(bytes);
  for (const auto& [key, value] : ReadLinkValues(bytes)) {
    const std::string query = http::WithQuery("http://fuzz.invalid/post", {{key, value}});
    for (size_t i = std::string("http://fuzz.invalid/post?").size(); i < query.size(); ++i) {
      const char c = query[i];
      if (c == '&' || c == '?' || c == '#' || c == '+' || c == '/' || c == ' ' ||
          static_cast<unsigned char>(c) >= 0x80)
        std::abort();
    }
  }
  return 0;
}

int HtmlTemplate(const uint8_t* data, size_t size) {
  Place("fuzz.htm", data, size);
  CHtmlDocument page;
  if (!page.Load("fuzz.htm")) return 0;
  page.ReplaceEscaped("[NAME]", "<T-80 & \"friends\">");
  page.ReplaceInt("[RANGE]", -32768);
  page.ReplaceFloat("[SPEED]", 1e30f);
  page.CutToBody();
  Application().GetFolders().SetCurrentToSave();
  if (!page.Save("fuzz.htm")) std::abort();
  return 0;
}

}  // namespace qor::fuzz
