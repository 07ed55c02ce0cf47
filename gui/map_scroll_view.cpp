// The map view's shared core: coordinate spaces, scroll sizes, the scroll
// bars, zoom steps, centring, the title picture and the frames the display
// presents.
#include "gui/map_scroll_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/app_services.h"
#include "common/geometry.h"
#include "display/gdi_types.h"
#include "display/tile_map.h"
#include "gui/view_properties.h"
#include "model/battlefield/game_map.h"
#include "model/scenario/qor_doc.h"

namespace qor {

namespace {

COLORREF TitleColour() {
  const Settings& s = App().GetSettings();
  return RGB(s.GetInt("[title red]", 0), s.GetInt("[title green]", 0), s.GetInt("[title blue]", 0));
}

// The view constructed last. There is no list behind it, so destroying that view leaves null even
// if an older one still exists.
MapScrollView* g_active = nullptr;

}  // namespace

MapScrollView* MapScrollView::Active() { return g_active; }

MapScrollView::MapScrollView(QWidget* parent) : QAbstractScrollArea(parent) {
  g_active = this;
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Qt no longer clears the background before a paint, so the painting code has to cover the
  // viewport itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setFocusPolicy(Qt::StrongFocus);
  ConnectScrollBars();
}

MapScrollView::~MapScrollView() {
  // A newer view may have registered itself since; its entry must survive the end of this one.
  if (g_active == this) g_active = nullptr;
  if (HasApp()) {
    if (CScreen* screen = App().GetScreen()) {
      // The hooks capture this view's pointer, so they must be gone before the display presents
      // another frame.
      screen->SetPresentHook(nullptr);
      screen->SetFrameHook(nullptr);
    }
  }
}

CQorDoc* MapScrollView::GetDocument() const { return HasApp() ? App().GetDocument() : nullptr; }

CQorGameMap* MapScrollView::GetMap() const {
  CQorDoc* doc = GetDocument();
  return doc && doc->IsPresent(CQorDoc::kGameMap) ? doc->GetGameMap() : nullptr;
}

// --- coordinates ----------------------------------------------------------------------------------

double MapScrollView::StretchX() const {
  CScreen* screen = HasApp() ? App().GetScreen() : nullptr;
  // Without a usable display size the scale is 1, which also avoids dividing by zero.
  if (!screen || screen->GetWidth() <= 0) return 1.0;
  // A viewport 1200 wide over a display 800 wide gives 1.5.
  return double(viewport()->width()) / double(screen->GetWidth());
}

double MapScrollView::StretchY() const {
  CScreen* screen = HasApp() ? App().GetScreen() : nullptr;
  if (!screen || screen->GetHeight() <= 0) return 1.0;
  return double(viewport()->height()) / double(screen->GetHeight());
}

// Scales a map pixel by the zoom and the stretch: 100 at zoom 2 and stretch 1.5 becomes 300, plus
// the half for rounding. Without a map the outputs are left untouched, so callers set them
// beforehand.
void MapScrollView::MapPixelToLogical(int px, int py, int* x, int* y) const {
  CQorGameMap* map = GetMap();
  if (!map) return;
  const double z = map->GetZoomFactor();
  // Far-off points saturate instead of overflowing.
  *x = ToViewCoord(StretchX() * px * z + 0.5);
  *y = ToViewCoord(StretchY() * py * z + 0.5);
}

// The inverse of MapPixelToLogical, except that without a map it does write its outputs: -99 for
// both.
void MapScrollView::LogicalToMapPixel(int x, int y, int* px, int* py) const {
  CQorGameMap* map = GetMap();
  if (!map) {
    *px = *py = -99;
    return;
  }
  const double z = map->GetZoomFactor();
  *px = ToViewCoord((x / z) / StretchX() + 0.5);
  *py = ToViewCoord((y / z) / StretchY() + 0.5);
}

// --- scrolling --------------------------------------------------------------------------------------

int MapScrollView::GetScrollX() const { return horizontalScrollBar()->value(); }
int MapScrollView::GetScrollY() const { return verticalScrollBar()->value(); }

// Moves the bars without moving the map. setValue calls scrollContentsBy at once, and the flag
// makes that call return; otherwise the bar would drive the tile map it is meant to follow. Qt
// limits the values to the bars' ranges.
void MapScrollView::SetScrollPosition(int x, int y) {
  m_settingScroll = true;
  horizontalScrollBar()->setValue(x);
  verticalScrollBar()->setValue(y);
  m_settingScroll = false;
}

void MapScrollView::SetInitialScrollSizes(int line) {
  m_totalWidth = m_totalHeight = 2500;
  m_pageWidth = 625;
  m_pageHeight = 312;
  m_lineWidth = m_lineHeight = line;
  // A new range can force a bar's value to change, which would reach scrollContentsBy like a
  // user's move.
  m_settingScroll = true;
  horizontalScrollBar()->setRange(0, std::max(0, m_totalWidth - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, m_totalHeight - viewport()->height()));
  horizontalScrollBar()->setSingleStep(line);
  verticalScrollBar()->setSingleStep(line);
  m_settingScroll = false;
}

void MapScrollView::LoadTitlePicture(const std::string& settingKey) {
  // Cleared first, so that each early exit or failed load below leaves no picture rather than the
  // previous one.
  m_title = QImage();
  if (!HasApp()) return;
  Folders& folders = App().GetFolders();
  folders.SetCurrentToData();
  const std::string name = App().GetSettings().GetString(settingKey);
  auto path = name.empty() ? std::nullopt : folders.Resolve(name);
  QImage image;
  if (path && image.load(QString::fromStdString(path->string())) && !image.isNull())
    m_title = image.convertToFormat(QImage::Format_RGB32);
}

void MapScrollView::OnUpdate() {
  CQorGameMap* map = GetMap();
  CScreen* screen = HasApp() ? App().GetScreen() : nullptr;
  CRect rect;
  if (!map || !screen || !map->GetMapRect(&rect)) return;
  const double z = map->GetZoomFactor();
  int tw = TruncToInt(rect.right * z);
  int th = TruncToInt(rect.bottom * z);
  const int dw = screen->GetWidth(), dh = screen->GetHeight();
  // Room for the scroll bar when only one axis scrolls.
  if (tw > dw && th <= dh) {
    tw += 63;
  } else if (th > dh && tw <= dw) {
    th += 63;
  }
  m_totalWidth = tw;
  m_totalHeight = th;
  // The totals already contain the zoom once, so dividing by its square makes the steps shrink as
  // the zoom grows. A map 10000 wide has a line step of 50 at zoom 2 (20000 / 400) and of 200 at
  // zoom 0.5 (5000 / 25). The lower limit of 1 keeps the bars movable on small maps.
  const double z2 = z * z;
  m_lineWidth = std::max(1, Round(tw / (100.0 * z2)));
  m_lineHeight = std::max(1, Round(th / (100.0 * z2)));
  m_pageWidth = std::max(1, Round(tw / (4.0 * z2)));
  m_pageHeight = std::max(1, Round(th / (8.0 * z2)));
  m_settingScroll = true;
  horizontalScrollBar()->setRange(0, std::max(0, tw - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, th - viewport()->height()));
  horizontalScrollBar()->setSingleStep(m_lineWidth);
  verticalScrollBar()->setSingleStep(m_lineHeight);
  horizontalScrollBar()->setPageStep(m_pageWidth);
  verticalScrollBar()->setPageStep(m_pageHeight);
  m_settingScroll = false;
}

// Only the upper end is limited here; a negative position is stopped by the bars, whose ranges
// start at 0. Without a map the position goes to the bars as it is.
void MapScrollView::ScrollToClamped(int x, int y) {
  CQorGameMap* map = GetMap();
  CRect rect;
  if (map && map->GetMapRect(&rect)) {
    const double z = map->GetZoomFactor();
    const int maxX = std::max(0, Round(rect.right * z) - viewport()->width());
    const int maxY = std::max(0, Round(rect.bottom * z) - viewport()->height());
    x = std::min(x, maxX);
    y = std::min(y, maxY);
  }
  SetScrollPosition(x, y);
  RefreshOverviewMap();
}

void MapScrollView::scrollContentsBy(int, int) {
  // Qt calls this for any change of a bar's value, including those made by the view itself, which
  // have already been dealt with.
  if (m_settingScroll) return;
  // The user moved a scroll bar: the map follows.
  CQorGameMap* map = GetMap();
  if (!map || !map->GetTileMap()) return;
  int px = 0, py = 0;
  // The bars hold zoomed, stretched positions, while the tile map is moved in map pixels.
  LogicalToMapPixel(GetScrollX(), GetScrollY(), &px, &py);
  map->ScrollToMapPixel(px, py);
  RefreshView(false);
}

void MapScrollView::ConnectScrollBars() {
  // The bars' own moves are replaced by the view's: the tile map moves and
  // the bar follows it.
  auto code = [](int action) {
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: return kScrollLineUp;
      case QAbstractSlider::SliderSingleStepAdd: return kScrollLineDown;
      case QAbstractSlider::SliderPageStepSub: return kScrollPageUp;
      case QAbstractSlider::SliderPageStepAdd: return kScrollPageDown;
      case QAbstractSlider::SliderToMinimum: return kScrollTop;
      case QAbstractSlider::SliderToMaximum: return kScrollBottom;
      case QAbstractSlider::SliderMove: return kScrollThumbTrack;
      // Any other action ends up as kScrollEnd, which OnScroll ignores.
      default: return kScrollEnd;
    }
  };
  // Qt emits this signal after moving the slider position but before changing the value. The value
  // that OnScroll sets through ScrollToClamped also resets the slider position, so that is what Qt
  // then keeps. Without a map nothing is done here and the bar moves in its usual way.
  QObject::connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this, code](int action) {
    if (GetMap()) OnHScroll(code(action), horizontalScrollBar()->sliderPosition());
  });
  QObject::connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this, code](int action) {
    if (GetMap()) OnVScroll(code(action), verticalScrollBar()->sliderPosition());
  });
}

