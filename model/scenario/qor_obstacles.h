#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/object.h"
#include "model/battlefield/map_obstacles.h"
#include "model/battlefield/obstacle_array.h"
#include "model/scenario/side_arrays.h"
#include "model/units/sync_records.h"

class CArchive;

namespace qor {
template <class Array>
class SideFileSet;
}  // namespace qor
class CQorGameMap;
class CSmokeArray;
class CTaskOrgArray;

namespace qor {
class UnitsComponent;
}

// The scenario document's obstacles component: the obstacle arrays of the
// friendly (0), enemy (1) and neutral (2) sides, read from the files its
// record names, with the numbering of obstacles passed between players.
//
// Chemical areas live in the same arrays; obstacle look-ups, edits and
// placements skip them and they have operations of their own. The enemy and
// neutral arrays hold the enemy kinds, which carry contact lists.
class CQorObstacles : public CObject, public qor::SideArrays<CObstacleArray>, public qor::MapObstacles {
  QOR_DECLARE_SERIAL(CQorObstacles)
 public:
  CQorObstacles();
  ~CQorObstacles() override;
  CQorObstacles(const CQorObstacles&) = delete;
  CQorObstacles& operator=(const CQorObstacles&) = delete;

  // The record: own, neutral, enemy and friendly file names. Nothing is
  // loaded by reading it; the presence flags stay as they were.
  void Serialize(CArchive& ar) override { SerializeFileNames(ar); }

  // --- the builder's file set (qor_obstacles_file_set.cpp) ------------------------------
  // Names the list title + ".obs" and each present side's array after the
  // title (a side whose battle plan is open keeps its names).
  void NameFileSet(const std::string& title);
  // Three empty arrays, all present.
  void CreateEmptySet();
  // A list file picked in an open dialog, then as LoadList; false on Cancel.
  bool OpenList(CQorGameMap* map);
  // Reads the list record (a dialog asking while the name does not open)
  // and loads the arrays it names, enemy, friendly, neutral. False on
  // Cancel, for a damaged record (reported; nothing changes) and at the
  // first array that does not load.
  bool LoadList(const std::string& name, CQorGameMap* map);
  // A side's file into its slot, asking before an array there is replaced
  // (the friendly one always, the others unless `quiet`).
  bool LoadSideFileByName(int side, const std::string& name, CQorGameMap* map, bool quiet);
  // A file the user picks for side *side (the
  // open step may say another side: *side then names it), asking before it replaces one.
  bool LoadSideFile(int* side, CQorGameMap* map);
  // An empty array in the slot, asking first when one is loaded (the
  // friendly one only with `ask`); null when refused.
  CObstacleArray* NewSideFile(int side, bool ask);
  // The side's array under its own name (asking for one with `askName`).
  bool SaveSideFile(int side, bool askName);
  // Every present array, then the list record under `listName`; false at
  // the first that was not written (nothing more is written).
  bool SaveAll(const std::string& listName);
  // Battle plans: the open plan's array takes the plan's name; closing the
  // plan (saving it first unless `quiet`) brings the scenario's own array
  // back by its stored name (false when it has none).
  void SetPlanName(int side, const std::string& plan);
  bool ClosePlan(int side, CQorGameMap* map, bool quiet);
  // Whether any present array holds an item.
  bool HasContent() const;

  // --- opening a scenario -------------------------------------------------
  // Loads the named arrays, enemy, friendly, then neutral; empty names are
  // skipped. 0 at the first array that does not load (the loaders report
  // their own failures; a damaged file throws qor::ArchiveError), else 1.
  int ResolveObstacleArrays(CQorGameMap* map);
  // Reads a ".fob" or ".eob" file into a new array that replaces the side's
  // (the user may pick another file when the named one does not open); the
  // record then names the file read. 0 on Cancel or for another side than
  // 0, 1 and 2, and the side's slot is left as it was.
  int LoadSideArray(int side, const std::string& fileName, CQorGameMap* map);
  // The side's array while present, or null.
  CObstacleArray* GetSideArray(int side) const { return GetPresentArray(side); }

