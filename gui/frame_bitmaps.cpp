/*
 * Finds a bitmap by name in the data folder, decodes it and hands it over as a QImage, with a null
 * image for every failure on the way.
 */
#include "gui/frame_bitmaps.h"

#include "common/app_services.h"
#include "display/bitmap_image.h"
#include "display/dib.h"
#include "display/gdi_objects.h"

namespace qor {

QImage ReadDataBitmap(const std::string& name) {
  if (!HasApp() || name.empty()) return QImage();
  Folders& folders = App().GetFolders();
  folders.SetCurrentToData();
  const auto path = folders.Resolve(name);
  if (!path) return QImage();
  CDib dib;
  if (!dib.ReadPath(path->string())) return QImage();
  CSize size;
  // The pixels are reached through this local bitmap, which is gone on return. A QImage built on a
  // foreign buffer does not copy it, hence the deep copy at the end.
  std::unique_ptr<CBitmap> bitmap = dib.MakeBitmap(&size);
  const BitmapImage* image = bitmap ? bitmap->GetImage() : nullptr;
  if (!image || image->IsNull()) return QImage();
  // Pixel words are 0xFFRRGGBB, as the 32-bit RGB format holds them.
  return QImage(reinterpret_cast<const uchar*>(image->Data()), image->Width(), image->Height(),
                image->Width() * 4, QImage::Format_RGB32)
      .copy();
}

}  // namespace qor
