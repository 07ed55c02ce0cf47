/*
 * Checks how an array of pieces answers look-ups by name, reads and writes its binary form, and
 * behaves when a file will not load. Small helpers build plain pieces and lists of named cells,
 * and each test starts with a new fake application whose folders, scripted dialog answers and
 * recorded messages stand in for the user. The look-up tests share one five-element array holding
 * duplicate names, so the expected indexes depend on its order. The loading tests share one byte
 * fixture, written under the data folder and damaged at chosen offsets. No screen is set here, so
 * pieces never get a picture.
 */
#include "model/equipment/piece_array.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/equipment/sound.h"
#include "tests/model/equipment/equipment_fixtures.h"

namespace {

using namespace qor::testing;
using Names = std::vector<std::string>;

// A piece with a single cell, its picture named after it: "Tank" gives "Tank.bmp". None of these
// tests writes such a picture, so the name matters only where missing files are reported.
std::unique_ptr<CPiece> Plain(const std::string& name) {
  auto p = std::make_unique<CPiece>();
  p->SetPieceName(name);
  p->SetBitmapFile(name + ".bmp");
  p->SetGrid(1, 1, 1);
  return p;
}

// One row with a column for each name, so the grid and the cell names agree: three names give 1
// row, 3 columns and 3 cells.
std::unique_ptr<CPieceList> List(const std::string& name, const Names& cells) {
  auto p = std::make_unique<CPieceList>();
  p->SetPieceName(name);
  p->SetBitmapFile(name + ".bmp");
  p->SetGrid(1, static_cast<int>(cells.size()), static_cast<int>(cells.size()));
  p->CellNames() = cells;
  return p;
}

// The fake application is a member, so gtest's new fixture object for each test also gives it
// fresh messages, dialogs and state.
class PieceArrayTest : public ::testing::Test {
 protected:
  void SetUp() override { app.UseTempBase(); }
  std::filesystem::path Data() { return app.GetFolders().Data(); }
  FakeApp app;
};

// 0 plain "Tank", 1 list "Markers", 2 plain "Tank", 3 list "Markers", 4 list "Other".
void FillLookupArray(CPieceArray& a) {
  // The order matters: "Tank" is a plain piece at 0 and 2 and also a cell of list 1, so a search
  // that mixed up the two kinds, or took the last match, would give a different index.
  a.Add(Plain("Tank"));
  a.Add(List("Markers", {"TaskOrg Marker Green", "Fire Mission Red", "Tank"}));
  a.Add(Plain("Tank"));
  a.Add(List("Markers", {"Fire Mission Red", "Smoke Grey"}));
  a.Add(List("Other", {"Markers", "Smoke Grey"}));
}

TEST_F(PieceArrayTest, LookUpsFindTheFirstExactMatch) {
  CPieceArray a;
  FillLookupArray(a);
  // Each row holds the results of four searches for one name. The first three report a miss as -1,
  // while FindPieceInLists reports it as -99, so callers cannot test both with the same constant.
  // "Smoke Grey" is cell 1 of list 3 and of list 4, and the lower list wins.
  struct PieceCase {
    const char* name;
    int findPiece, plain, inLists, cellsList, cell;
  } cases[] = {
      // name                   FindPiece  Named(0)  Named(1)  InLists  cell
      {"Tank", 0, 0, 1, 1, 2},
      {"Markers", 1, -1, 4, 4, 0},  // a list by its piece name; as a cell only in "Other"
      {"TaskOrg Marker Green", -1, -1, 1, 1, 0},
      {"Fire Mission Red", -1, -1, 1, 1, 1},
      {"Smoke Grey", -1, -1, 3, 3, 1},
      {"Other", 4, -1, -1, -99, -7},
      {"tank", -1, -1, -1, -99, -7},  // names compare exactly
      {"Tank ", -1, -1, -1, -99, -7},
      {"", -1, -1, -1, -99, -7},
  };
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(a.FindPiece(c.name), c.findPiece);
    EXPECT_EQ(a.FindNamedPiece(false, c.name), c.plain);
    EXPECT_EQ(a.FindNamedPiece(true, c.name), c.inLists);
    // The cell starts at -7, a value no search returns, so a row expecting -7 proves that a miss
    // leaves the caller's variable alone.
    int cell = -7;
    EXPECT_EQ(a.FindPieceInLists(c.name, &cell), c.cellsList);
    EXPECT_EQ(cell, c.cell);
  }
  // The cell pointer is optional: null still gives the list's index.
  EXPECT_EQ(a.FindPieceInLists("Tank", nullptr), 1);
  // Under a memo (nested, and of another array too) the same answers, the
  // first time and again; once it ends, a cell renamed meanwhile is found
  // where it is now.
  {
    CPieceArray other;
    // Memos may overlap on one array, exist for two arrays at once, and be made for no array at
    // all. They are scoped objects, so all four end with this block.
    const CPieceArray::LookupMemo memo(&a), nested(&a), none(nullptr), elsewhere(&other);
    // Round 0 fills the memo and round 1 reads from it. Misses are repeated too, so a remembered
    // miss has to stay a miss and still leave the cell at -7.
    for (int round = 0; round < 2; ++round) {
      for (const PieceCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " remembered, round " + std::to_string(round));
        int cell = -7;
        EXPECT_EQ(a.FindPieceInLists(c.name, &cell), c.cellsList);
        EXPECT_EQ(cell, c.cell);
        EXPECT_EQ(a.FindPieceInLists(c.name, nullptr), c.cellsList);
      }
    }
    // The other array is empty, so finding "Tank" here would mean that answers remembered for one
    // array leak into another.
    EXPECT_EQ(other.FindPieceInLists("Tank", nullptr), -99);
  }
  // The rename comes after the memo's block because remembered answers are only good while the
  // cell names stay as they were. Element 1 is known to be a list, which the unchecked cast relies
  // on.
  static_cast<CPieceList*>(a.GetAt(1))->CellNames()[2] = "Tank 2";
  int cell = -7;
  EXPECT_EQ(a.FindPieceInLists("Tank", &cell), -99);
  EXPECT_EQ(a.FindPieceInLists("Tank 2", &cell), 1);
  EXPECT_EQ(cell, 2);
}

