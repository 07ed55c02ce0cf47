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
    EXPECT_TRUE(qor::ReadKeyedFile(path, kKeys, [&](size_t k, const std::string& value) {
      const std::string& key = kKeys[k];
      if (key == "[game title]" || key == "[start game page]") {
        got[key] = value;
      } else if (key == "[no clock dialog]") {
        if (qor::ParseSetupBool(value, true)) got[key] = "1";
      } else if (key == "[draw mounted hierarchies]") {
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
  EXPECT_EQ(got["[title green]"], "3492");  // "200100" as 16 bits
  EXPECT_EQ(got["[overview map color depth]"], "4464");
  EXPECT_EQ(got["[no clock dialog]"], "1");
  EXPECT_EQ(got["[draw mounted hierarchies]"], "0");
  EXPECT_EQ(got["[game title]"], "Last One");
}

TEST_F(SetupFile, KeyAloneOnALineStopsReading) {
  auto got = Read("[game title]A\n[start game page]\n[title red]5\n");
  EXPECT_EQ(got["[game title]"], "A");
  ASSERT_EQ(got.count("[start game page]"), 1u);
  EXPECT_EQ(got["[start game page]"], "");
  EXPECT_EQ(got.count("[title red]"), 0u);
}

TEST_F(SetupFile, EmptyLineStopsReading) {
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
  const std::pair<const char*, int> cases[] = {
      {"42", 42},      {"  -12abc", -12}, {"\t+7", 7},   {"", 0},           {"abc", 0},    {"- 5", 0},
      {"70000", 4464}, {"-70000", -4464}, {"65535", -1}, {"32768", -32768}, {"12 34", 12},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(qor::ParseSetupInt(text), value) << text;
}

TEST(SetupValues, Booleans) {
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
  EXPECT_EQ(s.GetInt("[title blue]", 7), 7);
  EXPECT_FALSE(s.GetBool("[order in browser]", true));  // case-sensitive: present but not "TRUE"
  EXPECT_TRUE(s.GetBool("[absent]", true));
}

}  // namespace
