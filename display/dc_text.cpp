// The context's text: drawn and measured in the selected font.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "display/bitmap_image.h"
#include "display/dc.h"
#include "display/draw_clip.h"
#include "display/internal/dc_state.h"

using namespace qor::drawing;

namespace {

// The text bytes (Windows-1252) as a string to show.
QString FromAnsi(const char* text, int count) {
  static const char16_t kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  QString s;
  s.reserve(count);
  for (int i = 0; i < count; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    s.append(c >= 0x80 && c < 0xA0 ? QChar(kHigh[c - 0x80]) : QChar(c));
  }
  return s;
}

QFont ToQFont(const CFont& font) {
  QFont q(QString::fromLatin1(font.GetFaceName().c_str()));
  if (font.GetPixelHeight() > 0) {
    q.setPixelSize(font.GetPixelHeight());
  } else if (font.GetPointSize() > 0) {
    // Tenths of a point at 96 dots per inch.
    q.setPixelSize(std::max(1, static_cast<int>(font.GetPointSize() * 96 / 720.0 + 0.5)));
  } else {
    q.setPixelSize(13);
  }
  q.setWeight(font.GetWeight() >= FW_BOLD ? QFont::Bold : QFont::Normal);
  q.setItalic(font.IsItalic());
  q.setUnderline(font.IsUnderline());
  q.setStyleStrategy(QFont::NoAntialias);
  return q;
}

// What measuring and drawing a text in one font gives, kept: its line's
// ascent and height, and for each text measured in it its width and, once
// drawn, the pixels the painter sets for it. Shaping a text is most of what
// measuring and drawing it cost, and the overlays measure and draw the same
// few labels frame after frame. Only numbers are kept (no Qt font outlives
// the application that made it).
struct TextRun {
  int dy, x0, count;  // from the text's top left corner
};

struct KeptText {
  int width = 0;
  // The painter's pixels for the text without a background, in the text
  // colour whatever its colour: made at its first drawing.
  enum class Shape { kNone, kKept, kRefused } shape = Shape::kNone;
  std::vector<TextRun> runs;
};

struct FontFacts {
  std::string face;
  int pixelHeight = 0;
  int pointSize = 0;
  int weight = 0;
  bool italic = false;
  bool underline = false;
  int ascent = 0;
  int height = 0;
  std::unordered_map<std::string, KeptText> texts;  // by the text's bytes
  size_t runs = 0;                                  // the texts' runs, added
};

// Fonts and texts beyond these start their table afresh: a window's labels
// are a few dozen, and an unbounded table would grow with every name typed.
constexpr size_t kKeptFonts = 16;
constexpr size_t kKeptTexts = 4096;
constexpr size_t kKeptRuns = size_t{1} << 18;
// Glyphs the painter takes from its glyph cache, drawn on a scratch picture
// of a bounded size; larger text it draws as outlines, which are not kept.
constexpr int kMostShapePixelSize = 48;
constexpr int64_t kMostShapeArea = 1 << 18;

bool SameFont(const FontFacts& f, const CFont& font) {
  return f.pixelHeight == font.GetPixelHeight() && f.pointSize == font.GetPointSize() &&
         (f.weight >= FW_BOLD) == (font.GetWeight() >= FW_BOLD) && f.italic == font.IsItalic() &&
         f.underline == font.IsUnderline() && f.face == font.GetFaceName();
}

// The font as shown, made only when something is not kept.
class LazyFont {
 public:
  explicit LazyFont(const CFont& font) : m_font(font) {}
  const QFont& Get() {
    if (!m_made) {
      m_q = ToQFont(m_font);
      m_made = true;
    }
    return m_q;
  }

