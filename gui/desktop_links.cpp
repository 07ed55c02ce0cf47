/*
 * Decides whether a link may be opened and, if so, passes it to a replaceable handler or to
 * QDesktopServices. LinkTarget does the deciding: it returns a URL for an accepted web address or
 * local file and nothing otherwise. OpenLink acts only on that result, so a refused target reaches
 * neither handler.
 */
#include "gui/desktop_links.h"

#include <QDesktopServices>
#include <QString>
#include <algorithm>
#include <system_error>

#include "common/web/http_client.h"

namespace qor {

namespace {

DesktopHandler& Handler() {
  static DesktopHandler handler;
  return handler;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  return QString::fromStdString(text).startsWith(QString::fromLatin1(prefix), Qt::CaseInsensitive);
}

}  // namespace

void SetDesktopHandler(DesktopHandler handler) { Handler() = std::move(handler); }

std::optional<QUrl> LinkTarget(const std::string& target, const std::filesystem::path& base) {
  if (target.empty()) return std::nullopt;
  if (http::IsWebAddress(target)) {
    QUrl url(QString::fromStdString(target), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != "http" && scheme != "https") return std::nullopt;
    return url;
  }
  std::filesystem::path local;
  // Tested before the colon rule below, which would refuse "file:" as a scheme.
  if (StartsWithNoCase(target, "file:")) {
    const QUrl url(QString::fromStdString(target), QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
    local = url.toLocalFile().toStdString();
  } else {
    // Any other scheme ("javascript:", "mailto:", "ftp:") is refused; a
    // path is what is left.
    const size_t colon = target.find(':');
    const size_t slash = target.find('/');
    // A colon counts as a scheme mark only before the first slash: "mailto:x" is refused, while
    // "pages/a:b.html" goes on as a path.
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return std::nullopt;
    local = target;
  }
  if (local.is_relative()) local = base / local;
  std::error_code ec;
  // Resolves ".." and symbolic links first, so the comparison with the base folder is made on real
  // locations.
  const std::filesystem::path file = std::filesystem::weakly_canonical(local, ec);
  if (ec) return std::nullopt;
  const std::filesystem::path root = std::filesystem::weakly_canonical(base, ec);
  if (ec || root.empty()) return std::nullopt;
  // Compares whole path components, not characters: with base /data/pages, the file
  // /data/pages2/a.html differs at the second name and is refused.
  auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (r != root.end()) return std::nullopt;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::is_regular_file(status)) return std::nullopt;
  using std::filesystem::perms;
  // A page is read, never run: a file anyone may execute is a program.
  if ((status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none)
    return std::nullopt;
  if (file.extension() == ".desktop") return std::nullopt;
  return QUrl::fromLocalFile(QString::fromStdString(file.string()));
}

bool OpenLink(const std::string& target, const std::filesystem::path& base) {
  const std::optional<QUrl> url = LinkTarget(target, base);
  if (!url) return false;
  // An empty handler tests false, which leads to the desktop's own service.
  if (Handler()) return Handler()(*url);
  return QDesktopServices::openUrl(*url);
}

}  // namespace qor
