// The right button of the map view and the context menus it opens: the
// press offers itself to the active tool mode, the release opens the menu of
// the unit or marker under the cursor (or a pick list of several); the unit
// menu's and the pick lists' commands.
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <memory>
#include <string>

#include "common/app_services.h"
#include "game/app/qor_app.h"
#include "game/view/context_menus.h"
#include "game/view/pass_units_commands.h"
#include "game/view/qor_view.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/popup_menu.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/forces/ui/hierarchy_info_sheet.h"
#include "model/forces/ui/info_windows.h"
#include "model/forces/ui/unit_info_windows.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace qor {
// hierarchy_commands.cpp
bool RunHierarchyCommand(CQorView& view, int id, bool* handled);
bool HierarchyCommandState(CQorView& view, int id, CommandTable::State* state);
}  // namespace qor

namespace {

using State = qor::CommandTable::State;

// Locked against player input, to fire missions only, or invisible.
constexpr int kInputLocks = 0x100000 | 0x200000 | 0x400000;

// The three helpers here return null both for a missing document and for a part not marked
// present, so a single pointer test covers either case.
CQorUnits* UnitsOf(CQorDoc* doc) {
  return doc && doc->IsPresent(CQorDoc::kUnits) ? doc->GetUnits() : nullptr;
}
CQorDatabase* DatabaseOf(CQorDoc* doc) {
  return doc && doc->IsPresent(CQorDoc::kDatabase) ? doc->GetDatabase() : nullptr;
}
CQorGameMap* MapOf(CQorDoc* doc) {
  return doc && doc->IsPresent(CQorDoc::kGameMap) ? doc->GetGameMap() : nullptr;
}

qor::OrderServices ServicesOf(CQorDoc* doc) {
  qor::OrderServices services;
  services.units = UnitsOf(doc);
  services.db = DatabaseOf(doc);
  services.map = MapOf(doc);
  services.obstacles = doc && doc->IsPresent(CQorDoc::kObstacles) ? doc->GetObstacles() : nullptr;
  services.holes = doc && doc->IsPresent(CQorDoc::kHoles) ? doc->GetHoles() : nullptr;
  return services;
}

// The map has an elevation map and a colour or contour picture: menus open.
bool MapShowsMenus(const CQorGameMap* map) {
  return map && map->GetElevationMap() && (!map->m_colourTileName.empty() || !map->m_contourTileName.empty());
}

}  // namespace

// --- information windows ------------------------------------------------------------------------

qor::InfoWindows& CQorView::InfoWindows() {
  if (!m_context.infoWindows) {
    // Keys typed in the sheets are the main window's shortcuts first.
    qor::MainWindowLink mainWindow;
    // HasApp goes first because App returns a reference. If the application is not a QorApp the
    // cast gives null and the windows work with a default link.
    if (auto* game = qor::HasApp() ? dynamic_cast<qor::QorApp*>(&qor::App()) : nullptr)
      mainWindow = game->ModelWindowLink();
    m_context.infoWindows = std::make_unique<qor::InfoWindows>(this, mainWindow);
  }
  return *m_context.infoWindows;
}

void CQorView::ResetInfoWindows() {
  // Goes round InfoWindows(), which would create the windows just to close them.
  if (m_context.infoWindows) m_context.infoWindows->CloseAll();
}

// --- the right button -----------------------------------------------------------------------

bool CQorView::viewportEvent(QEvent* event) {
  // Right-button presses, releases and double clicks end here with true, so the base class does
  // not see them; other events, the left button's included, go on to it.
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
      type == QEvent::MouseButtonDblClick) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      const QPoint p = mouse->position().toPoint();
      if (type == QEvent::MouseButtonPress) {
        OnRButtonDown(p);
      } else if (type == QEvent::MouseButtonRelease) {
        OnRButtonUp(p);
      } else {
        // Qt reports the second press of a double click as this type, and a release still follows
        // it.
        OnRButtonDblClk();
      }
      return true;
    }
  }
  return QAbstractScrollArea::viewportEvent(event);
}

// Asked on release. It says whether a tool mode or a drag owns the right button, which covers the
// cases where the press found nothing to do. The flag set by the press is tested before the modes.
bool CQorView::IsContextMenuBlocked() const {
  const qor::ViewToolState& t = m_tool;
  const bool moving = t.singleUnitMove || t.singleObstacleMove || t.singleHoleMove;
  const bool pathDrag =
      t.pathEdit && (t.pathUnit != -99 || !t.pathPlatoon.empty()) && (t.nodeDrag || t.nodeAppend);
  const bool selectionDrag = t.unitDrag || t.obstacleDrag || t.holeDrag;
  if (m_context.rightPressConsumed) return true;
  if (t.losFanMode && !moving && !selectionDrag && !pathDrag) return true;
  if (t.fireMissionMode && t.firingUnitChosen) return true;
  if (t.uploadMode) return true;
  if (moving || selectionDrag) return true;
  if (t.pathEdit && (t.pathUnit != -99 || !t.pathPlatoon.empty())) return true;
  // Dismount mode counts among the order pick modes here.
  for (const qor::OrderPickMode& mode : qor::kOrderPickModes) {
    // These four are left out of the loop and tested in the return below instead, three through
    // their pick flags and March Speed through its bit.
    if (mode.bit == qor::kMaxRangeBit || mode.bit == qor::kFieldOfFireBit ||
        mode.bit == qor::kMarchSpeedBit || mode.bit == qor::kSuppressBit)
      continue;
    if (IsOrderPickModeOn(mode.bit)) return true;
  }
  return t.deployMinesMode || t.fieldOfFirePick || t.maxRangePick || t.suppressPick ||
         IsOrderPickModeOn(qor::kMarchSpeedBit);
}

void CQorView::OnRButtonDblClk() {
  // The release of a double click opens no menu.
  m_context.rightPressConsumed = true;
}

