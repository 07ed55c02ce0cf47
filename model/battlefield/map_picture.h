#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/tile_map.h"

class CQorGameMap;
class CScreen;
class CSurface;

namespace qor {

// Everything the game map's picture (CQorGameMap::Draw: tiles, terrain
// areas with their lanes, grid) is drawn from: the parts loaded, display
// mode, zoom, scroll and view size, the tile cells, every terrain type's
// pattern and every area's outline and lanes. Two equal states of one map
// give the same picture.
class MapPictureState {
 public:
  void Capture(const CQorGameMap& map, int flags);
  bool operator==(const MapPictureState& other) const {
    return m_words == other.m_words && m_scroll == other.m_scroll;
  }
  // The same picture but for where the view is scrolled to.
  bool SameButScroll(const MapPictureState& other) const { return m_words == other.m_words; }
  // The pixels the whole picture of `other` lies shifted by in this one's,
  // when it is that picture moved by whole pixels (the same but for the
  // scroll, at a zoom and scroll that lay every tile the same way);
  // false otherwise.
  bool ShiftFrom(const MapPictureState& other, int* dx, int* dy) const;
  bool operator!=(const MapPictureState& other) const { return !(*this == other); }
  void Clear() { m_words.clear(); }
  bool IsEmpty() const { return m_words.empty(); }
  // Whether the picture depends on something not captured (the builder's
  // AI help map): such a state never equals another.
  bool IsFollowed() const { return m_followed; }

 private:
  // Where the view is scrolled to: the map pixel at its corner and the
  // tiles' scroll, with what lays the tiles out.
  struct Scroll {
    int originX = 0, originY = 0, tileX = 0, tileY = 0, tileWidth = 0, tileHeight = 0;
    float zoom = 1.0f, tileScale = 1.0f;
    bool operator==(const Scroll&) const = default;
  };
  std::vector<uint64_t> m_words;
  Scroll m_scroll;
  bool m_followed = true;
};

// Told whenever a map loads or replaces a part (tile sheets, tile map,
// elevation or help map), so that a part replaced at the same address still
// changes the captured state.
void NoteMapPartsChanged();

// The map's pictures kept between frames. Draw gives the target exactly what
// CQorGameMap::Draw(target, flags) gives it. The map is drawn once into a
// picture of its own, whose pixels start out marked as not drawn; when the
// tiles, drawn first and without regard to what lies under them, leave no
// marked pixel, nothing after them can depend on what the target held: the
// picture is copied to the target and kept for as long as the map's state
// stays the same. Where tiles leave pixels untouched the map is drawn onto
// the target itself, every frame. The last few states are kept, so that a
// view zoomed in and back out, or dragged and back, is not drawn again.
class MapPictureCache {
 public:
  MapPictureCache();
  ~MapPictureCache();
  MapPictureCache(const MapPictureCache&) = delete;
  MapPictureCache& operator=(const MapPictureCache&) = delete;

  void Draw(CQorGameMap& map, CSurface* target, int flags);
  // The same into the display's back buffer, taken to be overwritten when
  // the kept picture is copied (a frame handed over at the last present is
  // not put back first; where the back buffer's store held this picture,
  // only what was drawn on it since is copied back).
  void Draw(CQorGameMap& map, CScreen& screen, int flags);
  // Draws and keeps the picture for the display's back buffer as the map
  // stands, without changing what the display shows; the next Draw of the
  // same state copies it, or nothing of it where the back buffer stood for a
  // frame handed over and its store took the picture now. False when the picture cannot be kept (the tiles
  // leave pixels untouched, or no memory for it).
  bool Prepare(CQorGameMap& map, CScreen& screen, int flags);
  // Forgets the kept pictures.
  void Clear();
  // Whether the last picture drawn was one kept before, shifted, with only
  // its uncovered strips drawn.
  bool LastDrawnShifted() const { return m_lastShifted; }

  // States kept at once: a picture of the view is 8 MB at 1920 x 1080.
  static constexpr size_t kKeptStates = 3;

 private:
  enum class Kept { kNone, kPicture, kRefused };
  struct Entry {
    MapPictureState state;  // the kept picture's, or the refused one's
    Kept kept = Kept::kNone;
    std::unique_ptr<CSurface> picture;
  };
  // Fills the picture of m_now from a kept one of the same map the view
  // only scrolled from: its pixels shifted, the strips it lacks drawn
  // alone. False (the picture then to be drawn whole) when none fits or
  // the tiles leave pixels of a strip undrawn.
  bool DrawShifted(CQorGameMap& map, const CSurface& from, int dx, int dy, CSurface& picture, int flags);
  // With m_now holding this frame's state: the kept picture of that state,
  // width x height, drawn now if need be; null when it cannot be kept.
  const CSurface* Keep(CQorGameMap& map, CScreen* screen, int width, int height, int flags);
  std::vector<Entry> m_entries;  // the most recently used first
  MapPictureState m_now;         // this frame's, kept to reuse its storage
  WrittenPixels m_written;       // what the tiles wrote of a picture drawn
  bool m_lastShifted = false;
  std::vector<CRect> m_strips;  // the strips of a shifted picture drawn
};

}  // namespace qor
