// The right button of the builder view: a press finishes, undoes or ends the
// waiting tool; otherwise the release opens the menu of the unit or the
// platoon under the cursor, or a pick list when several lie there. Also the
// pick-list commands and Escape.
#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_context_commands.h"
#include "builder/view/builder_input.h"
#include "common/app_services.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/popup_menu.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_menu_items.h"

namespace qor {

namespace {

// A mode is compared whole, not masked, so only these exact values count as picking. IsDirectOrder
// takes everything else but 0: 0x200 is left for PickToolRightSteps, 0x40000 counts as direct, and
// 0 (no tool) is neither.
bool IsPickTool(int bit) { return bit == 0x80 || bit == 0x100 || bit == 0x200 || bit == 0x10000; }
bool IsDirectOrder(int bit) { return bit != 0 && !IsPickTool(bit); }

// Menus open only over a map that shows: its elevation map and a picture.
bool MapShowsMenus(const CQorGameMap* map) {
  // Either picture name is enough. The Show methods test this before they store a context unit, a
  // context node or a pick list, so a refused menu leaves the earlier ones untouched.
  return map && map->GetTileMap() && (!map->m_colourTileName.empty() || !map->m_contourTileName.empty());
}

}  // namespace

// --- the press ----------------------------------------------------------------------------------------

// Steps 9 to 13: the picking tools, which keep their mode; every branch
// takes the press.
bool BuilderInput::PickToolRightSteps(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  int markerSide = -1;
  int array = 0, side = 0;
  // Fills array and side as a by-product, so both hold good only after a call that did not return
  // -99, the "no unit" value. Each branch below asks MarkerAt first, so a marker wins over a unit
  // under the same point.
  const auto unitAt = [&] { return UnitAt(p, &array, &side); };
  if (t.fieldOfFireTool || t.maxRangeTool) {
    const bool range = !t.fieldOfFireTool;
    UnitTriple& chosen = range ? t.maxRangeUnit : t.fieldOfFireUnit;
    // With a unit already picked, the press only forgets that pick, wherever the cursor is. The
    // next press, with nothing picked, clears the setting of the marker or unit it hits. The
    // reference makes the reset land in the tool state itself.
    if (chosen.IsSet()) {
      chosen = {};
    } else if (CHierarchyPlatoon* node = MarkerAt(p, &markerSide)) {
      if (m_doc->ClearPlatoonRangeOrSector(node, range)) SelectNodeUnits(node);
    } else if (const int unit = unitAt(); unit != -99) {
      m_doc->ClearUnitFireControl(unit, array, side, range ? 1 : 0);
    }
    return true;
  }
  if (t.suppressTool) {
    bool acted = false;
    if (CHierarchyPlatoon* node = MarkerAt(p, &markerSide)) {
      if (m_doc->ApplyPlatoonSuppress(node)) {
        SelectNodeUnits(node);
        acted = true;
      }
    } else if (const int unit = unitAt(); unit != -99) {
      acted = m_doc->ClearUnitRangePoint(unit, array, side) != 0;
    }
    // A press that hit nothing, or hit something with nothing to change, drops the picked unit and
    // the selection instead. The tool itself stays on.
    if (!acted) {
      t.suppressUnit = {};
      ClearSelection();
    }
    return true;
  }
  // This mode has to be handled here: IsDirectOrder(0x200) is false, so step 8 of OnRButtonDown
  // lets it through.
  if (GetOrderToolMode() == 0x200) {
    if (CHierarchyPlatoon* node = MarkerAt(p, &markerSide)) {
      if (m_doc->ApplyPlatoonMarchSpeed(node)) SelectNodeUnits(node);
    } else if (const int unit = unitAt(); unit != -99) {
      m_doc->ClearUnitFlag(unit, array, side);
    }
    return true;
  }
  if (t.deployMinesMode || t.mountMode || t.dismountMode) {
    // The first flag set decides the bit, in the order mines, mount, dismount. The same bit goes
    // to the platoon or the single unit, whichever was hit.
    const int bit = t.deployMinesMode ? 0x40000 : t.mountMode ? 0x20000 : 0x8000;
    bool acted = false;
    if (CHierarchyPlatoon* node = MarkerAt(p, &markerSide)) {
      acted = m_doc->ApplyPlatoonToolOrder(node, bit) != 0;
      if (acted) SelectNodeUnits(node);
    } else if (const int unit = unitAt(); unit != -99) {
      acted = m_doc->ApplyUnitToolOrder(unit, array, side, bit) != 0;
    }
    // A mount is reset only once an order was really applied; a press that missed leaves the mount
    // under way as it was.
    if (acted && t.mountMode) {
      ResetMount();
    }
    return true;
  }
  return false;
}

// Step 15: the properties of the obstacle or hole under the cursor, in the
// builder's Obstacle and Hole Properties dialogs.
bool BuilderInput::PropertiesStep(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  int side = -1;
  const int obstacle = m_doc->FindObstacleAt(-1, p.fx, p.fy, &side);
  if (obstacle >= 0) {
    // An obstacle that belongs to the current obstacle selection is edited with the whole
    // selection; any other is edited alone. The document is marked modified only when the edit
    // reports a change, yet the press counts as taken either way.
    const bool selected = t.obstaclesSelected && SelectionHasIndex(obstacle, side);
    if (selected ? m_doc->EditObstacleSelectionAttitude(t.selection.get())
                 : m_doc->EditObstacleInDialog(obstacle, side))
      m_doc->SetModifiedFlag(true);
    return true;
  }
  // Set back to -1 because the obstacle search was given the same variable and may have written to
  // it.
  side = -1;
  const int hole = m_doc->FindHoleAt(-1, p.fx, p.fy, &side);
  if (hole >= 0) {
    const bool selected = t.holesSelected && SelectionHasIndex(hole, side);
    if (selected ? m_doc->EditHoleSelectionDirection(t.selection.get()) : m_doc->EditHoleInDialog(hole, side))
      m_doc->SetModifiedFlag(true);
    return true;
  }
  // Else the terrain type under the point, then (when shown) the AI object.
  return EditMapObjectAt(p);
}

// The steps run in a fixed order and the first that applies takes the press. Those ending in
// acted() also silence the menu of the coming release; a plain true leaves the release free to
// open one. False comes back only without a document or a map with elevation.
bool BuilderInput::OnRButtonDown(const MapPoint& p) {
  if (!m_doc || !HasMapAndElevation()) return false;
  BuilderToolState& t = m_tool;
  const auto acted = [&] {
    // Lasts for one release: OnRButtonUp clears it before it looks at anything else.
    t.suppressNextMenu = true;
    Refresh();
    return true;
  };
  const bool overlay = t.editingManeuver || t.editingSittemp;
  // 1. An overlay tool's step ends.
  if (overlay && (t.lineTool || (t.penTool && !t.overlay.strokeUnderway) || t.rectangleTool || t.circleTool ||
                  t.textTool || t.pasteMove || t.pasteOne)) {
    // A line just ended leaves the Line tool on for the next one.
    const bool keepLine = t.lineTool && t.overlay.lineUnderway;
    // keepLine was read before these calls and is written back after them, since the cancel would
    // otherwise decide the tool's state. A press with no line under way gives keepLine false, so
    // that press does leave the Line tool.
    EndOverlayEditStep();
    CancelToolModes(false);
    t.lineTool = keepLine;
    return acted();
  }
  // 2. A terrain polygon closes.
  if (t.newTerrain) {
    ClosePolygon();
    return acted();
  }
  // 3. The Copy, Paste and Delete tools of terrain and AI objects end.
  if (t.terrainCopy || t.terrainPaste || t.terrainDelete || t.aiCopy || t.aiPaste || t.aiDelete) {
    CancelToolModes(false);
    return acted();
  }
  // Shared by steps 4 and 6. If a fan already shows during a drag, step 4 passes and step 6 moves
  // the fan to the new point instead of ending it.
  const bool drag = t.unitDragPending || t.obstacleDrag || t.holeDrag || t.nodeDrag || t.newNodeDrag;
  // 4. The LOS fan ends, unless it shows during a drag.
  if (t.losFanMode && !drag && !t.aiPointAdded) {
    CancelToolModes(false);
    return acted();
  }
  // 5. The fire mission under the point goes.
  if (t.fireMissionMode && t.fireMissionUnitChosen) {
    const bool deleted = t.selectionFlag && t.selection
                             ? m_doc->DeleteSelectionFireMissionsAt(t.selection.get(), p.fx, p.fy)
                             : m_doc->DeleteUnitFireMissionAt(t.fireMissionUnit.unit, t.fireMissionUnit.array,
                                                              t.fireMissionUnit.side, p.fx, p.fy);
    // When no mission lay under the point the press goes on to the later steps. The release still
    // opens no menu then, because IsContextMenuBlocked tests the same two fire mission flags.
    if (deleted) {
      m_doc->SetModifiedFlag(true);
      return acted();
    }
  }
  // 6. During a drag the point shows a line-of-sight fan.
  if (drag || t.aiPointAdded) {
    // The unit is emptied because this fan belongs to a bare map point; a unit left from an
    // earlier fan would stay recorded beside it.
    t.losUnit = {};
    t.fanX = p.fx;
    t.fanY = p.fy;
    t.losFanMode = true;
    return acted();
  }
  // 7. A node of the edited path toggles its Stop.
  if (t.pathEdit && t.HasPathTarget() && t.editedPath) {
    CNode* node = t.editedPath->GetAt(t.editedPath->HitTest(p.fx, p.fy, Map()));
    // A press that misses the path's nodes falls through to the steps below, with the path
    // unchanged.
    if (node) {
      if (node->HasStop()) {
        node->RemoveNodeOrders(node_order::kStop);
        // The start time goes with the stop it was set for. Side 0 is passed over here just as it
        // is when a stop is added.
        if (t.pathUnit.side != 0) node->RemoveNodeOrders(node_order::kStartTime);
      } else {
        node->AddNodeOrder(node_order::kStop);
        // A computer side's units wait at a stop until a start time; Cancel
        // leaves the bare stop.
        if (t.pathUnit.side != 0) node->EditStartTime();
      }
      ApplyLivePathEdit();
      m_doc->SetModifiedFlag(true);
      return acted();
    }
  }
  // 8. A direct order tool ends (not while mines, mount or dismount wait).
  const int bit = GetOrderToolMode();
  // The three flags must be excluded by name: IsDirectOrder is true for 0x40000, 0x20000 and
  // 0x8000, so those modes would otherwise be cancelled here and never reach PickToolRightSteps.
  if (IsDirectOrder(bit) && !t.deployMinesMode && !t.mountMode && !t.dismountMode) {
    CancelToolModes(false);
    return acted();
  }
  // 9-13. The picking tools keep their mode; no menu follows.
  if (PickToolRightSteps(p)) return acted();
  // 14. A unit or marker: the release opens its menu.
  {
    int side = -1, array = 0, unitSide = 0;
    // Returns without acted(), so the menu is not silenced. What was found is thrown away;
    // OnRButtonUp searches again at its own point.
    if (Units() && (MarkerAt(p, &side) || UnitAt(p, &array, &unitSide) != -99)) return true;
  }
  // 15. Properties of what lies here, outside the drags and places.
  if (!t.unitPlace && !t.unitDragPending && !t.pathEdit && !t.obstaclePlace && !t.obstacleDrag &&
      !t.holePlace && !t.holeDrag && !t.unitGroupMove && !t.obstacleGroupMove && !t.holeGroupMove &&
      PropertiesStep(p))
    return acted();
  // 16. A click mode ends.
  if (t.obstacleDelete || t.holeDelete || t.nodeDelete || t.mountMode || t.dismountMode || t.unitDelete) {
    CancelToolModes(false);
    return acted();
  }
  return true;
}

// --- the release: the menus ---------------------------------------------------------------------------

bool BuilderInput::IsContextMenuBlocked() const {
  const BuilderToolState& t = m_tool;
  const int bit = GetOrderToolMode();
  // Covers presses that fell through without silencing the release, such as one that missed every
  // node of an edited path. 0x200 is tested separately because IsDirectOrder leaves it out.
  return t.losFanMode || (t.fireMissionMode && t.fireMissionUnitChosen) || t.unitDragPending ||
         t.obstacleDrag || t.holeDrag || t.unitGroupMove || t.obstacleGroupMove || t.holeGroupMove ||
         (t.pathEdit && t.HasPathTarget()) || IsDirectOrder(bit) || t.deployMinesMode || t.fieldOfFireTool ||
         t.maxRangeTool || t.suppressTool || bit == 0x200;
}

bool BuilderInput::IsRightClickBlocked() const { return UnitsBusy() || m_tool.losFanMode; }

bool BuilderInput::OnRButtonUp(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  // Must stay the first test: behind an early return the flag could survive this click and swallow
  // the menu of a later one.
  if (t.suppressNextMenu) {
    t.suppressNextMenu = false;
    return true;
  }
  if (IsContextMenuBlocked()) return true;
  if (!m_doc || !HasMapAndElevation()) return false;
  if (IsRightClickBlocked() || !Units()) return true;
  const BuilderInputHost::Echelons e = m_host.GetEchelons();
  // Platoons and companies are tried before units, and only for the echelons now shown. One hit
  // opens its menu, several open a pick list, and none falls back to MarkerAt and then to the
  // units.
  if (e.platoons || e.companies) {
    const std::vector<CHierarchyPlatoon*> nodes =
        m_doc->FindHierarchiesAtPoint(p.vx, p.vy, e.platoons, e.companies);
    if (nodes.size() == 1) {
      ShowHierarchyMenu(nodes[0], p.cx, p.cy);
      return true;
    }
    if (nodes.size() > 1) {
      ShowHierarchyPickList(nodes, p.cx, p.cy);
      return true;
    }
    int side = -1;
    if (CHierarchyPlatoon* node = MarkerAt(p, &side)) {
      ShowHierarchyMenu(node, p.cx, p.cy);
      return true;
    }
  }
  // A list of one also goes through ShowUnitPickList, which opens that unit's menu directly.
  // UnitAt is asked only when this search finds nothing.
  std::unique_ptr<CTaskOrgArray> list = m_doc->FindUnitsAtPoint(p.vx, p.vy);
  if (list && list->GetSize() > 0) {
    ShowUnitPickList(std::move(list), p.cx, p.cy);
    return true;
  }
  int array = 0, side = 0;
  const int unit = UnitAt(p, &array, &side);
  if (unit != -99) ShowUnitMenu(unit, array, side, p.cx, p.cy);
  return true;
}

// Returns an outer menu holding a single popup, so callers track GetSubMenu(0), not the menu
// itself. The outer menu must outlive the tracking because the popup is reached through it.
std::unique_ptr<PopupMenu> BuilderInput::BuildUnitMenu(const CUnit& unit) const {
  auto menu = std::make_unique<PopupMenu>();
  PopupMenu* popup = menu->AppendPopup("");
  popup->AppendItem("&Edit Unit", bid::kUnitMenuEditUnit);
  popup->AppendItem("Edit &Vehicle", bid::kUnitMenuEditVehicle);
  popup->AppendSeparator();
  popup->AppendItem("&Path Edit", bid::kUnitMenuPathEdit);
  popup->AppendItem("&LOS Fan", bid::kUnitMenuLosFan);
  popup->AppendSeparator();
  // The capabilities add their items to these three popups by position.
  PopupMenu* orders = popup->AppendPopup("O&rders");
  orders->AppendItem("&Stop", bid::kUnitMenuStop);
  orders->AppendItem("S&print", bid::kUnitMenuSprint);
  orders->AppendItem("&Hold Fire", bid::kUnitMenuHoldFire);
  orders->AppendItem("&Defilade", bid::kUnitMenuDefilade);
  popup->AppendPopup("Actions")->AppendSeparator();
  PopupMenu* sop = popup->AppendPopup("&SOP");
  PopupMenu* fire = sop->AppendPopup("&Fire Control");
  fire->AppendItem("&Max Range", bid::kUnitMenuMaxRange);
  fire->AppendItem("&Field of Fire", bid::kUnitMenuFieldOfFire);
  fire->AppendItem("F&C Copy", bid::kUnitMenuFcCopy);
  fire->AppendItem("FC &Paste", bid::kUnitMenuFcPaste);
  fire->AppendItem("FC &Delete", bid::kUnitMenuFcDelete);
  sop->AppendItem("&Suppress", bid::kUnitMenuSuppress);
  sop->AppendItem("&March Speed", bid::kUnitMenuMarchSpeed);
  sop->AppendItem("&Hide On Contact", bid::kUnitMenuHideOnContact);
  sop->AppendItem("&Bypass Obstacles", bid::kUnitMenuBypassObstacles);
  sop->AppendItem("&Engage on Contact", bid::kUnitMenuEngageOnContact);
  popup->AppendSeparator();
  popup->AppendItem("Rejoin", bid::kUnitMenuRejoin);
  popup->AppendItem("&Detach", bid::kUnitMenuDetach);
  popup->AppendSeparator();
  PopupMenu* locked = popup->AppendPopup("Locked");
  locked->AppendItem("&Fire Missions Only", bid::kUnitMenuLockedFireMissionsOnly);
  locked->AppendItem("&Invisible", bid::kUnitMenuLockedInvisible);
  locked->AppendItem("&No Move at Setup", bid::kUnitMenuLockedNoMoveAtSetup);
  locked->AppendItem("No &player Input", bid::kUnitMenuLockedNoPlayerInput);
  AddCapabilityItems(*menu, unit);
  // Runs last because it works on the items already in the menu, including those the capabilities
  // have just added.
  BuilderContextCommands::UseBuilderCapabilityIds(*menu);
  return menu;
}

void BuilderInput::ShowUnitMenu(int unitIndex, int array, int side, int cx, int cy) {
  CUnit* unit = ResolveUnit(unitIndex, array, side);
  if (!unit || !MapShowsMenus(Map())) return;
  // Stored before the menu is tracked, since the chosen command works on this unit. The triple's
  // order is side, array, unit, the reverse of the parameters. An id of 0 from TrackMenu means
  // nothing was chosen, and no command runs.
  m_tool.contextUnit = {side, array, unitIndex};
  m_tool.contextUnitName = unit->m_name;
  std::unique_ptr<PopupMenu> menu = BuildUnitMenu(*unit);
  if (const int id = m_host.TrackMenu(*menu->GetSubMenu(0), cx, cy)) m_host.RunCommand(id);
}

void BuilderInput::ShowUnitPickList(std::unique_ptr<CTaskOrgArray> list, int cx, int cy) {
  if (!list || list->IsEmpty() || !MapShowsMenus(Map())) return;
  if (list->GetSize() == 1) {
    const CTaskOrg* entry = list->GetAt(0);
    if (entry && !entry->IsHierarchyKind())
      ShowUnitMenu(entry->m_unitIndex, entry->m_unitArrayIndex, list->m_side, cx, cy);
    return;
  }
  std::vector<std::string> names;
  for (int i = 0; i < list->GetSize() && i < bid::kPickListSize; ++i) {
    const CTaskOrg* entry = list->GetAt(i);
    CUnit* u = entry && !entry->IsHierarchyKind()
                   ? ResolveUnit(entry->m_unitIndex, entry->m_unitArrayIndex, list->m_side)
                   : nullptr;
    // An entry without a usable unit still adds an empty name, so menu positions match list
    // positions: the third name belongs to GetAt(2), which RunPickOrEscape fetches for kUnitPick1
    // + 2.
    names.push_back(u ? u->m_name : std::string());
  }
  // The list moves into the tool state only after the names are read, as the local pointer is null
  // from here on. If the menu is dismissed, the stored list stays until the next one replaces it.
  m_tool.unitPickList = std::move(list);
  m_tool.pickX = cx;
  m_tool.pickY = cy;
  std::unique_ptr<PopupMenu> menu = BuildPickListMenu(names, bid::kUnitPick1, bid::kPickListSize);
  if (const int id = m_host.TrackMenu(*menu, cx, cy)) RunPickOrEscape(id);
}

void BuilderInput::ShowHierarchyMenu(CHierarchyPlatoon* node, int cx, int cy) {
  if (!node || !m_doc || !MapShowsMenus(Map())) return;
  std::unique_ptr<PopupMenu> menu = BuilderContextCommands::BuildMapMenu(*node, Units());
  if (!menu || !menu->GetSubMenu(0)) return;
  // Name and side are kept rather than the pointer, so nothing stored here can dangle if the node
  // goes away.
  m_tool.contextNodeName = node->m_name;
  m_tool.contextNodeSide = node->m_side;
  if (const int id = m_host.TrackMenu(*menu->GetSubMenu(0), cx, cy)) m_host.RunCommand(id);
}

void BuilderInput::ShowHierarchyPickList(const std::vector<CHierarchyPlatoon*>& nodes, int cx, int cy) {
  if (nodes.empty() || !MapShowsMenus(Map())) return;
  if (nodes.size() == 1) {
    ShowHierarchyMenu(nodes[0], cx, cy);
    return;
  }
  std::vector<std::string> names;
  // Emptied first, because a dismissed menu leaves its entries behind. Null nodes are skipped in
  // both lists at once, so the two stay in step.
  m_tool.hierarchyPickList.clear();
  for (size_t i = 0; i < nodes.size() && i < size_t(bid::kPickListSize); ++i) {
    if (!nodes[i]) continue;
    m_tool.hierarchyPickList.push_back({nodes[i]->m_name, nodes[i]->m_side});
    names.push_back(nodes[i]->m_name);
  }
  m_tool.hierarchyPickPending = true;
  m_tool.pickX = cx;
  m_tool.pickY = cy;
  std::unique_ptr<PopupMenu> menu = BuildPickListMenu(names, bid::kHierarchyPick1, bid::kPickListSize);
  if (const int id = m_host.TrackMenu(*menu, cx, cy)) RunPickOrEscape(id);
}

// --- pick-list commands and Escape ---------------------------------------------------------------

bool BuilderInput::IsCommandEnabled(int id) const {
  if (id == bid::kEscape) {
    CQorUnits* units = Units();
    return units && !UnitsBusy() && !(HasApp() && App().State().labelEditing);
  }
  // The pick ids are enabled by range alone; whether a list is really waiting is checked in
  // RunPickOrEscape.
  return (id >= bid::kUnitPick1 && id < bid::kUnitPick1 + bid::kPickListSize) ||
         (id >= bid::kHierarchyPick1 && id < bid::kHierarchyPick1 + bid::kPickListSize);
}

bool BuilderInput::RunPickOrEscape(int id) {
  BuilderToolState& t = m_tool;
  if (id == bid::kEscape) {
    if (!IsCommandEnabled(id)) return false;
    CancelToolModes(false);
    ClearSelection();
    Refresh();
    return true;
  }
  if (id >= bid::kUnitPick1 && id < bid::kUnitPick1 + bid::kPickListSize) {
    // Taking the list out makes a pick work once: the same id sent again finds no list and returns
    // false.
    std::unique_ptr<CTaskOrgArray> list = std::move(t.unitPickList);
    if (!list) return false;
    const int n = id - bid::kUnitPick1;
    const CTaskOrg* entry = n < list->GetSize() ? list->GetAt(n) : nullptr;
    if (!entry || entry->IsHierarchyKind()) return false;
    // The list is gone before the menu's command runs: it uses the
    // context unit.
    const int unit = entry->m_unitIndex, array = entry->m_unitArrayIndex, side = list->m_side;
    list.reset();
    ShowUnitMenu(unit, array, side, t.pickX, t.pickY);
    return true;
  }
  if (id >= bid::kHierarchyPick1 && id < bid::kHierarchyPick1 + bid::kPickListSize) {
    if (!t.hierarchyPickPending) return false;
    std::vector<BuilderToolState::NodeRef> nodes = std::move(t.hierarchyPickList);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    t.hierarchyPickList.clear();
    t.hierarchyPickPending = false;
    const size_t n = size_t(id - bid::kHierarchyPick1);
    if (n >= nodes.size()) return false;
    // Looked up afresh by name and side, so a node that no longer exists gives null and no menu
    // opens.
    CHierarchyPlatoon* node = FindNode(nodes[n].name, nodes[n].side);
    if (!node) return false;
    ShowHierarchyMenu(node, t.pickX, t.pickY);
    return true;
  }
  return false;
}

}  // namespace qor
