#include "display/sprite_sheet.h"

#include <algorithm>
#include <cstdint>

#include "display/bitmap_image.h"

CSpriteSheet::CSpriteSheet() = default;

CSpriteSheet::CSpriteSheet(CScreen* screen, const char* name, int a, int b, int count) {
  LoadSheet(screen, name, a, b, count);
}

bool CSpriteSheet::LoadSheet(CScreen* screen, const char* name, int a, int b, int count) {
  if (!name || a <= 0 || b <= 0 || count < 0) return false;
  std::string path = qor::ResolveImageFile(name);
  auto image = std::make_unique<qor::BitmapImage>();
  if (path.empty() || !image->Load(path)) return false;
  const int w = image->Width(), h = image->Height();
  // A cell must have at least one pixel, and the cells must hold the count:
  // as columns and rows of frames (a x b) or as tiles of a x b pixels.
  if (a > w || b > h) return false;
  const int64_t asFrames = static_cast<int64_t>(a) * b;
  const int64_t asTiles = static_cast<int64_t>(w / a) * (h / b);
  if (count > std::max(asFrames, asTiles)) return false;
  Adopt(std::move(image), screen, name);
  m_a = a;
  m_b = b;
  m_count = count;
  return true;
}

bool CSpriteSheet::CreateFrame(CScreen* screen, int width, int height) {
  if (!Create(screen, width, height)) return false;
  m_a = 1;
  m_b = 1;
  m_count = 1;
  return true;
}
