// The model's Windows-1252 strings shown in Qt's controls and read back.
#include "common/ui/qt_text.h"

#include <gtest/gtest.h>

namespace {

TEST(QtText, EveryDefinedByteRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    EXPECT_EQ(qor::Bytes(qor::Text(byte)), undefined ? "?" : byte) << b;
  }
  EXPECT_EQ(qor::Text("\x80 caf\xE9"), QString::fromUtf8("\u20AC caf\u00E9"));
  EXPECT_EQ(qor::Bytes(QString::fromUtf8("\u65E5\u20AC")), "?\x80");
}

}  // namespace