 private:
  const CFont& m_font;
  QFont m_q;
  bool m_made = false;
};

// The facts of the font, measured the first time it is asked for (by the
// thread that asks: fonts are measured on the window's thread alone).
FontFacts& FactsOf(const CFont& font, LazyFont& q) {
  thread_local std::vector<std::unique_ptr<FontFacts>> kept;
  // Another application instance may offer other fonts.
  thread_local const void* keptFor = nullptr;
  if (keptFor != qGuiApp) {
    kept.clear();
    keptFor = qGuiApp;
  }
  for (const auto& f : kept) {
    if (SameFont(*f, font)) return *f;
  }
  if (kept.size() >= kKeptFonts) kept.clear();
  auto f = std::make_unique<FontFacts>();
  f->face = font.GetFaceName();
  f->pixelHeight = font.GetPixelHeight();
  f->pointSize = font.GetPointSize();
  f->weight = font.GetWeight();
  f->italic = font.IsItalic();
  f->underline = font.IsUnderline();
  const QFontMetrics fm(q.Get());
  f->ascent = fm.ascent();
  f->height = fm.height();
  kept.push_back(std::move(f));
  return *kept.back();
}

// The text's record in the font, its width as QFontMetrics::horizontalAdvance
// gives it; the text as shown is put in *shown when it had to be made.
KeptText& TextOf(FontFacts& facts, LazyFont& q, const char* text, int count, std::optional<QString>* shown) {
  std::string key(text, static_cast<size_t>(count));
  const auto it = facts.texts.find(key);
  if (it != facts.texts.end()) return it->second;
  if (facts.texts.size() >= kKeptTexts || facts.runs >= kKeptRuns) {
    facts.texts.clear();
    facts.runs = 0;
  }
  if (!*shown) *shown = FromAnsi(text, count);
  KeptText kept;
  kept.width = QFontMetrics(q.Get()).horizontalAdvance(**shown);
  return facts.texts.emplace(std::move(key), std::move(kept)).first->second;
}

// The runs of the pixels the painter sets for the text with its top left
// corner at the origin, drawn white on a black scratch picture reaching
// `more` beyond its box on every side. False when some pixel is neither
// (the glyphs are blended, so their pixels depend on the colours) or the
// text reaches the scratch picture's edge.
bool MakeTextShape(const QFont& font, const QString& shown, const FontFacts& facts, int width, int more,
                   std::vector<TextRun>* runs) {
  const int w = width + 2 * more, h = facts.height + 2 * more;
  if (font.pixelSize() > kMostShapePixelSize || int64_t{w} * h > kMostShapeArea) return false;
  QImage scratch(w, h, QImage::Format_RGB32);
  if (scratch.isNull()) return false;
  constexpr QRgb kClear = 0xFF000000u, kSet = 0xFFFFFFFFu;
  scratch.fill(kClear);
  {
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setFont(font);
    p.setPen(QColor::fromRgb(kSet));
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawText(QPoint(more, more + facts.ascent), shown);
  }
  runs->clear();
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      if (row[x] == kClear) continue;
      if (row[x] != kSet) return false;
      if (y == 0 || y == h - 1 || x == 0) return false;
      const int x0 = x;
      while (x < w && row[x] == kSet) ++x;
      if (x == w) return false;
      runs->push_back({y - more, x0 - more, x - x0});
      --x;
    }
  }
  return true;
}

// Fills the kept runs of a text whose top left corner is at (left, top) in
// the colour, cut to the picture and to the clip drawn within, as the
// painter cuts its glyphs.
void FillTextRuns(qor::BitmapImage& target, const std::vector<TextRun>& runs, int left, int top,
                  uint32_t pixel) {
  if (runs.empty()) return;
  const std::vector<CRect>* clips = qor::DrawClipOf(&target);
  const CRect whole{0, 0, target.Width(), target.Height()};
  // What the runs may write: their box, inside the picture.
  int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
  for (const TextRun& run : runs) {
    l = std::min<int64_t>(l, int64_t{left} + run.x0),
    r = std::max<int64_t>(r, int64_t{left} + run.x0 + run.count);
    t = std::min<int64_t>(t, int64_t{top} + run.dy), b = std::max<int64_t>(b, int64_t{top} + run.dy + 1);
  }
  l = std::max<int64_t>(l, 0), t = std::max<int64_t>(t, 0);
  r = std::min<int64_t>(r, whole.right), b = std::min<int64_t>(b, whole.bottom);
  if (l >= r || t >= b) return;
  uint32_t* data = target.DataWithin(CRect{int(l), int(t), int(r), int(b)});
  const ptrdiff_t stride = target.Width();
  auto fill = [&](const CRect& c) {
    for (const TextRun& run : runs) {
      const int64_t y = int64_t{top} + run.dy;
      if (y < c.top || y >= c.bottom) continue;
      const int64_t x0 = std::max<int64_t>(int64_t{left} + run.x0, c.left);
      const int64_t x1 = std::min<int64_t>(int64_t{left} + run.x0 + run.count, c.right);
      if (x0 < x1) std::fill(data + y * stride + x0, data + y * stride + x1, pixel);
    }
  };
  if (!clips) {
    fill(whole);
    return;
  }
  // The clip's rectangles do not overlap: each pixel is written once.
  for (const CRect& c : *clips) {
    fill(CRect{std::max(c.left, whole.left), std::max(c.top, whole.top), std::min(c.right, whole.right),
               std::min(c.bottom, whole.bottom)});
  }
}

}  // namespace

// --- text ----------------------------------------------------------------------

namespace {
// Fonts come with the program's window system; without it (a headless tool
// or test) text is not drawn and measures nothing.
bool HasFonts() { return qGuiApp != nullptr; }
}  // namespace

bool CDC::TextOut(int x, int y, const std::string& text) {
  return TextOut(x, y, text.data(), static_cast<int>(text.size()));
}

