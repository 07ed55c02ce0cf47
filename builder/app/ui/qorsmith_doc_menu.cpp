// The document's menu commands on the command table, one registration per
// menu, each command enabled by its rule of the document's table.
#include "builder/app/ui/qorsmith_doc_menu.h"

#include "builder/app/builder_commands.h"
#include "builder/app/builder_update_rules.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/mapedit/map_commands.h"
#include "builder/view/ui/qorsmith_view.h"
#include "display/dc.h"
#include "gui/command_table.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain_array.h"

namespace qor {

namespace {

using Doc = CQorsmithDoc;

// Friendly, enemy, neutral ids of a command taking the side; -1 where a
// side has no such command.
void SetSideCommands(CommandTable& c, CQorsmithApp& app, std::initializer_list<int> ids,
                     const std::function<void(Doc&, int)>& handler) {
  // Counts positions in the list rather than usable ids, so the place of an id alone decides its
  // side: 0 friendly, 1 enemy, 2 neutral.
  int side = 0;
  for (int id : ids) {
    // The count moves on before the id is tested. For {-1, x, y} the -1 uses up side 0, x is bound
    // to 1 and y to 2; counting only real ids would hand the enemy command side 0.
    const int s = side++;
    // The lambda copies both the handler and the side. The handler parameter usually refers to a
    // temporary of the calling registration, so a captured reference would dangle by the time the
    // command runs.
    if (id >= 0) SetDocCommand(c, app, id, [handler, s](Doc& d) { handler(d, s); });
  }
}

}  // namespace

// Wraps the handler in a closure that fetches the document when the command runs, not when it is
// registered, and then refreshes the view. The closures kept by the table hold a bare pointer to
// the application, which must therefore outlive them. Handlers given here need not refresh the
// view themselves and add only the extra work their change calls for, such as updating the
// overview.
void SetDocCommand(CommandTable& commands, CQorsmithApp& app, int id, std::function<void(Doc&)> handler) {
  const DocCommandRule* rule = FindDocCommandRule(id);
  CQorsmithApp* a = &app;
  // The closure is handed to the table by copy, so whatever a handler captures must be copyable,
  // as std::function demands in any case.
  auto run = [a, handler = std::move(handler)] {
    handler(a->BuilderDocument());
    // Frame and view are looked up after the handler has run, and without either of them the
    // refresh is skipped. Handlers return nothing, so the refresh also follows one that returned
    // early or changed nothing.
    if (CMainFrame* frame = a->MainFrame(); frame && frame->MapView()) frame->MapView()->RefreshView(false);
  };
  // An id without an entry in the rule table is registered with the handler alone: no state
  // function is passed, so no update rule decides whether it is enabled or checked.
  if (!rule) {
    commands.SetHandler(id, run);
    return;
  }
  // Rule and argument are copied out so that the state function depends on plain values and not on
  // the table entry.
  const UpdateRule r = rule->rule;
  const int arg = rule->arg;
  // Whether the command can carry a check mark is read once, at registration; whether it is
  // enabled or checked is worked out again whenever its state is asked for.
  commands.SetHandler(
      id, run,
      [a, r, arg]() -> CommandTable::State {
        // Both inputs are current at each query: the document as it is now, and whether the clock
        // window is open.
        const RuleResult result = EvaluateUpdateRule(r, arg, {&a->BuilderDocument(), a->IsClockWindowOpen()});
        return {result.enabled, result.checked};
      },
      rule->checkable);
}

// The Map menu's document commands. The terrain and AI help-map tools
// (New, Copy, Paste, Delete, Terrain Types Add, Edit, Copy, Delete) are the
// view's tool modes.
void RegisterMapCommands(CommandTable& c, CQorsmithApp& app) {
  // The lambdas below outlive this call inside the table, so they carry this pointer by value.
  CQorsmithApp* a = &app;
  // A change of the map shows in the view, its zoom and its overview.
  auto changed = [a](bool yes) {
    // Looked up on each run, since the frame or its map view may be absent.
    CQorsmithView* view = a->MainFrame() ? a->MainFrame()->MapView() : nullptr;
    // The argument is the document command's own result. On false the view's update and the
    // overview are skipped, though SetDocCommand's plain refresh still follows.
    if (!yes || !view) return;
    view->OnUpdate();
    view->UpdateOverviewContents();
  };
  // Walks from the game map to its elevation map to the terrain array and runs the command only if
  // all three exist. The document is marked modified only when the command returns true, so one
  // that returns false leaves the flag as it was.
  auto withMap = [](Doc& d, bool (*command)(CTerrainArray&)) {
    CElevationMap* elevation = d.GetGameMap() ? d.GetGameMap()->GetElevationMap() : nullptr;
    CTerrainArray* terrain = elevation ? elevation->GetTerrain() : nullptr;
    if (terrain && command(*terrain)) d.SetModifiedFlag(true);
  };
  SetDocCommand(c, app, bid::kMapNewDxConvert, [changed](Doc& d) { changed(d.OnMapDxConvert()); });
  // The device context lives on the handler's stack and is gone when the handler returns, so the
  // command may use it only during the call. The harrow map import below follows the same pattern.
  SetDocCommand(c, app, bid::kMapNewNewElevationMap, [](Doc&) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    NewElevationMapCommand(&dc);
  });
  // The command takes no document; the handler accepts one only to fit the signature SetDocCommand
  // expects.
  SetDocCommand(c, app, bid::kMapNewXdm, [](Doc&) { XdmCommand(); });
  SetDocCommand(c, app, bid::kMapNewImportHarrowMap, [](Doc&) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    ImportHarrowMapCommand(&dc);
  });
  SetDocCommand(c, app, bid::kMapNewExportMap, [](Doc& d) { d.OnMapExport(nullptr); });
  SetDocCommand(c, app, bid::kMapOpen, [changed](Doc& d) { changed(d.OnMapOpen()); });
  SetDocCommand(c, app, bid::kMapEdit, [changed](Doc& d) { changed(d.OnMapEdit()); });
  SetDocCommand(c, app, bid::kMapSave, [](Doc& d) { d.OnMapSave(); });
  SetDocCommand(c, app, bid::kMapSaveAs, [](Doc& d) { d.OnMapSaveAs(); });
  // Open and Save As share withMap, so a Save As that returns true sets the modified flag as well.
  SetDocCommand(c, app, bid::kMapTerrainTypesOpen, [withMap](Doc& d) { withMap(d, OpenTerrainTypes); });
  SetDocCommand(c, app, bid::kMapTerrainTypesSaveAs, [withMap](Doc& d) { withMap(d, SaveTerrainTypesAs); });
  SetDocCommand(c, app, bid::kMapAiHelpMapNewList, [changed](Doc& d) { changed(d.OnAIHelpMapNewList()); });
  SetDocCommand(c, app, bid::kMapAiHelpMapOpen, [changed](Doc& d) { changed(d.OnAIHelpMapOpen()); });
  // The flag is the only difference between the two commands: false for Save, true for Save As.
  // The other save pairs in these registrations use it the same way.
  SetDocCommand(c, app, bid::kMapAiHelpMapSave, [](Doc& d) { d.OnAIHelpMapSave(false); });
  SetDocCommand(c, app, bid::kMapAiHelpMapSaveAs, [](Doc& d) { d.OnAIHelpMapSave(true); });
  // What was generated shows at the current zoom.
  for (const auto& [id, kind] : {std::pair{bid::kMapAiHelpMapAutoGenerateImpassibleRegions, 0},
                                 std::pair{bid::kMapAiHelpMapAutoGenerateSbfs, 1}}) {
    // Copied to a plain variable because C++17 does not let a lambda capture a structured binding.
    const int k = kind;
    // The kind picks what is generated: 0 for the impassible regions, 1 for the SBFs. When the
    // document returns false the zoomed display is left alone.
    SetDocCommand(c, app, id, [a, k](Doc& d) {
      if (!d.OnAIHelpMapAutoGenerate(k)) return;
      if (CQorsmithView* view = a->MainFrame() ? a->MainFrame()->MapView() : nullptr)
        view->ShowAIHelpMapAtZoom();
    });
  }
}

