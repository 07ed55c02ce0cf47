#pragma once

#include <QPointer>
#include <string>

class QDialog;
class QPushButton;
class QTextBrowser;
class QUrl;
class QWidget;

namespace qor {
class SpecsWindow;

// The caption for a location: cut where ".html", else ".HTML", else ".htm",
// else ".HTM" stands after its start ("T-80.htm" gives "T-80").
std::string SpecsCaption(const std::string& location);
}  // namespace qor

// The "Vehicle Specs" viewer: a modeless window showing the equipment pages
// of the save folder, with Back and Forward through the pages followed. The
// object lives as long as its owner; its window exists from the first page
// shown until the user closes it, and the next page shown makes a new one.
class CVehicleSpecsDialog {
 public:
  explicit CVehicleSpecsDialog(QWidget* parent = nullptr);
  ~CVehicleSpecsDialog();
  CVehicleSpecsDialog(const CVehicleSpecsDialog&) = delete;
  CVehicleSpecsDialog& operator=(const CVehicleSpecsDialog&) = delete;

  // Shows a page of the save folder, creating the window when it is closed.
  void ShowPage(const std::string& page);

  bool IsCreated() const { return m_created; }
  const std::string& GetPageName() const { return m_pageName; }
  // The window and its parts while it exists; null after it was closed.
  QDialog* GetWindow() const;
  QTextBrowser* GetBrowser() const;
  QPushButton* GetBackButton() const;
  QPushButton* GetForwardButton() const;

 private:
  void OnInitDialog();
  void OnTitleChange(const QUrl& url);
  void OnClose();

  QPointer<QWidget> m_parent;
  std::string m_pageName;
  bool m_created = false;
  QPointer<qor::SpecsWindow> m_window;
};
