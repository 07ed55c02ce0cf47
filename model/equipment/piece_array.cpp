/*
 * Loads a list of pieces, finds them by piece or cell name and keeps their pictures ready to draw.
 * Look-ups give an index, with a negative one for a miss, and GetPiece turns an index into a piece
 * whose lost surface has been restored. A LookupMemo remembers the answers of FindPieceInLists
 * while it exists; memos form a chain on each thread. The look-ups use elements without a null
 * test, which holds because Serialize refuses a list with an empty slot.
 */
#include "model/equipment/piece_array.h"

#include "common/app_services.h"
#include "model/equipment/list_file.h"

QOR_IMPLEMENT_SERIAL(CPieceArray, CObject, 1)

namespace {

const CPieceList* AsList(const CPiece* piece) {
  // The cast depends on CPieceList being the only kind of piece that reports cell names.
  return piece->IsPieceList() ? static_cast<const CPieceList*>(piece) : nullptr;
}

// The innermost lookup memo in force on this thread.
thread_local CPieceArray::LookupMemo* innermostMemo = nullptr;

}  // namespace

CPieceArray::CPieceArray() = default;

CPieceArray::~CPieceArray() = default;

int CPieceArray::LoadFile(const std::string& name) {
  std::string opened;
  if (!qor::LoadListFile(
          name, "pca", [this](CArchive& ar) { Serialize(ar); }, opened))
    return 0;
  // Serialize has just set the name stored inside the file; the name it was opened under takes its
  // place.
  m_fileName = opened;
  return 1;
}

int CPieceArray::FindPiece(const std::string& name) const {
  for (int i = 0; i < GetSize(); ++i) {
    if (GetAt(i)->GetPieceName() == name) return i;
  }
  return -1;
}

CPiece* CPieceArray::GetPiece(int index) const {
  CPiece* piece = GetAt(index);
  if (piece != nullptr) piece->RestoreIfLost();
  return piece;
}

CPieceArray::LookupMemo::LookupMemo(const CPieceArray* pieces) : m_pieces(pieces), m_outer(innermostMemo) {
  innermostMemo = this;
}

// Memos must end in the reverse order of their making and on the same thread, as local objects do,
// or the chain would point at a dead one.
CPieceArray::LookupMemo::~LookupMemo() { innermostMemo = m_outer; }

CPieceArray::LookupMemo* CPieceArray::LookupMemo::Over(const CPieceArray* pieces) {
  for (LookupMemo* memo = innermostMemo; memo != nullptr; memo = memo->m_outer) {
    if (memo->m_pieces == pieces) return memo;
  }
  return nullptr;
}

int CPieceArray::FindPieceInLists(const std::string& name, int* cell) const {
  LookupMemo* memo = LookupMemo::Over(this);
  if (memo != nullptr) {
    if (auto it = memo->m_found.find(name); it != memo->m_found.end()) {
      // Misses are remembered as well and leave the caller's cell untouched. Answers are not
      // checked against the list again, so pieces and cell names must not change while a memo is
      // in force.
      if (it->second.first >= 0 && cell != nullptr) *cell = it->second.second;
      return it->second.first;
    }
  }
  int found = -99, at = 0;
  for (int i = 0; i < GetSize() && found < 0; ++i) {
    CPiece* piece = GetAt(i);
    // Every piece passed on the way to the match has its surface restored, plain ones too; a
    // remembered answer skips this.
    piece->RestoreIfLost();
    const CPieceList* list = AsList(piece);
    if (list == nullptr) continue;
    at = list->IndexOfName(name);
    if (at != -99) found = i;
  }
  if (memo != nullptr) memo->m_found.emplace(name, std::make_pair(found, at));
  if (found >= 0 && cell != nullptr) *cell = at;
  return found;
}

// Unlike FindPieceInLists, this restores no surfaces, uses no memo and gives -1 for a miss, not
// -99.
int CPieceArray::FindNamedPiece(bool inLists, const std::string& name) const {
  for (int i = 0; i < GetSize(); ++i) {
    const CPiece* piece = GetAt(i);
    const CPieceList* list = AsList(piece);
    if (inLists) {
      if (list != nullptr && list->IndexOfName(name) != -99) return i;
    } else if (list == nullptr && piece->GetPieceName() == name) {
      return i;
    }
  }
  return -1;
}

void CPieceArray::PreloadPieces(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // An unknown name gives index -1, for which GetAt is relied on to return null.
    CPiece* piece = GetAt(FindPiece(name));
    if (piece == nullptr) continue;
    if (piece->IsSheetLoaded()) {
      piece->RestoreIfLost();
    } else {
      piece->CreateSurface();
    }
  }
}

bool CPieceArray::ReportMissingFiles() const {
  std::string text = "FILES NAMED IN PIECE ARRAY NOT FOUND!\r\n\r\n";
  bool missing = false;
  for (const auto& piece : m_items) {
    // A sheet also counts as not loaded when its grid could not be cut or there was no display to
    // load it on.
    if (!piece->IsSheetLoaded()) {
      text += "The file, '" + piece->GetBitmapFile() + "', named in the piece, '" + piece->GetPieceName() +
              "', was not found.\r\n";
      missing = true;
    } else {
      piece->RestoreIfLost();
    }
  }
  if (missing) qor::App().ShowTextWindow(text);
  return missing;
}

void CPieceArray::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    qor::WriteObjects(ar, m_items);
    ar.String(m_fileName);
    return;
  }
  // Fresh pieces replace the old ones only once the whole file was read.
  Items pieces = qor::ReadObjects<CPiece>(ar);
  for (const auto& piece : pieces) {
    // Every look-up reads each element: an empty slot is a damaged list.
    if (!piece) ar.Fail(qor::ArchiveError::Kind::BadValue, "Empty element in a piece list");
  }
  std::string name;
  // Read into a local, so that a failure here still leaves both the old pieces and the old name in
  // place.
  ar.String(name);
  m_items = std::move(pieces);
  m_fileName = name;
}

namespace qor {

CPieceArray* GetMarkerPieces() { return static_cast<CPieceArray*>(App().MarkerPiecesSlot().get()); }

// Replaces the array in the slot, so a pointer taken from GetMarkerPieces earlier must not be used
// after this.
void SetMarkerPieces(std::unique_ptr<CPieceArray> pieces) { App().MarkerPiecesSlot() = std::move(pieces); }

}  // namespace qor
