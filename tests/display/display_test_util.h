#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPen>
#include <QRegion>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "display/dc.h"
#include "display/gdi_objects.h"
#include "display/gdi_types.h"

namespace qor::testing {

// The window system that text drawing needs, made once for the program. A
// static object: the program's end takes it down with what its fonts
// allocated, which the leak checker would otherwise report.
inline void EnsureGuiApp() {
  static int argc = 1;
  static char name[] = "qor_display_tests";
  static char* argv[] = {name, nullptr};
  if (qGuiApp == nullptr) static QGuiApplication app(argc, argv);
}

// Writes a picture whose pixel (x, y) has the colour pixel(x, y).
inline std::string WriteImage(const std::filesystem::path& path, int w, int h,
                              const std::function<COLORREF(int, int)>& pixel, const char* format = nullptr) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      COLORREF c = pixel(x, y);
      image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  }
  image.save(QString::fromStdString(path.string()), format);
  return path.string();
}

// Where pictures for a person to look at go.
inline std::string OutputPath(const std::string& name) {
  std::filesystem::create_directories(QOR_TEST_OUTPUT_DIR);
  return (std::filesystem::path(QOR_TEST_OUTPUT_DIR) / name).string();
}

// A memory context drawing on a picture of its own, w x h; made tells
// whether both could be made.
struct PictureContext {
  PictureContext(int w, int h) {
    made = dc.CreateCompatibleDC(nullptr) && bitmap.CreateCompatibleBitmap(&dc, w, h) &&
           dc.SelectObject(&bitmap) != nullptr;
  }
  CDC dc;
  CBitmap bitmap;
  bool made = false;
};

// The painter's clip for a clip of these rectangles.
inline QRegion RegionOf(const std::vector<CRect>& rects) {
  QRegion region;
  for (const CRect& c : rects) region += QRect(c.left, c.top, c.right - c.left, c.bottom - c.top);
  return region;
}

// Lays a patterned ground on the context's whole picture, so that a stray
// pixel shows, and returns the same ground as a plain picture to paint the
// expected drawing on.
inline QImage LayPatternedGround(CDC& dc, int w, int h) {
  QImage expected(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const COLORREF c = RGB(x & 0xFF, y & 0xFF, (x * y) & 0xFF);
      dc.SetPixel(x, y, c);
      expected.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  }
  return expected;
}

// How many of the context's pixels differ from the expected picture's.
inline int PixelsDiffering(CDC& dc, const QImage& expected) {
  int differ = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const QRgb e = expected.pixel(x, y);
      differ += dc.GetPixel(x, y) != RGB(qRed(e), qGreen(e), qBlue(e));
    }
  }
  return differ;
}

// What the painter draws with the context's solid pen: thin lines flat,
// wide ones round.
inline QPen PainterPenOf(COLORREF colour, int width) {
  QPen q(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  q.setWidth(std::max(1, width));
  q.setCapStyle(width <= 1 ? Qt::FlatCap : Qt::RoundCap);
  q.setJoinStyle(width <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
  return q;
}

}  // namespace qor::testing
