/*
 * Loads, stores and writes a grid of tile numbers and paints the part of it under the scroll
 * position onto a surface, at full size or scaled. Cells enter through SetCells, which fixes the
 * map's size in pixels; scrolling, lookup and the black area outside the map are measured against
 * that size. A draw method cuts the view into a first, full and last piece per row and column, and
 * each piece looks up its cell, then copies from the tile sheet, fills black or leaves the target
 * alone. Plain scaled tiles can come from a bounded store of ready pictures, checked against the
 * sheet by pass number. When a WrittenPixels record is attached, unkeyed tiles and black fills
 * mark what they covered.
 */
#include "display/tile_map.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/geometry.h"
#include "display/bitmap_image.h"
#include "display/blit.h"
#include "display/screen.h"
#include "display/sprite_sheet.h"

using qor::Round;

// The tile and screen sizes must be set before the two counts, which divide one by the other. The
// counts hold whole tiles only: a 650 pixel screen with 32 pixel tiles gives 20, and the 10 pixels
// left over are picked up as the last piece when drawing.
CTileMap::CTileMap(CSpriteSheet* tiles, CScreen* screen) : m_tileSheet(tiles) {
  if (tiles) {
    m_tileWidth = tiles->GetA();
    m_tileHeight = tiles->GetB();
  }
  if (screen) {
    m_screenWidth = screen->GetWidth();
    m_screenHeight = screen->GetHeight();
  }
  m_tilesAcross = m_tileWidth > 0 ? m_screenWidth / m_tileWidth : 0;
  m_tilesDown = m_tileHeight > 0 ? m_screenHeight / m_tileHeight : 0;
}

CTileMap::~CTileMap() = default;

namespace {

// Lets each early return in ReadFile and WriteFile close the file. unique_ptr does not call its
// deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Builds the value byte by byte, so the result does not depend on the machine's byte order: 10 01
// 00 00 gives 0x110, which is 272. The casts come before the shifts so that a high top byte does
// not shift into an int's sign bit.
uint32_t LittleEndian32(const unsigned char* b) {
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

}  // namespace

// The layout is width, height, then the cells row by row, 32-bit little-endian each; a 3 x 2 map
// takes 8 + 24 = 32 bytes. Members change only in the closing SetCells, so a failed read leaves
// the present map as it was.
bool CTileMap::ReadFile(const char* path) {
  if (!path) return false;
  std::string file = qor::ResolveImageFile(path);
  if (file.empty()) return false;
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
  if (!f) return false;
  if (std::fseek(f.get(), 0, SEEK_END) != 0) return false;
  long length = std::ftell(f.get());
  // This also catches ftell's failure value of -1.
  if (length < 8 || std::fseek(f.get(), 0, SEEK_SET) != 0) return false;
  unsigned char header[8];
  if (std::fread(header, 1, 8, f.get()) != 8) return false;
  const auto width = static_cast<int32_t>(LittleEndian32(header));
  const auto height = static_cast<int32_t>(LittleEndian32(header + 4));
  // The header must agree with the file: no cells missing, none left over.
  if (width <= 0 || height <= 0) return false;
  // The product is taken in 64 bits because two 32-bit sizes can overflow an int. The file's
  // length is divided by 4 rather than the count multiplied, so the test itself cannot overflow,
  // and it bounds the allocations below by the real file size.
  const int64_t count = static_cast<int64_t>(width) * height;
  const int64_t body = static_cast<int64_t>(length) - 8;
  if (body % 4 != 0 || count != body / 4) return false;
  std::vector<unsigned char> bytes(static_cast<size_t>(count) * 4);
  if (std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) return false;
  std::vector<int32_t> cells(static_cast<size_t>(count));
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<int32_t>(LittleEndian32(&bytes[i * 4]));
  return SetCells(width, height, std::move(cells));
}

// Writes the layout that ReadFile accepts, but uses the path as given, without the image folder
// lookup. The test for empty cells matters after FreeCells, which keeps width and height: without
// it the header would announce cells that do not follow. Opening with "wb" empties an existing
// file, so a failed write does not leave the old contents.
bool CTileMap::WriteFile(const char* path) const {
  if (!path || m_cells.empty()) return false;
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path, "wb"));
  if (!f) return false;
  std::vector<unsigned char> bytes;
  bytes.reserve(8 + m_cells.size() * 4);
  auto put = [&bytes](int32_t v) {
    // Unsigned shifts keep negative cells intact: -1 becomes FF FF FF FF and reads back as -1.
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(u >> (8 * i)));
  };
  put(m_width);
  put(m_height);
  for (int32_t c : m_cells) put(c);
  // fwrite may only fill a buffer, so the flush is needed to learn of a full disk; the closer
  // ignores what fclose answers.
  return std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size() && std::fflush(f.get()) == 0;
}

