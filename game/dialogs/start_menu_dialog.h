#pragma once

#include <QDialog>
#include <map>

class QPushButton;

namespace qor {
class QorApp;
}

// The start menu between missions, without a caption bar: Begin, Begin
// Imported (HTML layout only), Load, Multiplayer, Scenario Builder and Exit.
// A choice button ends it with OK and its choice value; Scenario Builder
// starts the builder and leaves the menu up; Escape ends it with Cancel.
class CStartMenuDialog : public QDialog {
 public:
  enum Choice { kNone = 0, kBegin = 1, kLoad = 2, kMultiplayer = 4, kExit = 8, kBeginImported = 16 };

  // The HTML layout when `htmlLayout` (the "[html start page]" setting).
  CStartMenuDialog(qor::QorApp& app, bool htmlLayout, QWidget* parent = nullptr);

  int GetChoice() const { return m_choice; }
  // The button of a control id (1249, 1251, 1250, 1146, 1145, 1147).
  QPushButton* Button(int id) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnChoice(int choice);
  void OnScenarioBuilder();

  qor::QorApp& m_app;
  int m_choice = kNone;
  std::map<int, QPushButton*> m_buttons;
};
