// The application's spot report services: the log window, a report shown on
// the map, the Last Spot Report and Spot Report Log commands; and the
// operations order's viewer.
#include <QKeyEvent>

#include "game/app/game_view.h"
#include "game/app/qor_app.h"
#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "game/view/qor_view.h"
#include "game/windows/order_viewer_dialog.h"
#include "game/windows/spot_report_log_dialog.h"
#include "game/windows/tool_windows.h"

namespace qor {

std::unique_ptr<LineListWindow> QorApp::CreateSpotReportLog(std::function<void(const std::string&)> choose) {
  auto log = std::make_unique<CSpotReportLogDialog>(DialogParent(), std::move(choose));
  log->Open();
  return log;
}

void QorApp::ShowSpotReport(const CSpotReport& report) {
  if (CQorView* view = ActiveMapView()) view->ShowSpotReport(&report);
}

std::unique_ptr<DocumentViewer> QorApp::CreateOrderViewer() {
  return std::make_unique<COrderViewerDialog>(DialogParent());
}

void QorApp::RegisterSpotReportCommands() {
  CommandTable& c = m_frame->Commands();
  using State = CommandTable::State;
  c.SetHandler(
      cmd::kLastSpotReport, [] { ShowLastSpotReport(); }, [] { return State{HasLastSpotReport()}; });
  c.SetHandler(
      cmd::kSpotReportLog, [] { ToggleSpotReportLog(); },
      [] {
        CQorView* view = ActiveMapView();
        return State{view && view->IsCommandEnabled(kCmdSpotReportLog), IsSpotReportLogOpen()};
      },
      true);
}

}  // namespace qor
