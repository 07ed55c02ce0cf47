/*
 * Tests how the builder turns "setup.txt" into settings. Each test writes a small text through the
 * fixture, reads it into a fresh Settings object and looks at single keys, so nothing carries over
 * from one reading to the next. The built-in values come first, then the rules that differ by key
 * or by line: three ways to read a boolean, several keys on one line, the line that ends the
 * reading, and numbers cut to sixteen bits.
 */
#include "builder/app/builder_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "common/testing/fake_app.h"

namespace {

using qor::Settings;

class BuilderSetupFile : public ::testing::Test {
 protected:
  // The text is written as raw bytes, so carriage returns and zero bytes reach the reader
  // unchanged. A test may call this several times, as each call replaces the file and starts from
  // empty settings.
  Settings Read(const std::string& text) {
    const auto path = m_dir.path() / "setup.txt";
    qor::testing::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    Settings settings;
    qor::ReadBuilderSettings(settings, path);
    return settings;
  }
  qor::testing::TempDir m_dir;
};

TEST_F(BuilderSetupFile, EveryKeyHasItsBuiltInValueWithoutAFile) {
  struct Case {
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"[build title bitmap]", "admin_mod_title_build.bmp"},
      {"[vantage title bitmap]", "admin_mod_title_vantage.bmp"},
      {"[title red]", "0"},
      {"[title green]", "0"},
      {"[title blue]", "0"},
      {"[game title]", "Iron Meridian"},
      {"[base build toolbar bitmap]", "admin_mod_toolbar_build_base.bmp"},
      {"[base build vantage toolbar bitmap]", "admin_mod_toolbar_build_base_vantage.bmp"},
      {"[fm build toolbar bitmap]", "admin_mod_toolbar_build_fm.bmp"},
      {"[orders build toolbar bitmap]", "admin_mod_toolbar_build_orders.bmp"},
      {"[path build toolbar bitmap]", "admin_mod_toolbar_build_path.bmp"},
      {"[graphics build toolbar bitmap]", "admin_mod_toolbar_build_graphics.bmp"},
      {"[NATO replacement text]", "NATO"},
      {"[maneuver graphics red]", "17"},
      {"[maneuver graphics green]", "114"},
      {"[maneuver graphics blue]", "181"},
      {"[SITTEMP graphics red]", "160"},
      {"[SITTEMP graphics green]", "60"},
      {"[SITTEMP graphics blue]", "93"},
      {"[draw mounted hierarchies]", "FALSE"},
      {"[database name]", "database1.dbs"},
      {"[overview map color depth]", "5"},
      {"[overview map red]", "255"},
      {"[overview map green]", "255"},
      {"[overview map blue]", "255"},
      {"[illumination icon bitmap]", "admin_mod_illumination_icons.bmp"},
      {"[no clock dialog]", "FALSE"},
      {"[magnify map drawing]", "FALSE"},
      {"[create contour map background red]", "165"},
      {"[create contour map background green]", "165"},
      {"[create contour map background blue]", "115"},
      {"[create contour map foreground red]", "82"},
      {"[create contour map foreground green]", "82"},
      {"[create contour map foreground blue]", "8"},
      {"[create contour map line thickness]", "0"},
      {"[contour map background red]", "165"},
      {"[contour map background green]", "165"},
      {"[contour map background blue]", "115"},
      {"[enemy SITTEMP replacement text]", "Enemy SITTEMP"},
      {"[disable contour over color]", "FALSE"},
      {"[no contour grid lines]", "FALSE"},
      // Fixed for the builder, whatever the file says.
      {"[link file name]", "link.txt"},
  };
  Settings settings;
  // No file was written in this test's directory, so the values below can only be the built-in
  // ones.
  qor::ReadBuilderSettings(settings, m_dir.path() / "setup.txt");
  // The fallback "<unset>" makes a key that was never set fail with a visible text.
  for (const Case& c : cases) EXPECT_EQ(settings.GetString(c.key, "<unset>"), c.value) << c.key;
  // One less than the table, because "[link file name]" is set by the builder but is not a key it
  // reads. A new setup key without a row above breaks this count.
  EXPECT_EQ(qor::BuilderSetupKeys().size(), std::size(cases) - 1);
}