// The stages are tried in order, and the first that applies takes the press. Taking it sets
// consumed, and OnRButtonUp then opens no menu. Some stages fall through to the next when their
// action fails, so moving a stage changes which mode answers.
void CQorView::OnRButtonDown(const QPoint& point) {
  SettleUnitLabels();
  MousePoint p;
  if (!ConvertMousePoint(point.x(), point.y(), false, &p)) return;
  CQorDoc* doc = GetDocument();
  if (!doc) return;
  qor::ViewToolState& t = m_tool;
  bool& consumed = m_context.rightPressConsumed;
  const bool moving = t.singleUnitMove || t.singleObstacleMove || t.singleHoleMove;
  const bool pathTarget = t.pathEdit && (t.pathUnit != -99 || !t.pathPlatoon.empty());
  // pathDrag is narrower than pathTarget: a path must be under edit and a node in hand. Stage 3
  // uses the first, stage 4 the second.
  const bool pathDrag = pathTarget && (t.nodeDrag || t.nodeAppend);
  const bool showPlatoons = m_options.showPlatoons, showCompanies = m_options.showCompanies;
  auto pick = [this] {
    PlayPickSound();
    RefreshView(false);
  };
  // The marker and the unit under the cursor, of a side (-1 any).
  auto markerAt = [&](int side) {
    int found = side;
    return doc->FindPlatoonAtPoint(p.vx, p.vy, &found, showPlatoons, showCompanies, false, false);
  };
  auto unitAt = [&](int side, int* plan, int* foundSide) { return UnitAt(p, side, plan, foundSide); };
  // Collects the marker's entries into a new list on the marker's side and hands its ownership to
  // SelectTaskOrg. modeBit is a throwaway: its value is not read afterwards.
  auto selectNode = [this](CHierarchyPlatoon* node) {
    auto list = std::make_unique<CTaskOrgArray>();
    list->m_side = node->m_side;
    node->AddToTaskOrg(list.get(), false, false, false);
    int modeBit = 0;
    SelectTaskOrg(node, std::move(list), &modeBit, false, true);
  };

  // 1. The LOS fan ends.
  if (t.losFanMode && !moving && !t.unitDrag && !t.obstacleDrag && !t.holeDrag && !pathDrag) {
    CancelToolModes();
    pick();
    consumed = true;
    return;
  }
  // 2. A further fire mission at the point.
  if (t.fireMissionMode && t.firingUnitChosen) {
    const int done = t.unitsSelected && t.selection
                         ? doc->AddFireMissionForSelection(t.selection.get(), p.x, p.y)
                         : doc->AddUnitFireMission(t.firingUnit, t.firingPlan, t.firingSide, p.x, p.y);
    // If the document adds no mission the press is not taken, and the later stages are tried.
    if (done) {
      pick();
      consumed = true;
      return;
    }
  }
  // 3. During a move or node drag the right button shows a fan from the point.
  if (moving || pathDrag) {
    // The drag goes on (no mode ends): the fan only joins it.
    t.losFanMode = true;
    // -99 means that the fan has no unit and starts from the map point stored next.
    t.losUnit = -99;
    t.losX = p.x;
    t.losY = p.y;
    consumed = true;
    RefreshView(false);
    return;
  }
  // 4. A node of the path being edited toggles its Stop.
  if (pathTarget && t.workingPath) {
    CQorGameMap* map = GetMap();
    // A press off the path gives no node, and the later stages follow. Without a map the hit test
    // is not made at all.
    CNode* node = map ? t.workingPath->GetAt(t.workingPath->HitTest(p.x, p.y, map)) : nullptr;
    if (node) {
      if (node->HasStop()) {
        node->RemoveNodeOrders(qor::node_order::kStop);
        // A computer side's stop may wait for a start time: it goes too.
        if (t.pathSide != 0) node->RemoveNodeOrders(qor::node_order::kStartTime);
      } else {
        node->AddNodeOrder(qor::node_order::kStop);
      }
      // With the clock running the edit is applied at once instead of waiting in the working path.
      if (qor::HasApp() && qor::App().IsClockRunning()) ApplyLivePathEdit();
      doc->SetModifiedFlag(true);
      consumed = true;
      RefreshView(false);
      return;
    }
  }
  // 5. An order pick mode ends (not the picks, March Speed, or while mines,
  // mount or dismount wait).
  if (!t.deployMinesMode && !t.mountMode && !t.dismountMode) {
    // The five modes passed over have their own stages below: 7 and 8, 9, 10 and 11. Ending them
    // here would keep those stages from being reached.
    for (const qor::OrderPickMode& mode : qor::kOrderPickModes) {
      if (mode.bit == qor::kMaxRangeBit || mode.bit == qor::kFieldOfFireBit ||
          mode.bit == qor::kMarchSpeedBit || mode.bit == qor::kSuppressBit || mode.bit == qor::kDismountBit)
        continue;
      if (IsOrderPickModeOn(mode.bit)) {
        CancelToolModes();
        pick();
        consumed = true;
        return;
      }
    }
  }
  // 6. Upload steps back to choosing the carrier.
  if (t.uploadMode && t.uploadStage2) {
    // Both forms of a chosen carrier go, the single unit and the list, since stage one starts the
    // choice again. In stage one this step does not apply.
    t.uploadStage2 = false;
    t.uploadStage1 = true;
    t.carrierUnit = -99;
    t.carrierList.reset();
    pick();
    consumed = true;
    return;
  }
  // 7, 8. The field-of-fire and max-range picks: undo the pick, else clear
  // the marker's or the unit's sector or range.
  if (t.fieldOfFirePick || t.maxRangePick) {
    // If both picks are on, field of fire wins, as in FireControlSource. The same flag then
    // selects the field to reset and tells the document which setting to clear.
    const bool range = t.maxRangePick && !t.fieldOfFirePick;
    // A reference to the pick in use. With maxRangeUnit at 12 the first press sets it to -99 and
    // stops; a second press then clears the range of what lies under the cursor.
    int& picked = range ? t.maxRangeUnit : t.fieldOfFireUnit;
    if (picked != -99) {
      picked = -99;
      pick();
    } else if (CHierarchyPlatoon* node = markerAt(0)) {
      if (doc->ClearPlatoonRangeOrSector(node, range)) {
        selectNode(node);
        pick();
      }
    } else {
      int plan = 0, side = 0;
      const int unit = unitAt(0, &plan, &side);
      if (unit != -99 && doc->ClearUnitSectorOrRange(unit, plan, side, range)) pick();
    }
    // Taken even if nothing was hit, so the release opens no menu during a pick.
    consumed = true;
    return;
  }
  // 9. The suppress pick.
  if (t.suppressPick) {
    bool acted = false;
    // Markers and units of any side are looked for here, while the sector, range and March Speed
    // stages look on side 0.
    if (CHierarchyPlatoon* node = markerAt(-1)) {
      if (doc->ApplyPlatoonSuppress(node)) {
        selectNode(node);
        pick();
        acted = true;
      }
    } else {
      int plan = 0, side = 0;
      const int unit = unitAt(-1, &plan, &side);
      if (unit != -99 && doc->ClearUnitRangePoint(unit, plan, side)) {
        pick();
        acted = true;
      }
    }
    // Nothing under the cursor was changed: the press then gives up the chosen unit and the
    // selection, if there is one.
    if (!acted && (t.suppressUnit != -99 || t.selection)) {
      t.suppressUnit = -99;
      ClearSelection();
      pick();
    }
    consumed = true;
    return;
  }
  // 10. March Speed: the marker's platoon takes it, else the unit's setting goes.
  if (IsOrderPickModeOn(qor::kMarchSpeedBit)) {
    if (CHierarchyPlatoon* node = markerAt(0)) {
      // A platoon that does not take the setting leaves the press open for the later stages; the
      // unit branch ends it in either case.
      if (doc->ApplyPlatoonMarchSpeed(node)) {
        selectNode(node);
        pick();
        consumed = true;
        return;
      }
    } else {
      int plan = 0, side = 0;
      const int unit = unitAt(0, &plan, &side);
      if (unit != -99 && doc->ClearUnitMarchSpeed(unit, plan, side)) pick();
      consumed = true;
      return;
    }
  }
  // 11. Deploy mines, mount and dismount: the marker's platoon takes the
  // command, else the unit's action of that kind is undone.
  if (t.deployMinesMode || t.mountMode || t.dismountMode) {
    // Mines win over mount, and mount over dismount, when the bit is chosen. It is passed to both
    // document calls, so the two agree about the action.
    const int bit = t.deployMinesMode ? 0x40000 : t.mountMode ? 0x20000 : qor::kDismountBit;
    // Returns mount mode to choosing its first unit: the chosen unit, its fit values and the list
    // or marker are dropped together, so that no half-made choice is left for stage two. For the
    // other two bits it does nothing.
    auto mountBack = [&] {
      if (bit != 0x20000) return;
      t.mountStage2 = false;
      t.mountStage1 = true;
      t.mountUnit = -99;
      t.mountFit[0] = 0;
      t.mountFit[1] = -99;
      t.mountFitValue = -99.0f;
      t.mountingList.reset();
      t.mountingNode = nullptr;
    };
    if (CHierarchyPlatoon* node = markerAt(-1)) {
      if (doc->ApplyPlatoonToolOrder(node, bit)) {
        selectNode(node);
        PlayPickSound();
        mountBack();
        RefreshView(false);
      }
    } else {
      int plan = 0, side = 0;
      const int unit = unitAt(-1, &plan, &side);
      if (unit != -99 && doc->ApplyUnitToolOrder(unit, plan, side, bit)) {
        PlayPickSound();
        mountBack();
        RefreshView(false);
      }
    }
    consumed = true;
    return;
  }
  // 12. A unit or marker under the cursor: the release opens its menu.
  {
    // Leaves without setting consumed, which is what lets the release open the menu. Markers count
    // on side 0, units on any side.
    int plan = 0, side = 0;
    if (markerAt(0) || unitAt(-1, &plan, &side) != -99) return;
  }
  // 13. In the deployment phase an obstacle or dug position opens its editor.
  const bool deployment = qor::HasApp() && qor::App().IsDeploymentPhase();
  if (deployment && !moving && !t.pathEdit && !t.unitDrag && !t.obstacleDrag && !t.holeDrag) {
    int side = 0;
    const int obstacle = doc->FindObstacleAt(p.x, p.y, &side);
    if (obstacle != -99 && obstacle >= 0) {
      PlayPickSound();
      // If the obstacle hit belongs to the current obstacle selection on the same side, the whole
      // selection is edited; otherwise just the one that was hit.
      const bool selected = t.obstaclesSelected && t.selection && t.selection->m_side == side &&
                            t.selection->FindUnit(obstacle, 0) >= 0;
      if (selected ? doc->EditObstacleSelection(t.selection.get()) : doc->EditObstacle(obstacle, side))
        RefreshView(false);
      consumed = true;
      return;
    }
    const int hole = doc->FindHoleAt(p.x, p.y, &side);
    if (hole != -99 && hole >= 0) {
      PlayPickSound();
      const bool selected = t.holesSelected && t.selection && t.selection->m_side == side &&
                            t.selection->FindUnit(hole, 0) >= 0;
      if (selected ? doc->EditHoleSelection(t.selection.get()) : doc->EditHole(hole, side))
        RefreshView(false);
      consumed = true;
      return;
    }
  }
  // 14. The first open information window closes.
  if (m_context.infoWindows) {
    qor::InfoWindows& windows = *m_context.infoWindows;
    // One window goes per press, in this order: unit sheet, unit dialog, hierarchy sheet. With
    // none open the press is left untaken and the release may go on.
    if (windows.UnitSheet().IsOpen()) {
      windows.UnitSheet().Close();
      PlayPickSound();
    } else if (windows.UnitDialog().IsOpen()) {
      windows.UnitDialog().Close();
    } else if (windows.HierarchySheet().IsOpen()) {
      windows.HierarchySheet().Close();
    } else {
      return;
    }
    RefreshView(false);
    consumed = true;
  }
}

