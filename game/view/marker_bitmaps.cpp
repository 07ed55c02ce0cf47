/*
 * Describes the marker pictures and loads them as one set at start-up. Four sheets hold many named
 * frames each, and sixteen single pieces hold one marker each, in one or several frames.
 * LoadBitmapSet walks both tables, builds a piece per entry, sorts absent files from damaged ones,
 * and hands the finished set over with SetMarkerPieces only when no damage was found. The tables
 * are built on first use and stay alive for the rest of the run, so the references they return
 * remain valid.
 */
#include "game/view/marker_bitmaps.h"

#include <filesystem>
#include <memory>

#include "common/app_services.h"
#include "game/app/marker_bitmaps.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"

namespace qor {

namespace {

// No index is stored with a name, so the order here is the only link this code gives between a
// name and its frame in the sheet. Inserting or moving an entry shifts the ones after it against
// the picture. The 53 names make a grid of 11 rows by 5 with two cells left over, so two more can
// be appended before the grid needs a twelfth row.
const std::vector<std::string> kUnitMarkers = {"TaskOrg Marker Green",
                                               "Dismount Mounting Grey",
                                               "Carrier Mounting Grey",
                                               "Carrier Dismounting Grey",
                                               "Function Unit Yellow",
                                               "Function Circle Blue",
                                               "Road Crater Fired Grey",
                                               "Road Crater Unfired Grey",
                                               "Road Crater Fired Red",
                                               "Road Crater Unfired Red",
                                               "Road Crater Fired Blue",
                                               "Road Crater Unfired Blue",
                                               "Max Range Blue",
                                               "Field Of Fire Blue",
                                               "Stop Red",
                                               "Sprint Purple",
                                               "Hold Fire Red",
                                               "Hide On Contact Grey",
                                               "Engage On Contact Black",
                                               "Bypass Obastacles Green",
                                               "Defilade Grey",
                                               "March Speed Green",
                                               "Dismount On Contact Grey",
                                               "TaskOrg Marker Blue",
                                               "Formation Column Red",
                                               "Formation Wedge Red",
                                               "Formation Echelon Right Red",
                                               "Formation Echelon Left Red",
                                               "Formation Vee Red",
                                               "Formation Y Red",
                                               "Formation Line Red",
                                               "Formation Diamond Red",
                                               "Formation Box Red",
                                               "Formation Staggered Column Red",
                                               "Formation Support By Fire Red",
                                               "TaskOrg Marker Yellow",
                                               "Graphic Unit Disk Green",
                                               "Graphic Unit Disk Orange",
                                               "Do Not Emplace Blue",
                                               "Suppress Yellow",
                                               "Formation Position Area Red",
                                               "Breaching Grey",
                                               "NATO TaskOrg Marker Green",
                                               "NATO TaskOrg Marker Blue",
                                               "NATO TaskOrg Marker Yellow",
                                               "Smoke Grey",
                                               "Deploy Mines Green",
                                               "Locked FM Red",
                                               "Locked Invisible Red",
                                               "Locked Input Red",
                                               "Locked Setup Red",
                                               "Vehicle Mounting Grey",
                                               "Radiate Red"};

// Many names repeat a unit marker with "Node" in front, but the positions do not run in parallel.
// Counting from 0, "Sprint Purple" is 15 in the unit list and "Node Sprint Purple" is 36 here,
// while "Dismount On Contact Grey" is 22 there and its node form 35 here. A fixed offset between
// the lists therefore does not work. The 61 names give 13 rows of 5 with four cells spare.
const std::vector<std::string> kPathMarkers = {"Go Node Red",
                                               "Stop Node Red",
                                               "Blocked Path Green",
                                               "Start Time Icon",
                                               "Vehicle Hole Marker Green",
                                               "Dismount Hole Marker Green",
                                               "Vehicle Hole Marker Orange",
                                               "Dismount Hole Marker Orange",
                                               "Vehicle Hole Marker Blue",
                                               "Dismount Hole Marker Blue",
                                               "Fire Mission Red",
                                               "Fire Mission Grey",
                                               "Mine Contact Green",
                                               "Tank Ditch Contact Green",
                                               "Wire Contact Grey",
                                               "Road Crater Contact Grey",
                                               "Shot Target Red",
                                               "Destroyed Unit Blue",
                                               "Destroyed Unit Red",
                                               "Destroyed Unit Green",
                                               "Destroyed Unit Orange",
                                               "Go Node Grey",
                                               "Stop Node Grey",
                                               "Go Node Blue",
                                               "Stop Node Blue",
                                               "Go Node Light Blue",
                                               "Stop Node Light Blue",
                                               "Go Node Light Yellow",
                                               "Stop Node Light Yellow",
                                               "Go Node Yellow",
                                               "Stop Node Yellow",
                                               "Node Max Range Blue",
                                               "Node Field Of Fire Blue",
                                               "Node Defilade Grey",
                                               "Node March Speed Green",
                                               "Node Dismount On Contact Grey",
                                               "Node Sprint Purple",
                                               "Node Hold Fire Red",
                                               "Node Hide On Contact Grey",
                                               "Node Engage On Contact Black",
                                               "Node Bypass Obastacles Green",
                                               "Node Do Not Emplace Blue",
                                               "Node Dismount Mounting Grey",
                                               "Node Carrier Dismounting Grey",
                                               "Node Formation Column Red",
                                               "Node Formation Wedge Red",
                                               "Node Formation Echelon Right Red",
                                               "Node Formation Echelon Left Red",
                                               "Node Formation Vee Red",
                                               "Node Formation Y Red",
                                               "Node Formation Line Red",
                                               "Node Formation Diamond Red",
                                               "Node Formation Box Red",
                                               "Node Formation Staggered Column Red",
                                               "Node Formation Support By Fire Red",
                                               "Node Order Turn Off Red",
                                               "Node Formation Position Area Red",
                                               "Chem Contact Purple",
                                               "Node Smoke Grey",
                                               "Echelon Locked Yellow",
                                               "Node Radiate Red"};

// Vehicles, platoons and companies come in blocks of four: friendly, enemy, friendly neutral,
// enemy neutral. The pattern breaks after the companies: counting from 0, "Mounted Grey" and
// "Destroyed Grey" take 12 and 13, so the battalions start at 14. From 18 on come purple and
// yellow pairs, one pair for each of the four sizes. The 26 names need 6 rows of 5.
const std::vector<std::string> kNatoMarkers = {"Friendly Vehicle",
                                               "Enemy Vehicle",
                                               "Friendly Neutral Vehicle",
                                               "Enemy Neutral Vehicle",
                                               "Friendly Platoon",
                                               "Enemy Platoon",
                                               "Friendly Neutral Platoon",
                                               "Enemy Neutral Platoon",
                                               "Friendly Company",
                                               "Enemy Company",
                                               "Friendly Neutral Company",
                                               "Enemy Neutral Company",
                                               "Mounted Grey",
                                               "Destroyed Grey",
                                               "Friendly Battalion",
                                               "Enemy Battalion",
                                               "Friendly Neutral Battalion",
                                               "Enemy Neutral Battalion",
                                               "Purple Vehicle",
                                               "Yellow Vehicle",
                                               "Purple Platoon",
                                               "Yellow Platoon",
                                               "Purple Company",
                                               "Yellow Company",
                                               "Purple Battalion",
                                               "Yellow Battalion"};

// Six names still give a grid 5 wide: 2 rows and 10 cells, of which the last four have no name.
const std::vector<std::string> kUnidentifiedIcons = {"Unidentified Vehicle",     "Unidentified Dismount",
                                                     "Unidentified Artillery",   "Unidentified Observer",
                                                     "Unidentified Rotary Wing", "Unidentified Fixed Wing"};

}  // namespace

// Each entry ties a set name and a bitmap file to one of the lists above. It keeps the list's
// address and not a copy, so the frame count follows the list by itself when a name is added. The
// lists must keep static lifetime for these pointers to stay good.
const std::vector<MarkerSheetSpec>& MarkerSheets() {
  static const std::vector<MarkerSheetSpec> sheets = {
      {"Unit Markers", "admin_UnitMarker.bmp", &kUnitMarkers},
      {"Path Markers", "admin_PathMarker.bmp", &kPathMarkers},
      {"Nato Markers", "admin_NatoMarker.bmp", &kNatoMarkers},
      {"Unidentified Nato Icons", "admin_unidentified_nato.bmp", &kUnidentifiedIcons}};
  return sheets;
}

// Unlike the sheets, these entries spell out their grid, and rows times columns equals the frame
// count in each: 2 by 5 is 10, 4 by 9 and 12 by 3 are 36. Keep that product right when a picture
// is laid out anew, because nothing here derives one number from the others.
const std::vector<MarkerPieceSpec>& MarkerSinglePieces() {
  static const std::vector<MarkerPieceSpec> pieces = {
      {"Suppression Marker Yellow", "admin_SuppressionMarker.bmp", 2, 5, 10, false},
      {"Smoke Grey", "admin_Smoke.bmp", 1, 1, 1, false},
      {"Illum Yellow", "admin_Illum.bmp", 1, 1, 1, false},
      {"Chem Purple", "admin_Chem.bmp", 1, 1, 1, false},
      {"MOPP Marker Purple", "admin_MOPPMarker.bmp", 2, 5, 10, false},
      {"Hole Marker Green", "admin_HoleMarkerGreen.bmp", 3, 12, 36, false},
      {"Hole Marker Orange", "admin_HoleMarkerOrange.bmp", 3, 12, 36, true},
      {"Hole Marker Blue", "admin_HoleMarkerBlue.bmp", 3, 12, 36, true},
      {"Hull Direction Arrow Blue", "admin_HullDirectionBlue.bmp", 3, 12, 36, false},
      {"Turret Direction Arrow Green", "admin_TurretDirectionGreen.bmp", 4, 9, 36, false},
      {"Unknown Artillery Green", "admin_unknown_artillery.bmp", 9, 4, 36, false},
      {"Unknown Dismount Green", "admin_unknown_dismount.bmp", 6, 6, 36, false},
      {"Unknown Observer Green", "admin_unknown_observer.bmp", 6, 6, 36, true},
      {"Unknown Vehicle Green", "admin_unknown_vehicle.bmp", 6, 6, 36, true},
      {"Unknown Rotary Wing Green", "admin_unknown_rotary_wing.bmp", 12, 3, 36, true},
      {"Unknown Fixed Wing Green", "admin_unknown_fixed_wing.bmp", 12, 3, 36, true}};
  return pieces;
}

// Returns false when the data folder is absent or a picture is damaged, and true even if some
// pictures are missing. The set stays in a local owner until the end, so a failure frees it and
// leaves whatever set was installed before in place.
bool LoadBitmapSet() {
  AppServices& app = App();
  auto pieces = std::make_unique<CPieceArray>();
  Folders& folders = app.GetFolders();
  // Done before any piece is built, because the tables give bare file names without a folder.
  folders.SetCurrentToData();
  std::error_code ec;
  // The form with an error code does not throw: a folder that is missing or cannot be read simply
  // counts as no directory, and the user gets the message below.
  if (!std::filesystem::is_directory(folders.Data(), ec)) {
    app.MessageBox("Invalid Directory", "", MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  for (const MarkerSheetSpec& sheet : MarkerSheets()) {
    const int n = static_cast<int>(sheet.frames->size());
    // Rounds up to whole rows of five: 53 frames give 57 / 5 = 11 rows, and 6 frames give 10 / 5 =
    // 2. Plain division would lose the last, partly filled row.
    const int rows = (n + 4) / 5;
    // A list shorter than five gets a single row just as wide as the list, so 3 frames would make
    // 1 row by 3 columns. The lists above are all longer and use 5.
    const int columns = n < 5 ? n : 5;
    // The frame count n goes along with the grid because rows times columns can be larger: the
    // unit sheet has 55 cells for 53 frames. Sheets pass false where single pieces pass the flag
    // from their table.
    pieces->Add(std::make_unique<CPieceList>(sheet.file, sheet.name, rows, columns, n, false, *sheet.frames));
  }
  for (const MarkerPieceSpec& piece : MarkerSinglePieces()) {
    // Single pieces join the same array after the sheets, so the missing-file report and the
    // damage check below cover both kinds in one pass.
    pieces->Add(std::make_unique<CPiece>(piece.file, piece.name, piece.rows, piece.columns, piece.frames,
                                         piece.flag));
  }
  // Missing pictures are listed once and play goes on without them.
  pieces->ReportMissingFiles();
  // A picture that is there but cannot be cut into its frames is a damaged
  // installation: named, and start-up ends.
  std::string damaged;
  // Gathers the damaged files into one text instead of stopping at the first, so a single message
  // names them all.
  for (int i = 0; i < pieces->GetSize(); ++i) {
    const CPiece* piece = pieces->GetAt(i);
    if (piece->IsSheetLoaded()) continue;
    // A file that cannot be found is a missing picture, already covered by the report above, and
    // does not stop start-up. Only a file that exists and yet did not load goes on to the damage
    // text.
    if (!folders.Resolve(piece->GetBitmapFile())) continue;
    damaged += "The file, '" + piece->GetBitmapFile() + "', of the marker '" + piece->GetPieceName() +
               "' is damaged or too small for its " + std::to_string(piece->GetCellCount()) + " frames.\n";
  }
  // An empty text means that each piece either loaded or has no file, and the set can be used.
  if (!damaged.empty()) {
    app.MessageBox(damaged, "Error!", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  // The last step, reached only after the checks. Ownership moves to the application's marker
  // store, so pieces is empty from here on.
  SetMarkerPieces(std::move(pieces));
  return true;
}

}  // namespace qor

namespace qor {

// The application's start-up step.
bool LoadBitmapSet(QorApp&) { return LoadBitmapSet(); }

}  // namespace qor
