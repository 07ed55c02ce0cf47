#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/object.h"

class CSpriteSheet;

// A named picture the map view draws: a bitmap file in the data folder cut
// into a grid of equal cells.
class CPiece : public CObject {
  QOR_DECLARE_SERIAL(CPiece)
 public:
  CPiece();
  // Sets the fields and loads the sheet at once (needs the display).
  CPiece(const std::string& bitmapFile, const std::string& pieceName, int rows, int columns, int cellCount,
         bool enemy);
  ~CPiece() override;

  // The names of the cells; a plain piece has none.
  virtual const std::vector<std::string>* GetCellNames() const { return nullptr; }
  virtual void AppendCellNames(std::vector<std::string>& names) const {}

  void Serialize(CArchive& ar) override;

  // Deletes the sheet and loads it again from the bitmap file on the
  // application's display. A grid that cannot be cut (no rows or columns,
  // more cells than it holds) leaves no sheet, like a missing bitmap.
  void CreateSurface();
  // Reloads the sheet's image when its surface was lost.
  void RestoreIfLost();

  bool IsPieceList() const { return GetCellNames() != nullptr; }
  // The sheet, or null when none was made or its image did not load.
  CSpriteSheet* GetSheet() const { return m_sheetLoaded ? m_sheet.get() : nullptr; }
  bool IsSheetLoaded() const { return m_sheetLoaded; }

  const std::string& GetBitmapFile() const { return m_bitmapFile; }
  const std::string& GetPieceName() const { return m_pieceName; }
  int GetRows() const { return m_rows; }
  int GetColumns() const { return m_columns; }
  int GetCellCount() const { return m_cellCount; }
  bool IsEnemyPiece() const { return m_enemyPiece; }
  void SetBitmapFile(const std::string& file) { m_bitmapFile = file; }
  void SetPieceName(const std::string& name) { m_pieceName = name; }
  void SetGrid(int rows, int columns, int cellCount) {
    m_rows = rows;
    m_columns = columns;
    m_cellCount = cellCount;
  }
  void SetEnemyPiece(bool enemy) { m_enemyPiece = enemy; }

 protected:
  std::string m_bitmapFile;
  std::string m_pieceName;
  int m_rows = 0;
  int m_columns = 0;
  int m_cellCount = 0;
  bool m_enemyPiece = false;
  std::unique_ptr<CSpriteSheet> m_sheet;
  bool m_sheetLoaded = false;
};

// A piece whose cells have names of their own: cell i of the bitmap is named
// by the name at position i.
class CPieceList : public CPiece {
  QOR_DECLARE_SERIAL(CPieceList)
 public:
  CPieceList();
  CPieceList(const std::string& bitmapFile, const std::string& pieceName, int rows, int columns,
             int cellCount, bool enemy, const std::vector<std::string>& cellNames);
  ~CPieceList() override;

  const std::vector<std::string>* GetCellNames() const override { return &m_cellNames; }
  void AppendCellNames(std::vector<std::string>& names) const override;

  // Reads the sheet as soon as the piece part is read, before the names.
  void Serialize(CArchive& ar) override;

  // Position of the first cell of that name; -99 when none.
  int IndexOfName(const std::string& name) const;
  std::vector<std::string>& CellNames() { return m_cellNames; }

 private:
  std::vector<std::string> m_cellNames;
};