void CQorView::OnRButtonUp(const QPoint& point) {
  SettleUnitLabels();
  if (m_context.rightPressConsumed) {
    // One taken press swallows one release; the flag is reset here so that the next click starts
    // afresh.
    m_context.rightPressConsumed = false;
    return;
  }
  if (IsContextMenuBlocked()) return;
  MousePoint p;
  if (!ConvertMousePoint(point.x(), point.y(), false, &p)) return;
  CQorDoc* doc = GetDocument();
  CQorUnits* units = UnitsOf(doc);
  // No menu opens while the units have a pending AI order or the LOS fan is on.
  if (!doc || m_tool.losFanMode || (units && units->GetPendingAIOrder())) return;
  if (m_options.showPlatoons || m_options.showCompanies) {
    // Markers come before units. If markers are under the cursor the menu or list is theirs, and
    // units are searched for when none could be shown.
    std::vector<CHierarchyPlatoon*> nodes =
        doc->FindHierarchiesAtPoint(p.vx, p.vy, m_options.showPlatoons, m_options.showCompanies);
    if (nodes.empty()) {
      int side = 0;
      if (CHierarchyPlatoon* node = doc->FindPlatoonAtPoint(p.vx, p.vy, &side, m_options.showPlatoons,
                                                            m_options.showCompanies, false, false)) {
        ShowNodeMenu(node, point);
        return;
      }
    } else if (ShowNodePickList(nodes, point)) {
      return;
    }
  }
  std::unique_ptr<CTaskOrgArray> list = doc->FindUnitsAtPointList(p.vx, p.vy);
  if (!list || list->IsEmpty()) {
    int plan = 0, side = -1;
    const int unit = UnitAt(p, -1, &plan, &side);
    if (unit != -99) ShowUnitMenu(unit, plan, side, point);
    return;
  }
  ShowUnitPickList(std::move(list), point);
}

