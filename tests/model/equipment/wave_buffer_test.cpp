/*
 * Checks wave reading at two levels: ParseWaveImage on byte images held in memory, and CWaveBuffer
 * creating and playing a buffer from a file. Parse cases put chunks in various orders or cut the
 * image short, then compare the samples at the reported offset. The buffer tests use the log of a
 * recording sound output both ways: they set counters in it that make writes or plays report a
 * lost buffer, and read from it what was played.
 */
#include "model/equipment/wave_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "common/testing/fake_sound_output.h"
#include "tests/model/equipment/equipment_fixtures.h"

namespace {

using namespace qor::testing;
using namespace std::string_literals;

struct ParseCase {
  const char* what;
  std::vector<uint8_t> image;
  bool ok;
  std::string samples;  // expected data when ok
};

std::vector<uint8_t> Cut(std::vector<uint8_t> b, size_t n) {
  b.resize(n);
  return b;
}

// The RIFF size is what the walk trusts; this one covers the format only.
std::vector<uint8_t> RiffSizeShort() {
  auto b = Riff({Chunk("fmt ", FormatBody()), Chunk("data", Bytes("abcd"))});
  // Bytes 4 to 7 hold the size, lowest byte first: 4 for WAVE plus 8 and 16 for the format chunk's
  // header and body, 28 in all. The data chunk is still in the image but lies beyond that end.
  b[4] = static_cast<uint8_t>(4 + 8 + 16);
  b[5] = b[6] = b[7] = 0;
  return b;
}

// The cut lengths add up whole parts: 12 for the RIFF header, 24 for a format chunk and 8 for a
// chunk header. So 12 + 24 + 6 leaves six bytes of the data chunk's header, and 12 + 24 + 8 + 4
// leaves four of its six sample bytes. The s suffix keeps the zero bytes inside a literal, which a
// plain C string would end at.
std::vector<ParseCase> ParseCases() {
  const auto fmt = Chunk("fmt ", FormatBody());
  return {
      {"format then data", Riff({fmt, Chunk("data", Bytes("abcd"))}), true, "abcd"},
      {"data before format", Riff({Chunk("data", Bytes("wxyz")), fmt}), true, "wxyz"},
      {"odd chunk padded before format", Riff({Chunk("LIST", Bytes("abc")), fmt, Chunk("data", Bytes("ab"))}),
       true, "ab"},
      {"odd data padded before format", Riff({Chunk("data", Bytes("xyz")), fmt}), true, "xyz"},
      {"odd last chunk without its pad", Riff({fmt, Chunk("data", Bytes("xyz"), false)}), true, "xyz"},
      {"format longer than 16", Riff({Chunk("fmt ", FormatBody(1, 1, 16, 18)), Chunk("data", Bytes("ab"))}),
       true, "ab"},
      {"empty data then data", Riff({Chunk("data", {}), fmt, Chunk("data", Bytes("ok"))}), true, "ok"},
      {"second data chunk ignored", Riff({Chunk("data", Bytes("1st")), Chunk("data", Bytes("2nd")), fmt}),
       true, "1st"},
      // Damaged or unplayable.
      {"empty file", {}, false, ""},
      {"not RIFF", Bytes("RIFX\x04\0\0\0WAVE"s), false, ""},
      {"not WAVE", Bytes("RIFF\x04\0\0\0AVI "s), false, ""},
      {"header cut", Cut(Riff({fmt}), 10), false, ""},
      {"chunk header cut", Cut(Riff({fmt, Chunk("data", Bytes("abcd"))}), 12 + 24 + 6), false, ""},
      {"data runs past the file", Cut(Riff({fmt, Chunk("data", Bytes("abcdef"))}), 12 + 24 + 8 + 4), false,
       ""},
      {"format runs past the file", Cut(Riff({Chunk("data", Bytes("ab")), fmt}), 12 + 10 + 8 + 10), false,
       ""},
      {"format of 14 bytes", Riff({Chunk("fmt ", FormatBody(1, 1, 16, 14)), Chunk("data", Bytes("ab"))}),
       false, ""},
      {"format of 15 bytes", Riff({Chunk("data", Bytes("ab")), Chunk("fmt ", FormatBody(1, 1, 16, 15))}),
       false, ""},
      {"float format", Riff({Chunk("fmt ", FormatBody(3, 1, 32)), Chunk("data", Bytes("abcd"))}), false, ""},
      {"extensible format", Riff({Chunk("fmt ", FormatBody(0xFFFE, 1, 16, 40)), Chunk("data", Bytes("ab"))}),
       false, ""},
      {"no data", Riff({fmt, Chunk("LIST", Bytes("ab"))}), false, ""},
      {"no format", Riff({Chunk("data", Bytes("ab"))}), false, ""},
      {"RIFF size ends before the data", RiffSizeShort(), false, ""},
  };
}

TEST(ParseWave, ChunkOrdersPaddingAndDamage) {
  for (const ParseCase& c : ParseCases()) {
    SCOPED_TRACE(c.what);
    qor::WaveLayout layout;
    // For the empty file the size is zero and data() may be null, so the parser has to check the
    // size before it reads.
    bool ok = qor::ParseWaveImage(c.image.data(), c.image.size(), layout);
    // The layout is looked at only after a successful parse; a wrong verdict ends the test here.
    ASSERT_EQ(ok, c.ok);
    if (!ok) continue;
    EXPECT_EQ(layout.format.formatTag, 1);
    EXPECT_EQ(layout.format.channels, 1);
    EXPECT_EQ(layout.format.samplesPerSec, 22050u);
    // The size must match before the string below is built from it, or a wrong size could read
    // past the image.
    ASSERT_EQ(layout.dataSize, c.samples.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.image.data() + layout.dataOffset), layout.dataSize),
              c.samples);
  }
}

class WaveBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.UseTempBase();
    device = output.CreateDevice();
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteBytes(app.GetFolders().Data() / name, bytes);
  }

  FakeApp app;
  RecordingSoundOutput output;
  // Declared after output, so it is destroyed before the output that created it. The wave buffers
  // are locals of the tests and go earlier still.
  std::unique_ptr<qor::SoundDevice> device;
};

TEST_F(WaveBufferTest, CreatesFromAFileInTheCurrentFolderAndPlays) {
  Write("Boom.WAV", NamedWave("boom"));
  CWaveBuffer wave;
  // Names from data files match files in any case.
  ASSERT_EQ(wave.Create("boom.wav", device.get()), 1);
  EXPECT_TRUE(wave.IsCreated());
  EXPECT_EQ(wave.Play(false), 1);
  EXPECT_EQ(wave.Play(true), 1);
  // The log returns the text the wave was made from, so it shows that the right samples reached
  // the device.
  EXPECT_EQ(output.log().played, (std::vector<std::string>{"boom", "boom"}));
  EXPECT_EQ(output.log().looping, (std::vector<bool>{false, true}));
}

TEST_F(WaveBufferTest, RefusesWhatCannotPlay) {
  Write("float.wav", Riff({Chunk("fmt ", FormatBody(3, 1, 32)), Chunk("data", Bytes("abcd"))}));
  // This one is plain PCM with a sample width that is not accepted, while float.wav fails on its
  // format tag.
  Write("24bit.wav", Riff({Chunk("fmt ", FormatBody(1, 1, 24)), Chunk("data", Bytes("abc"))}));
  Write("empty.wav", Riff({Chunk("fmt ", FormatBody()), Chunk("data", {})}));
  for (const char* name : {"missing.wav", "float.wav", "24bit.wav", "empty.wav", "../escape.wav"}) {
    SCOPED_TRACE(name);
    CWaveBuffer wave;
    EXPECT_EQ(wave.Create(name, device.get()), 0);
    EXPECT_FALSE(wave.IsCreated());
    // Play on a buffer that was never created must return 0 and leave the log empty.
    EXPECT_EQ(wave.Play(false), 0);
  }
  EXPECT_TRUE(output.log().played.empty());
}

TEST_F(WaveBufferTest, ALostBufferIsRestoredAndRefilled) {
  Write("a.wav", NamedWave("aaa"));
  CWaveBuffer wave;
  // Create has to get past two lost writes before the samples are in.
  output.log().writesLost = 2;
  ASSERT_EQ(wave.Create("a.wav", device.get()), 1);

  // The play finds the buffer lost, and the refill is lost once as well. Only the play that
  // succeeds is logged, so there is one entry.
  output.log().playsLost = 1;
  output.log().writesLost = 1;
  EXPECT_EQ(wave.Play(false), 1);
  EXPECT_EQ(output.log().played, (std::vector<std::string>{"aaa"}));

  // A restore that fails ends the play; a device that keeps losing it too.
  output.log().playsLost = 1;
  output.log().writesLost = 1;
  output.log().restoreFails = true;
  EXPECT_EQ(wave.Play(false), 0);
  output.log().restoreFails = false;
  // The number of attempts must have a limit: a Play that retried until it succeeded would use up
  // the 1000 losses and log a second entry.
  output.log().playsLost = 1000;
  EXPECT_EQ(wave.Play(false), 0);
  EXPECT_EQ(output.log().played.size(), 1u);
}

TEST_F(WaveBufferTest, ABufferThatCannotBeFilledIsNotCreated) {
  Write("a.wav", NamedWave("aaa"));
  // One lost write is enough to fail here, as the buffer cannot be restored for another try.
  output.log().writesLost = 1;
  output.log().restoreFails = true;
  CWaveBuffer wave;
  EXPECT_EQ(wave.Create("a.wav", device.get()), 0);
  EXPECT_EQ(wave.Play(false), 0);
}

}  // namespace
