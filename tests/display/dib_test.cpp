/*
 * Builds CDib pictures from a painted memory context, sends their bytes through files, an archive
 * and raw buffers, and checks what comes back. Paint has to run before a test constructs a CDib
 * from dc. The bytes of such a picture then serve twice: as the expected value, and as material
 * that tests alter at known offsets to make broken input. Failures are watched both in the return
 * value and in the messages that FakeApp collects.
 */
#include "display/dib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "display/dc.h"
#include "display/gdi_objects.h"

namespace {

using qor::testing::TempDir;

// Colours every depth's colour table holds, so that each depth keeps them.
constexpr COLORREF kPaletteColours[] = {RGB(0, 0, 0), RGB(255, 255, 255)};
// Compared at 4 bits, where the colour table has only 16 entries and must hold each of these
// exactly for GetPixel to match.
constexpr COLORREF kVgaColours[] = {RGB(128, 0, 0), RGB(0, 255, 0), RGB(192, 192, 192), RGB(0, 0, 255),
                                    RGB(255, 0, 255)};
// Each component is a multiple of 51, the step of a 6 x 6 x 6 colour cube (0, 51, 102, 153, 204,
// 255), so an 8-bit table built on such a cube holds them without rounding.
constexpr COLORREF kCubeColours[] = {RGB(51, 102, 153), RGB(204, 0, 255), RGB(255, 255, 0)};
// Compared as colours only at 24 and 32 bits, where a pixel stores its own colour. The bad-file
// test paints with them at 8 bits too, but compares bytes there.
constexpr COLORREF kAnyColours[] = {RGB(1, 2, 3), RGB(250, 128, 7), RGB(99, 0, 200)};

class DibTest : public ::testing::Test {
 protected:
  // A memory context holding a w x h bitmap whose pixel i is colours[i mod n].
  void Paint(int w, int h, const COLORREF* colours, int n) {
    // A second call replaces both objects. The old context goes first, while the bitmap still
    // selected in it exists.
    dc = std::make_unique<CDC>();
    bitmap = std::make_unique<CBitmap>();
    ASSERT_TRUE(dc->CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap->CreateCompatibleBitmap(dc.get(), w, h));
    dc->SelectObject(bitmap.get());
    // Colours run on from row to row. At width 13 with 5 colours, row 1 starts with colours[13 %
    // 5] = colours[3], so a shifted or swapped row shows.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) dc->SetPixel(x, y, colours[(y * w + x) % n]);
  }

  // Declared first, so it is there before the context and bitmap are made and outlives them.
  qor::testing::FakeApp app;
  TempDir dir;
  std::unique_ptr<CDC> dc;
  std::unique_ptr<CBitmap> bitmap;
};

TEST_F(DibTest, RoundTripsAtEachDepth) {
  struct Case {
    int bitCount;
    const COLORREF* colours;
    int n;
  } cases[] = {
      {1, kPaletteColours, 2}, {4, kVgaColours, 5},  {8, kCubeColours, 3},
      {24, kAnyColours, 3},    {32, kAnyColours, 3},
  };
  for (const Case& c : cases) {
    // Odd widths exercise the row padding.
    Paint(13, 5, c.colours, c.n);
    // A row is padded to a multiple of 4 bytes: 13 pixels take 2 bytes padded to 4 at 1 bit, and
    // 39 padded to 40 at 24 bits.
    CDib made(dc.get(), c.bitCount, false);
    ASSERT_FALSE(made.IsEmpty()) << c.bitCount;
    EXPECT_EQ(made.GetBitCount(), c.bitCount);
    std::string path = (dir.path() / "round.bmp").string();
    ASSERT_TRUE(made.WritePath(path));
    CDib read;
    ASSERT_TRUE(read.ReadPath(path)) << c.bitCount;
    EXPECT_EQ(read.GetBytes(), made.GetBytes());
    EXPECT_EQ(read.GetBitCount(), c.bitCount);
    CSize size;
    read.GetDimensions(&size);
    EXPECT_EQ(size, (CSize{13, 5}));
    CSize made_size;
    // Equal bytes only show that writing and reading agree. Turning them back into pixels also
    // catches a wrong row order, colour order or padding from when the picture was built.
    auto back = read.MakeBitmap(&made_size);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(made_size, (CSize{13, 5}));
    CDC check;
    check.CreateCompatibleDC(nullptr);
    check.SelectObject(back.get());
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x)
        ASSERT_EQ(check.GetPixel(x, y), c.colours[(y * 13 + x) % c.n]) << c.bitCount << " " << x << "," << y;
  }
  EXPECT_TRUE(app.messages.empty());
}

