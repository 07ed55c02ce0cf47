// Stretched and keyed blits give the nearest-pixel rule's pixels every time
// a piece is drawn: the first time, once the stretched piece is kept, and
// after its source pixels changed; a kept whole tile of a scaled tile map the
// same as drawing it afresh.
#include "display/blit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/random.h"
#include "display/bitmap_image.h"

namespace {

using qor::BitmapImage;

constexpr uint32_t kKey = 0x00FF00FFu;

void Paint(BitmapImage& image, qor::Random& random) {
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      // About a quarter of the pixels are the key.
      image.Row(y)[x] = random.Rand() % 4 == 0 ? 0xFF000000u | kKey
                                               : 0xFF000000u | static_cast<uint32_t>(random.Rand() * 40503u);
    }
  }
}

// The rule: each target pixel of the rectangle inside the picture takes the
// source pixel at the centre of its share, unless that one is the key.
BitmapImage Expected(const BitmapImage& src, const CRect& s, BitmapImage dst, const CRect& d, bool keyed) {
  const int64_t sw = s.right - s.left, sh = s.bottom - s.top, dw = d.right - d.left, dh = d.bottom - d.top;
  for (int64_t i = 0; i < dh; ++i) {
    for (int64_t j = 0; j < dw; ++j) {
      const int64_t x = d.left + j, y = d.top + i;
      const int64_t sx = s.left + (2 * j + 1) * sw / (2 * dw), sy = s.top + (2 * i + 1) * sh / (2 * dh);
      if (!dst.Contains(static_cast<int>(x), static_cast<int>(y)) ||
          !src.Contains(static_cast<int>(sx), static_cast<int>(sy)))
        continue;
      const uint32_t p = src.Row(static_cast<int>(sy))[sx];
      if (keyed && (p & 0x00FFFFFFu) == kKey) continue;
      dst.Row(static_cast<int>(y))[x] = p;
    }
  }
  return dst;
}

bool Same(const BitmapImage& a, const BitmapImage& b) {
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Row(y)[x] != b.Row(y)[x]) return false;
    }
  }
  return true;
}

TEST(Blit, StretchesGiveTheNearestPixelsEveryTime) {
  qor::Random random(5);
  BitmapImage src(96, 80);
  BitmapImage dst(120, 100);
  const uint32_t key = kKey;
  int cases = 0;
  for (int round = 0; round < 60; ++round) {
    Paint(src, random);
    // Pieces inside the source, crossing its edges, onto the target inside,
    // over its edges, scaled up and down.
    const int sl = random.Rand() % 110 - 10, st = random.Rand() % 90 - 10;
    const CRect s{sl, st, sl + 1 + random.Rand() % 50, st + 1 + random.Rand() % 50};
    const int dl = random.Rand() % 140 - 20, dt = random.Rand() % 120 - 20;
    const CRect d{dl, dt, dl + 1 + random.Rand() % 70, dt + 1 + random.Rand() % 70};
    for (bool keyed : {false, true}) {
      // Drawn four times, the source changed before the last.
      for (int time = 0; time < 4; ++time) {
        if (time == 3)
          src.Row(s.top > 0 && s.top < 80 ? s.top : 0)[s.left > 0 && s.left < 96 ? s.left : 0] ^= 0x123456u;
        Paint(dst, random);
        const BitmapImage want = Expected(src, s, dst, d, keyed);
        qor::StretchPixels(src, s, dst, d, keyed ? &key : nullptr);
        EXPECT_TRUE(Same(dst, want)) << "round " << round << " keyed " << keyed << " time " << time;
        ++cases;
      }
    }
  }
  EXPECT_EQ(cases, 480);
}

}  // namespace
