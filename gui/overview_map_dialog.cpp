/*
 * Draws a small picture of the whole battlefield and lets the user steer the main map view from
 * it. Opening the window takes the view's frame, builds the elevation picture once and shows it;
 * each paint then composes a fresh copy with the frame and the unit dots on top, so the stored
 * picture holds elevation only. SetMap must come before Open, because it sets the size the picture
 * is built with. Clicks and keys are passed on to the active map view, and m_shown tells a window
 * the program opened from one already closed.
 */
#include "gui/overview_map_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "common/app_services.h"
#include "common/geometry.h"
#include "display/bitmap_image.h"
#include "display/dc.h"
#include "gui/map_scroll_view.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/scenario/qor_units.h"

namespace qor {

namespace {

// A COLORREF keeps red in its low byte, while the picture's pixels hold red above green above blue
// under an opaque top byte: RGB(255, 128, 0) becomes 0xFFFF8000.
uint32_t ToPixel(COLORREF c) {
  return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) |
         uint32_t(GetBValue(c));
}

// The result owns its pixels, so it outlives the bitmap it was copied from; Compose relies on this
// when it returns the image of a local bitmap.
QImage ToImage(const BitmapImage& image) {
  QImage out(image.Width(), image.Height(), QImage::Format_RGB32);
  for (int y = 0; y < image.Height(); ++y)
    std::copy_n(image.Row(y), image.Width(), reinterpret_cast<uint32_t*>(out.scanLine(y)));
  return out;
}

}  // namespace

// There is one threshold fewer than there are shades, so k is a valid shade index, and an
// elevation at or above the last threshold gets the last shade. Without shades the answer is 0,
// black.
COLORREF OverviewShading::ShadeOf(int elevation) const {
  for (size_t k = 0; k < thresholds.size(); ++k) {
    if (elevation < thresholds[k]) return shades[k];
  }
  return shades.empty() ? 0 : shades.back();
}

// With depth 5, red 255 and elevations 0 to 100, the red step is 255 / 4 rounded to 64 and the
// elevation step is 20. The thresholds are 20, 40, 60 and 80 and the reds 0, 64, 128, 192 and 255,
// the last one capped down from 256. An elevation of exactly 20 already takes the second shade. On
// flat ground the elevation step is 0, so the lowest elevation gets the full colour.
OverviewShading MakeOverviewShading(int depth, int red, int green, int blue, int lowest, int highest) {
  OverviewShading s;
  s.depth = std::clamp(depth, 2, 1023);
  const int n = s.depth;
  const int rs = Round(double(red) / (n - 1));
  const int gs = Round(double(green) / (n - 1));
  const int bs = Round(double(blue) / (n - 1));
  const int es = Round(double(highest - lowest) / n);
  for (int i = 0; i < n - 1; ++i) s.thresholds.push_back(lowest + (i + 1) * es);
  for (int k = 0; k < n; ++k) {
    // Each channel capped at the colour, then taken as its low byte.
    const long long r = std::min<long long>(red, 1LL * k * rs);
    const long long g = std::min<long long>(green, 1LL * k * gs);
    const long long b = std::min<long long>(blue, 1LL * k * bs);
    s.shades.push_back(RGB(int(r & 0xFF), int(g & 0xFF), int(b & 0xFF)));
  }
  return s;
}

}  // namespace qor

COverviewMapDialog::COverviewMapDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_heavyPen(PS_SOLID, 3, RGB(128, 0, 128)),
      m_lightPen(PS_SOLID, 1, RGB(255, 0, 255)),
      m_red(RGB(255, 0, 0)),
      m_blue(RGB(0, 0, 255)),
      m_green(RGB(0, 255, 0)),
      m_orange(RGB(255, 128, 0)),
      m_yellow(RGB(255, 255, 0)),
      m_purple(RGB(196, 0, 196)),
      m_picture(std::make_unique<CBitmap>()) {
  setWindowTitle("Overview Map");
  setModal(false);
  setFocusPolicy(Qt::StrongFocus);
}

COverviewMapDialog::~COverviewMapDialog() = default;

void COverviewMapDialog::SetMap(CQorGameMap* map, CQorUnits* units) {
  m_map = map;
  m_units = units;
  const CElevationMap* elevation = map ? map->GetElevationMap() : nullptr;
  // One overview pixel stands for 20 elevation units: a width of 2000 gives 100 pixels. A size of
  // 0 makes BuildOverviewBitmap refuse.
  m_width = elevation ? qor::Round(elevation->m_width * 0.05) : 0;
  m_height = elevation ? qor::Round(elevation->m_height * 0.05) : 0;
  if (!map) {
    m_pictureReady = false;
    m_picture = std::make_unique<CBitmap>();
  }
  Refresh();
}

void COverviewMapDialog::Refresh() {
  if (!m_map) return;
  CRect visible;
  m_map->GetVisibleMapRect(&visible);
  // Map pixels are ten to one overview pixel; mousePressEvent multiplies by the same ten on the
  // way back.
  m_viewRect = {qor::Round(visible.left * 0.1), qor::Round(visible.top * 0.1),
                qor::Round(visible.right * 0.1), qor::Round(visible.bottom * 0.1)};
  if (m_shown && isVisible()) repaint();
}

void COverviewMapDialog::Open() {
  Refresh();
  m_shown = true;
  if (!OnInitDialog()) {
    // Nothing to show: the window stays closed.
    m_shown = false;
  }
}

// Hiding sends no close event, so the view's OnOverviewMapClosed is not called when the program
// itself closes the window.
void COverviewMapDialog::Close() {
  if (!isVisible() && !m_shown) return;
  m_shown = false;
  hide();
}

