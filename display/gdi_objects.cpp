/*
 * Keeps the state of drawing tools, pictures and regions; no drawing is done here. The Create
 * calls overwrite the fields and set m_created, while m_stock, set last, makes the pen, brush and
 * font Create calls and the base DeleteObject refuse further change. A region is a tree: a
 * combined one owns private copies of its two parts, and hit tests, boxes and offsets recurse
 * through them down to rectangles, ellipses and polygons.
 */
#include "display/gdi_objects.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "common/geometry.h"
#include "display/bitmap_image.h"
#include "display/dc.h"

CGdiObject::~CGdiObject() = default;

// Answers whether there was something to delete, so a second call returns false. Only the flag is
// cleared here; a pen keeps its old colour and width until it is created again.
bool CGdiObject::DeleteObject() {
  if (m_stock) return false;
  bool was = m_created;
  m_created = false;
  return was;
}

// The objects are function-local statics filled on first request. The caller gets a pointer it
// must not free, and repeated calls with one index return the same object.
CGdiObject* CGdiObject::GetStockObject(int index) {
  switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH: {
      static CBrush brushes[6];
      CBrush& b = brushes[index];
      if (!b.IsCreated()) b.CreateStockObject(index);
      return &b;
    }
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN: {
      static CPen pens[3];
      // Pen indices follow the brushes, so they are shifted to start at 0: NULL_PEN is 8, and 8 -
      // 6 gives slot 2.
      CPen& p = pens[index - WHITE_PEN];
      if (!p.IsCreated()) p.CreateStockObject(index);
      return &p;
    }
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
      static CFont fonts[2];
      CFont& f = fonts[index == SYSTEM_FONT ? 0 : 1];
      if (!f.IsCreated()) f.CreateStockObject(index);
      return &f;
    }
    default: return nullptr;
  }
}

// --- pens --------------------------------------------------------------------

CPen::CPen(int style, int width, COLORREF color) : CGdiObject(Kind::Pen) { CreatePen(style, width, color); }

// Out-of-range input is replaced, not refused: style 9 becomes PS_SOLID and width -3 becomes 0.
// Only a stock pen makes this fail.
bool CPen::CreatePen(int style, int width, COLORREF color) {
  if (m_stock) return false;
  m_style = (style >= PS_SOLID && style <= PS_INSIDEFRAME) ? style : PS_SOLID;
  m_width = std::max(0, width);
  // Keeps the three colour bytes and drops the top one, so CLR_INVALID would be stored as white,
  // 0xFFFFFF.
  m_color = color & 0xFFFFFF;
  m_created = true;
  return true;
}

bool CPen::CreateStockObject(int index) {
  switch (index) {
    case WHITE_PEN: CreatePen(PS_SOLID, 1, RGB(255, 255, 255)); break;
    case BLACK_PEN: CreatePen(PS_SOLID, 1, RGB(0, 0, 0)); break;
    case NULL_PEN: CreatePen(PS_NULL, 1, RGB(0, 0, 0)); break;
    default: return false;
  }
  // Must come after CreatePen, which refuses to touch a pen already marked as stock.
  m_stock = true;
  return true;
}

// --- brushes -------------------------------------------------------------------

CBrush::CBrush(COLORREF color) : CGdiObject(Kind::Brush) { CreateSolidBrush(color); }
// An invalid hatch leaves the new brush uncreated, so IsCreated() is the way to find out.
CBrush::CBrush(int hatch, COLORREF color) : CGdiObject(Kind::Brush) { CreateHatchBrush(hatch, color); }

bool CBrush::CreateSolidBrush(COLORREF color) {
  if (m_stock) return false;
  m_style = BS_SOLID;
  m_color = color & 0xFFFFFF;
  m_created = true;
  return true;
}

