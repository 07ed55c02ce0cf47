// The document's obstacle and hole rows, their editing through the builder's
// own dialogs, the conversion of obstacle files between the sides and the
// clock test's fire-mission step.
#include <memory>

#include "builder/app/qorsmith_doc.h"
#include "builder/mapedit/builder_obstacle_dialog.h"
#include "builder/mapedit/hole_properties_dialog.h"
#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"

namespace {

// Copies the six fields that the builder's dialog edits from an obstacle into the dialog, as the
// starting values for an edit. Apply is its mirror, so a field added to one has to be added to the
// other, or an edit would show a default value or drop what the user typed.
void Preset(CBuilderObstacleDialog& dialog, const CObstacle& o) {
  dialog.m_attitude = o.m_attitude;
  dialog.m_length = o.m_length;
  dialog.m_width = o.m_width;
  dialog.m_density = o.m_density;
  dialog.m_type = o.m_type;
  // The dialog holds the time as whole seconds, and Apply builds the span again from that number:
  // a span of 90 seconds presets 90.
  dialog.m_timeToFire = int(o.m_time.GetTotalSeconds());
}

// Writes the dialog's values onto the obstacle but leaves its markers alone, so callers that put
// the obstacle on the map must call CreateMarkers afterwards.
void Apply(const CBuilderObstacleDialog& dialog, CObstacle* o) {
  o->m_attitude = dialog.m_attitude;
  o->m_length = dialog.m_length;
  o->m_width = dialog.m_width;
  o->m_density = dialog.m_density;
  o->m_type = dialog.m_type;
  o->m_time = CTimeSpan(dialog.m_timeToFire);
}

// The obstacles a selection names in its side's array.
template <class F>
void ForEachSelected(const CTaskOrgArray& selection, int size, F each) {
  for (const auto& entry : selection) {
    // Hierarchy entries name a platoon rather than an array item, so they and null entries are
    // passed over.
    if (entry == nullptr || entry->IsHierarchyKind()) continue;
    // The range test drops entries that do not fit the array: with a size of 5, indices 0 to 4
    // reach the callback and -1 or 5 do not. The callback can still meet a null item at a valid
    // index.
    if (entry->m_unitIndex >= 0 && entry->m_unitIndex < size) each(entry->m_unitIndex);
  }
}

// Lays rows into the side's array, or into a new one that the side takes
// only when something was laid.
template <class Component, class Array, class Lay>
std::unique_ptr<CTaskOrgArray> LayRows(Component& component, int side, Lay lay) {
  // An array the side already has is laid into directly. Otherwise the rows go into a temporary
  // one, so that a cancelled lay leaves the side without an array.
  Array* existing = component.GetPresentArray(side);
  std::unique_ptr<Array> fresh = existing ? nullptr : std::make_unique<Array>();
  std::unique_ptr<CTaskOrgArray> selection = lay(existing ? *existing : *fresh);
  // A null selection means nothing was laid, and the temporary array dies here. With an existing
  // array the rows are already in place, so there is nothing to move.
  if (selection == nullptr || !fresh) return selection;
  Array* made = component.CreateSideArray(side);
  // Ownership moves item by item in the original order, because the selection names the new items
  // by index.
  for (auto& item : fresh->Elements()) made->Add(std::move(item));
  return selection;
}

}  // namespace

// Takes the template's properties from the dialog, then has the side's array lay rows of obstacles
// modelled on it. Returns the selection of what was laid, or null when the side is not 0 to 2,
// there is no map, or either step is given up.
std::unique_ptr<CTaskOrgArray> CQorsmithDoc::BlockAddObstacleRows(int side) {
  if (!GetGameMap() || side < 0 || side > 2) return nullptr;
  CBuilderObstacleDialog dialog;
  if (!qor::App().RunDialog(dialog)) return nullptr;
  // Side 0 gets the plain obstacle type, sides 1 and 2 the enemy one.
  std::unique_ptr<CObstacle> templ = side == 0
                                         ? std::make_unique<CObstacle>()
                                         : std::unique_ptr<CObstacle>(std::make_unique<CEnemyObstacle>());
  Apply(dialog, templ.get());
  // Remembers whether this call created the component, so that giving up removes a new component
  // but keeps one that was there before.
  const bool made = MakeComponent(kObstacles);
  auto selection = LayRows<CQorObstacles, CObstacleArray>(*m_obstacles, side, [&](CObstacleArray& array) {
    return array.AddObstaclesInRows(side, templ.get(), GetGameMap());
  });
  if (selection == nullptr) {
    DropIfMade(kObstacles, made);
    return nullptr;
  }
  SetModifiedFlag(true);
  return selection;
}

