/*
 * Case mapping, comparison, searching, slicing and UTF-8 conversion for strings that hold one
 * Windows-1252 byte per character. Upper and lower casing go through two byte mappers, and the
 * case-blind comparison reuses the lower one, so a change there also changes sort order. The two
 * conversion functions read one table in opposite directions. Positions and lengths are byte
 * counts that arrive as int and are clamped before they become size_t. Nothing is kept between
 * calls, and ReplaceAll alone alters its argument.
 */
#include "common/byte_string.h"

#include <algorithm>

namespace qor {

namespace {

unsigned char UpperByte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // Windows-1252: à..þ (except ÷) map to À..Þ; š œ ž ÿ to Š Œ Ž Ÿ.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  if (c == 0x9A) return 0x8A;
  if (c == 0x9C) return 0x8C;
  if (c == 0x9E) return 0x8E;
  if (c == 0xFF) return 0x9F;
  // Also reached by 0xDF (ß), which has no single-byte capital here and so stays as it is.
  return c;
}

unsigned char LowerByte(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // 0xD7 is the multiplication sign; adding 32 would turn it into the division sign 0xF7.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  if (c == 0x8A) return 0x9A;
  if (c == 0x8C) return 0x9C;
  if (c == 0x8E) return 0x9E;
  if (c == 0x9F) return 0xFF;
  return c;
}

// Code points of 0x80..0x9F in Windows-1252 (0 where undefined).
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::string ToUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
  return out;
}

std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(LowerByte(static_cast<unsigned char>(c)));
  return out;
}

int Compare(std::string_view a, std::string_view b) {
  int r = a.compare(b);
  // string_view promises only the sign of its result, so it is folded to exactly -1, 0 or 1.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CompareNoCase(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Folding to lower case decides where the characters between 'Z' and 'a' sort: '_' (0x5F)
    // comes before 'a' (0x61), while upper-casing would put it after 'A'.
    unsigned char x = LowerByte(static_cast<unsigned char>(a[i]));
    unsigned char y = LowerByte(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // The common part is equal, so the shorter string sorts first: "Map" before "map2".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

int Find(std::string_view s, std::string_view what, int start) {
  if (start < 0) start = 0;
  // A start equal to the size is allowed; an empty `what` is found there, anything longer gives
  // -1.
  if (static_cast<size_t>(start) > s.size()) return -1;
  size_t pos = s.find(what, static_cast<size_t>(start));
  return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

int ReplaceAll(std::string& s, std::string_view what, std::string_view with) {
  // An empty `what` matches without moving `from` forward, so the loop would never end.
  if (what.empty()) return 0;
  int count = 0;
  // The search runs on the untouched `s` while the result grows here, so inserted text is not
  // searched again: "a" to "aa" in "aba" gives "aabaa" and 2.
  std::string out;
  size_t from = 0;
  for (size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, from)) {
    out.append(s, from, pos - from);
    out.append(with);
    from = pos + what.size();
    ++count;
  }
  if (count == 0) return 0;
  out.append(s, from, std::string::npos);
  s = std::move(out);
  return count;
}

std::string Mid(std::string_view s, int first, int count) {
  if (first < 0) first = 0;
  if (count <= 0 || static_cast<size_t>(first) >= s.size()) return {};
  size_t avail = s.size() - static_cast<size_t>(first);
  // Clipping the count avoids adding it to `first`, so even INT_MAX cannot overflow.
  size_t n = std::min(avail, static_cast<size_t>(count));
  return std::string(s.substr(static_cast<size_t>(first), n));
}

std::string Mid(std::string_view s, int first) {
  if (first < 0) first = 0;
  if (static_cast<size_t>(first) >= s.size()) return {};
  return std::string(s.substr(static_cast<size_t>(first)));
}

std::string Left(std::string_view s, int count) { return Mid(s, 0, std::max(count, 0)); }

std::string Right(std::string_view s, int count) {
  if (count <= 0) return {};
  size_t n = std::min(s.size(), static_cast<size_t>(count));
  return std::string(s.substr(s.size() - n));
}

std::string ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    char16_t cp = c;
    // An undefined byte such as 0x81 shows as '?'. 0x80 maps to U+20AC, which leaves the
    // three-byte branch as E2 82 AC.
    if (c >= 0x80 && c < 0xA0) cp = kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : u'?';
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

char ToWindows1252(char16_t c) {
  // These code points equal their byte. U+0080 to U+009F are left out because those bytes stand
  // for the table's characters, so U+0085 ends as '?'.
  if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] != 0 && kCp1252High[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace qor
