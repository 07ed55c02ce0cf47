// The document's services for holes and obstacles: both components are
// made on first use, handed the map, and dropped again when the change that
// made them fails.
#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"

namespace {

// Both corners in map units through the elevation map. A map without one
// gives no rectangle: there it has no meaning, and nothing is selected.
bool RectToMap(CQorGameMap* map, int vx1, int vy1, int vx2, int vy2, float out[4]) {
  // A null map and a map without elevation end the same way: false, with out left unwritten, so
  // callers must not read it then.
  CElevationMap* elevation = map ? map->GetElevationMap() : nullptr;
  if (!elevation) return false;
  // out is filled as x1, y1, x2, y2. The corners keep the order they came in; nothing here sorts
  // them into minimum and maximum.
  elevation->PixelToMap(vx1, vy1, &out[0], &out[1]);
  elevation->PixelToMap(vx2, vy2, &out[2], &out[3]);
  return true;
}

}  // namespace

// --- holes ------------------------------------------------------------------------------

bool CQorsmithDoc::DeleteSelectedHoles(const CTaskOrgArray* selection) {
  // The GetHoles() test must stay on the left: m_holes is dereferenced only once it has passed.
  // The same pattern guards the other methods here.
  if (!GetHoles() || !m_holes->DeleteHoleSelection(selection)) return false;
  Rebind();
  SetModifiedFlag(true);
  return true;
}

void CQorsmithDoc::SelectHolesInRect(const CTaskOrgArray* selection) {
  // Markers only show a selection, so the document is not flagged as modified.
  if (GetHoles() && selection) m_holes->RebuildSelectionMarkers(selection, GetGameMap(), 1);
}

// Without holes or an elevation map the caller gets an empty array, not null.
std::unique_ptr<CTaskOrgArray> CQorsmithDoc::FindHolesInRect(int vx1, int vy1, int vx2, int vy2) {
  float r[4];
  if (!GetHoles() || !RectToMap(GetGameMap(), vx1, vy1, vx2, vy2, r))
    return std::make_unique<CTaskOrgArray>();
  return m_holes->SelectInRectOfSides(r[0], r[1], r[2], r[3]);
}

bool CQorsmithDoc::DeleteHoleAt(int index, int side) {
  if (!GetHoles() || !m_holes->RemoveHole(index, side)) return false;
  Rebind();
  SetModifiedFlag(true);
  return true;
}

int CQorsmithDoc::FindHoleAt(int side, float x, float y, int* foundSide) {
  if (!GetHoles()) return qor::kNotSet;
  // s goes in as the side asked for and comes back as whatever side the search leaves in it.
  // foundSide is therefore written even when no hole was hit, but stays untouched when there is no
  // hole component.
  int s = side;
  const int index = m_holes->FindHoleAt(x, y, GetGameMap(), &s);
  if (foundSide) *foundSide = s;
  return index;
}

// False means only that the warning was declined. Past that point the result is true whether or
// not a list was opened, so it cannot serve as a test for loaded holes.
bool CQorsmithDoc::OpenHoleList() {
  if (GetHoles() &&
      qor::AfxMessageBox("You are about to destroy the currently loaded Hole List.\nDo you want to "
                         "continue?",
                         "Warning", qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) != qor::MsgResult::Ok)
    return false;
  // Plans are closed before the list is chosen, so they stay closed even if OpenList then fails.
  ClosePlans();
  auto fresh = std::make_unique<CQorHoles>();
  // The old list stays until the new one has opened.
  if (fresh->OpenList(GetGameMap())) {
    // The assignment frees the old list, so pointers taken from it earlier are dead from here on.
    // Rebind comes after the swap and so works on the new one.
    m_holes = std::move(fresh);
    m_present[kHoles] = 1;
    Rebind();
    SetModifiedFlag(true);
  }
  return true;
}

bool CQorsmithDoc::OpenHoleArray() {
  ClosePlans();
  // made is true only if this call created the component. DropIfMade needs it to tell a fresh,
  // empty component from one that already held other sides, which must survive a failed load.
  const bool made = MakeComponent(kHoles);
  int side = 0;
  if (!m_holes->LoadSideFile(&side, GetGameMap())) {
    DropIfMade(kHoles, made);
    return false;
  }
  Rebind();
  SetModifiedFlag(true);
  return true;
}

