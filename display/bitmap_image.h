#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/gdi_types.h"
#include "display/written_cells.h"

struct HDC__;
using HDC = HDC__*;

namespace qor {

// The pixels of a surface or bitmap: 32-bit words 0xFFRRGGBB, row by row from
// the top. Blits work on the words directly; the drawing context paints on
// the same memory.
class BitmapImage {
 public:
  BitmapImage() = default;
  // A black picture; an empty one when the size is not positive or too large.
  BitmapImage(int width, int height);

  bool IsNull() const { return m_pixels.empty(); }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Writable pixels: the picture counts as changed from here on (see
  // ContentStamp), everywhere for the writes followed (TrackWritesIn).
  uint32_t* Row(int y) {
    Touch();
    return m_pixels.data() + static_cast<size_t>(y) * m_width;
  }
  const uint32_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_width; }
  uint32_t* Data() {
    Touch();
    return m_pixels.data();
  }
  // Writable pixels (from the first row) for a write that stays inside r
  // (right and bottom exclusive): only r counts as written.
  uint32_t* DataWithin(const CRect& r) {
    m_stamp.Clear();
    if (m_tracker.cells) m_tracker.cells->Note(r);
    return m_pixels.data();
  }
  // Notes every later write to the pixels in cells (null: none), until the
  // picture is told otherwise. Copies of the picture are not followed; a
  // picture assigned over counts as written everywhere. Exchanging the
  // store (SwapStore) notes nothing: its follower keeps the account.
  void TrackWritesIn(WrittenCells* cells) { m_tracker.cells = cells; }
  const WrittenCells* WritesTrackedIn() const { return m_tracker.cells; }
  const uint32_t* Data() const { return m_pixels.data(); }
  // A number no other state of any picture has: the same stamp read twice
  // means no pixel could have been written in between, so what was made
  // from the pixels (a scaled copy) is still good. Every writable access
  // (Row, Data, Fill, Load, assignment) gives the picture a new stamp at the
  // next reading. A pointer to the pixels kept across drawing steps must be
  // taken again (writable) before each step writes through it.
  uint64_t ContentStamp() const { return m_stamp.Get(); }
  PixelView View() const { return {m_pixels.data(), m_width, m_height, m_width}; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

  // Loads a BMP, JPEG, GIF or PNG file; false when it does not load.
  bool Load(const std::string& path);
  // Exchanges the pixels with a store of exactly Width() x Height() words
  // (false, nothing exchanged, for any other size): the picture takes the
  // store's words as its own.
  bool SwapStore(std::vector<uint32_t>& store);
  bool SavePng(const std::string& path) const;
  void Fill(uint32_t pixel);

  // The largest side a picture may have; larger ones are refused.
  static constexpr int kMaxSide = 32768;

 private:
  // Taken from one counter for all pictures when first read after a change;
  // a copied or moved picture starts unread.
  class Stamp {
   public:
    Stamp() = default;
    Stamp(const Stamp&) {}
    Stamp& operator=(const Stamp&) {
      Clear();
      return *this;
    }
    void Clear() { m_value = 0; }
    uint64_t Get() const;

   private:
    mutable uint64_t m_value = 0;
  };

  // Not copied with the picture; a picture assigned over is written whole.
  struct Tracker {
    Tracker() = default;
    Tracker(const Tracker&) {}
    Tracker& operator=(const Tracker&) {
      if (cells) cells->MarkAll();
      return *this;
    }
    WrittenCells* cells = nullptr;
  };

  void Touch() {
    m_stamp.Clear();
    if (m_tracker.cells) m_tracker.cells->MarkAll();
  }

  int m_width = 0;
  int m_height = 0;
  std::vector<uint32_t> m_pixels;
  Stamp m_stamp;
  Tracker m_tracker;
};

// Pixel words and colours: a pixel is 0xFFRRGGBB, a colour 0x00BBGGRR.
constexpr uint32_t PixelOf(COLORREF c) {
  return 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) |
         (static_cast<uint32_t>(GetGValue(c)) << 8) | static_cast<uint32_t>(GetBValue(c));
}
constexpr COLORREF ColorOf(uint32_t pixel) {
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// The file an image name stands for: a relative name is found in the
// program's current folder (any case), a full path (a file dialog's) is used
// as it stands. Empty when a relative name is not found.
std::string ResolveImageFile(const char* name);

// Drawing handles on pictures, for the layer's own surfaces and contexts. A
// memory handle draws on the bitmap selected into it.
HDC NewImageDC(BitmapImage* image);
void DeleteImageDC(HDC dc);
// Ends the painting in progress, before the picture is changed or dropped.
void FinishDrawing(HDC dc);
// Ends the painting and puts the handle back to a new context's pens,
// brush, font, colours and position: each taking of a surface's context
// starts afresh, so nothing selected in an earlier one is still referred to.
void ResetImageDC(HDC dc);

}  // namespace qor
