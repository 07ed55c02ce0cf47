// The game map's view side: zoom, scroll, the conversions between map-bitmap
// and view pixels, the status-bar text and drawing.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/app_services.h"
#include "common/geometry.h"
#include "display/bitmap_image.h"
#include "display/draw_clip.h"
#include "display/safe_dc.h"
#include "display/screen.h"
#include "display/sprite_sheet.h"
#include "display/surface.h"
#include "display/tile_map.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"

// --- zoom and scroll ------------------------------------------------------------------

int CQorGameMap::Zoom(int step, int* limit) {
  // A caller with no interest in the limit may pass null; the writes below then land in `dummy`.
  int dummy = 0;
  if (limit == nullptr) limit = &dummy;
  *limit = 0;
  if (!m_tileMap) return 1;
  // This is a reference, so each assignment changes the tile map's scale at once. The scale is the
  // zoom factor times `m_ratio`, which is why the bounds 0.25 and 8 are multiplied by it.
  float& zoom = m_tileMap->m_scale;
  const float r = m_ratio;
  // Three steps are commands: 99 jumps to the largest zoom, -99 to the smallest and -88 to factor
  // 1. Otherwise 1 or more doubles the zoom, while 0 or less halves it.
  if (step == 99) {
    zoom = 8.0f * r;
    *limit = 1;
  } else if (step == -99) {
    zoom = 0.25f * r;
    *limit = -1;
  } else if (step == -88) {
    zoom = 1.0f * r;
  } else {
    // Landing exactly on a bound reports the limit as well. With a ratio of 2, a scale of 8
    // doubles to 16, which equals 8 * 2, so `*limit` becomes 1.
    zoom = step >= 1 ? zoom * 2.0f : zoom * 0.5f;
    if (zoom <= 0.25f * r) {
      zoom = 0.25f * r;
      *limit = -1;
    } else if (zoom >= 8.0f * r) {
      zoom = 8.0f * r;
      *limit = 1;
    }
  }
  return 1;
}

float CQorGameMap::GetZoomFactor() const { return m_tileMap ? m_tileMap->m_scale / m_ratio : 1.0f; }

void CQorGameMap::ScrollToMapPixel(int px, int py) {
  if (!m_tileMap) return;
  // The tile map scrolls in its own pixels: with a ratio of 2, map pixel 300 becomes scroll 150.
  // GetScrollOriginX and GetScrollOriginY multiply by the ratio to get back.
  m_tileMap->SetScroll(static_cast<int>(float(px) / m_ratio), static_cast<int>(float(py) / m_ratio));
}

void CQorGameMap::CentreOnMapPixel(int px, int py) {
  float z = GetZoomFactor();
  // Half the view, in map pixels, is taken off each way: a view 800 wide at zoom 2 shows 400 map
  // pixels, so the left edge goes 200 before `px`.
  ScrollToMapPixel(px - static_cast<int>(float(GetViewWidth()) / (2.0f * z)),
                   py - static_cast<int>(float(GetViewHeight()) / (2.0f * z)));
}

// --- conversions ------------------------------------------------------------------------

int CQorGameMap::GetScrollOriginX() const {
  // -99 stands for no origin; an empty tile map name gives it even when a tile map is present.
  if (m_tileMapName.empty() || !m_tileMap) return -99;
  return static_cast<int>(float(m_tileMap->m_scrollX) * m_ratio);
}

int CQorGameMap::GetScrollOriginY() const {
  if (m_tileMapName.empty() || !m_tileMap) return -99;
  return static_cast<int>(float(m_tileMap->m_scrollY) * m_ratio);
}

int CQorGameMap::GetMapRect(CRect* out) const {
  if (!m_tileMap || !m_tileMap->HasCells()) return 0;
  *out = {0, 0, static_cast<int>(float(m_tileMap->m_pixelWidth) * m_ratio),
          static_cast<int>(float(m_tileMap->m_pixelHeight) * m_ratio)};
  return 1;
}

bool CQorGameMap::GetMapExtent(float* w, float* h) const {
  // The elevation data decides the size when loaded; otherwise it is derived from the tile map at
  // two map units per map-bitmap pixel. When neither is there, `*w` and `*h` are left untouched.
  if (m_elevationLoaded) {
    *w = float(m_elevation->m_width);
    *h = float(m_elevation->m_height);
    return true;
  }
  if (m_tileMap && m_tileMap->HasCells()) {
    *w = 2.0f * float(m_tileMap->m_pixelWidth) * m_ratio;
    *h = 2.0f * float(m_tileMap->m_pixelHeight) * m_ratio;
    return true;
  }
  return false;
}