bool COverviewMapDialog::OnInitDialog() {
  if (!m_map) return false;
  // The old picture is given up before the new one is built, so after a failed build Compose has
  // nothing to draw.
  m_pictureReady = false;
  m_picture = std::make_unique<CBitmap>();
  if (!BuildOverviewBitmap()) return false;
  m_pictureReady = true;
  // The client is the picture; the window's top-right corner at the top
  // right of the view's client area.
  setFixedSize(m_width, m_height);
  if (qor::MapScrollView* view = qor::MapScrollView::Active()) {
    const QPoint topRight = view->viewport()->mapToGlobal(QPoint(view->viewport()->width(), 0));
    const QRect frame = frameGeometry();
    move(topRight.x() - std::max(frame.width(), m_width), topRight.y());
  }
  show();
  raise();
  repaint();
  return true;
}

bool COverviewMapDialog::BuildOverviewBitmap() {
  const CElevationMap* elevation = m_map ? m_map->GetElevationMap() : nullptr;
  if (!elevation || m_width <= 0 || m_height <= 0) return false;
  const qor::Settings& settings = qor::App().GetSettings();
  const qor::OverviewShading shading = qor::MakeOverviewShading(
      settings.GetInt("[overview map color depth]", 5), settings.GetInt("[overview map red]", 255),
      settings.GetInt("[overview map green]", 255), settings.GetInt("[overview map blue]", 255),
      elevation->m_minElevation, elevation->m_maxElevation);
  auto picture = std::make_unique<CBitmap>();
  if (!picture->CreateCompatibleBitmap(nullptr, m_width, m_height)) return false;
  qor::BitmapImage& image = *picture->GetImage();
  for (int X = 0; X < m_width; ++X) {
    for (int Y = 0; Y < m_height; ++Y) {
      const float x = 20.0f * X, y = 20.0f * Y;
      // The pixel's 20 by 20 unit square is sampled at four points 10 units apart. For X = 3 the
      // samples lie at x = 60 and x = 70, and their mean picks the shade.
      const int sum = elevation->ElevationAt(x, y) + elevation->ElevationAt(x + 10, y) +
                      elevation->ElevationAt(x + 10, y + 10) + elevation->ElevationAt(x, y + 10);
      const int mean = qor::Round(sum * 0.25);
      // North at the top.
      image.Row(m_height - Y - 1)[X] = qor::ToPixel(shading.ShadeOf(mean));
    }
  }
  m_picture = std::move(picture);
  return true;
}

QImage COverviewMapDialog::Picture() const {
  const qor::BitmapImage* image = m_picture ? m_picture->GetImage() : nullptr;
  return image ? qor::ToImage(*image) : QImage();
}

QImage COverviewMapDialog::Compose() {
  const qor::BitmapImage* source = m_pictureReady && m_picture ? m_picture->GetImage() : nullptr;
  if (!source) return QImage();
  CBitmap frame;
  if (!frame.CreateCompatibleBitmap(nullptr, source->Width(), source->Height())) return QImage();
  // Copied as one block, which needs both bitmaps to have the same size and row layout.
  std::copy_n(source->Data(), size_t(source->Width()) * source->Height(), frame.GetImage()->Data());
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* oldBitmap = dc.SelectObject(&frame);
  // The hollow brush leaves the elevation inside the frame visible. The wide dark line goes first
  // and the thin bright one over its middle, so the frame stands out on light and dark ground.
  CGdiObject* oldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
  CPen* oldPen = dc.SelectObject(&m_heavyPen);
  dc.Rectangle(m_viewRect);
  dc.SelectObject(&m_lightPen);
  dc.Rectangle(m_viewRect);
  if (m_units) {
    // The drawing calls receive the brushes by position, and here orange comes before green,
    // unlike in the member declarations.
    CBrush* const brushes[6] = {&m_red, &m_blue, &m_orange, &m_green, &m_yellow, &m_purple};
    // The builder plots every unit of every side; the game what its
    // player knows.
    if (qor::HasApp() && qor::App().IsBuilder()) {
      m_units->DrawOverviewDots(&dc, m_height, brushes);
    } else {
      m_units->DrawOverviewPoints(&dc, m_height, brushes);
    }
  }
  // The DC gets its former objects back before the local bitmap and the DC are destroyed, so
  // neither the bitmap nor a member pen is still selected then.
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBitmap);
  return qor::ToImage(*frame.GetImage());
}

void COverviewMapDialog::paintEvent(QPaintEvent*) {
  const QImage composed = Compose();
  if (composed.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, composed);
}

void COverviewMapDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QDialog::mousePressEvent(event);
    return;
  }
  const QPoint p = event->position().toPoint();
  if (qor::MapScrollView* view = qor::MapScrollView::Active()) {
    // A click at (30, 40) centres the view on map pixel (300, 400).
    view->CenterOnMapPixel(10 * p.x(), 10 * p.y());
    view->viewport()->setFocus();
  }
}

void COverviewMapDialog::keyPressEvent(QKeyEvent* event) {
  // Keys act on the map, which takes the focus.
  if (qor::MapScrollView* view = qor::MapScrollView::Active()) {
    view->viewport()->setFocus();
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    // sendEvent delivers at once, so a copy on the stack is enough.
    QCoreApplication::sendEvent(view, &copy);
    return;
  }
  event->ignore();
}

void COverviewMapDialog::closeEvent(QCloseEvent* event) {
  event->accept();
  // The flag is cleared before the view is told, so IsShown already answers false inside its
  // handler.
  const bool wasShown = m_shown;
  m_shown = false;
  if (!wasShown) return;
  if (qor::MapScrollView* view = qor::MapScrollView::Active()) view->OnOverviewMapClosed();
}
