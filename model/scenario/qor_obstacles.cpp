/*
 * Finds, edits, places and draws the obstacles and chemical areas of the three sides, each side
 * having one array that is used only while present. Point searches give an index together with a
 * side, and the index means nothing without that side; it then goes to GetObstacle or GetChemArea,
 * which share one numbering but each refuse the other's kind. Selections carry their side with
 * them, and the operations on them pick the array by it. Removing an obstacle shifts the later
 * indexes, so units' references must be renumbered as well, which RemoveObstacle does not do
 * itself.
 */
#include "model/scenario/qor_obstacles.h"

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/breach.h"
#include "model/forces/task_org_array.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_cap_array.h"
#include "model/units/units_component.h"

QOR_IMPLEMENT_SERIAL(CQorObstacles, CObject, 1)

namespace {

// Point searches ask the enemy array first, so that an enemy obstacle wins
// over an own one at the same place.
constexpr int kSearchOrder[3] = {1, 0, 2};

// Every unit of the three sides' unit arrays.
template <class Visit>
void ForEachUnit(qor::UnitsComponent* units, Visit&& visit) {
  if (!units) return;
  for (int side : {0, 1, 2}) {
    const int arrays = units->GetUnitArrayCount(side);
    for (int a = 0; a < arrays; ++a) {
      const CUnitArray* list = units->GetUnitArray(side, a);
      if (!list) continue;
      for (const auto& unit : *list) {
        if (unit) visit(*unit);
      }
    }
  }
}

}  // namespace

CQorObstacles::CQorObstacles() { m_ownFileName = "*.obs"; }

CQorObstacles::~CQorObstacles() = default;

int CQorObstacles::ResolveObstacleArrays(CQorGameMap* map) {
  return ResolveSides([&](int side, const std::string& name) { return LoadSideArray(side, name, map); });
}

int CQorObstacles::LoadSideArray(int side, const std::string& fileName, CQorGameMap* map) {
  // The side is checked before anything is read, so no file is opened for a side that has no slot.
  if (!SlotOf(side)) return 0;
  auto array = std::make_unique<CObstacleArray>();
  // The dialog's answer about the kind of a picked file does not move the
  // array: the record's slot decides its side.
  int pickedSide = side;
  std::string name = fileName;
  if (!array->LoadFile(&pickedSide, map, name)) return 0;
  return StoreSideArray(side, std::move(array));
}

int CQorObstacles::TestRoute(float x, float y, CQorGameMap* map, int moverClass, CObstacle** found,
                             int moverSide, int excludedTypes) {
  if (found) *found = nullptr;
  // The first array with a blocking obstacle settles the answer, and *found comes from that array.
  for (int side : kSearchOrder) {
    const CObstacleArray* array = GetPresentArray(side);
    if (!array) continue;
    // A mover of no side (negative) counts every obstacle as its own.
    const bool otherSide = moverSide >= 0 && moverSide <= 2 && moverSide != side;
    if (array->FindBlockingObstacle(x, y, map, moverClass, found, otherSide, excludedTypes)) return 1;
  }
  return 0;
}

int CQorObstacles::TestStep(float x1, float y1, float x2, float y2, CQorGameMap* map, int moverClass,
                            CObstacle** found, float* hx, float* hy, int moverSide, int) {
  return qor::FindObstacleOnStepOfSides({GetPresentArray(0), GetPresentArray(1), GetPresentArray(2)}, x1, y1,
                                        x2, y2, map, moverClass, moverSide, found, hx, hy);
}

int CQorObstacles::FindCrossing(float x, float y, float heading, int moverClass, int side, CQorGameMap* map,
                                CObstacle* given, float* ex, float* ey, CAITerrainRoute** route) {
  // `side` is the mover's side here, not the side of an array to search.
  return FindRouteObstruction(x, y, heading, moverClass, side, map, given, ex, ey, route);
}

int CQorObstacles::FindRouteObstruction(float x, float y, float heading, int moverClass, int moverSide,
                                        CQorGameMap* map, const CObstacle* given, float* ex, float* ey,
                                        CAITerrainRoute** route) {
  *ex = *ey = qor::kNotSetF;
  *route = nullptr;
  // The route stays owned here until an answer is accepted, so the routes of dropped answers are
  // freed.
  std::unique_ptr<CAITerrainRoute> made;
  float fx = qor::kNotSetF;
  float fy = qor::kNotSetF;
  // An answer counts only with a point on the map and a route; any other
  // is dropped and the search goes on.
  auto accept = [&](int answered) {
    // The not-set value -99.0 fails the sign tests, so an answer of 1 that left the point unset is
    // refused, while 0.0 still counts as on the map.
    if (answered && made && fx >= 0.0f && fy >= 0.0f) return true;
    // Everything is cleared before the next search, so that a point from one array cannot be
    // paired with a route from another.
    made.reset();
    fx = fy = qor::kNotSetF;
    return false;
  };
  bool found = given && accept(given->FindCrossing(x, y, 0, 0, heading, moverClass, false, moverSide, map,
                                                   this, &fx, &fy, made));
  for (int side : kSearchOrder) {
    if (found) break;
    const CObstacleArray* array = GetPresentArray(side);
    if (!array) continue;
    found = accept(array->FindCrossing(x, y, 0, 0, heading, moverClass, moverSide != side, moverSide, map,
                                       this, &fx, &fy, made));
  }
  if (!found) return 0;
  *ex = fx;
  *ey = fy;
  *route = made.release();
  return 1;
}