// Computes a new origin for one axis, moves the tile map there and then sets the bars from the
// tile map's resulting position. The other axis passes through with its present offset.
void MapScrollView::OnScroll(bool vertical, int code, int thumb) {
  CQorGameMap* map = GetMap();
  CTileMap* tiles = map ? map->GetTileMap() : nullptr;
  if (!map || !tiles || map->m_tileMapName.empty()) return;
  CRect rect;
  if (!map->GetMapRect(&rect)) return;
  const double z = map->GetZoomFactor();
  // The factor from the tile map's own pixels to map pixels: scroll offsets are multiplied by it
  // when read and divided by it when set.
  const double r = map->GetMapTileRatio();
  // What the window shows, in map pixels.
  int visibleW = 0, visibleH = 0;
  LogicalToMapPixel(viewport()->width(), viewport()->height(), &visibleW, &visibleH);
  const int mapSize = vertical ? rect.bottom : rect.right;
  const int visible = vertical ? visibleH : visibleW;
  // Positions are zoomed map pixels: the tile map's offset times the zoom.
  const int largest = std::max(0, TruncToInt((mapSize - visible) * z));
  int offsetX = TruncToInt(tiles->m_scrollX * r);
  int offsetY = TruncToInt(tiles->m_scrollY * r);
  // A reference, so the cases below change the chosen axis in place and both offsets can be passed
  // on together.
  int& offset = vertical ? offsetY : offsetX;
  const int position = TruncToInt(offset * z);
  const int line = vertical ? m_lineHeight : m_lineWidth;
  const int page = vertical ? m_pageHeight : m_pageWidth;
  switch (code) {
    case kScrollLineUp:
    case kScrollPageUp:
      // Stops at the start: from position 100 a step of 150 gives 0, not -50.
      offset = TruncToInt(std::max(0, position - (code == kScrollLineUp ? line : page)) / z);
      break;
    case kScrollLineDown:
    case kScrollPageDown: {
      // The step is cut to what remains: at position 950 of 1000, a line of 80 moves 50. The outer
      // limit of 0 prevents a backward move when the position is already past the largest one.
      const int step = std::max(0, std::min(code == kScrollLineDown ? line : page, largest - position));
      offset += TruncToInt(step / z + 0.5);
      break;
    }
    case kScrollThumbPosition:
    case kScrollThumbTrack: {
      int px = 0, py = 0;
      // The axis is picked afterwards, so the thumb is passed for both. Dividing by stretch and
      // zoom and then multiplying by the zoom removes just the stretch, which makes the value
      // comparable with `largest`.
      LogicalToMapPixel(thumb, thumb, &px, &py);
      const int wanted = TruncToInt((vertical ? py : px) * z);
      offset = TruncToInt(std::min(std::max(0, wanted), largest) / z);
      break;
    }
    case kScrollTop: offset = 0; break;
    case kScrollBottom: offset = TruncToInt(largest / z); break;
    // Unknown codes and kScrollEnd leave before anything is moved or repainted.
    default: return;
  }
  map->ScrollToMapPixel(offsetX, offsetY);
  int x = 0, y = 0;
  // Read back from the tile map instead of using the computed offsets, so the bars show where it
  // really is.
  MapPixelToLogical(TruncToInt(tiles->m_scrollX * r), TruncToInt(tiles->m_scrollY * r), &x, &y);
  ScrollToClamped(x, y);
  RefreshView(false);
}

