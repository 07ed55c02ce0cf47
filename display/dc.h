#pragma once

// The device context every overlay, marker outline and text is drawn with.
// A context draws onto a picture: a surface (the back buffer), or the bitmap
// selected into a memory context. Its state (pen, brush, font, colours,
// current position) lives in the handle, so two CDC objects attached to one
// handle share it, as with the system's own contexts.

#include <memory>
#include <string>
#include <vector>

#include "display/gdi_objects.h"
#include "display/gdi_types.h"

struct HDC__;  // drawing state on a picture (defined in the layer)
using HDC = HDC__*;

namespace qor {
class BitmapImage;
}

class CDC {
 public:
  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // --- the handle ------------------------------------------------------------
  HDC GetSafeHdc() const { return m_hDC; }
  // Shares a handle made elsewhere (the back buffer's, a surface's); the
  // handle stays its maker's.
  bool Attach(HDC dc);
  HDC Detach();
  // A memory context holding a 1 x 1 black bitmap until another is selected.
  bool CreateCompatibleDC(CDC* dc);
  bool DeleteDC();

  // --- selecting objects -------------------------------------------------------
  // Each answers the object selected before, for putting back. The context
  // copies what it draws with, so a pen may go out of scope while selected
  // without harm; the stock pen, brush and font are selected at creation.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  // A memory context draws into the bitmap selected; null when this is not
  // a memory context or the bitmap is not created.
  CBitmap* SelectObject(CBitmap* bitmap);
  // Any of the above, by kind (for putting back what SelectStockObject gave).
  CGdiObject* SelectObject(CGdiObject* object);
  CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  // --- attributes --------------------------------------------------------------
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);  // TRANSPARENT or OPAQUE
  int GetBkMode() const;
  int SetROP2(int mode);  // R2_COPYPEN, R2_NOT, R2_XORPEN, R2_NOTXORPEN, ...
  int GetROP2() const;
  unsigned SetTextAlign(unsigned flags);
  unsigned GetTextAlign() const;
  int SetPolyFillMode(int mode);  // ALTERNATE or WINDING
  int SetStretchBltMode(int mode);
  int GetDeviceCaps(int index) const;

  // --- lines and shapes ---------------------------------------------------------
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
  bool LineTo(int x, int y);
  bool LineTo(CPoint p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const;
  // A thin solid pen's segments (in the copy mode) are written pixel by
  // pixel from their ends: where the picture or its clip cuts one changes
  // none of its pixels (DrawsPolylineUncut).
  bool Polyline(const CPoint* points, int count);
  static bool DrawsPolylineUncut(const CPen& pen);
  bool Polygon(const CPoint* points, int count);
  bool Polyline(const std::vector<CPoint>& points) {
    return Polyline(points.data(), static_cast<int>(points.size()));
  }
  bool Polygon(const std::vector<CPoint>& points) {
    return Polygon(points.data(), static_cast<int>(points.size()));
  }
  bool PolyBezier(const CPoint* points, int count);
  bool Rectangle(int left, int top, int right, int bottom);
  bool Rectangle(const CRect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
  // Fails (answers false, draws nothing) on coordinates outside the 16-bit
  // range the system's drawing takes; CSafeDC draws those as an outline.
  virtual bool Ellipse(int left, int top, int right, int bottom);
  bool Ellipse(const CRect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
  bool Ellipse(const CRect* r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
  // Counter-clockwise from the start point's radial to the end point's.
  bool Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
  bool Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
  bool Chord(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);

  // --- fills -----------------------------------------------------------------
  void FillRect(const CRect& r, CBrush* brush);
  void FillSolidRect(const CRect& r, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FrameRect(const CRect& r, CBrush* brush);
  // A dotted rectangle inverting what lies under it; drawing it twice
  // restores the picture.
  void DrawFocusRect(const CRect& r);
  bool FillRgn(const CRgn* region, CBrush* brush);
  bool PaintRgn(const CRgn* region);  // with the current brush
  bool FrameRgn(const CRgn* region, CBrush* brush, int width, int height);
  bool InvertRgn(const CRgn* region);

  // --- paths (stroked, not filled) ---------------------------------------------
  bool BeginPath();
  bool EndPath();
  // True between BeginPath and EndPath: shapes then add to the path.
  bool IsPathOpen() const;
  bool StrokePath();
  bool FillPath();
  bool StrokeAndFillPath();
  bool AbortPath();

  // --- text ------------------------------------------------------------------
  bool TextOut(int x, int y, const std::string& text);
  bool TextOut(int x, int y, const char* text, int count);
  CSize GetTextExtent(const std::string& text) const;
  CSize GetTextExtent(const char* text, int count) const;
  // Answers the text height; with DT_CALCRECT only measures into r.
  int DrawText(const std::string& text, CRect* r, unsigned format);

  // --- pixels and pictures -------------------------------------------------------
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF SetPixel(CPoint p, COLORREF color) { return SetPixel(p.x, p.y, color); }
  COLORREF GetPixel(int x, int y) const;  // CLR_INVALID outside the picture
  COLORREF GetPixel(CPoint p) const { return GetPixel(p.x, p.y); }
  bool BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop);
  // Nearest-pixel scaling (any stretch mode).
  bool StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                  int srcHeight, DWORD rop);

  // The picture drawn on (null when none), and its size.
  qor::BitmapImage* GetTargetImage() const;
  CSize GetTargetSize() const;

 protected:
  HDC m_hDC = nullptr;
  bool m_ownsHandle = false;
};