bool CBrush::CreateHatchBrush(int hatch, COLORREF color) {
  // Unlike a bad pen style, a bad hatch is refused, and the brush keeps its earlier state.
  if (m_stock || hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return false;
  m_style = BS_HATCHED;
  m_hatch = hatch;
  m_color = color & 0xFFFFFF;
  m_created = true;
  return true;
}

bool CBrush::CreateStockObject(int index) {
  switch (index) {
    case WHITE_BRUSH: CreateSolidBrush(RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: CreateSolidBrush(RGB(192, 192, 192)); break;
    case GRAY_BRUSH: CreateSolidBrush(RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: CreateSolidBrush(RGB(64, 64, 64)); break;
    case BLACK_BRUSH: CreateSolidBrush(RGB(0, 0, 0)); break;
    case NULL_BRUSH:
      m_style = BS_NULL;
      m_created = true;
      break;
    default: return false;
  }
  m_stock = true;
  return true;
}

// --- fonts ---------------------------------------------------------------------

bool CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* faceName) {
  if (m_stock) return false;
  m_face = (faceName && *faceName) ? faceName : "Arial";
  // The sign is dropped, so -12 and 12 both give 12 pixels. INT_MIN has no positive counterpart in
  // an int and std::abs would overflow, so it becomes 0, the default size.
  m_pixelHeight = height == INT_MIN ? 0 : std::abs(height);
  // A font is sized in pixels or in points, not both; each Create call zeroes the other size.
  m_pointSize = 0;
  m_weight = weight <= 0 ? FW_NORMAL : weight;
  m_italic = italic != 0;
  m_underline = underline != 0;
  m_created = true;
  return true;
}

bool CFont::CreatePointFont(int pointSize, const char* faceName, CDC* dc) {
  if (m_stock) return false;
  m_face = (faceName && *faceName) ? faceName : "Arial";
  m_pointSize = std::max(0, pointSize);
  m_pixelHeight = 0;
  m_weight = FW_NORMAL;
  m_italic = false;
  m_underline = false;
  m_created = true;
  return true;
}

bool CFont::CreateStockObject(int index) {
  if (index != SYSTEM_FONT && index != DEFAULT_GUI_FONT) return false;
  // Sizes are tenths of a point: 100 is 10 points and 80 is 8 points.
  CreatePointFont(index == SYSTEM_FONT ? 100 : 80, index == SYSTEM_FONT ? "Arial" : "Arial");
  m_stock = true;
  return true;
}

// --- bitmaps -------------------------------------------------------------------

CBitmap::CBitmap() : CGdiObject(Kind::Bitmap) {}
// Defined here because the header only forward-declares BitmapImage, and unique_ptr needs the
// complete type to delete it.
CBitmap::~CBitmap() = default;

bool CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  // Built aside first, so a failure leaves the bitmap with the picture it had.
  auto image = std::make_unique<qor::BitmapImage>(width, height);
  if (image->IsNull()) return false;
  m_image = std::move(image);
  m_created = true;
  return true;
}

bool CBitmap::DeleteObject() {
  // Frees the picture, so pointers from GetImage() and views from GetPixels() must not be used
  // afterwards.
  m_image.reset();
  return CGdiObject::DeleteObject();
}

void CBitmap::Adopt(std::unique_ptr<qor::BitmapImage> image) {
  m_image = std::move(image);
  m_created = m_image != nullptr;
}

CSize CBitmap::GetSize() const { return m_image ? CSize{m_image->Width(), m_image->Height()} : CSize{}; }

qor::PixelView CBitmap::GetPixels() const { return m_image ? m_image->View() : qor::PixelView{}; }

bool CBitmap::SavePng(const std::string& path) const { return m_image && m_image->SavePng(path); }

// --- regions -------------------------------------------------------------------

CRgn::~CRgn() = default;

CRgn::CRgn(const CRgn& other) : CGdiObject(Kind::Region) { *this = other; }

CRgn& CRgn::operator=(const CRgn& other) {
  if (this == &other) return *this;
  m_created = other.m_created;
  m_shape = other.m_shape;
  m_rect = other.m_rect;
  m_points = other.m_points;
  m_fillMode = other.m_fillMode;
  // Parts are copied recursively, so the two regions share nothing and offsetting one does not
  // move the other. The cost grows with the size of the tree.
  m_a = other.m_a ? std::make_unique<CRgn>(*other.m_a) : nullptr;
  m_b = other.m_b ? std::make_unique<CRgn>(*other.m_b) : nullptr;
  m_combine = other.m_combine;
  return *this;
}

namespace {

// Accepts corners in any order: (10, 5, 2, 8) becomes (2, 5, 10, 8). The box tests rely on left <=
// right and top <= bottom.
CRect Normalised(int left, int top, int right, int bottom) {
  return CRect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

}  // namespace

bool CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  // Clears points and parts left from an earlier shape, which OffsetRgn and copying would
  // otherwise still carry along.
  DeleteObject();
  m_shape = Shape::Rect;
  m_rect = Normalised(left, top, right, bottom);
  m_created = true;
  return true;
}

bool CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
  DeleteObject();
  m_shape = Shape::Ellipse;
  m_rect = Normalised(left, top, right, bottom);
  m_created = true;
  return true;
}