void MapScrollView::OnHScroll(int code, int thumb) { OnScroll(false, code, thumb); }
void MapScrollView::OnVScroll(int code, int thumb) { OnScroll(true, code, thumb); }

// --- centring and zoom ---------------------------------------------------------------------------

bool MapScrollView::CenterOnMapPixel(int px, int py) {
  CQorGameMap* map = GetMap();
  if (!map || !map->GetTileMap()) return false;
  // Called after the checks, so the hook does not run when the method returns false.
  OnCentring();
  const double z = map->GetZoomFactor();
  const double r = map->GetMapTileRatio();
  CTileMap* tiles = map->GetTileMap();
  // Half the display in map pixels is taken off the wanted centre. On a display 800 wide at zoom
  // 2, map pixel 1000 gives 1000 - (200 + 1) = 799 as the left edge. Near the map's start the
  // result can be negative.
  const int x0 = TruncToInt(double(px) - TruncToInt(tiles->m_screenWidth / (2.0 * z) + 1.0));
  const int y0 = TruncToInt(double(py) - TruncToInt(tiles->m_screenHeight / (2.0 * z) + 1.0));
  tiles->SetScroll(TruncToInt(x0 / r), TruncToInt(y0 / r));
  ScrollToClamped(ToViewCoord(x0 * z + 0.5), ToViewCoord(y0 * z + 0.5));
  RefreshView(false);
  return true;
}