  // --- qor::MapObstacles ----------------------------------------------------
  int TestRoute(float x, float y, CQorGameMap* map, int moverClass, CObstacle** found, int moverSide,
                int excludedTypes) override;
  int TestStep(float x1, float y1, float x2, float y2, CQorGameMap* map, int moverClass, CObstacle** found,
               float* hx, float* hy, int moverSide, int excludedTypes) override;
  int FindCrossing(float x, float y, float heading, int moverClass, int side, CQorGameMap* map,
                   CObstacle* given, float* ex, float* ey, CAITerrainRoute** route) override;
  int FindObstacleAt(float x, float y, int* side, CQorGameMap* map, int footprintOnly) override;
  CObstacle* GetObstacle(int index, int side) override;
  int FindChemicalAreaAt(float x, float y, int* side, CQorGameMap* map) override {
    return FindChemAreaAt(x, y, side, map);
  }
  CChem* GetChemicalArea(int index, int side) override { return GetChemArea(index, side); }
  const CGlobalMap* GetObstacleIds() override { return GetGlobalMap(); }

  // --- look-ups -------------------------------------------------------------
  // The chemical area at that index of the side's array; null for any
  // other obstacle.
  CChem* GetChemArea(int index, int side) const;
  // The last active chemical area holding the point, searching the enemy,
  // friendly, then neutral array (only *side unless it is -1); the side
  // found is written back. -99 when none.
  int FindChemAreaAt(float x, float y, int* side, CQorGameMap* map) const;
  // The way past the obstacles for a unit at (x, y) heading on: `given`
  // first, then the enemy, friendly and neutral arrays, those of another
  // side than the mover's by their known parts only. An answer without a
  // point on the map is passed over. 1 with the entry point and a new route
  // the caller owns; else 0 with -99.0, -99.0 and null.
  int FindRouteObstruction(float x, float y, float heading, int moverClass, int moverSide, CQorGameMap* map,
                           const CObstacle* given, float* ex, float* ey, CAITerrainRoute** route);
  // The data tip at the point: the type name of a friendly obstacle there,
  // with " Breach Lane" on one of its lanes; empty over enemy and neutral
  // obstacles, chemical areas and open ground.
  std::string GetObstacleTipText(float x, float y, CQorGameMap* map);

  // --- edits (side 0, 1 or 2; chemical areas are left alone) ---------------
  // Moves the obstacle to the point (its lanes and contacts go); 1, or 0.
  int MoveObstacle(int index, int side, float x, float y, CQorGameMap* map);
  // The obstacle's properties dialog on its own values; on OK its markers
  // are rebuilt. The dialog's result, 0 without an obstacle.
  int EditObstacle(int index, int side, CQorGameMap* map);
  // A new selection (side 0) of the friendly obstacles in the rectangle;
  // empty when there are none.
  std::unique_ptr<CTaskOrgArray> SelectObstaclesInRect(float x1, float y1, float x2, float y2) const;
  // These act on the array of the selection's side.
  int RebuildSelectionMarkers(const CTaskOrgArray* selection, CQorGameMap* map, int state);
  int MoveSelection(const CTaskOrgArray* selection, float x1, float y1, float x2, float y2, CQorGameMap* map);
  int EditSelection(const CTaskOrgArray* selection, CQorGameMap* map);
  // Takes the obstacle out of its array, into *kept when given, else
  // deleted; in a multiplayer game the numbering closes the gap. 1, or 0.
  int RemoveObstacle(int index, int side, std::unique_ptr<CObstacle>* kept = nullptr);

  // --- the builder's item editing (qor_obstacles_builder.cpp) --------------------
  // A new obstacle for the side (of the enemy kind for sides 1 and 2),
  // edited in its properties dialog, its markers made and appended; the
  // side's array is made quietly when absent and removed again when the
  // dialog is cancelled. The new index, or -99 (nothing changed).
  int AddObstacle(int side, CQorGameMap* map);
  // "Are you sure you want to delete these obstacles?", then the selected
  // obstacles of the selection's side leave their array (chemical areas
  // stay); the units follow the renumbering. 1 when deleted; 0 on Cancel
  // or when the selection names none.
  int DeleteObstacleSelection(const CTaskOrgArray* selection, qor::UnitsComponent* units);
  // Every present array draws, in the order friendly, enemy, neutral.
  void DrawAllObstacles(CQorGameMap* map);

  // --- units' references to obstacles ---------------------------------------
  // Every unit of every side forgets the obstacles and lanes it worked on
  // that no longer exist (after a saved game or a scenario was read).
  void ValidateObstacleRefs(qor::UnitsComponent* units);
  // Every unit of every side follows the removal of the obstacle at that
  // index of the side's array.
  static void RenumberObstacleRefs(qor::UnitsComponent* units, int side, int removedIndex);

