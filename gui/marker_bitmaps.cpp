#include "gui/marker_bitmaps.h"

#include <filesystem>
#include <memory>

#include "common/app_services.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"

namespace qor {

bool LoadBitmapSet() { return LoadBitmapSet(MarkerSetChoice{}); }

bool LoadBitmapSet(const MarkerSetChoice& choice) {
  AppServices& app = App();
  auto pieces = std::make_unique<CPieceArray>();
  Folders& folders = app.GetFolders();
  folders.SetCurrentToData();
  std::error_code ec;
  // The builder goes on without a data folder: every picture is then named
  // in the missing-files report.
  if (choice.damagedEndsStartUp && !std::filesystem::is_directory(folders.Data(), ec)) {
    app.MessageBox("Invalid Directory", "", MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  const std::vector<MarkerSheetSpec>& sheets = MarkerSheets();
  for (size_t i = 0; i < sheets.size() && i < choice.sheets; ++i) {
    const MarkerSheetSpec& sheet = sheets[i];
    const int n = static_cast<int>(sheet.frames->size());
    const int rows = (n + 4) / 5;
    const int columns = n < 5 ? n : 5;
    pieces->Add(std::make_unique<CPieceList>(sheet.file, sheet.name, rows, columns, n, false, *sheet.frames));
  }
  const std::vector<MarkerPieceSpec>& singles = MarkerSinglePieces();
  for (size_t i = 0; i < singles.size() && i < choice.pieces; ++i) {
    const MarkerPieceSpec& piece = singles[i];
    pieces->Add(std::make_unique<CPiece>(piece.file, piece.name, piece.rows, piece.columns, piece.frames,
                                         piece.flag));
  }
  // Missing pictures are listed once and play goes on without them.
  pieces->ReportMissingFiles();
  // A picture that is there but cannot be cut into its frames is a damaged
  // installation: named, and the game's start-up ends; the builder names it
  // and goes on.
  std::string damaged;
  for (int i = 0; i < pieces->GetSize(); ++i) {
    const CPiece* piece = pieces->GetAt(i);
    if (piece->IsSheetLoaded()) continue;
    if (!folders.Resolve(piece->GetBitmapFile())) continue;
    damaged += "The file, '" + piece->GetBitmapFile() + "', of the marker '" + piece->GetPieceName() +
               "' is damaged or too small for its " + std::to_string(piece->GetCellCount()) + " frames.\n";
  }
  // The builder's report above already names it with the missing ones.
  if (!damaged.empty() && choice.damagedEndsStartUp) {
    app.MessageBox(damaged, "Error!", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  SetMarkerPieces(std::move(pieces));
  return true;
}

}  // namespace qor