// --- showing the menus ------------------------------------------------------------------------

namespace {

// Enables and checks the menu's commands by the view's tests, shows it at the
// point and runs the chosen command.
void RunMenu(CQorView& view, const qor::PopupMenu& popup, const QPoint& point) {
  // The call returns the chosen command's id, or 0 for none. The point is in viewport coordinates
  // and is turned into screen coordinates for the menu.
  const int id = qor::TrackCommandMenu(
      &view, popup, view.viewport()->mapToGlobal(point), qor::ContextPrompt,
      [&view](int command) {
        const State s = view.ContextCommandState(command);
        return qor::MenuCommandState{s.enabled, s.checked};
      },
      view.m_menuRunner);
  // The command runs after the tracking call has returned, so a pick-list command can open the
  // next menu from here.
  if (id) view.RunContextCommand(id);
}

}  // namespace

void CQorView::ShowUnitMenu(int unitIndex, int plan, int side, const QPoint& point) {
  CQorDoc* doc = GetDocument();
  CQorUnits* units = UnitsOf(doc);
  if (!MapShowsMenus(MapOf(doc)) || !units) return;
  CUnit* unit = units->GetUnit(unitIndex, plan, side);
  if (!unit || unit->IsUnavailable(0)) return;
  // Stored before the menu is built: the state tests and the command find their unit through it,
  // not through the arguments here.
  m_context.target.Set(unitIndex, plan, side, units);
  // Side 0 gets its own menu, extended by items that depend on the unit's capabilities; the other
  // sides get the other menu as loaded.
  std::unique_ptr<qor::PopupMenu> loaded = qor::LoadUnitMenu(side == 0);
  if (side == 0) qor::AddCapabilityItems(*loaded, *unit);
  RunMenu(*this, *loaded->GetSubMenu(0), point);
}

void CQorView::ShowNodeMenu(CHierarchyPlatoon* node, const QPoint& point) {
  CQorDoc* doc = GetDocument();
  if (!node || !doc || !MapShowsMenus(MapOf(doc))) return;
  m_context.contextNode.Set(node);
  std::unique_ptr<qor::PopupMenu> loaded = qor::LoadHierarchyMenu(node->GetNodeMenuId());
  if (!loaded) return;
  doc->DispatchToHierarchy(node, loaded.get());
  RunMenu(*this, *loaded->GetSubMenu(0), point);
}

bool CQorView::ShowUnitPickList(std::unique_ptr<CTaskOrgArray> list, const QPoint& point) {
  CQorDoc* doc = GetDocument();
  CQorUnits* units = UnitsOf(doc);
  CQorDatabase* db = DatabaseOf(doc);
  if (!MapShowsMenus(MapOf(doc)) || !db || !db->GetVehicleList() || !units || !list || list->IsEmpty())
    return false;
  // A single entry skips the list and opens its menu. A lone hierarchy entry opens nothing, yet
  // the result is still true.
  if (list->GetSize() == 1) {
    const CTaskOrg* entry = list->GetAt(0);
    if (entry && !entry->IsHierarchyKind())
      ShowUnitMenu(entry->m_unitIndex, entry->m_unitArrayIndex, list->m_side, point);
    return true;
  }
  qor::PopupMenu items;
  // Entries beyond kPickListSize are not offered, as the range of pick ids ends there.
  for (int i = 0; i < list->GetSize() && i < qor::ctx::kPickListSize; ++i) {
    const CTaskOrg* entry = list->GetAt(i);
    // Hierarchy entries keep their places but show nothing.
    if (!entry || entry->IsHierarchyKind()) continue;
    CUnit* unit = units->GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, list->m_side);
    if (!unit) continue;
    std::string text = unit->m_name;
    if (list->m_side != 0) {
      // Contacts show what they are, never who.
      const CVehicle* vehicle = unit->GetVehicle(db);
      text = vehicle ? vehicle->m_name : std::string();
    }
    // The id carries the entry's place in the list, not its place in the menu. With a hierarchy
    // entry at 1, the units at 0 and 2 get first + 0 and first + 2, and the matching entry is
    // found again by subtracting first.
    items.AppendItem(text, qor::ctx::kUnitPickFirst + i);
  }
  // The list moves to the context before the menu runs, because the choice is carried out inside
  // RunMenu and RunUnitPick takes the list from there.
  m_context.unitPickList = std::move(list);
  m_context.pickX = point.x();
  m_context.pickY = point.y();
  RunMenu(*this, items, point);
  return true;
}

