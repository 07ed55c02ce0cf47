// The builder's piece commands: opening a piece list file, the questions
// that define a new piece, Edit List and the removal of a piece.
#include <filesystem>
#include <system_error>

#include "common/app_services.h"
#include "common/data_file.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_list_dialog.h"
#include "model/equipment/weapon_dialogs.h"

namespace {

// The enemy question of a new or edited piece.
bool AskEnemy() {
  return qor::AfxMessageBox("Is this piece an enemy piece?", "Question", qor::MsgButtons::YesNo,
                            qor::MsgIcon::Question) == qor::MsgResult::Yes;
}

// The grid asked as the tile size: rows, columns, frames.
bool AskGrid(int& rows, int& columns, int& frames) {
  int r = rows;
  int c = columns;
  int n = frames;
  if (!qor::AskNumber("Tile height", r, 1, 10000) || !qor::AskNumber("Tile width", c, 1, 10000) ||
      !qor::AskNumber("Number of Tiles", n, 1, 10000)) {
    return false;
  }
  rows = r;
  columns = c;
  frames = n;
  return true;
}

}  // namespace

bool CPieceArray::OpenWithDialog(CPieceArray* pieces) {
  // An empty name shows the dialog at once; the loader reads fresh pieces
  // that replace the loaded ones only once the whole file was read.
  return pieces != nullptr && pieces->LoadFile(std::string()) != 0;
}

bool CPieceArray::AskNewPiece(NewPieceAnswers& answers) {
  NewPieceAnswers asked;
  auto exists = [](const std::string& stored) {
    std::optional<std::filesystem::path> found = qor::App().GetFolders().Resolve(stored);
    std::error_code ec;
    return found && std::filesystem::is_regular_file(*found, ec);
  };
  if (!qor::ChooseDataFile(asked.bitmapFile, "bmp", exists)) return false;
  if (!qor::App().AskText("Enter a new name", "New Name", asked.pieceName)) return false;
  if (!AskGrid(asked.rows, asked.columns, asked.cellCount)) return false;
  asked.enemy = AskEnemy();
  answers = asked;
  return true;
}

bool CPieceArray::EditPieceListNames(CPieceList* list) {
  if (list == nullptr) return false;
  CPieceListDialog dialog;
  dialog.m_list = list;
  return qor::App().RunDialog(dialog);
}

bool CPieceArray::EditPieceList(CPieceArray* pieces) {
  if (pieces == nullptr) return false;
  std::vector<std::string> names;
  std::vector<CPieceList*> lists;
  for (const auto& piece : pieces->Elements()) {
    if (auto* list = dynamic_cast<CPieceList*>(piece.get())) {
      names.push_back(list->GetPieceName());
      lists.push_back(list);
    }
  }
  if (lists.empty()) {
    qor::AfxMessageBox("No piece lists have be added to the current piece Array", "Operation Terminated",
                       qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return false;
  }
  const int row = qor::App().Choose("Choose a Piece List to edit from the Piece Array.", names, -1);
  if (row < 0 || row >= static_cast<int>(lists.size())) return false;
  CPieceList* list = lists[static_cast<size_t>(row)];

  int rows = list->GetRows();
  int columns = list->GetColumns();
  int frames = list->GetCellCount();
  if (!AskGrid(rows, columns, frames)) return false;
  list->SetEnemyPiece(AskEnemy());

  // Names go from the end, or new ones are numbered after those there.
  std::vector<std::string>& cellNames = list->CellNames();
  if (static_cast<int>(cellNames.size()) > frames) cellNames.resize(static_cast<size_t>(frames));
  while (static_cast<int>(cellNames.size()) < frames)
    cellNames.push_back("New Piece " + std::to_string(cellNames.size()));
  const bool hadPicture = list->IsSheetLoaded();
  list->SetGrid(rows, columns, frames);
  // The picture is cut again by the new grid.
  if (hadPicture) list->CreateSurface();

  // The grid stays whether the names are confirmed or not.
  EditPieceListNames(list);
  return true;
}

bool CPieceArray::DeletePieceWithChooser(CPieceArray* pieces) {
  if (pieces == nullptr) return false;
  std::vector<std::string> names;
  std::vector<int> indexes;
  for (int i = 0; i < pieces->GetSize(); ++i) {
    if (const CPiece* piece = pieces->GetAt(i)) {
      names.push_back(piece->GetPieceName());
      indexes.push_back(i);
    }
  }
  const int row = qor::App().Choose("Choose a piece to delete from the Piece Array.", names, -1);
  if (row < 0 || row >= static_cast<int>(indexes.size())) return false;
  if (qor::AfxMessageBox("Are you sure you want to delete this piece?", "Question", qor::MsgButtons::OkCancel,
                         qor::MsgIcon::Question) != qor::MsgResult::Ok) {
    return false;
  }
  pieces->RemoveAt(indexes[static_cast<size_t>(row)]);
  return true;
}
