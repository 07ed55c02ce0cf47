// The context's text: drawn and measured in the selected font.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "display/dc.h"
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

// What measuring a text in one font gives, kept: its line's ascent and
// height and the widths of the texts measured in it. Shaping a text for its
// width is most of what measuring and drawing it cost, and the overlays
// measure and draw the same few labels frame after frame. Only numbers are
// kept (no Qt font outlives the application that made it).
struct FontFacts {
  std::string face;
  int pixelHeight = 0;
  int pointSize = 0;
  int weight = 0;
  bool italic = false;
  bool underline = false;
  int ascent = 0;
  int height = 0;
  std::unordered_map<std::string, int> widths;  // by the text's bytes
};

// Fonts and texts beyond these start their table afresh: a window's labels
// are a few dozen, and an unbounded table would grow with every name typed.
constexpr size_t kKeptFonts = 16;
constexpr size_t kKeptWidths = 4096;

bool SameFont(const FontFacts& f, const CFont& font) {
  return f.pixelHeight == font.GetPixelHeight() && f.pointSize == font.GetPointSize() &&
         (f.weight >= FW_BOLD) == (font.GetWeight() >= FW_BOLD) && f.italic == font.IsItalic() &&
         f.underline == font.IsUnderline() && f.face == font.GetFaceName();
}

// The facts of the font, measured the first time it is asked for (by the
// thread that asks: fonts are measured on the window's thread alone).
FontFacts& FactsOf(const CFont& font, const QFont& q) {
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
  const QFontMetrics fm(q);
  f->ascent = fm.ascent();
  f->height = fm.height();
  kept.push_back(std::move(f));
  return *kept.back();
}

// The text's width in the font, as QFontMetrics::horizontalAdvance gives it;
// `shown` is the text as shown when the caller has it.
int WidthOf(FontFacts& facts, const QFont& q, const char* text, int count, const QString* shown) {
  std::string key(text, static_cast<size_t>(count));
  const auto it = facts.widths.find(key);
  if (it != facts.widths.end()) return it->second;
  if (facts.widths.size() >= kKeptWidths) facts.widths.clear();
  const QFontMetrics fm(q);
  const int w = shown ? fm.horizontalAdvance(*shown) : fm.horizontalAdvance(FromAnsi(text, count));
  facts.widths.emplace(std::move(key), w);
  return w;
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
  QFont font = ToQFont(m_hDC->font);
  FontFacts& fm = FactsOf(m_hDC->font, font);
  QString s = FromAnsi(text, count);
  int w = WidthOf(fm, font, text, count, &s);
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
  QPainter* p = Prepare(m_hDC, false, Reach(QRect(left, top, w, fm.height), more));
  if (!p) return false;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (m_hDC->bkMode == OPAQUE) p->fillRect(QRect(left, top, w, fm.height), ToQColor(m_hDC->bkColor));
  p->setFont(font);
  p->setPen(ToQColor(m_hDC->textColor));
  p->setBackgroundMode(Qt::TransparentMode);
  p->drawText(QPoint(left, top + fm.ascent), s);
  return true;
}

CSize CDC::GetTextExtent(const std::string& text) const {
  return GetTextExtent(text.data(), static_cast<int>(text.size()));
}

CSize CDC::GetTextExtent(const char* text, int count) const {
  if (!m_hDC || !text || count < 0 || !HasFonts()) return {};
  const QFont font = ToQFont(m_hDC->font);
  FontFacts& facts = FactsOf(m_hDC->font, font);
  return CSize{WidthOf(facts, font, text, count, nullptr), facts.height};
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
