#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "display/gdi_types.h"
#include "display/written_cells.h"

class CSurface;
class CSafeDC;

namespace qor {
class BitmapImage;
}

// The display: the back buffer every frame is composed in (the view's client
// size), a scratch surface for stretched keyed blits, and the hook that shows
// a finished frame in the view's window.
class CScreen {
 public:
  using PresentHook = std::function<void(const qor::PixelView& frame)>;
  // A presented frame handed over whole: its pixels (width x height words,
  // rows from the top), shared, never written again while anyone holds them.
  using FramePixels = std::shared_ptr<const std::vector<uint32_t>>;
  using FrameHook = std::function<void(const FramePixels& pixels, int width, int height)>;

  CScreen();
  ~CScreen();
  CScreen(const CScreen&) = delete;
  CScreen& operator=(const CScreen&) = delete;

  // Builds the display on the view's client size. False (after the report
  // "DirectDraw Error %s") when a surface cannot be made or the size is not
  // positive; a display that failed is not used.
  bool Create(int width, int height);
  // Shows the back buffer through the present hook; DD_OK without a hook.
  HRESULT Present();
  // Shows a whole picture in the window the same way (a surface's own blit
  // to the window).
  HRESULT PresentFrame(const qor::PixelView& frame);
  // The window's side of presenting; the game's view sets it.
  void SetPresentHook(PresentHook hook) { m_presentHook = std::move(hook); }
  // Present hands the back buffer's pixels over instead of showing a view
  // of them while this hook is set (and no drawing context of the back
  // buffer is open): the hook keeps the frame without copying it, the back
  // buffer goes on in a spare store. The back buffer still reads as the
  // presented frame: its pixels are put back at the first taking of it
  // (GetBackBuffer, GetBackBufferDC) unless the taker overwrites every pixel
  // (TakeBackBufferToOverwrite).
  void SetFrameHook(FrameHook hook);
  // True when one coordinate lies within its range (bounds inclusive).
  bool IsRectOnScreen(int left, int top, int right, int bottom) const;
  void Release();

  bool IsCreated() const { return m_backBuffer != nullptr; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  // The widest surface the display makes (caps marker picture widths).
  int GetMaxSurfaceWidth() const { return m_width; }
  int GetColorDepth() const { return m_colorDepth; }
  // The back buffer, holding the last presented frame until drawn on.
  CSurface* GetBackBuffer() const;
  // The back buffer for a caller that writes every one of its pixels before
  // reading any: a handed-over frame is not put back.
  CSurface* TakeBackBufferToOverwrite();
  // Makes the back buffer hold exactly the picture, which must have its
  // size, as TakeBackBufferToOverwrite and a copy of every pixel would.
  // Each store frames are drawn in remembers the picture last copied into
  // it whole (by its content stamp) and where it was written since; when
  // it took this same picture, only those places are copied back. False,
  // nothing done, without a back buffer or for a picture of another size.
  bool CopyPictureToBackBuffer(const qor::BitmapImage& picture);
  // Copies the picture into the back buffer's store ahead of the frame that
  // will show it, only while the back buffer stands for a frame handed over
  // (its store's pixels are then not what anyone reads): it goes on reading
  // as that frame, put back at the first taking of it, and a later
  // CopyPictureToBackBuffer of the same picture copies nothing. False,
  // nothing done, otherwise.
  bool StagePictureInBackBuffer(const qor::BitmapImage& picture);
  // The pixels those copies wrote, and how many copies there were, since
  // the display was made.
  uint64_t PicturePixelsCopied() const { return m_picturePixelsCopied; }
  uint64_t PictureCopies() const { return m_pictureCopies; }
  // The back buffer's picture size without taking it; false without one.
  bool GetBackBufferSize(int* width, int* height) const;
  CSurface* GetScratch() const { return m_scratch.get(); }

  // The back buffer's drawing context; overlays draw between the two calls.
  // Nested calls give the same context; null when the display is not created.
  CSafeDC* GetBackBufferDC();
  void ReleaseBackBufferDC();

 private:
  std::unique_ptr<CSurface> m_backBuffer;
  std::unique_ptr<CSurface> m_scratch;
  int m_width = 0;
  int m_height = 0;
  int m_colorDepth = 32;
  PresentHook m_presentHook;
  FrameHook m_frameHook;
  // What a store of pixels holds: the picture copied into it whole (its
  // content stamp, 0 for none known) and the places written since.
  struct StoreContent {
    uint64_t picture = 0;
    qor::WrittenCells written;
  };
  struct Store {
    std::shared_ptr<std::vector<uint32_t>> pixels;
    StoreContent content;
  };
  // The back buffer's store's; the back buffer's writes are noted in it.
  StoreContent m_content;
  // The stores frames are handed over in; one held by nobody else is spare.
  std::vector<Store> m_stores;
  uint64_t m_picturePixelsCopied = 0;
  uint64_t m_pictureCopies = 0;
  // The frame handed over last, while the back buffer does not hold it.
  mutable FramePixels m_handedOver;

  // Puts the handed-over frame back into the back buffer.
  void RestoreHandedOver() const;
};
