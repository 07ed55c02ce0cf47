/*
 * Keeps the holes of each side in a slot of their own and turns requests made by side and index
 * into calls on that side's CHoleArray. ResolveHoleArrays fills the slots through LoadSideArray;
 * afterwards the look-ups and edits fetch an array with GetPresentArray and treat an absent one as
 * having no holes. An index has a meaning only together with its side, and only until a hole
 * before it is removed.
 */
#include "model/scenario/qor_holes.h"

#include "common/app_services.h"
#include "model/forces/task_org_array.h"
#include "model/units/units_component.h"

QOR_IMPLEMENT_SERIAL(CQorHoles, CObject, 1)

CQorHoles::CQorHoles() { m_ownFileName = "*.hol"; }

CQorHoles::~CQorHoles() = default;

int CQorHoles::ResolveHoleArrays(CQorGameMap* map) {
  return ResolveSides([&](int side, const std::string& name) { return LoadSideArray(side, name, map); });
}

int CQorHoles::LoadSideArray(int side, const std::string& fileName, CQorGameMap* map) {
  // The side is tested before the load, so a wrong one never leads to a file being opened.
  if (!SlotOf(side)) return 0;
  auto array = std::make_unique<CHoleArray>();
  std::string name = fileName;
  if (!array->LoadFile(&side, map, name)) return 0;
  // LoadFile was given the address of side, so the slot is chosen by the value side holds after
  // the load.
  return StoreSideArray(side, std::move(array));
}

CHoleArray* CQorHoles::GetSideArray(int side, int** presentFlag) {
  Slot* s = SlotOf(side);
  if (presentFlag) *presentFlag = s ? &s->present : nullptr;
  return s ? s->array.get() : nullptr;
}

void CQorHoles::AssignUnitsToHoles(qor::UnitsComponent* units, CQorDatabase* db) {
  if (CHoleArray* own = GetPresentArray(0)) {
    // Clearing comes before the test of units, so a call without units leaves the holes empty
    // instead of keeping the old occupants.
    own->ClearOccupancy();
    if (units) own->AssignUnits(units->GetUnitArray(0, 0), db, 0);
  }
  // The other players' units sit in their holes on their own machines.
  if (qor::HasApp() && qor::App().State().multiplayerSession) return;
  for (int side : {1, 2}) {
    CHoleArray* holes = GetPresentArray(side);
    if (!holes) continue;
    // Cleared once per side, ahead of the plan loop: clearing inside it would wipe the occupants
    // placed from the plan before.
    holes->ClearOccupancy();
    if (!units) continue;
    const int plans = units->GetUnitArrayCount(side);
    for (int plan = 0; plan < plans; ++plan) holes->AssignUnits(units->GetUnitArray(side, plan), db, plan);
  }
}

CHole* CQorHoles::GetHoleArrayItem(int index, int side) const {
  const CHoleArray* array = GetPresentArray(side);
  return array ? array->GetAt(index) : nullptr;
}

int CQorHoles::FindHoleAt(float x, float y, CQorGameMap* map, int* side) const {
  // A null side searches like -1. A side such as 5 matches none of the three, so the result is
  // kNotSet and *side keeps its 5.
  const int wanted = side ? *side : -1;
  for (int s : {1, 0, 2}) {
    if (wanted != -1 && wanted != s) continue;
    const CHoleArray* array = GetPresentArray(s);
    const int index = array ? array->FindHoleAt(x, y, map) : qor::kNotSet;
    if (index >= 0) {
      if (side) *side = s;
      return index;
    }
  }
  return qor::kNotSet;
}

int CQorHoles::MoveHole(int index, int side, float x, float y, CQorGameMap* map) {
  CHole* hole = GetHoleArrayItem(index, side);
  if (!hole) return 0;
  hole->SetPosition(x, y, map);
  return 1;
}

int CQorHoles::EditHole(int index, int side, CQorGameMap* map) {
  CHole* hole = GetHoleArrayItem(index, side);
  if (!hole) return 0;
  const int result = hole->EditProperties();
  if (result) hole->CreateMarkers(side, map, false);
  return result;
}

std::unique_ptr<CTaskOrgArray> CQorHoles::SelectHolesInRect(float x1, float y1, float x2, float y2) const {
  const CHoleArray* own = GetPresentArray(0);
  auto selection = own ? own->SelectInRect(x1, y1, x2, y2) : std::make_unique<CTaskOrgArray>();
  // The selection methods below find their array through m_side, so it is set even on an empty
  // selection.
  selection->m_side = 0;
  return selection;
}

int CQorHoles::RebuildSelectionMarkers(const CTaskOrgArray* selection, CQorGameMap* map, int state) {
  CHoleArray* array = selection ? GetPresentArray(selection->m_side) : nullptr;
  return array ? array->RebuildSelectionMarkers(selection, map, state != 0) : 0;
}

int CQorHoles::MoveSelection(const CTaskOrgArray* selection, float x1, float y1, float x2, float y2,
                             CQorGameMap* map) {
  CHoleArray* array = selection ? GetPresentArray(selection->m_side) : nullptr;
  if (!array) return 0;
  array->MoveSelection(selection, x1, y1, x2, y2, map);
  return 1;
}

int CQorHoles::EditSelection(const CTaskOrgArray* selection) {
  CHoleArray* array = selection ? GetPresentArray(selection->m_side) : nullptr;
  return array ? array->EditSelectionProperties(selection) : 0;
}

int CQorHoles::RemoveHole(int index, int side) {
  CHoleArray* array = GetPresentArray(side);
  if (!array || !array->GetAt(index)) return 0;
  array->RemoveAt(index);
  // Once hole 3 is removed, the former hole 4 answers to index 3, so the shared numbering has to
  // move down with it.
  if (qor::HasApp() && qor::App().State().multiplayerSession && GetGlobalMap()) {
    GetGlobalMap()->CloseGlobalGap(index, 0, side);
  }
  return 1;
}

void CQorHoles::DrawHoles(qor::UnitsComponent* units, CQorGameMap* map) {
  for (int side : {0, 1, 2}) {
    if (CHoleArray* array = GetPresentArray(side)) array->Draw(units, map, side);
  }
}

void CQorHoles::CreateAllMarkers(CQorGameMap* map) {
  for (int side : {0, 1, 2}) {
    if (CHoleArray* array = GetPresentArray(side)) array->CreateAllMarkers(side, map);
  }
}
