#pragma once

#include <memory>
#include <string>

#include "display/gdi_types.h"

class CScreen;
class CSafeDC;

namespace qor {
class BitmapImage;
}

// An off-screen picture: the back buffer, a loaded image, a sheet of frames.
// Blits read the source and destination rectangles that the caller set first.
class CSurface {
 public:
  CSurface();
  CSurface(CScreen* screen, int width, int height);
  virtual ~CSurface();
  CSurface(const CSurface&) = delete;
  CSurface& operator=(const CSurface&) = delete;

  // Loads a BMP, JPEG or GIF file into a new picture; false (no message) for a
  // null name or a file that does not load.
  virtual bool LoadImage(CScreen* screen, const char* name);
  // A blank (black) surface; the width is cut to the display's. A picture that
  // cannot be made is reported as "DirectDraw Error %s" and answers false.
  virtual bool Create(CScreen* screen, int width, int height);
  // Source rectangle to destination rectangle, no key; stretches when the
  // sizes differ. The rectangles are clamped first (right and bottom to size - 1).
  virtual HRESULT BltTo(CSurface* target);
  // The source rectangle to the point, no key.
  virtual HRESULT BltFastAt(int x, int y, CSurface* target);
  // Keyed, source rectangle to destination rectangle, nearest-pixel scaling.
  virtual HRESULT StretchKeyedTo(CSurface* target);
  virtual HRESULT BltFastKeyedAt(int x, int y, CSurface* target);
  virtual HRESULT BltFastKeyedClipped(int x, int y, CSurface* target, const CRect* clip);
  // The whole surface to the display's window (through its present hook).
  virtual HRESULT BltToWindow(CSurface* target);
  virtual HRESULT BltScaledKeyedAt(int x, int y, float scale, CSurface* target);
  virtual HRESULT MirrorLeftRight(CSurface* unused = nullptr);
  virtual HRESULT MirrorUpDown(CSurface* unused = nullptr);
  virtual void Reserved() {}

  // The pixel value that is not drawn by keyed blits (see MatchSurfaceColor).
  void SetColorKey(DWORD key);
  DWORD GetColorKey() const { return m_colorKey; }
  // Surfaces are never lost here; restoring does nothing.
  void Restore() {}
  bool IsLost() const { return false; }

  // The surface's drawing context (shared until ReleaseDC), null when the
  // surface has no picture. Taking it twice gives the same context; once the
  // last taking is released, the next starts with a new context's pens,
  // brush, font and colours.
  CSafeDC* GetDC();
  void ReleaseDC();
  bool HasDC() const { return m_dcDepth > 0; }

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  bool HasImage() const { return m_image != nullptr; }
  const std::string& GetImageName() const { return m_imageName; }
  CScreen* GetScreen() const { return m_screen; }

  // The blit rectangles (right and bottom exclusive).
  CRect m_srcRect;
  CRect m_destRect;

  qor::PixelView GetPixels() const;
  // The pixel at (x, y) as a colour, CLR_INVALID outside.
  COLORREF GetPixel(int x, int y) const;
  // Fills the whole surface with a colour.
  void Fill(COLORREF color);
  bool SavePng(const std::string& path) const;

  qor::BitmapImage* GetImage() const { return m_image.get(); }

 protected:
  // Takes a picture made elsewhere as this surface's, with its size, name and
  // owner; both rectangles the whole picture.
  void Adopt(std::unique_ptr<qor::BitmapImage> image, CScreen* screen, const std::string& name);

  int m_width = 0;
  int m_height = 0;
  std::string m_imageName;
  DWORD m_colorKey = 0;
  CScreen* m_screen = nullptr;
  std::unique_ptr<qor::BitmapImage> m_image;
  std::unique_ptr<CSafeDC> m_dc;
  int m_dcDepth = 0;
};

// The surface's pixel value of a colour. Surfaces hold 32-bit 0x00RRGGBB
// pixels; CLR_INVALID stays CLR_INVALID.
DWORD MatchSurfaceColor(const CSurface* surface, COLORREF rgb);

// Reports a failure of the layer: "DirectDraw Error %s" with the code's name,
// caption "Error", then asks the application to quit.
void ReportDirectDrawError(HRESULT code);
// The name of a code ("Unknown Error" for one not known).
const char* DirectDrawErrorName(HRESULT code);
