// The map view's main-menu commands: the View, Edit, Actions, Orders and SOP
// menus with their enabling rules, the path clipboard and the fire-control
// clipboard.
#include <QWidget>

#include "common/app_services.h"
#include "game/frame/command_ids.h"
#include "game/view/qor_view.h"
#include "gui/command_table.h"
#include "gui/view_properties.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/ui/fire_order_dialog.h"
#include "model/equipment/sound_manager.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"

namespace {

using State = qor::CommandTable::State;

void PlayPick() {
  if (CSoundManager* sounds = qor::GetSoundManager()) sounds->PlayPickSound();
}

// Lock kinds that keep a unit from the player's paths: no player input,
// fire missions only, invisible.
constexpr int kPlayerLocks = 0x700000;

}  // namespace

// --- the shared tests ------------------------------------------------------------------------------------

CQorUnits* CQorView::PresentUnits() const {
  // Both the document and its units flag are tested, so callers have a single null check for a
  // missing document and for units that are not present.
  CQorDoc* doc = GetDocument();
  return doc && doc->IsPresent(CQorDoc::kUnits) ? doc->GetUnits() : nullptr;
}

// True as soon as one of the three sides, 0, 1 or 2, holds units. A true result also proves that
// PresentUnits is not null, which EchelonOptionState relies on.
bool CQorView::UnitsHeld() const {
  CQorUnits* units = PresentUnits();
  return units && (units->HasUnits(0) || units->HasUnits(1) || units->HasUnits(2));
}

// A shown map needs the elevation map and at least one picture name; a colour picture alone or a
// contour picture alone is enough.
bool CQorView::IsMapShown() const {
  CQorGameMap* map = GetMap();
  return map && map->GetElevationMap() && (!map->m_colourTileName.empty() || !map->m_contourTileName.empty());
}

// The path editor works either on one unit, with -99 meaning none, or on one platoon known by its
// name. Outside path edit mode, values left in these fields do not count.
bool CQorView::HasPathTarget() const {
  return m_tool.pathEdit && (m_tool.pathUnit != -99 || !m_tool.pathPlatoon.empty());
}

// --- View menu ---------------------------------------------------------------------------------------------

void CQorView::SetMapPicture(int mode) {
  CQorGameMap* map = GetMap();
  if (!map) return;
  map->SetDisplayMode(mode, qor::App().GetScreen());
  m_properties->SetMapPictureAtZoom(mode, map->GetZoomFactor());
  RefreshView(false);
}

State CQorView::MapPictureState(int mode) const {
  CQorGameMap* map = GetMap();
  if (!map) return {false, false};
  const bool colour = !map->m_colourTileName.empty();
  const bool contour = !map->m_contourTileName.empty();
  bool enabled = false;
  switch (mode) {
    case CQorGameMap::kColour: enabled = colour; break;
    case CQorGameMap::kContour: enabled = contour; break;
    // Modes other than the two plain pictures are treated as the overlay: it needs both pictures,
    // and the setting must not forbid it. With a colour picture but an empty contour name, Colour
    // is enabled and this case is not.
    default:
      enabled = colour && contour && !qor::App().GetSettings().GetBool("[disable contour over color]", false);
      break;
  }
  return {enabled, map->GetDisplayMode() == mode};
}

// The menu's own test is repeated here because SetMapPicture checks nothing but the map; the
// overlay could otherwise be set with one of its pictures absent.
void CQorView::OnContourOverColor() {
  if (MapPictureState(CQorGameMap::kContourOverColour).enabled)
    SetMapPicture(CQorGameMap::kContourOverColour);
}

void CQorView::OnGroupLos() {
  if (!IsMapShown() || !UnitsHeld()) return;
  m_tool.groupLos = !m_tool.groupLos;
  RefreshView(false);
}

// One handler flips the three options: the id selects the address of the flag, and an id that is
// neither vehicles nor platoons lands on companies.
void CQorView::OnEchelonOption(int id) {
  bool* option = id == qor::cmd::kShowVehicles   ? &m_options.showVehicles
                 : id == qor::cmd::kShowPlatoons ? &m_options.showPlatoons
                                                 : &m_options.showCompanies;
  *option = !*option;
  PlayPick();
  RefreshView(false);
  StoreViewSettings(false);
}

