#pragma once

#include <memory>

class CUnitRef;
class CUnitRefArray;

namespace qor {

// A detection pass merges thousands of sightings into a few lists, most of
// them naming a unit already listed. While an object of this class lives,
// `CUnitRefArray::InsertByRange` on its list finds a listed unit by look-up
// instead of walking the list, and the place of a new one by halving while
// the list is in its order; the answers, the entries and their order stay
// exactly those of the walk. Meanwhile the list must change only through
// `InsertByRange`: after anything else changed it, call `Rebuild`.
//
// A list indexed with `orderLater` takes its newcomers at its end and
// its entries are put in their order only when it is let go (another
// list indexed, the object gone) or at `Flush`: a list that takes many
// newcomers saves moving its entries up at each. Until then nothing else
// may read or change it.
class IndexedRefInserts {
 public:
  explicit IndexedRefInserts(CUnitRefArray* list);  // null: nothing indexed
  ~IndexedRefInserts();
  IndexedRefInserts(const IndexedRefInserts&) = delete;
  IndexedRefInserts& operator=(const IndexedRefInserts&) = delete;

  void Rebuild();
  // Indexes `list` (null: none) in place of the list indexed so far, which
  // is put in its order, keeping the tables' storage: one object serves the
  // many lists of a pass in turn.
  void Index(CUnitRefArray* list, bool orderLater = false);
  // Puts the list's entries in their order now.
  void Flush();
  // `InsertByRange` on the list indexed now, with no search for its index
  // among those alive: no other object may index the list.
  int Insert(const CUnitRef& ref);

  struct State;

 private:
  std::unique_ptr<State> m_state;
};

}  // namespace qor
