/*
 * Keeps a bitmap file as one block of bytes and converts between that block and 32-bit images.
 * Loading from a stream, path or archive ends in ReadBytes, which checks the headers with
 * CheckLayout and then copies the file unchanged. Pixels are decoded only on demand, when
 * MakeBitmap, CreateBitmap or Draw calls Decode, so a loaded file may still turn out not to be
 * drawable. The other direction is Encode, which the constructor taking a device context uses to
 * build a complete file. The bit count and bits offset are copies of header values, set whenever
 * the block is replaced.
 */
#include "display/dib.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include "common/app_services.h"
#include "display/bitmap_image.h"
#include "display/dc.h"

QOR_IMPLEMENT_SERIAL(CDib, CObject, 0)

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

// Builds the value byte by byte in little-endian order, so the offset needs no alignment. There is
// no bounds check: the caller must know that four bytes are there.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Get16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
// Overwrites bytes already present and never grows the vector, so the buffer needs its full size
// first.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Bytes in one row of bits, padded to 32 bits.
int64_t RowBytes(int64_t width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

// The layout of a bitmap file that passed the checks.
struct Layout {
  int32_t width = 0;
  int32_t height = 0;  // negative: rows from the top
  int bitCount = 0;
  uint32_t compression = 0;
  // As the file states it; more than 40 for the longer header kinds.
  size_t infoSize = 0;
  size_t paletteAt = 0;
  // Entries of four bytes each; zero above 8 bits per pixel.
  uint32_t paletteCount = 0;
  // Counted from the start of the file and taken from its header, not worked out from the table's
  // end.
  uint32_t bitsAt = 0;
};

// Checks that every size and offset of the headers lies inside the file.
bool CheckLayout(const std::vector<uint8_t>& b, Layout* out) {
  // Filled locally and copied out only at the end, so a refused file leaves the caller's Layout
  // untouched.
  Layout l;
  // With these 54 bytes present, the fixed header reads below stay inside the vector, the last one
  // ending at byte 50, and the subtraction on the size cannot wrap.
  if (b.size() < kFileHeaderSize + kInfoHeaderSize) return false;
  l.infoSize = Get32(b, kFileHeaderSize);
  if (l.infoSize < kInfoHeaderSize || l.infoSize > b.size() - kFileHeaderSize) return false;
  l.width = static_cast<int32_t>(Get32(b, kFileHeaderSize + 4));
  l.height = static_cast<int32_t>(Get32(b, kFileHeaderSize + 8));
  l.bitCount = Get16(b, kFileHeaderSize + 14);
  l.compression = Get32(b, kFileHeaderSize + 16);
  uint32_t clrUsed = Get32(b, kFileHeaderSize + 32);
  l.bitsAt = Get32(b, 10);
  // INT32_MIN must go before std::abs is called, because its positive value does not fit in the
  // type.
  if (l.width <= 0 || l.height == 0 || l.height == INT32_MIN) return false;
  if (l.width > qor::BitmapImage::kMaxSide || std::abs(l.height) > qor::BitmapImage::kMaxSide) return false;
  switch (l.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return false;
  }
  l.paletteAt = kFileHeaderSize + l.infoSize;
  if (l.compression == kBiBitfields) {
    // The three colour masks follow the basic header: after it when the
    // header is the basic one, else inside a longer header. Either way the
    // file must hold them.
    if (kFileHeaderSize + kInfoHeaderSize + 12 > b.size()) return false;
    // With the basic header the masks fill bytes 54 to 65, so a colour table starts at 66.
    if (l.infoSize == kInfoHeaderSize) l.paletteAt += 12;
  }
  if (l.bitCount <= 8) {
    uint32_t most = 1u << l.bitCount;
    // Zero means a full table, and larger counts are cut: at 8 bits both 0 and 300 give 256
    // entries, while 20 stays 20.
    l.paletteCount = (clrUsed == 0 || clrUsed > most) ? most : clrUsed;
  } else {
    l.paletteCount = 0;
  }
  const uint64_t paletteEnd = l.paletteAt + static_cast<uint64_t>(l.paletteCount) * 4;
  if (paletteEnd > b.size() || l.bitsAt < l.paletteAt || l.bitsAt > b.size()) return false;
  // Only uncompressed bits have a size that follows from the dimensions. Files with another
  // compression value pass without this test and are held as they are, but Decode refuses them.
  if (l.compression == kBiRgb || l.compression == kBiBitfields) {
    const uint64_t bits = static_cast<uint64_t>(RowBytes(l.width, l.bitCount)) * std::abs(l.height);
    // The offset was found to be within the file just above, so this subtraction cannot wrap.
    if (bits > b.size() - l.bitsAt) return false;
  }
  *out = l;
  return true;
}

// Counts the zero bits below the mask's lowest set bit: 0x7C00 gives 10. The test for zero keeps
// an empty mask from looping forever.
int MaskShift(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// Scales one colour field to 0..255. With mask 0x03E0 the shift is 5 and the maximum 31, so a
// field of 16 becomes 16 * 255 / 31 = 131. The early return for an empty mask also avoids a
// division by zero.
uint32_t MaskChannel(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  int shift = MaskShift(mask);
  uint32_t max = mask >> shift;
  return ((v & mask) >> shift) * 255 / max;
}

// Decodes uncompressed bits; a 1-bit picture converts as black and white.
std::unique_ptr<qor::BitmapImage> Decode(const std::vector<uint8_t>& b) {
  Layout l;
  if (!CheckLayout(b, &l)) return nullptr;
  if (l.compression != kBiRgb && !(l.compression == kBiBitfields && (l.bitCount == 16 || l.bitCount == 32))) {
    return nullptr;
  }
  const int h = std::abs(l.height);
  auto image = std::make_unique<qor::BitmapImage>(l.width, h);
  if (image->IsNull()) return nullptr;
  std::vector<uint32_t> palette(l.paletteCount);
  for (uint32_t i = 0; i < l.paletteCount; ++i) {
    size_t at = l.paletteAt + i * 4;
    // Table entries lie as blue, green, red and an ignored fourth byte: 10 20 30 00 in hex becomes
    // 0xFF302010.
    palette[i] = 0xFF000000u | (b[at + 2] << 16) | (b[at + 1] << 8) | b[at];
  }
  if (l.bitCount == 1) {
    // Replaces whatever two colours the file has, so a 1-bit file with its table reversed still
    // shows index 1 as white.
    palette.assign(2, 0xFF000000u);
    palette[1] = 0xFFFFFFFFu;
  }
  // The defaults for files without masks: five bits per channel at 16 bits, eight at 32.
  uint32_t rMask = 0x7C00, gMask = 0x03E0, bMask = 0x001F;
  if (l.bitCount == 32) rMask = 0xFF0000, gMask = 0xFF00, bMask = 0xFF;
  if (l.compression == kBiBitfields) {
    // The same offset serves both header kinds, since the masks directly follow the first 40
    // header bytes either way.
    size_t at = kFileHeaderSize + kInfoHeaderSize;
    rMask = Get32(b, at);
    gMask = Get32(b, at + 4);
    bMask = Get32(b, at + 8);
  }
  const int64_t rowBytes = RowBytes(l.width, l.bitCount);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = b.data() + l.bitsAt + rowBytes * y;
    // A positive height means the file starts with the bottom row: with height 3, file row 0 goes
    // to image row 2; with height -3 it goes to row 0.
    uint32_t* out = image->Row(l.height > 0 ? h - 1 - y : y);
    for (int x = 0; x < l.width; ++x) {
      uint32_t p = 0;
      switch (l.bitCount) {
        case 1:
        case 4:
        case 8: {
          int per = 8 / l.bitCount;
          // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives per = 2 and shift
          // = 8 - 4 * 2 = 0, the low half of row[1].
          int shift = 8 - l.bitCount * (1 + x % per);
          uint32_t index = (row[x / per] >> shift) & ((1u << l.bitCount) - 1);
          // A file may carry fewer colours than its bit count can index; pixels beyond the table
          // turn black.
          p = index < palette.size() ? palette[index] : 0xFF000000u;
          break;
        }
        case 16:
        case 32: {
          uint32_t v = l.bitCount == 16
                           ? static_cast<uint32_t>(row[x * 2] | (row[x * 2 + 1] << 8))
                           : static_cast<uint32_t>(row[x * 4] | (row[x * 4 + 1] << 8) |
                                                   (row[x * 4 + 2] << 16) | (row[x * 4 + 3] << 24));
          // Alpha is forced to opaque, so the top byte of a 32-bit pixel plays no part unless a
          // mask covers it.
          p = 0xFF000000u | (MaskChannel(v, rMask) << 16) | (MaskChannel(v, gMask) << 8) |
              MaskChannel(v, bMask);
          break;
        }
        case 24: p = 0xFF000000u | (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3]; break;
      }
      out[x] = p;
    }
  }
  return image;
}

// The colour tables written for 1, 4 and 8 bits.
std::vector<uint32_t> PaletteFor(int bitCount) {
  std::vector<uint32_t> p;
  if (bitCount == 1) {
    p = {0x000000, 0xFFFFFF};
  } else if (bitCount == 4) {
    p = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
         0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  } else {
    // A 6x6x6 cube in steps of 51 gives 216 colours, and the 40 greys after it, from 6 to 248,
    // fill the table to 256, so every index fits in a byte.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) p.push_back((r * 51u << 16) | (g * 51u << 8) | (b * 51u));
    for (int i = 1; i <= 40; ++i) {
      uint32_t v = static_cast<uint32_t>(i * 255 / 41);
      p.push_back((v << 16) | (v << 8) | v);
    }
  }
  return p;
}

// Picks the entry with the smallest squared distance over red, green and blue; on a tie the lower
// index stays. In the 8-bit table 0x808080 finds grey 130 at index 236.
int Nearest(const std::vector<uint32_t>& palette, uint32_t rgb) {
  int best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    long dr = static_cast<long>((palette[i] >> 16) & 0xFF) - ((rgb >> 16) & 0xFF);
    long dg = static_cast<long>((palette[i] >> 8) & 0xFF) - ((rgb >> 8) & 0xFF);
    long db = static_cast<long>(palette[i] & 0xFF) - (rgb & 0xFF);
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

std::vector<uint8_t> Encode(const qor::BitmapImage& image, int bitCount) {
  const int w = image.Width(), h = image.Height();
  const std::vector<uint32_t> palette = bitCount <= 8 ? PaletteFor(bitCount) : std::vector<uint32_t>{};
  const int64_t rowBytes = RowBytes(w, bitCount);
  // The bits directly follow the table: at 54 for 24 and 32 bits, 62 for 1 bit, 118 for 4 bits and
  // 1078 for 8 bits.
  const size_t bitsAt = kFileHeaderSize + kInfoHeaderSize + palette.size() * 4;
  // The zero fill matters: it supplies the header fields not set below, compression among them,
  // the row padding, and the clear bits that packed pixels are ORed into.
  std::vector<uint8_t> b(bitsAt + static_cast<size_t>(rowBytes) * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, static_cast<uint32_t>(bitsAt));
  Put32(b, kFileHeaderSize, kInfoHeaderSize);
  Put32(b, kFileHeaderSize + 4, static_cast<uint32_t>(w));
  // Positive, which declares rows from the bottom up; the row order in the loop below must agree
  // with it.
  Put32(b, kFileHeaderSize + 8, static_cast<uint32_t>(h));
  Put16(b, kFileHeaderSize + 12, 1);
  Put16(b, kFileHeaderSize + 14, static_cast<uint16_t>(bitCount));
  Put32(b, kFileHeaderSize + 20, static_cast<uint32_t>(rowBytes * h));
  Put32(b, kFileHeaderSize + 32, static_cast<uint32_t>(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) Put32(b, kFileHeaderSize + kInfoHeaderSize + i * 4, palette[i]);
  // Remembers the index found for each colour, as Nearest walks the whole table and pictures
  // repeat their colours.
  std::unordered_map<uint32_t, int> cache;
  for (int y = 0; y < h; ++y) {
    uint8_t* row = b.data() + bitsAt + rowBytes * (h - 1 - y);  // bottom-up
    const uint32_t* in = image.Row(y);
    for (int x = 0; x < w; ++x) {
      const uint32_t rgb = in[x] & 0xFFFFFF;
      if (bitCount <= 8) {
        auto it = cache.find(rgb);
        int index = it != cache.end() ? it->second : (cache[rgb] = Nearest(palette, rgb));
        int per = 8 / bitCount;
        int shift = 8 - bitCount * (1 + x % per);
        row[x / per] |= static_cast<uint8_t>(index << shift);
      } else {
        uint8_t* p = row + x * (bitCount / 8);
        p[0] = static_cast<uint8_t>(rgb);
        p[1] = static_cast<uint8_t>(rgb >> 8);
        // At 32 bits the fourth byte is left at zero, so the image's alpha is not stored.
        p[2] = static_cast<uint8_t>(rgb >> 16);
      }
    }
  }
  return b;
}

}  // namespace

CDib::CDib() = default;

// A null context or one without an image leaves the object empty, which IsEmpty reports; there is
// no message.
CDib::CDib(CDC* dc, int bitCount, bool compress) {
  const qor::BitmapImage* image = dc ? dc->GetTargetImage() : nullptr;
  if (!image || image->IsNull()) return;
  // 16 also becomes 32, because Encode writes direct colours as whole bytes per channel.
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) bitCount = 32;
  m_block = Encode(*image, bitCount);
  m_bitCount = bitCount;
  m_bitsOffset = Get32(m_block, 10);
}

CDib::~CDib() = default;

void CDib::Clear() {
  m_block.clear();
  m_bitCount = 0;
  m_bitsOffset = 0;
}

// The members change only after all checks pass, so a failed load keeps the previous picture.
// Success replaces any bit count set through SetBitCount.
bool CDib::ReadBytes(const std::vector<uint8_t>& bytes) {
  Layout l;
  // 'B' is 0x42 and 'M' is 0x4D, read low byte first. The size test must come first, since Get16
  // does not check bounds.
  if (bytes.size() < 2 || Get16(bytes, 0) != 0x4D42 || !CheckLayout(bytes, &l)) {
    qor::AfxMessageBox("Invalid bitmap file");
    return false;
  }
  m_block = bytes;
  m_bitsOffset = l.bitsAt;
  m_bitCount = l.bitCount;
  return true;
}

bool CDib::Read(std::FILE* file) {
  if (!file) return false;
  long start = std::ftell(file);
  if (start < 0 || std::fseek(file, 0, SEEK_END) != 0) {
    qor::AfxMessageBox("Read error");
    return false;
  }
  long end = std::ftell(file);
  // Back to where the caller stood; measuring the length moved the position to the end.
  std::fseek(file, start, SEEK_SET);
  std::vector<uint8_t> bytes;
  try {
    // If the end position could not be read it is -1, and the clamp gives an empty buffer, which
    // ReadBytes then refuses.
    bytes.resize(static_cast<size_t>(std::max(0L, end - start)));
  } catch (const std::bad_alloc&) {
    qor::AfxMessageBox("Unable to allocate DIB memory");
    return false;
  } catch (const std::length_error&) {
    qor::AfxMessageBox("Unable to allocate DIB memory");
    return false;
  }
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    qor::AfxMessageBox("Read error");
    return false;
  }
  return ReadBytes(bytes);
}

