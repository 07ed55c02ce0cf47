// The unit menu's commands: orders and SOPs, the fire-control tools and
// clipboard, editing the unit and its vehicle, its path and line-of-sight
// fan, the capabilities' actions, detach and rejoin.
#include "builder/app/builder_commands.h"
#include "builder/app/builder_host.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_context_commands.h"
#include "builder/view/builder_input.h"
#include "common/app_services.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"

namespace qor {

namespace {

// Decides which unit-menu commands are enabled and checked, and carries them out. UnitState
// gathers the document's components and the context unit through TargetOf and answers from them.
// RunUnitCommand asks UnitState first, so a disabled command stops there, and then finds the unit
// again for itself. The order toggles share one path driven by the table of bits; the other
// commands have their own cases. Commands that arm a tool end the running tools first and then
// write to the tool state shared with BuilderInput, whose mouse and selection handling goes on
// from there.
struct UnitToggle {
  int id, bit;
};
// UnitToggleBit answers 0 for an id that is not in this table, and callers read 0 as "not a
// toggle", so an entry must never have the bit 0.
constexpr UnitToggle kUnitToggles[] = {
    {bid::kUnitMenuStop, 0x1},
    {bid::kUnitMenuSprint, 0x8},
    {bid::kUnitMenuHoldFire, 0x2},
    {bid::kUnitMenuDefilade, 0x4},
    {bid::kUnitMenuSmoke, 0x20},
    {bid::kUnitMenuRadiate, 0x40},
    {bid::kUnitMenuHideOnContact, 0x400},
    {bid::kUnitMenuBypassObstacles, 0x1000},
    {bid::kUnitMenuEngageOnContact, 0x800},
    {bid::kUnitMenuDismountOnContact, 0x2000},
    {bid::kUnitMenuDoNotEmplace, 0x4000},
};
// These bits go through the same Accepts test as the table's, but their commands need their own
// cases, so their ids must stay out of the table: the table is searched before either switch is
// reached.
constexpr int kMaxRangeBit = 0x80, kFieldOfFireBit = 0x100, kMarchSpeedBit = 0x200, kDismountBit = 0x8000,
              kSuppressBit = 0x10000;

int UnitToggleBit(int id) {
  for (const UnitToggle& t : kUnitToggles)
    if (t.id == id) return t.bit;
  return 0;
}

// The unit's own state behind a toggle's check mark: the Stop is checked
// while the unit stands at its first node's Stop.
bool ToggleChecked(const CUnit& u, int bit) { return bit == 0x1 ? u.IsHaltedAtNode() : u.IsToggleOn(bit); }

// What a unit command looks at: the context unit found again and the
// components present (flag and object).
struct Target {
  CUnit* unit = nullptr;
  UnitTriple at;
  CQorsmithDoc* doc = nullptr;
  CQorUnits* units = nullptr;
  CQorDatabase* db = nullptr;
  CQorGameMap* map = nullptr;
  // The unit's rule for an order bit, with all it needs present.
  bool Accepts(int bit) const {
    return unit && units && db && map && unit->IsToggleAvailable(bit, db, map, units, false);
  }
};

// The triple is copied even when the unit is not found, so a set `at` proves nothing; callers test
// `unit`. A unit that is found implies that the document and the units component are there, but
// not the database or the map.
Target TargetOf(const BuilderInput& input) {
  Target t;
  t.doc = input.GetDocument();
  if (!t.doc) return t;
  if (t.doc->IsPresent(CQorDoc::kUnits)) t.units = t.doc->GetUnits();
  if (t.doc->IsPresent(CQorDoc::kDatabase)) t.db = t.doc->GetDatabase();
  if (t.doc->IsPresent(CQorDoc::kGameMap)) t.map = t.doc->GetGameMap();
  t.unit = t.units ? input.ContextUnit() : nullptr;
  t.at = input.Tool().contextUnit;
  return t;
}

// Two empty triples compare equal, so callers also test the mode flag the stored triple belongs
// to.
bool Same(const UnitTriple& a, const UnitTriple& b) {
  return a.unit == b.unit && a.array == b.array && a.side == b.side;
}

bool ClockRunning() { return HasApp() && App().IsClockRunning(); }
bool WizardMode() { return Builder() && Builder()->IsWizardMode(); }

}  // namespace

ContextCommandState BuilderContextCommands::UnitState(int id) const {
  const Target t = TargetOf(m_input);
  const BuilderToolState& tool = m_input.Tool();
  // These are enabled without looking at the unit; RunUnitCommand still refuses them when the unit
  // is gone, and Path Edit also when the unit has no path.
  if (id == bid::kUnitMenuEditUnit || id == bid::kUnitMenuPathEdit || id == bid::kUnitMenuLosFan)
    return {true, false};
  if (id == bid::kUnitMenuEditVehicle) return {!ClockRunning() && !WizardMode(), false};
  if (!t.unit) return {};
  const CUnit& u = *t.unit;
  // The order toggles are disabled while a tool mode is active. The check mark shows the unit's
  // own state, not whether the order tool is armed.
  if (const int bit = UnitToggleBit(id))
    return {t.Accepts(bit) && !m_input.IsToolModeActive(), ToggleChecked(u, bit)};
  switch (id) {
    case bid::kUnitMenuMaxRange: return {t.Accepts(kMaxRangeBit), u.m_maxEngageRangeSet != 0};
    case bid::kUnitMenuFieldOfFire: return {t.Accepts(kFieldOfFireBit), u.m_fieldOfFireSet != 0};
    case bid::kUnitMenuSuppress: return {t.Accepts(kSuppressBit), u.m_suppressAreaSet != 0};
    case bid::kUnitMenuMarchSpeed: return {t.Accepts(kMarchSpeedBit), u.m_marchSpeedSet != 0};
    case bid::kUnitMenuFcCopy:
    case bid::kUnitMenuFcDelete: return {u.m_fieldOfFireSet != 0 || u.m_maxEngageRangeSet != 0, false};
    // Paste depends on the clipboard alone: the target unit needs no fire controls of its own.
    case bid::kUnitMenuFcPaste: return {tool.fireControls.valid, false};
    case bid::kUnitMenuMount: {
      // The call wants somewhere to put its bits, but only its yes or no matters here. The first
      // flag is true for loading; the Dismount command passes false.
      int bits = 0;
      const bool fits = t.db && u.CanLoadOrUnload(t.db, true, false, t.units, t.map, false, false, &bits);
      return {fits, tool.mountMode && Same(tool.mountCarrier, t.at)};
    }
    case bid::kUnitMenuDismount: return {t.Accepts(kDismountBit), false};
    case bid::kUnitMenuFireMission:
      // The mode can be on while it still waits for a gun, so the check mark also needs a chosen
      // unit, and that unit must be this one.
      return {t.db && u.CanFireMission(t.db),
              tool.fireMissionMode && tool.fireMissionUnitChosen && Same(tool.fireMissionUnit, t.at)};
    case bid::kUnitMenuDeployMines: return {t.db && u.CanDeployMines(false), u.IsDeployingMines()};
    case bid::kUnitMenuDetach:
      // The indexes are tested before the call. `t.units` needs no test, since a context unit is
      // found only through it.
      return {t.at.unit >= 0 && t.at.array >= 0 && t.at.side >= 0 &&
                  t.units->CanDetach(t.at.unit, t.at.array, t.at.side),
              false};
    case bid::kUnitMenuRejoin:
      return {t.at.unit >= 0 && t.at.array >= 0 && t.at.side >= 0 &&
                  t.units->CanRejoin(t.at.unit, t.at.array, t.at.side) != 0,
              false};
    default: return {};
  }
}

// True means the command was handled, not that the document changed: an order the document refuses
// still answers true, just without a redraw.
bool BuilderContextCommands::RunUnitCommand(int id) {
  if (!UnitState(id).enabled) return false;
  const Target t = TargetOf(m_input);
  // Every command of the menu acts on the unit it was opened for.
  if (!t.unit) return false;
  BuilderToolState& tool = m_input.Tool();
  BuilderInputHost& host = m_input.Host();
  const UnitTriple at = t.at;
  // CancelToolModes keeps the selection while an overlay is being edited, so it is cleared here
  // explicitly as well.
  auto endTools = [&] {
    m_input.CancelToolModes(false);
    m_input.ClearSelection();
  };
  if (const int bit = UnitToggleBit(id)) {
    endTools();
    tool.orderTools = bit;
    // This has to follow endTools, because CancelToolModes sets the toolbar to its rest or overlay
    // set.
    host.SetToolBarMode(4);
    // The order goes to the context unit at once, while the bit stays in orderTools for whatever
    // is selected next.
    if (t.doc->ToggleUnitOrder(at.unit, at.array, at.side, bit)) host.RefreshView();
    return true;
  }
  switch (id) {
    case bid::kUnitMenuMaxRange:
    case bid::kUnitMenuFieldOfFire:
    case bid::kUnitMenuSuppress:
      endTools();
      // The tool and its unit are set together: HasPendingToolTarget counts these tools as waiting
      // only when both are there. The unit's own settings do not change yet.
      if (id == bid::kUnitMenuMaxRange) {
        tool.maxRangeTool = true;
        tool.maxRangeUnit = at;
      } else if (id == bid::kUnitMenuFieldOfFire) {
        tool.fieldOfFireTool = true;
        tool.fieldOfFireUnit = at;
      } else {
        tool.suppressTool = true;
        tool.suppressUnit = at;
      }
      host.SetToolBarMode(4);
      host.RefreshView();
      return true;
    case bid::kUnitMenuMarchSpeed:
      endTools();
      tool.orderTools = kMarchSpeedBit;
      host.SetToolBarMode(4);
      // Only the unit's own March Speed SOP is cancelled here; the tool
      // sets speeds with the mouse.
      if (t.unit->m_marchSpeedSet && t.doc->ClearUnitFlag(at.unit, at.array, at.side)) host.RefreshView();
      return true;
    case bid::kUnitMenuFcCopy: {
      const CUnit& u = *t.unit;
      // The values are listed by position and must follow the clipboard's field order. Both
      // settings are copied with their set flags; a unit with a maximum range but no field of fire
      // gives a valid clipboard whose sectorSet is 0.
      tool.fireControls = {u.m_maxEngageRangeSet != 0 || u.m_fieldOfFireSet != 0,
                           u.m_maxEngageRangeSet,
                           u.m_maxEngageRange,
                           u.m_fieldOfFireSet,
                           u.m_sectorLeft,
                           u.m_sectorRight};
      return true;
    }
    case bid::kUnitMenuFcPaste: {
      const FireControlClipboard& c = tool.fireControls;
      // The set flags travel with the values, so a setting the source unit lacked is not passed as
      // a set one. The clipboard is kept and can be pasted on further units.
      if (t.doc->PasteFireControl(at.unit, at.array, at.side, c.rangeSet != 0, c.range, c.sectorSet != 0,
                                  c.sectorLeft, c.sectorRight))
        host.RefreshView();
      return true;
    }
    case bid::kUnitMenuFcDelete:
      if (t.doc->DeleteFireControl(at.unit, at.array, at.side)) host.RefreshView();
      return true;
    case bid::kUnitMenuEditUnit:
      // Ending the tools first applies a path still being edited before the unit's editor opens.
      m_input.CancelToolModes(false);
      if (t.doc->EditUnit(at.unit, at.array, at.side)) {
        host.RestyleUnits();
        host.RefreshView();
      }
      return true;
    case bid::kUnitMenuEditVehicle:
      m_input.CancelToolModes(false);
      if (t.doc->EditUnitVehicle(t.unit->m_vehicleIndex)) {
        host.ApplyViewProperties();
        host.RefreshView();
      }
      return true;
    case bid::kUnitMenuPathEdit: {
      // A unit without a path has nothing to edit.
      const CNodeArray* path = t.doc->GetUnitPath(at.unit, at.array, at.side);
      // Tested before the tools end, so a refusal leaves them running.
      if (!path) return false;
      m_input.CancelToolModes(false);
      tool.pathEdit = true;
      tool.selectedHierarchy.clear();
      tool.pathUnit = at;
      // Editing works on a copy owned by the tool state; EndPathEdit hands it to the document and
      // then drops it.
      tool.editedPath = std::make_unique<CNodeArray>(*path);
      host.SetToolBarMode(1);
      host.RefreshView();
      return true;
    }
    case bid::kUnitMenuLosFan:
      m_input.CancelToolModes(false);
      tool.losFanMode = true;
      tool.losUnit = at;
      tool.fanY = -99.0f;
      host.RefreshView();
      return true;
    case bid::kUnitMenuMount:
      endTools();
      tool.mountMode = true;
      // In the first case no carrier is left to wait for, so the stored one is emptied, which also
      // clears the menu's check mark. Otherwise this unit becomes the carrier and the tool waits
      // for cargo.
      if (t.unit->IsMountTransition()) {
        // A carrier already loading takes its pending cargo aboard now.
        t.units->LinkCarrierChain(t.db, at.unit, at.array, at.side);
        tool.mountCarrier = {};
        t.doc->SetModifiedFlag(true);
      } else {
        tool.mountCarrier = at;
      }
      host.RefreshView();
      return true;
    case bid::kUnitMenuDismount: {
      endTools();
      int bits = 0;
      // The menu enabled the command by the order bit, which is a different test, so unloading can
      // still be refused here. The tools have ended by then, and dismount mode stays off.
      if (!t.unit->CanLoadOrUnload(t.db, false, false, t.units, t.map, false, false, &bits)) return true;
      tool.dismountMode = true;
      // An open carrier has its loading reset instead of being dismounted. That changes the unit
      // directly, so the document is marked modified by hand.
      if (t.unit->IsCarrierOpen()) {
        t.unit->ResetCarrierLoading(t.db);
        t.doc->SetModifiedFlag(true);
      } else {
        t.doc->DismountUnit(at.unit, at.array, at.side);
      }
      host.RefreshView();
      return true;
    }
    case bid::kUnitMenuFireMission:
      endTools();
      t.doc->FireMissionHelper();
      tool.fireMissionMode = true;
      // With the gun already known, UnitFitsTool no longer offers the mission to other units.
      tool.fireMissionUnitChosen = true;
      tool.fireMissionUnit = at;
      host.SetToolBarMode(2);
      host.RefreshView();
      return true;
    case bid::kUnitMenuDeployMines:
      endTools();
      tool.deployMinesMode = true;
      // Choosing the command again on a unit that is laying mines stops it; the mode stays on
      // without a layer.
      if (t.unit->IsDeployingMines()) {
        t.unit->ResetMineLayer();
        tool.mineLayer = {};
      } else {
        tool.mineLayer = at;
      }
      host.RefreshView();
      return true;
    case bid::kUnitMenuDetach:
      // Detach leaves the tools and the selection as they are.
      if (!t.db || !t.map) return false;
      t.doc->DetachUnitFromMenu(at.unit, at.array, at.side);
      host.RefreshView();
      return true;
    case bid::kUnitMenuRejoin:
      // Tested before endTools, so a refused Rejoin leaves the tools and the selection alone.
      if (!t.db || !t.map) return false;
      endTools();
      if (t.doc->RejoinUnitFromMenu(at.unit, at.array, at.side)) host.RefreshView();
      return true;
    default: return false;
  }
}

}  // namespace qor
