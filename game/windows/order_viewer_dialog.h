#pragma once

#include <QPointer>
#include <string>

#include "common/app_services.h"

class QDialog;
class QLabel;
class QPushButton;
class QTextBrowser;
class QWidget;

namespace qor {
class OrderViewerWindow;

// What the viewer's page says when the order's page is not there.
inline constexpr const char* kMissingPageText = "The page cannot be found:";

// Whether a local file lies inside the folder (after "..", links and letter
// case are worked out as the file system has them).
bool IsInsideFolder(const std::string& file, const std::string& folder);
}  // namespace qor

// The "Operations Order" window: the scenario's written order, a page of the
// data folder, with BACK and FORWARD through the pages followed and a Close
// button. Pages are shown as documents only: nothing in them runs, and a
// link opens only a file inside the base folder (web addresses go to the
// desktop's browser). Each operations order owns one.
class COrderViewerDialog : public qor::DocumentViewer {
 public:
  explicit COrderViewerDialog(QWidget* parent);
  ~COrderViewerDialog() override;
  COrderViewerDialog(const COrderViewerDialog&) = delete;
  COrderViewerDialog& operator=(const COrderViewerDialog&) = delete;

  // The order's mission name and page, then Open.
  void Show(const std::string& missionName, const std::string& path) override;
  bool IsOpen() const override { return m_open; }
  void Close() override;
  // Opens the window (true); when it is open already, only reloads the page
  // (false).
  bool Open();
  void Navigate();

  void SetMissionName(const std::string& name) { m_missionName = name; }
  void SetPageName(const std::string& page) { m_pageName = page; }

  QDialog* GetWindow() const;
  QTextBrowser* GetBrowser() const;
  QPushButton* GetBackButton() const;
  QPushButton* GetForwardButton() const;
  QLabel* GetMissionLabel() const;

 private:
  void OnInitDialog();

  QPointer<QWidget> m_parent;
  std::string m_pageName;
  bool m_open = false;
  std::string m_missionName;
  QPointer<qor::OrderViewerWindow> m_window;
};
