// Placeholder bodies while the layer is written.
#include "game/display/bitmap_image.h"
#include "game/display/display.h"

CDC::CDC() = default;
CDC::~CDC() = default;
// The handle is stored even when it is null, so a false result also means the context now holds
// none. A handle already held is overwritten without being released; call Detach first if it is
// still needed.
bool CDC::Attach(HDC dc) { m_hDC = dc; return dc != nullptr; }
// Clears the member before giving the handle back, so a second call returns null.
HDC CDC::Detach() { HDC h = m_hDC; m_hDC = nullptr; return h; }
bool CDC::CreateCompatibleDC(CDC*) { return false; }
bool CDC::DeleteDC() { return false; }
// The null result means there is no earlier object to select back, so callers that restore the old
// one must accept null. The overloads are told apart by pointer type: a bare nullptr fits them all
// equally and does not compile, so pass a typed pointer.
CPen* CDC::SelectObject(CPen*) { return nullptr; }
CBrush* CDC::SelectObject(CBrush*) { return nullptr; }
CFont* CDC::SelectObject(CFont*) { return nullptr; }
CBitmap* CDC::SelectObject(CBitmap*) { return nullptr; }
CGdiObject* CDC::SelectObject(CGdiObject*) { return nullptr; }
CGdiObject* CDC::SelectStockObject(int) { return nullptr; }
CPen* CDC::GetCurrentPen() const { return nullptr; }
CBrush* CDC::GetCurrentBrush() const { return nullptr; }
CFont* CDC::GetCurrentFont() const { return nullptr; }
CBitmap* CDC::GetCurrentBitmap() const { return nullptr; }
// Read as a colour, 0 is black and not a mark of failure. A caller that saves this result and sets
// it back later would be asking for black.
COLORREF CDC::SetTextColor(COLORREF) { return 0; }
COLORREF CDC::GetTextColor() const { return 0; }
COLORREF CDC::SetBkColor(COLORREF) { return 0; }
COLORREF CDC::GetBkColor() const { return 0; }
int CDC::SetBkMode(int) { return 0; }
int CDC::GetBkMode() const { return 0; }
int CDC::SetROP2(int) { return 0; }
int CDC::GetROP2() const { return 0; }
unsigned CDC::SetTextAlign(unsigned) { return 0; }
unsigned CDC::GetTextAlign() const { return 0; }
int CDC::SetPolyFillMode(int) { return 0; }
int CDC::SetStretchBltMode(int) { return 0; }
int CDC::GetDeviceCaps(int) const { return 0; }
CPoint CDC::MoveTo(int, int) { return {}; }
bool CDC::LineTo(int, int) { return false; }
CPoint CDC::GetCurrentPosition() const { return {}; }
bool CDC::Polyline(const CPoint*, int) { return false; }
bool CDC::Polygon(const CPoint*, int) { return false; }
bool CDC::PolyBezier(const CPoint*, int) { return false; }
bool CDC::Rectangle(int, int, int, int) { return false; }
bool CDC::Ellipse(int, int, int, int) { return false; }
bool CDC::Arc(int, int, int, int, int, int, int, int) { return false; }
bool CDC::Pie(int, int, int, int, int, int, int, int) { return false; }
bool CDC::Chord(int, int, int, int, int, int, int, int) { return false; }
void CDC::FillRect(const CRect&, CBrush*) {}
void CDC::FillSolidRect(const CRect&, COLORREF) {}
void CDC::FillSolidRect(int, int, int, int, COLORREF) {}
void CDC::FrameRect(const CRect&, CBrush*) {}
void CDC::DrawFocusRect(const CRect&) {}
bool CDC::FillRgn(const CRgn*, CBrush*) { return false; }
bool CDC::PaintRgn(const CRgn*) { return false; }
bool CDC::FrameRgn(const CRgn*, CBrush*, int, int) { return false; }
bool CDC::InvertRgn(const CRgn*) { return false; }
bool CDC::BeginPath() { return false; }
bool CDC::EndPath() { return false; }
bool CDC::StrokePath() { return false; }
bool CDC::FillPath() { return false; }
bool CDC::StrokeAndFillPath() { return false; }
bool CDC::AbortPath() { return false; }
bool CDC::TextOut(int, int, const std::string&) { return false; }
bool CDC::TextOut(int, int, const char*, int) { return false; }
CSize CDC::GetTextExtent(const std::string&) const { return {}; }
CSize CDC::GetTextExtent(const char*, int) const { return {}; }
int CDC::DrawText(const std::string&, CRect*, unsigned) { return 0; }
// CLR_INVALID lies outside the 0x00BBGGRR range of real colours, so callers can tell "no pixel"
// from black, which is 0.
COLORREF CDC::SetPixel(int, int, COLORREF) { return CLR_INVALID; }
COLORREF CDC::GetPixel(int, int) const { return CLR_INVALID; }
bool CDC::BitBlt(int, int, int, int, CDC*, int, int, DWORD) { return false; }
bool CDC::StretchBlt(int, int, int, int, CDC*, int, int, int, int, DWORD) { return false; }
// Null means there are no pixels to reach; callers test this before using the image.
qor::BitmapImage* CDC::GetTargetImage() const { return nullptr; }
CSize CDC::GetTargetSize() const { return {}; }