void CQorGameMap::MapPixelToView(int px, int py, int* vx, int* vy) const {
  float z = GetZoomFactor();
  // With origin 100 and zoom 2, map pixel 150 lies (150 - 100) * 2 = 100 view pixels in. The
  // subtraction is done in double so that extreme coordinates cannot overflow an int.
  int ox = GetScrollOriginX(), oy = GetScrollOriginY();
  // Points far off the map (damaged files) saturate instead of overflowing.
  *vx = qor::ToViewCoord(float(double(px) - ox) * z + 0.5f);
  *vy = qor::ToViewCoord(float(double(py) - oy) * z + 0.5f);
}

void CQorGameMap::ViewToMapPixel(int vx, int vy, int* px, int* py) const {
  float z = GetZoomFactor();
  // Points far off the map saturate instead of overflowing.
  *px = qor::TruncToInt(double(GetScrollOriginX()) + qor::TruncToInt(float(vx) / z + 0.5f));
  *py = qor::TruncToInt(double(GetScrollOriginY()) + qor::TruncToInt(float(vy) / z + 0.5f));
}

void CQorGameMap::GetVisibleMapRect(CRect* out) const {
  float z = GetZoomFactor();
  int ox = GetScrollOriginX(), oy = GetScrollOriginY();
  *out = {ox, oy, ox + static_cast<int>(float(GetViewWidth()) / z + 0.5f),
          oy + static_cast<int>(float(GetViewHeight()) / z + 0.5f)};
}

std::string CQorGameMap::MapPositionText(int px, int py) const {
  if (!m_elevationLoaded) return "";
  float x = 0, y = 0;
  m_elevation->PixelToMap(px, py, &x, &y);
  std::string text = m_elevation->GridReferenceText(x, y);
  // Off the map there is no altitude or terrain name to add, so the text ends here, before either
  // is looked up.
  if (text == "Off of map") return text;
  text += "       ALT  " + std::to_string(m_elevation->ElevationAt(x, y));
  std::string name = m_elevation->GetTerrain()->GetTerrainNameAt(x, y);
  if (!name.empty()) text += "       " + name;
  return text;
}

// --- the canvas -------------------------------------------------------------------------

int CQorGameMap::GetViewWidth() const {
  if (m_tileMap) return m_tileMap->m_screenWidth;
  return m_screen ? m_screen->GetWidth() : 0;
}

int CQorGameMap::GetViewHeight() const {
  if (m_tileMap) return m_tileMap->m_screenHeight;
  return m_screen ? m_screen->GetHeight() : 0;
}

CDC* CQorGameMap::GetBackBufferDC() {
  // While Draw runs, `m_target` sends everything that asks for a context to the surface being
  // drawn; at other times the screen's back buffer serves. The result may be null.
  if (m_target) return m_target->GetDC();
  return m_screen ? m_screen->GetBackBufferDC() : nullptr;
}

// The release goes by `m_target`, not by `dc`, so a context must be given back before `m_target`
// changes.
void CQorGameMap::ReleaseBackBufferDC(CDC* dc) {
  if (dc == nullptr) return;
  if (m_target) {
    m_target->ReleaseDC();
  } else if (m_screen) {
    m_screen->ReleaseBackBufferDC();
  }
}

// --- drawing ------------------------------------------------------------------------------

void CQorGameMap::Draw(CSurface* target, int flags) { Draw(target, flags, nullptr); }

