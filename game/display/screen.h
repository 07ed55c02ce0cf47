#pragma once

#include <functional>
#include <memory>

#include "game/display/gdi_types.h"

class CSurface;
class CSafeDC;

// The display: the back buffer every frame is composed in (the view's client
// size), a scratch surface for stretched keyed blits, and the hook that shows
// a finished frame in the view's window.
class CScreen {
 public:
  using PresentHook = std::function<void(const qor::PixelView& frame)>;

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
  // True when one coordinate lies within its range (bounds inclusive).
  bool IsRectOnScreen(int left, int top, int right, int bottom) const;
  void Release();

  bool IsCreated() const { return m_backBuffer != nullptr; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  // The widest surface the display makes (caps marker picture widths).
  int GetMaxSurfaceWidth() const { return m_width; }
  int GetColorDepth() const { return m_colorDepth; }
  CSurface* GetBackBuffer() const { return m_backBuffer.get(); }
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
};