  // --- placement during play -------------------------------------------------
  // Mines laid at the point: an obstacle of any side there (not a chemical
  // area) takes them (it becomes a mine field) and its index and side are
  // written out, and its side is returned. Otherwise the side's array
  // (made when missing) gets a new mine field, of the enemy kind for sides
  // 1 and 2, and 0 is returned with the outputs -99.
  int PlaceObstacleAt(int width, int length, int density, int value1, int value2, float x, float y,
                      int attitude, int side, CQorGameMap* map, int* outIndex, int* outSide);
  // Contamination at the point: an active chemical area of any side there
  // is strengthened; otherwise the side's array (made when missing) gets a
  // new one, of the enemy kind for sides 1 and 2.
  void PlaceChemAreaAt(int radius, int density, int seconds, float x, float y, int side, CQorGameMap* map);

  // --- drawing and stepping --------------------------------------------------
  void DrawFriendlyObstacles(CQorGameMap* map);
  // The enemy, then the neutral obstacles.
  void DrawOtherObstacles(CQorGameMap* map);
  // Every obstacle of sides 0, 1, 2 by the scenario clock (craters blow,
  // chemical areas expire); first in the document's step.
  void StepObstacles();
  void CreateAllMarkers(CQorGameMap* map);

  // The saved-game part: the record, three 16-bit presence flags for sides
  // 0, 1, 2, then each present array in place.
  void SerializeObstacleArrays(CArchive& ar) { SerializeSavedArrays(ar); }

  // --- multiplayer -------------------------------------------------------------
  // Appends every obstacle of `source` but its chemical areas (which are
  // dropped) to the target side's array (made when missing); the global
  // map's entry of each, found by (i, any, sourceOwner) on its global or
  // local key, follows it. `source` is left empty.
  void MoveToSide(int targetSide, CObstacleArray* source, int sourceOwner, bool byGlobal);
  // Arranges the scenario's obstacles for this player's session: side 0
  // always holds this player's own obstacles (of the friendly kinds), side
  // 1 the other team's; neutral obstacles join the side of the team they
  // were made for; a player who neither hosts the session nor sets it up
  // starts with his own obstacles in the neutral slot, until some are
  // passed to him.
  void PrepareForSession(CQorGameMap* map);
  // The friendly obstacles' list to the other players (when the clock first
  // starts, and before a pass).
  void SendObstacleList();
  // Received payloads; each is checked whole before it changes anything.
  // The number of obstacles changed, or why a record did not apply (kNone
  // when it did).
  int ApplyObstacleList(const uint8_t* bytes, size_t length, CQorGameMap* map, int senderSide);
  qor::PeerRefusal ApplyBreachRecord(const uint8_t* bytes, size_t length, CQorGameMap* map);
  // A smoke or illumination cloud joins `smoke`; a laid obstacle is placed
  // here, on the side the sender's team gives, which must be `senderSide`.
  qor::PeerRefusal ApplySmokeRecord(const uint8_t* bytes, size_t length, CSmokeArray* smoke, CQorGameMap* map,
                                    int senderSide);
  // Hands the selected friendly obstacles to the player of that number:
  // the list first, then the pass, then they leave this player's side 0
  // for the neutral slot. 0 outside a session, without a selection or
  // player, or when nothing could be sent.
  int PassObstaclesToPlayer(int playerNumber, const CTaskOrgArray* selection, CQorGameMap* map);
  // The selected friendly obstacles go to the neutral slot as passed away.
  void ObstaclesPassedAway(const CTaskOrgArray* selection, CQorGameMap* map);
  // A received pass (type 21): its obstacles join this player's side 0.
  bool ApplyPassRecord(const uint8_t* bytes, size_t length, CQorGameMap* map);
  // Takes over the obstacles the entries name by their shared identity into
  // side 0 (side 2 with toNeutral), as friendly (enemy) copies, and removes
  // the originals. Without toNeutral the player is told who passed them.
  // Entries that name nothing, or an obstacle already in the target side,
  // are dropped; the rest are rewritten to the originals' places.
  void ReceiveObstacles(const std::string& playerName, std::vector<qor::SharedId>& entries, bool toNeutral,
                        CQorGameMap* map);

 private:
  // The builder's file-set steps over this component's slots.
  qor::SideFileSet<CObstacleArray> FileSet(CQorGameMap* map);
};
