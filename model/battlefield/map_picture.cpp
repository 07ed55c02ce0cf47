#include "model/battlefield/map_picture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/app_services.h"
#include "common/geometry.h"
#include "display/bitmap_image.h"
#include "display/blit.h"
#include "display/draw_clip.h"
#include "display/screen.h"
#include "display/surface.h"
#include "display/tile_map.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_index.h"
#include "model/battlefield/terrain_outline_edges.h"

namespace qor {

namespace {

std::atomic<uint64_t> g_partsChanges{1};

class Words {
 public:
  explicit Words(std::vector<uint64_t>& words) : m_words(words) { m_words.clear(); }
  void Add(int64_t v) { m_words.push_back(static_cast<uint64_t>(v)); }
  void Add(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    m_words.push_back(bits);
  }
  void Add(const void* p) { m_words.push_back(reinterpret_cast<uintptr_t>(p)); }

 private:
  std::vector<uint64_t>& m_words;
};

void AddTiles(Words& w, const CTileMap& t) {
  w.Add(t.m_scale);
  w.Add(t.m_baseScale);
  for (int v : {t.m_width, t.m_height, t.m_tileWidth, t.m_tileHeight, t.m_pixelWidth, t.m_pixelHeight,
                t.m_tilesAcross, t.m_tilesDown, t.m_screenWidth, t.m_screenHeight, t.m_cellCount})
    w.Add(int64_t{v});
  w.Add(t.GetTileSheet());
  w.Add(static_cast<int64_t>(t.m_cells.size()));
  for (int32_t c : t.m_cells) w.Add(int64_t{c});
}

void AddPattern(Words& w, const TerrainPattern& p) {
  for (int v : {p.red, p.green, p.blue, p.style}) w.Add(int64_t{v});
  w.Add(int64_t{p.outlineInvisible ? 1 : 0});
}

void AddTerrain(Words& w, const CTerrainArray& terrain) {
  w.Add(int64_t{terrain.m_types.GetSize()});
  for (const auto& type : terrain.m_types) {
    w.Add(type.get());
    if (!type) continue;
    w.Add(int64_t{type->IsColourPatternActive() ? 1 : 0});
    AddPattern(w, type->GetActivePattern());
  }
  // The outlines by their counts of changes instead of point by point: the
  // list's stamp changes with every area added, removed or replaced, and
  // every change of any area's points (the only way to them is through
  // CTerrain's own members) counts as a change of geometry. A state taken at
  // the same counts therefore saw the same points, at a fraction of the cost
  // of reading them each frame. What else the picture takes of an area has
  // no count (lanes are cut during play) and is read each time.
  w.Add(static_cast<int64_t>(terrain.m_areas.Stamp()));
  w.Add(static_cast<int64_t>(TerrainGeometryEpoch()));
  w.Add(int64_t{terrain.m_areas.GetSize()});
  for (const auto& area : terrain.m_areas) {
    w.Add(area.get());
    if (!area) continue;
    w.Add(int64_t{area->m_typeIndex});
    w.Add(static_cast<int64_t>(area->GetPoints().size()));
    w.Add(int64_t{area->m_breaches.GetSize()});
    for (const auto& lane : area->m_breaches) {
      w.Add(lane.get());
      if (!lane) continue;
      for (float v : {lane->m_x1, lane->m_y1, lane->m_x2, lane->m_y2, lane->m_width, lane->m_angle}) w.Add(v);
      w.Add(int64_t{lane->m_flag});
    }
  }
}

// The mark of a pixel no drawing reached: every picture the map is drawn
// from is opaque.
constexpr uint32_t kUndrawn = 0x00000000u;

// True when no pixel of the picture carries the mark.
bool AllDrawn(const BitmapImage& image) {
  constexpr uint64_t kColours = 0x00FFFFFF00FFFFFFull;
  const int width = image.Width();
  for (int y = 0; y < image.Height(); ++y) {
    const uint32_t* row = image.Row(y);
    // Two pixels a word: every alpha byte full is the common case.
    uint64_t opaque = ~uint64_t{0};
    int x = 0;
    for (; x + 1 < width; x += 2) {
      uint64_t pair = 0;
      std::memcpy(&pair, row + x, sizeof pair);
      opaque &= pair | kColours;
    }
    if (x < width) opaque &= row[x] | ~uint64_t{0xFF000000u};
    if (opaque != ~uint64_t{0}) {
      // Some pixel is not opaque: look for the mark itself.
      for (x = 0; x < width; ++x) {
        if (row[x] == kUndrawn) return false;
      }
    }
  }
  return true;
}

// Rectangles that overlap or touch made one (their bounding box) while
// that adds little: fewer passes over the map.
void MergeStrips(std::vector<CRect>* strips) {
  auto area = [](const CRect& r) { return int64_t{r.right - r.left} * (r.bottom - r.top); };
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < strips->size() && !merged; ++i) {
      for (size_t j = i + 1; j < strips->size() && !merged; ++j) {
        const CRect& a = (*strips)[i];
        const CRect& b = (*strips)[j];
        const CRect u{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
        const bool touch = a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
        if (touch && area(u) <= area(a) + area(b) + 4096) {
          (*strips)[i] = u;
          strips->erase(strips->begin() + static_cast<ptrdiff_t>(j));
          merged = true;
        }
      }
    }
  }
}

// Adds the parts of r that no rectangle held covers.
void AddUncovered(const CRect& r, std::vector<CRect>* held) {
  std::vector<CRect> pieces{r};
  for (size_t i = 0, n = held->size(); i < n && !pieces.empty(); ++i) {
    const CRect h = (*held)[i];
    std::vector<CRect> left;
    for (const CRect& p : pieces) {
      if (p.right <= h.left || h.right <= p.left || p.bottom <= h.top || h.bottom <= p.top) {
        left.push_back(p);
        continue;
      }
      // Above, below, then the sides between.
      if (p.top < h.top) left.push_back(CRect{p.left, p.top, p.right, h.top});
      if (h.bottom < p.bottom) left.push_back(CRect{p.left, h.bottom, p.right, p.bottom});
      const int t = std::max(p.top, h.top), b = std::min(p.bottom, h.bottom);
      if (p.left < h.left) left.push_back(CRect{p.left, t, h.left, b});
      if (h.right < p.right) left.push_back(CRect{h.right, t, p.right, b});
    }
    pieces.swap(left);
  }
  held->insert(held->end(), pieces.begin(), pieces.end());
}

// Whether a scale is a power of two: a whole-pixel scroll then moves
// every point drawn by the same whole pixels.
bool PowerOfTwo(float v) {
  int exponent = 0;
  return v > 0.0f && std::frexp(v, &exponent) == 0.5f;
}

}  // namespace

