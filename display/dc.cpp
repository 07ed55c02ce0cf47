/*
 * Creates and resets the drawing state behind an HDC, turns its pen, brush and mixing mode into a
 * ready QPainter, and gives CDC its handle, selection, attribute and pixel calls. CDC holds little
 * more than the handle, so a change made through one CDC shows in another attached to the same
 * handle. Shapes go through Prepare, which reads the state afresh at each call; SetPixel, GetPixel
 * and the blits skip the painter and work on the target picture itself. Drawing has to be finished
 * before the target is switched or the state deleted.
 */
#include "display/dc.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <memory>

#include "display/bitmap_image.h"
#include "display/blit.h"
#include "display/draw_clip.h"
#include "display/internal/dc_state.h"

using namespace qor::drawing;

namespace qor {

// The picture is kept as a plain pointer, so the caller keeps it alive as long as the context
// draws on it. The new state is the caller's to end with DeleteImageDC.
HDC NewImageDC(BitmapImage* image) {
  auto* dc = new HDC__;
  dc->target = image;
  // The context's own copies are plain objects; the stock ones are only
  // what SelectObject answers.
  dc->pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  dc->penObject = static_cast<CPen*>(CGdiObject::GetStockObject(BLACK_PEN));
  dc->brush.CreateSolidBrush(RGB(255, 255, 255));
  dc->brushObject = static_cast<CBrush*>(CGdiObject::GetStockObject(WHITE_BRUSH));
  dc->fontObject = static_cast<CFont*>(CGdiObject::GetStockObject(SYSTEM_FONT));
  dc->font = *dc->fontObject;
  return dc;
}

void DeleteImageDC(HDC dc) {
  if (!dc) return;
  dc->Finish();
  delete dc;
}

void FinishDrawing(HDC dc) {
  if (dc) dc->Finish();
}

// Puts pen, brush, font and attributes back to their starting values without changing the handle,
// so each CDC attached to it stays valid. What ties the context to its picture is carried over
// first: the target, the memory flag, the 1 x 1 picture and the selected bitmap.
void ResetImageDC(HDC dc) {
  if (!dc) return;
  dc->Finish();
  std::unique_ptr<HDC__> fresh(NewImageDC(dc->target));
  fresh->memory = dc->memory;
  // Moving passes on ownership but not the address, so a target that points at the 1 x 1 picture
  // still holds after the old state is overwritten.
  fresh->memoryDefault = std::move(dc->memoryDefault);
  fresh->bitmap = dc->bitmap;
  *dc = std::move(*fresh);
}

}  // namespace qor