// Takes the cells over only after every test has passed, so a false answer leaves the old map
// whole. The pixel size uses the tile size from the constructor.
bool CTileMap::SetCells(int width, int height, std::vector<int32_t> cells) {
  if (width <= 0 || height <= 0) return false;
  if (static_cast<int64_t>(width) * height != static_cast<int64_t>(cells.size())) return false;
  // The map's size in pixels must fit the coordinates it is drawn with.
  const int64_t pixelWidth = static_cast<int64_t>(width) * m_tileWidth;
  const int64_t pixelHeight = static_cast<int64_t>(height) * m_tileHeight;
  if (pixelWidth > INT_MAX || pixelHeight > INT_MAX || cells.size() > static_cast<size_t>(INT_MAX))
    return false;
  m_width = width;
  m_height = height;
  // Counted before the move below, after which the parameter's size can no longer be relied on.
  m_cellCount = static_cast<int>(cells.size());
  m_cells = std::move(cells);
  m_pixelWidth = static_cast<int>(pixelWidth);
  m_pixelHeight = static_cast<int>(pixelHeight);
  return true;
}

// Width, height and pixel size stay, so the scroll limits still work; drawing then finds no cell
// and paints the map's area black.
void CTileMap::FreeCells() {
  m_cells.clear();
  m_cells.shrink_to_fit();
  m_cellCount = 0;
}

// Takes grid places, not pixels. The 0 answered outside the map is also a valid tile number, so a
// caller that must tell them apart has to check the range itself.
int32_t CTileMap::GetCell(int column, int row) const {
  if (column < 0 || row < 0 || column >= m_width || row >= m_height) return 0;
  size_t i = static_cast<size_t>(row) * m_width + column;
  return i < m_cells.size() ? m_cells[i] : 0;
}

// Keeps the view inside the map, using the scale in force at the call. The view covers screen /
// scale map pixels, plus one for a partly seen pixel: with a 3200 pixel map and a 640 pixel screen
// the limit is 3200 - 641 = 2559 at scale 1 and 3200 - 1281 = 1919 at scale 0.5. A map smaller
// than the view is pinned to 0.
void CTileMap::SetScroll(int x, int y) {
  const float scale = qor::IsDrawableScale(m_scale) ? m_scale : 1.0f;
  x = std::max(0, x);
  y = std::max(0, y);
  const int maxX = m_pixelWidth - static_cast<int>(m_screenWidth / scale + 1.0f);
  const int maxY = m_pixelHeight - static_cast<int>(m_screenHeight / scale + 1.0f);
  m_scrollX = maxX <= 0 ? 0 : std::min(x, maxX);
  m_scrollY = maxY <= 0 ? 0 : std::min(y, maxY);
}

namespace {

// Splits a remainder into whole pieces beyond the count and the last piece:
// answers the adjustment and leaves the last piece's size in r.
int Adjust(int& r, int tile) {
  // The 1 stands for the cut first piece, which takes one place from the count. With tiles of 32,
  // r = 10 answers 1 and stays 10, while r = 40 answers 0 and becomes 8, because a further full
  // tile fits. The callers subtract the answer.
  int a = 1;
  if (r > tile) {
    a = 1 - r / tile;
    r = r % tile;
  }
  if (r < 0) {
    a = a - (-r) / tile;
    r = tile - ((-r) % tile);
  }
  return a;
}

// Positive remainder, so that a scroll left of the map lays the grid the same
// way as one inside it.
int Mod(int v, int m) {
  // The language's % keeps the sign of v: -5 % 32 is -5, which becomes 27 here.
  int r = v % m;
  return r < 0 ? r + m : r;
}

}  // namespace

