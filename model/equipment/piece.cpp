#include "model/equipment/piece.h"

#include "common/app_services.h"
#include "common/archive.h"
#include "display/sprite_sheet.h"

QOR_IMPLEMENT_SERIAL(CPiece, CObject, 1)
QOR_IMPLEMENT_SERIAL(CPieceList, CPiece, 1)

namespace {

// A grid the sheet can be cut into: at least one row and column, and no more
// cells than they make.
bool IsCuttable(int rows, int columns, int cellCount) {
  if (rows < 1 || columns < 1 || cellCount < 0) return false;
  return static_cast<long long>(rows) * columns >= cellCount;
}

}  // namespace

CPiece::CPiece() = default;

CPiece::CPiece(const std::string& bitmapFile, const std::string& pieceName, int rows, int columns,
               int cellCount, bool enemy)
    : m_bitmapFile(bitmapFile),
      m_pieceName(pieceName),
      m_rows(rows),
      m_columns(columns),
      m_cellCount(cellCount),
      m_enemyPiece(enemy) {
  CreateSurface();
}

CPiece::~CPiece() = default;

void CPiece::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  ar.String(m_bitmapFile);
  ar.String(m_pieceName);
  ar.Short(m_rows);
  ar.Short(m_columns);
  ar.Short(m_cellCount);
  ar.Flag(m_enemyPiece);
  // The builder shows every piece it reads; the game only piece lists, and
  // plain pieces once a scenario preloads them.
  if (ar.IsLoading() && qor::App().IsBuilder() && !IsPieceList()) CreateSurface();
}

void CPiece::CreateSurface() {
  m_sheet.reset();
  m_sheetLoaded = false;
  CScreen* screen = qor::App().GetScreen();
  if (screen == nullptr || !IsCuttable(m_rows, m_columns, m_cellCount)) return;
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  // A picture name from the file is only ever looked up inside the data
  // folder; one that would leave it counts as a missing picture.
  auto path = folders.Resolve(m_bitmapFile);
  if (!path) return;
  // Columns first: the sheet's first parameter runs across.
  m_sheet = std::make_unique<CSpriteSheet>(screen, path->c_str(), m_columns, m_rows, m_cellCount);
  m_sheetLoaded = m_sheet->HasImage();
}

void CPiece::RestoreIfLost() {
  if (!m_sheetLoaded || !m_sheet->IsLost()) return;
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  auto path = folders.Resolve(m_bitmapFile);
  if (path) m_sheet->LoadSheet(m_sheet->GetScreen(), path->c_str(), m_columns, m_rows, m_cellCount);
}

CPieceList::CPieceList() = default;

CPieceList::CPieceList(const std::string& bitmapFile, const std::string& pieceName, int rows, int columns,
                       int cellCount, bool enemy, const std::vector<std::string>& cellNames)
    : CPiece(bitmapFile, pieceName, rows, columns, cellCount, enemy), m_cellNames(cellNames) {}

CPieceList::~CPieceList() = default;

void CPieceList::AppendCellNames(std::vector<std::string>& names) const {
  names.insert(names.end(), m_cellNames.begin(), m_cellNames.end());
}

void CPieceList::Serialize(CArchive& ar) {
  CPiece::Serialize(ar);
  if (ar.IsLoading()) CreateSurface();
  ar.StringArray(m_cellNames);
}

int CPieceList::IndexOfName(const std::string& name) const {
  for (size_t i = 0; i < m_cellNames.size(); ++i) {
    if (m_cellNames[i] == name) return static_cast<int>(i);
  }
  return -99;
}
