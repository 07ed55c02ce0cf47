// The map view's Edit menu (paths), Actions, Orders, SOP and Event tools,
// the Unit > Locked tools and the context menus' locks, Time > Start, Stop
// and Reset, and the status bar's clock panes. The work is the window-free
// BuilderOrderCommands'; here are the menus' rules and the window's part.
#include <QKeyEvent>
#include <utility>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/main_frame.h"
#include "builder/view/builder_input.h"
#include "builder/view/builder_order_commands.h"
#include "builder/view/ui/qorsmith_view.h"
#include "common/app_services.h"
#include "common/settings.h"
#include "gui/clock_window.h"
#include "gui/command_table.h"
#include "gui/game_status_bar.h"
#include "model/battlefield/ui/fire_order_dialog.h"

using qor::BuilderOrderCommands;
using qor::CommandTable;

namespace {

// Gives null when the view stands in a top-level window of another class or in none of its own
// yet, so callers test the result before use.
CMainFrame* FrameOf(QWidget* view) { return view ? dynamic_cast<CMainFrame*>(view->window()) : nullptr; }

}  // namespace

// Built on the first call and kept for later ones, so the hook is set just once and every menu
// handler works on the same object and state.
BuilderOrderCommands& CQorsmithView::OrderCommands() {
  if (!m_orderCommands) {
    m_orderCommands = std::make_shared<BuilderOrderCommands>(Input());
    // The idle update does not come while the clock test's loop runs.
    m_orderCommands->SetClockStartedHook([this] {
      // The frame is looked up when the hook runs, not when it is set, so a view that has changed
      // windows still reaches the right commands.
      if (CMainFrame* frame = FrameOf(this)) frame->Commands().UpdateAll();
    });
  }
  return *m_orderCommands;
}