TEST_F(PieceArrayTest, GetPieceAndIndexOfNameAtTheEdges) {
  CPieceArray a;
  FillLookupArray(a);
  // GetPiece accepts any index and gives null below 0 or from the size upwards. With five pieces,
  // 4 is the last good index and 5 is already out of range.
  EXPECT_EQ(a.GetPiece(-1), nullptr);
  EXPECT_EQ(a.GetPiece(a.GetSize()), nullptr);
  EXPECT_EQ(a.GetPiece(0), a.GetAt(0));
  EXPECT_EQ(a.GetPiece(4)->GetPieceName(), "Other");
  const auto* list = static_cast<const CPieceList*>(a.GetPiece(3));
  EXPECT_EQ(list->IndexOfName("Smoke Grey"), 1);
  EXPECT_EQ(list->IndexOfName("Tank"), -99);
  // A plain piece has no cell names, shown by a null pointer and not by an empty vector, so
  // callers must check before dereferencing.
  EXPECT_EQ(a.GetPiece(0)->GetCellNames(), nullptr);
  // AppendCellNames adds behind what is already there. The "x" has to survive, the plain piece
  // adds nothing, and list 3 adds its two names in cell order.
  Names names = {"x"};
  a.GetPiece(0)->AppendCellNames(names);
  a.GetPiece(3)->AppendCellNames(names);
  EXPECT_EQ(names, (Names{"x", "Fire Mission Red", "Smoke Grey"}));
  CPieceArray empty;
  EXPECT_EQ(empty.FindPiece("Tank"), -1);
  EXPECT_EQ(empty.FindPieceInLists("Tank", nullptr), -99);
  EXPECT_EQ(empty.GetPiece(0), nullptr);
}

// "tank.bmp" "Tank" 1 x 2, 2 cells, enemy; list "marks.bmp" "Marks" 2 x 2, 3
// cells "A" "B" "C"; the list's name "p.pca".
const std::vector<uint8_t> kPca = {
    0x02, 0x00,                                                          // count
    0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00, 'C',  'P',  'i', 'e', 'c', 'e',  // class CPiece
    0x08, 't',  'a',  'n',  'k',  '.',  'b',  'm',  'p',                 // bitmap file
    0x04, 'T',  'a',  'n',  'k',                                         // piece name
    0x01, 0x00, 0x02, 0x00, 0x02, 0x00, 0x01, 0x00,                      // rows columns cells enemy
    0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00, 'C',  'P',  'i', 'e', 'c', 'e',
    'L',  'i',  's',  't',                                     // class CPieceList
    0x09, 'm',  'a',  'r',  'k',  's',  '.',  'b',  'm', 'p',  //
    0x05, 'M',  'a',  'r',  'k',  's',                         //
    0x02, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00,            //
    0x03, 0x00, 0x01, 'A',  0x01, 'B',  0x01, 'C',             // cell names
    0x05, 'p',  '.',  'p',  'c',  'a'};                        // list name

