/*
 * Confines a text browser to local files under a list of root folders. Navigation and resource
 * loading both resolve the address against the current page first and then ask IsAllowed, so
 * relative links are judged by where they really lead.
 */
#include "gui/page_browser.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <system_error>

namespace qor {

namespace {

std::filesystem::path LocalPath(const QUrl& url) {
  return std::filesystem::path(QFile::encodeName(url.toLocalFile()).toStdString());
}

// Links and dot-dot parts are resolved before the paths are compared part by part:
// /game/help2/a.htm is not inside /game/help, though the text begins alike. A path that cannot be
// resolved counts as outside.
bool Inside(const std::filesystem::path& root, const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path r = std::filesystem::weakly_canonical(root, ec);
  if (ec) return false;
  const std::filesystem::path f = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  auto [a, b] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
  return a == r.end();
}

}  // namespace

PageBrowser::PageBrowser(std::vector<std::filesystem::path> roots, QWidget* parent)
    : QTextBrowser(parent), m_roots(std::move(roots)) {
  setReadOnly(true);
  setOpenExternalLinks(false);
  setOpenLinks(true);
}

bool PageBrowser::IsAllowed(const QUrl& url) const {
  if (!url.isLocalFile()) return false;
  const std::filesystem::path file = LocalPath(url);
  return std::any_of(m_roots.begin(), m_roots.end(),
                     [&](const std::filesystem::path& root) { return Inside(root, file); });
}

QString PageBrowser::LocationName(const QUrl& url) const {
  const QString title = documentTitle();
  if (!title.isEmpty()) return title;
  return url.fileName();
}

QVariant PageBrowser::loadResource(int type, const QUrl& name) {
  // Relative names are taken from the page's own folder.
  const QUrl url = source().isValid() ? source().resolved(name) : name;
  if (!IsAllowed(url)) return QVariant();
  return QTextBrowser::loadResource(type, url);
}

void PageBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  const QUrl url = source().isValid() ? source().resolved(name) : name;
  // The filter runs before the folder check, so it also sees addresses outside the roots and can
  // act on them.
  if (m_filter && !m_filter(url)) return;
  if (!IsAllowed(url)) return;
  QTextBrowser::doSetSource(url, type);
}

}  // namespace qor
