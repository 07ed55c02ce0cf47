// The builder's piece commands and the piece list dialog's frame logic.
#include <gtest/gtest.h>

#include "common/data_file.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_list_dialog.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "tests/model/equipment/builder_fixtures.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::DialogController;
using qor::MsgResult;
using qor::testing::FakeApp;
using qor::testing::ReadBytes;
using qor::testing::Store;
using qor::testing::TypeAndOk;
using Names = std::vector<std::string>;

// The number of names is not compared with the number of frames, which lets a test build a list
// whose names do not fit. The grid may also have more cells than frames: 2 x 3 with 5 frames
// leaves the last cell unused.
std::unique_ptr<CPieceList> FrameList(const std::string& name, int rows, int columns, int frames,
                                      Names cells) {
  auto list = std::make_unique<CPieceList>();
  list->SetPieceName(name);
  list->SetBitmapFile("sheet.bmp");
  list->SetGrid(rows, columns, frames);
  list->CellNames() = std::move(cells);
  return list;
}

// A plain CPiece rather than a CPieceList, so the command that edits piece lists does not offer
// it.
std::unique_ptr<CPiece> Single(const std::string& name) {
  auto piece = std::make_unique<CPiece>();
  piece->SetPieceName(name);
  piece->SetBitmapFile("tank.bmp");
  piece->SetGrid(1, 1, 1);
  return piece;
}

// Opens the dialog on a list of five frames in a 2 x 3 grid. The 96 x 64 bitmap makes each frame
// 32 x 32, which the coordinates in the tests rely on.
class PieceDialog : public ::testing::Test {
 protected:
  PieceDialog() : m_data(m_app.UseTempBase() / "Data") {
    // The bitmap has to exist before Open, or the dialog would ask for a file.
    qor::testing::WriteBytes(m_data / "sheet.bmp", qor::testing::GreyBmp(96, 64));
    m_list = FrameList("bursts", 2, 3, 5, {"a", "b", "c", "d", "e"});
    // The dialog gets a bare pointer and m_list keeps ownership. As m_list is declared before
    // m_dialog, it is destroyed after it.
    m_dialog.m_list = m_list.get();
    m_dialog.Open();
  }
  FakeApp m_app;
  std::filesystem::path m_data;
  std::unique_ptr<CPieceList> m_list;
  CPieceListDialog m_dialog;
};

TEST_F(PieceDialog, FrameUnderAClick) {
  EXPECT_EQ(m_dialog.PictureWidth(), 96);
  EXPECT_EQ(m_dialog.PictureHeight(), 64);
  // The cases run in order on one dialog, and frame is the current frame after the click. A
  // refused click therefore shows the frame chosen before it: 4 after (70, 40), 2 after (97, 10).
  struct Case {
    int x, y;
    bool selects;
    int frame;
  };
  // Frames of 32 x 32: (40, 40) is frame 4; (70, 40) would be the sixth of
  // five; outside the picture nothing happens.
  for (const Case& c :
       {Case{40, 40, true, 4}, Case{70, 40, false, 4}, Case{5, 5, true, 0}, Case{95, 10, true, 2},
        Case{97, 10, false, 2}, Case{10, 65, false, 2}, Case{96, 10, false, 2}}) {
    EXPECT_EQ(m_dialog.Click(c.x, c.y), c.selects) << c.x << "," << c.y;
    EXPECT_EQ(m_dialog.GetCurrentFrame(), c.frame) << c.x << "," << c.y;
  }
  EXPECT_EQ(m_dialog.ControlText(CPieceListDialog::kName), "c");
  // Frame 2 lies in column 2 of row 0, so it spans x from 64 to 96. The right edge is exclusive,
  // in line with the refused click at x = 96.
  const CRect frame = m_dialog.FrameRect();
  EXPECT_EQ(frame.left, 64);
  EXPECT_EQ(frame.top, 0);
  EXPECT_EQ(frame.right, 96);
  EXPECT_EQ(frame.bottom, 32);
}

