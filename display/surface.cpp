#include "display/surface.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "common/app_services.h"
#include "display/bitmap_image.h"
#include "display/blit.h"
#include "display/safe_dc.h"
#include "display/screen.h"

namespace qor {

std::string ResolveImageFile(const char* name) {
  std::filesystem::path path(name);
  if (path.is_absolute() || !HasApp()) return name;
  auto found = App().GetFolders().Resolve(name);
  return found ? found->string() : std::string();
}

}  // namespace qor

CSurface::CSurface() = default;

CSurface::CSurface(CScreen* screen, int width, int height) { Create(screen, width, height); }

CSurface::~CSurface() {
  if (m_dc) qor::DeleteImageDC(m_dc->Detach());
}

void CSurface::Adopt(std::unique_ptr<qor::BitmapImage> image, CScreen* screen, const std::string& name) {
  // A context taken on the old picture must not outlive it.
  if (m_dc) qor::DeleteImageDC(m_dc->Detach());
  m_dc.reset();
  m_dcDepth = 0;
  m_image = std::move(image);
  m_width = m_image ? m_image->Width() : 0;
  m_height = m_image ? m_image->Height() : 0;
  m_imageName = name;
  m_screen = screen;
  m_srcRect = CRect{0, 0, m_width, m_height};
  m_destRect = m_srcRect;
}

bool CSurface::LoadImage(CScreen* screen, const char* name) {
  if (!name) return false;
  std::string path = qor::ResolveImageFile(name);
  auto image = std::make_unique<qor::BitmapImage>();
  if (path.empty() || !image->Load(path)) return false;
  Adopt(std::move(image), screen, name);
  m_colorKey = 0;
  return true;
}

bool CSurface::Create(CScreen* screen, int width, int height) {
  if (screen && width > screen->GetWidth()) width = screen->GetWidth();
  if (width <= 0 || height <= 0) {
    ReportDirectDrawError(DDERR_INVALIDPARAMS);
    return false;
  }
  auto image = std::make_unique<qor::BitmapImage>(width, height);
  if (image->IsNull()) {
    ReportDirectDrawError(DDERR_OUTOFMEMORY);
    return false;
  }
  Adopt(std::move(image), screen, "");
  m_colorKey = 0;
  return true;
}

namespace {

// The screen size that blits clamp to: the display's, else the target's.
CSize ClampSize(const CSurface* self, const CSurface* target) {
  if (self->GetScreen() && self->GetScreen()->IsCreated()) {
    return {self->GetScreen()->GetWidth(), self->GetScreen()->GetHeight()};
  }
  return {target->GetWidth(), target->GetHeight()};
}

}  // namespace

HRESULT CSurface::BltTo(CSurface* target) {
  if (!m_image || !target || !target->m_image) return DDERR_INVALIDOBJECT;
  // Right and bottom are clamped to one less than the size: a rectangle
  // ending at the edge loses its last column and row, as it always has.
  m_srcRect.left = std::max(0, m_srcRect.left);
  m_srcRect.top = std::max(0, m_srcRect.top);
  if (m_srcRect.right >= m_width) m_srcRect.right = m_width - 1;
  if (m_srcRect.bottom >= m_height) m_srcRect.bottom = m_height - 1;
  CSize screen = ClampSize(this, target);
  m_destRect.left = std::max(0, m_destRect.left);
  m_destRect.top = std::max(0, m_destRect.top);
  if (m_destRect.right >= screen.cx) m_destRect.right = screen.cx - 1;
  if (m_destRect.bottom >= screen.cy) m_destRect.bottom = screen.cy - 1;
  if (m_srcRect.right <= m_srcRect.left || m_srcRect.bottom <= m_srcRect.top ||
      m_destRect.right <= m_destRect.left || m_destRect.bottom <= m_destRect.top) {
    return DDERR_INVALIDPARAMS;
  }
  qor::StretchPixels(*m_image, m_srcRect, *target->m_image, m_destRect, nullptr);
  return DD_OK;
}

HRESULT CSurface::BltFastAt(int x, int y, CSurface* target) {
  if (!m_image || !target || !target->m_image) return DDERR_INVALIDOBJECT;
  qor::CopyPixels(*m_image, m_srcRect, *target->m_image, x, y, nullptr);
  return DD_OK;
}

HRESULT CSurface::BltFastKeyedAt(int x, int y, CSurface* target) {
  if (!m_image || !target || !target->m_image) return DDERR_INVALIDOBJECT;
  qor::CopyPixels(*m_image, m_srcRect, *target->m_image, x, y, &m_colorKey);
  return DD_OK;
}