// The list's side file names in the file-set dialog; the holes loaded then
// follow the units.
bool CQorsmithDoc::EditHoleList() {
  // EditHoleFileNames is false on Cancel as well as on a failed load, and both leave the modified
  // flag alone.
  if (!GetHoles() || !GetGameMap() || !EditHoleFileNames()) return false;
  Rebind();
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::NewHoleArray(int side, bool confirm) {
  // Tested before MakeComponent, so a bad side such as 3 returns without having created a
  // component.
  if (side < 0 || side > 2) return false;
  const bool made = MakeComponent(kHoles);
  if (!m_holes->NewSideFile(side, confirm)) {
    DropIfMade(kHoles, made);
    return false;
  }
  SetModifiedFlag(true);
  return true;
}

// One hole through the builder's Hole Properties dialog.
int CQorsmithDoc::AddHole(int side) { return AddHoleInDialog(side); }

bool CQorsmithDoc::MoveHole(int index, int side, float x, float y) {
  if (!GetHoles() || !m_holes->MoveHole(index, side, x, y, GetGameMap())) return false;
  SetModifiedFlag(true);
  return true;
}

// False both without a component and with one that holds nothing.
bool CQorsmithDoc::HasAnyHoles() const { return GetHoles() && m_holes->HasContent(); }

// --- obstacles ----------------------------------------------------------------------------

bool CQorsmithDoc::DeleteSelectedObstacles(const CTaskOrgArray* selection) {
  // The units go along with the selection, while DeleteObstacleAt renumbers their references in a
  // step of its own.
  if (!GetObstacles() || !m_obstacles->DeleteObstacleSelection(selection, GetUnits())) return false;
  SetModifiedFlag(true);
  return true;
}

void CQorsmithDoc::SelectObstaclesInRect(const CTaskOrgArray* selection) {
  if (GetObstacles() && selection) m_obstacles->RebuildSelectionMarkers(selection, GetGameMap(), 1);
}

std::unique_ptr<CTaskOrgArray> CQorsmithDoc::FindObstaclesInRect(int vx1, int vy1, int vx2, int vy2) {
  float r[4];
  if (!GetObstacles() || !RectToMap(GetGameMap(), vx1, vy1, vx2, vy2, r))
    return std::make_unique<CTaskOrgArray>();
  return m_obstacles->SelectInRectOfSides(r[0], r[1], r[2], r[3]);
}

bool CQorsmithDoc::DeleteObstacleAt(int index, int side) {
  if (!GetObstacles() || !m_obstacles->RemoveObstacle(index, side)) return false;
  // Runs after the removal, with the side and index that were removed, so that the units' obstacle
  // references match the changed array. Without units there is nothing to renumber.
  if (GetUnits()) CQorObstacles::RenumberObstacleRefs(m_units.get(), side, index);
  SetModifiedFlag(true);
  return true;
}

int CQorsmithDoc::FindObstacleAt(int side, float x, float y, int* foundSide) {
  if (!GetObstacles()) return qor::kNotSet;
  int s = side;
  // The argument order differs from FindHoleAt: here the side pointer comes before the map.
  const int index = m_obstacles->FindObstacleAt(x, y, &s, GetGameMap(), 0);
  if (foundSide) *foundSide = s;
  return index;
}

bool CQorsmithDoc::OpenObstacleList() {
  if (GetObstacles() &&
      qor::AfxMessageBox(
          "You are about to destroy the currently loaded Obstacle List.\nDo you want to continue?", "Warning",
          qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) != qor::MsgResult::Ok)
    return false;
  ClosePlans();
  // Opened into a separate object, so a failed OpenList discards only that one and the loaded
  // obstacles remain. Unlike OpenHoleList, no Rebind follows the swap.
  auto fresh = std::make_unique<CQorObstacles>();
  if (fresh->OpenList(GetGameMap())) {
    m_obstacles = std::move(fresh);
    m_present[kObstacles] = 1;
    SetModifiedFlag(true);
  }
  return true;
}

bool CQorsmithDoc::OpenObstacleArray() {
  ClosePlans();
  // As with holes, only a component created by this call is dropped when the load fails; one that
  // was there before stays.
  const bool made = MakeComponent(kObstacles);
  int side = 0;
  if (!m_obstacles->LoadSideFile(&side, GetGameMap())) {
    DropIfMade(kObstacles, made);
    return false;
  }
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::EditObstacleList() {
  if (!GetObstacles() || !GetGameMap() || !EditObstacleFileNames()) return false;
  SetModifiedFlag(true);
  return true;
}

void CQorsmithDoc::UpdateObstacleMarkers() {
  // Needs both the obstacles and the map; if either is missing the call does nothing.
  if (GetObstacles() && GetGameMap()) m_obstacles->CreateAllMarkers(GetGameMap());
}

void CQorsmithDoc::DrawObstacles() {
  if (GetObstacles() && GetGameMap()) m_obstacles->DrawAllObstacles(GetGameMap());
}

bool CQorsmithDoc::MoveObstacle(int index, int side, float x, float y) {
  if (!GetObstacles() || !m_obstacles->MoveObstacle(index, side, x, y, GetGameMap())) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::NewObstacleArray(int side, bool confirm) {
  // The range test comes first here too, so a refused side leaves no new component behind.
  if (side < 0 || side > 2) return false;
  const bool made = MakeComponent(kObstacles);
  if (!m_obstacles->NewSideFile(side, confirm)) {
    DropIfMade(kObstacles, made);
    return false;
  }
  SetModifiedFlag(true);
  return true;
}

// One obstacle through the builder's Obstacle dialog.
int CQorsmithDoc::AddObstacle(int side) { return AddObstacleInDialog(side); }

bool CQorsmithDoc::HasAnyObstacles() const { return GetObstacles() && m_obstacles->HasContent(); }
