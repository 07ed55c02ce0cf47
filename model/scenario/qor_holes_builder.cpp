// The builder's editing of single holes and of selections: adding one
// through its dialog, deleting a selection after asking, and the rubber-band
// look-up over every side.
#include <algorithm>
#include <vector>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/hole.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_holes.h"

namespace {

// The distinct hole indexes a selection names, highest first, so that
// removing one never shifts another still to be removed.
std::vector<int> SelectedIndexes(const CTaskOrgArray& selection, int count) {
  std::vector<int> indexes;
  for (int i = 0; i < selection.GetSize(); ++i) {
    const CTaskOrg* e = selection.GetAt(i);
    if (!e || e->IsHierarchyKind() || e->m_unitIndex < 0 || e->m_unitIndex >= count) continue;
    indexes.push_back(e->m_unitIndex);
  }
  std::sort(indexes.begin(), indexes.end(), std::greater<int>());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  return indexes;
}

}  // namespace

int CQorHoles::AddHole(int side, CQorGameMap* map) {
  Slot* slot = SlotOf(side);
  if (!slot) return qor::kNotSet;
  const bool made = !IsPresent(side);
  const std::string keptName = slot->fileName;
  std::unique_ptr<CHoleArray> keptArray = made ? std::move(slot->array) : nullptr;
  CHoleArray* array = EnsureSideArray(side);
  auto hole = std::make_unique<CHole>();
  if (!hole->EditProperties()) {
    if (made) {
      // The side had no array before this hole: it has none again.
      slot->array = std::move(keptArray);
      slot->present = 0;
      slot->fileName = keptName;
    }
    return qor::kNotSet;
  }
  hole->CreateMarkers(side, map, false);
  return array->Add(std::move(hole));
}

int CQorHoles::DeleteHoleSelection(const CTaskOrgArray* selection) {
  CHoleArray* array = selection ? GetPresentArray(selection->m_side) : nullptr;
  if (!array) return 0;
  const std::vector<int> indexes = SelectedIndexes(*selection, array->GetSize());
  if (indexes.empty()) return 0;
  if (qor::AfxMessageBox("Are you sure you want to delete these holes?", "Warning!",
                         qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) != qor::MsgResult::Ok)
    return 0;
  for (int index : indexes) RemoveHole(index, selection->m_side);
  return 1;
}
