#pragma once

#include <string>
#include <vector>

#include "display/bitmap_image.h"
#include "display/gdi_types.h"

namespace qor {

// A list of pictures of one size, each with a mask: the pixels that were of
// the mask colour when the picture was added are transparent. The tree
// windows draw their item symbols from one.
class ImageList {
 public:
  // Pictures of width x height; a side below 1 counts as 1, so a list made
  // from sizes that came out 0 still holds pictures that can be drawn.
  ImageList(int width, int height, int initialCount, int grow);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetImageCount() const { return static_cast<int>(m_images.size()); }

  // Appends a copy of the picture, cut or padded (with the mask colour) to
  // the list's size, with the pixels of `maskColor` transparent; its index.
  int Add(const BitmapImage& picture, COLORREF maskColor);
  // Null outside the list.
  const BitmapImage* GetImage(int index) const;
  // Whether the pixel is transparent; true outside the picture.
  bool IsTransparent(int index, int x, int y) const;
  // Every picture side by side, transparent pixels drawn in `background`.
  bool SavePng(const std::string& path, COLORREF background) const;

 private:
  int m_width;
  int m_height;
  std::vector<BitmapImage> m_images;
  std::vector<std::vector<bool>> m_masks;
};

}  // namespace qor