CSafeDC::~CSafeDC() = default;
bool CSafeDC::Ellipse(int, int, int, int) { return false; }
void CSafeDC::GetEllipseBezier(const CRect&, CPoint[13]) {}

CSurface::CSurface() = default;
// The result of Create is dropped because a constructor cannot return it. Code that has to know
// whether the surface was made uses the default constructor and calls Create itself.
CSurface::CSurface(CScreen* screen, int width, int height) { Create(screen, width, height); }
CSurface::~CSurface() = default;
bool CSurface::LoadImage(CScreen*, const char*) { return false; }
bool CSurface::Create(CScreen*, int, int) { return false; }
// The blits and mirrors from here down to MirrorUpDown answer with a failing HRESULT and leave
// both surfaces untouched. DDERR_GENERIC is in the name table of dd_error.cpp, so a report of it
// there reads "DirectDraw Error DDERR_GENERIC".
HRESULT CSurface::BltTo(CSurface*) { return DDERR_GENERIC; }
HRESULT CSurface::BltFastAt(int, int, CSurface*) { return DDERR_GENERIC; }
HRESULT CSurface::StretchKeyedTo(CSurface*) { return DDERR_GENERIC; }
HRESULT CSurface::BltFastKeyedAt(int, int, CSurface*) { return DDERR_GENERIC; }
HRESULT CSurface::BltFastKeyedClipped(int, int, CSurface*, const CRect*) { return DDERR_GENERIC; }
HRESULT CSurface::BltToWindow(CSurface*) { return DDERR_GENERIC; }
HRESULT CSurface::BltScaledKeyedAt(int, int, float, CSurface*) { return DDERR_GENERIC; }
HRESULT CSurface::MirrorLeftRight(CSurface*) { return DDERR_GENERIC; }
HRESULT CSurface::MirrorUpDown(CSurface*) { return DDERR_GENERIC; }
// The key is kept exactly as given, with no mapping to a pixel format and no range check.
void CSurface::SetColorKey(DWORD key) { m_colorKey = key; }
CSafeDC* CSurface::GetDC() { return nullptr; }
void CSurface::ReleaseDC() {}
// An empty view. CScreen::PresentFrame in screen.cpp answers DDERR_INVALIDOBJECT when a view has
// null bits, so callers check the bits before reading.
qor::PixelView CSurface::GetPixels() const { return {}; }
COLORREF CSurface::GetPixel(int, int) const { return CLR_INVALID; }
void CSurface::Fill(COLORREF) {}
bool CSurface::SavePng(const std::string&) const { return false; }
// The image comes by value, so ownership leaves the caller at the call; the parameter is not kept,
// and the image is destroyed with it.
void CSurface::Adopt(std::unique_ptr<qor::BitmapImage>, CScreen*, const std::string&) {}
// Gives the colour back unchanged: 0x0000FF, red as a COLORREF, stays 0x0000FF with no swap of
// channels. The surface is not read, so null gives the same result.
DWORD MatchSurfaceColor(const CSurface*, COLORREF rgb) { return rgb; }
void ReportDirectDrawError(HRESULT) {}
// The same text that the table search in dd_error.cpp falls back to for a code it does not list.
const char* DirectDrawErrorName(HRESULT) { return "Unknown Error"; }

