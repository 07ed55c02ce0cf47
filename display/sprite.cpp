/*
 * Places one frame of a sheet on the screen, clips it and hands the drawing to the sheet. The
 * clipped rectangles are stored in the sheet, not the sprite, so sprites sharing a sheet overwrite
 * each other's and ComputeRects has to run just before each StretchKeyedTo. PlaceAtMapPoint sets
 * the position that drawing and HitTest then use.
 */
#include "display/sprite.h"

#include "common/geometry.h"
#include "display/screen.h"
#include "display/sprite_sheet.h"
#include "display/tile_map.h"

using qor::Round;

CSprite::CSprite(CSpriteSheet* sheet) : m_sheet(sheet) {}

CSprite::~CSprite() { ReleaseSheet(); }

void CSprite::ReleaseSheet() {
  if (m_ownsSheet) delete m_sheet;
  // Clearing the flag and pointer makes a second call, or the destructor after it, do nothing.
  m_ownsSheet = false;
  m_sheet = nullptr;
}

void CSprite::SetOwnedSheet(std::unique_ptr<CSpriteSheet> sheet) {
  ReleaseSheet();
  m_sheet = sheet.release();
  m_ownsSheet = m_sheet != nullptr;
}

void CSprite::ComputeRects(const CSurface* clipTarget) {
  CSpriteSheet* sheet = m_sheet;
  if (!sheet) return;
  const int a = sheet->GetA();
  const int w = sheet->GetCellWidth();
  const int h = sheet->GetCellHeight();
  const float s = m_scale;
  if (a <= 0 || w <= 0 || h <= 0 || !qor::IsDrawableScale(s)) {
    // Nothing to draw: empty rectangles.
    sheet->m_srcRect = CRect{};
    sheet->m_destRect = CRect{};
    return;
  }
  // Frames are numbered along the rows: with a = 4, frame 6 is column 2, row 1.
  CRect src{w * (m_frame % a), h * (m_frame / a), 0, 0};
  src.right = src.left + w;
  src.bottom = src.top + h;
  CRect dst{m_x, m_y, m_x + Round(w * s), m_y + Round(h * s)};
  // Off the left or top edge: the source moves in by the hidden part, rounded.
  if (m_x <= 0) {
    // m_x is zero or negative here, so subtracting moves the edges right: at -10 and scale 2 the
    // source skips 5 pixels and the target starts at 0.
    src.left -= Round(m_x / s);
    dst.left -= m_x;
  }
  if (m_y <= 0) {
    src.top -= Round(m_y / s);
    dst.top -= m_y;
  }
  int limitW = 0, limitH = 0;
  if (clipTarget) {
    limitW = clipTarget->GetWidth();
    limitH = clipTarget->GetHeight();
  } else if (sheet->GetScreen()) {
    limitW = sheet->GetScreen()->GetWidth();
    limitH = sheet->GetScreen()->GetHeight();
  }
  // A limit of 0, with neither target nor screen, leaves this side uncut.
  if (limitW > 0 && dst.right > limitW) {
    int d = dst.right - limitW;
    src.right -= Round(d / s);
    dst.right -= d;
  }
  if (limitH > 0 && dst.bottom > limitH) {
    int d = dst.bottom - limitH;
    src.bottom -= Round(d / s);
    dst.bottom -= d;
  }
  sheet->m_srcRect = src;
  sheet->m_destRect = dst;
}

HRESULT CSprite::Draw(CSurface* target) {
  if (!m_sheet) return DDERR_INVALIDOBJECT;
  // Null makes ComputeRects take the screen's size; a sheet without a screen is clipped to the
  // target.
  ComputeRects(m_sheet->GetScreen() ? nullptr : target);
  return m_sheet->StretchKeyedTo(target);
}

HRESULT CSprite::DrawOnto(CSurface* target) {
  if (!m_sheet || !target) return DDERR_INVALIDOBJECT;
  ComputeRects(target);
  return m_sheet->StretchKeyedTo(target);
}

bool CSprite::HitTest(int x, int y) const {
  if (!m_sheet || !qor::IsDrawableScale(m_scale)) return false;
  const int a = m_sheet->GetA();
  const int w = m_sheet->GetCellWidth();
  const int h = m_sheet->GetCellHeight();
  if (a <= 0) return false;
  // Rounded, so a point one pixel left of or above the frame maps to pixel 0.
  const int px = Round((x - m_x) / m_scale);
  const int py = Round((y - m_y) / m_scale);
  if (px < 0 || py < 0 || px >= w || py >= h) return false;
  // The point within the cell is moved to the frame's cell, by the same numbering as in
  // ComputeRects.
  COLORREF c = m_sheet->GetPixel(px + w * (m_frame % a), py + h * (m_frame / a));
  return c != CLR_INVALID && c != kColorKeyMagenta;
}

void CSprite::PlaceAtMapPoint(int* x, int* y, const CTileMap* map) {
  if (!x || !y || !map) return;
  const float z = map->m_scale;
  const float b = map->m_baseScale > 0.0f ? map->m_baseScale : 1.0f;
  int px = Round(*x * z / b);
  int py = Round(*y * z / b);
  if (m_sheet) {
    // The half is taken in whole pixels before scaling: a cell 33 wide gives 16.
    px -= Round((m_sheet->GetCellWidth() / 2) * m_scale);
    py -= Round((m_sheet->GetCellHeight() / 2) * m_scale);
  }
  px -= Round(map->m_scrollX * z);
  py -= Round(map->m_scrollY * z);
  // x and y now hold screen coordinates, so a further call needs the map point set in them again.
  m_x = *x = px;
  m_y = *y = py;
}

int CSprite::GetScaledWidth() const { return m_sheet ? Round(m_sheet->GetCellWidth() * m_scale) : 0; }

int CSprite::GetScaledHeight() const { return m_sheet ? Round(m_sheet->GetCellHeight() * m_scale) : 0; }