// Unlike WritePath, a path that cannot be opened gives false without a message.
bool CDib::ReadPath(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = Read(f);
  std::fclose(f);
  return ok;
}

bool CDib::Write(std::FILE* file) const {
  // Flushing here brings out errors that buffering would otherwise delay until the close. An empty
  // object writes nothing and succeeds.
  if (!file || std::fwrite(m_block.data(), 1, m_block.size(), file) != m_block.size() ||
      std::fflush(file) != 0) {
    qor::AfxMessageBox("Write error--possible disk full condition");
    return false;
  }
  return true;
}

bool CDib::WritePath(const std::string& path) const {
  // Opening already empties an existing file, so a later failure does not bring its old content
  // back.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    qor::AfxMessageBox("Write error--possible disk full condition");
    return false;
  }
  bool ok = Write(f);
  // The close stands first in the expression so that it runs even after a failed write, and its
  // own failure turns the result false.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

void CDib::Serialize(CArchive& ar) {
  // The stored form is the bitmap file itself: the rest of the archive.
  if (ar.IsStoring()) {
    // No length is stored, and loading takes all that is left, so this object must come last in
    // its archive.
    ar.Write(m_block.data(), m_block.size());
  } else {
    std::vector<uint8_t> bytes(static_cast<size_t>(ar.BytesLeft()));
    ar.Read(bytes.data(), bytes.size());
    ReadBytes(bytes);
  }
}

