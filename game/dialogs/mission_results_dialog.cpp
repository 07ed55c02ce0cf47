/*
 * Builds a small history browser around one page view. The constructor connects the view's signals
 * to the buttons and the caption, and OnInitDialog then places the window and loads the first
 * page. As the connections exist before that load, the first page sets the caption in the same way
 * as later ones, through OnTitleChange.
 */
#include "game/dialogs/mission_results_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/page_browser.h"
#include "model/equipment/ui/vehicle_specs_dialog.h"

CMissionResultsDialog::CMissionResultsDialog(std::vector<std::filesystem::path> folders, QWidget* parent)
    : QDialog(parent) {
  setObjectName("283");
  setWindowTitle("Mission Results");
  m_browser = new qor::PageBrowser(std::move(folders), this);
  m_browser->setObjectName("1255");
  m_back = new QPushButton("<<== BACK", this);
  m_back->setObjectName("1055");
  m_forward = new QPushButton("FORWARD ==>>", this);
  m_forward->setObjectName("1257");
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("1");
  ok->setDefault(true);
  // An auto-default button takes over Enter when it has the focus; switched off here, so Enter
  // keeps meaning OK after a click on BACK.
  m_back->setAutoDefault(false);
  m_forward->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(m_back);
  row->addWidget(m_forward);
  row->addStretch(1);
  row->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(m_browser, 1);
  resize(640, 480);
  QObject::connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
  QObject::connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
  QObject::connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
  QObject::connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
  QObject::connect(m_browser, &QTextBrowser::sourceChanged, this,
                   [this](const QUrl& url) { OnTitleChange(url); });
  QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void CMissionResultsDialog::OnInitDialog(const std::filesystem::path& page) {
  // Subtracting half the dialog's size turns the owner's centre into a top left corner: at 640 x
  // 480 an owner centred on (960, 540) gives (641, 301). Without an owner the window system places
  // it.
  if (QWidget* owner = parentWidget()) move(owner->frameGeometry().center() - rect().center());
  m_browser->setSource(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(page.string()))));
  // Set after the load, to override what the view's signals did during it; later signals take over
  // from here.
  m_back->setEnabled(false);
  m_forward->setEnabled(false);
}

void CMissionResultsDialog::OnTitleChange(const QUrl& url) {
  const std::string location = QFile::encodeName(m_browser->LocationName(url)).toStdString();
  setWindowTitle(QFile::decodeName(QByteArray::fromStdString(qor::SpecsCaption(location))));
}
