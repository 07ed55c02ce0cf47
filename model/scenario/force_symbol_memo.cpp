/*
 * Keeps a per-thread pointer to the innermost live memo. Each constructor saves the pointer it
 * replaces and its destructor restores it, so memos must nest.
 */
#include "model/scenario/force_symbol_memo.h"

namespace qor {

namespace {

std::map<ScopedForceSymbolMemo::Key, std::string>*& Current() {
  thread_local std::map<ScopedForceSymbolMemo::Key, std::string>* current = nullptr;
  return current;
}

}  // namespace

ScopedForceSymbolMemo::ScopedForceSymbolMemo() : m_outer(Current()) { Current() = &m_names; }

ScopedForceSymbolMemo::~ScopedForceSymbolMemo() { Current() = m_outer; }

std::map<ScopedForceSymbolMemo::Key, std::string>* ScopedForceSymbolMemo::Held() { return Current(); }

}  // namespace qor
