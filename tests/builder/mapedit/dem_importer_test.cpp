/*
 * Checks the conversion of DEM text into a binary data file and the loading of such a file for a
 * new map. Each conversion writes a synthetic DEM, queues the answers for the two file dialogs and
 * the converter question, and then runs the importer. The results are read as raw bytes, so the
 * tests fix the layout itself: 1201 columns of 1201 two-byte heights, then a 16-byte trailer.
 * Failures and cancels are told apart by the messages shown and by whether an output file is left
 * behind.
 */
#include "builder/mapedit/dem_importer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "builder/mapedit/dem_reader.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/elevation_map.h"
#include "tests/builder/mapedit/dem_fixture.h"
#include "tests/model/battlefield/map_authoring_fixture.h"

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

class DemConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = m_app.UseTempBase() / "dem";
    fs::create_directories(m_folder);
  }
  fs::path Path(const std::string& name) const { return m_folder / name; }
  // Converts the DEM text into "out.xdm", the converter question answered.
  bool Convert(const std::string& text, MsgResult converter = MsgResult::No) {
    // The input must be on disk and the answers queued before the importer runs. The first file
    // answer is the DEM to open, the second the data file to write.
    WriteText(Path("in.dem"), text);
    m_app.AnswerFileDialogs({Path("in.dem").string(), Path("out.xdm").string()});
    m_app.AnswerMessages({converter});
    CDemImporter importer;
    return importer.ConvertDemToDataFile();
  }

  MapAuthoringApp m_app;
  fs::path m_folder;
};

// The exponent field is a letter followed by a signed power of ten, so 0.252 with D+06 is 0.252 *
// 1000000 = 252000. A field with a non-digit in it is refused instead of being read in part.
TEST(DemExponent, DropsTheFieldLetterAndScalesTheMantissa) {
  double v = 0.0;
  ASSERT_TRUE(ApplyDemExponent(0.252, "D+06", &v));
  EXPECT_DOUBLE_EQ(v, 252000.0);
  ASSERT_TRUE(ApplyDemExponent(-0.5, "D-02", &v));
  EXPECT_DOUBLE_EQ(v, -0.005);
  EXPECT_FALSE(ApplyDemExponent(1.0, "D+x6", &v));
}

// Each latitude band: the profiles read, each written so many times (the
// last once), always 1201 columns.
TEST_F(DemConversion, EachLatitudeBandFillsTheColumnsItsLayoutFixes) {
  struct Band {
    int latitude;
    int profiles;
    int repeats;
  };
  // The counts always give 1201 columns when the last profile is written once: 600 * 2 + 1, 400 *
  // 3 + 1, 300 * 4 + 1 and 200 * 6 + 1. The latitudes are in arc-seconds, here 28, -60, 70, 75 and
  // 80 degrees.
  for (const Band band : {Band{100800, 1201, 1}, Band{-216000, 601, 2}, Band{252000, 401, 3},
                          Band{270000, 301, 4}, Band{288000, 201, 6}}) {
    SCOPED_TRACE(band.latitude);
    const DemReader::Band b = DemReader::BandOf(band.latitude);
    EXPECT_EQ(b.profiles, band.profiles);
    EXPECT_EQ(b.repeats, band.repeats);
    DemSpec spec;
    spec.latitude = band.latitude;
    spec.profiles = band.profiles;
    ASSERT_TRUE(Convert(MakeDem(spec)));
    const std::vector<uint8_t> bytes = ReadBytes(Path("out.xdm"));
    ASSERT_EQ(bytes.size(), XdmLayout::kFileSize);
    // Column band.repeats is the first one taken from the second profile, and 1199 and 1200 lie on
    // either side of the change to the last profile. With 6 repeats they come from profiles 199
    // and 200.
    for (int c : {0, 1, band.repeats, 600, 1199, 1200}) {
      const int k = std::min(c / band.repeats, band.profiles - 1);
      for (int r : {0, 1, 600, 1200}) {
        // Heights are stored column by column with the low byte first, so column 1, row 0 starts
        // at byte 2402.
        const size_t at = 2 * (1201 * static_cast<size_t>(c) + r);
        EXPECT_EQ(static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8)), spec.elevation(k, r))
            << c << " " << r;
      }
    }
  }
  // The bands' wait.
  EXPECT_EQ(m_app.waits.front(), "Creating data file from DEM...");
}

