// Until the map view's marker set exists: the data folder is checked as the
// loader checks it and an empty marker set is installed, so that no marker
// of the application's own draws yet. The map view's loader replaces this
// file.
#include <filesystem>
#include <memory>
#include <system_error>

#include "game/app/marker_bitmaps.h"
#include "game/app/qor_app.h"
#include "model/equipment/piece_array.h"

namespace qor {

bool LoadBitmapSet(QorApp& app) {
  SetMarkerPieces(std::make_unique<CPieceArray>());
  std::error_code ec;
  if (!std::filesystem::is_directory(app.GetFolders().Data(), ec)) {
    app.MessageBox("Invalid Directory", "", MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  app.GetFolders().SetCurrentToData();
  return true;
}

}  // namespace qor