namespace qor::drawing {

QPen ToQPen(const CPen& pen) {
  if (pen.GetStyle() == PS_NULL) return QPen(Qt::NoPen);
  QPen q(ToQColor(pen.GetColor()));
  // A width of 0 becomes 1, since Qt would take 0 as a cosmetic pen that ignores scaling.
  q.setWidth(std::max(1, pen.GetWidth()));
  switch (pen.GetStyle()) {
    case PS_DASH: q.setStyle(Qt::DashLine); break;
    // The pattern counts in pen widths: at width 1 it is one pixel on, one pixel off.
    case PS_DOT: q.setDashPattern({1, 1}); break;
    case PS_DASHDOT: q.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: q.setStyle(Qt::DashDotDotLine); break;
    default: q.setStyle(Qt::SolidLine); break;
  }
  // Thin lines leave out their last pixel; wide ones are round, as the
  // system's geometric pens.
  if (q.width() <= 1) {
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
  } else {
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
  }
  return q;
}

QBrush ToQBrush(const CBrush& brush) {
  switch (brush.GetStyle()) {
    case BS_NULL: return QBrush(Qt::NoBrush);
    case BS_HATCHED: {
      // Indexed by the hatch number, so the order has to follow the HS_ constants from 0
      // (horizontal) to 5 (diagonal cross). The clamp keeps other numbers inside the table: 7 is
      // drawn as 5.
      static const Qt::BrushStyle kHatch[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                              Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
      return QBrush(ToQColor(brush.GetColor()), kHatch[std::clamp(brush.GetHatch(), 0, 5)]);
    }
    default: return QBrush(ToQColor(brush.GetColor()));
  }
}

// Sets up the painter for a shape with the context's pen, brush and mixing;
// the shape stays inside written.
QPainter* Prepare(HDC dc, bool withBrush, const CRect& written) {
  // Null comes back for a null handle or when no painter is to be had, so callers test the result
  // before drawing.
  QPainter* p = dc ? dc->Painter(&written) : nullptr;
  if (!p) return nullptr;
  QPen pen = ToQPen(dc->pen);
  QBrush brush = withBrush ? ToQBrush(dc->brush) : QBrush(Qt::NoBrush);
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  // Both XOR modes undo themselves when the same shape is drawn twice: source 0x0F over 0x3C gives
  // 0x33, and 0x0F over 0x33 gives 0x3C again. Modes without a case here draw as a plain copy.
  switch (dc->rop2) {
    case R2_NOT: mode = QPainter::RasterOp_NotDestination; break;
    case R2_XORPEN: mode = QPainter::RasterOp_SourceXorDestination; break;
    case R2_NOTXORPEN: mode = QPainter::RasterOp_NotSourceXorDestination; break;
    case R2_BLACK:
      pen.setColor(Qt::black);
      // An absent brush stays absent, so a hollow shape doesn't become a filled one.
      if (brush.style() != Qt::NoBrush) brush.setColor(Qt::black);
      break;
    case R2_WHITE:
      pen.setColor(Qt::white);
      if (brush.style() != Qt::NoBrush) brush.setColor(Qt::white);
      break;
    default: break;
  }
  p->setCompositionMode(mode);
  p->setPen(pen);
  // Patterns laid from the origin asked for (the map's), the shape cut to
  // the clip in force for this picture.
  const CPoint origin = qor::PatternOriginOf(dc->target);
  p->setBrushOrigin(origin.x, origin.y);
  if (const std::vector<CRect>* clips = qor::DrawClipOf(dc->target)) {
    // Cut once for the clip's life: the painter keeps it between shapes.
    const uint64_t generation = qor::DrawClipGeneration();
    if (dc->clipApplied != generation) {
      QRegion region;
      // The right and bottom edges are exclusive, so left 10 and right 20 give a width of 10,
      // covering pixels 10 to 19.
      for (const CRect& c : *clips) region += QRect(c.left, c.top, c.right - c.left, c.bottom - c.top);
      p->setClipRegion(region);
      dc->clipApplied = generation;
    }
  } else if (dc->clipApplied != 0) {
    // Zero stands for no clip on the painter. Without this step, shapes would still be cut to a
    // clip that has ended.
    p->setClipping(false);
    dc->clipApplied = 0;
  }
  p->setBrush(brush);
  p->setBackground(QBrush(ToQColor(dc->bkColor)));
  // In opaque mode Qt fills the gaps of dashed lines and hatches with the background colour; in
  // transparent mode the picture shows through them.
  p->setBackgroundMode(dc->bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
  return p;
}

}  // namespace qor::drawing

// --- the handle ----------------------------------------------------------------

CDC::CDC() = default;

CDC::~CDC() { DeleteDC(); }

// Refuses a null handle, and refuses while another is held, so an owned handle can't be dropped by
// attaching over it.
bool CDC::Attach(HDC dc) {
  if (!dc || m_hDC) return false;
  m_hDC = dc;
  m_ownsHandle = false;
  return true;
}

// Ownership goes with the handle: after detaching one made by CreateCompatibleDC, the caller has
// to delete it.
HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = nullptr;
  m_ownsHandle = false;
  return h;
}

bool CDC::CreateCompatibleDC(CDC* dc) {
  if (m_hDC) return false;
  auto one = std::make_unique<qor::BitmapImage>(1, 1);
  m_hDC = qor::NewImageDC(one.get());
  m_hDC->memory = true;
  m_hDC->memoryDefault = std::move(one);
  m_ownsHandle = true;
  return true;
}

// Deletes the state only when this object made it; an attached handle is just forgotten. The
// handle is cleared either way, so a second call, or the destructor after it, does nothing.
bool CDC::DeleteDC() {
  if (!m_hDC) return false;
  if (m_ownsHandle) qor::DeleteImageDC(m_hDC);
  m_hDC = nullptr;
  m_ownsHandle = false;
  return true;
}

// --- selecting objects ---------------------------------------------------------

CPen* CDC::SelectObject(CPen* pen) {
  if (!m_hDC || !pen || !pen->IsCreated()) return nullptr;
  CPen* old = m_hDC->penObject;
  // Drawing uses this copy; penObject serves only as the answer to the next selection.
  m_hDC->pen = CPen(pen->GetStyle(), pen->GetWidth(), pen->GetColor());
  m_hDC->penObject = pen;
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (!m_hDC || !brush || !brush->IsCreated()) return nullptr;
  CBrush* old = m_hDC->brushObject;
  // The copy is rebuilt by style, as each kind of brush is made in its own way: the null brush
  // from stock, a hatch from number and colour, the rest from colour alone.
  if (brush->GetStyle() == BS_NULL) {
    m_hDC->brush = CBrush();
    m_hDC->brush.CreateStockObject(NULL_BRUSH);
  } else if (brush->GetStyle() == BS_HATCHED) {
    m_hDC->brush = CBrush(brush->GetHatch(), brush->GetColor());
  } else {
    m_hDC->brush = CBrush(brush->GetColor());
  }
  m_hDC->brushObject = brush;
  return old;
}

CFont* CDC::SelectObject(CFont* font) {
  if (!m_hDC || !font || !font->IsCreated()) return nullptr;
  CFont* old = m_hDC->fontObject;
  m_hDC->font = *font;
  m_hDC->fontObject = font;
  return old;
}

namespace {
// Stands for the 1 x 1 bitmap a memory context starts with; selecting it back
// takes the caller's bitmap out.
CBitmap g_defaultBitmap;
}  // namespace

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  if (!m_hDC || !m_hDC->memory || !bitmap) return nullptr;
  const bool toDefault = bitmap == &g_defaultBitmap;
  if (!toDefault && !bitmap->GetImage()) return nullptr;
  m_hDC->Finish();
  CBitmap* old = m_hDC->bitmap ? m_hDC->bitmap : &g_defaultBitmap;
  m_hDC->bitmap = toDefault ? nullptr : bitmap;
  // Unlike a pen, the bitmap isn't copied: the context draws straight into its image, which must
  // outlive the selection.
  m_hDC->target = toDefault ? m_hDC->memoryDefault.get() : bitmap->GetImage();
  return old;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (!object) return nullptr;
  switch (object->GetKind()) {
    case CGdiObject::Kind::Pen: return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush: return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Font: return SelectObject(static_cast<CFont*>(object));
    case CGdiObject::Kind::Bitmap: return SelectObject(static_cast<CBitmap*>(object));
    default: return nullptr;
  }
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(CGdiObject::GetStockObject(index)); }