bool CQorView::ShowNodePickList(const std::vector<CHierarchyPlatoon*>& nodes, const QPoint& point) {
  CQorDoc* doc = GetDocument();
  if (!MapShowsMenus(MapOf(doc)) || !UnitsOf(doc) || nodes.empty()) return false;
  if (nodes.size() == 1) {
    m_context.nodePickList.clear();
    ShowNodeMenu(nodes[0], point);
    return true;
  }
  qor::PopupMenu items;
  m_context.nodePickList.clear();
  for (size_t i = 0; i < nodes.size() && i < size_t(qor::ctx::kPickListSize); ++i) {
    // A MenuNode is kept in place of the raw pointer. RunNodePick resolves it against the units
    // again and gives up on null, so the stored choice does not rest on an old pointer.
    qor::MenuNode entry;
    entry.Set(nodes[i]);
    m_context.nodePickList.push_back(entry);
    items.AppendItem(entry.name, qor::ctx::kNodePickFirst + int(i));
  }
  // Marks the list as waiting for a choice; RunNodePick refuses without it and clears it.
  m_context.nodePickListOwned = true;
  m_context.pickX = point.x();
  m_context.pickY = point.y();
  RunMenu(*this, items, point);
  return true;
}

// --- pick lists -------------------------------------------------------------------------------

namespace {

bool RunUnitPick(CQorView& view, int n) {
  // Moving the list out makes the pick work once: a repeated command finds null. It also keeps the
  // entry alive in this function while ShowUnitMenu runs.
  std::unique_ptr<CTaskOrgArray> list = std::move(view.m_context.unitPickList);
  if (!list) return false;
  const CTaskOrg* entry = n < list->GetSize() ? list->GetAt(n) : nullptr;
  if (!entry || entry->IsHierarchyKind()) return false;
  view.ShowUnitMenu(entry->m_unitIndex, entry->m_unitArrayIndex, list->m_side,
                    QPoint(view.m_context.pickX, view.m_context.pickY));
  return true;
}

bool RunNodePick(CQorView& view, int n) {
  if (!view.m_context.nodePickListOwned) return false;
  std::vector<qor::MenuNode> nodes = std::move(view.m_context.nodePickList);
  view.m_context.nodePickList.clear();
  view.m_context.nodePickListOwned = false;
  if (n >= int(nodes.size())) return false;
  CHierarchyPlatoon* node = nodes[size_t(n)].Resolve(UnitsOf(view.GetDocument()));
  if (!node) return false;
  view.ShowNodeMenu(node, QPoint(view.m_context.pickX, view.m_context.pickY));
  return true;
}

}  // namespace

// --- the unit menu's commands --------------------------------------------------------------------