// Copy Specs and IF Ammo > Copy (which has no effect); the rest of the menu
// is RegisterDatabaseMenuCommands'.
void RegisterDatabaseCommands(CommandTable& c, CQorsmithApp& app) {
  // The empty handler still matters: it puts the command under its update rule, whereas a command
  // left without a handler stays disabled.
  SetDocCommand(c, app, bid::kDatabaseVehiclesIfAmmoCopy, [](Doc&) {});
  // Copy Specs: the view's tools end first, and the units take the view's
  // markers again afterwards.
  SetDocCommand(c, app, bid::kDatabaseVehiclesCopySpecs, [&app](Doc& d) {
    // May be null; the specs are then still copied and only the work on the view is left out.
    CQorsmithView* view = app.MainFrame() ? app.MainFrame()->MapView() : nullptr;
    // Comes before the copy whatever its outcome, so the tools have ended even if the copy then
    // returns false.
    if (view) view->CancelToolModes();
    // The copy must stand first in this condition. With the view tested first, a missing view
    // would stop the copy from running at all.
    if (d.CopyVehicleSpecs() && view) {
      view->ApplyIconStyleToUnits();
      view->ApplyIconSizeToUnits();
    }
  });
}

// Commands that exist once per side go through SetSideCommands; the others call the document
// directly, with a literal where a side or a Save As flag is needed.
void RegisterUnitCommands(CommandTable& c, CQorsmithApp& app) {
  SetDocCommand(c, app, bid::kUnitSave, [](Doc& d) { d.OnUnitSave(false); });
  SetDocCommand(c, app, bid::kUnitSaveAs, [](Doc& d) { d.OnUnitSave(true); });
  // The literals 1 and 2 here and below are the same side numbers SetSideCommands produces, enemy
  // and neutral. The overview is updated explicitly because the common refresh after a handler
  // asks only for RefreshView.
  SetDocCommand(c, app, bid::kUnitUnitArrayNewListEnemy, [&app](Doc& d) {
    d.OnUnitArrayNewList(1);
    if (CMainFrame* f = app.MainFrame(); f && f->MapView()) f->MapView()->UpdateOverviewContents();
  });
  SetDocCommand(c, app, bid::kUnitUnitArrayNewListNeutral, [&app](Doc& d) {
    d.OnUnitArrayNewList(2);
    if (CMainFrame* f = app.MainFrame(); f && f->MapView()) f->MapView()->UpdateOverviewContents();
  });
  SetSideCommands(
      c, app, {bid::kUnitUnitArrayEditFriendly, bid::kUnitUnitArrayEditEnemy, bid::kUnitUnitArrayEditNeutral},
      [](Doc& d, int s) { d.OnUnitArrayEdit(s); });
  SetSideCommands(
      c, app, {bid::kUnitUnitArraySaveFriendly, bid::kUnitUnitArraySaveEnemy, bid::kUnitUnitArraySaveNeutral},
      [](Doc& d, int s) { d.OnUnitArraySave(s, false); });
  SetSideCommands(
      c, app,
      {bid::kUnitUnitArraySaveAsFriendly, bid::kUnitUnitArraySaveAsEnemy, bid::kUnitUnitArraySaveAsNeutral},
      [](Doc& d, int s) { d.OnUnitArraySave(s, true); });
  // New List and Auto Generate share one document method: true asks for the new list, false for
  // the generated hierarchy. Swapping the flags would swap the two menus.
  SetSideCommands(c, app,
                  {bid::kUnitHierarchyNewListFriendly, bid::kUnitHierarchyNewListEnemy,
                   bid::kUnitHierarchyNewListNeutral},
                  [](Doc& d, int s) { d.OnHierarchyNewList(s, true); });
  SetSideCommands(c, app,
                  {bid::kUnitHierarchyAutoGenerateFriendly, bid::kUnitHierarchyAutoGenerateEnemy,
                   bid::kUnitHierarchyAutoGenerateNeutral},
                  [](Doc& d, int s) { d.OnHierarchyNewList(s, false); });
  SetSideCommands(
      c, app, {bid::kUnitHierarchySaveFriendly, bid::kUnitHierarchySaveEnemy, bid::kUnitHierarchySaveNeutral},
      [](Doc& d, int s) { d.OnHierarchySave(s, false); });
  SetSideCommands(
      c, app,
      {bid::kUnitHierarchySaveAsFriendly, bid::kUnitHierarchySaveAsEnemy, bid::kUnitHierarchySaveAsNeutral},
      [](Doc& d, int s) { d.OnHierarchySave(s, true); });
  // The leading -1 holds the friendly place, as there is no such command for that side. It must
  // stay in the list, here and in the Edit and Delete lists below, so that enemy remains 1 and
  // neutral 2.
  SetSideCommands(c, app,
                  {-1, bid::kUnitHierarchyFactionAiCreateEnemy, bid::kUnitHierarchyFactionAiCreateNeutral},
                  [](Doc& d, int s) { d.CreateFactionAI(s); });
  SetSideCommands(c, app,
                  {-1, bid::kUnitHierarchyFactionAiEditEnemy, bid::kUnitHierarchyFactionAiEditNeutral},
                  [](Doc& d, int s) { d.EditFactionAI(s); });
  SetSideCommands(c, app,
                  {-1, bid::kUnitHierarchyFactionAiDeleteEnemy, bid::kUnitHierarchyFactionAiDeleteNeutral},
                  [](Doc& d, int s) { d.DeleteFactionAI(s); });
  SetDocCommand(c, app, bid::kUnitAiOrdersAdd, [](Doc& d) { d.AddSopAIOrder(); });
  SetDocCommand(c, app, bid::kUnitAiOrdersEdit, [](Doc& d) { d.EditSopAIOrder(); });
  SetDocCommand(c, app, bid::kUnitAiOrdersCopy, [](Doc& d) { d.CopySopAIOrder(); });
  SetDocCommand(c, app, bid::kUnitAiOrdersTextList, [](Doc& d) { d.WriteSopAIOrderText(); });
  SetDocCommand(c, app, bid::kUnitAiOrdersNewList, [](Doc& d) { d.NewOrderSopList(); });
  SetDocCommand(c, app, bid::kUnitAiOrdersOpen, [](Doc& d) { d.OpenOrderSopList(); });
  SetDocCommand(c, app, bid::kUnitAiOrdersSave, [](Doc& d) { d.OnAIOrdersSave(false); });
  SetDocCommand(c, app, bid::kUnitAiOrdersSaveAs, [](Doc& d) { d.OnAIOrdersSave(true); });
  SetDocCommand(c, app, bid::kUnitAiOrdersDelete, [](Doc& d) { d.OnAIOrdersDelete(); });
  SetDocCommand(c, app, bid::kUnitFormationsNewList, [](Doc& d) { d.NewFormationList(); });
  SetDocCommand(c, app, bid::kUnitFormationsOpen, [](Doc& d) { d.OpenFormationList(); });
  SetDocCommand(c, app, bid::kUnitFormationsSave, [](Doc& d) { d.OnFormationsSave(false); });
  SetDocCommand(c, app, bid::kUnitFormationsSaveAs, [](Doc& d) { d.OnFormationsSave(true); });
  // The tree menus' Edit...; Delete and Cut are the view's.
  SetDocCommand(c, app, bid::kTreeMenuEdit, [](Doc& d) { d.EditTreeItem(); });
}

