#pragma once

#include <QPointer>
#include <QString>

class QDialog;
class QLabel;
class QWidget;

namespace qor {

// The small modeless window shown while the multiplayer code waits for an
// answer: one line saying what is awaited and a Cancel button. The waiting
// code pumps events itself and reads the cancel-requested flag after each;
// Cancel (or Escape) closes the window first and then sets the flag, so the
// owner that sees the flag finds no window left.
class CPleaseWaitDialog {
 public:
  explicit CPleaseWaitDialog(QWidget* parent);
  ~CPleaseWaitDialog();
  CPleaseWaitDialog(const CPleaseWaitDialog&) = delete;
  CPleaseWaitDialog& operator=(const CPleaseWaitDialog&) = delete;

  // The line shown after the next UpdateData (the window first shows its
  // template text "Reason your waiting...").
  QString m_message = "Please Wait...";
  void UpdateData();

  bool IsCancelRequested() const { return m_cancelRequested; }
  // Whether the window still exists.
  bool HasWindow() const { return !m_window.isNull(); }
  QDialog* Window() const { return m_window.data(); }
  // The Cancel button's and the Escape key's handler.
  void OnCancel();

 private:
  QPointer<QDialog> m_window;
  QPointer<QDialog> m_closing;  // cancelled, its deletion posted
  QLabel* m_text = nullptr;
  bool m_cancelRequested = false;
};

}  // namespace qor