TEST_F(DemConversion, TheTrailerHoldsTheCornerAndTheRangeTwice) {
  DemSpec spec;
  spec.longitude = -367200;
  spec.latitude = 122400;
  spec.minimum = -12;
  spec.maximum = 1234;
  spec.converterInteger = true;
  ASSERT_TRUE(Convert(MakeDem(spec), MsgResult::Yes));
  ASSERT_EQ(m_app.messages.size(), 1u);
  EXPECT_EQ(m_app.messages[0].text,
            "Does this DEM carry one more header integer (written by some DEM converters)?");
  EXPECT_EQ(m_app.messages[0].caption, "Question");
  EXPECT_EQ(m_app.messages[0].buttons, MsgButtons::YesNo);
  const std::vector<uint8_t> bytes = ReadBytes(Path("out.xdm"));
  // 1201 * 1201 heights of two bytes take 2884802 bytes, and the trailer adds two 4-byte and four
  // 2-byte numbers, 16 bytes in all.
  ASSERT_EQ(bytes.size(), 2884818u);
  const std::vector<uint8_t> trailer(bytes.begin() + 2884802, bytes.end());
  // -367200 = 0xFFFA65A0, 122400 = 0x0001DE20, -12 = 0xFFF4, 1234 = 0x04D2.
  const std::vector<uint8_t> expected = {0xA0, 0x65, 0xFA, 0xFF, 0x20, 0xDE, 0x01, 0x00,
                                         0xF4, 0xFF, 0xD2, 0x04, 0xF4, 0xFF, 0xD2, 0x04};
  EXPECT_EQ(trailer, expected);

  // The trailer read back as a data file chosen for a new map.
  m_app.AnswerFileDialogs({Path("out.xdm").string()});
  // The start value of -1 is neither outcome, so the check also proves that the constructor writes
  // the result.
  int result = -1;
  CDemImporter importer(&result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(importer.m_dataLongitude, -367200);
  EXPECT_EQ(importer.m_dataLatitude, 122400);
  EXPECT_EQ(importer.m_minimum, -12);
  EXPECT_EQ(importer.m_maximum, 1234);
  // Unequal indices reveal swapped axes: column 5, row 7 holds 5 * 7 + 7 = 42, whereas column 7,
  // row 5 would hold 54.
  EXPECT_EQ(importer.DataAt(5, 7), spec.elevation(5, 7));
}

TEST_F(DemConversion, ADamagedDemEndsWithAMessageAndNoDataFile) {
  DemSpec spec;
  const std::string good = MakeDem(spec);
  // This is the start of the first profile's record. Half of its offset falls inside the header,
  // and the offset itself ends the text exactly where the profiles should begin.
  const size_t firstProfile = good.find("\n 1 1 1201 1 ");
  ASSERT_NE(firstProfile, std::string::npos);
  std::string notNumber = good;
  notNumber.replace(good.size() / 2, 3, "abc");
  std::string badExponent = good;
  badExponent.replace(good.find("D+06"), 4, "D+x6");
  struct Case {
    const char* name;
    std::string text;
    MsgResult converter;
  };
  const Case cases[] = {
      {"cut in the header", good.substr(0, firstProfile / 2), MsgResult::No},
      {"cut before the first profile", good.substr(0, firstProfile), MsgResult::No},
      {"cut in a profile", good.substr(0, good.size() - 3000), MsgResult::No},
      {"a word that is not a number", notNumber, MsgResult::No},
      {"an exponent field that is not a number", badExponent, MsgResult::No},
      {"no converter integer where one is said to be", good, MsgResult::Yes},
      {"empty", "", MsgResult::No},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_app.messages.clear();
    EXPECT_FALSE(Convert(c.text, c.converter));
    ASSERT_FALSE(m_app.messages.empty());
    EXPECT_NE(m_app.messages.back().text.find("cannot be converted"), std::string::npos)
        << m_app.messages.back().text;
    // Even a DEM that breaks off in its last profile must leave no output, although the profiles
    // before it were readable. A cancel is treated differently, as the last test shows.
    EXPECT_FALSE(fs::exists(Path("out.xdm")));
  }
}

TEST_F(DemConversion, ADemThatDoesNotOpenAndAWrongSizedDataFileAreRefused) {
  m_app.AnswerFileDialogs({Path("missing.dem").string(), Path("out.xdm").string()});
  CDemImporter importer;
  EXPECT_FALSE(importer.ConvertDemToDataFile());
  // A single message means that the converter question was not asked for a DEM that does not open.
  ASSERT_EQ(m_app.messages.size(), 1u);
  EXPECT_NE(m_app.messages[0].text.find("could not be opened"), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("out.xdm")));

  std::vector<uint8_t> bytes = MakeXdm(0, 0, 0, 0, [](int, int) { return 1; });
  // One byte short is enough for refusal, since the size has to match exactly; the message names
  // the expected size.
  bytes.pop_back();
  WriteText(Path("short.xdm"), std::string(bytes.begin(), bytes.end()));
  m_app.AnswerFileDialogs({Path("short.xdm").string()});
  int result = -1;
  CDemImporter chosen(&result);
  EXPECT_EQ(result, 0);
  EXPECT_NE(m_app.messages.back().text.find("2884818"), std::string::npos) << m_app.messages.back().text;
}

TEST_F(DemConversion, OtherExtensionsAndCancelAreIgnored) {
  // The empty optional stands for a cancelled file dialog. The text file does not exist on disk,
  // yet no message appears, so the extension alone turns it away.
  for (const std::optional<std::string>& answer :
       {std::optional<std::string>(Path("map.txt").string()), std::optional<std::string>()}) {
    m_app.AnswerFileDialogs({answer});
    int result = -1;
    CDemImporter importer(&result);
    EXPECT_EQ(result, 0);
  }
  EXPECT_TRUE(m_app.messages.empty());
  ASSERT_EQ(m_app.fileDialogs.size(), 2u);
  EXPECT_EQ(m_app.fileDialogs[0].defaultExt, "xdm");
  EXPECT_EQ(m_app.fileDialogs[0].filter,
            "Data Files (*.xdm)|*.xdm|DEM Files (*.dem)|*.dem|All Files (*.*)|*.*||");
}

TEST_F(DemConversion, CancelInThePleaseWaitWindowKeepsWhatWasWritten) {
  // Cancel is read after every profile; 1 % is shown after the 13th.
  m_app.cancelProgressAt = 1;
  DemSpec spec;
  EXPECT_FALSE(Convert(MakeDem(spec)));
  // 13 of 1201 profiles is the first count to reach 1 %, since 12 is still just below it. Each
  // profile takes 1201 * 2 = 2402 bytes in this band, so 31226 bytes remain, with no trailer.
  EXPECT_EQ(fs::file_size(Path("out.xdm")), 13u * 2402u);
}

}  // namespace
}  // namespace qor::testing
