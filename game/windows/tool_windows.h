#pragma once

namespace qor {

// The game's modeless tool windows, by the bit each closes with.
enum ToolWindow : int {
  kOverviewMapWindow = 4,
  kHierarchyTreeWindow = 8,
  kSpotReportLogWindow = 16,
  kFireMissionLogWindow = 32,
};

// The user closed a tool window: the map view clears its flag for that
// window and stores its settings (without saving them).
void OnToolWindowClosed(int which);

// The Spot Report Log is open.
bool IsSpotReportLogOpen();
// The Spot Report Log command: while the view allows it, closes an open log
// or opens and fills a closed one, then records the state in the view's
// settings. False when nothing was toggled.
bool ToggleSpotReportLog();
// The Last Spot Report command: the map shows the latest report. False
// while there is none.
bool ShowLastSpotReport();
bool HasLastSpotReport();
// Runs a command of the main window's command table as a click would;
// false without the main window or when the command is disabled.
bool RunFrameCommand(int id);

}  // namespace qor