// Draws in layers, from the tiles up to the grid. The result is false only when `tilesDrawn`
// refuses to go on; having nothing to draw counts as true.
bool CQorGameMap::Draw(CSurface* target, int flags, const std::function<bool(CSurface&)>& tilesDrawn) {
  if (!m_tileMap || target == nullptr) return true;
  // Set for the length of this call, so that the layers calling back into the map reach this
  // surface; both exits below clear it.
  m_target = target;
  // The terrain's patterns are laid from the map's corner, so that they
  // keep to the ground as the view scrolls.
  const double corner = -double(GetZoomFactor());
  // Folds an origin into 0 to 7, the 8-pixel repeat of a pattern. At zoom 1 and scroll 13 the
  // corner is -13, and -13 + 16 gives 3. Flooring keeps negative values in range where a plain
  // remainder would not.
  auto onPattern = [](double v) {
    const double f = std::floor(v);
    const double r = f - 8.0 * std::floor(f / 8.0);
    return std::isfinite(r) ? static_cast<int>(r) : 0;
  };
  const qor::ScopedPatternOrigin patterns(target->GetImage(), CPoint{onPattern(corner * GetScrollOriginX()),
                                                                     onPattern(corner * GetScrollOriginY())});
  auto drawTiles = [&](bool keyed) {
    const qor::BitmapImage* image = target->GetImage();
    if (m_tileMap->m_scale == 1.0f) {
      m_tileMap->DrawUnscaled(target, keyed);
    } else if (image && image->Width() == m_tileMap->m_screenWidth &&
               image->Height() == m_tileMap->m_screenHeight) {
      m_tileMap->DrawScaledWhole(target, keyed);
    } else {
      m_tileMap->DrawScaled(target, keyed);
    }
  };
  drawTiles(false);
  if (tilesDrawn && !tilesDrawn(*target)) {
    m_target = nullptr;
    return false;
  }
  // The builder shows the terrain under the contour lines.
  bool terrainFirst = qor::HasApp() && qor::App().IsBuilder();
  if (terrainFirst && m_elevationLoaded) m_elevation->GetTerrain()->Draw(this);
  if (m_displayMode == kContourOverColour && m_overlaySheet) {
    // The overlay borrows the same tile map, so the ordinary sheet must go back afterwards or the
    // next draw would start with the overlay's tiles.
    m_tileMap->SetTileSheet(m_overlaySheet.get());
    drawTiles(true);
    m_tileMap->SetTileSheet(m_tileSheet.get());
  }
  if (!terrainFirst && m_elevationLoaded) m_elevation->GetTerrain()->Draw(this);
  // `terrainFirst` is true only when an app exists, so it must stand before the call to
  // `qor::App()`.
  if ((flags & kDrawAIHelpMap) && terrainFirst && m_aiLoaded && m_aiHelpMap &&
      !qor::App().State().hideAIHelpMap) {
    m_aiHelpMap->Draw(this);
  }
  if (flags & kDrawGrid) DrawGrid();
  m_target = nullptr;
  return true;
}

CSurface* CQorGameMap::GetDrawSurface() const {
  if (m_target) return m_target;
  return m_screen ? m_screen->GetBackBuffer() : nullptr;
}

void CQorGameMap::DrawGrid() {
  if (!m_elevationLoaded) return;
  if (m_displayMode != kColour && qor::App().GetSettings().GetBool("[no contour grid lines]", false)) return;
  m_elevation->DrawGrid(this);
}

bool CQorGameMap::FanMeetsView(float x, float y, int range) const {
  if (!m_elevationLoaded || !m_tileMap) return false;
  int px1, py1, px2, py2, vx1, vy1, vx2, vy2;
  // The box reaches twice the range each way: x = 1000 with range 300 spans 400 to 1600. Map y
  // grows upwards and pixel y downwards, so the top left corner takes the larger y.
  m_elevation->MapToPixel(x - 2.0f * float(range), y + 2.0f * float(range), &px1, &py1);
  m_elevation->MapToPixel(x + 2.0f * float(range), y - 2.0f * float(range), &px2, &py2);
  MapPixelToView(px1, py1, &vx1, &vy1);
  MapPixelToView(px2, py2, &vx2, &vy2);
  int left = std::max(vx1, 0), top = std::max(vy1, 0);
  int right = std::min(vx2, GetViewWidth()), bottom = std::min(vy2, GetViewHeight());
  // The comparisons are strict, so a box that merely touches the view's edge does not count.
  return left < right && top < bottom;
}

void CQorGameMap::DrawSightFan(float x, float y, int range, int observerElevation) {
  if (FanMeetsView(x, y, range)) m_elevation->DrawSightFan(this, x, y, range, observerElevation);
}

void CQorGameMap::DrawSectorSightFan(float x, float y, int range, int observerElevation, int rightLimit,
                                     int leftLimit, int rayLength) {
  if (FanMeetsView(x, y, range)) {
    m_elevation->DrawSectorSightFan(this, x, y, range, observerElevation, rightLimit, leftLimit, rayLength);
  }
}
