// The application's web services: the link file refreshed at start, the
// colour-depth warning and the result of a multiplayer mission posted to the
// player record and the lobby.
#include <QGuiApplication>
#include <QScreen>
#include <system_error>

#include "common/web/http_client.h"
#include "common/web/link_file.h"
#include "common/web/lobby.h"
#include "common/web/player_record.h"
#include "game/app/qor_app.h"
#include "game/frame/main_frame.h"
#include "gui/link_refresh.h"

namespace qor {

http::Client& QorApp::WebClient() {
  if (!m_http) m_http = std::make_unique<http::Client>();
  return *m_http;
}

bool QorApp::RefreshLinkFile() {
  const std::string name = GetSettings().GetString("[link file name]", "link.txt");
  const std::map<std::string, std::string> values = RefreshLinkFileKeepingWindows(
      WebClient(), m_folders.Base(), name, GetSettings().GetString("[default text download link]"));
  for (const auto& [key, value] : values) SetLinkValue(key, value);
  m_folders.SetCurrentToData();
  return true;
}

void QorApp::CheckColorDepth(int depth) {
  if (GetSettings().GetBool("[disable contour over color]")) return;
  if (depth < 0) {
    QScreen* screen = m_frame && m_frame->screen() ? m_frame->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    depth = screen->depth();
  }
  if (depth <= 24) return;
  const std::string title = GetSettings().GetString("[game title]");
  // The advice speaks of the desktop the game runs on.
  MessageBox(title +
                 " is designed for use with displays set to 24-bit color\r\nor below.  Your display is "
                 "currently set to " +
                 std::to_string(depth) +
                 "-bit color.  For best\r\ngame play, reduce your color depth before playing " + title +
                 ".\r\n" + "To do so, exit " + title +
                 ", open the display settings of your desktop and set\r\nits color depth to 24-bit or less.",
             "Warning!", MsgButtons::Ok, MsgIcon::Warning);
}

void QorApp::PostArenaResults(bool won) {
  std::error_code ec;
  if (!std::filesystem::is_directory(m_folders.Save(), ec)) {
    MessageBox("The current directory is not valid", "", MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  m_folders.SetCurrentToSave();
  const std::string& screenName = m_state.screenName;
  const std::filesystem::path file = m_folders.Save() / PlayerRecordFileName(screenName);
  // A new player's record begins with the first result; a damaged one is
  // left as it is, and nothing is recorded nor posted.
  std::optional<std::vector<std::string>> lines = ReadPlayerRecord(file);
  if (!lines) {
    if (std::filesystem::exists(file, ec)) return;
    lines.emplace();
  }
  lines->push_back(PlayerRecordLine(won, Document().GetScenarioTitle(), m_state.playerCommandsEnemy));
  if (!WritePlayerRecord(file, *lines)) return;
  if (!m_lobbyGame) return;
  int wins = 0;
  int losses = 0;
  CountPlayerRecord(*lines, &wins, &losses);
  const std::string page = GetLinkValue("[arena post results link]");
  if (!http::IsWebAddress(page)) return;
  http::Request request;
  request.url = lobby::PostResultsUrl(page, screenName, wins, losses);
  request.maxBytes = lobby::kMaxAnswerBytes;
  // The answer is not read; the game does not wait for it.
  WebClient().Post(std::move(request));
}

}  // namespace qor