namespace qor {

// One bit per pixel, with each row starting on a fresh 64-bit word so that rows can be masked
// alone. A width of 100 takes two words, and the top 28 bits of the second stay unused. Old marks
// are wiped.
void WrittenPixels::Reset(int width, int height) {
  m_width = std::max(0, width);
  m_height = std::max(0, height);
  m_rowWords = (static_cast<size_t>(m_width) + 63) / 64;
  m_bits.assign(m_rowWords * static_cast<size_t>(m_height), 0);
}

// Marks a rectangle, right and bottom exclusive, after cutting it to the area. For columns 3 to 69
// (right = 70), head sets bits 3 to 63 of word 0 and tail bits 0 to 5 of word 1. Working from rr -
// 1 keeps the shift between 0 and 63; a shift by 64 would be undefined.
void WrittenPixels::Note(const CRect& r) {
  const int l = std::max(0, r.left), t = std::max(0, r.top);
  const int rr = std::min(m_width, r.right), b = std::min(m_height, r.bottom);
  if (rr <= l || b <= t) return;
  const size_t first = static_cast<size_t>(l) / 64, last = static_cast<size_t>(rr - 1) / 64;
  const uint64_t head = ~uint64_t{0} << (l % 64);
  const uint64_t tail = ~uint64_t{0} >> (63 - (rr - 1) % 64);
  for (int y = t; y < b; ++y) {
    uint64_t* row = m_bits.data() + m_rowWords * static_cast<size_t>(y);
    // Both ends lie in one word, so only the overlap of the masks counts: columns 3 to 9 give bits
    // 3 to 9. Applying the masks one after the other would mark the whole word.
    if (first == last) {
      row[first] |= head & tail;
      continue;
    }
    row[first] |= head;
    for (size_t w = first + 1; w < last; ++w) row[w] = ~uint64_t{0};
    row[last] |= tail;
  }
}

// Tests with the same masks as Note. The part of the rectangle outside the area is ignored, so an
// empty rectangle, or one wholly outside, answers true.
bool WrittenPixels::AllIn(const CRect& r) const {
  const int l = std::max(0, r.left), t = std::max(0, r.top);
  const int rr = std::min(m_width, r.right), b = std::min(m_height, r.bottom);
  if (rr <= l || b <= t) return true;
  const size_t first = static_cast<size_t>(l) / 64, last = static_cast<size_t>(rr - 1) / 64;
  const uint64_t head = ~uint64_t{0} << (l % 64);
  const uint64_t tail = ~uint64_t{0} >> (63 - (rr - 1) % 64);
  for (int y = t; y < b; ++y) {
    const uint64_t* row = m_bits.data() + m_rowWords * static_cast<size_t>(y);
    if (first == last) {
      if ((row[first] & head & tail) != (head & tail)) return false;
      continue;
    }
    if ((row[first] & head) != head || (row[last] & tail) != tail) return false;
    for (size_t w = first + 1; w < last; ++w) {
      if (row[w] != ~uint64_t{0}) return false;
    }
  }
  return true;
}

// An area of no size answers false, unlike an empty rectangle in AllIn; the early return also
// keeps m_rowWords - 1 from wrapping below zero. The last word is masked because its unused bits
// are never set.
bool WrittenPixels::All() const {
  if (m_width == 0 || m_height == 0) return false;
  const uint64_t tail = ~uint64_t{0} >> (63 - (m_width - 1) % 64);
  for (int y = 0; y < m_height; ++y) {
    const uint64_t* row = m_bits.data() + m_rowWords * static_cast<size_t>(y);
    for (size_t w = 0; w + 1 < m_rowWords; ++w) {
      if (row[w] != ~uint64_t{0}) return false;
    }
    if ((row[m_rowWords - 1] & tail) != tail) return false;
  }
  return true;
}

}  // namespace qor