int CQorObstacles::FindObstacleAt(float x, float y, int* side, CQorGameMap* map, int footprintOnly) {
  // *side is read as well as written, so the caller must set it: -1 searches all sides, 1 only the
  // enemy array. A null `side` also searches all of them, but the caller then does not learn whose
  // index it got. Without a hit *side keeps its value.
  const int wanted = side ? *side : -1;
  for (int s : kSearchOrder) {
    if (wanted != -1 && wanted != s) continue;
    const CObstacleArray* array = GetPresentArray(s);
    if (!array) continue;
    const int index = array->FindObstacleAt(x, y, map, footprintOnly != 0);
    if (index >= 0) {
      if (side) *side = s;
      return index;
    }
  }
  return qor::kNotSet;
}

CObstacle* CQorObstacles::GetObstacle(int index, int side) {
  const CObstacleArray* array = GetPresentArray(side);
  CObstacle* o = array ? array->GetAt(index) : nullptr;
  // Chemical areas occupy indexes in the same array, so an index from FindChemAreaAt gives null
  // here.
  return o && o->GetType() != CObstacle::kChemical ? o : nullptr;
}

CChem* CQorObstacles::GetChemArea(int index, int side) const {
  const CObstacleArray* array = GetPresentArray(side);
  CObstacle* o = array ? array->GetAt(index) : nullptr;
  // The type is tested first, and the cast still gives null if the object is not a CChem.
  return o && o->GetType() == CObstacle::kChemical ? dynamic_cast<CChem*>(o) : nullptr;
}

int CQorObstacles::FindChemAreaAt(float x, float y, int* side, CQorGameMap* map) const {
  const int wanted = side ? *side : -1;
  for (int s : kSearchOrder) {
    if (wanted != -1 && wanted != s) continue;
    const CObstacleArray* array = GetPresentArray(s);
    if (!array) continue;
    // The index counts in the side's whole array, obstacles included, and is meant for
    // GetChemArea.
    const int index = array->FindChemAt(x, y, map);
    if (index >= 0) {
      if (side) *side = s;
      return index;
    }
  }
  return qor::kNotSet;
}

std::string CQorObstacles::GetObstacleTipText(float x, float y, CQorGameMap* map) {
  // All sides are searched although only side 0 is named: an enemy obstacle at the same point is
  // found first, and the tip then stays empty.
  int side = -1;
  const int index = FindObstacleAt(x, y, &side, map, 0);
  // Only this player's own obstacles are named.
  CObstacle* o = index >= 0 && side == 0 ? GetObstacle(index, 0) : nullptr;
  if (!o) return {};
  std::string text;
  o->GetTypeName(&text);
  if (o->GetBreaches() && o->GetBreaches()->FindBreachAt(x, y) >= 0) text += " Breach Lane";
  return text;
}

int CQorObstacles::MoveObstacle(int index, int side, float x, float y, CQorGameMap* map) {
  CObstacle* o = GetObstacle(index, side);
  if (!o) return 0;
  o->MoveTo(x, y, map);
  return 1;
}

int CQorObstacles::EditObstacle(int index, int side, CQorGameMap* map) {
  CObstacle* o = GetObstacle(index, side);
  if (!o) return 0;
  const int result = o->EditProperties(false);
  // The markers are rebuilt in the obstacle's current highlight, so an edit does not change how it
  // is marked. A result of 0 leaves them alone.
  if (result) o->CreateMarkers(map, o->GetHighlight());
  return result;
}

std::unique_ptr<CTaskOrgArray> CQorObstacles::SelectObstaclesInRect(float x1, float y1, float x2,
                                                                    float y2) const {
  const CObstacleArray* own = GetPresentArray(0);
  // Without a friendly array an empty selection is made, so there is an object to take the side
  // below.
  auto selection = own ? own->SelectInRect(x1, y1, x2, y2) : std::make_unique<CTaskOrgArray>();
  // RebuildSelectionMarkers, MoveSelection and EditSelection choose their array by this side.
  selection->m_side = 0;
  return selection;
}

int CQorObstacles::RebuildSelectionMarkers(const CTaskOrgArray* selection, CQorGameMap* map, int state) {
  // A null selection is treated like an absent side: nothing happens and the result is 0.
  CObstacleArray* array = selection ? GetPresentArray(selection->m_side) : nullptr;
  return array ? array->RebuildSelectionMarkers(selection, map, state) : 0;
}

