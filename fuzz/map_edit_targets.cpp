// The builder's map authoring inputs: DEM texts, elevation data files,
// Harrow maps and terrain-type lists, each through the builder's own path
// and then used (a map filled, pictures drawn, areas fitted and drawn).
#include <filesystem>

#include "builder/mapedit/dem_importer.h"
#include "builder/mapedit/map_commands.h"
#include "builder/mapedit/map_production_dialog.h"
#include "builder/mapedit/region_chooser_dialog.h"
#include "common/archive.h"
#include "display/dc.h"
#include "display/gdi_objects.h"
#include "fuzz/fuzz_support.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_array.h"

namespace qor::fuzz {

namespace {

// A small map placed on the data, the chooser clicked and confirmed.
void AnswerSmallMap(testing::FakeApp& app) {
  // The handlers stand in the order the dialogs are expected: the production form first, then the
  // chooser. ElevationData later checks for the same 300 and 200 typed here.
  app.AnswerDialogs({[](DialogController& dialog) {
                       dialog.SetControlText(CMapProductionDialog::kWidth, "300");
                       dialog.SetControlText(CMapProductionDialog::kHeight, "200");
                       dialog.SetControlText(CMapProductionDialog::kAlpha, "150");
                       dialog.PressOK();
                     },
                     [](DialogController& dialog) {
                       // The click is made only if the dialog really is the chooser, while OK is
                       // pressed either way.
                       if (auto* chooser = dynamic_cast<CRegionChooserDialog*>(&dialog))
                         chooser->Click(290, 10);
                       dialog.PressOK();
                     }});
}

// Both pictures, small.
void DrawPictures(CElevationMap& map) {
  const float a = 10.0f;
  const CSize size = map.PictureSize(a);
  CDC dc;
  CBitmap bitmap;
  // A side of zero or less is raised to 1, so the bitmap is not asked for with an empty size.
  if (!dc.CreateCompatibleDC(nullptr) ||
      !bitmap.CreateCompatibleBitmap(&dc, std::max(1, size.cx), std::max(1, size.cy))) {
    return;
  }
  // A new memory DC holds only a one-pixel monochrome bitmap, so the real one must be selected
  // before painting.
  dc.SelectObject(&bitmap);
  map.PaintColorPicture(&dc, a);
  map.PaintContourPicture(&dc, a, 5, 1, RGB(82, 82, 8), RGB(165, 165, 115));
  if (CTerrainArray* terrain = map.GetTerrain()) terrain->DrawToDC(&dc, &map, a);
}

}  // namespace

// A refused conversion and a good one both return 0; only the abort marks a broken result.
int DemText(const uint8_t* data, size_t size) {
  testing::FakeApp& app = Application();
  const std::filesystem::path dem = Place("fuzz.dem", data, size);
  const std::filesystem::path out = dem.parent_path() / "fuzz.xdm";
  std::error_code ec;
  // Output left by an earlier input would otherwise be measured as this one's. The error code
  // keeps a missing file from throwing.
  std::filesystem::remove(out, ec);
  app.AnswerFileDialogs({dem.string(), out.string()});
  // The converter question: the first byte's low bit.
  app.AnswerMessages({size > 0 && (data[0] & 1) ? MsgResult::Yes : MsgResult::No});
  CDemImporter importer;
  // The size is checked only after a reported success. If the file is missing, file_size returns
  // the largest value, which also differs from kFileSize and aborts.
  if (importer.ConvertDemToDataFile() && std::filesystem::file_size(out, ec) != XdmLayout::kFileSize)
    std::abort();
  return 0;
}

int ElevationData(const uint8_t* data, size_t size) {
  testing::FakeApp& app = Application();
  const std::filesystem::path xdm = Place("fuzz.xdm", data, size);
  app.AnswerFileDialogs({xdm.string()});
  int result = 0;
  CDemImporter importer(&result);
  // The result starts at 0, so an importer that leaves it untouched counts as a refusal. The file
  // answer is queued earlier because this check follows construction directly.
  if (result != 1) return 0;
  AnswerSmallMap(app);
  CElevationMap map;
  if (!importer.CreateElevationMap(&map)) return 0;
  if (map.m_width != 300 || map.m_height != 200) std::abort();
  DrawPictures(map);
  return 0;
}

int HarrowMap(const uint8_t* data, size_t size) {
  Application();
  CArchive ar(data, size, "fuzz.map");
  // Unanswered, the terrain question says Yes.
  CElevationMap map;
  if (!map.ImportHarrowMap(ar)) return 0;
  // An import that reports success must have these exact sides, whatever the input held.
  if (map.m_width != 5000 || map.m_height != 5000) std::abort();
  StoresWhatItHolds(map);
  DrawPictures(map);
  return 0;
}

int TerrainTypeList(const uint8_t* data, size_t size) {
  testing::FakeApp& app = Application();
  Place("fuzz.ttp", data, size);
  // A terrain list over the types: areas of indexes up to 9.
  CTerrainArray terrain;
  // One type against area indexes 0 to 9 leaves nine areas pointing past the list until the types
  // are opened.
  terrain.m_types.Add(std::make_unique<CTerrainType>());
  for (int k = 0; k < 10; ++k) {
    terrain.m_areas.Add(
        std::make_unique<CTerrain>(k, std::vector<CPoint>{{10 * k, 0}, {10 * k + 40, 5}, {10 * k + 20, 60}},
                                   CBreachArray(), CTerrainCapArray()));
  }
  app.AnswerFileDialogs({(app.GetFolders().Data() / "fuzz.ttp").string()});
  if (!OpenTerrainTypes(terrain)) return 0;
  for (const auto& area : terrain.m_areas) {
    // With four types in the list, for example, an area still at index 7 would abort here, before
    // drawing uses it.
    if (area->m_typeIndex >= terrain.m_types.GetSize()) std::abort();
  }
  CElevationMap map;
  map.CreateGrid(200, 200);
  CDC dc;
  CBitmap bitmap;
  if (dc.CreateCompatibleDC(nullptr) && bitmap.CreateCompatibleBitmap(&dc, 100, 100)) {
    dc.SelectObject(&bitmap);
    terrain.DrawToDC(&dc, &map, 1.0f);
  }
  return 0;
}

}  // namespace qor::fuzz