// Guards the written record: a source that reaches past the sheet cannot supply every target
// pixel, so such a tile must not be noted as covering its rectangle.
bool CTileMap::InsideSheet(const CRect& src) const {
  const qor::BitmapImage* sheet = m_tileSheet ? m_tileSheet->GetImage() : nullptr;
  return sheet && !sheet->IsNull() && src.left >= 0 && src.top >= 0 && src.left < src.right &&
         src.top < src.bottom && src.right <= sheet->Width() && src.bottom <= sheet->Height();
}

// Tiles are numbered row by row. On a 320 pixel wide sheet with 32 pixel tiles k is 10, so tile 23
// starts at (96, 64), to which sx and sy are added for a piece that starts inside the tile. Only
// the top is tested against the sheet, so the rectangle may still reach past its lower edge. On
// false, src is left untouched.
bool CTileMap::TileSource(int32_t n, int sx, int sy, int w, int h, CRect* src) const {
  if (!m_tileSheet || !m_tileSheet->HasImage() || m_tileWidth <= 0 || m_tileHeight <= 0) return false;
  const int k = m_tileSheet->GetWidth() / m_tileWidth;
  if (k <= 0 || n < 0) return false;
  const int64_t left = static_cast<int64_t>(m_tileWidth) * (n % k) + sx;
  const int64_t top = static_cast<int64_t>(m_tileHeight) * (n / k) + sy;
  if (top >= m_tileSheet->GetHeight()) return false;  // beyond the sheet: nothing to draw
  *src = CRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + w),
               static_cast<int>(top + h)};
  return true;
}

// Cuts only the right and bottom to the screen; left and top must come in as zero or more, as
// DrawUnscaled supplies them. The note follows the picture test, so a fill that did not happen is
// not recorded.
void CTileMap::FillBlack(CSurface* target, int left, int top, int right, int bottom) {
  if (left >= m_screenWidth || top >= m_screenHeight) return;
  right = std::min(right, m_screenWidth);
  bottom = std::min(bottom, m_screenHeight);
  if (!target->GetImage()) return;
  qor::FillPixels(*target->GetImage(), CRect{left, top, right, bottom}, 0xFF000000u);
  if (m_written) m_written->Note(CRect{left, top, right, bottom});
}

// Draws one piece at screen place (x, y), taken from (sx, sy) within its tile. An empty cell
// leaves the target as it is, while a black cell is filled even in a keyed pass. Other negative
// numbers, and tiles below the sheet, draw nothing.
void CTileMap::DrawTile(CSurface* target, int x, int y, int w, int h, int sx, int sy, bool keyed) {
  if (!target || w <= 0 || h <= 0) return;
  const int64_t mapX = static_cast<int64_t>(x) + m_scrollX;
  const int64_t mapY = static_cast<int64_t>(y) + m_scrollY;
  // Outside the map (a scroll left of or above it too): black.
  if (mapX >= m_pixelWidth || mapY >= m_pixelHeight || mapX < 0 || mapY < 0) {
    FillBlack(target, x, y, x + w, y + h);
    return;
  }
  const int32_t n = GetCellAt(static_cast<int>(mapX), static_cast<int>(mapY));
  if (n == kEmptyCell) return;
  CRect src;
  if (n == kBlackCell || (n < 0) || !TileSource(n, sx, sy, w, h, &src)) {
    if (n == kBlackCell) FillBlack(target, x, y, x + w, y + h);
    return;
  }
  // The sheet's source rectangle is shared state: each tile overwrites it and the last value
  // stays, so other users of the sheet must set their own before a blit.
  m_tileSheet->m_srcRect = src;
  if (keyed) {
    m_tileSheet->BltFastKeyedAt(x, y, target);
  } else {
    m_tileSheet->BltFastAt(x, y, target);
    // Only the unkeyed copy is noted, since a keyed one leaves holes where the key colour lies.
    if (m_written && InsideSheet(src)) m_written->Note(CRect{x, y, x + w, y + h});
  }
}

