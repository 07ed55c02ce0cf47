#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "common/archive.h"
#include "model/battlefield/global_map.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/file_name_record.h"

namespace qor {

// What the obstacles and holes components share: one array per side with
// its presence flag and file name, the component's own record file name and
// the numbering of objects passed between players.
//
// Sides are 0 friendly, 1 enemy, 2 neutral; any other side selects nothing.
// The file orders differ by place and are part of the formats: the record
// names neutral, enemy, friendly; the saved-game part has sides 0, 1, 2;
// resolving loads enemy, friendly, neutral.
template <class Array>
class SideArrays {
 public:
  struct Slot {
    int present = 0;
    std::unique_ptr<Array> array;
    std::string fileName;
  };

  // The side's slot, or null for another side. Memory order: friendly,
  // neutral, enemy.
  Slot* SlotOf(int side) {
    switch (side) {
      case 0: return &m_friendly;
      case 1: return &m_enemy;
      case 2: return &m_neutral;
      default: return nullptr;
    }
  }
  const Slot* SlotOf(int side) const { return const_cast<SideArrays*>(this)->SlotOf(side); }

  // The side's array while its flag is set; null otherwise.
  Array* GetPresentArray(int side) const {
    const Slot* s = SlotOf(side);
    return s && s->present && s->array ? s->array.get() : nullptr;
  }
  bool IsPresent(int side) const { return GetPresentArray(side) != nullptr; }
  // The file name of the side's slot; null for another side.
  std::string* SideFileName(int side) {
    Slot* s = SlotOf(side);
    return s ? &s->fileName : nullptr;
  }

  // Sets the side's flag, empties its file name and stores a new empty
  // array, which it returns; null for another side.
  Array* CreateSideArray(int side) {
    Slot* s = SlotOf(side);
    if (!s) return nullptr;
    s->present = 1;
    s->fileName.clear();
    s->array = std::make_unique<Array>();
    return s->array.get();
  }
  // The side's array, made when missing.
  Array* EnsureSideArray(int side) {
    Array* a = GetPresentArray(side);
    return a ? a : CreateSideArray(side);
  }
  // The items inside the rectangle: the friendly, then the enemy, then the
  // neutral array is asked, and the first that has any gives the
  // selection, tagged with its side; an empty selection otherwise.
  std::unique_ptr<CTaskOrgArray> SelectInRectOfSides(float x1, float y1, float x2, float y2) const {
    for (int side : {0, 1, 2}) {
      const Array* array = GetPresentArray(side);
      std::unique_ptr<CTaskOrgArray> found = array ? array->SelectInRect(x1, y1, x2, y2) : nullptr;
      if (found && found->GetSize() > 0) {
        found->m_side = side;
        return found;
      }
    }
    return std::make_unique<CTaskOrgArray>();
  }
  // The last step of a per-side loader: the loaded array takes the slot
  // (replacing what it held) and its own file name goes into the record.
  // 0 for another side.
  int StoreSideArray(int side, std::unique_ptr<Array> array) {
    Slot* s = SlotOf(side);
    if (!s || !array) return 0;
    s->fileName = array->m_name;
    s->array = std::move(array);
    s->present = 1;
    return 1;
  }
  // Deletes the side's array and clears its flag.
  void DropSide(int side) {
    if (Slot* s = SlotOf(side)) {
      s->array.reset();
      s->present = 0;
    }
  }

  // Every non-empty file name, enemy, friendly, then neutral, through the
  // per-side loader load(side, name); 0 at the first failure (the entries
  // before stay loaded, the later ones unloaded), else 1.
  template <class Load>
  int ResolveSides(Load&& load) {
    for (int side : {1, 0, 2}) {
      const std::string name = SlotOf(side)->fileName;
      if (name.empty()) continue;
      if (!load(side, name)) return 0;
    }
    return 1;
  }

  // The component record: own, neutral, enemy and friendly file names.
  void SerializeFileNames(CArchive& ar) {
    qor::SerializeFileNames(ar, m_ownFileName, m_neutral.fileName, m_enemy.fileName, m_friendly.fileName);
  }

  // The saved-game part: the record, three 16-bit flags for sides 0, 1, 2,
  // then each present side's array in place. Reading replaces the arrays
  // only when every part was read.
  void SerializeSavedArrays(CArchive& ar) {
    if (ar.IsStoring()) {
      SerializeFileNames(ar);
      for (int side : {0, 1, 2}) ar.WriteInt16(IsPresent(side) ? 1 : 0);
      for (int side : {0, 1, 2}) {
        if (Array* a = GetPresentArray(side)) ar.SerializeInline(*a);
      }
      return;
    }
    SideArrays read;
    read.SerializeFileNames(ar);
    int flags[3] = {0, 0, 0};
    for (int& f : flags) f = ar.ReadInt16() != 0 ? 1 : 0;
    for (int side : {0, 1, 2}) {
      if (!flags[side]) continue;
      // The array is made empty before its record is read; the name read
      // above stays.
      Slot* slot = read.SlotOf(side);
      slot->array = std::make_unique<Array>();
      slot->present = 1;
      ar.SerializeInline(*slot->array);
    }
    m_ownFileName = std::move(read.m_ownFileName);
    for (int side : {0, 1, 2}) {
      Slot* to = SlotOf(side);
      Slot* from = read.SlotOf(side);
      to->fileName = std::move(from->fileName);
      to->present = from->present;
      to->array = std::move(from->array);
    }
  }

  // Exchanges the friendly and enemy slots (flags, arrays and names).
  void SwapFriendlyEnemy() { std::swap(m_friendly, m_enemy); }

  // One identity entry per object of each present side, 0, 1, 2: local
  // (i, 0, s), global (i, 0, s).
  void RebuildGlobalMap() {
    m_globalMap = std::make_unique<CGlobalMap>();
    for (int side : {0, 1, 2}) {
      if (Array* a = GetPresentArray(side)) m_globalMap->AddIdentity(a->GetSize(), 0, side, 0, side);
    }
  }
  CGlobalMap* GetGlobalMap() const { return m_globalMap.get(); }

  std::string m_ownFileName;

 protected:
  Slot m_friendly;
  Slot m_neutral;
  Slot m_enemy;
  std::unique_ptr<CGlobalMap> m_globalMap = std::make_unique<CGlobalMap>();
};

}  // namespace qor