State CQorView::EchelonOptionState(int id) const {
  const bool checked = id == qor::cmd::kShowVehicles   ? m_options.showVehicles
                       : id == qor::cmd::kShowPlatoons ? m_options.showPlatoons
                                                       : m_options.showCompanies;
  // Vehicles need units on some side. Platoons and companies also need a hierarchy on one of the
  // sides, so a scenario with loose units alone offers just the vehicles.
  bool enabled = UnitsHeld();
  if (enabled && id != qor::cmd::kShowVehicles) {
    CQorUnits* units = PresentUnits();
    enabled = units->HasHierarchy(0) || units->HasHierarchy(1) || units->HasHierarchy(2);
  }
  return {enabled, checked};
}

// Once the command is enabled, hiding asks nothing about the map. Opening needs a shown map, and
// the overview is brought up to date before it appears.
void CQorView::OnOverviewMapCommand() {
  if (!IsCommandEnabled(qor::kCmdOverviewMap)) return;
  if (m_overviewShown) {
    HideOverviewMap(true);
  } else if (IsMapShown()) {
    UpdateOverviewMap();
    ShowOverviewMap(true);
  }
}

// --- Edit menu: the path clipboard -------------------------------------------------------------------------

void CQorView::OnPathUndo() {
  // Undo keeps no history: it throws the working path away and copies the document's path of the
  // unit or platoon again, so edits not yet applied to the document are lost together.
  if (HasPathTarget()) {
    CQorDoc* doc = GetDocument();
    const CNodeArray* current = nullptr;
    if (doc && m_tool.pathUnit != -99) {
      current = doc->GetUnitPath(m_tool.pathUnit, m_tool.pathPlan, m_tool.pathSide);
    } else if (doc) {
      current = doc->FindNodePlatoon(m_tool.pathPlatoon);
    }
    // A copy is taken, so further editing does not touch the document's array. With no stored path
    // the working path becomes null.
    m_tool.workingPath = current ? std::make_unique<CNodeArray>(*current) : nullptr;
  }
  PlayPick();
  if (CQorDoc* doc = GetDocument()) doc->SetModifiedFlag(true);
  RefreshView(false);
}

void CQorView::OnPathCut() {
  if (!IsCommandEnabled(qor::kCmdCut)) return;
  CQorDoc* doc = GetDocument();
  CQorUnits* units = PresentUnits();
  if (!doc || !units) return;
  // -99 stands for no position. It stays in place when the unit is not found, and the test below
  // then leaves the working path alone.
  float x = -99.0f, y = -99.0f;
  int side = m_tool.pathSide;
  if (m_tool.pathUnit != -99) {
    if (CUnit* unit = units->GetUnit(m_tool.pathUnit, m_tool.pathPlan, m_tool.pathSide)) {
      x = unit->m_x;
      y = unit->m_y;
    }
  } else {
    doc->CutNodeOrders(m_tool.pathPlatoon, &x, &y, &side);
  }
  // Zero is a valid coordinate, so a unit at (0, 250) passes while (-99, -99) does not.
  if (x >= 0.0f && y >= 0.0f) {
    // The old path is dropped, not kept on the clipboard. Enemy and neutral
    // units wait there until released.
    auto path = std::make_unique<CNodeArray>();
    path->ResetToPoint(x, y, side != 0);
    m_tool.workingPath = std::move(path);
  }
  PlayPick();
  RefreshView(false);
}

void CQorView::OnPathCopy() {
  if (!IsCommandEnabled(qor::kCmdCopy)) return;
  // A missing working path empties the clipboard too instead of keeping the earlier copy.
  // Clipboard and working path are separate arrays, so later edits do not change what was copied.
  m_tool.pathClipboard = m_tool.workingPath ? std::make_unique<CNodeArray>(*m_tool.workingPath) : nullptr;
  m_tool.hasPathClipboard = m_tool.pathClipboard != nullptr;
  PlayPick();
}