// Takes map pixels, which must not be negative. A place past the far edge wraps round: in a 3200
// pixel wide map, 3210 falls in column 0. Callers that want black there must test before asking,
// as DrawTile does.
int32_t CTileMap::GetCellAt(int mapX, int mapY) const {
  if (m_pixelWidth <= 0 || m_pixelHeight <= 0 || m_tileWidth <= 0 || m_tileHeight <= 0) return kBlackCell;
  const int column = (mapX % m_pixelWidth) / m_tileWidth;
  const int row = (mapY % m_pixelHeight) / m_tileHeight;
  const size_t i = static_cast<size_t>(row) * m_width + column;
  // Cells freed or never read draw black.
  return i < m_cells.size() ? m_cells[i] : kBlackCell;
}

void CTileMap::DrawUnscaled(CSurface* target, bool keyed) {
  const int tw = m_tileWidth, th = m_tileHeight;
  if (!target || tw <= 0 || th <= 0) return;
  const int ox = Mod(m_scrollX, tw);
  const int oy = Mod(m_scrollY, th);
  // With a 640 pixel screen, 32 pixel tiles and ox = 10, lw is 10 and Adjust answers 1, leaving 19
  // full columns: 22 + 19 * 32 + 10 = 640. With ox = 0 the last piece has no width and DrawTile
  // skips it.
  int lw = m_screenWidth - m_tilesAcross * tw + ox;
  const int fullColumns = m_tilesAcross - Adjust(lw, tw);
  int lh = m_screenHeight - m_tilesDown * th + oy;
  const int fullRows = m_tilesDown - Adjust(lh, th);
  // Rows from the top, each from the left: first, full, last.
  for (int k = 0; k <= fullRows + 1; ++k) {
    const int my = k * th;
    const int y = k == 0 ? 0 : my - oy;
    const int h = k == 0 ? th - oy : (k <= fullRows ? th : lh);
    const int sy = k == 0 ? oy : 0;
    for (int j = 0; j <= fullColumns + 1; ++j) {
      const int mx = j * tw;
      // The first piece is cut on its left, so it starts at 0 and reads from ox within the tile;
      // the next starts at 32 - 10 = 22, exactly where it ends.
      const int x = j == 0 ? 0 : mx - ox;
      const int w = j == 0 ? tw - ox : (j <= fullColumns ? tw : lw);
      const int sx = j == 0 ? ox : 0;
      DrawTile(target, x, y, w, h, sx, sy, keyed);
    }
  }
}

// Must run before any DrawTileScaled of a pass. The new pass number makes kept tiles due for
// checking again. The clamped scroll is written back to the members because DrawTileScaled adds
// them to find the cell, and the offsets must agree with that. The offsets are set only when the
// answer is true.
bool CTileMap::BeginScaledPass(const CSurface* target, int* ox, int* oy) {
  if (!target || m_tileWidth <= 0 || m_tileHeight <= 0 || !qor::IsDrawableScale(m_scale)) return false;
  ++m_scaledPass;
  m_scrollX = std::max(0, m_scrollX);
  m_scrollY = std::max(0, m_scrollY);
  *ox = m_scrollX % m_tileWidth;
  *oy = m_scrollY % m_tileHeight;
  return true;
}