TEST_F(PieceDialog, BackAndNextWrapAndKeepWhatWasTyped) {
  m_dialog.SetControlText(CPieceListDialog::kName, "first");
  // Leaving a frame puts the typed text into the working names, and going back from frame 0 wraps
  // to frame 4.
  ASSERT_TRUE(m_dialog.PressButton(CPieceListDialog::kBack));
  EXPECT_EQ(m_dialog.GetCurrentFrame(), 4);
  EXPECT_EQ(m_dialog.ControlText(CPieceListDialog::kName), "e");
  // Frame 4 is row 1, column 1, as 4 = 1 * 3 + 1, hence the corner at (32, 32).
  const CRect last = m_dialog.FrameRect();
  EXPECT_EQ(last.left, 32);
  EXPECT_EQ(last.top, 32);
  ASSERT_TRUE(m_dialog.PressButton(CPieceListDialog::kNext));
  EXPECT_EQ(m_dialog.GetCurrentFrame(), 0);
  EXPECT_EQ(m_dialog.ControlText(CPieceListDialog::kName), "first");
  EXPECT_EQ(m_list->CellNames()[0], "a");  // not before OK
  ASSERT_TRUE(m_dialog.PressOK());
  EXPECT_EQ(m_list->CellNames(), (Names{"first", "b", "c", "d", "e"}));
}

TEST_F(PieceDialog, GrowsByThePicture) {
  // The height grows by that of the picture, 50 + 64 = 114, in both calls. A width of 200 stands,
  // while 80 is raised to 176, which is 80 more than the picture's 96.
  const CSize wide = m_dialog.GrownSize(200, 50);
  EXPECT_EQ(wide.cx, 200);
  EXPECT_EQ(wide.cy, 114);
  const CSize narrow = m_dialog.GrownSize(80, 50);
  EXPECT_EQ(narrow.cx, 176);
  EXPECT_EQ(narrow.cy, 114);
}

TEST_F(PieceDialog, NamesThatDoNotMatchTheFramesShowPlaceholders) {
  auto odd = FrameList("odd", 2, 3, 5, {"x", "y"});
  CPieceListDialog dialog;
  dialog.m_list = odd.get();
  dialog.Open();
  // Two names for five frames are dropped altogether: not even "x" and "y" survive for the first
  // two frames.
  EXPECT_EQ(dialog.WorkingNames(),
            (Names{"Undefined0", "Undefined1", "Undefined2", "Undefined3", "Undefined4"}));
  EXPECT_EQ(dialog.ControlText(CPieceListDialog::kName), "Undefined0");
  // OK stores the placeholders in the list although nothing was typed. The next Open then finds
  // five names that fit, and Cancel discards the change made to them.
  ASSERT_TRUE(dialog.PressOK());
  EXPECT_EQ(odd->CellNames().size(), 5u);
  dialog.Open();
  dialog.SetControlText(CPieceListDialog::kName, "changed");
  dialog.PressCancel();
  EXPECT_EQ(odd->CellNames()[0], "Undefined0");
}

TEST_F(PieceDialog, MissingBitmapIsAskedForAndCancelLeavesNoPicture) {
  auto lost = FrameList("lost", 1, 2, 2, {"p", "q"});
  lost->SetBitmapFile("gone.bmp");
  CPieceListDialog dialog;
  dialog.m_list = lost.get();
  // No file answer is queued, so the request for the missing bitmap ends as cancelled.
  dialog.Open();
  ASSERT_EQ(m_app.fileDialogs.size(), 1u);
  EXPECT_EQ(m_app.fileDialogs[0].defaultExt, "bmp");
  EXPECT_TRUE(dialog.Picture().IsEmpty());
  // A click needs a picture to find its frame, but stepping through the names works without one.
  EXPECT_FALSE(dialog.Click(0, 0));
  EXPECT_TRUE(dialog.PressButton(CPieceListDialog::kNext));
  EXPECT_EQ(dialog.ControlText(CPieceListDialog::kName), "q");

  m_app.AnswerFileDialogs({(m_data / "sheet.bmp").string()});
  dialog.Open();
  // The list takes the bare file name, not the full path chosen in the file dialog.
  EXPECT_EQ(lost->GetBitmapFile(), "sheet.bmp");
  EXPECT_FALSE(dialog.Picture().IsEmpty());
}

