/*
 * Covers the reading of "setup.txt", from the lines of the file to the typed values the game asks
 * for. ReadKeyedFile looks for known keys in each line and passes each one's index and value to a
 * callback; ParseSetupInt and ParseSetupBool turn such values into numbers and flags. Settings
 * joins the two: defaults are set first, the file is read over them, and getters fall back to the
 * caller's value only for absent keys. One fixture tests the raw reader, the other the finished
 * Settings.
 */
#include "common/settings.h"

#include <gtest/gtest.h>

#include <map>

#include "common/testing/fake_app.h"

namespace {

// Part of the game's key table, in its order.
const std::vector<std::string> kKeys = {"[title red]",
                                        "[title green]",
                                        "[game title]",
                                        "[start game page]",
                                        "[no clock dialog]",
                                        "[overview map color depth]",
                                        "[draw mounted hierarchies]"};

class SetupFile : public ::testing::Test {
 protected:
  // Reads `text` as a setup file; each key's last value, as the game would
  // parse it: numbers for the colours and depth, flags for the two booleans.
  std::map<std::string, std::string> Read(const std::string& text) {
    const auto path = m_dir.path() / "setup.txt";
    qor::testing::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    std::map<std::string, std::string> got;
    // The callback gets an index into kKeys, so the table and the tests on the key's text below
    // must stay in step. A later value for the same key overwrites the earlier one.
    EXPECT_TRUE(qor::ReadKeyedFile(path, kKeys, [&](size_t k, const std::string& value) {
      const std::string& key = kKeys[k];
      if (key == "[game title]" || key == "[start game page]") {
        got[key] = value;
      } else if (key == "[no clock dialog]") {
        // This flag is only ever set, in any letter case, so a value without TRUE leaves no entry.
        if (qor::ParseSetupBool(value, true)) got[key] = "1";
      } else if (key == "[draw mounted hierarchies]") {
        // Here the case must match, and the last line decides, since a value without "TRUE" writes
        // "0".
        got[key] = qor::ParseSetupBool(value, false) ? "1" : "0";
      } else {
        got[key] = std::to_string(qor::ParseSetupInt(value));
      }
    }));
    return got;
  }