CPen* CDC::GetCurrentPen() const { return m_hDC ? m_hDC->penObject : nullptr; }
CBrush* CDC::GetCurrentBrush() const { return m_hDC ? m_hDC->brushObject : nullptr; }
CFont* CDC::GetCurrentFont() const { return m_hDC ? m_hDC->fontObject : nullptr; }
CBitmap* CDC::GetCurrentBitmap() const { return m_hDC ? m_hDC->bitmap : nullptr; }

// --- attributes ----------------------------------------------------------------

namespace {
// Stores the value and answers the one before it, or the fallback when there is no handle.
template <class T>
T Swap(HDC dc, T HDC__::*field, T value, T fallback) {
  if (!dc) return fallback;
  T old = dc->*field;
  dc->*field = value;
  return old;
}
}  // namespace

// The mask drops the high byte, 0x02112233 becoming 0x00112233, so a stored colour can't be
// mistaken for CLR_INVALID.
COLORREF CDC::SetTextColor(COLORREF c) { return Swap(m_hDC, &HDC__::textColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF CDC::GetTextColor() const { return m_hDC ? m_hDC->textColor : CLR_INVALID; }
COLORREF CDC::SetBkColor(COLORREF c) { return Swap(m_hDC, &HDC__::bkColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF CDC::GetBkColor() const { return m_hDC ? m_hDC->bkColor : CLR_INVALID; }
int CDC::SetBkMode(int mode) {
  return (mode == TRANSPARENT || mode == OPAQUE) ? Swap(m_hDC, &HDC__::bkMode, mode, 0) : 0;
}
int CDC::GetBkMode() const { return m_hDC ? m_hDC->bkMode : 0; }
// Zero is no valid mode, so it can report failure; a mode out of range leaves the current one in
// place.
int CDC::SetROP2(int mode) { return (mode >= 1 && mode <= 16) ? Swap(m_hDC, &HDC__::rop2, mode, 0) : 0; }
int CDC::GetROP2() const { return m_hDC ? m_hDC->rop2 : 0; }
unsigned CDC::SetTextAlign(unsigned flags) { return Swap(m_hDC, &HDC__::textAlign, flags, 0u); }
unsigned CDC::GetTextAlign() const { return m_hDC ? m_hDC->textAlign : 0; }
int CDC::SetPolyFillMode(int mode) {
  return (mode == ALTERNATE || mode == WINDING) ? Swap(m_hDC, &HDC__::polyFill, mode, 0) : 0;
}
int CDC::SetStretchBltMode(int mode) { return Swap(m_hDC, &HDC__::stretchMode, mode, 0); }

int CDC::GetDeviceCaps(int index) const {
  CSize size = GetTargetSize();
  switch (index) {
    case HORZRES: return size.cx;
    case VERTRES: return size.cy;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    default: return 0;
  }
}

qor::BitmapImage* CDC::GetTargetImage() const { return m_hDC ? m_hDC->target : nullptr; }

CSize CDC::GetTargetSize() const {
  const qor::BitmapImage* image = GetTargetImage();
  return image ? CSize{image->Width(), image->Height()} : CSize{};
}

// --- pixels and pictures -------------------------------------------------------

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  qor::BitmapImage* image = GetTargetImage();
  if (!image || !image->Contains(x, y)) return CLR_INVALID;
  // Rows lie end to end: in a picture 100 wide, pixel (3, 2) is at 2 * 100 + 3 = 203. The index is
  // widened before multiplying so that it can't overflow an int.
  image->DataWithin(CRect{x, y, x + 1, y + 1})[static_cast<size_t>(y) * image->Width() + x] =
      qor::PixelOf(color);
  return color & 0xFFFFFF;
}

COLORREF CDC::GetPixel(int x, int y) const {
  const qor::BitmapImage* image = GetTargetImage();
  if (!image || !image->Contains(x, y)) return CLR_INVALID;
  return qor::ColorOf(image->Row(y)[x]);
}

namespace {
// Sets op only when it answers true, so callers must not read op after a false.
bool RopOp(DWORD rop, qor::BlitOp* op) {
  switch (rop) {
    case SRCCOPY: *op = qor::BlitOp::Copy; return true;
    case SRCPAINT: *op = qor::BlitOp::Or; return true;
    case SRCAND: *op = qor::BlitOp::And; return true;
    case SRCINVERT: *op = qor::BlitOp::Xor; return true;
    case BLACKNESS: *op = qor::BlitOp::Black; return true;
    case WHITENESS: *op = qor::BlitOp::White; return true;
    default: return false;
  }
}
}  // namespace

bool CDC::BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop) {
  // Equal source and destination sizes make the scaling one to one.
  return StretchBlt(x, y, width, height, src, srcX, srcY, width, height, rop);
}

bool CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                     int srcHeight, DWORD rop) {
  qor::BlitOp op;
  qor::BitmapImage* dst = GetTargetImage();
  if (!dst || !RopOp(rop, &op)) return false;
  // These two need no source, so src may be null here; the fill values carry a full alpha byte.
  if (op == qor::BlitOp::Black || op == qor::BlitOp::White) {
    qor::FillPixels(*dst, CRect{x, y, x + width, y + height},
                    op == qor::BlitOp::Black ? 0xFF000000u : 0xFFFFFFFFu);
    return true;
  }
  qor::BitmapImage* from = src ? src->GetTargetImage() : nullptr;
  if (!from) return false;
  // A negative size gives a rectangle with its edges swapped, which mirrors: x 10 and width -10
  // run from 10 to 0.
  qor::StretchPixels(*from, CRect{srcX, srcY, srcX + srcWidth, srcY + srcHeight}, *dst,
                     CRect{x, y, x + width, y + height}, nullptr, op);
  // True means the request was valid, even if clipping left nothing to draw.
  return true;
}