bool MapPictureState::ShiftFrom(const MapPictureState& other, int* dx, int* dy) const {
  if (!m_followed || !other.m_followed || !SameButScroll(other)) return false;
  const Scroll& a = other.m_scroll;
  const Scroll& b = m_scroll;
  if (!PowerOfTwo(b.zoom) || !PowerOfTwo(b.tileScale) || b.tileWidth <= 0 || b.tileHeight <= 0) return false;
  const double x = double(a.originX - b.originX) * b.zoom, y = double(a.originY - b.originY) * b.zoom;
  if (x != std::floor(x) || y != std::floor(y) || std::abs(x) > 1e6 || std::abs(y) > 1e6) return false;
  // The tiles move with the view's corner.
  if (double(a.tileX - b.tileX) * b.tileScale != x || double(a.tileY - b.tileY) * b.tileScale != y)
    return false;
  if (b.tileScale != 1.0f) {
    // Scaled tiles are laid from a scroll not left of or above the map, and
    // below scale 1 each tile's cell is looked up a pixel on: from the
    // tile's last column that is the next tile's.
    if (a.tileX < 0 || a.tileY < 0 || b.tileX < 0 || b.tileY < 0) return false;
    if (b.tileScale < 1.0f &&
        ((a.tileX % b.tileWidth == b.tileWidth - 1) != (b.tileX % b.tileWidth == b.tileWidth - 1) ||
         (a.tileY % b.tileHeight == b.tileHeight - 1) != (b.tileY % b.tileHeight == b.tileHeight - 1)))
      return false;
  }
  *dx = static_cast<int>(x);
  *dy = static_cast<int>(y);
  return true;
}