  qor::testing::TempDir m_dir;
};

TEST_F(SetupFile, KeysAnywhereInTheLine) {
  auto got = Read(
      "[game title]My Game \r\n"
      "[title red]200[title green]100\r\n"
      "[overview map color depth]70000\n"
      "[no clock dialog]true\n"
      "[draw mounted hierarchies]true\n"
      "comment line without a key\n"
      "[Game Title]another case is plain text\n"
      "[game title]Last[game title] One");
  EXPECT_EQ(got["[title red]"], "200");     // parsed while the green key still stood there
  // A key is cut out of the line once handled, which joins the text on both sides: 200100 - 3 *
  // 65536 = 3492. The outcome depends on red standing before green in the table.
  EXPECT_EQ(got["[title green]"], "3492");  // "200100" as 16 bits
  EXPECT_EQ(got["[overview map color depth]"], "4464");
  EXPECT_EQ(got["[no clock dialog]"], "1");
  EXPECT_EQ(got["[draw mounted hierarchies]"], "0");
  EXPECT_EQ(got["[game title]"], "Last One");
}

TEST_F(SetupFile, KeyAloneOnALineStopsReading) {
  auto got = Read("[game title]A\n[start game page]\n[title red]5\n");
  EXPECT_EQ(got["[game title]"], "A");
  // The key is reported with an empty value before reading stops. Its presence is tested with
  // count first, because the square brackets would insert it.
  ASSERT_EQ(got.count("[start game page]"), 1u);
  EXPECT_EQ(got["[start game page]"], "");
  EXPECT_EQ(got.count("[title red]"), 0u);
}

TEST_F(SetupFile, EmptyLineStopsReading) {
  // Both line ends are tried: a line holding only a carriage return counts as empty too.
  for (const char* text : {"[game title]A\n\n[title red]5\n", "[game title]A\r\n\r\n[title red]5\r\n"}) {
    auto got = Read(text);
    EXPECT_EQ(got["[game title]"], "A");
    EXPECT_EQ(got.count("[title red]"), 0u);
  }
}

TEST_F(SetupFile, MissingFileIsNoError) {
  bool called = false;
  EXPECT_FALSE(qor::ReadKeyedFile(m_dir.path() / "none.txt", kKeys,
                                  [&](size_t, const std::string&) { called = true; }));
  EXPECT_FALSE(called);
}

TEST(SetupValues, NumbersAsSigned16Bit) {
  // Leading blanks and one sign are accepted, digits are read up to the first other character, and
  // the low 16 bits are taken as signed: 70000 - 65536 = 4464, and 32768 becomes -32768. A sign
  // with a blank after it gives 0.
  const std::pair<const char*, int> cases[] = {
      {"42", 42},      {"  -12abc", -12}, {"\t+7", 7},   {"", 0},           {"abc", 0},    {"- 5", 0},
      {"70000", 4464}, {"-70000", -4464}, {"65535", -1}, {"32768", -32768}, {"12 34", 12},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(qor::ParseSetupInt(text), value) << text;
}

TEST(SetupValues, Booleans) {
  // The word may stand anywhere in the value; the second argument makes the search ignore letter
  // case.
  EXPECT_TRUE(qor::ParseSetupBool("xxTRUExx", false));
  EXPECT_FALSE(qor::ParseSetupBool("true", false));
  EXPECT_TRUE(qor::ParseSetupBool("true", true));
  EXPECT_TRUE(qor::ParseSetupBool(" tRuE ", true));
  EXPECT_FALSE(qor::ParseSetupBool("FALSE", true));
}

TEST(SetupValues, SettingsByKind) {
  qor::Settings s;
  s.Set("[html font]", "Verdana");
  s.Set("[title red]", "70000");
  s.Set("[order in browser]", "true");
  EXPECT_EQ(s.GetString("[html font]", "Arial,Helvetica,Monaco"), "Verdana");
  EXPECT_EQ(s.GetString("[game title]", "Quorvast Engine"), "Quorvast Engine");
  EXPECT_EQ(s.GetInt("[title red]"), 4464);
  // The fallback is returned as given because the key was never set; a key that is present does
  // not use it.
  EXPECT_EQ(s.GetInt("[title blue]", 7), 7);
  EXPECT_FALSE(s.GetBool("[order in browser]", true));  // case-sensitive: present but not "TRUE"
  EXPECT_TRUE(s.GetBool("[absent]", true));
}

// The game's own reading of "setup.txt": each value decided by its key's kind.
class SetupRead : public ::testing::Test {
 protected:
  qor::Settings Read(const std::string& text) {
    qor::testing::WriteBytes(m_dir.path() / "setup.txt", std::vector<uint8_t>(text.begin(), text.end()));
    qor::Settings s;
    // The defaults go in before the file is read, so a key the file does not reach keeps its
    // default instead of being absent.
    s.SetDefaults();
    EXPECT_TRUE(s.ReadSetupFile(m_dir.path() / "setup.txt"));
    return s;
  }
  qor::testing::TempDir m_dir;
};

TEST_F(SetupRead, EdgeCasesOfTheFile) {
  // Values are compared as stored text, after conversion by kind: flags become "TRUE" or "FALSE"
  // and numbers their wrapped 16-bit value, so "70000" is kept as "4464".
  struct Case {
    const char* text;
    const char* key;
    const char* value;
  } cases[] = {
      // A key alone empties its value and stops reading.
      {"[start game page]\n[game title]X\n", "[start game page]", ""},
      {"[start game page]\n[game title]X\n", "[game title]", "Quorvast Engine"},
      // An empty line stops reading.
      {"[title blue]7\n\n[title red]5\n", "[title red]", "0"},
      {"[title blue]7\n\n[title red]5\n", "[title blue]", "7"},
      {"[no clock dialog]true\n", "[no clock dialog]", "TRUE"},
      {"[no clock dialog]false\n", "[no clock dialog]", "FALSE"},
      {"[draw mounted hierarchies]true\n", "[draw mounted hierarchies]", "FALSE"},
      {"[order in browser]xTRUEx\n", "[order in browser]", "TRUE"},
      {"[overview map color depth]70000\n", "[overview map color depth]", "4464"},
      {"[title red]200[title green]100\n", "[title red]", "200"},
      {"[title red]200[title green]100\n", "[title green]", "3492"},
      // Another letter case is no key, and the line is plain text.
      {"[Game Title]X\n", "[game title]", "Quorvast Engine"},
      {"[game title] My Game \r\n", "[game title]", " My Game "},
      {"[html font]Verdana", "[html font]", "Verdana"},  // no final line end
  };
  for (const Case& c : cases) {
    // Each case rewrites the file and starts from new Settings, so nothing carries over between
    // cases.
    qor::Settings s = Read(c.text);
    EXPECT_EQ(s.GetString(c.key, "<unset>"), c.value) << c.text;
  }
  // Several keys in one file, read through the typed getters, must give the same results as they
  // do alone.
  qor::Settings s = Read("[order in browser]xTRUEx\n[no clock dialog]true\n[title red]200[title green]100\n");
  EXPECT_TRUE(s.GetBool("[order in browser]"));
  EXPECT_TRUE(s.GetBool("[no clock dialog]"));
  EXPECT_EQ(s.GetInt("[title green]"), 3492);
}

TEST_F(SetupRead, HtmlStartPageIsFlaggedByItsPresence) {
  // This key has no default, so its presence alone tells whether the file named a page.
  EXPECT_FALSE(Read("[game title]A\n").Has("[html start page]"));
  qor::Settings s = Read("[html start page]begin.htm\n");
  EXPECT_TRUE(s.Has("[html start page]"));
  EXPECT_EQ(s.GetString("[html start page]"), "begin.htm");
}

// The first key is set-only, so the later "no" cannot clear it. The second is assigned on each
// line, so its last line wins.
TEST_F(SetupRead, SetOnlyBooleansKeepAnEarlierTrue) {
  qor::Settings s = Read("[global skill level]TRUE\n[global skill level]no\n");
  EXPECT_TRUE(s.GetBool("[global skill level]"));
  s = Read("[vehicle specs in browser]TRUE\n[vehicle specs in browser]no\n");
  EXPECT_FALSE(s.GetBool("[vehicle specs in browser]"));
}

TEST_F(SetupRead, DamagedFilesLeaveTheDefaults) {
  const char kBinary[] = "[title red]\x01\xff\x00\x80 9\n[game title]\x00\x01\xfe";
  // The length is passed explicitly, less the closing NUL, because the text holds NULs of its own
  // and would otherwise be cut at the first one.
  const std::string binary(kBinary, sizeof kBinary - 1);  // no final line end
  const std::string longTitle(1 << 20, 'x');
  const std::string longLine = "[game title]" + longTitle + "\n";
  struct Case {
    std::string text;
    std::string title;
    int red;
  } cases[] = {
      {binary, std::string("\x00\x01\xfe", 3), 0},
      {longLine, longTitle, 0},
      {"[title red]99999999999999999999999\n", "Quorvast Engine", -1},  // wraps, never traps
      {"\n[game title]X\n", "Quorvast Engine", 0},
      {"", "Quorvast Engine", 0},
  };
  // For the long number, a power of ten with sixteen or more zeros is a multiple of 65536, so a
  // run of that many nines wraps to 65535, which reads as -1. A leading empty line stops the
  // reading before any key is seen.
  for (const Case& c : cases) {
    qor::Settings s = Read(c.text);
    EXPECT_EQ(s.GetString("[game title]"), c.title);
    EXPECT_EQ(s.GetInt("[title red]"), c.red);
  }

  // A folder of that name is no file.
  std::filesystem::remove(m_dir.path() / "setup.txt");
  std::filesystem::create_directory(m_dir.path() / "setup.txt");
  qor::Settings folder;
  folder.SetDefaults();
  EXPECT_FALSE(folder.ReadSetupFile(m_dir.path() / "setup.txt"));
  EXPECT_EQ(folder.GetString("[game title]"), "Quorvast Engine");
}

TEST(SetupDefaults, EveryKeyWithoutAFile) {
  qor::testing::FakeApp app;
  app.UseTempBase();
  EXPECT_TRUE(app.ReadSetupFile());
  const qor::Settings& s = app.GetSettings();
  EXPECT_EQ(s.GetString("[game title]"), "Quorvast Engine");
  EXPECT_EQ(s.GetString("[title bitmap]"), "admin_mod_title.bmp");
  EXPECT_EQ(s.GetString("[link file name]"), "link.txt");
  EXPECT_EQ(s.GetString("[enemy SITTEMP replacement text]"), "Enemy SITTEMP");
  EXPECT_EQ(s.GetString("[html font]"), "Arial,Helvetica,Monaco");
  // This key is present with an empty value, unlike the next one, which is not set at all; the
  // "<unset>" fallback tells the two apart.
  EXPECT_EQ(s.GetString("[start game page]", "<unset>"), "");
  EXPECT_FALSE(s.Has("[html start page]"));
  struct Number {
    const char* key;
    int value;
  };
  for (const Number& n : {Number{"[maneuver graphics blue]", 181}, Number{"[SITTEMP graphics red]", 160},
                          Number{"[overview map color depth]", 5}, Number{"[overview map green]", 255},
                          Number{"[contour map background blue]", 115}, Number{"[title green]", 0}}) {
    // The fallback of -1 is none of the defaults, so a missing key cannot pass, not even where the
    // default is 0.
    EXPECT_EQ(s.GetInt(n.key, -1), n.value) << n.key;
  }
  for (const char* flag :
       {"[draw mounted hierarchies]", "[no clock dialog]", "[global skill level]",
        "[disable contour over color]", "[no contour grid lines]", "[huge html start page]"}) {
    EXPECT_TRUE(s.Has(flag)) << flag;
    // Asked with a fallback of true, so false can only come from a stored value.
    EXPECT_FALSE(s.GetBool(flag, true)) << flag;
  }
  // The count and the two end keys pin the table down; a key that is added or moved to either end
  // has to be entered here as well.
  EXPECT_EQ(qor::Settings::SetupKeys().size(), 40u);
  EXPECT_EQ(qor::Settings::SetupKeys().front(), "[html start page]");
  EXPECT_EQ(qor::Settings::SetupKeys().back(), "[detection threads]");

  // Read from the base folder, whatever the letter case of its name.
  const std::string text = "[game title]From Base\n";
  // The name is written in capitals on purpose: the file must be found through the base folder's
  // lookup, not by its exact spelling.
  qor::testing::WriteBytes(app.GetFolders().Base() / "SETUP.TXT",
                           std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_TRUE(app.ReadSetupFile());
  EXPECT_EQ(app.GetSettings().GetString("[game title]"), "From Base");
}

}  // namespace
