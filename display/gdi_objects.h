#pragma once

// Pens, brushes, fonts, bitmaps and regions that a CDC draws with. Pens,
// brushes, fonts and regions are plain values; a bitmap holds a picture.

#include <memory>
#include <string>
#include <vector>

#include "display/gdi_types.h"

class CDC;

class CGdiObject {
 public:
  enum class Kind { None, Pen, Brush, Font, Bitmap, Region };

  virtual ~CGdiObject();
  Kind GetKind() const { return m_kind; }
  // True once the object was created (a stock or Create... call).
  bool IsCreated() const { return m_created; }
  // Back to the uncreated state. Stock objects stay as they are.
  virtual bool DeleteObject();

  // The shared stock objects (WHITE_BRUSH ... NULL_PEN, SYSTEM_FONT); null for
  // an unknown index.
  static CGdiObject* GetStockObject(int index);

 protected:
  explicit CGdiObject(Kind kind) : m_kind(kind) {}
  Kind m_kind;
  bool m_created = false;
  bool m_stock = false;
};

class CPen : public CGdiObject {
 public:
  CPen() : CGdiObject(Kind::Pen) {}
  CPen(int style, int width, COLORREF color);
  bool CreatePen(int style, int width, COLORREF color);
  bool CreateStockObject(int index);

  int GetStyle() const { return m_style; }
  int GetWidth() const { return m_width; }
  COLORREF GetColor() const { return m_color; }

 private:
  int m_style = PS_SOLID;
  int m_width = 1;
  COLORREF m_color = RGB(0, 0, 0);
};

class CBrush : public CGdiObject {
 public:
  CBrush() : CGdiObject(Kind::Brush) {}
  explicit CBrush(COLORREF color);    // solid
  CBrush(int hatch, COLORREF color);  // hatched
  bool CreateSolidBrush(COLORREF color);
  bool CreateHatchBrush(int hatch, COLORREF color);
  bool CreateStockObject(int index);

  int GetStyle() const { return m_style; }  // BS_SOLID, BS_NULL, BS_HATCHED
  int GetHatch() const { return m_hatch; }
  COLORREF GetColor() const { return m_color; }

 private:
  int m_style = BS_SOLID;
  int m_hatch = HS_HORIZONTAL;
  COLORREF m_color = RGB(255, 255, 255);
};

class CFont : public CGdiObject {
 public:
  CFont() : CGdiObject(Kind::Font) {}
  // Height in pixels: negative is the character height, positive the cell
  // height (both taken as the pixel size here); 0 is a default size.
  bool CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                  BYTE quality, BYTE pitchAndFamily, const char* faceName);
  // Size in tenths of a point.
  bool CreatePointFont(int pointSize, const char* faceName, CDC* dc = nullptr);
  bool CreateStockObject(int index);

  const std::string& GetFaceName() const { return m_face; }
  int GetPixelHeight() const { return m_pixelHeight; }
  int GetPointSize() const { return m_pointSize; }  // tenths of a point, 0 when sized in pixels
  int GetWeight() const { return m_weight; }
  bool IsItalic() const { return m_italic; }
  bool IsUnderline() const { return m_underline; }

 private:
  std::string m_face = "Arial";
  int m_pixelHeight = 0;
  int m_pointSize = 0;
  int m_weight = FW_NORMAL;
  bool m_italic = false;
  bool m_underline = false;
};

namespace qor {
class BitmapImage;  // the picture of a bitmap or surface (defined in the layer)
}

// A device-dependent bitmap: a 32-bit picture a memory CDC draws into.
class CBitmap : public CGdiObject {
 public:
  CBitmap();
  ~CBitmap() override;
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  // A blank (black) bitmap of the size. False for a size below 1 or a picture
  // that cannot be made.
  bool CreateCompatibleBitmap(CDC* dc, int width, int height);
  bool DeleteObject() override;

  CSize GetSize() const;
  qor::PixelView GetPixels() const;
  // Writes the picture as a PNG file (for inspection and tests).
  bool SavePng(const std::string& path) const;

  qor::BitmapImage* GetImage() const { return m_image.get(); }
  // Takes a picture made elsewhere; null leaves the bitmap uncreated.
  void Adopt(std::unique_ptr<qor::BitmapImage> image);

 private:
  std::unique_ptr<qor::BitmapImage> m_image;
};

// A region: rectangle, ellipse or polygon, or a combination of two.
class CRgn : public CGdiObject {
 public:
  CRgn() : CGdiObject(Kind::Region) {}
  ~CRgn() override;
  CRgn(const CRgn& other);
  CRgn& operator=(const CRgn& other);

  bool CreateRectRgn(int left, int top, int right, int bottom);
  bool CreateRectRgnIndirect(const CRect& r) { return CreateRectRgn(r.left, r.top, r.right, r.bottom); }
  bool CreateEllipticRgn(int left, int top, int right, int bottom);
  bool CreateEllipticRgnIndirect(const CRect& r) {
    return CreateEllipticRgn(r.left, r.top, r.right, r.bottom);
  }
  bool CreatePolygonRgn(const CPoint* points, int count, int fillMode);
  // This region becomes a combination of the two (RGN_AND, RGN_OR, RGN_XOR,
  // RGN_DIFF, RGN_COPY); answers the region kind, RGN_ERROR on failure.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  bool DeleteObject() override;

  bool PtInRegion(int x, int y) const;
  bool PtInRegion(CPoint p) const { return PtInRegion(p.x, p.y); }
  // The bounding rectangle; answers the region kind.
  int GetRgnBox(CRect* box) const;
  void OffsetRgn(int dx, int dy);

  // The parts of a region, for the drawing context.
  enum class Shape { Empty, Rect, Ellipse, Polygon, Combined };
  Shape GetShape() const { return m_shape; }
  const CRect& GetRect() const { return m_rect; }
  const std::vector<CPoint>& GetPoints() const { return m_points; }
  int GetFillMode() const { return m_fillMode; }
  const CRgn* GetPartA() const { return m_a.get(); }
  const CRgn* GetPartB() const { return m_b.get(); }
  int GetCombineMode() const { return m_combine; }

 private:
  Shape m_shape = Shape::Empty;
  CRect m_rect;                  // rectangle or ellipse bounds
  std::vector<CPoint> m_points;  // polygon
  int m_fillMode = ALTERNATE;
  std::unique_ptr<CRgn> m_a;
  std::unique_ptr<CRgn> m_b;
  int m_combine = RGN_COPY;
};