// Gives the header's raw values: the height is negative for a file stored from the top, whereas
// MakeBitmap reports it as positive.
void CDib::GetDimensions(CSize* out) const {
  if (!out) return;
  if (m_block.size() < kFileHeaderSize + 12) {
    *out = CSize{};
    return;
  }
  *out = CSize{static_cast<int32_t>(Get32(m_block, kFileHeaderSize + 4)),
               static_cast<int32_t>(Get32(m_block, kFileHeaderSize + 8))};
}

std::unique_ptr<CBitmap> CDib::MakeBitmap(CSize* out) const {
  if (out) *out = CSize{};
  if (m_block.empty()) return nullptr;
  auto image = Decode(m_block);
  if (!image) return nullptr;
  if (out) *out = CSize{image->Width(), image->Height()};
  auto bitmap = std::make_unique<CBitmap>();
  bitmap->Adopt(std::move(image));
  return bitmap;
}

CBitmap* CDib::CreateBitmap(CDC* dc, CSize* out) {
  // Kept apart from the caller's size, which stays (0, 0) unless the selection succeeds as well.
  CSize size;
  std::unique_ptr<CBitmap> bitmap = MakeBitmap(&size);
  if (out) *out = CSize{};
  if (!bitmap || !dc) return nullptr;
  CBitmap* previous = dc->SelectObject(bitmap.get());
  // The unique_ptr still owns the new bitmap on this path and deletes it.
  if (!previous) return nullptr;  // not a memory context
  // The new bitmap stays selected; the caller owns it from here.
  bitmap.release();
  if (out) *out = size;
  return previous;
}

// Decodes the whole picture again on each call, so repeated drawing is cheaper from a bitmap kept
// by the caller.
bool CDib::Draw(CDC* dc, int x, int y) const {
  qor::BitmapImage* target = dc ? dc->GetTargetImage() : nullptr;
  if (m_block.empty() || !target) return false;
  auto image = Decode(m_block);
  if (!image) return false;
  CDC source;
  source.CreateCompatibleDC(dc);
  CBitmap bitmap;
  bitmap.Adopt(std::move(image));
  source.SelectObject(&bitmap);
  CSize size = bitmap.GetSize();
  return dc->BitBlt(x, y, size.cx, size.cy, &source, 0, 0, SRCCOPY);
}