// Works as BlockAddObstacleRows does, but with one hole type for all three sides, and with a
// Rebind once the rows are laid.
std::unique_ptr<CTaskOrgArray> CQorsmithDoc::BlockAddHoleRows(int side) {
  if (!GetGameMap() || side < 0 || side > 2) return nullptr;
  CHolePropertiesDialog dialog;
  if (!qor::App().RunDialog(dialog)) return nullptr;
  CHole templ;
  templ.m_kind = dialog.m_kind;
  templ.m_direction = dialog.m_direction;
  const bool made = MakeComponent(kHoles);
  auto selection = LayRows<CQorHoles, CHoleArray>(
      *m_holes, side, [&](CHoleArray& array) { return array.AddHolesInRows(side, &templ, GetGameMap()); });
  if (selection == nullptr) {
    DropIfMade(kHoles, made);
    return nullptr;
  }
  Rebind();
  SetModifiedFlag(true);
  return selection;
}

// Adds one obstacle and returns its index in the side's array, or kNotSet when nothing was added.
// The component is made only after the dialog is accepted, so a cancel has nothing to undo.
int CQorsmithDoc::AddObstacleInDialog(int side) {
  if (!GetGameMap() || side < 0 || side > 2) return qor::kNotSet;
  CBuilderObstacleDialog dialog;
  if (!qor::App().RunDialog(dialog)) return qor::kNotSet;
  std::unique_ptr<CObstacle> obstacle = side == 0
                                            ? std::make_unique<CObstacle>()
                                            : std::unique_ptr<CObstacle>(std::make_unique<CEnemyObstacle>());
  Apply(dialog, obstacle.get());
  // The markers must be made before Add, since the pointer is moved into the array there and is
  // null afterwards.
  obstacle->CreateMarkers(GetGameMap(), obstacle->GetHighlight());
  MakeComponent(kObstacles);
  const int index = m_obstacles->EnsureSideArray(side)->Add(std::move(obstacle));
  SetModifiedFlag(true);
  return index;
}

// The hole counterpart of AddObstacleInDialog: markers first, then the move into the array, then
// Rebind.
int CQorsmithDoc::AddHoleInDialog(int side) {
  if (!GetGameMap() || side < 0 || side > 2) return qor::kNotSet;
  CHolePropertiesDialog dialog;
  if (!qor::App().RunDialog(dialog)) return qor::kNotSet;
  auto hole = std::make_unique<CHole>();
  hole->m_kind = dialog.m_kind;
  hole->m_direction = dialog.m_direction;
  hole->CreateMarkers(side, GetGameMap(), false);
  MakeComponent(kHoles);
  const int index = m_holes->EnsureSideArray(side)->Add(std::move(hole));
  Rebind();
  SetModifiedFlag(true);
  return index;
}

bool CQorsmithDoc::EditObstacleInDialog(int index, int side) {
  CObstacle* o = GetObstacles() ? m_obstacles->GetObstacle(index, side) : nullptr;
  // Chemical obstacles are not edited through this dialog, so they are refused just like an index
  // that names nothing.
  if (o == nullptr || o->GetType() == CObstacle::kChemical) return false;
  CBuilderObstacleDialog dialog;
  Preset(dialog, *o);
  if (!qor::App().RunDialog(dialog)) return false;
  Apply(dialog, o);
  o->CreateMarkers(GetGameMap(), o->GetHighlight());
  SetModifiedFlag(true);
  return true;
}

