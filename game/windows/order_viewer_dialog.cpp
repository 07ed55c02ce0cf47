/*
 * Shows an HTML page from disk in a modeless window whose browser is held to one folder. Show
 * stores the mission name and page and calls Open, which builds the window, wires its buttons and
 * lets OnInitDialog place, show and fill it; with a window already up, Open only calls Navigate.
 * Navigate turns the page name into a file and hands it to the browser, which checks it before
 * loading. The window is held by a QPointer because its Qt parent can delete it first.
 */
#include "game/windows/order_viewer_dialog.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "common/byte_string.h"
#include "model/equipment/ui/vehicle_specs_dialog.h"

namespace qor {

namespace fs = std::filesystem;

bool IsInsideFolder(const std::string& file, const std::string& folder) {
  std::error_code ec;
  const fs::path page = fs::weakly_canonical(file, ec);
  if (ec || page.empty()) return false;
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec || base.empty()) return false;
  auto [b, p] = std::mismatch(base.begin(), base.end(), page.begin(), page.end());
  return b == base.end();
}

namespace {

std::string LocalPath(const QUrl& url) { return QFile::encodeName(url.toLocalFile()).toStdString(); }

bool IsWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == "http" || scheme == "https";
}

// The page view: a document browser that follows links only to files inside
// the base folder, and loads pictures and style sheets only from there.
class OrderBrowser : public QTextBrowser {
 public:
  explicit OrderBrowser(QWidget* parent) : QTextBrowser(parent) {
    setReadOnly(true);
    setOpenExternalLinks(false);
    setOpenLinks(true);
  }

  // Relative names are resolved against the current page before the check, so a picture named
  // ../../x.png is judged by where it leads. An empty QVariant leaves the item out while the page
  // still shows.
  QVariant loadResource(int type, const QUrl& name) override {
    const QUrl url = source().resolved(name);
    if (!url.isLocalFile() || !Allowed(url)) return QVariant();
    return QTextBrowser::loadResource(type, url);
  }

 protected:
  // Pages set by Navigate and links clicked in a page both come through here. A web address or a
  // refused file leaves the current page in place. The first page has no source to resolve
  // against, so its URL is taken as it is.
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override {
    const QUrl url = source().isValid() ? source().resolved(name) : name;
    if (IsWebAddress(url)) {
      if (HasApp()) App().OpenAddress(url.toString().toStdString());
      return;
    }
    if (!url.isLocalFile() || !Allowed(url)) return;
    QTextBrowser::doSetSource(url, type);
  }

 private:
  // Without an application there is no base folder to compare with, so every file is refused.
  static bool Allowed(const QUrl& url) {
    return HasApp() && IsInsideFolder(LocalPath(url), App().GetFolders().Base().string());
  }
};

}  // namespace

class OrderViewerWindow : public QDialog {
 public:
  OrderViewerWindow(QWidget* parent, std::function<void()> onClose)
      : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
        m_onClose(std::move(onClose)) {
    setWindowTitle("Operations Order");
    setModal(false);
    auto* caption = new QLabel("Mission:", this);
    mission = new QLabel(this);
    mission->setObjectName("missionName");
    browser = new OrderBrowser(this);
    back = new QPushButton("<<== BACK", this);
    forward = new QPushButton("FORWARD ==>>", this);
    closeButton = new QPushButton("Close", this);
    // Push buttons in a QDialog start as auto-default, and Enter would press one; with this off,
    // Enter neither turns the page nor closes the window.
    back->setAutoDefault(false);
    forward->setAutoDefault(false);
    closeButton->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(caption);
    top->addWidget(mission, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(browser, 1);
    layout->addLayout(buttons);
    // 388 x 218 dialog units.
    resize(582, 354);
  }

  QLabel* mission;
  QTextBrowser* browser;
  QPushButton* back;
  QPushButton* forward;
  QPushButton* closeButton;

 protected:
  // No close box; Escape does not close it either: the Close button does.
  void reject() override {}
  // QDialog's handler calls reject(), which does nothing here, so it is the callback that puts the
  // window away and updates the owner's state.
  void closeEvent(QCloseEvent* event) override {
    QDialog::closeEvent(event);
    if (m_onClose) m_onClose();
  }

 private:
  std::function<void()> m_onClose;
};

}  // namespace qor

COrderViewerDialog::COrderViewerDialog(QWidget* parent) : m_parent(parent) {}

COrderViewerDialog::~COrderViewerDialog() { Close(); }

