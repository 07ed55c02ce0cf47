#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "display/image_prefetch.h"

namespace {

namespace fs = std::filesystem;

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

// A 24-bit uncompressed bitmap file of w x h pixels, pixel (x, y) counted
// from the top; rows stored from the bottom unless topDown; `gap` bytes
// between the headers and the bits.
std::vector<uint8_t> Bitmap24(int w, int h, bool topDown, size_t gap = 0) {
  const size_t stride = (size_t(w) * 3 + 3) & ~size_t{3};
  const size_t bitsAt = 54 + gap;
  std::vector<uint8_t> b(bitsAt + stride * size_t(h), 0xAB);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, uint32_t(b.size()));
  Put32(b, 6, 0);
  Put32(b, 10, uint32_t(bitsAt));
  Put32(b, 14, 40);
  Put32(b, 18, uint32_t(w));
  Put32(b, 22, uint32_t(topDown ? -h : h));
  Put16(b, 26, 1);
  Put16(b, 28, 24);
  for (size_t at = 30; at < 54; at += 4) Put32(b, at, 0);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = b.data() + bitsAt + stride * size_t(topDown ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) {
      row[3 * x] = uint8_t(40 * x + 3);         // blue
      row[3 * x + 1] = uint8_t(70 * y + 5);     // green
      row[3 * x + 2] = uint8_t(x * y * 9 + 1);  // red
    }
  }
  return b;
}

std::string Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path.string();
}

// The general reader's picture of the file, as 0xFFRRGGBB words; empty when
// it does not load.
std::vector<uint32_t> ReadByQt(const std::string& path, int* w, int* h) {
  QImageReader reader(QString::fromStdString(path));
  reader.setAutoTransform(false);
  QImage image = reader.read();
  if (image.isNull()) return {};
  image = image.convertToFormat(QImage::Format_RGB32);
  *w = image.width();
  *h = image.height();
  std::vector<uint32_t> words;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    words.insert(words.end(), row, row + image.width());
  }
  return words;
}

std::vector<uint32_t> Words(const qor::BitmapImage& image) {
  return {image.Data(), image.Data() + size_t(image.Width()) * size_t(image.Height())};
}

// Every bitmap loads to exactly the pixels the general image reader gives,
// whichever way it is read; one whose header does not add up loads or fails
// as that reader has it.
TEST(BitmapLoadTest, LoadsEveryBitmapAsTheGeneralReaderDoes) {
  qor::testing::TempDir dir;
  std::vector<uint8_t> twoPlanes = Bitmap24(4, 4, false);
  Put16(twoPlanes, 26, 2);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"rows from the bottom, padded", Bitmap24(5, 3, false)},
      {"rows from the top", Bitmap24(7, 4, true)},
      {"one pixel", Bitmap24(1, 1, false)},
      {"a gap before the bits", Bitmap24(3, 2, false, 12)},
      {"two planes", twoPlanes},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(dir.path() / ("case" + std::to_string(n++) + ".bmp"), c.bytes);
    int w = 0, h = 0;
    const std::vector<uint32_t> expected = ReadByQt(path, &w, &h);
    qor::BitmapImage image;
    ASSERT_EQ(image.Load(path), !expected.empty());
    if (expected.empty()) continue;
    EXPECT_EQ(image.Width(), w);
    EXPECT_EQ(image.Height(), h);
    EXPECT_EQ(Words(image), expected);
  }
  // Other kinds of picture still load through the general reader.
  QImage indexed(3, 2, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50)});
  indexed.fill(1);
  const std::string path = (dir.path() / "indexed.bmp").string();
  ASSERT_TRUE(indexed.save(QString::fromStdString(path), "BMP"));
  qor::BitmapImage image;
  ASSERT_TRUE(image.Load(path));
  EXPECT_EQ(image.Row(1)[2], 0xFFC86432u);
}

// A picture decoded ahead is the picture Load reads itself: taken by the
// next load of its path only, not once the file changed or was forgotten,
// and a file the reader ahead does not take still loads as always.
TEST(BitmapLoadTest, APictureDecodedAheadIsThePictureLoadReads) {
  qor::testing::TempDir dir;
  const std::string a = Write(dir.path() / "a.bmp", Bitmap24(9, 5, false));
  const std::string b = Write(dir.path() / "b.bmp", Bitmap24(4, 6, true));
  auto direct = [](const std::string& path) {
    qor::BitmapImage image;
    EXPECT_TRUE(image.Load(path));
    return Words(image);
  };
  const std::vector<uint32_t> wordsA = direct(a), wordsB = direct(b);
  struct Case {
    const char* name;
    std::function<void()> between;  // after the prefetch of a, before the loads
    std::vector<uint32_t> expectedA;
  };
  const std::vector<uint32_t> rewritten = [&] {
    const std::string c = Write(dir.path() / "c.bmp", Bitmap24(6, 5, false));
    return direct(c);
  }();
  const Case cases[] = {
      {"taken", [] {}, wordsA},
      {"another picture loaded first", [&] { EXPECT_EQ(direct(b), wordsB); }, wordsA},
      {"forgotten", [] { qor::DropPrefetchedImage(); }, wordsA},
      {"the file rewritten", [&] { Write(dir.path() / "a.bmp", Bitmap24(6, 5, false)); }, rewritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(dir.path() / "a.bmp", Bitmap24(9, 5, false));
    qor::PrefetchImage(a);
    c.between();
    EXPECT_EQ(direct(a), c.expectedA);
    // Taken once: the next load reads the file.
    EXPECT_EQ(direct(a), c.expectedA);
  }
  // Not a plain bitmap: decoded by the general reader at the load.
  QImage indexed(3, 2, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50)});
  indexed.fill(1);
  const std::string path = (dir.path() / "indexed.bmp").string();
  ASSERT_TRUE(indexed.save(QString::fromStdString(path), "BMP"));
  qor::PrefetchImage(path);
  qor::BitmapImage image;
  ASSERT_TRUE(image.Load(path));
  EXPECT_EQ(image.Row(1)[2], 0xFFC86432u);
  // A file that is not there fails the load as it did.
  qor::PrefetchImage((dir.path() / "missing.bmp").string());
  EXPECT_FALSE(image.Load((dir.path() / "missing.bmp").string()));
}

}  // namespace