HRESULT CSurface::BltFastKeyedClipped(int x, int y, CSurface* target, const CRect* clip) {
  if (!m_image || !target || !target->m_image) return DDERR_INVALIDOBJECT;
  CRect src = m_srcRect;
  if (clip) {
    // Cut the point and the copy of the source rectangle to the clip.
    if (x < clip->left) {
      src.left += clip->left - x;
      x = clip->left;
    }
    if (y < clip->top) {
      src.top += clip->top - y;
      y = clip->top;
    }
    src.right = std::min(src.right, src.left + (clip->right - x));
    src.bottom = std::min(src.bottom, src.top + (clip->bottom - y));
    if (src.right <= src.left || src.bottom <= src.top) return DD_OK;
  }
  qor::CopyPixels(*m_image, src, *target->m_image, x, y, &m_colorKey);
  return DD_OK;
}

HRESULT CSurface::StretchKeyedTo(CSurface* target) {
  if (!m_image || !target || !target->m_image) return DDERR_INVALIDOBJECT;
  // Scaling picks the nearest source pixel, as the system's colour-on-colour
  // stretching did; the key is tested on the picked pixels.
  qor::StretchPixels(*m_image, m_srcRect, *target->m_image, m_destRect, &m_colorKey);
  return DD_OK;
}

HRESULT CSurface::BltToWindow(CSurface* target) {
  if (!m_image) return DDERR_INVALIDOBJECT;
  // This surface, whole, not the back buffer.
  return m_screen ? m_screen->PresentFrame(GetPixels()) : DD_OK;
}

HRESULT CSurface::BltScaledKeyedAt(int x, int y, float scale, CSurface* target) {
  if (!m_image || !target || !target->m_image) return DDERR_INVALIDOBJECT;
  // The corner is not scaled, the far edges are. Edges that no integer holds
  // (a scale of no size, or none at all) draw nothing.
  const double right = (static_cast<double>(x) + m_width) * scale;
  const double bottom = (static_cast<double>(y) + m_height) * scale;
  if (!qor::IsDrawableScale(scale) || !(std::fabs(right) < INT_MAX) || !(std::fabs(bottom) < INT_MAX)) {
    return DDERR_INVALIDPARAMS;
  }
  m_destRect = CRect{x, y, static_cast<int>(right), static_cast<int>(bottom)};
  qor::StretchPixels(*m_image, m_srcRect, *target->m_image, m_destRect, &m_colorKey);
  return DD_OK;
}

HRESULT CSurface::MirrorLeftRight(CSurface*) {
  if (!m_image) return DDERR_INVALIDOBJECT;
  for (int y = 0; y < m_height; ++y) std::reverse(m_image->Row(y), m_image->Row(y) + m_width);
  return DD_OK;
}

HRESULT CSurface::MirrorUpDown(CSurface*) {
  if (!m_image) return DDERR_INVALIDOBJECT;
  for (int y = 0; y < m_height / 2; ++y) {
    std::swap_ranges(m_image->Row(y), m_image->Row(y) + m_width, m_image->Row(m_height - 1 - y));
  }
  return DD_OK;
}

void CSurface::SetColorKey(DWORD key) { m_colorKey = key; }

CSafeDC* CSurface::GetDC() {
  if (!m_image) return nullptr;
  if (!m_dc) {
    m_dc = std::make_unique<CSafeDC>(qor::NewImageDC(m_image.get()));
  }
  ++m_dcDepth;
  return m_dc.get();
}

void CSurface::ReleaseDC() {
  if (m_dcDepth == 0 || !m_dc) return;
  if (--m_dcDepth == 0) {
    // Ends the drawing. The next taking starts from a new context's state:
    // pens and brushes selected now may be gone by then.
    qor::ResetImageDC(m_dc->GetSafeHdc());
  }
}

qor::PixelView CSurface::GetPixels() const { return m_image ? m_image->View() : qor::PixelView{}; }

COLORREF CSurface::GetPixel(int x, int y) const {
  if (!m_image || !m_image->Contains(x, y)) return CLR_INVALID;
  return qor::ColorOf(m_image->Row(y)[x]);
}

void CSurface::Fill(COLORREF color) {
  if (m_image) m_image->Fill(qor::PixelOf(color));
}

bool CSurface::SavePng(const std::string& path) const { return m_image && m_image->SavePng(path); }

DWORD MatchSurfaceColor(const CSurface* surface, COLORREF rgb) {
  if (rgb == CLR_INVALID) return CLR_INVALID;
  // Every surface holds 32-bit 0x00RRGGBB pixels. The key must be the pixel's
  // own value: the colour's 0x00BBGGRR form matches only when red equals blue.
  return qor::PixelOf(rgb) & 0x00FFFFFFu;
}
