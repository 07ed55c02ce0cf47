// The builder's operations on a game map: opening with the display, the
// Edit Game Map dialog, the AI help map commands and the picture's
// export.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "common/app_services.h"
#include "common/data_file.h"
#include "common/dialogs/file_set_dialogs.h"
#include "display/dc.h"
#include "display/dib.h"
#include "display/gdi_objects.h"
#include "display/screen.h"
#include "display/sprite_sheet.h"
#include "display/tile_map.h"
#include "model/battlefield/ai_help_map_builder.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_picture.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/tile_size_dialog.h"

namespace {

using qor::App;

void Inform(const std::string& text) {
  qor::AfxMessageBox(text, "", qor::MsgButtons::Ok, qor::MsgIcon::Information);
}

// Anything but Yes, a closed box included, counts as a refusal.
bool Warn(const std::string& text) {
  return qor::AfxMessageBox(text, "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Warning) ==
         qor::MsgResult::Yes;
}

// The error_code overload keeps a failing file query from throwing; a name that doesn't resolve or
// names a folder gives false.
bool DataFileExists(const std::string& name) {
  auto path = App().GetFolders().Resolve(name);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

// Size of one tile in pixels, and the number of tiles in the sheet.
struct Sizes {
  int width;
  int height;
  int count;
};

// Change Tile Size with the pixel labels over `sizes`; the entered sizes
// after OK, `sizes` as given after Cancel.
Sizes AskTileSize(Sizes sizes) {
  CTileSizeDialog dlg;
  dlg.m_width = sizes.width;
  dlg.m_height = sizes.height;
  dlg.m_count = sizes.count;
  dlg.m_pixelLabels = true;
  if (!App().RunDialog(dlg)) return sizes;
  return {dlg.m_width, dlg.m_height, dlg.m_count};
}

// Reads into a fresh sheet and returns null when the name doesn't resolve or the sheet doesn't
// load with these sizes, so the caller's present sheet is never touched.
std::unique_ptr<CSpriteSheet> LoadSized(CScreen* screen, const std::string& name, Sizes sizes) {
  auto& folders = App().GetFolders();
  folders.SetCurrentToData();
  auto path = folders.Resolve(name);
  if (!path) return nullptr;
  auto sheet = std::make_unique<CSpriteSheet>();
  if (!sheet->LoadSheet(screen, path->c_str(), sizes.width, sizes.height, sizes.count)) return nullptr;
  return sheet;
}

}  // namespace

// The chooser's callback does the loading: it fills `sheet` through the capture and accepts a name
// only when that worked. `name` is written after success alone, so Cancel leaves the caller's name
// as it was.
std::unique_ptr<CSpriteSheet> CQorGameMap::LoadSheetAsking(CScreen* screen, std::string& name) const {
  std::unique_ptr<CSpriteSheet> sheet;
  std::string chosen = name;
  if (!qor::ChooseDataFile(chosen, "bmp", [&](const std::string& tried) {
        sheet = LoadSheet(screen, tried);
        // What is entered is not used: the dialog shows the sizes the
        // sheet was tried with before another file is chosen.
        if (!sheet) AskTileSize({m_tileWidth, m_tileHeight, m_tileCount});
        return sheet != nullptr;
      })) {
    return nullptr;
  }
  name = chosen;
  return sheet;
}

// Both tests are needed before GetScreen can be used, since the parts are loaded for a particular
// display.
bool CQorGameMap::LoadWithDisplay(const std::string& name) {
  qor::AppServices& app = App();
  if (!app.State().displayReady || app.GetScreen() == nullptr) return false;
  return LoadFromFile(name, app.GetScreen()) != 0;
}

// The colour sheet, tile map and elevation map are loaded into locals first and moved into the map
// in step 6. A cancel in between drops the locals, and the map goes on with its own sheet, layout
// and elevation.
bool CQorGameMap::EditParts(CScreen* display) {
  auto& folders = App().GetFolders();
  CEditGameMapDialog dlg;
  dlg.m_tileMap = m_tileMapName;
  dlg.m_colorTiles = m_colourTileName;
  dlg.m_elevationMap = m_elevationName;
  dlg.m_aiHelpMap = m_aiHelpMapName;
  dlg.m_contourTiles = m_contourTileName;
  if (!App().RunDialog(dlg)) return false;

  // 1. The contour sheet's name, loaded when the contour picture is shown.
  if (!dlg.m_contourTiles.empty()) {
    std::string contour = dlg.m_contourTiles;
    // Only the file's presence is tested, because no sheet is read in this step.
    if (!qor::ChooseDataFile(contour, "bmp", [](const std::string& tried) {
          if (DataFileExists(tried)) return true;
          Inform("The contour tile file you chose is invalid.\r\nVerify the file name and tile sizes.");
          return false;
        })) {
      return false;
    }
    dlg.m_contourTiles = contour;
  }
  m_contourTileName = dlg.m_contourTiles;

  // 2. The colour sheet.
  std::unique_ptr<CSpriteSheet> colour;
  // Starts as the map's own sizes and ends as the sizes the accepted sheet was loaded with; step 6
  // stores those.
  Sizes used{m_tileWidth, m_tileHeight, m_tileCount};
  const bool colourChanged = dlg.m_colorTiles != m_colourTileName;
  if (colourChanged) {
    used = AskTileSize(used);
    bool first = true;
    std::string name = dlg.m_colorTiles;
    if (!qor::ChooseDataFile(name, "bmp", [&](const std::string& tried) {
          // The sizes were already asked for just before the chooser, so the first try skips the
          // question. Each later try asks again, starting from the map's stored sizes rather than
          // the ones that failed.
          if (!first) used = AskTileSize({m_tileWidth, m_tileHeight, m_tileCount});
          first = false;
          colour = LoadSized(display, tried, used);
          if (colour) return true;
          used = {m_tileWidth, m_tileHeight, m_tileCount};
          Inform("The tile file you chose is invalid.\r\nVerify the file name and tile sizes.");
          return false;
        })) {
      return false;
    }
    dlg.m_colorTiles = name;
  }

  // 3. The tile map, over the new sheet when there is one.
  std::unique_ptr<CTileMap> tileMap;
  const bool tileMapChanged = dlg.m_tileMap != m_tileMapName;
  if (tileMapChanged) {
    // The layout keeps a raw pointer to its sheet. Moving `colour` into m_tileSheet in step 6
    // hands over ownership without moving the sheet itself, so the pointer given here stays good.
    tileMap = std::make_unique<CTileMap>(colour ? colour.get() : m_tileSheet.get(), display);
    std::string name = dlg.m_tileMap;
    if (!qor::ChooseDataFile(name, "map", [&](const std::string& tried) {
          auto path = folders.Resolve(tried);
          if (path && tileMap->ReadFile(path->c_str())) return true;
          Inform("The map file you chose is invalid.\r\nVerify the file name.");
          return false;
        })) {
      return false;
    }
    dlg.m_tileMap = name;
  }

  // 4. The elevation map; giving up on it leaves the map without one.
  std::unique_ptr<CElevationMap> elevation;
  if (dlg.m_elevationMap != m_elevationName && !dlg.m_elevationMap.empty()) {
    elevation = std::make_unique<CElevationMap>();
    std::string name = dlg.m_elevationMap;
    if (qor::ChooseDataFile(name, "emp", [&](const std::string& tried) {
          // A damaged file throws while a missing one returns false. Both must end as false here,
          // so that the chooser asks again and the exception doesn't leave the dialog loop.
          try {
            if (elevation->LoadFile(tried)) return true;
          } catch (const qor::ArchiveError&) {
            // A damaged file is as invalid as a missing one here.
          }
          Inform("The elevation file you chose is invalid.\r\nVerify the file name.");
          return false;
        })) {
      dlg.m_elevationMap = name;
    } else {
      Inform("The map file you chose will not be loaded.");
      elevation.reset();
      // The emptied name differs from the stored one when the map had an elevation map, and that
      // difference is what makes step 6 drop the old one.
      dlg.m_elevationMap.clear();
    }
  }

  // 5. The AI help map, which asks before it replaces the loaded one.
  if (!dlg.m_aiHelpMap.empty() && dlg.m_aiHelpMap != m_aiHelpMapName) {
    // Runs before the swap, so a refusal here also discards the sheet, layout and elevation read
    // above. An emptied name doesn't get this far and leaves the loaded help map in place.
    if (!LoadAIHelpMap(dlg.m_aiHelpMap)) return false;
  }

  // 6. Everything is in hand: the parts are replaced by ownership.
  if (colour) {
    // The assignment destroys the old sheet, so a layout that is kept must be pointed at the new
    // one straight away.
    m_tileSheet = std::move(colour);
    m_colourTileName = dlg.m_colorTiles;
    m_tileWidth = used.width;
    m_tileHeight = used.height;
    m_tileCount = used.count;
    if (!tileMapChanged && m_tileMap) {
      // The layout stays; its tiles take the new sheet's size.
      CTileMap& t = *m_tileMap;
      t.SetTileSheet(m_tileSheet.get());
      t.m_tileWidth = used.width;
      t.m_tileHeight = used.height;
      // These fields are derived from the tile size and must change with it. With 100 cells
      // across, 64-pixel tiles and a screen 800 wide, the layout is 6400 pixels wide and 12 whole
      // tiles fit across.
      t.m_pixelWidth = t.m_width * used.width;
      t.m_pixelHeight = t.m_height * used.height;
      t.m_tilesAcross = used.width > 0 ? t.m_screenWidth / used.width : 0;
      t.m_tilesDown = used.height > 0 ? t.m_screenHeight / used.height : 0;
    }
  }
  if (tileMap) {
    m_tileMap = std::move(tileMap);
    m_tileMapName = dlg.m_tileMap;
  }
  // Covers three cases: a new map was loaded, the name was cleared in the dialog, or the user gave
  // up in step 4. The last two leave the map with no elevation and an empty name.
  if (dlg.m_elevationMap != m_elevationName) {
    m_elevation.reset();
    m_elevationLoaded = false;
    m_elevationName.clear();
    if (elevation) {
      m_elevation = std::move(elevation);
      m_elevationName = dlg.m_elevationMap;
      m_elevationLoaded = true;
      // The new terrain hasn't seen the current display mode yet, so it is passed on here.
      m_elevation->GetTerrain()->SetPatternSet(m_displayMode);
    }
  }

  // 7. The map/tile ratio; the zoom the user chose is kept relative to it.
  float ratio = 1.0f;
  if (m_elevationLoaded && m_tileMap && m_tileMap->m_pixelWidth > 0) {
    // Two map units go to one pixel at ratio 1. An elevation map 12800 units wide over a layout
    // 3200 pixels wide gives 6400 / 3200 = 2.0.
    ratio = float(m_elevation->m_width) * 0.5f / float(m_tileMap->m_pixelWidth);
  }
  m_ratio = ratio;
  if (m_tileMap) {
    // The scale includes the ratio, so the old ratio is divided out before the new one is applied.
    // A scale of 3.0 over a base of 1.5 is a user zoom of 2; with a new ratio of 2.0 the scale
    // becomes 4.0.
    const float userZoom = m_tileMap->m_baseScale > 0.0f ? m_tileMap->m_scale / m_tileMap->m_baseScale : 1.0f;
    m_tileMap->m_baseScale = ratio;
    m_tileMap->m_scale = userZoom * ratio;
    m_tileMap->SetScroll(0, 0);
  }
  if (display != nullptr) m_screen = display;
  qor::NoteMapPartsChanged();

  // 8. A new colour picture or layout is shown in colour.
  if (colourChanged || tileMapChanged) SetDisplayMode(kColour, display);
  return true;
}

// --- the AI help map ------------------------------------------------------------------

CAITerrainArray* CQorGameMap::NewAIHelpMap() {
  if (m_aiLoaded && !Warn("This will destroy the currently loaded AI Help Map.\nDo you wish to continue?"))
    return nullptr;
  // Destroys the previous array, so pointers obtained earlier from GetAIHelpMap must not be used
  // after this. The map owns the new array; the caller gets a plain pointer.
  m_aiHelpMap = std::make_unique<CAITerrainArray>();
  m_aiLoaded = true;
  m_aiHelpMapName.clear();
  qor::NoteMapPartsChanged();
  return m_aiHelpMap.get();
}

bool CQorGameMap::OpenAIHelpMap() {
  // Read into a separate array, and the question about replacing comes only after a good read.
  // Cancel, damage or a No therefore leaves the loaded help map alone.
  auto loaded = std::make_unique<CAITerrainArray>();
  try {
    if (!loaded->LoadFile("")) return false;
  } catch (const qor::ArchiveError& e) {
    qor::AfxMessageBox("The AI Help Map file is damaged and cannot be loaded.\n" + e.Describe(), "Error!",
                       qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return false;
  }
  if (m_aiLoaded && !Warn("There is already an AI Help Map loaded.\nThis will destroy the current AI Help "
                          "Map.\nDo you wish to continue?")) {
    return false;
  }
  m_aiHelpMap = std::move(loaded);
  m_aiLoaded = true;
  m_aiHelpMapName = m_aiHelpMap->GetName();
  qor::NoteMapPartsChanged();
  return true;
}

bool CQorGameMap::SaveAIHelpMap(bool ask) {
  CAITerrainArray* list = GetAIHelpMap();
  if (list == nullptr) return false;
  if (!list->SaveAs(ask ? std::string() : list->GetName())) return false;
  // Read back after saving, since the array may have been saved under a newly chosen name.
  m_aiHelpMapName = list->GetName();
  return true;
}

bool CQorGameMap::AutoGenerateAIHelpMap(int kind) {
  CElevationMap* elevation = GetElevationMap();
  if (elevation == nullptr) return false;
  // Results go into the loaded help map when there is one; otherwise an unnamed one is started.
  if (!m_aiLoaded) {
    m_aiHelpMap = std::make_unique<CAITerrainArray>();
    m_aiLoaded = true;
    m_aiHelpMapName.clear();
  }
  // Without a laid-out tile map nothing is generated, yet the call still returns true and a newly
  // started help map stays loaded.
  if (m_tileMap && m_tileMap->HasCells()) {
    if (kind == 1) {
      FindSupportByFirePositions(m_aiHelpMap.get(), elevation);
    } else {
      AnalyzeImpassibleTerrain(m_aiHelpMap.get(), elevation);
    }
  }
  qor::NoteMapPartsChanged();
  return true;
}

// --- exporting the picture ----------------------------------------------------------------

bool CQorGameMap::ComposeMapPicture(CDC* dc, CBitmap* bitmap) {
  // The tile sizes must be positive because they divide the sheet into columns below.
  if (dc == nullptr || bitmap == nullptr || !m_tileMap || m_tileWidth <= 0 || m_tileHeight <= 0) return false;
  // The colour tiles, or the contour tiles while they alone are shown.
  std::string name = m_displayMode == kContour ? m_contourTileName : m_colourTileName;
  CDib dib;
  // Works on a copy of the name, so picking another file for the export doesn't alter the
  // manifest.
  if (!qor::ChooseDataFile(name, "bmp", [&](const std::string& tried) {
        auto path = App().GetFolders().Resolve(tried);
        return path && dib.ReadPath(path->string());
      })) {
    return false;
  }
  CSize sheetSize{};
  std::unique_ptr<CBitmap> sheet = dib.MakeBitmap(&sheetSize);
  if (!sheet) return false;
  CDC source;
  if (!source.CreateCompatibleDC(dc)) return false;
  CBitmap* previous = source.SelectObject(sheet.get());

  const int width = m_tileMap->m_width * m_tileWidth, height = m_tileMap->m_height * m_tileHeight;
  if (!bitmap->CreateCompatibleBitmap(dc, width, height)) return false;
  dc->SelectObject(bitmap);
  // Cells with a negative index are skipped in the loop and show this black.
  dc->FillSolidRect(0, 0, width, height, RGB(0, 0, 0));
  // Tiles are numbered row by row through the sheet. A sheet 640 wide with 64-pixel tiles has 10
  // per row, so index 23 is column 3, row 2, copied from x 192, y 128. A sheet narrower than one
  // tile gives 0; the loop condition then skips the copying and avoids a division by zero.
  const int perRow = sheetSize.cx / m_tileWidth;
  for (int row = 0; row < m_tileMap->m_height && perRow > 0; ++row) {
    for (int column = 0; column < m_tileMap->m_width; ++column) {
      const int32_t index = m_tileMap->GetCell(column, row);
      if (index < 0) continue;  // a black cell
      dc->BitBlt(column * m_tileWidth, row * m_tileHeight, m_tileWidth, m_tileHeight, &source,
                 m_tileWidth * (index % perRow), m_tileHeight * (index / perRow), SRCCOPY);
    }
  }
  // The sheet's bitmap is deselected before it and the source context are destroyed at the end of
  // the function.
  source.SelectObject(previous);
  // Drawn last so that the terrain lies over the tiles; without a loaded elevation map the picture
  // is tiles alone.
  if (CElevationMap* elevation = GetElevationMap()) elevation->GetTerrain()->DrawToDC(dc, elevation, m_ratio);
  return true;
}

int CQorGameMap::ExportMap(CDC* dc) {
  CBitmap bitmap;
  if (!ComposeMapPicture(dc, &bitmap)) return 0;
  // Taken from the context once, before any file is chosen, so that a repeated save attempt writes
  // the same picture.
  CDib picture(dc, 24, false);
  qor::FileDialogRequest request;
  request.open = false;
  request.defaultExt = "bmp";
  request.initialName = "*.bmp";
  std::string path;
  // A failed write brings the dialog back; the loop ends on a successful write or on Cancel.
  while (App().FileDialog(request, path)) {
    if (picture.WritePath(path)) break;
  }
  return 0;
}
