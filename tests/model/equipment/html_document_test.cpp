/*
 * Pins down a page template's path from file to finished page: load, fill the placeholders, cut to
 * the body, save. The string tests work on text set directly, while the HtmlFile tests use a
 * temporary base folder, where Load looks in the data folder and Save writes to the current one.
 * The replace calls return how many placeholders they filled, and a failed load keeps the text
 * held before.
 */
#include "model/equipment/html_document.h"

#include <gtest/gtest.h>

#include "common/testing/fake_app.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::ReadBytes;
using qor::testing::WriteBytes;

std::vector<uint8_t> ToBytes(const std::string& s) { return {s.begin(), s.end()}; }

// A zero before the point is dropped while the minus sign stays, even when the digits round to
// nothing: -0.004 gives -.00. Rounding works on the float's exact value, with ties going away from
// zero: 0.125 is a true tie and gives .13, but 2.675f is stored slightly below 2.675 and gives
// 2.67.
TEST(HtmlFiller, TwoDecimalNumbers) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.5f, ".50"},      {0.05f, ".05"},  {0.0f, ".00"},     {12.0f, "12.00"}, {3.14159f, "3.14"},
      {-1.25f, "-1.25"},  {0.004f, ".00"}, {-0.5f, "-.50"},   {1.0f, "1.00"},   {0.999f, "1.00"},
      {100.0f, "100.00"}, {0.125f, ".13"}, {-0.125f, "-.13"}, {2.675f, "2.67"}, {-0.004f, "-.00"},
  };
  for (const Case& c : cases) {
    CHtmlDocument doc;
    doc.SetText("[*v*]");
    EXPECT_EQ(doc.ReplaceFloat("*v*", c.value), 1);
    EXPECT_EQ(doc.GetText(), std::string("[") + c.text + "]") << c.value;
  }
}

TEST(HtmlFiller, ReplacesEveryPlaceholderWithoutRescanning) {
  CHtmlDocument doc;
  doc.SetText("*name* is *name*; *range* m, *name*");
  // The inserted text contains the placeholder itself, so the search has to go on after the
  // insertion; starting again from the front would not end.
  EXPECT_EQ(doc.Replace("*name*", "*name* *name*"), 3);
  EXPECT_EQ(doc.ReplaceInt("*range*", -40), 1);
  EXPECT_EQ(doc.GetText(), "*name* *name* is *name* *name*; -40 m, *name* *name*");
  EXPECT_EQ(doc.Replace("*absent*", "x"), 0);
  EXPECT_EQ(doc.Replace("", "x"), 0);
}

TEST(HtmlFiller, EscapedInsertionNeverBecomesMarkup) {
  CHtmlDocument doc;
  doc.SetText("<TD>*name*</TD><A HREF=\"*page*\">");
  EXPECT_EQ(doc.ReplaceEscaped("*name*", "<script>A&B</script>"), 1);
  EXPECT_EQ(doc.ReplaceEscaped("*page*", "x\" onclick='y'"), 1);
  EXPECT_EQ(doc.GetText(),
            "<TD>&lt;script&gt;A&amp;B&lt;/script&gt;</TD><A HREF=\"x&quot; onclick=&#39;y&#39;\">");
}

TEST(HtmlFiller, PageFileNames) {
  EXPECT_EQ(HtmlPageFileName("M1A1 (120mm)"), "M1A1 (120mm).htm");
  EXPECT_EQ(HtmlPageFileName(""), ".htm");
  EXPECT_EQ(HtmlPageFileName("../..\\x:y*?<>|\"#%"), ".._.._x_y________.htm");
  // The length 5 keeps the NUL and the c in the string; a plain literal would stop at b.
  EXPECT_EQ(HtmlPageFileName(std::string("a\tb\0c", 5)), "a_b_c.htm");
}

