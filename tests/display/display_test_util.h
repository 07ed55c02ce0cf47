#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <filesystem>
#include <functional>
#include <string>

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

}  // namespace qor::testing