bool CRgn::CreatePolygonRgn(const CPoint* points, int count, int fillMode) {
  if (!points || count < 2) return false;
  DeleteObject();
  m_shape = Shape::Polygon;
  m_points.assign(points, points + count);
  m_fillMode = fillMode == WINDING ? WINDING : ALTERNATE;
  // The box is stored once here, so GetRgnBox need not walk the points.
  m_rect = qor::BoundingBox(m_points);
  m_created = true;
  return true;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  if (!a || !a->IsCreated() || mode < RGN_AND || mode > RGN_COPY) return RGN_ERROR;
  // RGN_COPY uses only a, so b may be null there. Both checks come before any change, so an error
  // leaves this region intact.
  if (mode != RGN_COPY && (!b || !b->IsCreated())) return RGN_ERROR;
  // Copies first: either argument may be this region.
  auto copyA = std::make_unique<CRgn>(*a);
  std::unique_ptr<CRgn> copyB = (mode != RGN_COPY) ? std::make_unique<CRgn>(*b) : nullptr;
  if (mode == RGN_COPY) {
    *this = *copyA;
  } else {
    DeleteObject();
    m_shape = Shape::Combined;
    m_combine = mode;
    // A combined region always has both parts; PtInRegion and GetRgnBox dereference them
    // unchecked.
    m_a = std::move(copyA);
    m_b = std::move(copyB);
    m_created = true;
  }
  CRect box;
  return GetRgnBox(&box);
}

bool CRgn::DeleteObject() {
  m_shape = Shape::Empty;
  m_rect = CRect{};
  m_points.clear();
  m_a.reset();
  m_b.reset();
  return CGdiObject::DeleteObject();
}

bool CRgn::PtInRegion(int x, int y) const {
  switch (m_shape) {
    case Shape::Empty: return false;
    case Shape::Rect: return qor::RectContains(m_rect, x, y);
    case Shape::Ellipse: return qor::EllipseContains(m_rect, x, y);
    case Shape::Polygon:
      return qor::PolygonContains(m_points, x, y,
                                  m_fillMode == WINDING ? qor::FillMode::Winding : qor::FillMode::Alternate);
    case Shape::Combined: {
      // Both parts are asked, then the mode decides: a point inside both is in for RGN_AND and
      // RGN_OR but out for RGN_XOR and RGN_DIFF.
      bool a = m_a->PtInRegion(x, y);
      bool b = m_b->PtInRegion(x, y);
      switch (m_combine) {
        case RGN_AND: return a && b;
        case RGN_OR: return a || b;
        case RGN_XOR: return a != b;
        case RGN_DIFF: return a && !b;
        default: return a;
      }
    }
  }
  return false;
}

// The kind is judged from the box alone. For a combination the box is only a bound: a rectangle
// XORed with itself contains no point, yet reports its full box and COMPLEXREGION.
int CRgn::GetRgnBox(CRect* box) const {
  CRect r;
  int kind = NULLREGION;
  switch (m_shape) {
    case Shape::Empty: break;
    case Shape::Rect:
      r = m_rect;
      kind = (r.right > r.left && r.bottom > r.top) ? SIMPLEREGION : NULLREGION;
      break;
    case Shape::Ellipse:
    case Shape::Polygon:
      r = m_rect;
      kind = (r.right > r.left && r.bottom > r.top) ? COMPLEXREGION : NULLREGION;
      break;
    case Shape::Combined: {
      CRect a, b;
      int ka = m_a->GetRgnBox(&a);
      int kb = m_b->GetRgnBox(&b);
      // Empty parts are left out of the union. Otherwise an empty rectangle at (0, 0, 0, 0) would
      // stretch a box of (50, 50, 60, 60) to (0, 0, 60, 60).
      bool ea = ka == NULLREGION, eb = kb == NULLREGION;
      auto unite = [](const CRect& p, const CRect& q) {
        return CRect{std::min(p.left, q.left), std::min(p.top, q.top), std::max(p.right, q.right),
                     std::max(p.bottom, q.bottom)};
      };
      if (m_combine == RGN_AND) {
        r = CRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
        // Disjoint boxes cross over: (0, 0, 10, 10) and (20, 0, 30, 10) give left 20 and right 10.
        // The reset keeps such an inverted rectangle from the caller.
        if (ea || eb || r.right <= r.left || r.bottom <= r.top) r = CRect{};
      } else if (m_combine == RGN_DIFF) {
        r = a;  // an upper bound
      } else {
        r = ea ? b : (eb ? a : unite(a, b));
      }
      kind = (r.right > r.left && r.bottom > r.top) ? COMPLEXREGION : NULLREGION;
      break;
    }
  }
  if (box) *box = r;
  return kind;
}

void CRgn::OffsetRgn(int dx, int dy) {
  // The stored box moves together with the points, or a polygon's hit test and box would disagree.
  m_rect = CRect{m_rect.left + dx, m_rect.top + dy, m_rect.right + dx, m_rect.bottom + dy};
  for (auto& p : m_points) p = CPoint{p.x + dx, p.y + dy};
  if (m_a) m_a->OffsetRgn(dx, dy);
  if (m_b) m_b->OffsetRgn(dx, dy);
}
