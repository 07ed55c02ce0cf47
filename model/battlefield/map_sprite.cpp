#include "model/battlefield/map_sprite.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "display/bitmap_image.h"
#include "display/dc.h"
#include "display/gdi_objects.h"
#include "display/sprite.h"
#include "display/tile_map.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"

namespace qor {

bool CanPlaceOnMap(const CQorGameMap* map) {
  return map != nullptr && map->GetElevationMap() != nullptr && map->GetTileMap() != nullptr;
}

bool MapPointToPixel(const CQorGameMap* map, float x, float y, int* px, int* py) {
  if (!CanPlaceOnMap(map)) return false;
  map->GetElevationMap()->MapToPixel(x, y, px, py);
  return true;
}

bool MapPointToView(const CQorGameMap* map, float x, float y, int* vx, int* vy) {
  int px = 0, py = 0;
  if (!MapPointToPixel(map, x, y, &px, &py)) return false;
  map->MapPixelToView(px, py, vx, vy);
  return true;
}

bool PlaceSpriteAtMapPoint(CSprite& sprite, const CQorGameMap* map, float x, float y) {
  int px = 0, py = 0;
  if (!MapPointToPixel(map, x, y, &px, &py)) return false;
  sprite.PlaceAtMapPoint(&px, &py, map->GetTileMap());
  return true;
}

bool SpriteMeetsView(const CSprite& sprite, const CQorGameMap* map) {
  if (map == nullptr || sprite.GetSheet() == nullptr) return false;
  const int w = sprite.GetScaledWidth();
  const int h = sprite.GetScaledHeight();
  return w > 0 && h > 0 && sprite.m_x < map->GetViewWidth() && sprite.m_y < map->GetViewHeight() &&
         sprite.m_x + w > 0 && sprite.m_y + h > 0;
}

bool DrawPlacedSprite(CSprite& sprite, CQorGameMap* map) {
  if (!SpriteMeetsView(sprite, map)) return false;
  CSurface* target = map->GetDrawSurface();
  return target != nullptr && sprite.Draw(target) == DD_OK;
}

bool DrawSpriteAtMapPoint(CSprite& sprite, CQorGameMap* map, float x, float y) {
  return PlaceSpriteAtMapPoint(sprite, map, x, y) && DrawPlacedSprite(sprite, map);
}

void DrawLinePair(CDC* dc, CPen* heavy, CPen* light, int x1, int y1, int x2, int y2) {
  if (dc == nullptr) return;
  CPen* old = dc->GetCurrentPen();
  for (CPen* pen : {heavy, light}) {
    if (pen == nullptr) continue;
    dc->SelectObject(pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
  }
  if (old != nullptr) dc->SelectObject(old);
}

namespace {

void PaintEllipsePair(CDC* dc, CPen* heavy, CPen* light, int left, int top, int right, int bottom);

// The pixels an ellipse pair of one size and two solid pens writes, drawn
// once: a frame draws the same small rings (every dug-in unit's) thousands
// of times, and stroking each with the painter costs far more than copying
// its few pixels. The pixels are those the painter writes, at whole-pixel
// offsets the same anywhere.
struct PenKey {
  int width = -1;  // -1: no pen
  COLORREF color = 0;
  auto operator<=>(const PenKey&) const = default;
};

struct StampKey {
  int width = 0, height = 0;
  PenKey heavy, light;
  auto operator<=>(const StampKey&) const = default;
};

struct Stamp {
  int margin = 0;  // the stamp's corner lies this far up and left of the box's
  int width = 0, height = 0;
  struct Dot {
    int offset;  // row * width + column within the stamp
    uint32_t pixel;
  };
  std::vector<Dot> dots;  // the pixels written, row by row
  bool made = false;
};

constexpr int kMaxStampSide = 64;
constexpr size_t kMaxStamps = 64;

bool SolidPen(const CPen* pen, PenKey* key) {
  if (pen == nullptr) return true;
  if (pen->GetStyle() != PS_SOLID) return false;
  key->width = pen->GetWidth();
  key->color = pen->GetColor();
  return true;
}

// Draws the pair on black and on white: a pixel written is one that left
// either background, its colour what it holds where it did.
Stamp MakeStamp(const StampKey& key, CPen* heavy, CPen* light) {
  Stamp stamp;
  stamp.margin = 2 * std::max({1, key.heavy.width, key.light.width}) + 4;
  stamp.width = key.width + 2 * stamp.margin;
  stamp.height = key.height + 2 * stamp.margin;
  const size_t count = static_cast<size_t>(stamp.width) * stamp.height;
  std::vector<uint32_t> onBlack, onWhite;
  for (uint32_t background : {0xFF000000u, 0xFFFFFFFFu}) {
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(nullptr, stamp.width, stamp.height)) return {};
    bitmap.GetImage()->Fill(background);
    {
      CDC dc;
      if (!dc.CreateCompatibleDC(nullptr) || !dc.SelectObject(&bitmap)) return {};
      PaintEllipsePair(&dc, heavy, light, stamp.margin, stamp.margin, stamp.margin + key.width,
                       stamp.margin + key.height);
    }
    const uint32_t* data = static_cast<const qor::BitmapImage*>(bitmap.GetImage())->Data();
    (background == 0xFF000000u ? onBlack : onWhite).assign(data, data + count);
  }
  for (size_t i = 0; i < count; ++i) {
    if (onBlack[i] != 0xFF000000u || onWhite[i] != 0xFFFFFFFFu)
      stamp.dots.push_back({static_cast<int>(i), onBlack[i] != 0xFF000000u ? onBlack[i] : onWhite[i]});
  }
  stamp.made = true;
  return stamp;
}

// Copies the kept pixels of the pair into the context's picture; false
// (nothing drawn) where only the painter draws it as it would.
bool StampEllipsePair(CDC* dc, CPen* heavy, CPen* light, int left, int top, int right, int bottom) {
  StampKey key;
  key.width = std::abs(right - left);
  key.height = std::abs(bottom - top);
  if (key.width == 0 || key.height == 0 || key.width > kMaxStampSide || key.height > kMaxStampSide)
    return false;
  constexpr int kFar = 1 << 24;
  if (std::abs(left) > kFar || std::abs(top) > kFar || std::abs(right) > kFar || std::abs(bottom) > kFar)
    return false;
  if (!SolidPen(heavy, &key.heavy) || !SolidPen(light, &key.light)) return false;
  if (dc->IsPathOpen() || dc->GetROP2() != R2_COPYPEN || dc->GetCurrentPen() == nullptr ||
      dc->GetCurrentBrush() == nullptr)
    return false;
  BitmapImage* image = dc->GetTargetImage();
  if (image == nullptr || image->IsNull()) return false;
  static std::mutex mutex;
  static std::map<StampKey, Stamp> stamps;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = stamps.find(key);
  if (found == stamps.end()) {
    if (stamps.size() >= kMaxStamps) stamps.clear();
    found = stamps.emplace(key, MakeStamp(key, heavy, light)).first;
  }
  const Stamp& stamp = found->second;
  if (!stamp.made) return false;
  const int x0 = std::min(left, right) - stamp.margin;
  const int y0 = std::min(top, bottom) - stamp.margin;
  const int x2 = x0 + stamp.width, y2 = y0 + stamp.height;
  // Nothing of a ring wholly outside is drawn; one across an edge the
  // painter clips its own way, so it draws that one.
  if (x2 <= 0 || y2 <= 0 || x0 >= image->Width() || y0 >= image->Height()) return true;
  if (x0 < 0 || y0 < 0 || x2 > image->Width() || y2 > image->Height()) return false;
  uint32_t* corner = image->DataWithin(CRect{x0, y0, x2, y2}) + static_cast<size_t>(y0) * image->Width() + x0;
  for (const Stamp::Dot& dot : stamp.dots) {
    const int y = dot.offset / stamp.width, x = dot.offset % stamp.width;
    corner[static_cast<size_t>(y) * image->Width() + x] = dot.pixel;
  }
  return true;
}

void PaintEllipsePair(CDC* dc, CPen* heavy, CPen* light, int left, int top, int right, int bottom) {
  CPen* oldPen = dc->GetCurrentPen();
  CBrush* oldBrush = dc->GetCurrentBrush();
  dc->SelectStockObject(HOLLOW_BRUSH);
  for (CPen* pen : {heavy, light}) {
    if (pen == nullptr) continue;
    dc->SelectObject(pen);
    dc->Ellipse(left, top, right, bottom);
  }
  if (oldPen != nullptr) dc->SelectObject(oldPen);
  if (oldBrush != nullptr) dc->SelectObject(oldBrush);
}

}  // namespace

void DrawEllipsePair(CDC* dc, CPen* heavy, CPen* light, int left, int top, int right, int bottom) {
  if (dc == nullptr) return;
  if (!StampEllipsePair(dc, heavy, light, left, top, right, bottom))
    PaintEllipsePair(dc, heavy, light, left, top, right, bottom);
}

bool BothBeyondOneEdge(int x1, int y1, int x2, int y2, int width, int height) {
  return (x1 < 0 && x2 < 0) || (x1 >= width && x2 >= width) || (y1 < 0 && y2 < 0) ||
         (y1 >= height && y2 >= height);
}

}  // namespace qor