// Gives one attitude to all the selected obstacles except chemical ones. The first obstacle found
// presets the dialog, and cancelling changes none.
bool CQorsmithDoc::EditObstacleSelectionAttitude(const CTaskOrgArray* selection) {
  CObstacleArray* array =
      selection && GetObstacles() ? m_obstacles->GetPresentArray(selection->m_side) : nullptr;
  if (array == nullptr) return false;
  const CObstacle* first = nullptr;
  ForEachSelected(*selection, array->GetSize(), [&](int i) {
    if (!first) first = array->GetAt(i);
  });
  if (first == nullptr) return false;
  CBuilderObstacleDialog dialog;
  Preset(dialog, *first);
  dialog.m_attitudeOnly = 1;
  if (!qor::App().RunDialog(dialog)) return false;
  ForEachSelected(*selection, array->GetSize(), [&](int i) {
    CObstacle* o = array->GetAt(i);
    if (o == nullptr || o->GetType() == CObstacle::kChemical) return;
    // Only the attitude is taken from the dialog. Its other values come from the first obstacle,
    // and a full Apply would spread them over the whole selection.
    o->m_attitude = dialog.m_attitude;
    o->CreateMarkers(GetGameMap(), o->GetHighlight());
  });
  SetModifiedFlag(true);
  return true;
}

// Edits one hole's kind and direction, then rebuilds its markers from the new values.
bool CQorsmithDoc::EditHoleInDialog(int index, int side) {
  CHole* hole = GetHoles() ? m_holes->GetHoleArrayItem(index, side) : nullptr;
  if (hole == nullptr) return false;
  CHolePropertiesDialog dialog;
  dialog.m_kind = hole->m_kind;
  dialog.m_direction = hole->m_direction;
  if (!qor::App().RunDialog(dialog)) return false;
  hole->m_kind = dialog.m_kind;
  hole->m_direction = dialog.m_direction;
  hole->CreateMarkers(side, GetGameMap(), false);
  Rebind();
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::EditHoleSelectionDirection(const CTaskOrgArray* selection) {
  CHoleArray* array = selection && GetHoles() ? m_holes->GetPresentArray(selection->m_side) : nullptr;
  if (array == nullptr) return false;
  const CHole* first = nullptr;
  ForEachSelected(*selection, array->GetSize(), [&](int i) {
    if (!first) first = array->GetAt(i);
  });
  if (first == nullptr) return false;
  CHolePropertiesDialog dialog;
  dialog.m_kind = first->m_kind;
  dialog.m_direction = first->m_direction;
  dialog.m_several = true;
  if (!qor::App().RunDialog(dialog)) return false;
  ForEachSelected(*selection, array->GetSize(), [&](int i) {
    // The kind shown belongs to the first hole alone, so only the direction is written and each
    // hole keeps its own kind.
    if (CHole* hole = array->GetAt(i)) hole->m_direction = dialog.m_direction;
  });
  // One call rebuilds the markers for the whole selection, after every direction has been set.
  array->RebuildSelectionMarkers(selection, GetGameMap(), true);
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::CanConvertObstacleArrays() const { return GetGameMap() != nullptr; }

bool CQorsmithDoc::ConvertObstacleArrays(bool toEnemy) {
  if (!CanConvertObstacleArrays()) return false;
  return ConvertObstacleArraySide(toEnemy, GetGameMap());
}

// Steps the missions at most once for each second of game time, however often it is called.
// Returns 0 when there are no missions, no application or no change of second.
int CQorsmithDoc::StepFireMissionClockTest() {
  CFireMissionArray* missions = GetFireMissions();
  if (missions == nullptr || !qor::HasApp()) return 0;
  const CTimeSpan elapsed = qor::App().GetElapsedGameTime();
  // A clock set back (a new test) steps again too.
  if (elapsed.GetTotalSeconds() == m_fireMissionStepAt) return 0;
  // Stored before stepping, so a repeated call within the same second returns early. After a step
  // at 120, another call at 120 does nothing, while 121 or 0 steps.
  m_fireMissionStepAt = elapsed.GetTotalSeconds();
  return missions->StepClockTest(elapsed);
}