void NoteMapPartsChanged() { g_partsChanges.fetch_add(1, std::memory_order_relaxed); }

void MapPictureState::Capture(const CQorGameMap& map, int flags) {
  Words w(m_words);
  w.Add(static_cast<int64_t>(g_partsChanges.load(std::memory_order_relaxed)));
  w.Add(&map);
  w.Add(int64_t{flags});
  const bool builder = HasApp() && App().IsBuilder();
  m_followed = !(builder && (flags & CQorGameMap::kDrawAIHelpMap));
  if (!m_followed) {
    // The help map is drawn too; its state is not followed: never the same.
    NoteMapPartsChanged();
  }
  w.Add(int64_t{builder ? 1 : 0});
  w.Add(int64_t{map.GetDisplayMode()});
  w.Add(map.GetMapTileRatio());
  w.Add(map.GetZoomFactor());
  for (int v : {map.GetViewWidth(), map.GetViewHeight()}) w.Add(int64_t{v});
  m_scroll = Scroll{};
  m_scroll.originX = map.GetScrollOriginX();
  m_scroll.originY = map.GetScrollOriginY();
  m_scroll.zoom = map.GetZoomFactor();
  w.Add(map.GetTileSheet());
  const CTileMap* tiles = map.GetTileMap();
  w.Add(tiles);
  if (tiles) {
    AddTiles(w, *tiles);
    m_scroll.tileX = tiles->m_scrollX;
    m_scroll.tileY = tiles->m_scrollY;
    m_scroll.tileWidth = tiles->m_tileWidth;
    m_scroll.tileHeight = tiles->m_tileHeight;
    m_scroll.tileScale = tiles->m_scale;
  }
  const CElevationMap* ground = map.GetElevationMap();
  w.Add(ground);
  if (ground) {
    for (int v : {ground->m_width, ground->m_height, ground->m_eastOffset, ground->m_northOffset,
                  ground->m_eastLabelStart, ground->m_northLabelStart, ground->HasGrid() ? 1 : 0})
      w.Add(int64_t{v});
    const CTerrainArray* terrain = ground->GetTerrain();
    w.Add(terrain);
    if (terrain) AddTerrain(w, *terrain);
  }
  if ((flags & CQorGameMap::kDrawGrid) && HasApp())
    w.Add(int64_t{App().GetSettings().GetBool("[no contour grid lines]", false) ? 1 : 0});
}

MapPictureCache::MapPictureCache() = default;
MapPictureCache::~MapPictureCache() = default;

void MapPictureCache::Clear() { m_entries.clear(); }

