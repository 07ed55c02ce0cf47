// The builder's operations on holes: laying copies in rows, deleting a
// selection, drawing a side's holes, the marker test and keeping holes on
// the map.
#include "common/app_services.h"
#include "common/geometry.h"
#include "display/sprite.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/map_rows.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"

namespace {
// Distance in map units between neighbours in a row and between rows.
constexpr float kHoleSpacing = 35.0f;
}  // namespace

// The hole marker is required: without it the kind marker is not tested either, the same rule
// FindHoleAt follows.
bool CHole::HitTestMarkers(int px, int py) const {
  if (m_holeMarker == nullptr) return false;
  return m_holeMarker->HitTest(px, py) || (m_kindMarker != nullptr && m_kindMarker->HitTest(px, py));
}

std::unique_ptr<CTaskOrgArray> CHoleArray::AddHolesInRows(int side, const CHole* templ, CQorGameMap* map) {
  if (templ == nullptr) return nullptr;
  int count = 0;
  int rows = 0;
  if (!qor::AskCountAndRows("Enter The number of holes to be added.",
                            "Enter The number of rows in which to array holes.", &count, &rows))
    return nullptr;
  // The division drops the remainder, which spills into an extra row: 10 holes in 3 rows give 3
  // per row, and the tenth starts a fourth. It relies on AskCountAndRows never giving zero rows.
  const int perRow = count / rows;
  float y = qor::NorthernEdge(map);
  auto selection = std::make_unique<CTaskOrgArray>();
  selection->m_side = side;
  int column = 0;
  for (int i = 0; i < count; ++i) {
    auto copy = std::make_unique<CHole>(*templ);
    copy->CreateMarkers(side, map, true);
    copy->m_x = float(column) * kHoleSpacing;
    copy->m_y = y;
    // Add returns the copy's place in this array, which is what the selection entry must hold.
    const int index = Add(std::move(copy));
    selection->Add(std::make_unique<CTaskOrg>(index, 0));
    if (++column == perRow) {
      column = 0;
      // North is the larger y, so the next row southwards lies lower.
      y -= kHoleSpacing;
    }
  }
  return selection;
}

bool CHoleArray::DeleteSelected(CTaskOrgArray* selection) {
  if (selection == nullptr) return false;
  if (qor::AfxMessageBox("Are you sure you want to delete these holes?", "Warning!",
                         qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) != qor::MsgResult::Ok)
    return false;
  // Holes behind a removed one move down an index, so hole indices held by units are stale until
  // AssignUnits runs again.
  qor::RemoveSelectedEntries(selection, GetSize(), [this](int index) { RemoveAt(index); });
  return true;
}

void CHoleArray::DrawAll(CQorGameMap* map, int) {
  for (const auto& hole : m_items) {
    if (hole != nullptr) hole->Draw(map);
  }
}

void CHoleArray::ClampToMap(CQorGameMap* map) {
  // Only positions are adjusted, so hole indices stay valid.
  for (const auto& hole : m_items) ClampPositionToMap(hole.get(), map);
}
