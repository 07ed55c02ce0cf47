#include "display/blit.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "display/bitmap_image.h"
#include "display/draw_clip.h"

namespace qor {

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFFu;

// A rectangle already inside a picture, for noting what a blit writes.
inline CRect Cut(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return CRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
               static_cast<int>(bottom)};
}

inline uint32_t Combine(uint32_t s, uint32_t d, BlitOp op) {
  switch (op) {
    case BlitOp::Copy: return s;
    case BlitOp::Or: return s | d;
    case BlitOp::And: return (s & d) | 0xFF000000u;
    case BlitOp::Xor: return (s ^ d) | 0xFF000000u;
    case BlitOp::Black: return 0xFF000000u;
    case BlitOp::White: return 0xFFFFFFFFu;
  }
  return s;
}

// One pixel of a blit with the key and the operation fixed for the whole
// blit, so that the loops over pixels carry no choice of their own.
// Answers whether the pixel was drawn.
template <bool kKeyed, BlitOp kOp>
inline bool Put(uint32_t p, uint32_t& d, uint32_t key) {
  if constexpr (kKeyed) {
    if ((p & kRgbMask) == key) return false;
  }
  d = Combine(p, d, kOp);
  return true;
}

// Calls f with the key choice and the operation as constants.
template <class F>
bool WithBlitKind(bool keyed, BlitOp op, F&& f) {
  auto withOp = [&](auto keyedConstant) {
    switch (op) {
      case BlitOp::Copy: return f(keyedConstant, std::integral_constant<BlitOp, BlitOp::Copy>{});
      case BlitOp::Or: return f(keyedConstant, std::integral_constant<BlitOp, BlitOp::Or>{});
      case BlitOp::And: return f(keyedConstant, std::integral_constant<BlitOp, BlitOp::And>{});
      case BlitOp::Xor: return f(keyedConstant, std::integral_constant<BlitOp, BlitOp::Xor>{});
      case BlitOp::Black: return f(keyedConstant, std::integral_constant<BlitOp, BlitOp::Black>{});
      case BlitOp::White: return f(keyedConstant, std::integral_constant<BlitOp, BlitOp::White>{});
    }
    return false;
  };
  return keyed ? withOp(std::true_type{}) : withOp(std::false_type{});
}

// Four pixels at once (the compiler's vector extension: SIMD where the
// processor has it).
using Pixels4 = uint32_t __attribute__((vector_size(16)));
constexpr Pixels4 kRgbMask4 = {kRgbMask, kRgbMask, kRgbMask, kRgbMask};

