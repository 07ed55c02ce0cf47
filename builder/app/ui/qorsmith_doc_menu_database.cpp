// The Database menu's commands on the command table: the document does the
// work (OnDatabaseCommand); the views show what changed.
#include <algorithm>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/app/ui/qorsmith_doc_menu.h"
#include "builder/view/ui/qorsmith_view.h"
#include "gui/command_table.h"

namespace qor {

// Gives all the listed ids the same handler, which passes the id on to the document and then
// decides from it how much of the view to renew. A new command must be added to the loop's list to
// be registered, and also to the updates list if the views must show the database anew; an entry
// in updates alone does nothing.
void RegisterDatabaseMenuCommands(CommandTable& c, CQorsmithApp& app) {
  CQorsmithApp* a = &app;
  // Commands after which every view shows the database anew.
  const std::vector<int> updates = {bid::kDatabaseNew,
                                    bid::kDatabaseOpen,
                                    bid::kDatabaseEdit,
                                    bid::kDatabaseVehiclesNewList,
                                    bid::kDatabaseVehiclesAppend,
                                    bid::kDatabaseVehiclesEdit,
                                    bid::kDatabaseVehiclesOpen,
                                    bid::kDatabasePiecesNewList,
                                    bid::kDatabasePiecesOpen,
                                    bid::kDatabasePiecesDelete,
                                    bid::kDatabasePiecesEditList};
  for (int id : {bid::kDatabaseNew,
                 bid::kDatabaseOpen,
                 bid::kDatabaseSave,
                 bid::kDatabaseSaveAs,
                 bid::kDatabaseEdit,
                 bid::kDatabaseWeaponsNewList,
                 bid::kDatabaseWeaponsOpen,
                 bid::kDatabaseWeaponsAdd,
                 bid::kDatabaseWeaponsAppend,
                 bid::kDatabaseWeaponsEdit,
                 bid::kDatabaseWeaponsCopy,
                 bid::kDatabaseWeaponsDelete,
                 bid::kDatabaseWeaponsSave,
                 bid::kDatabaseWeaponsSaveAs,
                 bid::kDatabaseVehiclesNewList,
                 bid::kDatabaseVehiclesOpen,
                 bid::kDatabaseVehiclesAdd,
                 bid::kDatabaseVehiclesAppend,
                 bid::kDatabaseVehiclesEdit,
                 bid::kDatabaseVehiclesCopy,
                 bid::kDatabaseVehiclesDelete,
                 bid::kDatabaseVehiclesSave,
                 bid::kDatabaseVehiclesSaveAs,
                 bid::kDatabaseVehiclesCopyPks,
                 bid::kDatabaseVehiclesChangeWeaponPk,
                 bid::kDatabaseVehiclesPkListExport,
                 bid::kDatabaseVehiclesPkListImport,
                 bid::kDatabaseVehiclesIfAmmoAdd,
                 bid::kDatabaseVehiclesIfAmmoEdit,
                 bid::kDatabaseVehiclesIfAmmoDelete,
                 bid::kDatabaseSoundsScrubSounds,
                 bid::kDatabasePiecesNewList,
                 bid::kDatabasePiecesOpen,
                 bid::kDatabasePiecesAddPiece,
                 bid::kDatabasePiecesAddPieceList,
                 bid::kDatabasePiecesDelete,
                 bid::kDatabasePiecesEditList,
                 bid::kDatabasePiecesSave,
                 bid::kDatabasePiecesSaveAs,
                 bid::kDatabasePiecesScrubPieces}) {
    // Settled at registration because the updates list is local and gone when a command runs.
    // Database Open is in the list and gets true; Weapons Save is not and gets false.
    const bool redraw = std::find(updates.begin(), updates.end(), id) != updates.end();
    SetDocCommand(c, app, id, [a, id, redraw](CQorsmithDoc& d) {
      // False from the document skips the extra work on the view; the refresh made by
      // SetDocCommand still follows.
      if (!d.OnDatabaseCommand(id)) return;
      CQorsmithView* view = a->MainFrame() ? a->MainFrame()->MapView() : nullptr;
      // By now the document has done its work, so a missing view costs only the display.
      if (!view) return;
      // Renumbered units take the view's markers again.
      if (id == bid::kDatabaseVehiclesDelete && d.GetUnits()) {
        // Vehicles Delete is not in the updates list, so reapplying the markers is the only extra
        // step it gets. Without units there is nothing to mark and this is skipped.
        view->ApplyIconSizeToUnits();
        view->ApplyIconStyleToUnits();
      }
      if (redraw) {
        // The same pair of calls the Map menu makes after a change: first the view itself, then
        // the overview's contents.
        view->OnUpdate();
        view->UpdateOverviewContents();
      }
    });
  }
}

}  // namespace qor