void CTileMap::DrawScaled(CSurface* target, bool keyed) {
  const int tw = m_tileWidth, th = m_tileHeight;
  const float s = m_scale;
  int ox = 0, oy = 0;
  if (!BeginScaledPass(target, &ox, &oy)) return;
  // At least 1, because a tiny scale would round to 0 and the divisions below would fail.
  const int stw = std::max(1, Round(tw * s));
  const int sth = std::max(1, Round(th * s));
  const int n = m_screenWidth / stw;
  const int m = m_screenHeight / sth;
  // Piece sizes are in sheet pixels, not screen pixels. At scale 2 with a 640 pixel screen, 32
  // pixel tiles and ox = 10, n is 10 and lw is (640 - 620) / 2 = 10; nine full columns remain, and
  // 22 + 288 + 10 = 320 sheet pixels fill the screen.
  int lw = Round((m_screenWidth - Round((tw * n - ox) * s)) / s);
  const int fullColumns = n - Adjust(lw, tw);
  int lh = Round((m_screenHeight - Round((th * m - oy) * s)) / s);
  const int fullRows = m - Adjust(lh, th);
  for (int k = 0; k <= fullRows + 1; ++k) {
    const int my = k * th;
    const int dy = k == 0 ? 0 : Round((my - oy) * s);
    const int h = k == 0 ? th - oy : (k <= fullRows ? th : lh);
    const int sy = k == 0 ? oy : 0;
    for (int j = 0; j <= fullColumns + 1; ++j) {
      const int mx = j * tw;
      // Worked out from the grid each time rather than by adding widths, so rounding errors do not
      // pile up across the row.
      const int dx = j == 0 ? 0 : Round((mx - ox) * s);
      const int w = j == 0 ? tw - ox : (j <= fullColumns ? tw : lw);
      const int sx = j == 0 ? ox : 0;
      DrawTileScaled(target, dx, dy, w, h, sx, sy, mx, my, keyed);
    }
  }
}

// Draws the same view as whole tiles, with the first row and column starting at or before the
// screen's edge instead of being cut. Edge tiles can then use the kept pictures like the rest.
void CTileMap::DrawScaledWhole(CSurface* target, bool keyed) {
  const int tw = m_tileWidth, th = m_tileHeight;
  const float s = m_scale;
  int ox = 0, oy = 0;
  if (!BeginScaledPass(target, &ox, &oy)) return;
  // Rounded the same way on both sides of the view's corner.
  auto at = [s](int v) { return static_cast<int>(std::floor(double(v) * s + 0.5)); };
  // Turns off the trimming in DrawTileScaled for this pass only; an exit added inside the loops
  // would have to clear it too.
  m_uncut = true;
  for (int k = 0;; ++k) {
    const int dy = at(k * th - oy);
    // The count ends the loop when the scale is so small that places hardly advance: 32 pixel
    // tiles at scale 0.001 move 0.032 pixels each, and would need about 15000 rows to pass a
    // height of 480.
    if (dy >= m_screenHeight || k > m_screenHeight) break;
    for (int j = 0;; ++j) {
      const int dx = at(j * tw - ox);
      if (dx >= m_screenWidth || j > m_screenWidth) break;
      DrawTileScaled(target, dx, dy, tw, th, 0, 0, j * tw, k * th, keyed);
    }
  }
  m_uncut = false;
}