void RegisterObstacleHoleCommands(CommandTable& c, CQorsmithApp& app) {
  // The flag gives the direction: true turns friendly into enemy, false enemy into friendly.
  SetDocCommand(c, app, bid::kObstacleObstacleArrayConvertFriendlyToEnemy,
                [](Doc& d) { d.ConvertObstacleArrays(true); });
  SetDocCommand(c, app, bid::kObstacleObstacleArrayConvertEnemyToFriendly,
                [](Doc& d) { d.ConvertObstacleArrays(false); });
  SetSideCommands(c, app,
                  {bid::kObstacleObstacleArraySaveFriendly, bid::kObstacleObstacleArraySaveEnemy,
                   bid::kObstacleObstacleArraySaveNeutral},
                  [](Doc& d, int s) { d.OnObstacleArraySave(s, false); });
  SetSideCommands(c, app,
                  {bid::kObstacleObstacleArraySaveAsFriendly, bid::kObstacleObstacleArraySaveAsEnemy,
                   bid::kObstacleObstacleArraySaveAsNeutral},
                  [](Doc& d, int s) { d.OnObstacleArraySave(s, true); });
  // These take no side, unlike the array saves above, which pass one; the hole commands below are
  // split the same way.
  SetDocCommand(c, app, bid::kObstacleSave, [](Doc& d) { d.OnObstacleSave(false); });
  SetDocCommand(c, app, bid::kObstacleSaveAs, [](Doc& d) { d.OnObstacleSave(true); });
  SetDocCommand(c, app, bid::kObstacleAppend, [](Doc&) {});
  SetSideCommands(
      c, app, {bid::kHoleHoleArraySaveFriendly, bid::kHoleHoleArraySaveEnemy, bid::kHoleHoleArraySaveNeutral},
      [](Doc& d, int s) { d.OnHoleArraySave(s, false); });
  SetSideCommands(
      c, app,
      {bid::kHoleHoleArraySaveAsFriendly, bid::kHoleHoleArraySaveAsEnemy, bid::kHoleHoleArraySaveAsNeutral},
      [](Doc& d, int s) { d.OnHoleArraySave(s, true); });
  SetDocCommand(c, app, bid::kHoleSave, [](Doc& d) { d.OnHoleSave(false); });
  SetDocCommand(c, app, bid::kHoleSaveAs, [](Doc& d) { d.OnHoleSave(true); });
  SetDocCommand(c, app, bid::kHoleAppend, [](Doc&) {});
}