class PieceCommands : public ::testing::Test {
 protected:
  PieceCommands() : m_data(m_app.UseTempBase() / "Data") {
    qor::testing::WriteBytes(m_data / "sheet.bmp", qor::testing::GreyBmp(96, 64));
    m_pieces.Add(Single("tank"));
    m_pieces.Add(FrameList("bursts", 1, 3, 3, {"b0", "b1", "b2"}));
  }
  // The cast holds only while the frame list is at position 1, so do not call this after a piece
  // has been removed in front of it.
  CPieceList* Bursts() { return static_cast<CPieceList*>(m_pieces.GetAt(1)); }
  static FakeApp::DialogAnswer Number(int value) {
    return TypeAndOk({{CEnterNumberDialog::kValue, std::to_string(value)}});
  }

  FakeApp m_app;
  std::filesystem::path m_data;
  CPieceArray m_pieces;
};

TEST_F(PieceCommands, EditListGrowsAndShrinksTheNames) {
  // Answers for both runs of the command: one choice and one message each. Yes marks the piece as
  // an enemy in the first run, No clears the mark in the second.
  m_app.AnswerChoices({0, 0});
  m_app.AnswerMessages({MsgResult::Yes, MsgResult::No});
  // The numbers are rows, columns and frames, in that order, and the last answer closes the names
  // dialog. Going from three to five frames appends names numbered by their position, "New Piece
  // 3" and "New Piece 4".
  m_app.AnswerDialogs({Number(2), Number(3), Number(5), qor::testing::JustOk()});
  ASSERT_TRUE(CPieceArray::EditPieceList(&m_pieces));
  EXPECT_EQ(Bursts()->CellNames(), (Names{"b0", "b1", "b2", "New Piece 3", "New Piece 4"}));
  EXPECT_EQ(Bursts()->GetRows(), 2);
  EXPECT_EQ(Bursts()->GetCellCount(), 5);
  EXPECT_TRUE(Bursts()->IsEnemyPiece());
  // The chooser shows piece lists alone, so choice 0 means "bursts" although it is at position 1
  // in the array.
  ASSERT_EQ(m_app.choiceItems[0], Names{"bursts"});

  // Cancel in the names keeps the grid and the flag.
  m_app.AnswerDialogs({Number(1), Number(1), Number(1), qor::testing::JustCancel()});
  ASSERT_TRUE(CPieceArray::EditPieceList(&m_pieces));
  // Shrinking drops names from the end, and cancelling the names dialog does not bring them back.
  EXPECT_EQ(Bursts()->CellNames(), Names{"b0"});
  EXPECT_EQ(Bursts()->GetColumns(), 1);
  EXPECT_FALSE(Bursts()->IsEnemyPiece());
}

TEST_F(PieceCommands, EditListWithoutPieceListsIsRefused) {
  CPieceArray singles;
  singles.Add(Single("tank"));
  // With just a single piece in the array there is nothing to choose, so the command reports this
  // and returns false.
  EXPECT_FALSE(CPieceArray::EditPieceList(&singles));
  EXPECT_EQ(m_app.messages.back().text, "No piece lists have be added to the current piece Array");
  EXPECT_EQ(m_app.messages.back().caption, "Operation Terminated");
}

TEST_F(PieceCommands, NewPieceQuestionsInOrder) {
  qor::testing::WriteBytes(m_data / "tank.bmp", qor::testing::GreyBmp(8, 8));
  m_app.AnswerFileDialogs({(m_data / "tank.bmp").string()});
  m_app.AnswerText({"T-80"});
  // Seven frames in a grid of 2 x 4 leave one cell unused, which is accepted.
  m_app.AnswerDialogs({Number(2), Number(4), Number(7)});
  m_app.AnswerMessages({MsgResult::Yes});
  CPieceArray::NewPieceAnswers answers;
  ASSERT_TRUE(CPieceArray::AskNewPiece(answers));
  EXPECT_EQ(answers.bitmapFile, "tank.bmp");
  EXPECT_EQ(answers.pieceName, "T-80");
  EXPECT_EQ(answers.rows, 2);
  EXPECT_EQ(answers.columns, 4);
  EXPECT_EQ(answers.cellCount, 7);
  EXPECT_TRUE(answers.enemy);
  EXPECT_EQ(m_app.messages.back().text, "Is this piece an enemy piece?");

  m_app.AnswerFileDialogs({(m_data / "tank.bmp").string()});
  m_app.AnswerText({"T-72"});
  // The columns question is cancelled after the file, the name and the rows were answered. The
  // name stays empty, so "T-72" is not handed over from a broken-off sequence.
  m_app.AnswerDialogs({Number(2), qor::testing::JustCancel()});
  CPieceArray::NewPieceAnswers cancelled;
  EXPECT_FALSE(CPieceArray::AskNewPiece(cancelled));
  EXPECT_EQ(cancelled.pieceName, "");
}

