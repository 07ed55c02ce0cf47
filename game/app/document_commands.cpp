// The scenario document's own menu commands.
#include "game/app/document_commands.h"

#include "game/app/qor_app.h"
#include "game/frame/command_ids.h"
#include "game/view/qor_view.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_tree.h"
#include "model/orders/order.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"

namespace qor {

namespace {

using State = CommandTable::State;

// Without an active map view the answer is false, so the commands that ask here are disabled and
// their handlers do nothing.
bool ViewAllows(unsigned id) {
  const CQorView* view = ActiveMapView();
  return view && view->IsCommandEnabled(id);
}

// Units, database and game map: what detaching and rejoining need.
bool HasGroupComponents(CQorDoc& doc) { return doc.GetUnits() && doc.GetDatabase() && doc.GetGameMap(); }

// Obstacles and holes may be null in the result, since HasGroupComponents tests only units,
// database and map. The pointers are borrowed from the document and gathered anew for each call.
OrderServices ServicesOf(CQorDoc& doc) {
  OrderServices services;
  services.units = doc.GetUnits();
  services.obstacles = doc.GetObstacles();
  services.holes = doc.GetHoles();
  services.db = doc.GetDatabase();
  services.map = doc.GetGameMap();
  return services;
}

// After a detach or rejoin: the holes are occupied anew, the pick sound,
// the view redrawn, the document modified.
void AfterGroupChange(QorApp& app) {
  CQorDoc& doc = app.Document();
  // Holes are not among the components a detach needs, so a document without them skips this step
  // and still gets the rest.
  if (doc.GetHoles() && doc.GetUnits() && doc.GetDatabase())
    doc.GetHoles()->AssignUnitsToHoles(doc.GetUnits(), doc.GetDatabase());
  if (CSoundManager* sounds = GetSoundManager()) sounds->PlayPickSound();
  app.RefreshActiveView();
  doc.SetModifiedFlag(true);
}

}  // namespace

// The order's own viewer state decides between showing and hiding. No flag is kept here, and
// ViewOrderState reads the same state for its tick.
void OnViewOrder(QorApp& app) {
  CQorOpord* opord = app.Document().GetOpord();
  if (!opord || !opord->GetOrder()) return;
  if (opord->GetOrder()->IsViewerOpen()) {
    opord->HideOrder();
  } else {
    opord->ShowOrder();
  }
}

// The item is disabled while the player has the enemy side, but its tick still follows the viewer.
State ViewOrderState(QorApp& app) {
  CQorOpord* opord = app.Document().GetOpord();
  COrder* order = opord ? opord->GetOrder() : nullptr;
  return State{order != nullptr && !app.IsPlayingEnemy(), order != nullptr && order->IsViewerOpen()};
}

void OnHierarchyTree(QorApp& app) {
  // The test is repeated here because the function can also be called directly, without the menu
  // asking for the state first.
  if (!ViewAllows(kCmdHierarchyTree)) return;
  CQorDoc& doc = app.Document();
  CQorUnits* units = doc.GetUnits();
  CQorDatabase* db = doc.GetDatabase();
  if (!units || !db || !units->HasUnits(0)) return;
  CHierarchyArray* friendly = units->GetHierarchy(0);
  if (!friendly || !friendly->GetTree()) return;
  units->ShowHierarchyTree(0, db->GetPieceList());
  // Read back after the call, so the view's flag follows what the tree really did. Setting it
  // earlier would record the state before the change.
  if (CQorView* view = ActiveMapView()) view->SetHierarchyTreeFlag(friendly->GetTree()->IsShown());
}

State HierarchyTreeState(QorApp& app) {
  CQorUnits* units = app.Document().GetUnits();
  CHierarchyArray* friendly = units ? units->GetHierarchy(0) : nullptr;
  return State{ViewAllows(kCmdHierarchyTree),
               friendly && friendly->GetTree() && friendly->GetTree()->IsShown()};
}

void OnFireMissionLog(QorApp& app) {
  if (!ViewAllows(kCmdFmLog)) return;
  CQorDoc& doc = app.Document();
  CQorUnits* units = doc.GetUnits();
  if (!units || !doc.GetGameMap() || !doc.GetFireMissions()) return;
  units->ShowFireMissionLog(0, doc.GetGameMap(), doc.GetFireMissions());
  if (CQorView* view = ActiveMapView()) view->SetFireMissionLogFlag();
}

// The tick needs a log that belongs to side 0; a log held for another side leaves the item
// unticked.
State FireMissionLogState(QorApp& app) {
  CQorUnits* units = app.Document().GetUnits();
  return State{ViewAllows(kCmdFmLog),
               units && units->HasFireMissionLog() && units->GetFireMissionLogSide() == 0};
}

void OnVehicleSpecs(QorApp& app) {
  if (CQorDatabase* db = app.Document().GetDatabase()) db->ShowSpecPage(-1);
}

State VehicleSpecsState(QorApp& app) {
  CQorDatabase* db = app.Document().GetDatabase();
  return State{db != nullptr && db->GetVehicleList() != nullptr, false};
}

bool OnDetach(QorApp& app) {
  CQorDoc& doc = app.Document();
  if (!HasGroupComponents(doc)) return false;
  // A refused detach returns before AfterGroupChange, so it plays no sound and does not mark the
  // document modified.
  if (!doc.GetUnits()->DetachSelection(ServicesOf(doc))) return false;
  AfterGroupChange(app);
  return true;
}

bool OnRejoin(QorApp& app) {
  CQorDoc& doc = app.Document();
  if (!HasGroupComponents(doc)) return false;
  // This comes before the rejoin is tried, so even a refused rejoin leaves the view without its
  // tool mode and selection.
  if (CQorView* view = ActiveMapView()) {
    view->CancelToolModes();
    view->ClearSelection();
  }
  if (!doc.GetUnits()->RejoinSelection(ServicesOf(doc))) return false;
  AfterGroupChange(app);
  return true;
}

State DetachState(QorApp& app) {
  CQorUnits* units = app.Document().GetUnits();
  return State{units && units->CanDetachSelection() != 0, false};
}

State RejoinState(QorApp& app) {
  CQorUnits* units = app.Document().GetUnits();
  return State{units && units->CanRejoinSelection() != 0, false};
}

State TacSopItemState(QorApp& app, int id) {
  // The range test comes before the subtraction, so the document gets an index from 0 to 19: 33289
  // gives 0, 33308 gives 19, and 33309 is answered here as disabled.
  if (id < cmd::kTacSopFirst || id > cmd::kTacSopLast) return State{false, false};
  // The call needs somewhere to put its tick, but the value is dropped: this state is always
  // unticked.
  int ticked = 0;
  return State{app.Document().GetMissionCheckState(id - cmd::kTacSopFirst, &ticked) != 0, false};
}

void RegisterDocumentCommands(CommandTable& c, QorApp& app) {
  // The handlers copy this pointer and run long after this call returns, so the application must
  // outlive their use in the table.
  QorApp* a = &app;
  c.SetHandler(
      cmd::kOrder, [a] { OnViewOrder(*a); }, [a] { return ViewOrderState(*a); }, true);
  c.SetHandler(
      cmd::kHierarchyTree, [a] { OnHierarchyTree(*a); }, [a] { return HierarchyTreeState(*a); }, true);
  c.SetHandler(
      cmd::kFireMissionLog, [a] { OnFireMissionLog(*a); }, [a] { return FireMissionLogState(*a); }, true);
  c.SetHandler(
      cmd::kVehicleSpecs, [a] { OnVehicleSpecs(*a); }, [a] { return VehicleSpecsState(*a); }, true);
  c.SetHandler(
      cmd::kDetach, [a] { OnDetach(*a); }, [a] { return DetachState(*a); });
  c.SetHandler(
      cmd::kRejoin, [a] { OnRejoin(*a); }, [a] { return RejoinState(*a); });
  // The view applies the TACSOP items; a family item nobody handles yet
  // still has its enabling here.
  for (int id = cmd::kTacSopFirst; id <= cmd::kTacSopLast; ++id) {
    // Handlers the view has already set are kept, so this must run after the view's registration,
    // as in QorApp::RegisterCommands. Run first, it would find every id free and give each the
    // empty action.
    if (!c.HasHandler(id))
      c.SetHandler(
          id, [] {}, [a, id] { return TacSopItemState(*a, id); });
  }
}

}  // namespace qor
