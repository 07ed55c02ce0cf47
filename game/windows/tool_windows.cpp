/*
 * Links the map view, the spot report list and the main frame to the tool window commands. Each
 * function looks its objects up afresh through the application or the active view and keeps no
 * state, so a missing object leads to an early return, false or null.
 */
#include "game/windows/tool_windows.h"

#include "common/app_services.h"
#include "game/app/qor_app.h"
#include "game/frame/main_frame.h"
#include "game/view/qor_view.h"
#include "gui/command_table.h"
#include "model/battlefield/spot_report.h"
#include "model/scenario/qor_doc.h"

namespace qor {

void OnToolWindowClosed(int which) {
  CQorView* view = ActiveMapView();
  if (!view) return;
  switch (which) {
    // The overview map has its own handler and returns before the shared StoreViewSettings call
    // below.
    case kOverviewMapWindow: view->OnOverviewMapClosed(); return;
    case kHierarchyTreeWindow: view->SetHierarchyTreeFlag(false); break;
    case kSpotReportLogWindow: view->SetSpotReportLogFlag(false); break;
    case kFireMissionLogWindow: view->SetFireMissionLogFlag(); break;
    default: return;
  }
  view->StoreViewSettings(false);
}

namespace {

CSpotReportArray* SpotReportList() {
  // The cast gives null for an empty slot as well as for a list of another type.
  return HasApp() ? dynamic_cast<CSpotReportArray*>(App().SpotReportLogSlot().get()) : nullptr;
}

const CSpotReport* LatestReport() {
  CQorDoc* doc = HasApp() ? App().GetDocument() : nullptr;
  return doc ? doc->GetLatestSpotReport() : nullptr;
}

}  // namespace

bool IsSpotReportLogOpen() {
  const CSpotReportArray* list = SpotReportList();
  return list && list->IsLogWindowOpen();
}

bool ToggleSpotReportLog() {
  CQorView* view = ActiveMapView();
  CSpotReportArray* list = SpotReportList();
  if (!view || !list || !view->IsCommandEnabled(kCmdSpotReportLog)) return false;
  list->ToggleLogWindow();
  // The flag is read back from the list after the toggle, so it records what really happened.
  view->SetSpotReportLogFlag(list->IsLogWindowOpen());
  return true;
}

bool HasLastSpotReport() { return LatestReport() != nullptr; }

bool ShowLastSpotReport() {
  const CSpotReport* report = LatestReport();
  CQorView* view = ActiveMapView();
  if (!report || !view) return false;
  view->ShowSpotReport(report);
  return true;
}

bool RunFrameCommand(int id) {
  auto* game = HasApp() ? dynamic_cast<QorApp*>(&App()) : nullptr;
  CMainFrame* frame = game ? game->MainFrame() : nullptr;
  return frame && frame->Commands().HasHandler(id) && frame->Commands().Run(id);
}

}  // namespace qor