// Delete removes no node by itself: it switches the delete-nodes mode, whose state is the
// command's check mark.
void CQorView::OnPathDelete() {
  if (IsCommandEnabled(qor::kCmdDelete)) ToggleDeleteNodes();
}

// The target is chosen in a fixed order: a unit selection when no platoon is being edited, then
// the unit being edited, then the platoon. The document receives inLine in each case.
void CQorView::OnPathPaste(bool inLine) {
  if (!IsCommandEnabled(inLine ? qor::kCmdPasteInLine : qor::kCmdPaste)) return;
  CQorDoc* doc = GetDocument();
  const CNodeArray* clipboard = m_tool.pathClipboard.get();
  if (!doc || !clipboard) return;
  if (m_tool.unitsSelected && m_tool.selection && m_tool.pathPlatoon.empty()) {
    if (!doc->PasteSelection(clipboard, m_tool.selection.get(), inLine, m_options.showVehicles,
                             m_options.showPlatoons, m_options.showCompanies)) {
      RefreshView(false);
      return;
    }
    if (m_tool.selection->GetSize() > 0 && m_options.showVehicles) {
      m_tool.pathPlatoon.clear();
      // The unit being edited keeps what was done to its path.
      if (m_tool.pathUnit != -99 && m_tool.workingPath)
        doc->ApplyPathToUnit(m_tool.pathUnit, m_tool.pathPlan, m_tool.pathSide, m_tool.workingPath.get());
      // Cleared before the first entry is examined: a hierarchy entry, a missing unit or a locked
      // one then leaves no unit under edit. The old path had to be applied before this point, as
      // it is gone afterwards.
      m_tool.workingPath.reset();
      m_tool.pathUnit = -99;
      const CTaskOrg* first = m_tool.selection->GetAt(0);
      const int side = m_tool.selection->m_side;
      CQorUnits* units = PresentUnits();
      CUnit* unit = first && !first->IsHierarchyKind() && units
                        ? units->GetUnit(first->m_unitIndex, first->m_unitArrayIndex, side)
                        : nullptr;
      if (unit && !unit->IsLocked(kPlayerLocks)) {
        m_tool.pathUnit = first->m_unitIndex;
        m_tool.pathPlan = first->m_unitArrayIndex;
        m_tool.pathSide = side;
        if (const CNodeArray* path = doc->GetUnitPath(m_tool.pathUnit, m_tool.pathPlan, m_tool.pathSide))
          m_tool.workingPath = std::make_unique<CNodeArray>(*path);
      }
      // Has to come last, because first points into the selection.
      ClearSelection();
    }
  } else if (m_tool.pathUnit != -99) {
    // The document changes the stored path; the working path is then read back from it, so that
    // the editor holds the result and not the path from before the paste.
    doc->SetUnitPathPoint(clipboard, m_tool.pathUnit, m_tool.pathPlan, m_tool.pathSide, inLine);
    const CNodeArray* path = doc->GetUnitPath(m_tool.pathUnit, m_tool.pathPlan, m_tool.pathSide);
    m_tool.workingPath = path ? std::make_unique<CNodeArray>(*path) : nullptr;
  } else if (!m_tool.pathPlatoon.empty()) {
    doc->ApplyNodeOrderByName(clipboard, m_tool.pathPlatoon, inLine);
    const CNodeArray* path = doc->FindNodePlatoon(m_tool.pathPlatoon);
    m_tool.workingPath = path ? std::make_unique<CNodeArray>(*path) : nullptr;
  }
  PlayPick();
  RefreshView(false);
}

// --- SOP > Fire Control: the fire-control clipboard -----------------------------------------------------

