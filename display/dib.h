#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/object.h"
#include "display/gdi_types.h"

class CBitmap;
class CDC;

// A Windows bitmap file (".bmp") held in memory exactly as it lies on disk;
// its stored form in an archive is the file itself.
class CDib : public CObject {
  QOR_DECLARE_SERIAL(CDib)

 public:
  CDib();
  // A bitmap file of the bitmap selected in the memory context: bit count 1, 4,
  // 8, 24 or 32 as given, any other value the context's own (32). The
  // compress flag is taken as false: bitmaps are written uncompressed.
  CDib(CDC* dc, int bitCount, bool compress);
  ~CDib() override;

  // Reads a whole bitmap file from the current position to the end. False
  // with a message: "Unable to allocate DIB memory" (a file too large to
  // hold), "Read error" (short read), "Invalid bitmap file" (no "BM", or
  // header sizes and offsets outside the file).
  bool Read(std::FILE* file);
  bool ReadPath(const std::string& path);
  // False after "Write error--possible disk full condition".
  bool Write(std::FILE* file) const;
  bool WritePath(const std::string& path) const;
  // Loads from bytes; the same checks and messages as Read.
  bool ReadBytes(const std::vector<uint8_t>& bytes);
  void Serialize(CArchive& ar) override;

  void GetDimensions(CSize* out) const;
  int GetBitCount() const { return m_bitCount; }
  // The bit count a caller records for the picture; the bits are not
  // converted.
  void SetBitCount(int bitCount) { m_bitCount = bitCount; }
  bool IsEmpty() const { return m_block.empty(); }
  const std::vector<uint8_t>& GetBytes() const { return m_block; }

  // Makes a device bitmap of the picture, selects it into dc and answers the
  // bitmap dc held before; the caller takes the new bitmap by selecting the
  // answer back (and deletes it). Null and (0, 0) when empty or the picture
  // cannot be converted. 1-bit pictures convert as black and white.
  CBitmap* CreateBitmap(CDC* dc, CSize* out);
  // The picture as a new bitmap, or null.
  std::unique_ptr<CBitmap> MakeBitmap(CSize* out) const;
  // Draws the picture with its top left at (x, y); false when empty.
  bool Draw(CDC* dc, int x, int y) const;

 private:
  void Clear();

  std::vector<uint8_t> m_block;
  int m_bitCount = 0;
  uint32_t m_bitsOffset = 0;
};