void RegisterEnvironmentMissionOpordCommands(CommandTable& c, CQorsmithApp& app) {
  SetDocCommand(c, app, bid::kEnvironmentEdit, [&app](Doc& d) {
    CQorsmithView* view = app.MainFrame() ? app.MainFrame()->MapView() : nullptr;
    // The selection counts only while the tool's flag is set; otherwise, or without a view, the
    // document gets null. The pointer is borrowed from the view's tool, which keeps its own hold
    // on the selection.
    CTaskOrgArray* group = view && view->m_tool.selectionFlag ? view->m_tool.selection.get() : nullptr;
    // The units are redisplayed only if the edit returns true.
    if (d.OnEnvironmentEdit(group)) app.RefreshUnitDisplay();
  });
  SetDocCommand(c, app, bid::kEnvironmentOpen, [&app](Doc& d) {
    // The open runs first, and the other tests matter only if it succeeded. Without units or a
    // database the handler ends here, so the overview is not rebuilt either.
    if (!d.OnEnvironmentOpen() || !d.GetUnits() || !d.GetDatabase()) return;
    // The units take the view's markers again; a shown overview is shown anew.
    app.RefreshUnitDisplay();
    // An overview that is not shown stays hidden, since only a visible one is taken down and put
    // up again.
    if (CQorsmithView* view = app.MainFrame() ? app.MainFrame()->MapView() : nullptr;
        view && view->IsOverviewShown()) {
      // Hiding has to come first: the pair replaces the overview already on screen.
      view->HideOverviewMap(false);
      view->ShowOverviewMap();
    }
  });
  SetDocCommand(c, app, bid::kEnvironmentSave, [](Doc& d) { d.OnEnvironmentSave(false); });
  SetDocCommand(c, app, bid::kEnvironmentSaveAs, [](Doc& d) { d.OnEnvironmentSave(true); });
  SetSideCommands(c, app, {bid::kMissionEditFriendly, bid::kMissionEditEnemy, bid::kMissionEditNeutral},
                  [](Doc& d, int s) { d.EditMission(s); });
  SetDocCommand(c, app, bid::kMissionOpen, [](Doc& d) { d.OnMissionOpenList(); });
  SetSideCommands(c, app, {bid::kMissionOpenFriendly, bid::kMissionOpenEnemy, bid::kMissionOpenNeutral},
                  [](Doc& d, int s) { d.OnMissionOpen(s); });
  SetDocCommand(c, app, bid::kMissionEdit, [](Doc& d) { d.OnMissionEditFileNames(); });
  // Saves without a side go through OnMissionSaveAll, while the per-side commands below name the
  // one side to save.
  SetDocCommand(c, app, bid::kMissionSave, [](Doc& d) { d.OnMissionSaveAll(false); });
  SetDocCommand(c, app, bid::kMissionSaveAs, [](Doc& d) { d.OnMissionSaveAll(true); });
  SetSideCommands(c, app, {bid::kMissionSaveFriendly, bid::kMissionSaveEnemy, bid::kMissionSaveNeutral},
                  [](Doc& d, int s) { d.OnMissionSave(s, false); });
  SetSideCommands(c, app, {bid::kMissionSaveAsFriendly, bid::kMissionSaveAsEnemy, bid::kMissionSaveAsNeutral},
                  [](Doc& d, int s) { d.OnMissionSave(s, true); });
  SetDocCommand(c, app, bid::kOpordOrderEdit, [](Doc& d) { d.EditOpordOrder(); });
  SetDocCommand(c, app, bid::kOpordOrderOpen, [](Doc& d) { d.OnOpordOrderOpen(); });
  SetDocCommand(c, app, bid::kOpordOrderSave, [](Doc& d) { d.OnOpordOrderSave(false); });
  SetDocCommand(c, app, bid::kOpordOrderSaveAs, [](Doc& d) { d.OnOpordOrderSave(true); });
  // The first argument selects the graphics, 0 for the maneuver graphics and 1 for the enemy
  // sittemp; the second is the Save As flag.
  SetDocCommand(c, app, bid::kOpordManeuverGraphicsSave, [](Doc& d) { d.OnOpordGraphicsSave(0, false); });
  SetDocCommand(c, app, bid::kOpordManeuverGraphicsSaveAs, [](Doc& d) { d.OnOpordGraphicsSave(0, true); });
  SetDocCommand(c, app, bid::kOpordEnemySittempSave, [](Doc& d) { d.OnOpordGraphicsSave(1, false); });
  SetDocCommand(c, app, bid::kOpordEnemySittempSaveAs, [](Doc& d) { d.OnOpordGraphicsSave(1, true); });
  SetDocCommand(c, app, bid::kOpordSave, [](Doc& d) { d.OnOpordSave(false); });
  SetDocCommand(c, app, bid::kOpordSaveAs, [](Doc& d) { d.OnOpordSave(true); });
}

