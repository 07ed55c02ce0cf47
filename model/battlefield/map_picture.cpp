#include "model/battlefield/map_picture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "common/app_services.h"
#include "display/bitmap_image.h"
#include "display/blit.h"
#include "display/screen.h"
#include "display/surface.h"
#include "display/tile_map.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain_array.h"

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
  for (int v :
       {t.m_scrollX, t.m_scrollY, t.m_width, t.m_height, t.m_tileWidth, t.m_tileHeight, t.m_pixelWidth,
        t.m_pixelHeight, t.m_tilesAcross, t.m_tilesDown, t.m_screenWidth, t.m_screenHeight, t.m_cellCount})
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
  w.Add(int64_t{terrain.m_areas.GetSize()});
  for (const auto& area : terrain.m_areas) {
    w.Add(area.get());
    if (!area) continue;
    w.Add(int64_t{area->m_typeIndex});
    w.Add(static_cast<int64_t>(area->GetPoints().size()));
    for (const CPoint& p : area->GetPoints()) w.Add((int64_t{p.x} << 32) ^ static_cast<uint32_t>(p.y));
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

}  // namespace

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
  for (int v : {map.GetScrollOriginX(), map.GetScrollOriginY(), map.GetViewWidth(), map.GetViewHeight()})
    w.Add(int64_t{v});
  w.Add(map.GetTileSheet());
  const CTileMap* tiles = map.GetTileMap();
  w.Add(tiles);
  if (tiles) AddTiles(w, *tiles);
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

bool MapPictureCache::Prepare(CQorGameMap& map, CScreen& screen, int flags) {
  int width = 0, height = 0;
  if (!screen.GetBackBufferSize(&width, &height)) return false;
  m_now.Capture(map, flags);
  return Keep(map, &screen, width, height, flags) != nullptr;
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
