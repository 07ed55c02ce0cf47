/*
 * Puts a progress bar into the Please Wait window and offers both through the ProgressWindow
 * interface. The wait dialog owns the window, and cancelling takes that window away while this
 * object lives on.
 */
#include "gui/progress_window.h"

#include <QDialog>
#include <QLayout>
#include <QProgressBar>

#include "common/ui/qt_text.h"
#include "gui/please_wait_dialog.h"

namespace qor {

namespace {

class QtProgressWindow : public ProgressWindow {
 public:
  QtProgressWindow(QWidget* parent, const std::string& reason) : m_wait(parent) {
    SetReason(reason);
    if (QDialog* window = m_wait.Window()) {
      m_bar = new QProgressBar(window);
      m_bar->setRange(0, 100);
      m_bar->setValue(0);
      // Above the Cancel button.
      if (auto* box = qobject_cast<QBoxLayout*>(window->layout())) box->insertWidget(1, m_bar);
      window->adjustSize();
    }
  }
  void SetReason(const std::string& reason) override {
    m_wait.m_message = Text(reason);
    m_wait.UpdateData();
  }
  void SetProgress(int percent) override {
    // The bar is a child of the window and is deleted with it, while m_bar keeps its old value;
    // HasWindow therefore has to be asked first.
    if (m_wait.HasWindow() && m_bar) m_bar->setValue(percent);
  }
  bool IsCancelRequested() const override { return m_wait.IsCancelRequested(); }

 private:
  CPleaseWaitDialog m_wait;
  QProgressBar* m_bar = nullptr;
};

}  // namespace

std::unique_ptr<ProgressWindow> MakeProgressWindow(QWidget* parent, const std::string& reason) {
  return std::make_unique<QtProgressWindow>(parent, reason);
}

}  // namespace qor
