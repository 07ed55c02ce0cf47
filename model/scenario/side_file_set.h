#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/app_services.h"
#include "common/data_file.h"
#include "model/equipment/list_file.h"
#include "model/scenario/side_arrays.h"

namespace qor {

// The builder's file-set steps the holes and obstacles components share: a
// list record naming one array file per side. Sides are 0 friendly, 1
// enemy, 2 neutral.

// Whether the battle plan of side 1 or 2 is open in the builder: that
// side's slot then holds the plan's array and the stored name keeps the
// scenario's own file.
bool IsBattlePlanOpen(int side);
// The stored name of a side follows its array, except for a side whose plan
// is open.
inline bool RecordsSideName(int side) { return side == 0 || !IsBattlePlanOpen(side); }
// "Friendly", "Enemy", "Neutral".
const char* SideWord(int side);
bool AskWarningYesNo(const std::string& text);

// The texts and extensions that tell the two components apart.
struct SideFileSetKind {
  const char* listExt;     // "hol"
  const char* arrayKind;   // "Hole Array"
  const char* listKind;    // "hole list"
  const char* slotExt[3];  // per side, with the dot
};

template <class Array>
class SideFileSet {
 public:
  // Loads a side's file into a new array (a dialog asking while the name
  // does not open, an empty name asking at once); null on Cancel. *side may
  // be changed by the array's own open step (the kind of file picked).
  using LoadArray = std::function<std::unique_ptr<Array>(int* side, const std::string& name)>;
  using SaveArray = std::function<bool(int side, Array& array, const std::string& name)>;

  SideFileSet(SideArrays<Array>& sides, const SideFileSetKind& kind, LoadArray load, SaveArray save)
      : m_sides(sides), m_kind(kind), m_load(std::move(load)), m_save(std::move(save)) {}

  void NameFileSet(const std::string& title) {
    m_sides.m_ownFileName = NewDataName(title + "." + m_kind.listExt);
    for (int side : {0, 1, 2}) {
      typename SideArrays<Array>::Slot* slot = m_sides.SlotOf(side);
      if (!slot->present || !slot->array || !RecordsSideName(side)) continue;
      slot->array->m_name = NewDataName(title + SideSuffix(side) + m_kind.slotExt[side]);
      slot->fileName = slot->array->m_name;
    }
  }

  void CreateEmptySet() {
    for (int side : {0, 1, 2}) m_sides.CreateSideArray(side);
  }

  // The list record and every array it names (enemy, friendly, neutral);
  // false on Cancel, for a damaged record (reported, nothing changed) and
  // at the first array that does not load.
  bool LoadList(const std::string& name) {
    SideArrays<Array> read;
    std::string opened;
    if (!LoadListFile(
            name, m_kind.listExt, [&](CArchive& ar) { read.SerializeFileNames(ar); }, opened))
      return false;
    m_sides.m_ownFileName = opened;
    for (int side : {0, 1, 2}) *m_sides.SideFileName(side) = *read.SideFileName(side);
    for (int side : {1, 0, 2}) {
      const std::string file = *m_sides.SideFileName(side);
      if (file.empty()) continue;
      if (!LoadSideFileByName(side, file, true)) return false;
    }
    return true;
  }

  // A side's file by name into its slot; an occupied slot is asked about
  // first (the friendly one always, the others unless `quiet`).
  bool LoadSideFileByName(int side, const std::string& name, bool quiet) {
    if (!m_sides.SlotOf(side)) return false;
    int picked = side;
    std::unique_ptr<Array> array = LoadReported(&picked, name);
    if (!array) return false;
    if (m_sides.IsPresent(side) && (side == 0 || !quiet) &&
        !AskWarningYesNo(std::string("This operation will erase the currently loaded ") + SideWord(side) +
                         " " + m_kind.arrayKind + ".\nDo you wish to continue?"))
      return false;
    Install(side, std::move(array));
    return true;
  }

