// Texts drawn again and again (the context keeps the pixels each text's
// glyphs set) cover the very pixels the painter gives them, wherever they
// stand, cut by the picture's edges and by a clip.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <string>
#include <vector>

#include "display/dc.h"
#include "display/draw_clip.h"
#include "display/gdi_objects.h"
#include "display/safe_dc.h"
#include "display/screen.h"
#include "display/surface.h"
#include "tests/display/display_test_util.h"

namespace {

constexpr int kW = 480;
constexpr int kH = 270;

struct Font {
  int height, weight;
  bool italic, underline;
};

struct Label {
  int x, y;
  unsigned align;
  bool opaque;
  COLORREF colour;
  const Font* font;
  const char* text;
};

QFont PainterFontOf(const Font& f) {
  QFont q(QStringLiteral("Arial"));
  q.setPixelSize(-f.height);
  q.setWeight(f.weight >= FW_BOLD ? QFont::Bold : QFont::Normal);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStyleStrategy(QFont::NoAntialias);
  return q;
}

QString Shown(const char* text) {
  QString s;
  for (const char* p = text; *p; ++p) {
    const auto b = static_cast<unsigned char>(*p);
    s.append(b == 0x80 ? QChar(0x20AC) : b == 0x93 ? QChar(0x201C) : b == 0x94 ? QChar(0x201D) : QChar(b));
  }
  return s;
}

QColor QColorOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The painter's drawing of the label, laid out by its alignment.
void PaintPlainly(QPainter& painter, const Label& l) {
  const QFont font = PainterFontOf(*l.font);
  const QFontMetrics fm(font);
  const QString s = Shown(l.text);
  const int w = fm.horizontalAdvance(s);
  int left = l.x, top = l.y;
  if ((l.align & TA_CENTER) == TA_CENTER) {
    left -= w / 2;
  } else if (l.align & TA_RIGHT) {
    left -= w;
  }
  if ((l.align & TA_BASELINE) == TA_BASELINE) {
    top -= fm.ascent();
  } else if (l.align & TA_BOTTOM) {
    top -= fm.height();
  }
  if (l.opaque) painter.fillRect(QRect(left, top, w, fm.height()), QColorOf(RGB(200, 200, 255)));
  painter.setFont(font);
  painter.setPen(QColorOf(l.colour));
  painter.drawText(QPoint(left, top + fm.ascent()), s);
}

void DrawThrough(CDC& dc, const Label& l) {
  CFont font;
  ASSERT_TRUE(font.CreateFont(l.font->height, 0, 0, 0, l.font->weight, l.font->italic, l.font->underline, 0,
                              0, 0, 0, 0, 0, "Arial"));
  CFont* old = dc.SelectObject(&font);
  dc.SetTextColor(l.colour);
  dc.SetBkMode(l.opaque ? OPAQUE : TRANSPARENT);
  dc.SetBkColor(RGB(200, 200, 255));
  dc.SetTextAlign(l.align);
  dc.TextOut(l.x, l.y, l.text);
  dc.SelectObject(old);
}

std::vector<Label> Labels() {
  static const Font fonts[] = {{-13, FW_NORMAL, false, false}, {-13, FW_BOLD, false, false},
                               {-11, FW_NORMAL, true, false},  {-13, FW_NORMAL, false, true},
                               {-20, FW_BOLD, true, true},     {-8, FW_NORMAL, false, false}};
  static const char* const texts[] = {"HELLO", "1/A/2-66 AR", "Hill 213", "\x80 \x93quoted\x94", "jgpq_W", "",
                                      "."};
  const unsigned aligns[] = {TA_LEFT | TA_TOP, TA_CENTER | TA_TOP, TA_RIGHT | TA_BOTTOM,
                             TA_LEFT | TA_BASELINE};
  const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(200, 20, 20), RGB(12, 200, 99)};
  // In the middle, against each edge and corner, and off the picture.
  const CPoint places[] = {{240, 135}, {2, 2},     {-20, 100}, {470, 130}, {200, -8},
                           {300, 268}, {478, 268}, {-300, 40}, {240, 400}};
  std::vector<Label> labels;
  int k = 0;
  for (const Font& f : fonts) {
    for (const char* text : texts) {
      for (const CPoint& at : places) {
        ++k;
        labels.push_back({at.x + k % 7, at.y + k % 5, aligns[k % 4], k % 9 == 0, colours[k % 4], &f, text});
      }
    }
  }
  return labels;
}

// The labels on a patterned picture through the context and through the
// painter, under the clip's rectangles when there are any; the pixels
// that differ.
int DrawBoth(const std::vector<Label>& labels, const std::vector<CRect>& clip) {
  CScreen screen;
  EXPECT_TRUE(screen.Create(kW, kH));
  CSurface surface;
  EXPECT_TRUE(surface.Create(&screen, kW, kH));
  CSafeDC* dc = surface.GetDC();
  QImage expected = qor::testing::LayPatternedGround(*dc, kW, kH);
  {
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!clip.empty()) {
      QRegion region;
      for (const CRect& c : clip) region += QRect(c.left, c.top, c.right - c.left, c.bottom - c.top);
      painter.setClipRegion(region);
    }
    for (const Label& l : labels) PaintPlainly(painter, l);
  }
  {
    std::unique_ptr<qor::ScopedDrawClip> cut;
    if (!clip.empty()) cut = std::make_unique<qor::ScopedDrawClip>(surface.GetImage(), clip);
    for (const Label& l : labels) DrawThrough(*dc, l);
  }
  const int differ = qor::testing::PixelsDiffering(*dc, expected);
  surface.ReleaseDC();
  return differ;
}

TEST(DcTexts, RepeatedTextsMatchThePainterPixelForPixel) {
  qor::testing::EnsureGuiApp();
  const std::vector<Label> labels = Labels();
  // The first drawing of each text keeps its pixels; the second round and
  // the one compared draw from them.
  EXPECT_EQ(DrawBoth(labels, {}), 0);
  EXPECT_EQ(DrawBoth(labels, {}), 0);
  // Strips of the picture drawn again alone: texts across the strips' edges.
  EXPECT_EQ(DrawBoth(labels, {CRect{0, 0, kW, 14}, CRect{0, 130, 243, 139}, CRect{470, 14, kW, kH}}), 0);
}

}  // namespace
