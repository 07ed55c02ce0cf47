#pragma once

#include <QDialog>
#include <filesystem>
#include <vector>

class QPushButton;
class QUrl;

namespace qor {
class PageBrowser;
}

// The "Mission Results" window: the results page of the save folder in a
// page view with BACK and FORWARD and OK. Its caption follows the page
// shown.
class CMissionResultsDialog : public QDialog {
 public:
  // `folders`: where the page and the pages it links to may lie.
  CMissionResultsDialog(std::vector<std::filesystem::path> folders, QWidget* parent = nullptr);

  // Shows the page (the dialog's initialisation).
  void OnInitDialog(const std::filesystem::path& page);

  qor::PageBrowser* Browser() const { return m_browser; }
  QPushButton* BackButton() const { return m_back; }
  QPushButton* ForwardButton() const { return m_forward; }

 private:
  void OnTitleChange(const QUrl& url);

  qor::PageBrowser* m_browser = nullptr;
  QPushButton* m_back = nullptr;
  QPushButton* m_forward = nullptr;
};
