#pragma once

#include <array>
#include <memory>
#include <string>

#include "common/archive.h"
#include "common/object.h"
#include "model/battlefield/obstacle.h"

class CAITerrainRoute;
class CQorGameMap;
class CTaskOrg;
class CTaskOrgArray;

// The obstacles of one side, stored in a ".fob" (friendly) or ".eob" (enemy
// or neutral) file: the object array, then the file's name. An obstacle is
// addressed by its position; selections are task organisations whose unit
// index names the obstacle.
class CObstacleArray : public CObject, public qor::ObArray<CObstacle> {
  QOR_DECLARE_SERIAL(CObstacleArray)
 public:
  CObstacleArray();
  ~CObstacleArray() override;

  void Serialize(CArchive& ar) override { SerializeItemsAndName(ar, m_name); }
  // Writes the file under `name` in the data folder, a save dialog asking
  // (default extension "fob" for the friendly side's array, else "eob")
  // when it is empty or cannot be written (Cancel: false); the array's name
  // then is the name written.
  bool SaveAs(const std::string& name, bool friendly);

  // Reads the named file from the data folder, asking for another while it
  // does not open; a file chosen in the dialog sets *side by its extension
  // (asking whether an ".eob" is enemy or neutral). 0 when the user cancels.
  // A damaged file throws qor::ArchiveError and leaves the array as it was.
  int LoadFile(int* side, CQorGameMap* map, std::string& fileName);

  // Index of the topmost obstacle (the last drawn) hit at the point; chemical
  // areas are never found. -99 when none.
  int FindObstacleAt(float x, float y, CQorGameMap* map, bool footprintOnly) const;
  // Index of the last active chemical area holding the point; -99 when none.
  int FindChemAt(float x, float y, CQorGameMap* map) const;
  // The first obstacle blocking a mover of the class at the point, skipping
  // the types of a positive mask; aircraft are never blocked.
  int FindBlockingObstacle(float x, float y, CQorGameMap* map, int moverClass, CObstacle** out,
                           bool knownOnly, int typeMask) const;

  // The nearest crossing of any obstacle of the array (CObstacle::FindCrossing).
  int FindCrossing(float x, float y, int, int, float heading, int moverClass, bool knownOnly, int side,
                   CQorGameMap* map, qor::MapObstacles* obstacles, float* outX, float* outY,
                   std::unique_ptr<CAITerrainRoute>& outRoute) const;

  // The obstacles (not chemical areas) whose position lies in the rectangle
  // of the two corners, edges included.
  std::unique_ptr<CTaskOrgArray> SelectInRect(float x1, float y1, float x2, float y2) const;
  // Moves the selected obstacles by the offset from the first point to the
  // second, kept on the map; the caller rebuilds their markers.
  void MoveSelection(const CTaskOrgArray* selection, float x1, float y1, float x2, float y2,
                     CQorGameMap* map);
  // Sets the highlight of the selected obstacles and rebuilds their
  // markers; the selection's entry count.
  int RebuildSelectionMarkers(const CTaskOrgArray* selection, CQorGameMap* map, int state);
  // The obstacle dialog for several obstacles: on OK every selected obstacle
  // takes the attitude. 1 on OK, else 0.
  int EditSelectionProperties(const CTaskOrgArray* selection, CQorGameMap* map);

  void Draw(CQorGameMap* map);
  // Blows craters and expires chemical areas by the scenario clock.
  void TimerUpdate();
  void CreateAllMarkers(CQorGameMap* map);

  // A new mine field of the side's class; returns it.
  CObstacle* AddObstacle(float x, float y, int attitude, int width, int length, int density, int, int,
                         int side, CQorGameMap* map);
  // A new chemical area of the side's class, expiring `seconds` from now.
  CChem* AddChem(float x, float y, int radius, int density, int seconds, int side, CQorGameMap* map);
  // A copy in the other family's classes (enemy or friendly), named "*.fob",
  // without contacts, lanes, fired or highlight states.
  std::unique_ptr<CObstacleArray> CloneForSide(bool enemy, CQorGameMap* map) const;
  void NoOpWithMap(CQorGameMap*) {}

  // --- the builder's list operations ----------------------------------------
  // Asks how many copies of the template to lay (1..100) and in how many rows,
  // then lays them 5 map units apart from the map's north-west corner
  // southwards, highlighted. The new selection (owner value the side), or
  // null when a number was cancelled.
  std::unique_ptr<CTaskOrgArray> AddObstaclesInRows(int side, const CObstacle* templ, CQorGameMap* map);
  // Asks, then removes the obstacles the plain entries name, in order; later
  // entries are renumbered as each goes, so they keep naming the same
  // obstacles. Entries outside the array are skipped. False on Cancel.
  bool DeleteSelected(CTaskOrgArray* selection);

  std::string m_name = "*.fob";

 private:
  // The obstacle a selection entry names; null for named hierarchy units
  // and indexes outside the array.
  CObstacle* Selected(const CTaskOrg* entry) const;
};

// The Convert commands: asks for a friendly (".fob", toEnemy) or enemy
// (".eob") obstacle file, makes its copy for the other side and saves it
// through the save dialog. The scenario's obstacles are not touched. False
// when nothing was written (cancelled, or the file is no obstacle array).
bool ConvertObstacleArraySide(bool toEnemy, CQorGameMap* map);

namespace qor {
// The obstacles component's crossing search over the sides' arrays
// (friendly, enemy, neutral; null where a side has none): the given
// obstacle first, every obstacle counting, then each array in side order,
// known obstacles only for the sides other than the asking one. 1 with the
// entry point and a new route the caller owns; else 0 with -99.0, -99.0
// and null.
int FindCrossingOfSides(const std::array<const CObstacleArray*, 3>& arrays, float x, float y, float heading,
                        int moverClass, int side, CQorGameMap* map, MapObstacles* obstacles,
                        const CObstacle* given, float* ex, float* ey, CAITerrainRoute** route);
// The obstacles component's step search over the sides' arrays (indexed as
// above): the first obstacle a mover of the class meets on the step from
// (x1, y1) to (x2, y2), the arrays asked at each point in the order enemy,
// friendly, neutral, known obstacles only for the sides other than a
// non-negative asking side; aircraft are never blocked. 1 with the obstacle
// and the first blocked point of the step; else 0 with null and -99.0, -99.0.
int FindObstacleOnStepOfSides(const std::array<const CObstacleArray*, 3>& arrays, float x1, float y1,
                              float x2, float y2, CQorGameMap* map, int moverClass, int askingSide,
                              CObstacle** found, float* hx, float* hy);
}  // namespace qor