TEST_F(PieceArrayTest, PieceListRoundTripsByteForByte) {
  CPieceArray a;
  CArchive in(kPca.data(), kPca.size(), "p.pca");
  a.Serialize(in);
  // Nothing may be left over: reading must consume the list name at the end as well as the pieces.
  EXPECT_EQ(in.BytesLeft(), 0u);
  ASSERT_EQ(a.GetSize(), 2);
  EXPECT_EQ(a.GetFileName(), "p.pca");
  const CPiece* tank = a.GetAt(0);
  EXPECT_EQ(tank->GetBitmapFile(), "tank.bmp");
  EXPECT_EQ(tank->GetRows(), 1);
  EXPECT_EQ(tank->GetColumns(), 2);
  EXPECT_EQ(tank->GetCellCount(), 2);
  EXPECT_TRUE(tank->IsEnemyPiece());
  EXPECT_FALSE(tank->IsPieceList());
  ASSERT_TRUE(a.GetAt(1)->IsPieceList());
  EXPECT_EQ(*a.GetAt(1)->GetCellNames(), (Names{"A", "B", "C"}));

  std::vector<uint8_t> out;
  CArchive ar(&out);
  a.Serialize(ar);
  // Comparing whole buffers also pins the class headers and field order, which the getters above
  // cannot show.
  EXPECT_EQ(out, kPca);
}

TEST_F(PieceArrayTest, AnyNonZeroEnemyFlagReadsAsSetAndIsWrittenAsOne) {
  std::vector<uint8_t> bytes = kPca;
  // Offset 34 is the low byte of the tank's enemy flag. It reads as true and goes out as 1, so the
  // output equals the unpatched fixture. This archive is given no name, so the "p.pca" written at
  // the end comes from the data read.
  bytes[34] = 0x02;
  CPieceArray a;
  CArchive in(bytes.data(), bytes.size());
  a.Serialize(in);
  EXPECT_TRUE(a.GetAt(0)->IsEnemyPiece());
  std::vector<uint8_t> out;
  CArchive ar(&out);
  a.Serialize(ar);
  EXPECT_EQ(out, kPca);
}

TEST_F(PieceArrayTest, LoadingTakesTheNameOpened) {
  // Three spellings compete here: "Pieces.PCA" on disk, "p.pca" stored inside the file, and
  // "pieces.pca" as asked for. The array must keep the last, and the difference in case must not
  // stop the file from being found.
  WriteBytes(Data() / "Pieces.PCA", kPca);
  CPieceArray a;
  ASSERT_EQ(a.LoadFile("pieces.pca"), 1);
  EXPECT_EQ(a.GetFileName(), "pieces.pca");
  EXPECT_EQ(a.GetSize(), 2);
  EXPECT_TRUE(app.fileDialogs.empty());
  EXPECT_EQ(app.GetFolders().Current(), Data());
}

