#include "game/display/screen.h"

#include "game/display/safe_dc.h"
#include "game/display/surface.h"

CScreen::CScreen() = default;

CScreen::~CScreen() { Release(); }

bool CScreen::Create(int width, int height) {
  Release();
  m_width = width;
  m_height = height;
  m_colorDepth = 32;
  if (width <= 0 || height <= 0) {
    ReportDirectDrawError(DDERR_INVALIDPARAMS);
    m_width = m_height = 0;
    return false;
  }
  // Stops at the first failure: a display that failed is never used.
  auto back = std::make_unique<CSurface>();
  if (!back->Create(this, width, height)) {
    m_width = m_height = 0;
    return false;
  }
  auto scratch = std::make_unique<CSurface>();
  if (!scratch->Create(this, width, height)) {
    m_width = m_height = 0;
    return false;
  }
  m_backBuffer = std::move(back);
  m_scratch = std::move(scratch);
  return true;
}

HRESULT CScreen::Present() {
  if (!m_backBuffer) return DDERR_INVALIDOBJECT;
  return PresentFrame(m_backBuffer->GetPixels());
}

HRESULT CScreen::PresentFrame(const qor::PixelView& frame) {
  if (!frame.bits) return DDERR_INVALIDOBJECT;
  if (m_presentHook) m_presentHook(frame);
  return DD_OK;
}

bool CScreen::IsRectOnScreen(int left, int top, int right, int bottom) const {
  // One coordinate inside its range is enough.
  return (left >= 0 && left <= m_width) || (right >= 0 && right <= m_width) ||
         (top >= 0 && top <= m_height) || (bottom >= 0 && bottom <= m_height);
}

void CScreen::Release() {
  m_scratch.reset();
  m_backBuffer.reset();
}

CSafeDC* CScreen::GetBackBufferDC() { return m_backBuffer ? m_backBuffer->GetDC() : nullptr; }

void CScreen::ReleaseBackBufferDC() {
  if (m_backBuffer) m_backBuffer->ReleaseDC();
}