CScreen::CScreen() = default;
CScreen::~CScreen() = default;
bool CScreen::Create(int, int) { return false; }
// Reports success though no frame is shown, so a caller's frame loop does not take this for a
// display error.
HRESULT CScreen::Present() { return DD_OK; }
bool CScreen::IsRectOnScreen(int, int, int, int) const { return false; }
void CScreen::Release() {}
// Null is also the documented answer for a display that is not created, so the null check that
// callers need for that case covers this one.
CSafeDC* CScreen::GetBackBufferDC() { return nullptr; }
void CScreen::ReleaseBackBufferDC() {}

CSpriteSheet::CSpriteSheet() = default;
// Passes its arguments on in the same order and drops the result, so a sheet that failed to load
// is still a constructed object. Call LoadSheet directly to learn the outcome.
CSpriteSheet::CSpriteSheet(CScreen* s, const char* n, int a, int b, int c) { LoadSheet(s, n, a, b, c); }
bool CSpriteSheet::LoadSheet(CScreen*, const char*, int, int, int) { return false; }

// Takes the sheet as given, null included, and computes no rectangles; that is the separate step
// ComputeRects.
CSprite::CSprite(CSpriteSheet* sheet) : m_sheet(sheet) {}
CSprite::~CSprite() = default;
void CSprite::ReleaseSheet() {}
// As with CSurface::Adopt, ownership passes in by value and ends with the call.
void CSprite::SetOwnedSheet(std::unique_ptr<CSpriteSheet>) {}
void CSprite::ComputeRects(const CSurface*) {}
HRESULT CSprite::Draw(CSurface*) { return DDERR_GENERIC; }
HRESULT CSprite::DrawOnto(CSurface*) { return DDERR_GENERIC; }
bool CSprite::HitTest(int, int) const { return false; }
void CSprite::PlaceAtMapPoint(int*, int*, const CTileMap*) {}
int CSprite::GetScaledWidth() const { return 0; }
int CSprite::GetScaledHeight() const { return 0; }

CTileMap::CTileMap(CSpriteSheet* tiles, CScreen*) : m_tileSheet(tiles) {}
CTileMap::~CTileMap() = default;
bool CTileMap::ReadFile(const char*) { return false; }
bool CTileMap::WriteFile(const char*) const { return false; }
// The cells come by value. A caller that moves its vector in does not get it back when the answer
// is false, so pass a copy if the cells are still needed.
bool CTileMap::SetCells(int, int, std::vector<int32_t>) { return false; }
void CTileMap::FreeCells() {}
void CTileMap::SetScroll(int, int) {}
void CTileMap::DrawUnscaled(CSurface*, bool) {}
void CTileMap::DrawScaled(CSurface*, bool) {}
void CTileMap::DrawTile(CSurface*, int, int, int, int, int, int, bool) {}
void CTileMap::DrawTileScaled(CSurface*, int, int, int, int, int, int, int, int, bool) {}
int32_t CTileMap::GetCell(int, int) const { return 0; }
void CTileMap::FillBlack(CSurface*, int, int, int, int) {}
bool CTileMap::TileSource(int32_t, int, int, int, int, CRect*) const { return false; }

// The arguments follow the order of MFC's IMPLEMENT_SERIAL: class, base class, schema number.
QOR_IMPLEMENT_SERIAL(CDib, CObject, 0)
CDib::CDib() = default;
CDib::CDib(CDC*, int, bool) {}
CDib::~CDib() = default;
bool CDib::Read(std::FILE*) { return false; }
bool CDib::ReadPath(const std::string&) { return false; }
bool CDib::Write(std::FILE*) const { return false; }
bool CDib::WritePath(const std::string&) const { return false; }
bool CDib::ReadBytes(const std::vector<uint8_t>&) { return false; }
void CDib::Serialize(CArchive&) {}
// Writes through the pointer without a null check, so the caller must pass a real CSize.
void CDib::GetDimensions(CSize* out) const { *out = {}; }
// Resets the size before returning null, so the caller does not go on with the size of an earlier
// bitmap.
CBitmap* CDib::CreateBitmap(CDC*, CSize* out) { *out = {}; return nullptr; }
// Unlike CreateBitmap, this leaves the caller's size as it was; test the pointer before reading
// the size.
std::unique_ptr<CBitmap> CDib::MakeBitmap(CSize*) const { return nullptr; }
bool CDib::Draw(CDC*, int, int) const { return false; }
bool CDib::Validate() { return false; }
void CDib::Clear() {}