TEST_F(PieceArrayTest, AsksForAFileThatDoesNotOpen) {
  const std::string chosen = (Data() / "chosen.pca").string();
  WriteBytes(chosen, kPca);
  // Every case asks for the same path and expects at least one dialog. The answers are used in
  // order, and an empty optional is a cancel, which ends the load with 0.
  struct Case {
    const char* what;
    bool builder;
    std::initializer_list<std::optional<std::string>> answers;
    int result;
    size_t dialogs;
  } cases[] = {
      {"cancel at once", false, {std::nullopt}, 0, 1},
      {"a relative choice is taken from the data folder", false, {"../Data/chosen.pca"}, 1, 1},
      {"missing, then chosen", false, {"none.pca", chosen}, 1, 2},
      {"missing, then cancel", false, {"none.pca", std::nullopt}, 0, 2},
      {"in the builder", true, {chosen}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The application outlives each case, so recorded dialogs are cleared or the count would
    // include those of earlier cases.
    app.fileDialogs.clear();
    app.State().builder = c.builder;
    app.AnswerFileDialogs(c.answers);
    CPieceArray a;
    a.SetFileName("*.pca");
    // The path steps out of the data folder and back in. The file is there, yet this name is not
    // opened directly and the user is asked instead, although a similar path chosen in the dialog
    // is accepted.
    EXPECT_EQ(a.LoadFile("..\\Data\\chosen.pca"), c.result);
    ASSERT_EQ(app.fileDialogs.size(), c.dialogs);
    EXPECT_EQ(app.fileDialogs[0].defaultExt, "pca");
    // In the builder the dialog starts from the full data folder path, in the game from the bare
    // pattern.
    EXPECT_EQ(app.fileDialogs[0].initialName, c.builder ? (Data() / "*.pca").string() : "*.pca");
    // After a choice only the bare file name is kept, not its folder. After a cancel the old name
    // and the empty array stay as they were.
    EXPECT_EQ(a.GetFileName(), c.result ? "chosen.pca" : "*.pca");
    EXPECT_EQ(a.GetSize(), c.result ? 2 : 0);
  }
}

TEST_F(PieceArrayTest, ADamagedPieceListFailsItsLoadCleanly) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
  // Every field boundary of the fixture.
  for (size_t n : {0, 1, 2, 6, 14, 23, 28, 30, 34, 36, 52, 62, 68, 76, 78, 84, 89}) {
    cases.push_back({"cut at " + std::to_string(n), std::vector<uint8_t>(kPca.begin(), kPca.begin() + n)});
  }
  // Each patch breaks one rule at a known offset: 8 is the first letter of the class name, 4 its
  // schema, 0 the piece count (now 48 with two pieces present), 76 the cell name count (255 with
  // 12 bytes left) and 14 a string length (240 with 75 bytes left).
  cases.push_back({"unknown class", Patched(kPca, 8, {'X'})});
  cases.push_back({"wrong schema", Patched(kPca, 4, {0x00})});
  cases.push_back({"count beyond the bytes left", Patched(kPca, 0, {0x30, 0x00})});
  cases.push_back({"cell names beyond the bytes left", Patched(kPca, 76, {0xFF, 0x00})});
  cases.push_back({"string longer than the file", Patched(kPca, 14, {0xF0})});
  // A count of one, a zero object tag and an empty list name: well formed as an archive, but an
  // array of pieces may not hold a null.
  cases.push_back({"null element", {0x01, 0x00, 0x00, 0x00, 0x00}});
  {
    // This file is also well formed, but its object has the wrong class, so the load must check
    // the type of what it reads and not just that reading worked.
    std::vector<uint8_t> b;
    CArchive ar(&b);
    CSound sound("gun.wav");
    ar.WriteCount(1);
    ar.WriteObject(&sound);
    ar.WriteString("p.pca");
    cases.push_back({"a sound where a piece belongs", b});
  }

  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    WriteBytes(Data() / "bad.pca", bytes);
    app.messages.clear();
    CPieceArray a;
    // The array holds a piece and a name beforehand, so the checks after the load prove that a
    // failure keeps the old contents and does not leave a half-read list.
    a.Add(Plain("Kept"));
    a.SetFileName("kept.pca");
    EXPECT_EQ(a.LoadFile("bad.pca"), 0);
    // Exactly one message for a failure, naming the file, whichever byte was at fault.
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].caption, "Error!");
    EXPECT_NE(app.messages[0].text.find("bad.pca"), std::string::npos) << app.messages[0].text;
    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a.FindPiece("Kept"), 0);
    EXPECT_EQ(a.GetFileName(), "kept.pca");
  }
}

TEST_F(PieceArrayTest, ReportsPiecesWithoutPictures) {
  CPieceArray a;
  // With nothing missing the result is false and no window opens.
  EXPECT_FALSE(a.ReportMissingFiles());
  EXPECT_TRUE(app.textWindows.empty());

  // Without a display nothing loads: every piece is listed, in order.
  a.Add(Plain("Tank"));
  a.Add(List("Marks", {"A"}));
  EXPECT_TRUE(a.ReportMissingFiles());
  // All missing pieces share one text window: a heading, a blank line, then a line for each piece.
  EXPECT_EQ(app.textWindows,
            (Names{"FILES NAMED IN PIECE ARRAY NOT FOUND!\r\n\r\n"
                   "The file, 'Tank.bmp', named in the piece, 'Tank', was not found.\r\n"
                   "The file, 'Marks.bmp', named in the piece, 'Marks', was not found.\r\n"}));
}

TEST_F(PieceArrayTest, PreloadingNamesNotInTheArrayChangesNothing) {
  CPieceArray a;
  FillLookupArray(a);
  // "Fire Mission Red" exists only as a cell and "tank" differs in case, so neither names a piece.
  // Unknown names are passed over without an error or an added piece.
  a.PreloadPieces({"Nothing", "tank", "Fire Mission Red", ""});
  for (int i = 0; i < a.GetSize(); ++i) EXPECT_FALSE(a.GetAt(i)->IsSheetLoaded());
  EXPECT_EQ(a.GetSize(), 5);
}

TEST_F(PieceArrayTest, TheApplicationKeepsItsOwnMarkerPieces) {
  // Null until a list is set, so callers must allow for that. Setting it moves ownership of the
  // array to the application.
  EXPECT_EQ(qor::GetMarkerPieces(), nullptr);
  auto pieces = std::make_unique<CPieceArray>();
  pieces->Add(List("Markers", {"Blocked Path Green"}));
  qor::SetMarkerPieces(std::move(pieces));
  ASSERT_NE(qor::GetMarkerPieces(), nullptr);
  EXPECT_EQ(qor::GetMarkerPieces()->FindPieceInLists("Blocked Path Green", nullptr), 0);
}

}  // namespace
