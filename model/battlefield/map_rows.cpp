/*
 * Supports commands on groups of map objects by asking for a count and a row split, reading the
 * map's height and deleting the objects a selection names.
 */
#include "model/battlefield/map_rows.h"

#include "common/app_services.h"
#include "common/dialogs/entry_dialogs.h"
#include "common/geometry.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"

namespace qor {

bool AskCountAndRows(const std::string& countPrompt, const std::string& rowsPrompt, int* count, int* rows) {
  if (!HasApp()) return false;
  CEnterNumberDialog number;
  number.m_prompt = countPrompt;
  number.m_minimum = 1;
  number.m_maximum = 100;
  number.m_value = 1;
  if (!App().RunDialog(number)) return false;
  CEnterNumberDialog rowsDialog;
  rowsDialog.m_prompt = rowsPrompt;
  rowsDialog.m_minimum = 1;
  rowsDialog.m_maximum = number.m_value;
  rowsDialog.m_value = 1;
  // Both outputs are written only after the second dialog is accepted, so a cancel leaves them
  // untouched.
  if (!App().RunDialog(rowsDialog)) return false;
  *count = number.m_value;
  *rows = rowsDialog.m_value;
  return true;
}

float NorthernEdge(const CQorGameMap* map) {
  float w = 0.0f;
  float h = 0.0f;
  return GetMapExtent(map, &w, &h) ? h : float(kNotSet);
}

void RemoveSelectedEntries(CTaskOrgArray* selection, int size, const std::function<void(int)>& remove) {
  for (int i = 0; i < selection->GetSize(); ++i) {
    const CTaskOrg* entry = selection->GetAt(i);
    if (entry == nullptr || entry->IsHierarchyKind()) continue;
    const int removed = entry->m_unitIndex;
    if (removed < 0 || removed >= size) continue;
    remove(removed);
    --size;
    // Renumbering keeps later entries on their own objects: with indices 2, 5, 3 and size 6,
    // removing 2 turns the others into 4 and 2, and size 5 keeps the range check in step.
    for (int j = 0; j < selection->GetSize(); ++j) {
      CTaskOrg* other = selection->GetAt(j);
      if (j == i || other == nullptr || other->IsHierarchyKind()) continue;
      if (other->m_unitIndex > removed) --other->m_unitIndex;
    }
  }
}

}  // namespace qor
