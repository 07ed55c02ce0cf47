/*
 * Keeps a battlefield map whose parts are named in a small manifest: tile sheets, a tile map,
 * elevation and an AI help map. Serialize reads or writes the manifest alone; LoadParts then loads
 * the named files into locals and swaps them in together, and SetDisplayMode later exchanges the
 * sheets under the same tile map. The tile map only points at its sheet, so a sheet must not be
 * freed while the tile map still uses it. Changes to the loaded parts are announced through
 * NoteMapPartsChanged. Pens are owned here and lent out as plain pointers.
 */
#include "model/battlefield/game_map.h"

#include <cstdio>

#include "common/app_services.h"
#include "common/data_file.h"
#include "display/bitmap_image.h"
#include "display/gdi_objects.h"
#include "display/image_prefetch.h"
#include "display/screen.h"
#include "display/sprite_sheet.h"
#include "display/tile_map.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/map_picture.h"
#include "model/battlefield/terrain_array.h"

QOR_IMPLEMENT_SERIAL(CQorGameMap, CObject, 1)

namespace qor {
PathObstruction::PathObstruction() = default;
PathObstruction::~PathObstruction() = default;
}  // namespace qor

namespace {

using qor::App;

// Only tells the user; each caller turns the failure into its own return value.
void ReportDamaged(const char* what, const std::string& name, const qor::ArchiveError& e) {
  qor::AfxMessageBox(
      "The " + std::string(what) + " file \"" + name + "\" is damaged and cannot be loaded.\n" + e.Describe(),
      "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
}

}  // namespace

CQorGameMap::CQorGameMap() { CreatePens(); }

CQorGameMap::~CQorGameMap() {
  // The tile map refers to the sheets: it goes first.
  m_tileMap.reset();
  qor::NoteMapPartsChanged();
}

void CQorGameMap::CreatePens() {
  struct PenDef {
    int style, width;
    COLORREF colour;
  };
  // The position in this table is the index GetPen takes, so reordering rows changes the pens
  // callers receive. A missing row would compile and give a black solid pen of width 0.
  static const PenDef kPenDefs[kFixedPenCount] = {
      {PS_SOLID, 3, RGB(128, 0, 0)},     {PS_SOLID, 1, RGB(255, 128, 128)}, {PS_SOLID, 3, RGB(0, 0, 0)},
      {PS_SOLID, 1, RGB(128, 128, 128)}, {PS_SOLID, 3, RGB(0, 128, 0)},     {PS_SOLID, 1, RGB(128, 255, 128)},
      {PS_SOLID, 3, RGB(0, 0, 128)},     {PS_SOLID, 1, RGB(128, 128, 255)}, {PS_SOLID, 0, RGB(255, 255, 0)},
      {PS_SOLID, 2, RGB(128, 128, 255)}, {PS_SOLID, 2, RGB(255, 255, 128)}, {PS_SOLID, 1, RGB(255, 255, 255)},
      {PS_SOLID, 2, RGB(255, 255, 0)},   {PS_SOLID, 2, RGB(255, 0, 0)},
  };
  for (int i = 0; i < kFixedPenCount; ++i) {
    m_pens[size_t(i)] = std::make_unique<CPen>(kPenDefs[i].style, kPenDefs[i].width, kPenDefs[i].colour);
  }
  auto colour = [](const char* r, const char* g, const char* b) {
    // Without an application there are no settings to read, and the colour is black.
    if (!qor::HasApp()) return RGB(0, 0, 0);
    const qor::Settings& s = App().GetSettings();
    return RGB(s.GetInt(r), s.GetInt(g), s.GetInt(b));
  };
  m_manoeuvreColour =
      colour("[maneuver graphics red]", "[maneuver graphics green]", "[maneuver graphics blue]");
  m_situationColour = colour("[SITTEMP graphics red]", "[SITTEMP graphics green]", "[SITTEMP graphics blue]");
  for (int w = 1; w <= 4; ++w) {
    // Width w sits at index w - 1, the same offset GetGraphicsPen uses.
    m_manoeuvrePens[size_t(w - 1)] = std::make_unique<CPen>(PS_SOLID, w, m_manoeuvreColour);
    m_situationPens[size_t(w - 1)] = std::make_unique<CPen>(PS_SOLID, w, m_situationColour);
  }
}

// --- the manifest -------------------------------------------------------------------

void CQorGameMap::Serialize(CArchive& ar) {
  CArchive::ClassScope scope(ar, "CQorGameMap");
  // Read into copies: a damaged manifest leaves the record as it was.
  int tileWidth = m_tileWidth, tileHeight = m_tileHeight, tileCount = m_tileCount;
  // The order of the names is the order in the file, for loading and storing alike; the
  // assignments below must keep the same indices.
  std::string names[7] = {m_colourTileName, m_tileMapName,   m_elevationName, m_contourTileName,
                          m_sixthName,      m_aiHelpMapName, m_name};
  ar.Short(tileWidth);
  ar.Short(tileHeight);
  ar.Short(tileCount);
  for (std::string& n : names) ar.String(n);
  // Reached only when every field was read, as a damaged archive throws before this point.
  if (ar.IsLoading()) {
    m_tileWidth = tileWidth;
    m_tileHeight = tileHeight;
    m_tileCount = tileCount;
    m_colourTileName = names[0];
    m_tileMapName = names[1];
    m_elevationName = names[2];
    m_contourTileName = names[3];
    m_sixthName = names[4];
    m_aiHelpMapName = names[5];
    m_name = names[6];
  }
}

// Gives 0 for a file that is not found, does not open or is damaged; only damage brings up a
// message.
int CQorGameMap::LoadFile(const std::string& name) {
  auto& folders = App().GetFolders();
  folders.SetCurrentToData();
  auto path = folders.Resolve(name);
  if (!path) return 0;
  std::FILE* file = std::fopen(path->c_str(), "rb");
  if (file == nullptr) return 0;
  int result = 1;
  try {
    // The archive lives inside the try block, so it is gone before the file under it is closed.
    CArchive ar(file, CArchive::load, qor::Folders::FileNameOf(name));
    Serialize(ar);
  } catch (const qor::ArchiveError& e) {
    ReportDamaged("game map", name, e);
    result = 0;
  }
  std::fclose(file);
  return result;
}

int CQorGameMap::SaveFile(const std::string& name) {
  auto& folders = App().GetFolders();
  folders.SetCurrentToData();
  auto path = folders.Target(name);
  if (!path) return 0;
  std::FILE* file = std::fopen(path->c_str(), "wb");
  if (file == nullptr) return 0;
  int result = 1;
  try {
    CArchive ar(file, CArchive::store, name);
    Serialize(ar);
    // Flushed inside the try block, so that an archive error raised by the flush is caught and
    // turns the result to 0.
    ar.Flush();
  } catch (const qor::ArchiveError&) {
    result = 0;
  }
  // Closing writes out what the C library still buffers, so a full disk may show only here.
  if (std::fclose(file) != 0) result = 0;
  return result;
}

// --- loading the parts ----------------------------------------------------------------

std::unique_ptr<CSpriteSheet> CQorGameMap::LoadSheet(CScreen* screen, const std::string& name) const {
  auto& folders = App().GetFolders();
  folders.SetCurrentToData();
  auto path = folders.Resolve(name);
  if (!path) return nullptr;
  auto sheet = std::make_unique<CSpriteSheet>();
  // The sheet is cut by the manifest's tile size and count, so Serialize must have run first. A
  // failure gives null without a message.
  if (!sheet->LoadSheet(screen, path->c_str(), m_tileWidth, m_tileHeight, m_tileCount)) return nullptr;
  return sheet;
}

void CQorGameMap::CheckTileMapAgainstSheet(CTileMap* map, const CSpriteSheet* sheet,
                                           const std::string& mapName, const std::string& sheetName) const {
  int across = sheet->GetCellWidth() > 0 ? sheet->GetWidth() / m_tileWidth : 0;
  int down = m_tileHeight > 0 ? sheet->GetHeight() / m_tileHeight : 0;
  // The smaller of the stated count and what the picture has room for: a 640 by 480 picture of 32
  // by 32 tiles holds 20 * 15 = 300, but with a stated count of 256 only 256 are usable.
  int held = std::min(m_tileCount, across * down);
  int bad = 0, first = 0;
  for (int32_t& cell : map->m_cells) {
    // These two values are markers and not tile numbers, so they are passed over before the range
    // test.
    if (cell == CTileMap::kEmptyCell || cell == CTileMap::kBlackCell) continue;
    if (cell < 0 || cell >= held) {
      if (bad++ == 0) first = cell;
      // The cell itself is rewritten, so drawing does not ask the sheet for a tile it lacks. The
      // first bad number is kept for the one message that covers them all.
      cell = CTileMap::kBlackCell;
    }
  }
  if (bad > 0) {
    qor::AfxMessageBox("The tile map \"" + mapName + "\" names tile " + std::to_string(first) +
                           ", but the tile sheet \"" + sheetName + "\" holds only " + std::to_string(held) +
                           " tiles.\n" + std::to_string(bad) + " cells are drawn black.",
                       "Warning!", qor::MsgButtons::Ok, qor::MsgIcon::Warning);
  }
}

// Returns 0 with the map's old parts still in place when a needed part fails, because nothing is
// stored before step 6.
int CQorGameMap::LoadParts(CScreen* screen) {
  auto& folders = App().GetFolders();
  // The contour sheet, which the view's first zoom level that shows contour
  // over colour asks for, decoded meanwhile on a thread of its own (the
  // opening forgets it if no level did); the builder reads each sheet when
  // it is shown.
  if (!App().IsBuilder() && !m_contourTileName.empty()) {
    folders.SetCurrentToData();
    if (auto path = folders.Resolve(m_contourTileName))
      qor::PrefetchImage(qor::ResolveImageFile(path->c_str()));
  }

  // 1. The colour tile sheet.
  std::string colourName = m_colourTileName;
  std::unique_ptr<CSpriteSheet> sheet;
  if (!qor::ChooseDataFile(colourName, "bmp", [&](const std::string& name) {
        sheet = LoadSheet(screen, name);
        return sheet != nullptr;
      })) {
    return 0;
  }

  // 2. The tile map over it.
  std::string mapName = m_tileMapName;
  // Declared after the sheet so that an early return destroys the tile map first. The pointer
  // stays good in step 6, where moving the unique_ptr does not move the sheet.
  auto tileMap = std::make_unique<CTileMap>(sheet.get(), screen);
  if (!qor::ChooseDataFile(mapName, "map", [&](const std::string& name) {
        auto path = folders.Resolve(name);
        return path && tileMap->ReadFile(path->c_str());
      })) {
    return 0;
  }
  CheckTileMapAgainstSheet(tileMap.get(), sheet.get(), mapName, colourName);

  // 3. The AI help map.
  std::unique_ptr<CAITerrainArray> aiMap;
  // No name means no AI help map to load, and one already held then stays.
  if (!m_aiHelpMapName.empty() && !LoadAIHelpMapPart(m_aiHelpMapName, aiMap)) return 0;

  // 4. The elevation map; giving up on it leaves a map without elevation.
  std::unique_ptr<CElevationMap> elevation;
  std::string elevationName = m_elevationName;
  if (!elevationName.empty()) {
    elevation = std::make_unique<CElevationMap>();
    try {
      if (!qor::ChooseDataFile(elevationName, "emp",
                               [&](const std::string& name) { return elevation->LoadFile(name) != 0; })) {
        // The name is cleared with the map, so a manifest saved later does not name an elevation
        // map that was given up.
        elevation.reset();
        elevationName.clear();
      }
    } catch (const qor::ArchiveError& e) {
      // A damaged file ends the whole load, unlike giving up the choice, which goes on without
      // elevation.
      ReportDamaged("elevation map", elevationName, e);
      return 0;
    }
  }

  // 5. The map/tile ratio and the tile map's zoom and scroll.
  float ratio = 1.0f;
  if (elevation && tileMap->m_pixelWidth > 0) {
    // Half the elevation width over the picture's width: 1000 units and 2000 pixels give 500 /
    // 2000 = 0.25.
    ratio = float(elevation->m_width) * 0.5f / float(tileMap->m_pixelWidth);
  }
  // The zoom is multiplied, so whatever scale the tile map already had is kept on top of the
  // ratio.
  tileMap->m_scale *= ratio;
  tileMap->m_baseScale = ratio;
  tileMap->SetScroll(0, 0);

  // 6. Everything loaded: it replaces what the map held.
  m_tileMap.reset();
  m_overlaySheet.reset();
  m_tileSheet = std::move(sheet);
  m_tileMap = std::move(tileMap);
  m_colourTileName = colourName;
  m_tileMapName = mapName;
  if (aiMap) {
    m_aiHelpMap = std::move(aiMap);
    m_aiHelpMapName = m_aiHelpMap->GetName();
    m_aiLoaded = true;
  }
  // Assigned even when null: unlike the AI help map, an earlier elevation map does not survive a
  // load without one.
  m_elevation = std::move(elevation);
  m_elevationLoaded = m_elevation != nullptr;
  m_elevationName = elevationName;
  m_ratio = ratio;
  m_screen = screen;
  m_displayMode = kColour;
  if (m_elevationLoaded) {
    m_elevation->GetTerrain()->SetPatternSet(kColour);
    // The look-ups lines of sight use (the terrain areas' index and the
    // ground and cover bound of each cell), built while the map loads so
    // that the first pass of play does not wait for them.
    m_elevation->GetTerrain()->GetIndex();
    m_elevation->SightBound();
  }
  qor::NoteMapPartsChanged();
  return 1;
}

// Hands the new map out through `loaded` instead of storing it, so LoadParts can still fail later
// without having lost the old one. `loaded` is untouched on any failure, and the question is asked
// only when a map is already held.
bool CQorGameMap::LoadAIHelpMapPart(const std::string& name, std::unique_ptr<CAITerrainArray>& loaded) {
  if (m_aiLoaded &&
      qor::AfxMessageBox("This operation will erase the currently loaded AI Help Map.\nDo you wish to "
                         "continue?",
                         "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Warning) != qor::MsgResult::Yes) {
    return false;
  }
  auto fresh = std::make_unique<CAITerrainArray>();
  try {
    if (!fresh->LoadFile(name)) return false;
  } catch (const qor::ArchiveError& e) {
    ReportDamaged("AI Help Map", name, e);
    return false;
  }
  loaded = std::move(fresh);
  return true;
}

int CQorGameMap::LoadAIHelpMap(const std::string& name) {
  std::unique_ptr<CAITerrainArray> loaded;
  if (!LoadAIHelpMapPart(name, loaded)) return 0;
  m_aiHelpMap = std::move(loaded);
  m_aiHelpMapName = m_aiHelpMap->GetName();
  m_aiLoaded = true;
  qor::NoteMapPartsChanged();
  return 1;
}

// Returns 1 only when the mode has changed; asking for the mode already shown gives 0, the same as
// a failure.
int CQorGameMap::SetDisplayMode(int mode, CScreen* screen) {
  App().GetFolders().SetCurrentToData();
  if (mode == m_displayMode) return 0;
  if (!m_tileMap || mode < kColour || mode > kContourOverColour) return 0;
  // The builder asks for another sheet while one does not load; the game
  // keeps the picture it has.
  const bool asking = App().IsBuilder();
  // Contour alone uses the contour sheet as its base; both other modes lie on the colour sheet.
  std::string sheetName = mode == kContour ? m_contourTileName : m_colourTileName;
  // The zoom levels switch between the colour picture and contour over
  // colour, and the game does not rewrite its map's pictures while it
  // plays: a sheet the map holds already from the same file serves as it
  // is rather than being read again (the builder reads each anew).
  auto holds = [&](const CSpriteSheet* held, const std::string& name) {
    if (asking || held == nullptr) return false;
    auto path = App().GetFolders().Resolve(name);
    return path && held->GetImageName() == path->string();
  };
  const bool keepSheet = holds(m_tileSheet.get(), sheetName);
  std::unique_ptr<CSpriteSheet> sheet;
  if (!keepSheet) {
    sheet = asking ? LoadSheetAsking(screen, sheetName) : LoadSheet(screen, sheetName);
    if (!sheet) return 0;
  }
  // The colour sheet of contour over colour is taken even when its contour
  // sheet is then given up.
  auto takeSheet = [&] {
    if (sheet) {
      // The tile map must be pointed at the new sheet first, since the next line frees the old
      // one.
      m_tileMap->SetTileSheet(sheet.get());
      m_tileSheet = std::move(sheet);
    }
    (mode == kContour ? m_contourTileName : m_colourTileName) = sheetName;
  };
  std::unique_ptr<CSpriteSheet> overlay;
  bool keepOverlay = false;
  if (mode == kContourOverColour) {
    std::string overlayName = m_contourTileName;
    if (asking) {
      takeSheet();
      overlay = LoadSheetAsking(screen, overlayName);
    } else if (holds(m_overlaySheet.get(), overlayName)) {
      keepOverlay = true;
    } else {
      overlay = LoadSheet(screen, overlayName);
    }
    // In the game nothing has been taken yet at this point, so a missing overlay leaves the
    // picture and its mode untouched.
    if (!overlay && !keepOverlay) {
      if (asking) {
        // What is shown now is the colour picture.
        m_displayMode = kColour;
        if (m_elevationLoaded) m_elevation->GetTerrain()->SetPatternSet(kColour);
        qor::NoteMapPartsChanged();
      }
      return 0;
    }
    m_contourTileName = overlayName;
    const qor::Settings& s = App().GetSettings();
    COLORREF key = RGB(s.GetInt("[contour map background red]"), s.GetInt("[contour map background green]"),
                       s.GetInt("[contour map background blue]"));
    CSpriteSheet* keyed = keepOverlay ? m_overlaySheet.get() : overlay.get();
    // The contour sheet's background becomes see-through so the colour tiles show beneath it. A
    // kept overlay gets its key again as well, from the settings as they are now.
    keyed->SetColorKey(MatchSurfaceColor(keyed, key));
  }
  // After the builder's early take both conditions are false, so the sheet is not taken twice.
  if (sheet || keepSheet) takeSheet();
  // An overlay is not released on leaving contour over colour, which lets `holds` find it when
  // that mode returns.
  if (overlay) m_overlaySheet = std::move(overlay);
  m_displayMode = mode;
  if (m_elevationLoaded) m_elevation->GetTerrain()->SetPatternSet(mode);
  qor::NoteMapPartsChanged();
  return 1;
}

// --- pens ---------------------------------------------------------------------------

CPen* CQorGameMap::GetPen(int index) const {
  // An index outside the table gives null, so callers must be ready for it.
  return index >= 0 && index < kFixedPenCount ? m_pens[size_t(index)].get() : nullptr;
}

CPen* CQorGameMap::GetOverlayPen(int index) const {
  if (index != 0 && index != 1) return nullptr;
  int appearance = m_elevationLoaded ? m_elevation->m_appearance : 0;
  // Over the colour picture, appearances 2 to 4 get black and grey lines; everything else, contour
  // alone included, gets green.
  bool dark =
      (m_displayMode == kColour || m_displayMode == kContourOverColour) && appearance >= 2 && appearance <= 4;
  if (dark) return GetPen(index == 0 ? kPenHeavyBlack : kPenLightGrey);
  return GetPen(index == 0 ? kPenHeavyGreen : kPenLightGreen);
}

CPen* CQorGameMap::GetGraphicsPen(int width, int sideFlag) const {
  // Widths outside the set take the nearest pen: 0 gives width 1 and 9 gives width 4.
  size_t i = size_t(std::clamp(width, 1, 4) - 1);
  // Any flag other than 0 selects the situation pens, not just 1.
  return sideFlag == 0 ? m_manoeuvrePens[i].get() : m_situationPens[i].get();
}

uint32_t CQorGameMap::GetGraphicsColor(int sideFlag) const {
  return sideFlag == 0 ? m_manoeuvreColour : m_situationColour;
}

void CQorGameMap::ApplySyncMessage(qor::MapSyncMessage* message, int size) {
  // The size is tested before the message is used, so a short one is dropped without touching the
  // map.
  if (message == nullptr || size < 36) return;
  message->ApplyTo(this, 0);
}
