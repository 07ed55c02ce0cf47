/*
 * Stores pictures cut or padded to one size, each with a mask worked out once when it is added.
 * Pictures and masks sit in two vectors under the same index, and drawing a sheet asks the mask
 * for each pixel.
 */
#include "display/image_list.h"

#include <algorithm>

namespace qor {

ImageList::ImageList(int width, int height, int initialCount, int grow)
    : m_width(std::clamp(width, 1, BitmapImage::kMaxSide)),
      m_height(std::clamp(height, 1, BitmapImage::kMaxSide)) {
  (void)grow;  // the vector grows as it needs
  // Clamped before the cast, since a negative count would turn into a huge size.
  m_images.reserve(static_cast<size_t>(std::clamp(initialCount, 0, 4096)));
  m_masks.reserve(m_images.capacity());
}

int ImageList::Add(const BitmapImage& picture, COLORREF maskColor) {
  // Only the 24 colour bits are compared, so the top byte of a source pixel cannot affect the
  // match.
  const uint32_t key = PixelOf(maskColor) & 0xFFFFFFu;
  BitmapImage copy(m_width, m_height);
  std::vector<bool> mask(static_cast<size_t>(m_width) * m_height, true);
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      // Padding takes the mask colour, so the mask marks it transparent too.
      const uint32_t pixel = picture.Contains(x, y) ? picture.Row(y)[x] : PixelOf(maskColor);
      copy.Row(y)[x] = pixel | 0xFF000000u;
      mask[static_cast<size_t>(y) * m_width + x] = (pixel & 0xFFFFFFu) == key;
    }
  }
  // Growth may move the pictures, so pointers from GetImage() should not be kept across Add.
  m_images.push_back(std::move(copy));
  m_masks.push_back(std::move(mask));
  return GetImageCount() - 1;
}

const BitmapImage* ImageList::GetImage(int index) const {
  return index >= 0 && index < GetImageCount() ? &m_images[static_cast<size_t>(index)] : nullptr;
}

bool ImageList::IsTransparent(int index, int x, int y) const {
  const BitmapImage* image = GetImage(index);
  if (!image || !image->Contains(x, y)) return true;
  return m_masks[static_cast<size_t>(index)][static_cast<size_t>(y) * m_width + x];
}

bool ImageList::SavePng(const std::string& path, COLORREF background) const {
  if (m_images.empty()) return false;
  BitmapImage sheet(m_width * GetImageCount(), m_height);
  if (sheet.IsNull()) return false;
  for (int i = 0; i < GetImageCount(); ++i) {
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        // Picture i starts at column i * m_width: with width 16, picture 2 starts at 32.
        sheet.Row(y)[i * m_width + x] =
            IsTransparent(i, x, y) ? PixelOf(background) : m_images[static_cast<size_t>(i)].Row(y)[x];
      }
    }
  }
  return sheet.SavePng(path);
}

}  // namespace qor
