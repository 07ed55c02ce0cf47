#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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
  bool operator==(const MapPictureState& other) const { return m_words == other.m_words; }
  bool operator!=(const MapPictureState& other) const { return !(*this == other); }
  void Clear() { m_words.clear(); }
  bool IsEmpty() const { return m_words.empty(); }

 private:
  std::vector<uint64_t> m_words;
};

// Told whenever a map loads or replaces a part (tile sheets, tile map,
// elevation or help map), so that a part replaced at the same address still
// changes the captured state.
void NoteMapPartsChanged();

// The map's picture kept between frames. Draw gives the target exactly what
// CQorGameMap::Draw(target, flags) gives it; while the map's state stays the
// same it copies the kept picture instead of drawing the map again. A
// picture is kept only once it is shown not to depend on what the target
// held before (drawn over the target's pixels and over their inverse, both
// the same): where tiles leave pixels untouched the map is drawn every time.
class MapPictureCache {
 public:
  MapPictureCache();
  ~MapPictureCache();
  MapPictureCache(const MapPictureCache&) = delete;
  MapPictureCache& operator=(const MapPictureCache&) = delete;

  void Draw(CQorGameMap& map, CSurface* target, int flags);
  // The same into the display's back buffer, taken to be overwritten when
  // the kept picture is copied (a frame handed over at the last present is
  // not put back first).
  void Draw(CQorGameMap& map, CScreen& screen, int flags);
  // Forgets the kept picture.
  void Clear();

 private:
  enum class Kept { kNone, kPicture, kRefused };
  // Draw once m_now holds this frame's state.
  void DrawCaptured(CQorGameMap& map, CSurface* target, int flags);
  MapPictureState m_state;  // the last frame's
  MapPictureState m_now;    // this frame's, kept to reuse its storage
  Kept m_kept = Kept::kNone;
  std::unique_ptr<CSurface> m_picture;
};

}  // namespace qor
