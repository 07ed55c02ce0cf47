#pragma once

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "common/app_services.h"

class QDialog;
class QListWidget;
class QWidget;

namespace qor {
class SpotReportLogWindow;
}

// The modeless "Spot Report Log": one line per logged report, oldest first.
// The report list owns it as its line-list window and refills it as reports
// arrive; a double click shows the report on the map. While the player reads
// the list (it has the focus) a refill keeps the top line; otherwise the list
// scrolls to the newest report. Destroying the object closes the window.
class CSpotReportLogDialog : public qor::LineListWindow {
 public:
  // `choose` hears the double-clicked line.
  CSpotReportLogDialog(QWidget* parent, std::function<void(const std::string&)> choose);
  ~CSpotReportLogDialog() override;
  CSpotReportLogDialog(const CSpotReportLogDialog&) = delete;
  CSpotReportLogDialog& operator=(const CSpotReportLogDialog&) = delete;

  // Makes and shows the window when it is not open.
  void Open();
  // Closes the window when it is open (not as the close box: nothing stored).
  void Close();
  void SetLines(const std::vector<std::string>& lines) override;
  bool IsOpen() const override { return m_open; }

  QDialog* GetWindow() const;
  QListWidget* GetList() const;

 private:
  void FillList();
  void OnDblclkList();
  void OnClose();

  QPointer<QWidget> m_parent;
  std::function<void(const std::string&)> m_choose;
  std::vector<std::string> m_lines;
  bool m_open = false;
  QPointer<qor::SpotReportLogWindow> m_window;
};