TEST(HtmlFiller, CutToBody) {
  // The opening tag is looked for in capitals first, then in small letters; mixed case counts as
  // no tag and leaves the text whole. A missing closing tag keeps everything to the end.
  struct Case {
    const char* what;
    const char* text;
    const char* body;
  } cases[] = {
      {"capitals", "<HTML><BODY BGCOLOR=white>in</BODY></HTML>", "in"},
      {"small letters with attributes", "<html><body bgcolor=white>\r\nin\r\n</body></html>", "\r\nin\r\n"},
      {"mixed case is not recognised", "<html><Body>in</Body></html>", "<html><Body>in</Body></html>"},
      {"capital open, small close", "<BODY>in</body>x", "in"},
      {"no closing tag keeps the rest", "<BODY>in and on", "in and on"},
      {"no end of the opening tag", "<BODY in", "<BODY in"},
      {"capital tag found before a small one", "<body>a<BODY>b</BODY>", "b"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    CHtmlDocument doc;
    doc.SetText(c.text);
    doc.CutToBody();
    EXPECT_EQ(doc.GetText(), c.body) << c.what;
  }
}

class HtmlFile : public ::testing::Test {
 protected:
  void SetUp() override { app.UseTempBase(); }
  FakeApp app;
};

TEST_F(HtmlFile, LoadReadsTheBytesUpToEachBlocksFirstNul) {
  const auto& data = app.GetFolders().Data();
  std::string exact(2000, 'a');
  WriteBytes(data / "exact.htm", ToBytes(exact));
  // The 1999 b's and the c fill the first block of 2000 bytes, so d, the NUL and what follows fall
  // into the second.
  std::string twoBlocks = std::string(1999, 'b') + "c" + std::string("d\0e", 3) + "\xE9";
  WriteBytes(data / "nul.htm", ToBytes(twoBlocks));

  CHtmlDocument doc;
  // The file on disk is exact.htm: the look-up ignores case.
  ASSERT_TRUE(doc.Load("EXACT.HTM"));
  EXPECT_EQ(doc.GetText(), exact);
  CHtmlDocument nul;
  ASSERT_TRUE(nul.Load("nul.htm"));
  // The second block stops at its NUL; bytes above 0x7F pass unchanged.
  EXPECT_EQ(nul.GetText(), std::string(1999, 'b') + "cd");
}

TEST_F(HtmlFile, TemplateThatDoesNotLoadLeavesNoPage) {
  CHtmlDocument doc;
  doc.SetText("kept");
  EXPECT_FALSE(doc.Load("missing.htm"));
  EXPECT_FALSE(doc.Load("../Savegame/x.htm"));
  std::filesystem::create_directory(app.GetFolders().Data() / "folder.htm");
  EXPECT_FALSE(doc.Load("folder.htm"));
  EXPECT_EQ(doc.GetText(), "kept");
  EXPECT_TRUE(std::filesystem::is_empty(app.GetFolders().Save()));
}

TEST_F(HtmlFile, SaveCutsAfterTheLastClosingTagAndWritesLineEnds) {
  app.GetFolders().SetCurrentToSave();
  CHtmlDocument doc;
  // The cut comes after the last closing tag, whether in capitals or small letters, so the earlier
  // one does not end the page. A \n gains a \r even if it has one already: \r\n becomes \r\r\n.
  doc.SetText("<HTML>a\nb\r\n</HTML>x</html>tail\n");
  ASSERT_TRUE(doc.Save("page.htm"));
  EXPECT_EQ(ReadBytes(app.GetFolders().Save() / "page.htm"), ToBytes("<HTML>a\r\nb\r\r\n</HTML>x</html>"));

  doc.SetText("<html>x</html>y</HTML>z");
  ASSERT_TRUE(doc.Save("page.htm"));  // overwrites
  EXPECT_EQ(ReadBytes(app.GetFolders().Save() / "page.htm"), ToBytes("<html>x</html>y</HTML>"));

  doc.SetText("no tag\n");
  ASSERT_TRUE(doc.Save("plain.htm"));
  EXPECT_EQ(ReadBytes(app.GetFolders().Save() / "plain.htm"), ToBytes("no tag\r\n"));
}

TEST_F(HtmlFile, SaveRefusesNamesOutsideTheFolder) {
  app.GetFolders().SetCurrentToSave();
  CHtmlDocument doc;
  doc.SetText("x");
  EXPECT_FALSE(doc.Save("../escape.htm"));
  EXPECT_FALSE(doc.Save("/tmp/escape.htm"));
  EXPECT_FALSE(doc.Save("nofolder/x.htm"));
  EXPECT_FALSE(std::filesystem::exists(app.GetFolders().Base() / "escape.htm"));
}

}  // namespace