namespace {

// What a unit command needs, gathered once. The index may be set while unit is null, when the
// remembered unit no longer resolves, so the commands test both.
struct UnitTarget {
  CQorDoc* doc = nullptr;
  CQorUnits* units = nullptr;
  CQorDatabase* db = nullptr;
  CQorGameMap* map = nullptr;
  CUnit* unit = nullptr;
  int index = -99, plan = 0, side = 0;
};

UnitTarget TargetOf(CQorView& view) {
  UnitTarget t;
  t.doc = view.GetDocument();
  t.units = UnitsOf(t.doc);
  t.db = DatabaseOf(t.doc);
  t.map = MapOf(t.doc);
  const qor::MenuUnit& m = view.m_context.target;
  // The unit is looked up anew from the stored target for each command and each state test, so no
  // unit pointer is kept here between them.
  t.unit = m.Resolve(t.units);
  t.index = m.unit, t.plan = m.plan, t.side = m.side;
  return t;
}

// The unit takes an order of the bit now (tested only with units, database and map).
bool Accepts(const UnitTarget& t, int bit) {
  if (!t.unit) return false;
  // With a unit but without units, database or map the toggle test cannot be made, and the answer
  // is yes rather than no.
  if (!t.units || !t.db || !t.map) return true;
  return t.unit->IsToggleAvailable(bit, t.db, t.map, t.units, true);
}

bool NotLocked(const UnitTarget& t) { return t.unit && !t.unit->IsLocked(kInputLocks); }

// The unit's own state behind a toggle's check mark.
bool ToggleChecked(const CUnit& u, int bit) {
  switch (bit) {
    case 0x1: return u.IsHaltedAtNode();
    case 0x8: return u.m_sprint != 0;
    case 0x2: return u.m_holdFire != 0;
    case 0x4: return u.m_defilade != 0;
    case 0x20: return u.IsGeneratingSmoke();
    case 0x40: return u.IsRadiating();
    case 0x400: return u.m_hideOnContact != 0;
    case 0x1000: return u.m_bypassObstacles != 0;
    case 0x800: return u.m_engageOnContact != 0;
    case 0x2000: return u.IsDismountOnContact();
    case 0x4000: return u.IsDoNotEmplace();
    default: return false;
  }
}

// The mount test in its mounting form (`dismounting` false) or its
// dismounting form, as the left button's mount and dismount stages ask it;
// the fit value it writes goes to `fit`. The menu's Mount lets a unit whose
// mount or dismount is under way pass, so that it can be reset.
bool PassesMountTest(const UnitTarget& t, bool dismounting, int* fit = nullptr) {
  int value = 0;
  // dismounting and its opposite are passed side by side, so false, true asks for the mounting
  // form and true, false for the dismounting one. A missing unit, database or units object fails
  // before the call.
  const bool ok =
      t.unit && t.db && t.units &&
      t.unit->CanLoadOrUnload(t.db, dismounting, !dismounting, t.units, t.map, true, false, &value);
  // Written on failure too; if the test was not reached the caller gets 0.
  if (fit) *fit = value;
  return ok;
}

// Follows a rejoin or detach. Units are assigned to the dug positions again when holes are
// present, and that comes before the refresh so that the view is redrawn with the new assignment.
void AfterUnitChange(CQorView& view, const UnitTarget& t) {
  if (CQorHoles* holes = t.doc->IsPresent(CQorDoc::kHoles) ? t.doc->GetHoles() : nullptr)
    holes->AssignUnitsToHoles(t.units, t.db);
  view.PlayPickSound();
  view.RefreshView(false);
  t.doc->SetModifiedFlag(true);
}

bool RunUnitCommand(CQorView& view, int id) {
  UnitTarget t = TargetOf(view);
  if (!t.unit || t.index < 0) return false;
  qor::ViewToolState& tool = view.m_tool;
  if (int bit = qor::ToggleBit(qor::UnitOrderToggles(), id)) {
    view.StartOrderPickMode(bit);
    if (!t.doc->ToggleUnitOrder(t.index, t.plan, t.side, bit)) return false;
    // For toggles the sound is played here for four bits: halt, sprint, hold fire and hide on
    // contact.
    if (bit == 0x1 || bit == 0x8 || bit == 0x2 || bit == 0x400) view.PlayPickSound();
    view.RefreshView(false);
    return true;
  }
  switch (id) {
    case qor::ctx::kUnitInfo:
      if (!t.db || !t.units) return false;
      view.InfoWindows().ShowUnit(t.index, t.plan, t.side, t.db, t.units);
      view.RefreshView(false);
      return true;
    case qor::ctx::kUnitSpecs:
      if (!t.db || !t.units) return false;
      t.db->ShowSpecPage(t.unit->m_vehicleIndex);
      return true;
    case qor::ctx::kUnitPathEdit:
      view.CancelToolModes();
      // 0x500000 is 0x100000 plus 0x400000, so of the three input locks the 0x200000 one is not in
      // this mask. The running mode has already ended when the test fails.
      if (t.unit->IsUnavailable(0x500000)) return false;
      if (!view.StartPathEditForUnit(t.index, t.plan, t.side)) return false;
      view.PlayPickSound();
      return true;
    case qor::ctx::kUnitLosFan:
      view.StartLosFanFromUnit(t.index, t.plan, t.side);
      view.PlayPickSound();
      return true;
    case qor::ctx::kUnitRejoin: {
      if (t.plan < 0 || t.side < 0 || !t.db || !t.map) return false;
      // Modes and selection end before the attempt and stay ended if the rejoin is refused.
      view.CancelToolModes();
      view.ClearSelection();
      if (!t.units->RejoinUnit(t.index, t.plan, t.side, ServicesOf(t.doc))) return false;
      AfterUnitChange(view, t);
      return true;
    }
    case qor::ctx::kUnitDetach:
      if (t.plan < 0 || t.side < 0 || !t.db || !t.map || !t.units->CanDetach(t.index, t.plan, t.side))
        return false;
      t.units->DetachUnit(t.index, t.plan, t.side, ServicesOf(t.doc));
      AfterUnitChange(view, t);
      return true;
    case qor::ctx::kUnitMount: {
      view.CancelToolModes();
      view.ClearSelection();
      int fit = 0;
      if (!PassesMountTest(t, false, &fit)) return false;
      tool.mountMode = true;
      if (t.unit->IsMountTransition()) {
        // A mount or dismount under way: its carrier and cargo link again.
        t.doc->ApplyUnitToolOrder(t.index, t.plan, t.side, 0x20000);
        tool.mountStage1 = true;
        tool.mountStage2 = false;
        t.doc->SetModifiedFlag(true);
      } else {
        // The menu's unit takes the place of the first choice, so the mode starts in stage two and
        // waits for the partner. For a unit in transition, handled above, stage one stays open
        // instead.
        tool.mountUnit = t.index, tool.mountPlan = t.plan, tool.mountSide = t.side;
        tool.mountFit[0] = fit;
        tool.mountStage1 = false;
        tool.mountStage2 = true;
      }
      view.PlayPickSound();
      view.RefreshView(false);
      return true;
    }
    case qor::ctx::kUnitDismount:
      view.CancelToolModes();
      view.ClearSelection();
      if (!t.db || !t.map || !PassesMountTest(t, true)) return false;
      tool.dismountMode = true;
      // A transition is reset on the unit itself; otherwise the document is asked for the dismount
      // at once. The mode flag is set in both cases.
      if (t.unit->IsMountTransition()) {
        t.unit->ResetCarrierLoading(t.db);
        t.doc->SetModifiedFlag(true);
      } else {
        t.doc->DismountUnit(t.index, t.plan, t.side);
      }
      view.PlayPickSound();
      view.RefreshView(false);
      return true;
    case qor::ctx::kUnitFireMission:
      view.CancelToolModes();
      view.ClearSelection();
      if (!t.db || !t.unit->CanFireMission(t.db)) return false;
      view.StartFireMissionWithUnit(t.index, t.plan, t.side);
      view.PlayPickSound();
      return true;
    case qor::ctx::kUnitUpload:
      view.CancelToolModes();
      view.ClearSelection();
      if (!t.db || !t.unit->CanUploadAmmo()) return false;
      // The unit is already the carrier, so stage one, where the carrier is chosen, is skipped.
      // Stage 6 of OnRButtonDown undoes this choice.
      tool.uploadMode = tool.uploadStage2 = true;
      tool.uploadStage1 = false;
      tool.carrierUnit = t.index, tool.carrierPlan = t.plan, tool.carrierSide = t.side;
      view.PlayPickSound();
      view.RefreshView(false);
      return true;
    case qor::ctx::kUnitDeployMines:
      view.CancelToolModes();
      view.ClearSelection();
      if (!t.db || !t.unit->CanDeployMines(true)) return false;
      tool.deployMinesMode = true;
      // A unit already laying mines is reset and the mode goes back to choosing a unit; otherwise
      // it becomes the chosen unit and stage two follows.
      if (t.unit->IsDeployingMines()) {
        t.unit->ResetMineLayer();
        tool.mineStage1 = true;
        tool.mineStage2 = false;
      } else {
        tool.mineUnit = t.index, tool.minePlan = t.plan, tool.mineSide = t.side;
        tool.mineStage1 = false;
        tool.mineStage2 = true;
      }
      view.PlayPickSound();
      view.RefreshView(false);
      return true;
    case qor::ctx::kUnitSuppress:
      view.StartPickWithUnit(qor::kSuppressBit, t.index, t.plan, t.side);
      return true;
    case qor::ctx::kUnitFieldOfFire:
    case qor::ctx::kUnitMaxRange:
      view.StartPickWithUnit(id == qor::ctx::kUnitMaxRange ? qor::kMaxRangeBit : qor::kFieldOfFireBit,
                             t.index, t.plan, t.side);
      view.PlayPickSound();
      return true;
    case qor::ctx::kUnitMarchSpeed:
      view.StartOrderPickMode(qor::kMarchSpeedBit);
      // The mode starts in either case. Only a unit with a speed set has it cleared here, with the
      // sound, the modified flag and the refresh.
      if (t.unit->m_marchSpeedSet && t.doc->ClearUnitMarchSpeed(t.index, t.plan, t.side)) {
        view.PlayPickSound();
        t.doc->SetModifiedFlag(true);
        view.RefreshView(false);
      }
      return true;
    case qor::ctx::kFcCopy:
      // Fills the same clipboard as OnFcCopy, so a copy from this menu can be pasted from the main
      // menu and the other way round. A unit with neither setting empties it.
      tool.fcRangeSet = t.unit->m_maxEngageRangeSet != 0;
      tool.fcRange = t.unit->m_maxEngageRange;
      tool.fcSectorSet = t.unit->m_fieldOfFireSet != 0;
      tool.fcSectorLeft = t.unit->m_sectorLeft;
      tool.fcSectorRight = t.unit->m_sectorRight;
      tool.hasFireControl = tool.fcRangeSet || tool.fcSectorSet;
      view.PlayPickSound();
      return true;
    case qor::ctx::kFcDelete:
      if (!t.doc->DeleteFireControl(t.index, t.plan, t.side)) return false;
      view.PlayPickSound();
      view.RefreshView(false);
      return true;
    case qor::ctx::kFcPaste:
      if (!tool.hasFireControl) return false;
      if (!t.doc->PasteFireControl(t.index, t.plan, t.side, tool.fcRangeSet, tool.fcRange, tool.fcSectorSet,
                                   tool.fcSectorLeft, tool.fcSectorRight))
        return false;
      view.PlayPickSound();
      view.RefreshView(false);
      return true;
    default: return false;
  }
}

State UnitCommandState(CQorView& view, int id) {
  UnitTarget t = TargetOf(view);
  if (!t.unit || t.index < 0) return {id == qor::ctx::kUnitInfo || id == qor::ctx::kUnitPathEdit, false};
  const qor::ViewToolState& tool = view.m_tool;
  // Ties a mode's check mark to this unit: a mode running for another index, plan or side leaves
  // the item unchecked.
  auto same = [&](int unit, int plan, int side) {
    return unit == t.index && plan == t.plan && side == t.side;
  };
  // Toggles are greyed while the view is busy; the check mark is read from the unit and does not
  // depend on that.
  if (int bit = qor::ToggleBit(qor::UnitOrderToggles(), id))
    return {Accepts(t, bit) && !view.IsBusy(), ToggleChecked(*t.unit, bit)};
  switch (id) {
    case qor::ctx::kUnitInfo:
    case qor::ctx::kUnitPathEdit:
    case qor::ctx::kUnitLosFan: return {true, false};
    case qor::ctx::kUnitSpecs: return {t.db && qor::HasApp() && qor::App().HasSpecsViewer(), false};
    case qor::ctx::kUnitRejoin: return {t.units->CanRejoin(t.index, t.plan, t.side) != 0, false};
    case qor::ctx::kUnitDetach: return {t.units->CanDetach(t.index, t.plan, t.side), false};
    case qor::ctx::kUnitMount:
      return {PassesMountTest(t, false),
              tool.mountMode && tool.mountStage2 && same(tool.mountUnit, tool.mountPlan, tool.mountSide)};
    case qor::ctx::kUnitDismount: return {Accepts(t, qor::kDismountBit), false};
    case qor::ctx::kUnitFireMission:
      return {t.db && t.unit->CanFireMission(t.db),
              tool.fireMissionMode && tool.firingUnitChosen &&
                  same(tool.firingUnit, tool.firingPlan, tool.firingSide)};
    case qor::ctx::kUnitUpload:
      return {
          t.unit->CanUploadAmmo() && !(qor::HasApp() && qor::App().IsDeploymentPhase()),
          tool.uploadMode && tool.uploadStage2 && same(tool.carrierUnit, tool.carrierPlan, tool.carrierSide)};
    case qor::ctx::kUnitDeployMines: return {t.unit->CanDeployMines(true), t.unit->IsDeployingMines()};
    case qor::ctx::kUnitSuppress:
      return {!t.db || !t.map || Accepts(t, qor::kSuppressBit), t.unit->m_suppressAreaSet != 0};
    case qor::ctx::kUnitFieldOfFire: return {Accepts(t, qor::kFieldOfFireBit), t.unit->m_fieldOfFireSet != 0};
    case qor::ctx::kUnitMaxRange: return {Accepts(t, qor::kMaxRangeBit), t.unit->m_maxEngageRangeSet != 0};
    case qor::ctx::kUnitMarchSpeed: return {Accepts(t, qor::kMarchSpeedBit), t.unit->m_marchSpeedSet != 0};
    case qor::ctx::kFcCopy:
    case qor::ctx::kFcDelete:
      // Copy and delete need something set on the unit, paste a filled clipboard; all three are
      // greyed for a locked unit.
      return {NotLocked(t) && (t.unit->m_fieldOfFireSet || t.unit->m_maxEngageRangeSet), false};
    case qor::ctx::kFcPaste: return {NotLocked(t) && tool.hasFireControl, false};
    default: return {false, false};
  }
}

// The ids have to match the cases of RunUnitCommand and UnitCommandState. One missing here would
// be passed on towards the hierarchy commands and its case would not be reached.
bool IsUnitCommand(int id) {
  if (qor::ToggleBit(qor::UnitOrderToggles(), id)) return true;
  switch (id) {
    case qor::ctx::kUnitInfo:
    case qor::ctx::kUnitSpecs:
    case qor::ctx::kUnitPathEdit:
    case qor::ctx::kUnitLosFan:
    case qor::ctx::kUnitRejoin:
    case qor::ctx::kUnitDetach:
    case qor::ctx::kUnitMount:
    case qor::ctx::kUnitDismount:
    case qor::ctx::kUnitFireMission:
    case qor::ctx::kUnitUpload:
    case qor::ctx::kUnitDeployMines:
    case qor::ctx::kUnitSuppress:
    case qor::ctx::kUnitFieldOfFire:
    case qor::ctx::kUnitMaxRange:
    case qor::ctx::kUnitMarchSpeed:
    case qor::ctx::kFcCopy:
    case qor::ctx::kFcDelete:
    case qor::ctx::kFcPaste: return true;
    default: return false;
  }
}

// The end is exclusive: with first 100 and count 3 the ids 100, 101 and 102 match and 103 does
// not.
bool InRange(int id, int first, int count) { return id >= first && id < first + count; }

// Every id the view's context commands answer to.
std::vector<int> ContextCommandIds() {
  // An id absent from this list gets no handler from RegisterContextCommands, so a new context
  // command has to be added here too.
  std::vector<int> ids = {qor::ctx::kUnitInfo,        qor::ctx::kUnitSpecs,
                          qor::ctx::kUnitPathEdit,    qor::ctx::kUnitLosFan,
                          qor::ctx::kUnitRejoin,      qor::ctx::kUnitDetach,
                          qor::ctx::kUnitMount,       qor::ctx::kUnitDismount,
                          qor::ctx::kUnitFireMission, qor::ctx::kUnitUpload,
                          qor::ctx::kUnitDeployMines, qor::ctx::kUnitSuppress,
                          qor::ctx::kUnitFieldOfFire, qor::ctx::kUnitMaxRange,
                          qor::ctx::kUnitMarchSpeed,  qor::ctx::kFcCopy,
                          qor::ctx::kFcDelete,        qor::ctx::kFcPaste,
                          qor::ctx::kUnitCreep,       qor::ctx::kTreeInfo,
                          qor::ctx::kTreeSuppress,    qor::ctx::kNodeInfo,
                          qor::ctx::kNodePathEdit,    qor::ctx::kNodeSuppress,
                          qor::ctx::kNodeRecall,      qor::ctx::kEsc};
  for (const auto* table : {&qor::UnitOrderToggles(), &qor::TreeOrderToggles(), &qor::NodeOrderToggles()}) {
    for (const qor::OrderToggle& toggle : *table) ids.push_back(toggle.id);
  }
  for (qor::MenuFamily family :
       {qor::MenuFamily::kFormation, qor::MenuFamily::kMission, qor::MenuFamily::kTacSop}) {
    for (bool marker : {false, true}) {
      for (int index : {qor::ctx::kIndexNone, qor::ctx::kIndexPositionArea, qor::ctx::kIndexSbf}) {
        // A family may have no command for one of the special indexes; the id is then 0 and left
        // out. The plain indexes from 0 to kFamilySize - 1 are added untested.
        if (int id = qor::FamilyCommandId(family, marker, index)) ids.push_back(id);
      }
      for (int i = 0; i < qor::ctx::kFamilySize; ++i) ids.push_back(qor::FamilyCommandId(family, marker, i));
    }
  }
  for (int i = 0; i < qor::ctx::kPickListSize; ++i) {
    ids.push_back(qor::ctx::kUnitPickFirst + i);
    ids.push_back(qor::ctx::kNodePickFirst + i);
  }
  for (int i = 0; i < qor::ctx::kPassUnitsCount; ++i) ids.push_back(qor::ctx::kPassUnitsFirst + i);
  return ids;
}

}  // namespace

