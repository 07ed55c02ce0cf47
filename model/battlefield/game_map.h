#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/battlefield/map_canvas.h"

class CAITerrain;
class CAITerrainArray;
class CAITerrainRegion;
class CAITerrainRoute;
class CAITerrainSBF;
class CElevationMap;
class CObstacle;
class CPen;
class CScreen;
class CSpriteSheet;
class CSurface;
class CTerrain;
class CTileMap;
class CQorGameMap;
class CBitmap;
class CDC;

namespace qor {

class MapObstacles;

// A state-synchronisation message addressed to the map; the multiplayer
// messages implement it.
class MapSyncMessage {
 public:
  virtual ~MapSyncMessage() = default;
  virtual void ApplyTo(CQorGameMap* map, int flag) = 0;
};

// What the path test found: the entry point, the route to follow and where
// on it. A crossing route made by the obstacles is owned here; a route of
// the AI help map is only pointed at.
struct PathObstruction {
  float x = -99.0f;
  float y = -99.0f;
  CAITerrainRoute* route = nullptr;
  std::unique_ptr<CAITerrainRoute> crossingRoute;
  int index = 0;
  int flag = 0;

  PathObstruction();
  ~PathObstruction();
};

}  // namespace qor

// The scenario's map: the tile pictures, the tile map that lays them out,
// the elevation map with its terrain and the AI help map, and the
// conversions between map positions, map-bitmap pixels and view pixels.
class CQorGameMap : public CObject, public qor::MapCanvas {
  QOR_DECLARE_SERIAL(CQorGameMap)
 public:
  enum DisplayMode { kColour = 0, kContour = 1, kContourOverColour = 2 };
  // Draw flags.
  static constexpr int kDrawGrid = 1;
  static constexpr int kDrawAIHelpMap = 2;

  CQorGameMap();
  ~CQorGameMap() override;
  CQorGameMap(const CQorGameMap&) = delete;
  CQorGameMap& operator=(const CQorGameMap&) = delete;

  // The manifest: the tile layout and the part names.
  void Serialize(CArchive& ar) override;
  // Reads the manifest from the data folder; 0 when it does not open, and 0
  // after a message when it is damaged (the map then keeps what it had).
  int LoadFile(const std::string& name);
  // Opens a map by name for a fresh map object: the manifest found through
  // the data-file chooser (a "*.gmp" dialog while the name is empty or does
  // not open; Cancel gives up), then its parts loaded for the screen. 0
  // when given up or a part did not load.
  int LoadFromFile(const std::string& name, CScreen* screen);
  // Writes the manifest into the data folder; 0 when it cannot be written.
  int SaveFile(const std::string& name);
  // Map > Save (`ask` 0) and Save As (1): a ".gmp" name is asked for first
  // when `ask` is set or the map has none; then the elevation map and the
  // AI help map are written under their own names (their names copied into
  // the manifest) and the manifest last, through the data-file writer.
  // False when a dialog is cancelled or a part is not written; nothing is
  // written when the first dialog is cancelled.
  bool SaveAs(int ask);

  // --- the builder's operations -------------------------------------------------
  // LoadFromFile with the application's display, once it exists (false
  // before).
  bool LoadWithDisplay(const std::string& name);
  // Map > Edit: the Edit Game Map dialog, then every changed part loaded
  // (asking again while one does not) and taken. True when confirmed and
  // everything changed was taken.
  bool EditParts(CScreen* display);
  // Save under the map's own name: the parts first, the manifest last; a
  // name that cannot be used goes to Save As.
  bool Save();
  // Map > New > Export Map: the tiles as the tile map lays them out, the
  // terrain drawn over them, written as an uncompressed 24-bit ".bmp"
  // chosen in a save dialog. Always 0.
  int ExportMap(CDC* dc);
  // The export's picture into a bitmap selected into dc (a memory
  // context); false when the sheet file is not given or does not read.
  bool ComposeMapPicture(CDC* dc, CBitmap* bitmap);
  // Map > AI Help Map commands.
  CAITerrainArray* NewAIHelpMap();
  bool OpenAIHelpMap();
  bool SaveAIHelpMap(bool ask);
  // kind 0: impassable cells, 1: support-by-fire positions.
  bool AutoGenerateAIHelpMap(int kind);