// (dx, dy) is the place on the screen, (mx, my) the grid place relative to the view's first tile;
// adding the scroll to the latter gives the map pixel whose cell is drawn.
void CTileMap::DrawTileScaled(CSurface* target, int dx, int dy, int w, int h, int sx, int sy, int mx, int my,
                              bool keyed) {
  const float s = m_scale;
  if (!target || w <= 0 || h <= 0 || !qor::IsDrawableScale(s)) return;
  if (dx > m_screenWidth || dy > m_screenHeight) return;
  const int64_t mapX = static_cast<int64_t>(mx) + m_scrollX;
  const int64_t mapY = static_cast<int64_t>(my) + m_scrollY;
  // The extra pixel closes gaps left by rounding. At scale 1.1 tiles of 32 start at 0, 35, 70 and
  // 106 but are 35 wide when rounded, so column 105 would stay bare. Tiles are drawn left to right
  // and top to bottom, so the next one covers a surplus pixel.
  CRect dst{dx, dy, dx + Round(w * s) + 1, dy + Round(h * s) + 1};
  bool cut = false;
  bool fill = mapX > m_pixelWidth - 1 || mapY > m_pixelHeight - 1;
  int32_t n = kBlackCell;
  if (!fill) {
    // Below scale 1 the cell is looked up one pixel further right and down.
    const int bump = s < 1.0f ? 1 : 0;
    n = GetCellAt(static_cast<int>(mapX + bump), static_cast<int>(mapY + bump));
    if (n == kEmptyCell) return;
    fill = n == kBlackCell;
  }
  CRect src;
  if (!fill && !TileSource(n, sx, sy, w, h, &src)) return;
  if (dst.bottom > m_screenHeight && !m_uncut) {
    // The overhang is taken off the source as well, so the visible part keeps its scale: 20 screen
    // pixels too many at scale 2 remove 10 sheet rows. A trimmed tile no longer matches a whole
    // kept picture, hence the flag.
    const int d = dst.bottom - m_screenHeight;
    dst.bottom = m_screenHeight;
    src.bottom -= Round(d / s);
    cut = true;
  }
  if (dst.right > m_screenWidth && !m_uncut) {
    const int d = dst.right - m_screenWidth;
    dst.right = m_screenWidth;
    src.right -= Round(d / s);
    cut = true;
  }
  if (dy >= m_screenHeight || dx >= m_screenWidth) return;
  if (fill) {
    if (!target->GetImage()) return;
    qor::FillPixels(*target->GetImage(), dst, 0xFF000000u);
    if (m_written && !keyed) m_written->Note(dst);
    return;
  }
  if (src.right <= src.left || src.bottom <= src.top) return;
  // StretchKeyedTo reads both rectangles from the sheet, so they must be set before it is called.
  m_tileSheet->m_srcRect = src;
  m_tileSheet->m_destRect = dst;
  // A whole tile comes from its kept scaled picture.
  if (!cut && sx == 0 && sy == 0 && w == m_tileWidth && h == m_tileHeight &&
      DrawKeptTile(target, n, src, dst, keyed)) {
    // The kept picture is the whole stretch of src, copied to dst.
    if (m_written && !keyed) m_written->Note(dst);
    return;
  }
  if (keyed) {
    m_tileSheet->StretchKeyedTo(target);
  } else if (target->GetImage() && m_tileSheet->GetImage()) {
    // From inside the sheet every target pixel of dst picks a source pixel.
    if (qor::StretchPixels(*m_tileSheet->GetImage(), src, *target->GetImage(), dst, nullptr) && m_written &&
        InsideSheet(src) && dst.left < dst.right && dst.top < dst.bottom)
      m_written->Note(dst);
  }
}

