#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/object.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/holes_component.h"
#include "model/scenario/side_arrays.h"
#include "model/units/sync_records.h"

class CArchive;

namespace qor {
template <class Array>
class SideFileSet;
}  // namespace qor
class CQorGameMap;
class CTaskOrgArray;

// The scenario document's holes component: the dug positions of the
// friendly (0), enemy (1) and neutral (2) sides, read from the ".hoa" files
// its record names, with the numbering of holes passed between players.
class CQorHoles : public CObject, public qor::SideArrays<CHoleArray>, public qor::HolesComponent {
  QOR_DECLARE_SERIAL(CQorHoles)
 public:
  CQorHoles();
  ~CQorHoles() override;
  CQorHoles(const CQorHoles&) = delete;
  CQorHoles& operator=(const CQorHoles&) = delete;

  // The record: own, neutral, enemy and friendly file names. Nothing is
  // loaded by reading it; the presence flags stay as they were.
  void Serialize(CArchive& ar) override { SerializeFileNames(ar); }

  // --- the builder's file set (qor_holes_file_set.cpp) ------------------------------
  // Names the list title + ".hol" and each present side's array after the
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
  // A file the user picks for side *side, asking before it replaces one.
  bool LoadSideFile(int* side, CQorGameMap* map);
  // An empty array in the slot, asking first when one is loaded (the
  // friendly one only with `ask`); null when refused.
  CHoleArray* NewSideFile(int side, bool ask);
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
  // skipped. 0 at the first array that does not load (a damaged file
  // throws qor::ArchiveError), else 1.
  int ResolveHoleArrays(CQorGameMap* map);
  // Reads a ".hoa" file into a new array that replaces the side's (the user
  // may pick another file when the named one does not open); the record
  // then names the file read. 0 on Cancel or for another side than 0, 1
  // and 2, and the side's slot is left as it was.
  int LoadSideArray(int side, const std::string& fileName, CQorGameMap* map);

  // --- qor::HolesComponent --------------------------------------------------
  // The side's array while present; null otherwise.
  CHoleArray* GetSideArray(int side) override { return GetPresentArray(side); }
  void AssignUnitsToHoles(qor::UnitsComponent* units, CQorDatabase* db) override;

  // The side's array as stored, whether or not its flag is set, with the
  // flag's address; null (and no flag) for another side.
  CHoleArray* GetSideArray(int side, int** presentFlag);

  // --- look-ups and edits (side 0, 1 or 2) ----------------------------------
  CHole* GetHoleArrayItem(int index, int side) const;
  // The hole at the point, searching the enemy, friendly, then neutral
  // array (only *side unless it is -1); the side found is written back.
  // -99 when none.
  int FindHoleAt(float x, float y, CQorGameMap* map, int* side) const;
  // Moves the hole to the point, kept on the map; its occupant stays until
  // the next occupancy step. 1, or 0.
  int MoveHole(int index, int side, float x, float y, CQorGameMap* map);
  // The Hole Properties dialog; on OK the hole's markers are rebuilt for
  // its side. The dialog's result, 0 without a hole.
  int EditHole(int index, int side, CQorGameMap* map);
  // A new selection (side 0) of the friendly holes in the rectangle; empty
  // when there are none.
  std::unique_ptr<CTaskOrgArray> SelectHolesInRect(float x1, float y1, float x2, float y2) const;
  // These act on the array of the selection's side.
  int RebuildSelectionMarkers(const CTaskOrgArray* selection, CQorGameMap* map, int state);
  int MoveSelection(const CTaskOrgArray* selection, float x1, float y1, float x2, float y2, CQorGameMap* map);
  int EditSelection(const CTaskOrgArray* selection);
  // Takes the hole out of its array and deletes it; in a multiplayer game
  // the numbering closes the gap. 1, or 0.
  int RemoveHole(int index, int side);

  // --- the builder's item editing (qor_holes_builder.cpp) -----------------------
  // A new hole for the side, edited in its properties dialog and appended;
  // the side's array is made quietly when absent and removed again when the
  // dialog is cancelled. The new index, or -99 (nothing changed).
  int AddHole(int side, CQorGameMap* map);
  // "Are you sure you want to delete these holes?", then the selected holes
  // of the selection's side leave their array. 1 when deleted; 0 on Cancel,
  // for another side or a selection naming no hole (nothing changed).
  int DeleteHoleSelection(const CTaskOrgArray* selection);

  // --- drawing ------------------------------------------------------------------
  // The friendly, enemy, then neutral holes: every own hole; another side's
  // only while the unit dug into it is among the units this player has
  // sighted.
  void DrawHoles(qor::UnitsComponent* units, CQorGameMap* map);
  void CreateAllMarkers(CQorGameMap* map);

  // The saved-game part: the record, three 16-bit presence flags for sides
  // 0, 1, 2, then each present array in place.
  void SerializeHoleArrays(CArchive& ar) { SerializeSavedArrays(ar); }

  // --- multiplayer -------------------------------------------------------------
  // Appends every hole of `source` to the target side's array (made when
  // missing), its global map entry (found by (i, any, sourceOwner) on its
  // global or local key) following it. `source` is left empty.
  void MoveToSide(int targetSide, CHoleArray* source, int sourceOwner, bool byGlobal);
  // Arranges the scenario's holes for this player's session: side 0 holds
  // this player's own, side 1 the other team's; neutral holes join this
  // player's side; a player who neither hosts nor sets up the session
  // starts with his side's holes in the neutral slot.
  void PrepareForSession(CQorGameMap* map);
  // The friendly holes' list to the other players.
  void SendHoleList();
  // A received hole list; the number of holes changed.
  int ApplyHoleList(const uint8_t* bytes, size_t length, CQorGameMap* map, int senderSide);
  // Hands the selected friendly holes to the player of that number: the
  // list first, then the pass, then they leave this player's side 0 for the
  // neutral slot. 0 outside a session, without a selection or player, or
  // when nothing could be sent.
  int PassHolesToPlayer(int playerNumber, const CTaskOrgArray* selection, CQorGameMap* map);
  void HolesPassedAway(const CTaskOrgArray* selection, CQorGameMap* map);
  // A received pass (type 22): its holes join this player's side 0.
  bool ApplyPassRecord(const uint8_t* bytes, size_t length, CQorGameMap* map);
  // Takes over the holes the entries name by their shared identity into side
  // 0 (side 2 with toNeutral) as copies and removes the originals; as
  // CQorObstacles::ReceiveObstacles.
  void ReceiveHoles(const std::string& playerName, std::vector<qor::SharedId>& entries, bool toNeutral,
                    CQorGameMap* map);

 private:
  // The builder's file-set steps over this component's slots.
  qor::SideFileSet<CHoleArray> FileSet(CQorGameMap* map);
};
