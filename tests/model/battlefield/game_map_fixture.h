/*
 * Writes a tiny, fully known map set to disk, so that map tests can check exact pixels, positions
 * and obstacles. The constructor does all the work: tile sheets, tile map, ground and both help
 * maps first, then the manifest that ties them together by file name. It takes the data folder
 * from the app, so the app's temporary base must be in place before construction. Constructing it
 * again on the same app writes the set afresh, and the two Write functions let a test swap the
 * tile map or add a manifest.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "display/tile_map.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "tests/model/battlefield/ground_fixtures.h"
#include "tools/mapgen/map_generator.h"

namespace qor::testing {

// A small map set in the data folder: 2 x 1 km, flat at 123 m, a forest at
// x 100..150, y 0..50 and a house (vehicles refused) at x 160..180, y 60..80;
// two 100-pixel tiles, so the map/tile ratio is 0.5. "empty.aim" holds
// nothing; "wall.aim" a region blocking vehicles at x 60..80, y 66..74 and a
// route from (20, 20) to (180, 20) open to every class.
struct SmallMapSet {
  static constexpr int kW = 200;
  static constexpr int kH = 100;

  explicit SmallMapSet(FakeApp& app) : data(app.GetFolders().Data()) {
    auto sheet = std::make_unique<BitmapImage>(300, 100);
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 300; ++x) {
        // Tile 0 is magenta, tile 1 red and tile 2 blue; the map uses cells 1 and 2, so its west
        // half is red and its east half blue.
        sheet->Row(y)[x] = x < 100 ? 0xFFFF00FFu : x < 200 ? 0xFFC00000u : 0xFF0000C0u;
      }
    }
    mapgen::WriteBitmapFile(std::move(sheet), (data / "small_colour.bmp").string());
    auto contour = std::make_unique<BitmapImage>(300, 100);
    contour->Fill(0xFFFFFFFFu);
    for (int x = 0; x < 300; ++x) contour->Row(50)[x] = 0xFF000000u;
    mapgen::WriteBitmapFile(std::move(contour), (data / "small_contour.bmp").string());
    WriteTileMap("small.map", 2, 1, {1, 2});

    CElevationMap emp;
    emp.m_name = "small.emp";
    emp.m_originSquare = "NV";
    emp.m_originEasting = 4150;
    emp.m_originNorthing = 2870;
    emp.CreateGrid(kW, kH, 123);
    emp.ComputeGridLineOffsets();
    AddType(emp, "Forest", 0.5f, 0.5f, 15);
    CTerrainType* house = AddType(emp, "House", 1.0f, 1.0f, 8, true);
    StructureOf(house)->m_accept[CTTCapStructure::kDismount] = true;
    // The second argument is the type's index in the order added above: 0 is the forest, 1 the
    // house.
    AddArea(emp, 0, 100, 0, 150, 50);
    AddArea(emp, 1, 160, 60, 180, 80);
    emp.SaveFile("small.emp");

    CAITerrainArray empty;
    empty.StoreFile((data / "empty.aim").string());
    CAITerrainArray wall;
    auto region = std::make_unique<CAITerrainRegion>();
    region->m_points = {{60, 66}, {80, 66}, {80, 74}, {60, 74}};
    region->m_flags = 0x01;
    region->Recompute();
    wall.Add(std::move(region));
    auto route = std::make_unique<CAITerrainRoute>();
    route->m_points = {{20, 20, 0, 0}, {180, 20, 0, 0}};
    route->m_flags = 0xF;
    route->Recompute();
    // Added after the region, so tests find the region at index 0 and the route at index 1.
    wall.Add(std::move(route));
    wall.StoreFile((data / "wall.aim").string());

    WriteManifest("small.gmp", "small.emp", "empty.aim");
  }

  void WriteTileMap(const std::string& name, int w, int h, std::vector<int32_t> cells) const {
    CTileMap map(nullptr, nullptr);
    map.SetCells(w, h, std::move(cells));
    map.WriteFile((data / name).string().c_str());
  }

  // An empty emp gives a map that loads without elevation.
  void WriteManifest(const std::string& name, const std::string& emp, const std::string& aim) const {
    CQorGameMap gmp;
    gmp.m_tileWidth = 100;
    gmp.m_tileHeight = 100;
    gmp.m_tileCount = 3;
    gmp.m_name = name;
    gmp.m_colourTileName = "small_colour.bmp";
    gmp.m_tileMapName = "small.map";
    gmp.m_elevationName = emp;
    gmp.m_contourTileName = "small_contour.bmp";
    gmp.m_aiHelpMapName = aim;
    gmp.SaveFile(name);
  }

  std::filesystem::path data;
};

}  // namespace qor::testing
