#pragma once

#include <string>
#include <vector>

namespace qor {

// The application's own marker pictures: four sheets of named frames (five frames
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

}  // namespace qor
