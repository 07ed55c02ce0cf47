#include "display/bitmap_image.h"

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <atomic>

namespace qor {

BitmapImage::BitmapImage(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
  try {
    m_pixels.assign(static_cast<size_t>(width) * height, 0xFF000000u);
  } catch (const std::bad_alloc&) {
    return;
  }
  m_width = width;
  m_height = height;
}

bool BitmapImage::Load(const std::string& path) {
  QImageReader reader(QString::fromLocal8Bit(path.c_str()));
  reader.setAutoTransform(false);
  QSize size = reader.size();
  if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide)) return false;
  QImage image = reader.read();
  if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide) return false;
  image = image.convertToFormat(QImage::Format_RGB32);
  BitmapImage loaded(image.width(), image.height());
  if (loaded.IsNull()) return false;
  for (int y = 0; y < image.height(); ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    std::copy(src, src + image.width(), loaded.Row(y));
  }
  *this = std::move(loaded);
  return true;
}

bool BitmapImage::SavePng(const std::string& path) const {
  if (IsNull()) return false;
  QImage image(reinterpret_cast<const uchar*>(m_pixels.data()), m_width, m_height, m_width * 4,
               QImage::Format_RGB32);
  return image.save(QString::fromLocal8Bit(path.c_str()), "PNG");
}

bool BitmapImage::SwapStore(std::vector<uint32_t>& store) {
  if (m_pixels.empty() || store.size() != m_pixels.size()) return false;
  m_stamp.Clear();
  m_pixels.swap(store);
  return true;
}

void BitmapImage::Fill(uint32_t pixel) {
  Touch();
  std::fill(m_pixels.begin(), m_pixels.end(), pixel);
}

uint64_t BitmapImage::Stamp::Get() const {
  static std::atomic<uint64_t> next{1};
  if (m_value == 0) m_value = next.fetch_add(1, std::memory_order_relaxed);
  return m_value;
}

}  // namespace qor