bool CDC::TextOut(int x, int y, const char* text, int count) {
  if (!m_hDC || !text || count < 0 || !HasFonts()) return false;
  LazyFont font(m_hDC->font);
  FontFacts& fm = FactsOf(m_hDC->font, font);
  std::optional<QString> shown;
  KeptText* kept = &TextOf(fm, font, text, count, &shown);
  const int w = kept->width;
  unsigned align = m_hDC->textAlign;
  int left = x;
  if ((align & TA_CENTER) == TA_CENTER) {
    left = x - w / 2;
  } else if (align & TA_RIGHT) {
    left = x - w;
  }
  int top = y;
  if ((align & TA_BASELINE) == TA_BASELINE) {
    top = y - fm.ascent;
  } else if (align & TA_BOTTOM) {
    top = y - fm.height;
  }
  // Glyphs may reach out of their advance and line (italics, accents,
  // underlines): a line's height more on every side.
  const int more = fm.height + 2;
  // Without a background the painter sets the same pixels for the text
  // wherever it stands, in the text colour: those kept are filled instead.
  const bool plain = m_hDC->bkMode != OPAQUE && m_hDC->target && !m_hDC->target->IsNull();
  // Texts measured and not yet drawn keep nothing once the font keeps its
  // most runs; the next new text then starts the table afresh.
  if (plain && kept->shape == KeptText::Shape::kNone && fm.runs < kKeptRuns) {
    if (!shown) shown = FromAnsi(text, count);
    std::vector<TextRun> runs;
    if (MakeTextShape(font.Get(), *shown, fm, w, more, &runs)) {
      kept->runs = std::move(runs);
      kept->shape = KeptText::Shape::kKept;
      fm.runs += kept->runs.size();
    } else {
      kept->shape = KeptText::Shape::kRefused;
    }
  }
  if (plain && kept->shape == KeptText::Shape::kKept) {
    FillTextRuns(*m_hDC->target, kept->runs, left, top, qor::PixelOf(m_hDC->textColor));
    return true;
  }
  QPainter* p = Prepare(m_hDC, false, Reach(QRect(left, top, w, fm.height), more));
  if (!p) return false;
  if (!shown) shown = FromAnsi(text, count);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (m_hDC->bkMode == OPAQUE) p->fillRect(QRect(left, top, w, fm.height), ToQColor(m_hDC->bkColor));
  p->setFont(font.Get());
  p->setPen(ToQColor(m_hDC->textColor));
  p->setBackgroundMode(Qt::TransparentMode);
  p->drawText(QPoint(left, top + fm.ascent), *shown);
  return true;
}

CSize CDC::GetTextExtent(const std::string& text) const {
  return GetTextExtent(text.data(), static_cast<int>(text.size()));
}

CSize CDC::GetTextExtent(const char* text, int count) const {
  if (!m_hDC || !text || count < 0 || !HasFonts()) return {};
  LazyFont font(m_hDC->font);
  FontFacts& facts = FactsOf(m_hDC->font, font);
  std::optional<QString> shown;
  return CSize{TextOf(facts, font, text, count, &shown).width, facts.height};
}

int CDC::DrawText(const std::string& text, CRect* r, unsigned format) {
  if (!m_hDC || !r || !HasFonts()) return 0;
  QFont font = ToQFont(m_hDC->font);
  int flags = 0;
  flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  if (format & DT_SINGLELINE) {
    flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  } else {
    flags |= Qt::AlignTop;
  }
  if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  QString s = FromAnsi(text.data(), static_cast<int>(text.size()));
  QRect box(r->left, r->top, r->right - r->left, r->bottom - r->top);
  QFontMetrics fm(font);
  QRect needed = fm.boundingRect(box, flags, s);
  if (format & DT_CALCRECT) {
    r->right = r->left + needed.width();
    r->bottom = r->top + needed.height();
    return needed.height();
  }
  // The background fills the measured box; the text stays inside the box
  // given, or without clipping, a line's height around the measured one.
  const bool clip = !(format & DT_NOCLIP);
  const int more = fm.height() + 2;
  CRect reach = Reach(needed, more);
  if (clip) {
    const CRect inBox = Reach(box, 2), back = Reach(needed, 2);
    reach = CRect{std::min(inBox.left, back.left), std::min(inBox.top, back.top),
                  std::max(inBox.right, back.right), std::max(inBox.bottom, back.bottom)};
  }
  QPainter* p = Prepare(m_hDC, false, reach);
  if (!p) return 0;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (m_hDC->bkMode == OPAQUE) p->fillRect(needed, ToQColor(m_hDC->bkColor));
  p->setFont(font);
  p->setPen(ToQColor(m_hDC->textColor));
  p->setBackgroundMode(Qt::TransparentMode);
  if (clip) p->setClipRect(box, m_hDC->clipApplied != 0 ? Qt::IntersectClip : Qt::ReplaceClip);
  p->drawText(box, flags, s);
  if (clip) {
    // The next shape cuts the painter anew.
    p->setClipping(false);
    m_hDC->clipApplied = 0;
  }
  return needed.height();
}