// Measures the visible area, changes the zoom, measures again and moves the origin by half the
// difference. The order matters: the old size and origin cannot be had once the map has zoomed.
bool MapScrollView::StepZoom(int step, bool keepSettings) {
  CQorGameMap* map = GetMap();
  if (!map) return false;
  // Cleared on each attempt and set again below if this step is refused or reaches an end.
  m_atMaxZoomIn = m_atMaxZoomOut = false;
  int w0 = 0, h0 = 0;
  LogicalToMapPixel(viewport()->width(), viewport()->height(), &w0, &h0);
  CTileMap* tiles = map->GetTileMap();
  const double r = map->GetMapTileRatio();
  // Wide integers keep the shift further down from overflowing when the visible sizes are
  // saturated values.
  long long sx = -99, sy = -99;
  if (!map->m_tileMapName.empty() && tiles) {
    sx = TruncToInt(tiles->m_scrollX * r);
    sy = TruncToInt(tiles->m_scrollY * r);
  }
  // Called before the zoom changes, so the stored settings are taken with the old zoom still in
  // force.
  if (!keepSettings) StoreViewSettings(false);
  int limit = 0;
  if (!MayStepZoom(step)) {
    // Refused at an end: the command of that direction stays disabled.
    (step < 0 ? m_atMaxZoomOut : m_atMaxZoomIn) = true;
    return false;
  }
  if (!map->Zoom(step, &limit)) return false;
  // The bars need their new ranges before ScrollToClamped sets a position, or Qt would cut it to
  // the old range.
  OnUpdate();
  int w1 = 0, h1 = 0;
  LogicalToMapPixel(viewport()->width(), viewport()->height(), &w1, &h1);
  const double z = map->GetZoomFactor();
  CScreen* screen = App().GetScreen();
  const int dw = screen ? screen->GetWidth() : viewport()->width();
  const int dh = screen ? screen->GetHeight() : viewport()->height();
  if (tiles) {
    // The centre of the view stays where it was.
    if (Round(tiles->m_pixelWidth * r * z) > dw) {
      // With 800 map pixels visible before and 400 after zooming in, the origin moves by 200 and
      // the middle stays put. Zooming out gives a negative shift.
      sx += (static_cast<long long>(w0) - w1) / 2;
    } else {
      // The whole map fits across the display, so there is nothing to centre and it starts at the
      // edge.
      sx = 0;
    }
    if (Round(tiles->m_pixelHeight * r * z) > dh) {
      sy += (static_cast<long long>(h0) - h1) / 2;
    } else {
      sy = 0;
    }
    tiles->SetScroll(TruncToInt(sx / r), TruncToInt(sy / r));
    int lx = 0, ly = 0;
    MapPixelToLogical(TruncToInt(double(sx)), TruncToInt(double(sy)), &lx, &ly);
    ScrollToClamped(lx, ly);
  }
  ApplyViewProperties();
  OnZoomed();
  // The sign of `limit` tells which end the map reported, and the flag is set although this step
  // itself succeeded.
  if (limit < 0) m_atMaxZoomOut = true;
  if (limit > 0) m_atMaxZoomIn = true;
  RefreshView(false);
  return true;
}

