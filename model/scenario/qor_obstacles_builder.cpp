// The builder's editing of single obstacles and of selections: adding one
// through its dialog, deleting a selection after asking, the rubber-band
// look-up over every side, and drawing every side.
#include <algorithm>
#include <vector>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/obstacle.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_obstacles.h"

int CQorObstacles::AddObstacle(int side, CQorGameMap* map) {
  Slot* slot = SlotOf(side);
  if (!slot) return qor::kNotSet;
  const bool made = !IsPresent(side);
  const std::string keptName = slot->fileName;
  std::unique_ptr<CObstacleArray> keptArray = made ? std::move(slot->array) : nullptr;
  CObstacleArray* array = EnsureSideArray(side);
  // The computer sides' obstacles carry the contact lists of who saw them.
  std::unique_ptr<CObstacle> obstacle = side == 0
                                            ? std::make_unique<CObstacle>()
                                            : std::unique_ptr<CObstacle>(std::make_unique<CEnemyObstacle>());
  if (!obstacle->EditProperties(false)) {
    if (made) {
      slot->array = std::move(keptArray);
      slot->present = 0;
      slot->fileName = keptName;
    }
    return qor::kNotSet;
  }
  obstacle->CreateMarkers(map, obstacle->GetHighlight());
  return array->Add(std::move(obstacle));
}

int CQorObstacles::DeleteObstacleSelection(const CTaskOrgArray* selection, qor::UnitsComponent* units) {
  if (!selection || !GetPresentArray(selection->m_side)) return 0;
  const int side = selection->m_side;
  std::vector<int> indexes;
  for (int i = 0; i < selection->GetSize(); ++i) {
    const CTaskOrg* e = selection->GetAt(i);
    // Chemical areas are never handed out by index, so never deleted by one.
    if (e && !e->IsHierarchyKind() && GetObstacle(e->m_unitIndex, side)) indexes.push_back(e->m_unitIndex);
  }
  // Highest first: removing one never shifts another still to be removed.
  std::sort(indexes.begin(), indexes.end(), std::greater<int>());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  if (indexes.empty()) return 0;
  if (qor::AfxMessageBox("Are you sure you want to delete these obstacles?", "Warning!",
                         qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) != qor::MsgResult::Ok)
    return 0;
  for (int index : indexes) {
    RemoveObstacle(index, side);
    if (units) RenumberObstacleRefs(units, side, index);
  }
  return 1;
}

void CQorObstacles::DrawAllObstacles(CQorGameMap* map) {
  for (int side : {0, 1, 2}) {
    if (CObstacleArray* array = GetPresentArray(side)) array->Draw(map);
  }
}
