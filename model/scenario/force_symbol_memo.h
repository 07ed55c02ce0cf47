#pragma once

#include <map>
#include <string>
#include <tuple>

namespace qor {

// While one is alive on this thread, the documents' force symbol names
// (CQorDoc::GetForceSymbolName) are looked up once per side and kind: laying
// out every unit's label asks for them once a unit, thousands of times, while
// the rules they come from stand still.
class ScopedForceSymbolMemo {
 public:
  using Key = std::tuple<const void*, int, int>;  // the document, side, kind
  ScopedForceSymbolMemo();
  ~ScopedForceSymbolMemo();
  ScopedForceSymbolMemo(const ScopedForceSymbolMemo&) = delete;
  ScopedForceSymbolMemo& operator=(const ScopedForceSymbolMemo&) = delete;

  // The names held by the memo in force on this thread; null when none.
  static std::map<Key, std::string>* Held();

 private:
  std::map<Key, std::string> m_names;
  std::map<Key, std::string>* m_outer;
};

}  // namespace qor
