#pragma once

#include <QTextBrowser>
#include <filesystem>
#include <functional>
#include <vector>

namespace qor {

// A page view for the game's own HTML pages: it follows links and loads
// pictures only among the local files of the folders it is given; any other
// address is neither shown nor fetched. Before each navigation the filter (when
// set) may take the address over and cancel it.
class PageBrowser : public QTextBrowser {
 public:
  PageBrowser(std::vector<std::filesystem::path> roots, QWidget* parent = nullptr);

  // Returns false to cancel the navigation to `url`.
  void SetNavigationFilter(std::function<bool(const QUrl&)> filter) { m_filter = std::move(filter); }
  // The local file an address names when it lies inside one of the folders.
  bool IsAllowed(const QUrl& url) const;
  // The location's name: the page's title, else the file name of `url` (the
  // page being shown).
  QString LocationName(const QUrl& url) const;

  QVariant loadResource(int type, const QUrl& name) override;

 protected:
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

 private:
  std::vector<std::filesystem::path> m_roots;
  std::function<bool(const QUrl&)> m_filter;
};

}  // namespace qor
