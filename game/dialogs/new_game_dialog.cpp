/*
 * Shows the data folder's start page and turns a click on a scenario link into the dialog's
 * result. OnInitDialog has to run before the dialog is used: it sizes the window, loads the page
 * and collects the scenario names found on disk. BeforeNavigate is the view's navigation filter;
 * it lets ordinary pages pass and matches a scenario link against those names. A match closes the
 * dialog with OK, and Cancel leaves the chosen name empty.
 */
#include "game/dialogs/new_game_dialog.h"

#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <system_error>

#include "common/folders.h"
#include "game/app/qor_app.h"
#include "gui/page_browser.h"

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 are where char is signed. The length stays the same, so positions found in the
// result fit the original.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

CNewGameDialog::CNewGameDialog(qor::QorApp& app, QWidget* parent) : QDialog(parent), m_app(app) {
  setObjectName("30748");
  setWindowTitle("Begin a New Game");
  m_browser = new qor::PageBrowser({app.GetFolders().Data()}, this);
  m_browser->setObjectName("1255");
  m_back = new QPushButton("<<== &BACK", this);
  m_back->setObjectName("1055");
  m_forward = new QPushButton("&FORWARD ==>>", this);
  m_forward->setObjectName("1257");
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("2");
  // With no auto-default button at all, Enter does not press Cancel by accident.
  for (QPushButton* b : {m_back, m_forward, cancel}) b->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(m_back);
  row->addWidget(m_forward);
  row->addStretch(1);
  row->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(m_browser, 1);
  layout->addLayout(row);
  resize(582, 354);

  m_browser->SetNavigationFilter([this](const QUrl& url) { return BeforeNavigate(url); });
  QObject::connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
  QObject::connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
  QObject::connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
  QObject::connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
  QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CNewGameDialog::OnInitDialog() {
  if (m_app.GetSettings().GetBool("[huge html start page]")) {
    // The whole screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
  } else if (QWidget* owner = parentWidget()) {
    move(owner->frameGeometry().center() - rect().center());
  }
  qor::Folders& folders = m_app.GetFolders();
  folders.SetCurrentToData();
  m_back->setEnabled(false);
  m_forward->setEnabled(false);
  // The start page is a file of the data folder.
  const std::string page = m_app.GetSettings().GetString("[html start page]");
  // When the page cannot be resolved the view stays empty, but the scenarios are still listed.
  if (auto file = qor::Folders::ResolveIn(folders.Data(), page)) {
    m_browser->setSource(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(file->string()))));
  }
  m_names.clear();
  std::error_code ec;
  // The error_code forms do not throw: a missing data folder ends the loop at once and leaves the
  // list empty.
  for (std::filesystem::directory_iterator it(folders.Data(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // More than four characters are needed, so a file called just ".kzn" is left out and the
    // substr position cannot wrap. "Alps.KZN" has 8, its last four become ".kzn", and it is listed
    // in its own spelling.
    if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".kzn" && it->is_regular_file(ec))
      m_names.push_back(name);
  }
  // Byte order, so of two names that differ only in case the one with the earlier capitals comes
  // first, and BeforeNavigate picks that one.
  std::sort(m_names.begin(), m_names.end());
}

bool CNewGameDialog::BeforeNavigate(const QUrl& url) {
  // The address as the player's page wrote it, cut after ".kzn" and to the
  // part after its last folder separator.
  const std::string address =
      QFile::encodeName(url.isLocalFile() ? url.toLocalFile() : url.toString()).toStdString();
  // For "scen/Alps.KZN#top" the match is at 9, the cut after 13 characters leaves "scen/Alps.KZN",
  // and the part after the slash is "Alps.KZN".
  const size_t at = Lower(address).find(".kzn");
  if (at == std::string::npos) return true;
  std::string name = address.substr(0, at + 4);
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (m_app.MessageBox("Do you wish to start this scenario?", "Question", qor::MsgButtons::YesNo,
                       qor::MsgIcon::Question) != qor::MsgResult::Yes)
    return false;
  // The name is kept as spelled on disk, not as in the link. If none matches, a Yes has no effect
  // and the dialog stays open.
  for (const std::string& listed : m_names) {
    if (Lower(listed) == Lower(name)) {
      m_chosen = listed;
      accept();
      break;
    }
  }
  // A scenario link is not loaded as a page, whatever the player answered.
  return false;
}
