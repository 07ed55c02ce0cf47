#include "display/internal/hatch_fill.h"

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace qor::drawing {

namespace {

// The six hatches, as the painter lays them from its brush origin: bit x of
// row y is set where the pattern's pixel (x, y) is drawn in the brush's
// colour. Read from the painter's own drawing once, so that they are its
// patterns whatever they are.
using Hatch = std::array<uint8_t, 8>;

int HatchIndex(Qt::BrushStyle style) {
  switch (style) {
    case Qt::HorPattern: return 0;
    case Qt::VerPattern: return 1;
    case Qt::FDiagPattern: return 2;
    case Qt::BDiagPattern: return 3;
    case Qt::CrossPattern: return 4;
    case Qt::DiagCrossPattern: return 5;
    default: return -1;
  }
}

Hatch ReadHatch(Qt::BrushStyle style) {
  QImage tile(8, 8, QImage::Format_RGB32);
  tile.fill(0xFF000000u);
  {
    QPainter painter(&tile);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBrushOrigin(0, 0);
    painter.fillRect(QRect(0, 0, 8, 8), QBrush(Qt::white, style));
  }
  Hatch hatch{};
  for (int y = 0; y < 8; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(tile.constScanLine(y));
    for (int x = 0; x < 8; ++x) {
      if (row[x] != 0xFF000000u) hatch[size_t(y)] = uint8_t(hatch[size_t(y)] | (1u << x));
    }
  }
  return hatch;
}

const Hatch& HatchOf(int index) {
  static const std::array<Hatch, 6> hatches = {ReadHatch(Qt::HorPattern),   ReadHatch(Qt::VerPattern),
                                               ReadHatch(Qt::FDiagPattern), ReadHatch(Qt::BDiagPattern),
                                               ReadHatch(Qt::CrossPattern), ReadHatch(Qt::DiagCrossPattern)};
  return hatches[size_t(index)];
}

// The scratch mask a shape is filled into: as wide as the picture drawn
// on, at most this many pixels, the shape's box taken in bands of its rows;
// all zero between fills. Its painter stays open from fill to fill.
constexpr int64_t kMaskPixels = int64_t{1} << 19;

struct Mask {
  std::vector<uint32_t> pixels;
  std::unique_ptr<QImage> image;
  std::unique_ptr<QPainter> painter;
  int width = 0, rows = 0;

  void Fit(int w) {
    if (w == width && painter) return;
    painter.reset();
    image.reset();
    width = w;
    rows = static_cast<int>(std::max<int64_t>(1, kMaskPixels / w));
    pixels.assign(size_t(width) * size_t(rows), 0u);
    image = std::make_unique<QImage>(reinterpret_cast<uchar*>(pixels.data()), width, rows, width * 4,
                                     QImage::Format_RGB32);
    painter = std::make_unique<QPainter>(image.get());
    painter->setRenderHint(QPainter::Antialiasing, false);
  }
};

Mask& TheMask() {
  thread_local Mask mask;
  return mask;
}

}  // namespace

bool FillHatched(QPainter* p, BitmapImage& target, const QPainterPath& path, const QBrush& brush) {
  const int index = HatchIndex(brush.style());
  if (p == nullptr || index < 0 || target.IsNull()) return false;
  if (p->compositionMode() != QPainter::CompositionMode_SourceOver || p->opacity() != 1.0 ||
      p->combinedTransform().type() != QTransform::TxNone || !brush.transform().isIdentity())
    return false;
  const bool opaque = p->backgroundMode() == Qt::OpaqueMode;
  const QColor colour = brush.color();
  const QColor back = p->background().color();
  if (colour.alpha() != 255 ||
      (opaque && (back.alpha() != 255 || p->background().style() != Qt::SolidPattern)))
    return false;
  const uint32_t ink = 0xFF000000u | colour.rgb();
  const uint32_t paper = 0xFF000000u | back.rgb();

  // Where the fill can reach: the path's box, the picture and the clip.
  QRect box = QRect(0, 0, target.Width(), target.Height());
  const QRectF reach = path.controlPointRect();
  auto at = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
  box &= QRect(QPoint(at(std::floor(reach.left())) - 2, at(std::floor(reach.top())) - 2),
               QPoint(at(std::ceil(reach.right())) + 2, at(std::ceil(reach.bottom())) + 2));
  QRegion clip;
  const bool clipped = p->hasClipping();
  if (clipped) {
    clip = p->clipRegion();
    box &= clip.boundingRect();
  }
  if (box.isEmpty()) return true;

  const Hatch& hatch = HatchOf(index);
  const QPoint origin = p->brushOrigin();
  const ptrdiff_t stride = target.Width();
  Mask& mask = TheMask();
  mask.Fit(target.Width());
  uint32_t* pixels = target.DataWithin(CRect{box.left(), box.top(), box.right() + 1, box.bottom() + 1});
  // The pixels of one row of the band of the mask from top, from left to
  // right (exclusive), written in the pattern and cleared.
  auto scan = [&](int top, int y, int left, int right) {
    uint32_t* in = mask.pixels.data() + size_t(y - top) * size_t(mask.width);
    uint32_t* out = pixels + y * stride;
    const unsigned bits = hatch[size_t((y - origin.y()) & 7)];
    // The pattern's columns: x is drawn where bit (x - origin) & 7 is set.
    const int phase = -origin.x() & 7;
    int x = left;
    while (x < right) {
      // Past what the shape left empty, eight pixels at a time.
      while (x + 8 <= right) {
        uint64_t words[4];
        std::memcpy(words, in + x, sizeof words);
        if ((words[0] | words[1] | words[2] | words[3]) != 0) break;
        x += 8;
      }
      while (x < right && in[x] == 0) ++x;
      if (x >= right) break;
      // Through what the shape filled, eight pixels at a time too.
      int end = x;
      while (end + 8 <= right) {
        uint64_t words[4];
        std::memcpy(words, in + end, sizeof words);
        if ((words[0] & words[1] & words[2] & words[3]) != ~uint64_t{0}) break;
        end += 8;
      }
      while (end < right && in[end] != 0) ++end;
      std::memset(in + x, 0, size_t(end - x) * sizeof(uint32_t));
      if (opaque) {
        for (int i = x; i < end; ++i) out[i] = ((bits >> ((i + phase) & 7)) & 1u) ? ink : paper;
      } else if (bits != 0) {
        for (int k = 0; k < 8; ++k) {
          if (((bits >> ((x + k + phase) & 7)) & 1u) == 0) continue;
          for (int i = x + k; i < end; i += 8) out[i] = ink;
        }
      }
      x = end;
    }
  };
  QPainter& m = *mask.painter;
  for (int top = box.top(); top <= box.bottom(); top += mask.rows) {
    const QRect band(box.left(), top, box.width(), std::min(mask.rows, box.bottom() + 1 - top));
    if (clipped && !clip.intersects(band)) continue;
    // Cut to the band, so that nothing is left in the mask that is not read
    // back.
    m.setTransform(QTransform::fromTranslate(0, -top));
    m.setClipRect(band);
    if (clipped) m.setClipRegion(clip, Qt::IntersectClip);
    m.fillPath(path, QBrush(Qt::white));
    // Only where the clip lets the fill write.
    if (!clipped) {
      for (int y = band.top(); y <= band.bottom(); ++y) scan(top, y, band.left(), band.right() + 1);
      continue;
    }
    for (const QRect& r : clip) {
      const QRect piece = r & band;
      for (int y = piece.top(); y <= piece.bottom() && !piece.isEmpty(); ++y)
        scan(top, y, piece.left(), piece.right() + 1);
    }
  }
  return true;
}

}  // namespace qor::drawing