TEST_F(DibTest, SerializesAsTheFileItself) {
  Paint(4, 3, kAnyColours, 3);
  CDib made(dc.get(), 24, false);
  std::vector<uint8_t> stored;
  {
    // The block ends the storing archive before stored is examined, and Flush passes on what the
    // archive still buffers.
    CArchive ar(&stored);
    made.Serialize(ar);
    ar.Flush();
  }
  // Equality means that nothing is added around the picture, such as a length in front.
  EXPECT_EQ(stored, made.GetBytes());
  CArchive load(stored.data(), stored.size());
  CDib read;
  read.Serialize(load);
  EXPECT_EQ(read.GetBytes(), made.GetBytes());
}

TEST_F(DibTest, OneBitPicturesConvertAsBlackAndWhiteLeavingTheirColourTable) {
  Paint(8, 1, kPaletteColours, 2);
  CDib made(dc.get(), 1, false);
  std::vector<uint8_t> bytes = made.GetBytes();
  // Colour table: red, blue.
  const uint8_t table[8] = {0, 0, 255, 0, 255, 0, 0, 0};
  // The table follows the 14-byte file header and the 40-byte info header, hence 54. An entry is
  // blue, green, red, reserved, so 0, 0, 255, 0 is red.
  std::memcpy(&bytes[54], table, 8);
  CDib redBlue;
  ASSERT_TRUE(redBlue.ReadBytes(bytes));
  CDC target;
  target.CreateCompatibleDC(nullptr);
  CSize size;
  // The new bitmap stays selected in target, and the one it displaced is returned. The caller must
  // select that one back to get hold of the new bitmap and own it.
  CBitmap* previous = redBlue.CreateBitmap(&target, &size);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(size, (CSize{8, 1}));
  EXPECT_EQ(target.GetPixel(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(target.GetPixel(1, 0), RGB(255, 255, 255));
  EXPECT_EQ(redBlue.GetBytes(), bytes);
  // Selecting the answer back hands over the new bitmap.
  std::unique_ptr<CBitmap> made_bitmap(target.SelectObject(previous));
  ASSERT_NE(made_bitmap, nullptr);
  EXPECT_EQ(made_bitmap->GetSize(), (CSize{8, 1}));

  CDib empty;
  // size still holds 8 x 1 from the call above, so the next check shows that a failed call resets
  // it.
  EXPECT_EQ(empty.CreateBitmap(&target, &size), nullptr);
  EXPECT_EQ(size, (CSize{0, 0}));
  EXPECT_FALSE(empty.Draw(&target, 0, 0));
}

TEST_F(DibTest, BadFilesFailCleanlyAndKeepWhatWasLoaded) {
  Paint(6, 4, kAnyColours, 3);
  CDib good(dc.get(), 8, false);
  const std::vector<uint8_t> valid = good.GetBytes();
  // Returns a copy of the valid file with a little-endian value laid over it: with(10, 100000)
  // puts A0 86 01 00 at bytes 10 to 13.
  auto with = [&valid](size_t at, uint32_t value, int bytes = 4) {
    std::vector<uint8_t> b = valid;
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return b;
  };
  // Rows of 6 pixels at 8 bits take 8 bytes, so 4 rows take 32. Without the last 10 bytes, 22 are
  // left, less than three full rows.
  std::vector<uint8_t> truncated(valid.begin(), valid.end() - 10);
  // One 16-bit pixel with colour masks and a 44-byte info header: the masks
  // would run past the end of the file.
  std::vector<uint8_t> shortMasks(14 + 44 + 4, 0);
  auto put = [&shortMasks](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) shortMasks[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put(0, 0x4D42, 2);
  put(2, 62, 4);
  put(10, 58, 4);
  put(14, 44, 4);
  put(18, 1, 4);
  put(22, 1, 4);
  put(26, 1, 2);
  put(28, 16, 2);
  // Compression 3 announces three 4-byte colour masks. They need 12 bytes, but only 62 - 58 = 4
  // follow the headers.
  put(30, 3, 4);
  // The offsets are those of the BMP headers: 0 signature, 10 bits offset, 14 info header size, 18
  // width, 22 height, 28 bit count. A height of 4000 would need 4000 x 8 = 32000 bytes of rows,
  // and the cut colour table keeps 100 of its 1024 bytes.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"starts with BA", with(0, 0x4142, 2)},
      {"empty", {}},
      {"only the file header", std::vector<uint8_t>(valid.begin(), valid.begin() + 14)},
      {"bits offset beyond the file", with(10, 100000)},
      {"bits offset inside the headers", with(10, 20)},
      {"info header larger than the file", with(14, 5000)},
      {"info header too small", with(14, 8)},
      {"zero width", with(18, 0)},
      {"rows beyond the file", with(22, 4000)},
      {"colour table cut short", std::vector<uint8_t>(valid.begin(), valid.begin() + 54 + 100)},
      {"bit count 7", with(28, 7, 2)},
      {"bits cut short", truncated},
      {"colour masks beyond the file", shortMasks},
  };
  // One object goes through all the cases, so each refused read must leave the valid picture
  // untouched for the next.
  CDib dib;
  ASSERT_TRUE(dib.ReadBytes(valid));
  for (const Case& c : cases) {
    app.messages.clear();
    EXPECT_FALSE(dib.ReadBytes(c.bytes)) << c.name;
    ASSERT_EQ(app.messages.size(), 1u) << c.name;
    EXPECT_EQ(app.messages[0].text, "Invalid bitmap file") << c.name;
    EXPECT_EQ(dib.GetBytes(), valid) << c.name;
  }
}

TEST_F(DibTest, ShortReadsAndFailedWritesAreReported) {
  Paint(2, 2, kAnyColours, 3);
  CDib dib(dc.get(), 24, false);
  std::filesystem::path path = dir.path() / "a.bmp";
  ASSERT_TRUE(dib.WritePath(path.string()));
  // A stream that cannot be read: every byte is missing.
  std::FILE* writeOnly = std::fopen(path.string().c_str(), "ab");
  // Append mode keeps the file's contents while forbidding reads, so it is the stream that fails
  // here and not an empty file.
  std::fseek(writeOnly, 0, SEEK_SET);
  CDib read;
  EXPECT_FALSE(read.Read(writeOnly));
  std::fclose(writeOnly);
  ASSERT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.back().text, "Read error");
  std::FILE* readOnly = std::fopen(path.string().c_str(), "rb");
  EXPECT_FALSE(dib.Write(readOnly));
  std::fclose(readOnly);
  EXPECT_EQ(app.messages.back().text, "Write error--possible disk full condition");
}

TEST_F(DibTest, AFileTooLargeToHoldIsRefused) {
  // Always-overcommitting memory would hand out the block and then run out.
  std::FILE* mode = std::fopen("/proc/sys/vm/overcommit_memory", "r");
  // -1 stands for a setting that could not be read; the test then goes on.
  int overcommit = -1;
  if (mode) {
    if (std::fscanf(mode, "%d", &overcommit) != 1) overcommit = -1;
    std::fclose(mode);
  }
  if (overcommit == 1) GTEST_SKIP() << "memory is overcommitted without limit";
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer stops the program at a block beyond its limit instead of throwing";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer stops the program at a block beyond its limit instead of throwing";
#endif
#endif
  std::filesystem::path path = dir.path() / "huge.bmp";
  qor::testing::WriteBytes(path, {'B', 'M'});
  std::error_code error;
  // 2 to the power 42 is 4 TiB, far more than the read can get as one block.
  std::filesystem::resize_file(path, uint64_t{1} << 42, error);  // sparse: takes no disk
  if (error) GTEST_SKIP() << "no sparse files here";
  CDib dib;
  EXPECT_FALSE(dib.ReadPath(path.string()));
  ASSERT_EQ(app.messages.size(), 1u);
  // The failure is reported as one of memory, not as an invalid file or a read error.
  EXPECT_EQ(app.messages[0].text, "Unable to allocate DIB memory");
  EXPECT_TRUE(dib.IsEmpty());
}

}  // namespace
