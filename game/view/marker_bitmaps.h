#pragma once

#include <string>
#include <vector>

namespace qor {

// The game's own marker pictures: four sheets of named frames (five frames
// to a row) and sixteen single pieces, all in the data folder.
struct MarkerSheetSpec {
  const char* name;
  const char* file;
  const std::vector<std::string>* frames;
};
struct MarkerPieceSpec {
  const char* name;
  const char* file;
  int rows;
  int columns;
  int frames;
  bool flag;
};
const std::vector<MarkerSheetSpec>& MarkerSheets();
const std::vector<MarkerPieceSpec>& MarkerSinglePieces();

// Builds the application's marker set from the data folder and hands it to
// the model (the piece array every marker is looked up in). Missing files are
// reported together in the text window and start-up goes on. False, after a
// message, when the data folder is missing ("Invalid Directory") or a
// picture that is present cannot be cut into its frames (damaged, or too
// small for them); start-up then ends.
bool LoadBitmapSet();

}  // namespace qor