// Unit commands are recognised first, then the three id ranges, and what is left goes to the
// hierarchy commands. The result tells whether the command was carried out; handled is passed
// along but not read here.
bool CQorView::RunContextCommand(int id) {
  if (IsUnitCommand(id)) return RunUnitCommand(*this, id);
  if (InRange(id, qor::ctx::kUnitPickFirst, qor::ctx::kPickListSize))
    return RunUnitPick(*this, id - qor::ctx::kUnitPickFirst);
  if (InRange(id, qor::ctx::kNodePickFirst, qor::ctx::kPickListSize))
    return RunNodePick(*this, id - qor::ctx::kNodePickFirst);
  if (InRange(id, qor::ctx::kPassUnitsFirst, qor::ctx::kPassUnitsCount))
    return qor::RunPassUnits(*this, id - qor::ctx::kPassUnitsFirst);
  bool handled = false;
  return qor::RunHierarchyCommand(*this, id, &handled);
}

State CQorView::ContextCommandState(int id) {
  if (IsUnitCommand(id)) return UnitCommandState(*this, id);
  // The pick lists have no test: they hold only while their list does.
  if (InRange(id, qor::ctx::kUnitPickFirst, qor::ctx::kPickListSize) ||
      InRange(id, qor::ctx::kNodePickFirst, qor::ctx::kPickListSize))
    return {true, false};
  if (InRange(id, qor::ctx::kPassUnitsFirst, qor::ctx::kPassUnitsCount)) return qor::PassUnitsState(*this);
  // Preset to disabled and unchecked, which stays the answer for an id whose state is not written
  // by the call below.
  State state{false, false};
  qor::HierarchyCommandState(*this, id, &state);
  return state;
}

void CQorView::RegisterContextCommands(qor::CommandTable& commands) {
  // Each handler captures its id by value and drops RunContextCommand's result. The trailing true
  // is the same throughout, since one state function answers for toggles and plain items alike.
  for (int id : ContextCommandIds()) {
    commands.SetHandler(
        id, [this, id] { RunContextCommand(id); }, [this, id] { return ContextCommandState(id); }, true);
  }
}
