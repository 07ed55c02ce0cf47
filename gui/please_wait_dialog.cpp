#include "gui/please_wait_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/small_dialogs.h"

namespace qor {

namespace {

// Escape reaches the owner's Cancel instead of only hiding the window.
class WaitWindow : public QDialog {
 public:
  WaitWindow(QWidget* parent, CPleaseWaitDialog* owner)
      : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_owner(owner) {}
  void reject() override { m_owner->OnCancel(); }

 private:
  CPleaseWaitDialog* m_owner;
};

}  // namespace

CPleaseWaitDialog::CPleaseWaitDialog(QWidget* parent) {
  auto* window = new WaitWindow(parent, this);
  window->setModal(false);
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  m_text = new QLabel("Reason your waiting...", window);
  m_text->setAlignment(Qt::AlignCenter);
  auto* cancel = new QPushButton("Cancel", window);
  auto* layout = new QVBoxLayout(window);
  layout->addWidget(m_text);
  layout->addWidget(cancel, 0, Qt::AlignHCenter);
  QObject::connect(cancel, &QPushButton::clicked, window, [this] { OnCancel(); });
  m_window = window;
  // The main window's shortcut keys keep working while it waits.
  if (parent) InstallMainAccelerators(window, parent->window());
  window->adjustSize();
  // Centred over the parent, cancel flag clear.
  if (parent) {
    const QPoint centre = parent->mapToGlobal(parent->rect().center());
    window->move(centre - QPoint(window->width() / 2, window->height() / 2));
  }
  m_cancelRequested = false;
  window->show();
}

CPleaseWaitDialog::~CPleaseWaitDialog() {
  delete m_window.data();
  delete m_closing.data();
}

void CPleaseWaitDialog::UpdateData() {
  if (m_window) m_text->setText(m_message);
}

void CPleaseWaitDialog::OnCancel() {
  // The window goes first; a deferred delete keeps the button's own
  // handler safe.
  if (m_window) {
    m_window->hide();
    m_window->deleteLater();
    m_closing = m_window;
    m_window.clear();
  }
  m_cancelRequested = true;
}

}  // namespace qor