CUnit* CQorView::FireControlSource(int* index, int* plan, int* side) const {
  const qor::ViewToolState& t = m_tool;
  int u = -99, p = 0, s = 0;
  // An active field-of-fire pick with a unit wins over the max-range pick. If its unit is -99 the
  // max-range unit is tried: with fieldOfFireUnit -99 and maxRangeUnit 7, unit 7 is the source
  // when both picks are on.
  if (t.fieldOfFirePick && t.fieldOfFireUnit != -99) {
    u = t.fieldOfFireUnit;
    p = t.fieldOfFirePlan;
    s = t.fieldOfFireSide;
  } else if (t.maxRangePick && t.maxRangeUnit != -99) {
    u = t.maxRangeUnit;
    p = t.maxRangePlan;
    s = t.maxRangeSide;
  }
  CQorUnits* units = PresentUnits();
  CUnit* unit = u != -99 && units ? units->GetUnit(u, p, s) : nullptr;
  // The outputs are written only on success and only where a pointer was given; on failure the
  // callers' -99 and zeros stay.
  if (unit) {
    if (index) *index = u;
    if (plan) *plan = p;
    if (side) *side = s;
  }
  return unit;
}

void CQorView::OnFcCopy() {
  if (!PresentUnits()) return;
  qor::ViewToolState& t = m_tool;
  // Dropped first, so that a copy without a source unit leaves an empty clipboard instead of an
  // old one.
  t.hasFireControl = false;
  const CUnit* unit = FireControlSource(nullptr, nullptr, nullptr);
  if (!unit) return;
  t.fcRangeSet = unit->m_maxEngageRangeSet != 0;
  t.fcRange = unit->m_maxEngageRange;
  t.fcSectorSet = unit->m_fieldOfFireSet != 0;
  t.fcSectorLeft = unit->m_sectorLeft;
  t.fcSectorRight = unit->m_sectorRight;
  // One of the two parts is enough to fill the clipboard. A unit with a sector but no range gives
  // fcSectorSet true and fcRangeSet false, and paste hands both flags on.
  t.hasFireControl = t.fcRangeSet || t.fcSectorSet;
}

// Copy needs a single source unit with something set; a selection does not do, unlike for delete
// and paste.
State CQorView::FcCopyState() const {
  const CUnit* unit = FireControlSource(nullptr, nullptr, nullptr);
  return {unit && (unit->m_maxEngageRangeSet || unit->m_fieldOfFireSet) && !m_tool.IsBusy(), false};
}

// Delete accepts a picked unit or, failing that, a selection, but one of the two pick modes has to
// be on. The paste command's state starts from this one.
State CQorView::FcDeleteState() const {
  const bool pick = m_tool.maxRangePick || m_tool.fieldOfFirePick;
  const bool target =
      FireControlSource(nullptr, nullptr, nullptr) || (m_tool.unitsSelected && m_tool.selection);
  return {UnitsHeld() && pick && target && !m_tool.IsBusy(), false};
}

void CQorView::OnFcDelete() {
  if (!m_tool.maxRangePick && !m_tool.fieldOfFirePick) return;
  CQorDoc* doc = GetDocument();
  if (!doc) return;
  int u = -99, p = 0, s = 0;
  // Stays zero until the document reports a change; a zero result ends the command without sound
  // or refresh.
  int done = 0;
  if (FireControlSource(&u, &p, &s)) {
    done = doc->DeleteFireControl(u, p, s);
  } else if (m_tool.unitsSelected && m_tool.selection) {
    done = doc->DeleteFireControlForSelection(m_tool.selection.get());
  }
  if (!done) return;
  PlayPick();
  RefreshView(false);
}

void CQorView::OnFcPaste() {
  const qor::ViewToolState& t = m_tool;
  CQorDoc* doc = GetDocument();
  if (!doc || !t.hasFireControl) return;
  int u = -99, p = 0, s = 0;
  int done = 0;
  if (FireControlSource(&u, &p, &s)) {
    done = doc->PasteFireControl(u, p, s, t.fcRangeSet, t.fcRange, t.fcSectorSet, t.fcSectorLeft,
                                 t.fcSectorRight);
  } else if (m_tool.unitsSelected && m_tool.selection) {
    done = doc->PasteFireControlToSelection(m_tool.selection.get(), t.fcRangeSet, t.fcRange, t.fcSectorSet,
                                            t.fcSectorLeft, t.fcSectorRight);
  }
  if (!done) return;
  PlayPick();
  RefreshView(false);
}