const CSurface* MapPictureCache::Keep(CQorGameMap& map, CScreen* screen, int width, int height, int flags) {
  auto fits = [&](const Entry& e) {
    const BitmapImage* kept = e.picture ? e.picture->GetImage() : nullptr;
    return kept && kept->Width() == width && kept->Height() == height;
  };
  // This state's entry if there is one, else the least recently used once
  // all are taken.
  auto it =
      std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.state == m_now; });
  if (it != m_entries.end()) {
    std::rotate(m_entries.begin(), it, it + 1);
    Entry& e = m_entries.front();
    if (e.kept == Kept::kPicture && fits(e)) return e.picture.get();
    if (e.kept == Kept::kRefused) return nullptr;
  } else {
    if (m_entries.size() < kKeptStates) m_entries.emplace_back();
    std::rotate(m_entries.begin(), m_entries.end() - 1, m_entries.end());
  }
  Entry& e = m_entries.front();
  // A kept picture this view only scrolled from, the most recently used
  // first (the entry given up now last: its pixels are shifted in place).
  const CSurface* from = nullptr;
  int dx = 0, dy = 0;
  for (size_t i = 1; i <= m_entries.size() && from == nullptr; ++i) {
    const Entry& c = m_entries[i % m_entries.size()];
    if (c.kept == Kept::kPicture && fits(c) && m_now.ShiftFrom(c.state, &dx, &dy) && std::abs(dx) < width &&
        std::abs(dy) < height)
      from = c.picture.get();
  }
  m_lastShifted = false;
  std::swap(m_now, e.state);
  e.kept = Kept::kRefused;
  // A picture never drawn twice the same is not kept.
  if (!e.state.IsFollowed()) return nullptr;
  if (!fits(e)) {
    e.picture = std::make_unique<CSurface>();
    if (!e.picture->Create(screen, width, height) || !e.picture->GetImage()) {
      e.picture.reset();
      return nullptr;
    }
  }
  BitmapImage& picture = *e.picture->GetImage();
  if (from != nullptr && DrawShifted(map, *from, dx, dy, *e.picture, flags)) {
    e.kept = Kept::kPicture;
    m_lastShifted = true;
    return e.picture.get();
  }
  // The tiles note the pixels they surely wrote; when that is all of them
  // the picture needs no marking first. Otherwise it is drawn again over
  // the mark, which shows the pixels the tiles did leave untouched.
  bool drawn = false;
  if (CTileMap* tiles = map.GetTileMap()) {
    m_written.Reset(width, height);
    tiles->NoteWrittenIn(&m_written);
    drawn = map.Draw(e.picture.get(), flags, [&](CSurface&) {
      tiles->NoteWrittenIn(nullptr);
      return m_written.All();
    });
    tiles->NoteWrittenIn(nullptr);
  }
  if (!drawn) {
    FillPixels(picture, CRect{0, 0, width, height}, kUndrawn);
    drawn = map.Draw(e.picture.get(), flags, [](CSurface& target) {
      const BitmapImage* image = target.GetImage();
      return image && AllDrawn(*image);
    });
  }
  if (!drawn) return nullptr;
  e.kept = Kept::kPicture;
  return e.picture.get();
}