inline Pixels4 Load4(const uint32_t* p) {
  Pixels4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The source pixels that are not the key over the target's: a select per
// lane instead of a branch per pixel.
inline Pixels4 KeyedOver(Pixels4 p, Pixels4 old, Pixels4 key, Pixels4* taken) {
  const Pixels4 keyed = (Pixels4)((p & kRgbMask4) == key);
  *taken |= ~keyed;
  return (old & keyed) | (p & ~keyed);
}

// One row of a keyed copy: each source pixel whose colour is not the key
// replaces the target's.
inline bool CopyKeyedRow(const uint32_t* s, uint32_t* d, int64_t w, uint32_t key) {
  const Pixels4 key4 = {key, key, key, key};
  Pixels4 taken = {};
  int64_t i = 0;
  for (; i + 4 <= w; i += 4) {
    const Pixels4 out = KeyedOver(Load4(s + i), Load4(d + i), key4, &taken);
    std::memcpy(d + i, &out, sizeof out);
  }
  bool drawn = (taken[0] | taken[1] | taken[2] | taken[3]) != 0;
  for (; i < w; ++i) {
    if ((s[i] & kRgbMask) != key) {
      d[i] = s[i];
      drawn = true;
    }
  }
  return drawn;
}

// One row of a keyed stretch through the column table; true when a pixel
// was drawn.
inline bool StretchKeyedRow(const uint32_t* s, const int* cols, uint32_t* d, size_t c0, size_t c1,
                            uint32_t key) {
  const Pixels4 key4 = {key, key, key, key};
  Pixels4 taken = {};
  size_t c = c0;
  for (; c + 4 <= c1; c += 4) {
    const Pixels4 p = {s[cols[c]], s[cols[c + 1]], s[cols[c + 2]], s[cols[c + 3]]};
    const Pixels4 out = KeyedOver(p, Load4(d + c), key4, &taken);
    std::memcpy(d + c, &out, sizeof out);
  }
  bool drawn = (taken[0] | taken[1] | taken[2] | taken[3]) != 0;
  for (; c < c1; ++c) {
    const uint32_t p = s[cols[c]];
    if ((p & kRgbMask) != key) {
      d[c] = p;
      drawn = true;
    }
  }
  return drawn;
}

// One row of a plain stretch through the column table.
inline void StretchRow(const uint32_t* s, const int* cols, uint32_t* d, size_t c0, size_t c1) {
  for (size_t c = c0; c < c1; ++c) d[c] = s[cols[c]];
}

// --- scaled pieces kept between blits ---
// A piece of a picture stretched to one size is kept, with the pixels it was
// stretched from, once it is drawn a second time; later blits of it compare
// those pixels and copy the kept picture. Only whole pieces inside their
// picture, so that every target pixel has its source pixel.
struct PieceKey {
  const uint32_t* pixels;
  int width, height;  // the picture's
  int64_t sx, sy, sw, sh, dw, dh;
  bool operator==(const PieceKey&) const = default;
};

struct PieceKeyHash {
  size_t operator()(const PieceKey& k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k.pixels);
    for (int64_t v : {int64_t{k.width}, int64_t{k.height}, k.sx, k.sy, k.sw, k.sh, k.dw, k.dh})
      h = (h ^ static_cast<uint64_t>(v)) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

struct KeptPiece {
  bool built = false;
  uint64_t stamp = 0;  // the picture's when the source was last found the same
  std::vector<uint32_t> source;
  BitmapImage picture;
};

struct KeptPieces {
  std::unordered_map<PieceKey, KeptPiece, PieceKeyHash> pieces;
  size_t pixels = 0;
};

constexpr size_t kMostKeptPixels = size_t{1} << 22;  // pictures and their sources: 16 MB
// Sprites and small tiles; larger pieces are stretched each time.
constexpr int64_t kMostPiecePixels = 128 * 128;
constexpr size_t kMostPieces = 8192;

// The stretch of the piece (sx, sy, sw, sh) to (dx0, dy0, dw, dh), visiting
// target pixels [x0, x1) x [y0, y1), from the kept picture; false when the
// piece is not kept (drawn as usual then). *drew as the stretch answers.
bool DrawKeptPiece(const BitmapImage& src, int64_t sx0, int64_t sy0, int64_t sw, int64_t sh, BitmapImage& dst,
                   int64_t dx0, int64_t dy0, int64_t dw, int64_t dh, int64_t x0, int64_t x1, int64_t y0,
                   int64_t y1, const uint32_t* key, bool* drew) {
  if (sx0 < 0 || sy0 < 0 || sx0 + sw > src.Width() || sy0 + sh > src.Height()) return false;
  if (sw * sh > kMostPiecePixels || dw * dh > kMostPiecePixels) return false;
  thread_local KeptPieces kept;
  // Pieces seen once are remembered by their key alone; a view that keeps
  // scrolling meets new ones all the time.
  if (kept.pieces.size() >= kMostPieces) {
    kept.pieces.clear();
    kept.pixels = 0;
  }
  const PieceKey k{src.Data(), src.Width(), src.Height(), sx0, sy0, sw, sh, dw, dh};
  auto [it, fresh] = kept.pieces.try_emplace(k);
  if (fresh) return false;  // seen once: drawn as usual
  KeptPiece& piece = it->second;
  const size_t row = static_cast<size_t>(sw);
  // A picture not written since the last look needs no comparing.
  const uint64_t stamp = src.ContentStamp();
  bool same = piece.built;
  for (int64_t r = 0; same && piece.stamp != stamp && r < sh; ++r) {
    same = std::memcmp(piece.source.data() + row * static_cast<size_t>(r),
                       src.Row(static_cast<int>(sy0 + r)) + sx0, row * sizeof(uint32_t)) == 0;
  }
  if (!same) {
    if (!piece.built) {
      const size_t need = static_cast<size_t>(sw * sh + dw * dh);
      if (kept.pixels + need > kMostKeptPixels) {
        kept.pieces.clear();
        kept.pixels = 0;
        return false;
      }
      kept.pixels += need;
    }
    piece.source.resize(row * static_cast<size_t>(sh));
    for (int64_t r = 0; r < sh; ++r) {
      std::memcpy(piece.source.data() + row * static_cast<size_t>(r),
                  src.Row(static_cast<int>(sy0 + r)) + sx0, row * sizeof(uint32_t));
    }
    piece.picture = BitmapImage(static_cast<int>(dw), static_cast<int>(dh));
    if (piece.picture.IsNull()) {
      kept.pixels -= static_cast<size_t>(sw * sh + dw * dh);
      kept.pieces.erase(it);
      return false;
    }
    // The source pixel of each picture pixel, as the stretch picks it.
    for (int64_t i = 0; i < dh; ++i) {
      const uint32_t* s = src.Row(static_cast<int>(sy0 + (2 * i + 1) * sh / (2 * dh)));
      uint32_t* d = piece.picture.Row(static_cast<int>(i));
      for (int64_t j = 0; j < dw; ++j) d[j] = s[sx0 + (2 * j + 1) * sw / (2 * dw)];
    }
    piece.built = true;
  }
  piece.stamp = stamp;
  bool any = false;
  uint32_t* out = dst.DataWithin(Cut(x0, y0, x1, y1));
  for (int64_t y = y0; y < y1; ++y) {
    const uint32_t* s = piece.picture.Row(static_cast<int>(y - dy0)) + (x0 - dx0);
    uint32_t* d = out + y * dst.Width() + x0;
    if (key) {
      any = CopyKeyedRow(s, d, x1 - x0, *key & kRgbMask) || any;
    } else {
      std::memcpy(d, s, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
      any = true;
    }
  }
  *drew = any;
  return true;
}

}  // namespace

namespace {

bool CopyPixelsWithin(const BitmapImage& src, const CRect& srcRect, BitmapImage& dst, int x, int y,
                      const uint32_t* key, BlitOp op, const CRect* clip) {
  if (src.IsNull() || dst.IsNull()) return false;
  // Work in 64 bits: callers pass whatever their rectangles hold.
  int64_t sl = srcRect.left, st = srcRect.top, sr = srcRect.right, sb = srcRect.bottom;
  int64_t dx = x, dy = y;
  // Cut to the source picture.
  if (sl < 0) {
    dx -= sl;
    sl = 0;
  }
  if (st < 0) {
    dy -= st;
    st = 0;
  }
  sr = std::min<int64_t>(sr, src.Width());
  sb = std::min<int64_t>(sb, src.Height());
  // Cut to the target picture, and to the clip drawn within.
  int64_t cl = 0, ct = 0, cr = dst.Width(), cb = dst.Height();
  if (clip) {
    cl = std::max<int64_t>(cl, clip->left), ct = std::max<int64_t>(ct, clip->top);
    cr = std::min<int64_t>(cr, clip->right), cb = std::min<int64_t>(cb, clip->bottom);
  }
  if (dx < cl) {
    sl += cl - dx;
    dx = cl;
  }
  if (dy < ct) {
    st += ct - dy;
    dy = ct;
  }
  sr = std::min<int64_t>(sr, sl + (cr - dx));
  sb = std::min<int64_t>(sb, st + (cb - dy));
  if (sr <= sl || sb <= st) return false;
  const int w = static_cast<int>(sr - sl);
  const bool sameImage = &src == &dst;
  uint32_t* out = dst.DataWithin(Cut(dx, dy, dx + w, dy + (sb - st)));
  const ptrdiff_t ds = dst.Width();
  if (!sameImage && op == BlitOp::Copy) {
    // Plain and keyed copies between two pictures: row pointers stepped by
    // the strides.
    const uint32_t* s = src.Row(static_cast<int>(st)) + sl;
    uint32_t* d = out + dy * ds + dx;
    const ptrdiff_t ss = src.Width();
    const size_t bytes = static_cast<size_t>(w) * sizeof(uint32_t);
    if (key == nullptr) {
      for (int64_t row = st; row < sb; ++row, s += ss, d += ds) std::memcpy(d, s, bytes);
    } else {
      const uint32_t k = *key & kRgbMask;
      for (int64_t row = st; row < sb; ++row, s += ss, d += ds) CopyKeyedRow(s, d, w, k);
    }
    return true;
  }
  for (int64_t row = 0; row < sb - st; ++row) {
    // Rows of one picture onto itself go in the order that reads before writing.
    int64_t r = (sameImage && dy > st) ? (sb - st - 1 - row) : row;
    const uint32_t* s = src.Row(static_cast<int>(st + r)) + sl;
    uint32_t* d = out + (dy + r) * ds + dx;
    if (!key && op == BlitOp::Copy) {
      std::memmove(d, s, static_cast<size_t>(w) * 4);
    } else if (op == BlitOp::Copy && !sameImage) {
      // A keyed copy as a select the compiler can vectorise.
      CopyKeyedRow(s, d, w, *key & kRgbMask);
    } else {
      const uint32_t k = key ? (*key & kRgbMask) : 0;
      WithBlitKind(key != nullptr, op, [&](auto keyed, auto kind) {
        for (int i = 0; i < w; ++i) Put<keyed(), kind()>(s[i], d[i], k);
        return true;
      });
    }
  }
  return true;
}

bool StretchPixelsWithin(const BitmapImage& src, const CRect& srcRect, BitmapImage& dst, const CRect& dstRect,
                         const uint32_t* key, BlitOp op, const CRect* clip) {
  if (src.IsNull() || dst.IsNull()) return false;
  int64_t sw = static_cast<int64_t>(srcRect.right) - srcRect.left;
  int64_t sh = static_cast<int64_t>(srcRect.bottom) - srcRect.top;
  int64_t dw = static_cast<int64_t>(dstRect.right) - dstRect.left;
  int64_t dh = static_cast<int64_t>(dstRect.bottom) - dstRect.top;
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return false;
  if (sw == dw && sh == dh)
    return CopyPixelsWithin(src, srcRect, dst, dstRect.left, dstRect.top, key, op, clip);
  const bool mirrorX = (sw < 0) != (dw < 0);
  const bool mirrorY = (sh < 0) != (dh < 0);
  const int64_t sx0 = std::min<int64_t>(srcRect.left, srcRect.right);
  const int64_t sy0 = std::min<int64_t>(srcRect.top, srcRect.bottom);
  const int64_t dx0 = std::min<int64_t>(dstRect.left, dstRect.right);
  const int64_t dy0 = std::min<int64_t>(dstRect.top, dstRect.bottom);
  sw = std::abs(sw);
  sh = std::abs(sh);
  dw = std::abs(dw);
  dh = std::abs(dh);
  // Only the target pixels inside the picture are visited.
  int64_t cl = 0, ct = 0, cr = dst.Width(), cb = dst.Height();
  if (clip) {
    cl = std::max<int64_t>(cl, clip->left), ct = std::max<int64_t>(ct, clip->top);
    cr = std::min<int64_t>(cr, clip->right), cb = std::min<int64_t>(cb, clip->bottom);
  }
  const int64_t x0 = std::max<int64_t>(cl, dx0), x1 = std::min<int64_t>(cr, dx0 + dw);
  const int64_t y0 = std::max<int64_t>(ct, dy0), y1 = std::min<int64_t>(cb, dy0 + dh);
  if (x1 <= x0 || y1 <= y0) return false;
  if (op == BlitOp::Copy && &src != &dst) {
    bool drew = false;
    if (DrawKeptPiece(src, sx0, sy0, sw, sh, dst, dx0, dy0, dw, dh, x0, x1, y0, y1, key, &drew)) return drew;
  }
  const uint32_t k = key ? (*key & kRgbMask) : 0;
  // The source column of each target column. Source columns run in one
  // direction, so those inside the source picture are one run [c0, c1).
  // The buffer stays with the thread: no allocation per blit.
  thread_local std::vector<int> columns;
  columns.resize(static_cast<size_t>(x1 - x0));
  size_t c0 = columns.size(), c1 = 0;
  for (int64_t x = x0; x < x1; ++x) {
    int64_t j = x - dx0;
    if (mirrorX) j = dw - 1 - j;
    const int64_t sx = sx0 + (2 * j + 1) * sw / (2 * dw);
    if (sx < 0 || sx >= src.Width()) continue;
    const size_t c = static_cast<size_t>(x - x0);
    columns[c] = static_cast<int>(sx);
    c0 = std::min(c0, c);
    c1 = std::max(c1, c + 1);
  }
  if (c0 >= c1) return false;
  const int* cols = columns.data();
  uint32_t* out = dst.DataWithin(Cut(x0, y0, x1, y1));
  const ptrdiff_t ds = dst.Width();
  if (op == BlitOp::Copy && &src != &dst) {
    // Plain and keyed copies: the rows without a choice per pixel. A plain
    // row from the same source row as the one above is copied from it.
    bool drew = false;
    int64_t last = -1;  // the source row of the plain row above
    for (int64_t y = y0; y < y1; ++y) {
      int64_t i = y - dy0;
      if (mirrorY) i = dh - 1 - i;
      const int64_t sy = sy0 + (2 * i + 1) * sh / (2 * dh);
      if (sy < 0 || sy >= src.Height()) {
        last = -1;
        continue;
      }
      const uint32_t* s = src.Row(static_cast<int>(sy));
      uint32_t* d = out + y * ds + x0;
      if (key) {
        drew = StretchKeyedRow(s, cols, d, c0, c1, k) || drew;
      } else {
        if (sy == last) {
          std::memcpy(d + c0, d - ds + c0, (c1 - c0) * sizeof(uint32_t));
        } else {
          StretchRow(s, cols, d, c0, c1);
          last = sy;
        }
        drew = true;
      }
    }
    return drew;
  }
  return WithBlitKind(key != nullptr, op, [&](auto keyed, auto kind) {
    bool drew = false;
    for (int64_t y = y0; y < y1; ++y) {
      int64_t i = y - dy0;
      if (mirrorY) i = dh - 1 - i;
      const int64_t sy = sy0 + (2 * i + 1) * sh / (2 * dh);
      if (sy < 0 || sy >= src.Height()) continue;
      const uint32_t* s = src.Row(static_cast<int>(sy));
      uint32_t* d = out + y * ds + x0;
      bool row = false;
      for (size_t c = c0; c < c1; ++c) row |= Put<keyed(), kind()>(s[cols[c]], d[c], k);
      drew = drew || row;
    }
    return drew;
  });
}

void FillPixelsWithin(BitmapImage& dst, const CRect& r, uint32_t pixel, const CRect* clip) {
  if (dst.IsNull()) return;
  int l = std::max(0, r.left), t = std::max(0, r.top);
  int rr = std::min(dst.Width(), r.right), b = std::min(dst.Height(), r.bottom);
  if (clip) {
    l = std::max(l, clip->left), t = std::max(t, clip->top);
    rr = std::min(rr, clip->right), b = std::min(b, clip->bottom);
  }
  if (rr <= l || b <= t) return;
  uint32_t* out = dst.DataWithin(CRect{l, t, rr, b});
  for (int y = t; y < b; ++y) {
    uint32_t* row = out + static_cast<ptrdiff_t>(y) * dst.Width();
    std::fill(row + l, row + rr, pixel);
  }
}

}  // namespace

// Under a clip each of its rectangles is drawn in turn (they do not
// overlap): the same pixels, each written once.
bool CopyPixels(const BitmapImage& src, const CRect& srcRect, BitmapImage& dst, int x, int y,
                const uint32_t* key, BlitOp op) {
  const std::vector<CRect>* clips = DrawClipOf(&dst);
  if (clips == nullptr) return CopyPixelsWithin(src, srcRect, dst, x, y, key, op, nullptr);
  bool any = false;
  for (const CRect& r : *clips) any = CopyPixelsWithin(src, srcRect, dst, x, y, key, op, &r) || any;
  return any;
}

bool StretchPixels(const BitmapImage& src, const CRect& srcRect, BitmapImage& dst, const CRect& dstRect,
                   const uint32_t* key, BlitOp op) {
  const std::vector<CRect>* clips = DrawClipOf(&dst);
  if (clips == nullptr) return StretchPixelsWithin(src, srcRect, dst, dstRect, key, op, nullptr);
  bool any = false;
  for (const CRect& r : *clips) any = StretchPixelsWithin(src, srcRect, dst, dstRect, key, op, &r) || any;
  return any;
}

void FillPixels(BitmapImage& dst, const CRect& r, uint32_t pixel) {
  const std::vector<CRect>* clips = DrawClipOf(&dst);
  if (clips == nullptr) return FillPixelsWithin(dst, r, pixel, nullptr);
  for (const CRect& c : *clips) FillPixelsWithin(dst, r, pixel, &c);
}

}  // namespace qor