// Answers false before touching the target, so the caller can then stretch the tile itself; true
// means the tile has been drawn.
bool CTileMap::DrawKeptTile(CSurface* target, int32_t n, const CRect& src, const CRect& dst, bool keyed) {
  const qor::BitmapImage* sheet = m_tileSheet->GetImage();
  qor::BitmapImage* out = target->GetImage();
  const int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
  const int sw = src.right - src.left, sh = src.bottom - src.top;
  // Tiles of up to 256 x 256 pixels as drawn, 32 MB of them at most.
  constexpr int64_t kMostTilePixels = 256 * 256;
  constexpr size_t kMostKeptPixels = size_t{1} << 23;
  if (int64_t{dw} * dh > kMostTilePixels || int64_t{sw} * sh > kMostTilePixels) return false;
  // Only tiles wholly inside the sheet: a cut one draws fewer rows.
  if (!sheet || sheet->IsNull() || !out || out->IsNull() || n < 0 || dw <= 0 || dh <= 0 || sw <= 0 ||
      sh <= 0 || src.left < 0 || src.top < 0 || src.right > sheet->Width() || src.bottom > sheet->Height()) {
    return false;
  }
  ScaledSheet* kept = nullptr;
  for (ScaledSheet& k : m_scaledSheets) {
    // A kept set belongs to one sheet buffer at one drawn size, so a new scale starts a new set.
    if (k.pixels == sheet->Data() && k.sheetWidth == sheet->Width() && k.sheetHeight == sheet->Height() &&
        k.width == dw && k.height == dh) {
      kept = &k;
    }
  }
  if (kept == nullptr) {
    // A few sheets (the colour and the overlay picture) at one size each.
    if (m_scaledSheets.size() >= 4) {
      // The oldest set goes first, and its pixels are handed back to the total before it is
      // erased. Without that the total would only grow, until no new tile could be kept.
      for (const ScaledTile& t : m_scaledSheets.front().tiles) {
        if (!t.picture.IsNull())
          m_scaledPixels -= t.source.size() + static_cast<size_t>(t.picture.Width()) * t.picture.Height();
      }
      m_scaledSheets.erase(m_scaledSheets.begin());
    }
    // The pointer is taken after the erase and the push, since both can move the elements of the
    // vector.
    m_scaledSheets.push_back({sheet->Data(), sheet->Width(), sheet->Height(), dw, dh, {}});
    kept = &m_scaledSheets.back();
  }
  const size_t index = static_cast<size_t>(n);
  // Tile numbers run up to what the sheet holds.
  if (index >= kept->tiles.size()) {
    // Bounds the resize below, so a large tile number in the map cannot demand a huge vector. A
    // 320 x 320 sheet of 32 pixel tiles holds 100, numbers 0 to 99.
    const size_t most = static_cast<size_t>(sheet->Width() / sw) * static_cast<size_t>(sheet->Height() / sh);
    if (index >= most) return false;
    kept->tiles.resize(index + 1);
  }
  ScaledTile& tile = kept->tiles[index];
  const uint64_t stamp = sheet->ContentStamp();
  // An unchanged stamp skips the comparison, and so does a tile already checked in this pass; a
  // sheet altered in mid-pass is therefore noticed in the next one.
  if (tile.checked != m_scaledPass && tile.stamp != stamp) {
    // Once a pass the tile's pixels are compared with those it was scaled
    // from; scaled again when they differ.
    const size_t row = static_cast<size_t>(sw);
    bool same = tile.source.size() == row * static_cast<size_t>(sh) && !tile.picture.IsNull();
    for (int y = 0; same && y < sh; ++y) {
      same = std::memcmp(tile.source.data() + row * static_cast<size_t>(y),
                         sheet->Row(src.top + y) + src.left, row * sizeof(uint32_t)) == 0;
    }
    if (!same) {
      // Charged only for a first picture. A rescaled tile has the same sizes within its set, so
      // its share is already counted: 32 x 32 drawn as 65 x 65 costs 1024 + 4225 = 5249 pixels.
      if (tile.picture.IsNull()) {
        const size_t need = static_cast<size_t>(sw) * sh + static_cast<size_t>(dw) * dh;
        if (m_scaledPixels + need > kMostKeptPixels) return false;
        m_scaledPixels += need;
      }
      tile.source.resize(row * static_cast<size_t>(sh));
      for (int y = 0; y < sh; ++y) {
        std::memcpy(tile.source.data() + row * static_cast<size_t>(y), sheet->Row(src.top + y) + src.left,
                    row * sizeof(uint32_t));
      }
      tile.picture = qor::BitmapImage(dw, dh);
      if (tile.picture.IsNull() ||
          !qor::StretchPixels(*sheet, src, tile.picture, CRect{0, 0, dw, dh}, nullptr)) {
        // With no source pixels kept, the next comparison fails on size and the tile is scaled
        // afresh.
        tile.source.clear();
        return false;
      }
    }
    tile.checked = m_scaledPass;
    tile.stamp = stamp;
  }
  // The key is applied in this copy, not in the kept picture, so one picture serves keyed and
  // plain drawing and stays valid when the key changes. Nearest-pixel scaling keeps the sheet's
  // exact colours, so the key still matches after scaling.
  const uint32_t key = m_tileSheet->GetColorKey();
  qor::CopyPixels(tile.picture, CRect{0, 0, dw, dh}, *out, dst.left, dst.top, keyed ? &key : nullptr);
  return true;
}