// Climbs until the zoom is no longer below the factor, then descends while it is above. A factor
// between two levels therefore ends on the lower one, whichever side the view started from. A
// refused step ends its loop early.
void MapScrollView::StepZoomTowards(float factor) {
  CQorGameMap* map = GetMap();
  if (!map) return;
  OnUpdate();
  for (int i = 0; i < kZoomLevels - 1 && map->GetZoomFactor() < factor; ++i) {
    if (!StepZoom(+1, true)) break;
  }
  for (int i = 0; i < kZoomLevels - 1 && map->GetZoomFactor() > factor; ++i) {
    if (!StepZoom(-1, true)) break;
  }
  OnUpdate();
}

// The argument is not used. Qt merges repeated update() calls into one paint, so calling this
// several times in a row composes a single frame.
void MapScrollView::RefreshView(bool) {
  RefreshOverviewMap();
  m_refreshPending = true;
  viewport()->update();
}

void MapScrollView::MatchDisplayToViewport() {
  CScreen* screen = HasApp() ? App().GetScreen() : nullptr;
  const int w = viewport()->width(), h = viewport()->height();
  // A viewport without area, as during layout, leaves the display as it was.
  if (!screen || w <= 0 || h <= 0) return;
  if (screen->GetWidth() != w || screen->GetHeight() != h || !screen->IsCreated()) {
    // If the display cannot be created, the tile map keeps its old sizes too.
    if (!screen->Create(w, h)) return;
  }
  if (CQorGameMap* map = GetMap()) {
    if (CTileMap* tiles = map->GetTileMap()) {
      // The visible tiles follow the display's new size.
      tiles->m_screenWidth = w;
      tiles->m_screenHeight = h;
      // Integer division counts whole tiles: 1000 pixels with tiles of 256 give 3. A tile size of
      // 0 gives 0 instead of a division by zero.
      tiles->m_tilesAcross = tiles->m_tileWidth > 0 ? w / tiles->m_tileWidth : 0;
      tiles->m_tilesDown = tiles->m_tileHeight > 0 ? h / tiles->m_tileHeight : 0;
      // The position is unchanged but set again, after the new sizes are in place.
      tiles->SetScroll(tiles->m_scrollX, tiles->m_scrollY);
    }
  }
}