// Builds the handlers as small lambdas that copy the helpers below. The tests run at each command
// update, so they read the tool state and the clock as they are at that moment.
void CQorsmithView::RegisterPathCommands(CommandTable& c) {
  namespace bid = qor::bid;
  // OrderCommands() is called inside the handlers, so registering alone does not build the object.
  // The written return type matters: without it the lambda would return a copy, and changes would
  // be lost.
  auto cmds = [this]() -> BuilderOrderCommands& { return OrderCommands(); };
  auto doc = [this] { return GetBuilderDocument(); };
  auto idle = [cmds] { return cmds().UnitsPresentAndIdle(); };
  // Each call gives either its own enabled test with byRule false, or no test with byRule true,
  // which leaves the decision to the command rule. A new item should keep to one of the two.
  auto add = [&](int id, std::function<void()> action, std::function<bool()> enabled,
                 std::function<bool()> checked, bool byRule) {
    ViewCommand v;
    v.byCommandRule = byRule;
    v.action = [action = std::move(action)](bool) { action(); };
    v.enabled = std::move(enabled);
    v.checked = std::move(checked);
    SetViewCommand(c, id, std::move(v));
  };

  // --- Edit: the path being edited -------------------------------------------------------------
  add(
      bid::kEditCopy, [cmds] { cmds().CopyPath(); }, nullptr, nullptr, true);
  add(
      bid::kEditCut, [cmds] { cmds().CutPath(); }, nullptr, nullptr, true);
  // The check mark reads the tool state itself, so it also follows when something other than this
  // item ends the mode.
  add(
      bid::kEditDelete, [cmds] { cmds().ToggleNodeDelete(); }, nullptr, [this] { return m_tool.nodeDelete; },
      true);
  add(
      bid::kEditPaste, [cmds] { cmds().PastePath(false); }, nullptr, nullptr, true);
  // Differs from plain Paste only in the flag, true for pasting in line.
  add(
      bid::kEditPasteInLine, [cmds] { cmds().PastePath(true); }, nullptr, nullptr, true);
  add(
      bid::kEditShowPath, [cmds] { cmds().ShowPath(); }, nullptr, [this] { return m_tool.pathEdit; }, true);
  add(
      bid::kEditUndo, [cmds] { cmds().UndoPath(); }, [cmds] { return cmds().CanUndoPath(); }, nullptr, false);

  // --- Orders and SOP toggles, Unit > Locked tools ----------------------------------------------
  const std::pair<int, int> toggles[] = {
      {bid::kOrdersStop, 0x1},
      {bid::kOrdersHoldFire, 0x2},
      {bid::kOrdersDefilade, 0x4},
      {bid::kOrdersSprint, 0x8},
      {bid::kOrdersSmoke, 0x20},
      {bid::kOrdersRadiate, 0x40},
      {bid::kSopMarchSpeed, 0x200},
      {bid::kSopHideOnContact, 0x400},
      {bid::kSopEngageOnContact, 0x800},
      {bid::kSopBypassObstacle, 0x1000},
      {bid::kSopDismountOnContact, 0x2000},
      {bid::kSopDoNotEmplace, 0x4000},
      {bid::kUnitLockedNoMoveAtSetup, 0x80000},
      {bid::kUnitLockedNoPlayerInput, 0x100000},
      {bid::kUnitLockedFireMissionsOnly, 0x200000},
      {bid::kUnitLockedInvisible, 0x400000},
  };
  // One handler body serves the whole table: Smoke carries 0x20, so choosing it calls
  // ToggleOrderTool(0x20) and its check mark asks IsOrderToolOn(0x20). All of them are enabled by
  // the same idle test.
  for (const auto& [id, bit] : toggles) {
    // A plain copy, because lambdas could not capture a structured binding before C++20 and the
    // table itself is gone once this method returns.
    const int b = bit;
    add(
        id, [cmds, b] { cmds().ToggleOrderTool(b); }, idle, [cmds, b] { return cmds().IsOrderToolOn(b); },
        false);
  }
  // Creep has no order behind it.
  c.SetHandler(
      bid::kOrdersCreep, [] {},
      []() -> CommandTable::State {
        // Enabled first, then checked: the item stays grey and without a mark.
        return {false, false};
      });

  using Pick = BuilderOrderCommands::PickTool;
  const std::pair<int, Pick> picks[] = {{bid::kSopSuppress, Pick::kSuppress},
                                        {bid::kSopFireControlFieldOfFire, Pick::kFieldOfFire},
                                        {bid::kSopFireControlMaxRange, Pick::kMaxRange}};
  // Like the order toggles, but keyed by a PickTool value instead of a bit.
  for (const auto& [id, pick] : picks) {
    const Pick p = pick;
    add(
        id, [cmds, p] { cmds().TogglePickTool(p); }, idle, [cmds, p] { return cmds().IsPickToolOn(p); },
        false);
  }
  // Copy, Delete and Paste of fire controls each have a test of their own in place of the shared
  // idle test.
  add(
      bid::kSopFireControlFcCopy, [cmds] { cmds().CopyFireControls(); },
      [cmds] { return cmds().CanCopyFireControls(); }, nullptr, false);
  add(
      bid::kSopFireControlFcDelete, [cmds] { cmds().DeleteFireControls(); },
      [cmds] { return cmds().CanDeleteFireControls(); }, nullptr, false);
  add(
      bid::kSopFireControlFcPaste, [cmds] { cmds().PasteFireControls(); },
      [cmds] { return cmds().CanPasteFireControls(); }, nullptr, false);

  // --- Actions -----------------------------------------------------------------------------------------
  add(
      bid::kActionsDismount, [cmds] { cmds().ToggleDismount(); }, idle,
      [this] { return m_tool.dismountMode; }, false);
  add(
      bid::kActionsMount, [cmds] { cmds().ToggleMount(); }, idle, [this] { return m_tool.mountMode; }, false);
  add(
      bid::kActionsDeployMines, [cmds] { cmds().ToggleDeployMines(); }, idle,
      [this] { return m_tool.deployMinesMode; }, false);
  add(
      bid::kActionsFireMission, [cmds] { cmds().ToggleFireMission(); }, nullptr,
      [this] { return m_tool.fireMissionMode; }, true);
  // Enabled before the dialog object exists and again once its window is gone, but not while the
  // window stands, so a second one cannot be asked for.
  add(
      bid::kActionsFireOrder,
      [this] {
        // One object for the view's life; its window counts among the open
        // windows while it stands.
        if (!m_fireOrderDialog) {
          // Kept in a member because the window is modeless: CreateModeless is not the end of its
          // use, and a local object would be destroyed under it.
          m_fireOrderDialog = std::make_shared<CFireOrderDialog>();
          // Keys the window leaves unused drive the map, as over the view.
          m_fireOrderDialog->SetKeyForwarder([this](QKeyEvent* event) { keyPressEvent(event); });
        }
        m_fireOrderDialog->CreateModeless(window());
      },
      [this] { return !m_fireOrderDialog || !m_fireOrderDialog->IsCreated(); }, nullptr, false);

  // --- Event: the condition areas ---------------------------------------------------------------------
  auto areaRule = [this, doc] { return doc() && doc()->IsScenarioMapNamed() && !m_tool.IsToolModeActive(); };
  // The area rule tests the document before asking it for its map, so with no document both area
  // tools are simply disabled.
  add(
      bid::kEventBox, [cmds] { cmds().ToggleConditionBox(false); }, areaRule,
      [this] { return m_tool.eventBox; }, false);
  add(
      bid::kEventEllipse, [cmds] { cmds().ToggleConditionBox(true); }, areaRule,
      [this] { return m_tool.eventEllipse; }, false);

  // --- the context menus' locks --------------------------------------------------------------------
  struct LockIds {
    // One lock bit with its ids in the unit, tree and map menus. The bits are the same as those of
    // the Unit > Locked tools above.
    int bit, unitMenu, treeMenu, mapMenu;
  };
  const LockIds locks[] = {
      {0x200000, bid::kUnitMenuLockedFireMissionsOnly, bid::kTreeMenuLockedFireMissionsOnly,
       bid::kMapMenuLockedFireMissionsOnly},
      {0x400000, bid::kUnitMenuLockedInvisible, bid::kTreeMenuLockedInvisible, bid::kMapMenuLockedInvisible},
      {0x80000, bid::kUnitMenuLockedNoMoveAtSetup, bid::kTreeMenuLockedNoMoveAtSetup,
       bid::kMapMenuLockedNoMoveAtSetup},
      {0x100000, bid::kUnitMenuLockedNoPlayerInput, bid::kTreeMenuLockedNoPlayerInput,
       bid::kMapMenuLockedNoPlayerInput},
  };
  // The three menus set the same bit but find their target differently: the context unit, the tree
  // node or the menu node.
  for (const LockIds& l : locks) {
    const int b = l.bit;
    // Turns a test that returns enabled and writes checked through a pointer into the State the
    // command table wants.
    auto rule = [](std::function<bool(bool*)> test) {
      return [test = std::move(test)]() -> CommandTable::State {
        // Starts false, so a test that returns without writing it leaves the item without a mark.
        bool checked = false;
        const bool enabled = test(&checked);
        return {enabled, checked};
      };
    };
    c.SetHandler(
        l.unitMenu, [cmds, b] { cmds().LockContextUnit(b); },
        rule([cmds, b](bool* checked) { return cmds().CanLockContextUnit(b, checked); }), true);
    c.SetHandler(
        l.treeMenu, [cmds, b] { cmds().LockTreeNode(b); },
        rule([cmds, b](bool* checked) { return cmds().CanLockTreeNode(b, checked); }), true);
    c.SetHandler(
        l.mapMenu, [cmds, b] { cmds().LockMenuNode(b); },
        rule([cmds, b](bool* checked) { return cmds().CanLockMenuNode(b, checked); }), true);
  }

  // --- Time: the clock test ---------------------------------------------------------------------------
  auto running = [] { return qor::HasApp() && qor::App().IsClockRunning(); };
  // HasApp() comes first in both clock tests, as App() may be asked only when there is an
  // application.
  auto clockOn = [] { return qor::HasApp() && qor::App().IsClockDisplayOn(); };
  add(
      bid::kTimeStart, [cmds] { cmds().RunClockTest(); }, nullptr, running, true);
  // Marked exactly when Start is not, so the two items read as a pair. Stopping is a static call
  // and needs no order commands object.
  add(
      bid::kTimeStop, [] { BuilderOrderCommands::StopClockTest(); }, nullptr,
      [running] { return !running(); }, true);
  // The order counts: the overview is hidden before the reset, its contents are rebuilt
  // afterwards, and ApplyViewProperties shows it again if the option for the current zoom level
  // asks for it. The item is enabled only with the clock display on and the clock stopped.
  add(
      bid::kTimeReset,
      [this, cmds] {
        if (m_overviewShown) HideOverviewMap(false);
        cmds().ResetClockTest();
        UpdateOverviewContents();
        RefreshOverviewMap();
        ApplyViewProperties();
        if (CMainFrame* frame = FrameOf(this)) {
          // Found by its object name among the frame's children. If no such window exists there is
          // nothing to bring up to date.
          if (auto* w = frame->findChild<qor::ClockWindow*>(QStringLiteral("builderClock")))
            w->Sync(qor::App().GetScenarioClock().Window());
        }
      },
      [clockOn, running] { return clockOn() && !running(); }, nullptr, false);

  // --- the status bar's clock panes: their update handlers write them ------------------------------
  const std::pair<int, qor::ClockPaneState qor::ClockPanes::*> panes[] = {
      {bid::kPaneIllumination, &qor::ClockPanes::light},
      {bid::kPaneElapsedTime, &qor::ClockPanes::elapsed},
      {bid::kPaneGameTime, &qor::ClockPanes::gameTime},
      {bid::kPaneWeather, &qor::ClockPanes::weather},
  };
  // The member pointer tells each handler which part of ClockPanes is its own, so one body serves
  // the four panes.
  for (const auto& [id, member] : panes) {
    const int paneId = id;
    const auto pane = member;
    // The action is empty; the work is in the state query, which writes the pane as a side effect
    // each time the command is updated.
    c.SetHandler(
        paneId, [] {},
        [this, paneId, pane]() -> CommandTable::State {
          CMainFrame* frame = FrameOf(this);
          qor::CGameStatusBar* bar = frame ? frame->StatusBar() : nullptr;
          if (!qor::HasApp()) return {false, false};
          qor::AppServices& app = qor::App();
          // Worked out afresh for every pane on each update. The light text now on the bar is
          // passed in, and without a bar an empty text stands in for it.
          const qor::ClockPanes p = qor::MakeClockPanes(
              app.GetSettings().GetBool("[no clock dialog]"), app.GetScenarioClock().Window(),
              app.GetActiveWeatherName(), bar ? bar->LightText() : std::string());
          const qor::ClockPaneState& s = p.*pane;
          if (bar) {
            // Text and state are set together, and the same enabled value is returned below, so
            // the pane and the command table agree.
            bar->SetPaneText(paneId, QString::fromLatin1(s.text.c_str()), s.enabled);
            // The illumination pane is drawn, not a text: only its state.
            if (paneId == qor::bid::kPaneIllumination && bar->LightPane())
              bar->LightPane()->setEnabled(s.enabled);
            // The frame draws its illumination picture again for a new phase.
            if (paneId == qor::bid::kPaneIllumination && p.redrawLight) {
              // Done in the illumination pane's handler alone; otherwise a new phase would be
              // drawn once for each of the four panes. The frame is not null here, since the bar
              // came from it.
              bar->UpdateIllumination();
              if (bar->LightPane()) bar->LightPane()->update();
              frame->update();
            }
          }
          return {s.enabled, false};
        });
  }
}
