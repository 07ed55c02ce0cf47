#pragma once

#include <string>
#include <vector>

#include "common/app_services.h"

namespace qor {

// The attribute commands the weapon's and the round's attribute lists share:
// each kind at most once, looked up by its display name, made by its type.
// `Array` offers GetKindNames, GetAttributeType and MakeAttribute, and its
// elements GetName and Edit.

// Index of the first attribute whose display name is exactly `name`; -99
// when none.
template <class Array>
int FindAttributeIn(const Array& list, const std::string& name) {
  for (int i = 0; i < list.GetSize(); ++i) {
    if (list.GetAt(i) && list.GetAt(i)->GetName() == name) return i;
  }
  return -99;
}

template <class Array>
void AttributeNamesOf(const Array& list, std::vector<std::string>* names) {
  if (names == nullptr) return;
  names->clear();
  for (const auto& cap : list) {
    if (cap) names->push_back(cap->GetName());
  }
}

// The chooser offers, in the kinds' order, those the list lacks; the kind
// chosen is made and edited, and appended when confirmed.
template <class Array>
bool AddAttributeTo(Array& list, const std::string& prompt) {
  std::vector<std::string> offered;
  for (const std::string& kind : list.GetKindNames()) {
    if (FindAttributeIn(list, kind) == -99) offered.push_back(kind);
  }
  const int chosen = App().Choose(prompt, offered, -1);
  if (chosen < 0 || chosen >= static_cast<int>(offered.size())) return false;
  auto cap = Array::MakeAttribute(list.GetAttributeType(offered[static_cast<size_t>(chosen)]));
  if (!cap || !cap->Edit()) return false;
  list.Add(std::move(cap));
  return true;
}

template <class Array>
bool DeleteAttributeFrom(Array& list, const std::string& name) {
  const int at = FindAttributeIn(list, name);
  if (at == -99) return false;
  if (AfxMessageBox("Are you sure you want to delete this attribute?", "Question", MsgButtons::OkCancel,
                    MsgIcon::Question) != MsgResult::Ok) {
    return false;
  }
  list.RemoveAt(at);
  return true;
}

}  // namespace qor
