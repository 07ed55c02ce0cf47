// The scenario clock's commands in the builder: compression, the base
// time, the elapsed-time index and the clock window with its units
// snapshot; and the Base Time dialog's window.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "builder/app/base_time_dialog.h"
#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/app/ui/qorsmith_doc_menu.h"
#include "builder/view/ui/qorsmith_view.h"
#include "common/dialogs/entry_dialogs.h"
#include "common/scenario_clock.h"
#include "gui/clock_window.h"
#include "gui/command_table.h"
#include "gui/dialog_view.h"

namespace qor {

namespace {

// Lays out the Base Time dialog and registers the clock's menu commands with their handlers and
// states. Handlers change the scenario clock first and then call SyncClock, which refreshes the
// clock's window data and copies it to the Qt window. Showing and hiding the clock also takes and
// restores a snapshot of the document's units. The handlers keep a pointer to the application,
// which must outlive the command table's use of them.
class BaseTimeView : public DialogView {
 public:
  BaseTimeView(CBaseTimeDialog& c, QWidget* parent) : DialogView(c, parent) {
    auto* grid = new QGridLayout;
    // Braced initialisers are evaluated in order, so the edits are created as listed, which is
    // also Qt's default tab order.
    const std::pair<const char*, QLineEdit*> fields[] = {
        {"Day", AddEdit(CBaseTimeDialog::kDay, "day", 60)},
        {"Month", AddEdit(CBaseTimeDialog::kMonth, "month", 60)},
        {"Year", AddEdit(CBaseTimeDialog::kYear, "year", 70)},
        {"Hour", AddEdit(CBaseTimeDialog::kHour, "hour", 60)},
        {"Minute", AddEdit(CBaseTimeDialog::kMinute, "minute", 60)},
        {"Second", AddEdit(CBaseTimeDialog::kSecond, "second", 60)},
    };
    int n = 0;
    for (const auto& [label, edit] : fields) {
      // Three fields to a band, each band a label row over an edit row. Minute has n = 4: its
      // label goes to row 2, column 1, and its edit to row 3, column 1.
      grid->addWidget(new QLabel(label, this), (n / 3) * 2, n % 3);
      grid->addWidget(edit, (n / 3) * 2 + 1, n % 3);
      ++n;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("GMT", this));
    layout->addLayout(grid);
    // OK only; the window's close box cancels.
    layout->addWidget(MakeOkCancel(false));
  }
};

// The builder's clock window, made with the main window the first time the
// clock is shown.
ClockWindow* FrameClockWindow(CQorsmithApp& app) {
  CMainFrame* frame = app.MainFrame();
  if (!frame) return nullptr;
  // The object name is the lookup key. It must match the name set below, or each call would make
  // another window.
  auto* window = frame->findChild<ClockWindow*>(QStringLiteral("builderClock"));
  if (!window) {
    // The frame is the parent and therefore owns and deletes the window.
    window = new ClockWindow(frame);
    window->setObjectName(QStringLiteral("builderClock"));
  }
  return window;
}

void SyncClock(CQorsmithApp& app) {
  // Must come before Sync, which copies what the clock's Window() then holds.
  app.GetScenarioClock().RefreshWindow();
  if (ClockWindow* w = FrameClockWindow(app)) w->Sync(app.GetScenarioClock().Window());
}

CQorsmithView* MapView(CQorsmithApp& app) { return app.MainFrame() ? app.MainFrame()->MapView() : nullptr; }

// Time > Clock: the window on with a snapshot of the units, or off with the
// units put back and the elapsed time at 0.
void ToggleClock(CQorsmithApp& app) {
  CQorsmithDoc& doc = app.BuilderDocument();
  CQorsmithView* view = MapView(app);
  if (view && view->IsOverviewShown()) view->HideOverviewMap(false);
  // The window's open state alone picks the branch, so it must be read before showing or hiding
  // changes it.
  if (!app.IsClockWindowOpen()) {
    app.ShowClockWindow();
    doc.TakeUnitsSnapshot();
  } else {
    app.HideClockWindow();
    doc.RestoreUnitsSnapshot();
    // The time is reset after the units are restored, and the view is refreshed only after both.
    app.SetClockTime(0);
  }
  if (view) {
    view->UpdateOverviewContents();
    view->RefreshOverviewMap();
    view->ApplyViewProperties();
    view->RefreshView(false);
  }
  SyncClock(app);
}

}  // namespace

void RegisterClockDialogViews(DialogViews& views) { views.Register<CBaseTimeDialog, BaseTimeView>(); }

void RegisterClockCommands(CommandTable& c, CQorsmithApp& app) {
  CQorsmithApp* a = &app;
  const std::pair<int, float> rates[] = {{bid::kTimeCompression1, 1.0f},
                                         {bid::kTimeCompression2, 2.0f},
                                         {bid::kTimeCompression4, 4.0f},
                                         {bid::kTimeCompression8, 8.0f}};
  for (const auto& [id, rate] : rates) {
    // A plain copy, because a lambda cannot capture a structured binding before C++20.
    const float r = rate;
    c.SetHandler(
        id,
        [a, r] {
          a->GetScenarioClock().SetRate(r);
          SyncClock(*a);
        },
        // The exact rate: only the chosen item carries the mark.
        [a, r]() -> CommandTable::State {
          // Exact comparison works because 1, 2, 4 and 8 have exact float values. A rate of 3
          // would leave all four items unmarked.
          return {true, a->GetScenarioClock().GetRate() == r};
        },
        true);
  }
  c.SetHandler(bid::kTimeSetBase, [a] {
    // A false result leaves the document's base time and modified flag untouched.
    if (!EditClockBaseTime(a->GetScenarioClock())) return;
    CQorsmithDoc& doc = a->BuilderDocument();
    // The edit changes the clock, so the result is copied to the document and marked as a change;
    // otherwise the two would differ.
    doc.m_baseTime = a->GetScenarioClock().GetBaseTime();
    doc.SetModifiedFlag(true);
    SyncClock(*a);
  });
  c.SetHandler(
      bid::kTimeSetIndex,
      [a] {
        CTimeEntryDialog dlg;
        // The dialog starts from the elapsed time in whole seconds, so an hour and a half is 5400,
        // and its answer goes back in the same unit.
        dlg.m_total = static_cast<int>(a->GetScenarioClock().GetElapsed().GetTotalSeconds());
        if (!a->RunDialog(dlg)) return;
        a->SetClockTime(dlg.m_total);
        SyncClock(*a);
      },
      [a]() -> CommandTable::State {
        // Available only while the clock window is open and the clock is stopped.
        return {!a->IsClockRunning() && a->IsClockWindowOpen(), false};
      });
  c.SetHandler(
      bid::kTimeClock, [a] { ToggleClock(*a); },
      [a]() -> CommandTable::State {
        // Disabled while the clock runs, so this menu item cannot restore the units in the middle
        // of a run. The check mark follows the clock window.
        return {a->BuilderDocument().HasSideUnits(-1) && !a->IsClockRunning(), a->IsClockWindowOpen()};
      },
      true);
}

}  // namespace qor
