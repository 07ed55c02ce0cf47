#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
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
  // While one lives on this thread, FindPieceInLists of its array answers
  // a name it was asked before from what it found then: for a batch that
  // asks the same few names over and over (every unit's markers) while the
  // pieces do not change.
  class LookupMemo {
   public:
    explicit LookupMemo(const CPieceArray* pieces);
    ~LookupMemo();
    LookupMemo(const LookupMemo&) = delete;
    LookupMemo& operator=(const LookupMemo&) = delete;

   private:
    friend class CPieceArray;
    // The innermost memo in force over `pieces` on this thread; null when none.
    static LookupMemo* Over(const CPieceArray* pieces);
    const CPieceArray* m_pieces;
    LookupMemo* m_outer;
    // Name to the list's index and the cell's.
    std::unordered_map<std::string, std::pair<int, int>> m_found;
  };
  // With `inLists`, the first piece list with a cell of that name; without,
  // the first plain piece (not a list) of that piece name; -1 when none.
  int FindNamedPiece(bool inLists, const std::string& name) const;
  // Makes sure the named pieces have their sheets (made or restored).
  void PreloadPieces(const std::vector<std::string>& names);
  // Lists every piece whose bitmap did not load in the text window; TRUE
  // when there was one.
  bool ReportMissingFiles() const;

  void Serialize(CArchive& ar) override;

  // --- the builder's piece commands -----------------------------------------
  // The answers of the new-piece questions, in the order a piece is built.
  struct NewPieceAnswers {
    std::string bitmapFile;
    std::string pieceName;
    int rows = 0;
    int columns = 0;
    int cellCount = 0;
    bool enemy = false;
  };
  // A piece list file chosen in the open dialog read into `pieces`; false on
  // Cancel, or for a file that is no piece list (the user is told, the list
  // stays).
  static bool OpenWithDialog(CPieceArray* pieces);
  // The questions that define a new piece: bitmap, name, grid, enemy flag;
  // false when one was cancelled.
  static bool AskNewPiece(NewPieceAnswers& answers);
  // The piece list dialog over `list`; true when it ended with OK.
  static bool EditPieceListNames(CPieceList* list);
  // Edit List: a chosen piece list's grid, enemy flag and frame names.
  static bool EditPieceList(CPieceArray* pieces);
  // Asks, then removes a chosen piece; true when removed.
  static bool DeletePieceWithChooser(CPieceArray* pieces);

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
