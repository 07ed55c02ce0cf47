#include "model/equipment/ui/vehicle_specs_dialog.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "common/app_services.h"

namespace qor {

std::string SpecsCaption(const std::string& location) {
  for (const char* ending : {".html", ".HTML", ".htm", ".HTM"}) {
    const auto at = location.find(ending);
    if (at != std::string::npos && at > 0) return location.substr(0, at);
  }
  return location;
}

// The window itself: the buttons above a read-only page view. Closing it
// tells the viewer, which lets the window go.
class SpecsWindow : public QDialog {
 public:
  SpecsWindow(QWidget* parent, std::function<void()> onClose)
      : QDialog(parent), m_onClose(std::move(onClose)) {
    setWindowTitle("Vehicle Specs");
    setModal(false);
    back = new QPushButton("<<== BACK", this);
    forward = new QPushButton("FORWARD ==>>", this);
    browser = new QTextBrowser(this);
    browser->setReadOnly(true);
    browser->setOpenExternalLinks(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser, 1);
    resize(600, 360);
  }

  QPushButton* back;
  QPushButton* forward;
  QTextBrowser* browser;

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    if (m_onClose) m_onClose();
  }
  // Escape closes the window like its close box, so the viewer hears of it.
  void reject() override { close(); }

 private:
  std::function<void()> m_onClose;
};

}  // namespace qor

CVehicleSpecsDialog::CVehicleSpecsDialog(QWidget* parent) : m_parent(parent) {}

CVehicleSpecsDialog::~CVehicleSpecsDialog() {
  if (!m_window) return;
  if (qor::HasApp()) --qor::App().State().openWindowCount;
  delete m_window.data();
}

QDialog* CVehicleSpecsDialog::GetWindow() const { return m_window.data(); }
QTextBrowser* CVehicleSpecsDialog::GetBrowser() const { return m_window ? m_window->browser : nullptr; }
QPushButton* CVehicleSpecsDialog::GetBackButton() const { return m_window ? m_window->back : nullptr; }
QPushButton* CVehicleSpecsDialog::GetForwardButton() const { return m_window ? m_window->forward : nullptr; }

void CVehicleSpecsDialog::ShowPage(const std::string& page) {
  qor::Folders& folders = qor::App().GetFolders();
  if (!m_window) {
    ++qor::App().State().openWindowCount;
    m_window = new qor::SpecsWindow(m_parent, [this] { OnClose(); });
    m_created = true;
    QTextBrowser* browser = m_window->browser;
    QObject::connect(browser, &QTextBrowser::sourceChanged, m_window,
                     [this](const QUrl& url) { OnTitleChange(url); });
    QObject::connect(browser, &QTextBrowser::backwardAvailable, m_window->back, &QWidget::setEnabled);
    QObject::connect(browser, &QTextBrowser::forwardAvailable, m_window->forward, &QWidget::setEnabled);
    QObject::connect(m_window->back, &QPushButton::clicked, browser, &QTextBrowser::backward);
    QObject::connect(m_window->forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
    OnInitDialog();
  }
  m_pageName = page;
  folders.SetCurrentToSave();
  // The page's own bytes name the file: no conversion on the way.
  const auto path = folders.Save() / page;
  m_window->browser->setSource(
      QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path.string()))));
  // A page shown from outside starts the history afresh.
  m_window->browser->clearHistory();
  folders.SetCurrentToData();
  m_window->back->setEnabled(false);
  m_window->forward->setEnabled(false);
  m_window->show();
  m_window->raise();
}

void CVehicleSpecsDialog::OnInitDialog() {
  m_window->back->setEnabled(false);
  m_window->forward->setEnabled(false);
  // Centred on the main window, or on the screen without one.
  QRect area;
  if (m_parent) {
    area = m_parent->frameGeometry();
  } else if (QScreen* screen = m_window->screen()) {
    area = screen->availableGeometry();
  }
  if (area.isValid()) m_window->move(area.center() - m_window->rect().center());
  m_window->show();
  m_window->raise();
}

void CVehicleSpecsDialog::OnTitleChange(const QUrl& url) {
  if (!m_window) return;
  // The location is the page's file name.
  const std::string location = QFile::encodeName(url.fileName()).toStdString();
  m_window->setWindowTitle(QFile::decodeName(QByteArray::fromStdString(qor::SpecsCaption(location))));
}

void CVehicleSpecsDialog::OnClose() {
  if (!m_window) return;
  if (qor::HasApp()) --qor::App().State().openWindowCount;
  // The window is inside its own close event: it goes once that is over.
  m_window->deleteLater();
  m_window = nullptr;
  m_created = false;
}