int CQorObstacles::MoveSelection(const CTaskOrgArray* selection, float x1, float y1, float x2, float y2,
                                 CQorGameMap* map) {
  CObstacleArray* array = selection ? GetPresentArray(selection->m_side) : nullptr;
  if (!array) return 0;
  array->MoveSelection(selection, x1, y1, x2, y2, map);
  // 1 says that the side's array was there, not that something in it moved.
  return 1;
}

int CQorObstacles::EditSelection(const CTaskOrgArray* selection, CQorGameMap* map) {
  CObstacleArray* array = selection ? GetPresentArray(selection->m_side) : nullptr;
  return array ? array->EditSelectionProperties(selection, map) : 0;
}

int CQorObstacles::RemoveObstacle(int index, int side, std::unique_ptr<CObstacle>* kept) {
  CObstacleArray* array = GetPresentArray(side);
  // A non-null obstacle also proves that the array exists, so Detach needs no test of its own. A
  // chemical area's index stops here with 0.
  if (!GetObstacle(index, side)) return 0;
  std::unique_ptr<CObstacle> removed = array->Detach(index);
  // With obstacle 2 gone, the former 3 is now 2, and the shared numbering has to follow or it
  // would point at the wrong obstacles. HasApp comes first because App is used right after it.
  if (qor::HasApp() && qor::App().State().multiplayerSession && GetGlobalMap()) {
    GetGlobalMap()->CloseGlobalGap(index, 0, side);
  }
  // When `kept` is null, the detached obstacle is deleted as `removed` goes out of scope.
  if (kept) *kept = std::move(removed);
  return 1;
}

int CQorObstacles::PlaceObstacleAt(int width, int length, int density, int value1, int value2, float x,
                                   float y, int attitude, int side, CQorGameMap* map, int* outIndex,
                                   int* outSide) {
  if (outIndex) *outIndex = qor::kNotSet;
  if (outSide) *outSide = qor::kNotSet;
  // Any side's obstacle at the point is accepted; `side` matters only when a new one has to be
  // made.
  int foundSide = -1;
  const int found = FindObstacleAt(x, y, &foundSide, map, 1);
  if (CObstacle* o = found >= 0 ? GetObstacle(found, foundSide) : nullptr) {
    o->Reinforce(width, length, density, attitude, value1, value2, map);
    if (outIndex) *outIndex = found;
    if (outSide) *outSide = foundSide;
    // Strengthening a friendly obstacle returns 0, just as laying a new mine field does. Callers
    // tell the two apart by *outIndex, which is -99 for the new one.
    return foundSide;
  }
  // If no array can be had for the side, nothing is placed and the result is still 0.
  if (CObstacleArray* array = EnsureSideArray(side)) {
    array->AddObstacle(x, y, attitude, width, length, density, value1, value2, side, map);
  }
  return 0;
}

void CQorObstacles::PlaceChemAreaAt(int radius, int density, int seconds, float x, float y, int side,
                                    CQorGameMap* map) {
  int foundSide = -1;
  const int found = FindChemAreaAt(x, y, &foundSide, map);
  // As with mines, an area of any side at the point takes the contamination, and `side` is used
  // only for a new one.
  if (CChem* chem = found >= 0 ? GetChemArea(found, foundSide) : nullptr) {
    chem->AddContamination(radius, density, seconds, map);
    return;
  }
  if (CObstacleArray* array = EnsureSideArray(side))
    array->AddChem(x, y, radius, density, seconds, side, map);
}

void CQorObstacles::DrawFriendlyObstacles(CQorGameMap* map) {
  if (CObstacleArray* array = GetPresentArray(0)) array->Draw(map);
}

void CQorObstacles::DrawOtherObstacles(CQorGameMap* map) {
  for (int side : {1, 2}) {
    if (CObstacleArray* array = GetPresentArray(side)) array->Draw(map);
  }
}

void CQorObstacles::StepObstacles() {
  for (int side : {0, 1, 2}) {
    if (CObstacleArray* array = GetPresentArray(side)) array->TimerUpdate();
  }
}

void CQorObstacles::CreateAllMarkers(CQorGameMap* map) {
  for (int side : {0, 1, 2}) {
    if (CObstacleArray* array = GetPresentArray(side)) array->CreateAllMarkers(map);
  }
}

void CQorObstacles::ValidateObstacleRefs(qor::UnitsComponent* units) {
  // References are checked against the arrays as they stand, so the obstacles must be loaded
  // before this runs.
  ForEachUnit(units, [this](CUnit& unit) { unit.m_capabilities->ValidateObstacleRefs(this); });
}

void CQorObstacles::RenumberObstacleRefs(qor::UnitsComponent* units, int side, int removedIndex) {
  // Units of all sides are visited, whichever side lost the obstacle. After index 2 of a side is
  // removed, its obstacle 5 is found at 4, while references to other sides' arrays still hold.
  ForEachUnit(units, [&](CUnit& unit) { unit.RenumberObstacleRefs(side, removedIndex); });
}