  // A file the user picks; the open step may say which side it is for.
  bool LoadSideFile(int* side) {
    int picked = side ? *side : 0;
    std::unique_ptr<Array> array = LoadReported(&picked, std::string());
    if (!array || !m_sides.SlotOf(picked)) return false;
    if (m_sides.IsPresent(picked)) {
      const std::string first = picked == 0 ? "friendly" : SideWord(picked);
      if (!AskWarningYesNo("There is already a " + first + " " + m_kind.arrayKind +
                           " loaded.\nThis will destroy the current " + SideWord(picked) + " " +
                           m_kind.arrayKind + ".\nDo you wish to continue?"))
        return false;
    }
    Install(picked, std::move(array));
    if (side) *side = picked;
    return true;
  }

  // An empty array in the slot, after asking when one is loaded (the
  // friendly one only with `ask`); null when refused.
  Array* NewSideFile(int side, bool ask) {
    if (!m_sides.SlotOf(side)) return nullptr;
    if (m_sides.IsPresent(side) && (side != 0 || ask) &&
        !AskWarningYesNo(std::string("This will destroy the currently loaded ") + m_kind.listKind +
                         ".\nDo you wish to continue?"))
      return nullptr;
    typename SideArrays<Array>::Slot* slot = m_sides.SlotOf(side);
    slot->array = std::make_unique<Array>();
    slot->present = 1;
    if (RecordsSideName(side)) slot->fileName.clear();
    return slot->array.get();
  }

  bool SaveSideFile(int side, bool askName) {
    Array* array = m_sides.GetPresentArray(side);
    if (!array) return false;
    if (!m_save(side, *array, askName ? std::string() : array->m_name)) return false;
    if (RecordsSideName(side)) *m_sides.SideFileName(side) = array->m_name;
    return true;
  }

  // Every present array under its own name (friendly, enemy, neutral),
  // then the list record; false at the first piece not written.
  bool SaveAll(const std::string& listName) {
    for (int side : {0, 1, 2}) {
      if (m_sides.IsPresent(side) && !SaveSideFile(side, false)) return false;
    }
    return SaveOwnRecord(m_sides.m_ownFileName, listName, m_kind.listExt,
                         [&](CArchive& ar) { m_sides.SerializeFileNames(ar); });
  }

  void SetPlanName(int side, const std::string& plan) {
    if (Array* array = m_sides.GetPresentArray(side)) array->m_name = plan + m_kind.slotExt[side];
  }

  // The plan's array goes (saved first unless `quiet`); the scenario's own
  // array of that side comes back by its stored name. False when there is
  // none to bring back.
  bool ClosePlan(int side, bool quiet) {
    if (side != 1 && side != 2) return false;
    if (!quiet && m_sides.IsPresent(side)) SaveSideFile(side, false);
    m_sides.DropSide(side);
    const std::string stored = *m_sides.SideFileName(side);
    if (stored.empty()) return false;
    int picked = side;
    std::unique_ptr<Array> array = LoadReported(&picked, stored);
    if (!array) return false;
    Install(side, std::move(array));
    return true;
  }

 private:
  static const char* SideSuffix(int side) {
    return side == 0 ? "_friendly" : side == 1 ? "_enemy" : "_neutral";
  }

  std::unique_ptr<Array> LoadReported(int* side, const std::string& name) {
    try {
      return m_load(side, name);
    } catch (const ArchiveError& e) {
      AfxMessageBox(e.Describe(), "Error!", MsgButtons::Ok, MsgIcon::Error);
      return nullptr;
    }
  }

  void Install(int side, std::unique_ptr<Array> array) {
    typename SideArrays<Array>::Slot* slot = m_sides.SlotOf(side);
    if (RecordsSideName(side)) slot->fileName = array->m_name;
    slot->array = std::move(array);
    slot->present = 1;
  }

  SideArrays<Array>& m_sides;
  const SideFileSetKind& m_kind;
  LoadArray m_load;
  SaveArray m_save;
};

}  // namespace qor