bool MapPictureCache::DrawShifted(CQorGameMap& map, const CSurface& from, int dx, int dy, CSurface& target,
                                  int flags) {
  const BitmapImage* source = from.GetImage();
  BitmapImage* picture = target.GetImage();
  if (source == nullptr || picture == nullptr) return false;
  const int width = picture->Width(), height = picture->Height();
  if (source->Width() != width || source->Height() != height || std::abs(dx) >= width ||
      std::abs(dy) >= height)
    return false;
  // The pixels kept, moved (onto themselves when the picture is the one
  // shifted from).
  CopyPixels(*source,
             CRect{std::max(0, -dx), std::max(0, -dy), width - std::max(0, dx), height - std::max(0, dy)},
             *picture, std::max(0, dx), std::max(0, dy), nullptr, BlitOp::Copy);
  // What is drawn again: the strips the shift uncovered, and what a whole
  // drawing lays out by the view's own edges.
  std::vector<CRect> strips;
  auto add = [&](int l, int t, int r, int b) {
    l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, width), b = std::min(b, height);
    if (l < r && t < b) strips.push_back(CRect{l, t, r, b});
  };
  if (dx > 0) add(0, 0, dx, height);
  if (dx < 0) add(width + dx, 0, width, height);
  if (dy > 0) add(0, 0, width, dy);
  if (dy < 0) add(0, height + dy, width, height);
  // Scaled tiles are laid from the map's tile grid only when the picture is
  // the view's size.
  CTileMap* tiles = map.GetTileMap();
  if (tiles && tiles->m_scale != 1.0f && (tiles->m_screenWidth != width || tiles->m_screenHeight != height))
    return false;
  if (flags & CQorGameMap::kDrawGrid) {
    // A grid line is drawn only inside the view, not on its first column
    // or row: one there before or now.
    add(0, 0, 1, height);
    add(0, 0, width, 1);
    if (dx > 0) add(dx, 0, dx + 1, height);
    if (dy > 0) add(0, dy, width, dy + 1);
  }
  if (const CElevationMap* ground = map.GetElevationMap(); ground && ground->GetTerrain())
    AddOutlinesCrossingEdges(*ground->GetTerrain(), map, dx, dy, &strips);
  MergeStrips(&strips);
  // Drawn in one pass over the map, cut to strips that do not overlap.
  std::vector<CRect>& parts = m_strips;
  parts.clear();
  for (const CRect& r : strips) AddUncovered(r, &parts);
  // The tiles note what they surely wrote: a strip they leave a pixel of
  // is drawn whole instead, as such a picture is never kept.
  if (tiles == nullptr) return false;
  m_written.Reset(width, height);
  tiles->NoteWrittenIn(&m_written);
  const ScopedDrawClip clip(picture, parts);
  const bool drawn = map.Draw(&target, flags, [&](CSurface&) {
    tiles->NoteWrittenIn(nullptr);
    return std::all_of(parts.begin(), parts.end(), [&](const CRect& r) { return m_written.AllIn(r); });
  });
  tiles->NoteWrittenIn(nullptr);
  return drawn;
}

bool MapPictureCache::Prepare(CQorGameMap& map, CScreen& screen, int flags) {
  int width = 0, height = 0;
  if (!screen.GetBackBufferSize(&width, &height)) return false;
  m_now.Capture(map, flags);
  const CSurface* kept = Keep(map, &screen, width, height, flags);
  if (kept == nullptr) return false;
  // Copied into the back buffer's store now where that changes nothing
  // shown: the frame that draws this state then copies none of it.
  screen.StagePictureInBackBuffer(*kept->GetImage());
  return true;
}

void MapPictureCache::Draw(CQorGameMap& map, CSurface* target, int flags) {
  BitmapImage* out = target ? target->GetImage() : nullptr;
  if (out == nullptr) {
    map.Draw(target, flags);
    return;
  }
  m_now.Capture(map, flags);
  const CSurface* kept = Keep(map, target->GetScreen(), out->Width(), out->Height(), flags);
  if (kept == nullptr) {
    map.Draw(target, flags);
    return;
  }
  const BitmapImage& picture = *kept->GetImage();
  CopyPixels(picture, CRect{0, 0, picture.Width(), picture.Height()}, *out, 0, 0, nullptr, BlitOp::Copy);
}

void MapPictureCache::Draw(CQorGameMap& map, CScreen& screen, int flags) {
  int width = 0, height = 0;
  if (!screen.GetBackBufferSize(&width, &height)) {
    Draw(map, screen.GetBackBuffer(), flags);
    return;
  }
  m_now.Capture(map, flags);
  const CSurface* kept = Keep(map, &screen, width, height, flags);
  if (kept == nullptr) {
    map.Draw(screen.GetBackBuffer(), flags);
    return;
  }
  // Every pixel of the back buffer is made the picture's: what it held is
  // not needed, and where it holds the picture still it is not copied.
  const BitmapImage& picture = *kept->GetImage();
  if (screen.CopyPictureToBackBuffer(picture)) return;
  CSurface* target = screen.TakeBackBufferToOverwrite();
  CopyPixels(picture, CRect{0, 0, width, height}, *target->GetImage(), 0, 0, nullptr, BlitOp::Copy);
}

}  // namespace qor