  // --- parts ------------------------------------------------------------------
  // Loads the tile sheet, tile map, AI help map and elevation map the
  // manifest names, asking for a file while one cannot be found. 1 on
  // success; 0 when the user gives up on a required part, refuses to replace
  // the AI help map, or a part is damaged (after a message). On 0 the map
  // holds the parts it had before.
  int LoadParts(CScreen* screen);
  int LoadAIHelpMap(const std::string& name);
  // 1 when the mode changed; 0 for the same mode or a sheet that does not
  // load (the old picture stays).
  int SetDisplayMode(int mode, CScreen* screen);
  int GetDisplayMode() const { return m_displayMode; }

  // --- zoom, scroll and conversions ----------------------------------------------
  // Steps: 99 largest, -99 smallest, -88 actual size, 1 or more doubles,
  // anything else halves. *limit is 1 at the largest, -1 at the smallest zoom.
  int Zoom(int step, int* limit);
  // View pixels per map-bitmap pixel.
  float GetZoomFactor() const override;
  // Scrolls so that the map-bitmap pixel lies at the view's top left
  // (clamped to the map).
  void ScrollToMapPixel(int px, int py);
  void CentreOnMapPixel(int px, int py);
  int GetMapRect(CRect* out) const;
  // The map's extent in map units, for keeping placed objects on it: the
  // elevation map's size, else the tile map's (twice its pixels times the
  // map/tile ratio); false when the map has neither.
  bool GetMapExtent(float* w, float* h) const;
  void MapPixelToView(int px, int py, int* vx, int* vy) const override;
  void ViewToMapPixel(int vx, int vy, int* px, int* py) const;
  int GetScrollOriginX() const;
  int GetScrollOriginY() const;
  void GetVisibleMapRect(CRect* out) const;
  std::string MapPositionText(int px, int py) const;

  // --- drawing ---------------------------------------------------------------
  // In the builder, kDrawAIHelpMap also draws the AI help map (unless the
  // application hides it); the game never draws it.
  void Draw(CSurface* target, int flags);
  // The same, asking `tilesDrawn` once the tile picture underneath all else
  // is on the target; drawing stops there (false returned) when it answers
  // false.
  bool Draw(CSurface* target, int flags, const std::function<bool(CSurface&)>& tilesDrawn);
  void DrawGrid();
  // The surface being drawn on: Draw's target while it runs, otherwise the
  // display's back buffer; null when there is none.
  CSurface* GetDrawSurface() const;
  void DrawSightFan(float x, float y, int range, int observerElevation);
  void DrawSectorSightFan(float x, float y, int range, int observerElevation, int rightLimit, int leftLimit,
                          int rayLength);
  // 0 the heavy, 1 the light pen of the overlay pair; null otherwise.
  CPen* GetOverlayPen(int index) const;
  CPen* GetGraphicsPen(int width, int sideFlag) const;
  uint32_t GetGraphicsColor(int sideFlag) const;
  CPen* GetPen(int index) const;  // the fixed pens, in the order of kPen...

  // The map canvas the ground draws on.
  // The loaded elevation map; null for none. The rest of the system reaches
  // it here too.
  CElevationMap* GetElevationMap() const override { return m_elevationLoaded ? m_elevation.get() : nullptr; }
  int GetViewWidth() const override;
  int GetViewHeight() const override;
  CDC* GetBackBufferDC() override;
  void ReleaseBackBufferDC(CDC* dc) override;

  // --- movement tests ----------------------------------------------------------
  int IsPositionBlocked(float x, float y, qor::MapObstacles* obstacles, int moverClass, int obstacleArgA,
                        int obstacleArgB);
  int FindCorridorObstruction(qor::MapObstacles* obstacles, float x1, float y1, float x2, float y2, float* hx,
                              float* hy, float width, float extension, int moverClass, int obstacleArgA,
                              CAITerrain** aiFound, CObstacle** obstacleFound, int* regionFlag,
                              int obstacleArgB, CTerrain** areaFound, int skipAIHelpMap);
  int FindPathObstruction(qor::MapObstacles* obstacles, float x, float y, int unusedA, int unusedB,
                          float heading, int moverClass, int side, CAITerrainRegion* region, CTerrain* area,
                          CObstacle* obstacle, qor::PathObstruction* out, int longSearch);

