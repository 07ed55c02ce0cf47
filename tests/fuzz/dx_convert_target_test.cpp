// DX Convert's fuzz target on pictures made here, whole and cut.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "fuzz/fuzz_targets.h"
#include "model/battlefield/dx_convert_builder.h"

namespace qor::fuzz {
namespace {

// Every pixel is opaque, with x mod 256 in bits 8 to 15 and y mod 256 in the low byte, so pixel
// (300, 2) is 0xFF002C02. The file is read back while the temporary folder is still in scope.
std::vector<uint8_t> PictureBytes(int w, int h) {
  BitmapImage picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.Row(y)[x] = 0xFF000000u | uint32_t(x % 256) << 8 | uint32_t(y % 256);
  testing::TempDir dir;
  const std::filesystem::path path = dir.path() / "picture.bmp";
  EXPECT_TRUE(WritePictureBmp(picture, path.string()));
  return testing::ReadBytes(path);
}

TEST(DxConvertTarget, RunsOnPicturesWholeAndCut) {
  const Target* target = FindTarget("dxc");
  ASSERT_NE(target, nullptr);
  for (auto [w, h] : {std::pair{24, 10}, {641, 3}, {1280, 1000}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const std::vector<uint8_t> bytes = PictureBytes(w, h);
    EXPECT_EQ(target->run(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(target->run(bytes.data(), bytes.size() / 2), 0);
    // Forty bytes end inside a bitmap's 54 bytes of headers, so this input breaks off before the
    // first pixel.
    EXPECT_EQ(target->run(bytes.data(), 40), 0);
  }
}

}  // namespace
}  // namespace qor::fuzz
