#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <string>

#include "display/screen.h"

class CQorDoc;
class CQorGameMap;
class QPainter;

namespace qor {

// What both programs' map views share: a scroll area whose viewport shows
// the drawing layer's back buffer, the conversions between client pixels and
// map pixels (scaled by client size over display size), scroll sizes from
// the zoomed map, the scroll bars moving the tile map's origin, zoom steps
// that keep the centre, centring, and the title picture while no map is
// open. Each program's view composes its own frame (OnDraw) and keeps its
// own display options.
class MapScrollView : public QAbstractScrollArea {
 public:
  explicit MapScrollView(QWidget* parent = nullptr);
  ~MapScrollView() override;

  // The active document and its map; null while none is open.
  CQorDoc* GetDocument() const;
  CQorGameMap* GetMap() const;

  // --- coordinates, zoom and scrolling -----------------------------------------
  void MapPixelToLogical(int px, int py, int* x, int* y) const;
  void LogicalToMapPixel(int x, int y, int* px, int* py) const;
  // Moves the tile map so that the map pixel lies in the middle of the
  // view; false without a tile map.
  bool CenterOnMapPixel(int px, int py);
  // +1 in, -1 out, 99 innermost, -99 outermost, -88 one to one; true when
  // the zoom changed. The centre of the view stays where it was.
  bool StepZoom(int step, bool keepSettings);
  // Steps towards the zoom factor, at most five steps each way (five steps
  // reach any level from any other).
  void StepZoomTowards(float factor);
  // The position limited to the zoomed map less the client area.
  virtual void ScrollToClamped(int x, int y);
  // Invalidates the view; the frame is composed at the next paint.
  virtual void RefreshView(bool erase);
  // Scroll sizes from the map at the current zoom; nothing without a map.
  void OnUpdate();
  virtual void OnInitialUpdate() = 0;
  int GetScrollX() const;
  int GetScrollY() const;
  int GetTotalWidth() const { return m_totalWidth; }
  int GetTotalHeight() const { return m_totalHeight; }
  int GetLineWidth() const { return m_lineWidth; }
  int GetLineHeight() const { return m_lineHeight; }
  int GetPageWidth() const { return m_pageWidth; }
  int GetPageHeight() const { return m_pageHeight; }

  // Scroll codes of the scroll handlers (line and page up or left, down or
  // right, the thumb, the ends).
  enum ScrollCode {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEnd = 8,
  };
  // The scroll bars move the tile map; the view's position follows. Nothing
  // without a tile map.
  void OnHScroll(int code, int thumb);
  void OnVScroll(int code, int thumb);

  // The map view made last that still exists (the overview map's clicks and
  // keys go to it); null when none.
  static MapScrollView* Active();
  // The user closed the overview map window.
  virtual void OnOverviewMapClosed() {}

  // --- what each program's view answers -----------------------------------------
  // Composes one whole frame in the back buffer and presents it.
  virtual void OnDraw() = 0;
  virtual void RefreshOverviewMap() = 0;
  virtual int StoreViewSettings(bool save) = 0;
  virtual void ApplyViewProperties() = 0;

  // --- frames -------------------------------------------------------------------------
  // The last frame presented (the back buffer's picture).
  const QImage& LastFrame() const { return m_frame; }
  // Whether presenting hands the finished frame over to the view (kept
  // without a copy) rather than copying it; on by default. Both show the
  // same pixels.
  void SetFrameHandOver(bool on) { m_handOverFrames = on; }
  // Composes a frame now, as a repaint would.
  void RenderNow();
  const QImage& TitlePicture() const { return m_title; }

  bool AtMaxZoomIn() const { return m_atMaxZoomIn; }
  bool AtMaxZoomOut() const { return m_atMaxZoomOut; }
  bool IsRefreshPending() const { return m_refreshPending; }

 protected:
  // Hooks of the shared steps: before centring (the game's pick sound),
  // after a zoom step has moved the view (markers that follow the zoom).
  virtual void OnCentring() {}
  // Whether a zoom step may be taken at the current zoom (the map itself
  // takes any step, clamping at the ends).
  virtual bool MayStepZoom(int step) const { return true; }
  virtual void OnZoomed() {}
  // The client area while no map is open: the title picture at its natural
  // size in the top-left corner on the title colour.
  virtual void PaintWithoutMap(QPainter& painter);

  // The scroll sizes before a map: total 2500 x 2500, page 625 x 312 and
  // the given line.
  void SetInitialScrollSizes(int line);
  // Reads the picture a setting names in the data folder; a missing, empty
  // or damaged picture leaves none (the background colour shows).
  void LoadTitlePicture(const std::string& settingKey);
  // Client size over display size, per axis (1 while they agree).
  double StretchX() const;
  double StretchY() const;
  // Makes the display the viewport's size and tells the map.
  void MatchDisplayToViewport();
  void SetScrollPosition(int x, int y);
  // The display hands each presented frame to this view.
  void HookFrames(CScreen* screen);

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

  bool m_atMaxZoomIn = false;
  bool m_atMaxZoomOut = false;
  bool m_refreshPending = false;
  bool m_painting = false;
  int m_totalWidth = 2500, m_totalHeight = 2500;
  int m_lineWidth = 25, m_lineHeight = 25, m_pageWidth = 625, m_pageHeight = 312;
  QImage m_title;
  QImage m_frame;

 private:
  void ConnectScrollBars();
  void OnScroll(bool vertical, int code, int thumb);
  void OnFramePresented(const qor::PixelView& frame);
  // The same for a frame handed over whole: kept as it is, not copied.
  void OnFrameHandedOver(const CScreen::FramePixels& pixels, int width, int height);

  bool m_settingScroll = false;
  bool m_handOverFrames = true;
};

}  // namespace qor
