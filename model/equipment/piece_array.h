#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/equipment/piece.h"

// The piece list file (".pca"): pieces and piece lists, looked up by exact
// name, first match in list order. The database owns one; the application
// keeps a second one of its own interface and marker pictures.
class CPieceArray : public CObject, public qor::ObArray<CPiece> {
  QOR_DECLARE_SERIAL(CPieceArray)
 public:
  CPieceArray();
  ~CPieceArray() override;

  // 1 when a list was read, 0 when the user gave up (or the file could not
  // be read as a piece list; the array is then unchanged).
  int LoadFile(const std::string& name);

  // Index of the first element, piece or list, of that piece name; -1 when none.
  int FindPiece(const std::string& name) const;
  // The element at `index` (its lost sheet restored first); null outside the list.
  CPiece* GetPiece(int index) const;
  // Index of the first piece list with a cell of that name, its position in
  // `cell`; -99 when no list has it.
  int FindPieceInLists(const std::string& name, int* cell) const;
  // With `inLists`, the first piece list with a cell of that name; without,
  // the first plain piece (not a list) of that piece name; -1 when none.
  int FindNamedPiece(bool inLists, const std::string& name) const;
  // Makes sure the named pieces have their sheets (made or restored).
  void PreloadPieces(const std::vector<std::string>& names);
  // Lists every piece whose bitmap did not load in the text window; TRUE
  // when there was one.
  bool ReportMissingFiles() const;

  void Serialize(CArchive& ar) override;

  const std::string& GetFileName() const { return m_fileName; }
  void SetFileName(const std::string& name) { m_fileName = name; }

 private:
  std::string m_fileName;
};

namespace qor {

// The application's own piece array of interface and marker pictures; null
// before the program built it.
CPieceArray* GetMarkerPieces();
void SetMarkerPieces(std::unique_ptr<CPieceArray> pieces);

}  // namespace qor
