/*
 * Gives obstacle tests their marker artwork and a small obstacle source that needs no document.
 * The marker part paints two bitmaps into the test data folder and then installs piece lists that
 * refer to them, so a test can tell from one pixel's colour which cell was drawn. The obstacle
 * source borrows up to three side arrays that the test sets. Yes-or-no movement queries and
 * crossing searches go out over those arrays, while lookups by position yield an index and a side,
 * which the getters turn back into an obstacle.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "model/battlefield/map_obstacles.h"
#include "model/battlefield/obstacle_array.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "tools/mapgen/map_generator.h"

namespace qor::testing {

// The marker pieces obstacles are drawn with, installed as the application's
// marker pieces: one piece list of 8 x 8 cells, each filled with its own
// colour (its top-left pixel magenta), and a plain 64 x 64 "Chem Purple".
// Needs the application's display.
struct ObstacleMarkerPieces {
  static constexpr int kCell = 8;
  static constexpr COLORREF kChemColour = RGB(128, 0, 128);

  // The order is a contract: a name's index is its column in the sheet, the number CellOf returns
  // and the input to CellColour. "Road Crater Fired Grey", third in the list, is cell 2 at x
  // 16..23.
  static const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {
        "Road Crater Unfired Grey", "Road Crater Unfired Blue", "Road Crater Fired Grey",
        "Road Crater Fired Blue",   "Road Crater Unfired Red",  "Road Crater Fired Red",
        "Mine Contact Green",       "Tank Ditch Contact Green", "Road Crater Contact Grey",
        "Wire Contact Grey",        "Chem Contact Purple"};
    return names;
  }
  static int CellOf(const std::string& name) {
    for (size_t i = 0; i < Names().size(); ++i) {
      if (Names()[i] == name) return static_cast<int>(i);
    }
    return -1;
  }
  // Cell 2 gives (60, 210, 40). Red grows by 20 a cell, so cell 11 (240) is the last that fits in
  // a byte; a longer list needs smaller steps.
  static COLORREF CellColour(int cell) { return RGB(20 + 20 * cell, 240 - 15 * cell, 30 + 5 * cell); }

  explicit ObstacleMarkerPieces(FakeApp& app) {
    const auto data = app.GetFolders().Data();
    const int n = static_cast<int>(Names().size());
    auto sheet = std::make_unique<BitmapImage>(n * kCell, kCell);
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < n * kCell; ++x) {
        sheet->Row(y)[x] =
            (x % kCell == 0 && y == 0) ? PixelOf(kColorKeyMagenta) : PixelOf(CellColour(x / kCell));
      }
    }
    mapgen::WriteBitmapFile(std::move(sheet), (data / "obstacle_markers.bmp").string());
    auto chem = std::make_unique<BitmapImage>(64, 64);
    chem->Fill(PixelOf(kChemColour));
    mapgen::WriteBitmapFile(std::move(chem), (data / "chem.bmp").string());

    auto pieces = std::make_unique<CPieceArray>();
    pieces->Add(
        std::make_unique<CPieceList>("obstacle_markers.bmp", "Obstacle Markers", 1, n, n, false, Names()));
    pieces->Add(std::make_unique<CPiece>("chem.bmp", "Chem Purple", 1, 1, 1, false));
    SetMarkerPieces(std::move(pieces));
  }
};

// The document's obstacles as the map's movement tests reach them: the
// arrays of the friendly (0), enemy (1) and neutral (2) sides, asked in the
// order enemy, friendly, neutral; an array of another side than the asking
// one blocks only where that side is known.
class ArrayObstacles : public MapObstacles {
 public:
  int TestRoute(float x, float y, CQorGameMap* map, int moverClass, CObstacle** found, int askingSide,
                int) override {
    *found = nullptr;
    for (int side : {1, 0, 2}) {
      const CObstacleArray* array = arrays[static_cast<size_t>(side)];
      if (array == nullptr) continue;
      // A negative asking side sees every obstacle. For asking side 0, the enemy and neutral
      // arrays are searched for known obstacles only, and its own array in full.
      const bool knownOnly = askingSide >= 0 && askingSide != side;
      if (array->FindBlockingObstacle(x, y, map, moverClass, found, knownOnly, 0)) return 1;
    }
    return 0;
  }
  int TestStep(float x1, float y1, float x2, float y2, CQorGameMap* map, int moverClass, CObstacle** found,
               float* hx, float* hy, int askingSide, int) override {
    return FindObstacleOnStepOfSides({arrays[0], arrays[1], arrays[2]}, x1, y1, x2, y2, map, moverClass,
                                     askingSide, found, hx, hy);
  }
  int FindCrossing(float x, float y, float heading, int moverClass, int side, CQorGameMap* map,
                   CObstacle* given, float* ex, float* ey, CAITerrainRoute** route) override {
    return FindCrossingOfSides({arrays[0], arrays[1], arrays[2]}, x, y, heading, moverClass, side, map, this,
                               given, ex, ey, route);
  }
  // On entry *side limits the search, with -1 for any side; on a hit it receives the side that
  // owns the returned index.
  int FindObstacleAt(float x, float y, int* side, CQorGameMap* map, int) override {
    return Find(x, y, side, [map](const CObstacleArray& a, float px, float py) {
      return a.FindObstacleAt(px, py, map, false);
    });
  }
  // Chemical areas share the arrays and their numbering with the other obstacles, so an index that
  // belongs to one gives null here and is read through GetChemicalArea.
  CObstacle* GetObstacle(int index, int side) override {
    CObstacle* o = At(index, side);
    return o && o->GetType() != CObstacle::kChemical ? o : nullptr;
  }
  int FindChemicalAreaAt(float x, float y, int* side, CQorGameMap* map) override {
    return Find(x, y, side,
                [map](const CObstacleArray& a, float px, float py) { return a.FindChemAt(px, py, map); });
  }
  CChem* GetChemicalArea(int index, int side) override { return dynamic_cast<CChem*>(At(index, side)); }
  const CGlobalMap* GetObstacleIds() override { return ids; }

  // Not owned: the test keeps the arrays alive while they are set here. A null entry means the
  // side has no obstacles.
  std::array<CObstacleArray*, 3> arrays{};
  const CGlobalMap* ids = nullptr;  // the shared numbering, when a test plays multiplayer

 private:
  // Runs one search over the sides and stops at the first index of 0 or more. With *side 2 the
  // enemy and friendly arrays are skipped. A miss returns -99 and leaves *side as it was.
  template <class Search>
  int Find(float x, float y, int* side, Search search) const {
    for (int s : {1, 0, 2}) {
      const CObstacleArray* array = arrays[static_cast<size_t>(s)];
      if (array == nullptr || (*side != -1 && *side != s)) continue;
      const int index = search(*array, x, y);
      if (index >= 0) {
        *side = s;
        return index;
      }
    }
    return -99;
  }
  // Only the side is checked here; the index goes to GetAt unchanged.
  CObstacle* At(int index, int side) const {
    return side >= 0 && side <= 2 && arrays[static_cast<size_t>(side)]
               ? arrays[static_cast<size_t>(side)]->GetAt(index)
               : nullptr;
  }
};

}  // namespace qor::testing
