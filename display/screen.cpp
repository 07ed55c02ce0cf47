#include "display/screen.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "display/bitmap_image.h"
#include "display/safe_dc.h"
#include "display/surface.h"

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
  m_content = StoreContent{};
  m_backBuffer->GetImage()->TrackWritesIn(&m_content.written);
  // The two stores frames are handed over in, made (and their pages
  // touched) now rather than in the first frames.
  try {
    const size_t words = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (int i = 0; i < 2; ++i) m_stores.push_back({std::make_shared<std::vector<uint32_t>>(words), {}});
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
  size_t spare = 0;
  int spares = 0;
  for (size_t i = 0; i < m_stores.size();) {
    const bool held = m_stores[i].pixels.use_count() > 1;
    if (!held && (m_stores[i].pixels->size() != words || spares >= 2)) {
      m_stores.erase(m_stores.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    if (!held && spares++ == 0) spare = i;
    ++i;
  }
  if (spares == 0) {
    try {
      m_stores.push_back({std::make_shared<std::vector<uint32_t>>(words), {}});
    } catch (const std::bad_alloc&) {
      return PresentFrame(m_backBuffer->GetPixels());
    }
    spare = m_stores.size() - 1;
  }
  Store& store = m_stores[spare];
  if (!image->SwapStore(*store.pixels)) return PresentFrame(m_backBuffer->GetPixels());
  // What each store holds goes with it.
  std::swap(m_content, store.content);
  // The spare holds the frame now; the back buffer reads as it until drawn.
  m_handedOver = store.pixels;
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

bool CScreen::CopyPictureToBackBuffer(const qor::BitmapImage& picture) {
  qor::BitmapImage* image = m_backBuffer ? m_backBuffer->GetImage() : nullptr;
  if (!image || image->IsNull() || picture.IsNull() || picture.Width() != image->Width() ||
      picture.Height() != image->Height()) {
    return false;
  }
  // What the back buffer held is not needed: a frame handed over is not
  // put back.
  m_handedOver.reset();
  const int width = image->Width(), height = image->Height();
  const uint64_t stamp = picture.ContentStamp();
  // A picture replaced on the back buffer's surface is not followed.
  const bool followed = image->WritesTrackedIn() == &m_content.written;
  const bool known = followed && stamp == m_content.picture && !m_content.written.All() &&
                     m_content.written.Width() == width && m_content.written.Height() == height;
  // The copy is not an overlay's write: it is not noted.
  image->TrackWritesIn(nullptr);
  uint32_t* out = image->DataWithin(CRect{0, 0, width, height});
  const uint32_t* in = picture.Data();
  if (known) {
    m_content.written.ForEachRect([&](int left, int top, int right, int bottom) {
      const size_t bytes = static_cast<size_t>(right - left) * sizeof(uint32_t);
      for (int y = top; y < bottom; ++y) {
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(left);
        std::memcpy(out + at, in + at, bytes);
      }
      m_picturePixelsCopied += static_cast<uint64_t>(right - left) * static_cast<uint64_t>(bottom - top);
    });
  } else {
    std::memcpy(out, in, static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t));
    m_picturePixelsCopied += static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  }
  ++m_pictureCopies;
  image->TrackWritesIn(&m_content.written);
  m_content.picture = stamp;
  m_content.written.Reset(width, height);
  return true;
}

bool CScreen::StagePictureInBackBuffer(const qor::BitmapImage& picture) {
  const qor::BitmapImage* image = m_backBuffer ? m_backBuffer->GetImage() : nullptr;
  if (!m_handedOver || !image || image->WritesTrackedIn() != &m_content.written) return false;
  // The frame stays handed over: putting it back writes every pixel, which
  // the store's account then notes.
  FramePixels frame = std::move(m_handedOver);
  m_handedOver.reset();
  const bool copied = CopyPictureToBackBuffer(picture);
  m_handedOver = std::move(frame);
  return copied;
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
  m_content = StoreContent{};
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
