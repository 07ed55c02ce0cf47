#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QPushButton;

namespace qor {
class PageBrowser;
class QorApp;
}  // namespace qor

// The "Begin a New Game" wizard: the data folder's start page in a page view
// with BACK and FORWARD. A link to a scenario file asks whether to start it;
// Yes ends the wizard with OK and that scenario as the chosen name.
class CNewGameDialog : public QDialog {
 public:
  CNewGameDialog(qor::QorApp& app, QWidget* parent = nullptr);

  // Navigates to the start page and lists the scenarios (the dialog's
  // initialisation).
  void OnInitDialog();
  const std::string& GetChosenName() const { return m_chosen; }
  const std::vector<std::string>& ScenarioNames() const { return m_names; }

  qor::PageBrowser* Browser() const { return m_browser; }
  QPushButton* BackButton() const { return m_back; }
  QPushButton* ForwardButton() const { return m_forward; }

 private:
  // False cancels the navigation.
  bool BeforeNavigate(const QUrl& url);

  qor::QorApp& m_app;
  std::vector<std::string> m_names;
  std::string m_chosen;
  qor::PageBrowser* m_browser = nullptr;
  QPushButton* m_back = nullptr;
  QPushButton* m_forward = nullptr;
};