// --- Actions > Fire Order --------------------------------------------------------------------------------

void CQorView::OnFireOrder() {
  // The dialog object is made at first use and kept. A window is created when none is open, so
  // repeating the command does not open a second one.
  if (!m_fireOrderDialog) m_fireOrderDialog = std::make_shared<CFireOrderDialog>();
  if (!m_fireOrderDialog->IsCreated()) m_fireOrderDialog->CreateModeless(this);
}

bool CQorView::IsFireOrderOpen() const { return m_fireOrderDialog && m_fireOrderDialog->IsCreated(); }

// --- the table -------------------------------------------------------------------------------------------

void CQorView::RegisterMainMenuCommands(qor::CommandTable& c) {
  namespace cmd = qor::cmd;
  // The inner function runs long after the registration, so the id is captured by value. It holds
  // the view's pointer as well, so the table must not run it after the view is gone.
  auto byId = [this](unsigned id) { return [this, id] { return State{IsCommandEnabled(id), false}; }; };
  auto busyFree = [this] { return !m_tool.IsBusy(); };

  // View.
  c.SetHandler(
      cmd::kColor, [this] { SetMapPicture(CQorGameMap::kColour); },
      [this] { return MapPictureState(CQorGameMap::kColour); }, true);
  c.SetHandler(
      cmd::kContour, [this] { SetMapPicture(CQorGameMap::kContour); },
      [this] { return MapPictureState(CQorGameMap::kContour); }, true);
  c.SetHandler(
      cmd::kContourOverColor, [this] { OnContourOverColor(); },
      [this] { return MapPictureState(CQorGameMap::kContourOverColour); }, true);
  c.SetHandler(
      cmd::kMaxIn, [this] { StepZoom(99, false); },
      [this] {
        return State{GetMap() && !m_atMaxZoomIn, false};
      });
  c.SetHandler(
      cmd::kMaxOut, [this] { StepZoom(-99, false); },
      [this] {
        return State{GetMap() && !m_atMaxZoomOut, false};
      });
  c.SetHandler(
      cmd::kNoZoom, [this] { StepZoom(-88, false); },
      [this] {
        return State{GetMap() && GetMap()->GetZoomFactor() != 1.0f, false};
      });
  c.SetHandler(
      cmd::kZoomIn,
      [this] {
        if (IsCommandEnabled(qor::kCmdZoomIn)) StepZoom(1, false);
      },
      byId(qor::kCmdZoomIn));
  c.SetHandler(
      cmd::kZoomOut,
      [this] {
        if (IsCommandEnabled(qor::kCmdZoomOut)) StepZoom(-1, false);
      },
      byId(qor::kCmdZoomOut));
  c.SetHandler(
      cmd::kGroupLos, [this] { OnGroupLos(); },
      [this] {
        return State{IsMapShown() && UnitsHeld(), m_tool.groupLos};
      },
      true);
  for (int id : {cmd::kShowVehicles, cmd::kShowPlatoons, cmd::kShowCompanies})
    c.SetHandler(
        id, [this, id] { OnEchelonOption(id); }, [this, id] { return EchelonOptionState(id); }, true);
  c.SetHandler(
      cmd::kOverviewMap, [this] { OnOverviewMapCommand(); },
      [this] {
        return State{IsCommandEnabled(qor::kCmdOverviewMap), m_overviewShown};
      },
      true);
  c.SetHandler(
      cmd::kOptions,
      [this] {
        if (IsCommandEnabled(qor::kCmdOptions)) EditViewOptions();
      },
      byId(qor::kCmdOptions));

  // Edit.
  c.SetHandler(
      cmd::kUndo, [this] { OnPathUndo(); },
      [this, busyFree] {
        return State{HasPathTarget() && busyFree(), false};
      });
  c.SetHandler(
      cmd::kCut, [this] { OnPathCut(); }, byId(qor::kCmdCut));
  c.SetHandler(
      cmd::kCopy, [this] { OnPathCopy(); }, byId(qor::kCmdCopy));
  c.SetHandler(
      cmd::kDelete, [this] { OnPathDelete(); },
      [this] {
        return State{IsCommandEnabled(qor::kCmdDelete), m_tool.deleteNodes};
      },
      true);
  c.SetHandler(
      cmd::kPaste, [this] { OnPathPaste(false); }, byId(qor::kCmdPaste));
  c.SetHandler(
      cmd::kPasteInLine, [this] { OnPathPaste(true); }, byId(qor::kCmdPasteInLine));

  // Actions.
  c.SetHandler(
      cmd::kFireOrder, [this] { OnFireOrder(); },
      [this] {
        return State{!IsFireOrderOpen(), false};
      });

  // SOP > Fire Control.
  c.SetHandler(
      cmd::kFcCopy, [this] { OnFcCopy(); }, [this] { return FcCopyState(); });
  c.SetHandler(
      cmd::kFcDelete, [this] { OnFcDelete(); }, [this] { return FcDeleteState(); });
  c.SetHandler(
      cmd::kFcPaste, [this] { OnFcPaste(); },
      [this] {
        // Paste follows delete's rule and also needs a filled clipboard.
        State s = FcDeleteState();
        s.enabled = s.enabled && m_tool.hasFireControl;
        return s;
      });

  RegisterModeCommands(c);
}

