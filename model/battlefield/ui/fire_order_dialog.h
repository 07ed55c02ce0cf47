#pragma once

#include <QPointer>
#include <functional>
#include <string>

class QAbstractButton;
class QDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QWidget;

namespace qor {
class FireOrderWindow;
}

// The modeless "Fire Order" dialog: edits the application's fire order
// (round type, volleys, method of control with its time on target, the
// sheaf with its attitude and length) that indirect-fire units take when the
// player designates a target. OK stores it; Cancel or closing leaves it.
// The object lives with its owner (the map view); the window exists from
// CreateModeless until OK, Cancel or close.
class CFireOrderDialog {
 public:
  CFireOrderDialog();
  ~CFireOrderDialog();
  CFireOrderDialog(const CFireOrderDialog&) = delete;
  CFireOrderDialog& operator=(const CFireOrderDialog&) = delete;

  // Opens the window over the parent with the application's fire order,
  // counted among the open windows; nothing when it is open already.
  void CreateModeless(QWidget* parent);
  bool IsCreated() const;

  // The window and its controls by their ids while it exists (null else):
  // radio buttons 1026 ... 1050 (munitions), 1073, 1058, 1059 (method),
  // 1060, 1061, 1072 (sheaf), OK 1 and Cancel 2; edits 1074 (volleys),
  // 1087-1090 (days, hours, minutes, seconds), 1070 (attitude), 1077
  // (length); labels 1062-1065, 1071, 1078.
  QDialog* GetWindow() const;
  QAbstractButton* Button(int id) const;
  QLineEdit* Edit(int id) const;
  QLabel* Label(int id) const;

  // The builder's step: keys the window's own controls leave unused go to
  // the map view (Escape and Enter stay the dialog's). Unset in the game.
  void SetKeyForwarder(std::function<void(QKeyEvent*)> forward);

 private:
  QPointer<qor::FireOrderWindow> m_window;
  std::function<void(QKeyEvent*)> m_forwardKey;
};