QDialog* COrderViewerDialog::GetWindow() const { return m_window.data(); }
QTextBrowser* COrderViewerDialog::GetBrowser() const { return m_window ? m_window->browser : nullptr; }
QPushButton* COrderViewerDialog::GetBackButton() const { return m_window ? m_window->back : nullptr; }
QPushButton* COrderViewerDialog::GetForwardButton() const { return m_window ? m_window->forward : nullptr; }
QLabel* COrderViewerDialog::GetMissionLabel() const { return m_window ? m_window->mission : nullptr; }

void COrderViewerDialog::Show(const std::string& missionName, const std::string& path) {
  m_missionName = missionName;
  m_pageName = path;
  Open();
}

bool COrderViewerDialog::Open() {
  if (m_open && m_window) {
    Navigate();
    return false;
  }
  if (qor::HasApp()) ++qor::App().State().openWindowCount;
  m_window = new qor::OrderViewerWindow(m_parent, [this] { Close(); });
  m_open = true;
  QTextBrowser* browser = m_window->browser;
  // These connections must stand before OnInitDialog loads the first page, so that the buttons and
  // the caption follow that load as well.
  QObject::connect(browser, &QTextBrowser::backwardAvailable, m_window->back, &QWidget::setEnabled);
  QObject::connect(browser, &QTextBrowser::forwardAvailable, m_window->forward, &QWidget::setEnabled);
  QObject::connect(m_window->back, &QPushButton::clicked, browser, &QTextBrowser::backward);
  QObject::connect(m_window->forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
  QObject::connect(m_window->closeButton, &QPushButton::clicked, m_window, [this] { Close(); });
  QObject::connect(browser, &QTextBrowser::sourceChanged, m_window, [this](const QUrl& url) {
    // The caption is the page's name without its ".htm" ending.
    const std::string location = QFile::encodeName(url.fileName()).toStdString();
    if (m_window && !location.empty())
      m_window->setWindowTitle(QFile::decodeName(QByteArray::fromStdString(qor::SpecsCaption(location))));
  });
  OnInitDialog();
  return true;
}

void COrderViewerDialog::OnInitDialog() {
  m_window->mission->setText(QString::fromStdString(qor::ToUtf8(m_missionName)));
  m_window->back->setEnabled(false);
  m_window->forward->setEnabled(false);
  // Lines up the two centres: a 582 x 354 window has its own centre at (290, 176), so a parent
  // centred on (600, 400) puts the corner at (310, 224).
  if (m_parent) m_window->move(m_parent->frameGeometry().center() - m_window->rect().center());
  m_window->show();
  m_window->raise();
  Navigate();
}

void COrderViewerDialog::Navigate() {
  if (!m_window) return;
  if (qor::HasApp()) qor::App().GetFolders().SetCurrentToData();
  std::filesystem::path page(m_pageName);
  // A relative name is taken from the data folder; an absolute one is used unchanged, and the
  // browser's folder check still applies to it.
  if (page.is_relative() && qor::HasApp()) page = qor::App().GetFolders().Data() / page;
  const QString file = QFile::decodeName(QByteArray::fromStdString(page.string()));
  if (!QFileInfo(file).isFile()) {
    // A page that is not there: an empty page that says so, under the
    // page's name, as a browser shows any missing page.
    const QString name = QFile::decodeName(QByteArray::fromStdString(page.filename().string()));
    // setHtml does not emit sourceChanged, so the title is set by hand below. Both texts are
    // escaped, so a "<" or "&" in a file name shows as itself.
    m_window->browser->setHtml("<p>" + QString::fromStdString(qor::kMissingPageText).toHtmlEscaped() +
                               "</p><p>" + name.toHtmlEscaped() + "</p>");
    m_window->setWindowTitle(
        QFile::decodeName(QByteArray::fromStdString(qor::SpecsCaption(page.filename().string()))));
    return;
  }
  m_window->browser->setSource(QUrl::fromLocalFile(file));
}

void COrderViewerDialog::Close() {
  if (!m_open) return;
  // Cleared first, so a second call returns at once and the window count drops once per opening.
  // The count also drops when the window has already gone with its parent.
  m_open = false;
  if (qor::HasApp()) qor::App().State().openWindowCount = std::max(0, qor::App().State().openWindowCount - 1);
  if (m_window) {
    m_window->hide();
    // Close can run inside the Close button's click or the window's own close event, so deletion
    // waits for the event loop.
    m_window->deleteLater();
  }
  m_window = nullptr;
}