// --- the mode toggles ----------------------------------------------------------------------------------

void CQorView::RegisterModeCommands(qor::CommandTable& c) {
  namespace cmd = qor::cmd;
  // Units present and held, nothing being dragged: most toggles' rule.
  auto unitsFree = [this] { return UnitsHeld() && !m_tool.IsBusy(); };

  // The LOS fan's state asks for a map but not for units, and a drag in progress does not disable
  // it.
  c.SetHandler(
      cmd::kLosFan, [this] { ToggleLosFanMode(); },
      [this] {
        return State{IsMapShown(), m_tool.losFanMode};
      },
      true);
  c.SetHandler(
      cmd::kShowPath,
      [this] {
        if (IsCommandEnabled(qor::kCmdShowPath)) TogglePathEditMode();
      },
      [this] {
        return State{IsCommandEnabled(qor::kCmdShowPath), m_tool.pathEdit};
      },
      true);
  c.SetHandler(
      cmd::kFireMission,
      [this] {
        if (IsCommandEnabled(qor::kCmdFireMission)) ToggleFireMissionMode();
      },
      [this] {
        return State{IsCommandEnabled(qor::kCmdFireMission), m_tool.fireMissionMode};
      },
      true);
  c.SetHandler(
      cmd::kMount, [this] { ToggleMountMode(); },
      [this, unitsFree] {
        return State{unitsFree(), m_tool.mountMode};
      },
      true);
  c.SetHandler(
      cmd::kDismount, [this] { ToggleDismountMode(); },
      [this, unitsFree] {
        return State{unitsFree(), m_tool.dismountMode};
      },
      true);
  c.SetHandler(
      cmd::kUpload, [this] { ToggleUploadMode(); },
      [this, unitsFree] {
        return State{unitsFree() && !qor::App().IsDeploymentPhase(), m_tool.uploadMode};
      },
      true);
  c.SetHandler(
      cmd::kDeployMines, [this] { ToggleDeployMinesMode(); },
      [this, unitsFree] {
        return State{unitsFree(), m_tool.deployMinesMode};
      },
      true);
  // The order and SOP toggles; the main menu's Dismount is the dismount
  // mode above.
  for (const qor::OrderPickMode& mode : qor::kOrderPickModes) {
    // An entry without a main-menu id has no item to attach to. Dismount is passed over because
    // its mode was registered above under its own id, and a second entry would give one mode two
    // commands.
    if (mode.bit == qor::kDismountBit || mode.mainMenu == 0) continue;
    const int bit = mode.bit;
    c.SetHandler(
        static_cast<int>(mode.mainMenu), [this, bit] { ToggleOrderPickMode(bit); },
        [this, bit, unitsFree] {
          return State{unitsFree(), IsOrderPickModeOn(bit)};
        },
        true);
  }
}