  // Support-by-fire positions of the AI help map; the help map keeps them.
  std::vector<CAITerrainSBF*> SelectSBFPositionsFacingTarget(float x, float y, float radius, float targetX,
                                                             float targetY) const;
  std::vector<CAITerrainSBF*> SelectSBFPositionsInSector(float x, float y, float fromBearing, float toBearing,
                                                         float minDistance, float maxDistance) const;
  std::vector<CAITerrainSBF*> SelectSBFPositionsFacingDirection(float x, float y, float radius, float heading,
                                                                int bosMask) const;

  // Messages of 36 bytes and more apply themselves to the map.
  void ApplySyncMessage(qor::MapSyncMessage* message, int size);

  // --- parts, for the rest of the system ---------------------------------------
  CAITerrainArray* GetAIHelpMap() const { return m_aiLoaded ? m_aiHelpMap.get() : nullptr; }
  CTileMap* GetTileMap() const { return m_tileMap.get(); }
  CSpriteSheet* GetTileSheet() const { return m_tileSheet.get(); }
  float GetMapTileRatio() const { return m_ratio; }

  // The stored manifest.
  int m_tileWidth = 0;
  int m_tileHeight = 0;
  int m_tileCount = 0;
  std::string m_name = "*.gmp";
  std::string m_colourTileName;
  std::string m_tileMapName;
  std::string m_elevationName;
  std::string m_contourTileName;
  std::string m_sixthName;  // carried, never used
  std::string m_aiHelpMapName;

  enum FixedPen {
    kPenHeavyRed,
    kPenLightRed,
    kPenHeavyBlack,
    kPenLightGrey,
    kPenHeavyGreen,
    kPenLightGreen,
    kPenHeavyNavy,
    kPenLightBlue,
    kPenThinYellow,
    kPenLightBlue2,
    kPenPaleYellow2,
    kPenWhite1,
    kPenYellow2,
    kPenRed2,
    kFixedPenCount
  };

 private:
  // A tile sheet from the data folder; null when it does not load.
  std::unique_ptr<CSpriteSheet> LoadSheet(CScreen* screen, const std::string& name) const;
  // The builder's form: while the named sheet does not load, Change Tile
  // Size and an open dialog ask for another; `name` then holds the name
  // that loaded. Null on Cancel.
  std::unique_ptr<CSpriteSheet> LoadSheetAsking(CScreen* screen, std::string& name) const;
  // The parts' save and the manifest under the own name (which must be
  // usable); false when a part was not written.
  bool WriteWithParts();
  // Cells naming tiles the sheet does not hold are reported once and drawn
  // black.
  void CheckTileMapAgainstSheet(CTileMap* map, const CSpriteSheet* sheet, const std::string& mapName,
                                const std::string& sheetName) const;
  void CreatePens();
  // Asks before replacing a loaded help map, then reads `name` into a fresh
  // array; false when the user declines or gives up, or the file is damaged
  // (after a message).
  bool LoadAIHelpMapPart(const std::string& name, std::unique_ptr<CAITerrainArray>& loaded);
  // The square of twice the range around the observer meets the view.
  bool FanMeetsView(float x, float y, int range) const;

  std::unique_ptr<CTileMap> m_tileMap;
  std::unique_ptr<CSpriteSheet> m_tileSheet;
  std::unique_ptr<CSpriteSheet> m_overlaySheet;
  std::unique_ptr<CElevationMap> m_elevation;
  bool m_elevationLoaded = false;
  std::unique_ptr<CAITerrainArray> m_aiHelpMap;
  bool m_aiLoaded = false;
  int m_displayMode = kColour;
  float m_ratio = 1.0f;

  CScreen* m_screen = nullptr;   // the display the parts were loaded for
  CSurface* m_target = nullptr;  // the surface being drawn on, during Draw

  std::array<std::unique_ptr<CPen>, kFixedPenCount> m_pens;
  std::array<std::unique_ptr<CPen>, 4> m_manoeuvrePens;
  std::array<std::unique_ptr<CPen>, 4> m_situationPens;
  uint32_t m_manoeuvreColour = 0;
  uint32_t m_situationColour = 0;
};
