#pragma once

#include "gui/command_table.h"

namespace qor {

class QorApp;

// The scenario document's own commands: View > Order, the friendly
// Hierarchy Tree, the Fire Mission Log, Help > Vehicle Specs, Detach and
// Rejoin (Recall Detached) of the hierarchy tree's element menus, and the
// enabling of the twenty TACSOP items (the view applies them). Restart
// Mission is the application's. Each command is silent when a component it
// needs is missing.
void RegisterDocumentCommands(CommandTable& commands, QorApp& app);

// View > Order: shows the written order, or closes its open window.
void OnViewOrder(QorApp& app);
CommandTable::State ViewOrderState(QorApp& app);
// View > Hierarchy Tree: shows or hides the friendly side's tree.
void OnHierarchyTree(QorApp& app);
CommandTable::State HierarchyTreeState(QorApp& app);
// Actions > FM Log: shows or hides the friendly side's Fire Mission Log.
void OnFireMissionLog(QorApp& app);
CommandTable::State FireMissionLogState(QorApp& app);
// Help > Vehicle Specs: the equipment index page.
void OnVehicleSpecs(QorApp& app);
CommandTable::State VehicleSpecsState(QorApp& app);
// The tree's selection leaves its group, or rejoins it (the view's tool
// modes end first). True when something changed.
bool OnDetach(QorApp& app);
bool OnRejoin(QorApp& app);
CommandTable::State DetachState(QorApp& app);
CommandTable::State RejoinState(QorApp& app);
// TACSOP item `id` (33289 to 33308) is enabled while its mission may be
// given; false for any other id and without units.
CommandTable::State TacSopItemState(QorApp& app, int id);

}  // namespace qor