// The three boolean rules on the same values: the whole value "TRUE" in any
// case; the upper-cased value containing "TRUE" (set only); the value
// containing "TRUE" as written.
TEST_F(BuilderSetupFile, TheThreeBooleanRulesSideBySide) {
  struct Case {
    const char* value;
    bool equalsNoCase;
    bool upperContains;
    bool containsAsWritten;
  };
  const Case cases[] = {
      {"TRUE", true, true, true},     {"true", true, true, false},   {"True", true, true, false},
      {"FALSE", false, false, false}, {"xTRUEx", false, true, true}, {"untrue", false, true, false},
      {" TRUE", false, true, true},   {"", false, false, false},
  };
  for (const Case& c : cases) {
    const std::string v = c.value;
    // One file gives the same value to all five keys, so the rules can be compared on equal input.
    // With "untrue", only the upper-cased search finds "TRUE"; with "xTRUEx", both searches do and
    // the whole-value comparison does not.
    const Settings s =
        Read("[draw mounted hierarchies]" + v + "\n[no clock dialog]" + v + "\n[magnify map drawing]" + v +
             "\n[disable contour over color]" + v + "\n[no contour grid lines]" + v + "\n");
    EXPECT_EQ(s.GetBool("[draw mounted hierarchies]"), c.equalsNoCase) << v;
    EXPECT_EQ(s.GetBool("[no clock dialog]"), c.upperContains) << v;
    EXPECT_EQ(s.GetBool("[magnify map drawing]"), c.upperContains) << v;
    EXPECT_EQ(s.GetBool("[disable contour over color]"), c.upperContains) << v;
    EXPECT_EQ(s.GetBool("[no contour grid lines]"), c.containsAsWritten) << v;
  }
}

TEST_F(BuilderSetupFile, UpperCasedRuleIsNeverSetBack) {
  // The rule can only switch the setting on, so the later FALSE line leaves it true.
  const Settings s = Read("[no clock dialog]true\n[no clock dialog]FALSE\n");
  EXPECT_TRUE(s.GetBool("[no clock dialog]"));
}

TEST_F(BuilderSetupFile, TwoNumericKeysShareOneValue) {
  // Both keys are taken out of the line first and "12" is what remains, so the number reaches both
  // although it stands before the second key.
  const Settings s = Read("[title red]12[title green]\n");
  EXPECT_EQ(s.GetInt("[title red]"), 12);
  EXPECT_EQ(s.GetInt("[title green]"), 12);
  EXPECT_EQ(s.GetInt("[title blue]"), 0);
}

TEST_F(BuilderSetupFile, AnEmptyLineEndsTheReading) {
  const Settings s = Read("[game title]Bravo\n\n[title red]40\n");
  EXPECT_EQ(s.GetString("[game title]"), "Bravo");
  // The value 40 stands after the empty line and is never reached, so the built-in 0 stays.
  EXPECT_EQ(s.GetInt("[title red]"), 0);
}

TEST_F(BuilderSetupFile, ALineOfGameKeysAloneIsNotEmptyForTheBuilder) {
  // "[title bitmap]" and "[link file name]" are the game's: the builder
  // leaves them in the line, so the reading goes on past it.
  const Settings s = Read("[title bitmap]game.bmp\n[link file name]other.txt\n[title red]40\n");
  EXPECT_EQ(s.GetInt("[title red]"), 40);
  EXPECT_EQ(s.GetString("[link file name]"), "link.txt");
}

TEST_F(BuilderSetupFile, NumbersAreKeptAsSixteenBitValues) {
  struct Case {
    const char* text;
    int value;
  };
  // Values wrap modulo 65536 into the signed range: 70000 - 65536 = 4464, and 32768 becomes
  // -32768. Digits count up to the first other character, and text without a leading number gives
  // 0 in place of the built-in 255.
  const Case cases[] = {{"255", 255}, {"32767", 32767}, {"32768", -32768}, {"70000", 4464},
                        {"-5", -5},   {"12abc", 12},    {"abc", 0},        {"65536", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Read(std::string("[overview map red]") + c.text + "\n").GetInt("[overview map red]"), c.value)
        << c.text;
  }
}

TEST_F(BuilderSetupFile, DamagedFilesGiveWhatWasReadBeforeTheDamage) {
  // Carriage returns alone do not end lines: the whole file is one line,
  // "[title red]" (earlier in the table) seeing the title before its digits.
  Settings s = Read("[game title]Bravo\r[title red]40\r");
  EXPECT_EQ(s.GetInt("[title red]"), 0);
  // By the time the title is read, both keys and the carriage returns are gone from the line,
  // which leaves "Bravo" and "40" joined.
  EXPECT_EQ(s.GetString("[game title]"), "Bravo40");
  // No final line end; a key without a value; binary bytes.
  s = Read("[title red]7\n[title green]");
  EXPECT_EQ(s.GetInt("[title red]"), 7);
  EXPECT_EQ(s.GetInt("[title green]"), 0);
  std::string binary(4096, '\0');
  // Since 37 is odd, each run of 256 bytes holds every byte value once, zeros and line ends
  // included. The pattern is the same on every run and never spells a key, so the built-in
  // database name must survive.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37 + 11);
  s = Read(binary);
  EXPECT_EQ(s.GetString("[database name]"), "database1.dbs");
}

}  // namespace
