// The context's text: drawn and measured in the selected font.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <string>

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
  QFontMetrics fm(font);
  QString s = FromAnsi(text, count);
  int w = fm.horizontalAdvance(s);
  unsigned align = m_hDC->textAlign;
  int left = x;
  if ((align & TA_CENTER) == TA_CENTER) {
    left = x - w / 2;
  } else if (align & TA_RIGHT) {
    left = x - w;
  }
  int top = y;
  if ((align & TA_BASELINE) == TA_BASELINE) {
    top = y - fm.ascent();
  } else if (align & TA_BOTTOM) {
    top = y - fm.height();
  }
  // Glyphs may reach out of their advance and line (italics, accents,
  // underlines): a line's height more on every side.
  const int more = fm.height() + 2;
  QPainter* p = Prepare(m_hDC, false, Reach(QRect(left, top, w, fm.height()), more));
  if (!p) return false;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (m_hDC->bkMode == OPAQUE) p->fillRect(QRect(left, top, w, fm.height()), ToQColor(m_hDC->bkColor));
  p->setFont(font);
  p->setPen(ToQColor(m_hDC->textColor));
  p->setBackgroundMode(Qt::TransparentMode);
  p->drawText(QPoint(left, top + fm.ascent()), s);
  return true;
}

CSize CDC::GetTextExtent(const std::string& text) const {
  return GetTextExtent(text.data(), static_cast<int>(text.size()));
}

CSize CDC::GetTextExtent(const char* text, int count) const {
  if (!m_hDC || !text || count < 0 || !HasFonts()) return {};
  QFontMetrics fm(ToQFont(m_hDC->font));
  return CSize{fm.horizontalAdvance(FromAnsi(text, count)), fm.height()};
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
