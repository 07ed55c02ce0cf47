#pragma once

#include <memory>

class CUnitRefArray;

namespace qor {

// A detection pass merges thousands of sightings into a few lists, most of
// them naming a unit already listed. While an object of this class lives,
// `CUnitRefArray::InsertByRange` on its list finds a listed unit by look-up
// instead of walking the list, and the place of a new one by halving while
// the list is in its order; the answers, the entries and their order stay
// exactly those of the walk. Meanwhile the list must change only through
// `InsertByRange`: after anything else changed it, call `Rebuild`.
class IndexedRefInserts {
 public:
  explicit IndexedRefInserts(CUnitRefArray* list);  // null: nothing indexed
  ~IndexedRefInserts();
  IndexedRefInserts(const IndexedRefInserts&) = delete;
  IndexedRefInserts& operator=(const IndexedRefInserts&) = delete;

  void Rebuild();

  struct State;

 private:
  std::unique_ptr<State> m_state;
};

}  // namespace qor