void RegisterActionsViewTimeCommands(CommandTable& c, CQorsmithApp& app) {
  SetSideCommands(c, app, {bid::kActionsFmLogFriendly, bid::kActionsFmLogEnemy, bid::kActionsFmLogNeutral},
                  [](Doc& d, int s) { d.OnFireMissionLog(s); });
  SetSideCommands(
      c, app, {bid::kViewHierarchyTreeFriendly, bid::kViewHierarchyTreeEnemy, bid::kViewHierarchyTreeNeutral},
      [](Doc& d, int s) { d.OnHierarchyTree(s); });
  SetDocCommand(c, app, bid::kTimeAddTimeToUnits, [](Doc&) {});
  SetDocCommand(c, app, bid::kTimeSubtractTimeFromUnits, [](Doc&) {});
}

// Sets the menu-open actions from the rule table, then calls the registration of each menu. The
// clock's commands are not among them; the application registers those separately.
void RegisterDocumentCommands(CommandTable& c, CQorsmithApp& app) {
  // Two rules end the view's tools as their menu opens, handler or not.
  CQorsmithApp* a = &app;
  // Goes through the rules and not the registered handlers, so the action is set for each rule
  // marked resetsView. The document is fetched when the menu opens.
  for (const DocCommandRule& r : DocCommandRules())
    if (r.resetsView) c.SetMenuOpenAction(r.id, [a] { a->BuilderDocument().ResetViewTools(); });
  RegisterMapCommands(c, app);
  RegisterDatabaseCommands(c, app);
  // Shares no id with the call before it, which covers only Copy Specs and IF Ammo > Copy, so
  // neither replaces the other's handlers.
  RegisterDatabaseMenuCommands(c, app);
  RegisterUnitCommands(c, app);
  RegisterObstacleHoleCommands(c, app);
  RegisterEnvironmentMissionOpordCommands(c, app);
  RegisterActionsViewTimeCommands(c, app);
  RegisterFormationCommands(c, app);
  RegisterWizardCommands(c, app);
}

}  // namespace qor