void MapScrollView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Comes before OnUpdate and the conversion below, as both read the display's size.
  MatchDisplayToViewport();
  if (CQorGameMap* map = GetMap()) {
    OnUpdate();
    int x = 0, y = 0;
    // The bars are set again from the map's own origin, because the new ranges and stretch may
    // give the same place another position.
    MapPixelToLogical(map->GetScrollOriginX(), map->GetScrollOriginY(), &x, &y);
    ScrollToClamped(x, y);
  } else {
    OnInitialUpdate();
  }
  RefreshView(false);
}

// --- frames -------------------------------------------------------------------------------------------

void MapScrollView::PaintWithoutMap(QPainter& painter) {
  const COLORREF c = HasApp() ? TitleColour() : RGB(0, 0, 0);
  // Fills the whole viewport first, since the picture may be smaller than it and nothing else
  // clears the rest.
  painter.fillRect(viewport()->rect(), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
  if (!m_title.isNull()) painter.drawImage(0, 0, m_title);
}

void MapScrollView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  // While this is set, a frame presented by OnDraw does not request another paint; without it,
  // each paint would cause the next.
  m_painting = true;
  // Cleared before drawing, so that a refresh requested by OnDraw itself remains pending.
  m_refreshPending = false;
  if (!GetMap()) {
    PaintWithoutMap(painter);
  } else {
    OnDraw();
    if (!m_frame.isNull()) painter.drawImage(viewport()->rect(), m_frame);
  }
  m_painting = false;
}

// Runs outside a paint event with m_painting unset, so a frame presented here also schedules a
// repaint of the viewport.
void MapScrollView::RenderNow() {
  m_refreshPending = false;
  if (GetMap()) OnDraw();
}

// The hand-over choice is read here, so a later SetFrameHandOver has no effect until the hooks are
// set again. Both hooks hold this view's pointer, and the destructor removes them.
void MapScrollView::HookFrames(CScreen* screen) {
  screen->SetPresentHook([this](const PixelView& frame) { OnFramePresented(frame); });
  if (m_handOverFrames) {
    screen->SetFrameHook([this](const CScreen::FramePixels& pixels, int width, int height) {
      OnFrameHandedOver(pixels, width, height);
    });
  } else {
    screen->SetFrameHook(nullptr);
  }
}

void MapScrollView::OnFramePresented(const PixelView& frame) {
  if (!frame.bits || frame.width <= 0 || frame.height <= 0) return;
  // The back buffer is kept as the last frame; the paint shows it stretched
  // onto the client area.
  const QImage view(reinterpret_cast<const uchar*>(frame.bits), frame.width, frame.height,
                    static_cast<qsizetype>(frame.stride) * 4, QImage::Format_RGB32);
  // The image is reused while the size stays the same, which saves an allocation per frame.
  if (m_frame.size() != view.size()) m_frame = QImage(view.size(), QImage::Format_RGB32);
  // Copied row by row because the source rows may be longer than the picture: the stride counts
  // pixels, at four bytes each. scanLine() detaches a shared image first, so copies taken from
  // LastFrame() keep their pixels.
  for (int y = 0; y < frame.height; ++y)
    std::memcpy(m_frame.scanLine(y), view.constScanLine(y), static_cast<size_t>(frame.width) * 4);
  if (!m_painting) viewport()->update();
}

void MapScrollView::OnFrameHandedOver(const CScreen::FramePixels& pixels, int width, int height) {
  // The count must match exactly, because the image below takes the rows as packed, width * 4
  // bytes apart.
  if (!pixels || width <= 0 || height <= 0 ||
      pixels->size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return;
  // The image shares the frame's store for as long as it or a copy of it
  // lives; the display does not reuse a store while it is shared.
  auto* holder = new CScreen::FramePixels(pixels);
  // Qt runs the cleanup function when the last copy of the image goes, which deletes the holder
  // and ends its share of the pixels. As the data is passed as const, writing to the image makes a
  // copy first and leaves the display's store unchanged.
  m_frame = QImage(
      reinterpret_cast<const uchar*>(pixels->data()), width, height, static_cast<qsizetype>(width) * 4,
      QImage::Format_RGB32, [](void* held) { delete static_cast<CScreen::FramePixels*>(held); }, holder);
  if (!m_painting) viewport()->update();
}

}  // namespace qor