TEST_F(PieceCommands, DeletedPieceStillNamedByAVehicleIsReportedUndefined) {
  CVehicleArray vehicles;
  auto tank = std::make_unique<CVehicle>();
  tank->m_name = "T-80";
  tank->m_pieceGraphic = "tank";
  vehicles.Add(std::move(tank));
  std::string report;
  // The result is true when something is undefined, so false is the good outcome while "tank" is
  // still in the array.
  EXPECT_FALSE(vehicles.ReportUndefinedPieces(report, &m_pieces));

  m_app.AnswerChoices({0});
  m_app.AnswerMessages({MsgResult::Ok});
  ASSERT_TRUE(CPieceArray::DeletePieceWithChooser(&m_pieces));
  EXPECT_EQ(m_app.messages.back().text, "Are you sure you want to delete this piece?");
  EXPECT_EQ(m_pieces.GetSize(), 1);
  // The vehicle refers to its piece by name, so deleting the piece leaves "tank" behind in
  // m_pieceGraphic, and the report can say which vehicle uses it.
  EXPECT_TRUE(vehicles.ReportUndefinedPieces(report, &m_pieces));
  EXPECT_NE(report.find("T-80"), std::string::npos);
}

TEST_F(PieceCommands, DeleteCancelledKeepsThePiece) {
  // A choice of -1 leaves the chooser without a piece, so the first call never reaches the
  // question. That is why a single message answer serves both calls.
  m_app.AnswerChoices({-1, 1});
  m_app.AnswerMessages({MsgResult::Cancel});
  EXPECT_FALSE(CPieceArray::DeletePieceWithChooser(&m_pieces));
  EXPECT_FALSE(CPieceArray::DeletePieceWithChooser(&m_pieces));
  EXPECT_EQ(m_pieces.GetSize(), 2);
}

TEST_F(PieceCommands, SavedListStoresBackByteForByteAndADamagedOneKeepsTheList) {
  m_pieces.SetFileName("pieces.pca");
  std::string name = m_pieces.GetFileName();
  ASSERT_TRUE(qor::SaveDataObject(name, "pca", m_pieces));
  const std::vector<uint8_t> written = ReadBytes(m_data / "pieces.pca");

  CPieceArray opened;
  m_app.AnswerFileDialogs({(m_data / "pieces.pca").string()});
  ASSERT_TRUE(CPieceArray::OpenWithDialog(&opened));
  EXPECT_EQ(opened.GetFileName(), "pieces.pca");
  EXPECT_EQ(Store(opened), Store(m_pieces));
  std::string again = opened.GetFileName();
  ASSERT_TRUE(qor::SaveDataObject(again, "pca", opened));
  // The second save went to the same file, so these bytes come from the opened copy and not from
  // the first save.
  EXPECT_EQ(ReadBytes(m_data / "pieces.pca"), written);

  CQorDatabase database;
  EXPECT_TRUE(database.LoadPieceList("pieces.pca"));
  EXPECT_EQ(database.GetPieceList()->GetSize(), 2);

  // Cuts the file after two bytes, in the middle and one byte before the end. Each must fail and
  // leave the two pieces and the file name from the earlier successful open, so the target may be
  // replaced only once a read has fully succeeded.
  for (size_t cut : {size_t{2}, written.size() / 2, written.size() - 1}) {
    qor::testing::WriteBytes(m_data / "cut.pca",
                             std::vector<uint8_t>(written.begin(), written.begin() + cut));
    m_app.AnswerFileDialogs({(m_data / "cut.pca").string()});
    EXPECT_FALSE(CPieceArray::OpenWithDialog(&opened)) << cut;
    EXPECT_EQ(opened.GetSize(), 2);
    EXPECT_EQ(opened.GetFileName(), "pieces.pca");
  }
}

}  // namespace
