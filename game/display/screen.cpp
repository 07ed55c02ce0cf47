#include "game/display/screen.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "game/display/bitmap_image.h"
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
  // The two stores frames are handed over in, made (and their pages
  // touched) now rather than in the first frames.
  try {
    const size_t words = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (int i = 0; i < 2; ++i) m_stores.push_back(std::make_shared<std::vector<uint32_t>>(words));
  } catch (const std::bad_alloc&) {
    m_stores.clear();
  }
  return true;
}

void CScreen::SetFrameHook(FrameHook hook) { m_frameHook = std::move(hook); }

HRESULT CScreen::Present() {
  if (!m_backBuffer) return DDERR_INVALIDOBJECT;
  qor::BitmapImage* image = m_backBuffer->GetImage();
  if (!m_frameHook || !image || image->IsNull() || m_backBuffer->HasDC()) {
    RestoreHandedOver();
    return PresentFrame(m_backBuffer->GetPixels());
  }
  // A frame handed over before and not drawn on since is this frame.
  RestoreHandedOver();
  const size_t words = static_cast<size_t>(image->Width()) * static_cast<size_t>(image->Height());
  // Stores held by nobody are spare; those of another size, and any beyond
  // two, go.
  std::shared_ptr<std::vector<uint32_t>> spare;
  int spares = 0;
  for (auto it = m_stores.begin(); it != m_stores.end();) {
    const bool held = it->use_count() > 1;
    if (!held && ((*it)->size() != words || spares >= 2)) {
      it = m_stores.erase(it);
      continue;
    }
    if (!held && spares++ == 0) spare = *it;
    ++it;
  }
  if (!spare) {
    try {
      spare = std::make_shared<std::vector<uint32_t>>(words);
    } catch (const std::bad_alloc&) {
      return PresentFrame(m_backBuffer->GetPixels());
    }
    m_stores.push_back(spare);
  }
  if (!image->SwapStore(*spare)) return PresentFrame(m_backBuffer->GetPixels());
  // The spare holds the frame now; the back buffer reads as it until drawn.
  m_handedOver = spare;
  m_frameHook(m_handedOver, image->Width(), image->Height());
  return DD_OK;
}

void CScreen::RestoreHandedOver() const {
  if (!m_handedOver) return;
  FramePixels frame = std::move(m_handedOver);
  m_handedOver.reset();
  qor::BitmapImage* image = m_backBuffer ? m_backBuffer->GetImage() : nullptr;
  if (!image || image->IsNull()) return;
  const size_t words = static_cast<size_t>(image->Width()) * static_cast<size_t>(image->Height());
  if (frame->size() == words) std::memcpy(image->Data(), frame->data(), words * sizeof(uint32_t));
}

CSurface* CScreen::GetBackBuffer() const {
  RestoreHandedOver();
  return m_backBuffer.get();
}

bool CScreen::GetBackBufferSize(int* width, int* height) const {
  const qor::BitmapImage* image = m_backBuffer ? m_backBuffer->GetImage() : nullptr;
  if (!image || image->IsNull()) return false;
  *width = image->Width();
  *height = image->Height();
  return true;
}

CSurface* CScreen::TakeBackBufferToOverwrite() {
  m_handedOver.reset();
  return m_backBuffer.get();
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
  m_handedOver.reset();
  m_stores.clear();
  m_scratch.reset();
  m_backBuffer.reset();
}

CSafeDC* CScreen::GetBackBufferDC() {
  RestoreHandedOver();
  return m_backBuffer ? m_backBuffer->GetDC() : nullptr;
}

void CScreen::ReleaseBackBufferDC() {
  if (m_backBuffer) m_backBuffer->ReleaseDC();
}
