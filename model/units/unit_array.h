#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/units/unit.h"

class CHierarchyArray;
class CHierarchyPlatoon;
class CQorDatabase;
class CQorGameMap;
class CTaskOrgArray;

namespace qor {
struct FireLogPoint;
class SightMemo;
class UnitsComponent;
namespace detect {
class KeptPicks;
}
}  // namespace qor

// One list of units: the friendly force or one enemy or neutral plan. A
// unit's index in it is its unit index.
class CUnitArray : public CObject, public qor::ObArray<CUnit> {
  QOR_DECLARE_SERIAL(CUnitArray)
 public:
  CUnitArray();
  // The names, the two words and a deep copy of every unit, in order.
  CUnitArray(const CUnitArray& src);
  CUnitArray& operator=(const CUnitArray&) = delete;
  ~CUnitArray() override;

  // The ".unt" file: the units, three names and two 16-bit values.
  void Serialize(CArchive& ar) override;
  // Writes the file under `name` in the data folder, a save dialog asking
  // when it is empty or cannot be written (Cancel: false); the file name
  // then is the name written.
  bool SaveAs(const std::string& name);

  // Null outside the list.
  CUnit* GetUnit(int index) const { return GetAt(index); }

  // --- the builder (unit_array_builder.cpp) ------------------------------------
  // The first unit other than the one at `skipIndex` (-99: none skipped)
  // whose name is exactly `name`; -1 when none.
  int FindUnitByName(const std::string& name, int skipIndex) const;
  // After the vehicle at `removedIndex` left the vehicle list: its units
  // take `replacementIndex` (0 when negative), rebuilt from it when `db` is
  // given, keeping name, side and position; later indexes move down by one.
  void RemapVehicleIndex(int removedIndex, int replacementIndex, CQorDatabase* db = nullptr);
  // The unit at the index replaced by a new one of the vehicle that keeps
  // the name, side and position; false outside the list or without the
  // vehicle.
  bool RebuildUnitAt(int index, int vehicleIndex, CQorDatabase* db);
  // Unit > Save As: the unit file under `name` in the data folder. A name of
  // another loaded unit list (`loadedNames`, when given) is refused unless
  // it is `currentName`: silently when given, with "This file name is
  // already used in the loaded unit list" when chosen in the dialog, which
  // then asks again. False when the user gives up.
  bool SaveAs(const std::string& name, const std::string& currentName,
              const std::vector<std::string>* loadedNames);
  // Dialog 138 on the display name and the symbol-set index; 1 on OK (both
  // written back), 0 otherwise. Defined with the builder's dialogs.
  int EditName();
  // A new unit through the Unit Data dialog, for the side; its index, -99
  // when cancelled or refused. Defined with the builder's dialogs.
  int AddUnitWithDialog(int side, CQorDatabase* db);
  // The unit chosen from the list (or at the index) edited in the Unit Data
  // dialog, rebuilt when its vehicle changed; false leaves it as it was.
  // Defined with the builder's dialogs.
  bool EditUnit(CQorDatabase* db, CHierarchyPlatoon* platoon);
  bool EditUnitAt(int index, CQorDatabase* db, CHierarchyPlatoon* platoon);

  // Every unit that no longer fits the database is built anew from its
  // vehicle record, keeping its name, place, path, side, locks and limits;
  // a line per unit goes into the report. TRUE when a line was added.
  bool RebuildInvalidUnits(int arrayIndex, CQorDatabase* db, std::string* report);

  void SetSideAll(int side);
  // The Fire Mission Log lines and records of every unit with capabilities.
  int ListFireMissionsAll(CQorGameMap* map, std::vector<std::string>& lines,
                          std::vector<qor::FireLogPoint>& records, int arrayIndex);
  void SetMarkerScaleAll(float scale);
  void ReloadGraphicsAll(CQorDatabase* db);
  void ResetAllForGame(CQorDatabase* db, CQorGameMap* map);
  // Counts the units not destroyed into *a and *b, and by vehicle into
  // perVehicle (`vehicleCount` entries; other vehicle indices are not counted).
  void CountLiveUnits(int* a, int* b, int* perVehicle, int vehicleCount) const;

  // --- passes of one unit operation over every unit, in index order ---------
  // --- detection and fire ----------------------------------------------------
  void ClearDetections();
  // Every unit of this list looks at every unit of `targets` (the list at
  // that unit-array index of the target side); the new sightings of the
  // target side are merged into `sideSightings`. One queued event is let
  // through after each observer while the clock runs. `cull` skips pairs
  // too far apart to be seen (the results are the same).
  void DetectUnits(int targetArrayIndex, CUnitArray* targets, CUnitRefArray* sideSightings, float light,
                   CQorGameMap* map, CQorDatabase* db, qor::UnitsComponent* units, const CSmokeArray* smoke,
                   int targetSide, bool cull = true);
  // Whether detection keeps what each pair's line of sight answered for the
  // next pass, walking again only the lines whose ends or ground changed
  // (on by default; the answers are the same either way). Off drops what
  // was kept; so does reading the list.
  void RememberSightLines(bool on);
  // Whether detection tests a likely blocking sample of a line before
  // walking it (on by default; the answers are the same either way).
  void HintSightLines(bool on) { m_hintSight = on; }
  // What is kept, null when nothing is.
  const qor::SightMemo* GetSightMemo() const { return m_sightMemo.get(); }
  // How many threads may walk detection's lines of sight (at most the
  // machine's cores). With more than one, the lines of a call are walked
  // over the positions as they stand when it begins, the sightings applied
  // in observer order as one thread would, and no event is let through
  // between observers: commands run after the call. 1 (the default) walks
  // them one after another, letting events through.
  void DetectWithThreads(int threads) { m_detectThreads = threads; }
  // A splashing round (a direct-fire burst at x, y) applied to every unit.
  void ApplyImpactAll(int arrayIndex, const CFireMission* impact, CQorDatabase* db, CQorGameMap* map,
                      qor::MapObstacles* obstacles, qor::HolesComponent* holes, qor::UnitsComponent* units,
                      CTimeSpan now);
  void ApplyBurstImpactAll(int arrayIndex, float x, float y, const CWeapon* weapon, CTimeSpan now,
                           CQorGameMap* map, CQorDatabase* db, qor::UnitsComponent* units,
                           qor::MapObstacles* obstacles, qor::HolesComponent* holes);

  // Each unit with its own index and this list's index.
  void UpdateHeadingAll(CQorDatabase* db, int arrayIndex);
  // Each unit with its own index.
  void StartGameAll(int arrayIndex, uint32_t clockStamp, int reserved, CQorDatabase* db,
                    std::vector<std::string>* soundNames);
  // FALSE for an index outside the list.
  bool ReplacePathAt(int index, int arrayIndex, const CNodeArray* path, CQorDatabase* db);
  // The only step of a remote player's units: their shot markers age.
  void TickRemote();
  // More than half of the units show their vehicle's alternate piece.
  bool MajorityPieceFlag(CQorDatabase* db) const;
  void ClampToMapAll(CQorGameMap* map);
  void RenumberCarrierRefsAll(int side, int arrayIndex, int removedIndex);
  // After every unit list of the sides has loaded: carrier references that
  // name no unit are dropped (`CUnit::ClearMissingCarrierRef`); the count.
  int ClearMissingCarrierRefsAll(qor::UnitsComponent* units);
  void RenumberObstacleRefsAll(int obstacleSide, int removedIndex);
  // --- drawing and hit tests (unit_array_drawing.cpp) -------------------------
  // Every unit's marker, with the symbol piece of the element of `hierarchy`
  // holding it (none without a hierarchy); `toggleBit` and `flags` as the
  // unit's drawing takes them.
  void DrawUnits(CQorGameMap* map, CQorDatabase* db, int arrayIndex, int side,
                 const CHierarchyArray* hierarchy, int toggleBit, int flags);
  void SetSymbolModeAll(bool symbols, CQorDatabase* db, int arrayIndex, int side,
                        const CHierarchyArray* hierarchy);
  void DrawPathsAll(CQorGameMap* map);
  // The marker of each unit entry of the list of this unit list (-1: any):
  // the number of entries, or the unit index of the first entry naming a
  // unit beyond the list, where drawing stops.
  int DrawTaskOrgMarkers(CQorDatabase* db, CQorGameMap* map, CTaskOrgArray* list, int arrayIndex);
  void DrawShotLinesAll(CQorGameMap* map, qor::UnitsComponent* units);
  void DrawDestroyedMarkers(int mode, float scale, CQorDatabase* db, CQorGameMap* map);
  // Marks every available unit passing one of the tests whose bit is set
  // (0x1 may load now, 0x2 may unload now, 0x4 may board the target unit,
  // 0x8 may fire `ammoName` (with its range ring), 0x20 may upload
  // ammunition, 0x40 has smoke left, 0x80 may deploy mines, 0x100 may
  // radiate) with the "Function Unit Yellow" marker. `arrayIndex` is this
  // list's index in its side.
  void DrawFunctionMarkers(int testBits, int targetUnit, int targetArray, int targetSide, CQorDatabase* db,
                           qor::UnitsComponent* units, CQorGameMap* map, int arrayIndex,
                           const std::string& ammoName);
  // The highest index whose marker holds the view point and that may fire
  // rounds of the named ammunition; -99 when none.
  int HitTestFireMission(int x, int y, int arrayIndex, const std::string& ammoName, CQorDatabase* db,
                         qor::UnitsComponent* units) const;
  // The highest index whose marker holds the view point, skipping mounted
  // and invisible units and, unless asked, destroyed ones; -99 when none.
  int HitTest(int x, int y, bool includeDestroyed) const;
  // The available units whose marker holds the view point, as a new list of
  // the owner side.
  std::unique_ptr<CTaskOrgArray> BuildTaskOrgAt(int x, int y, int ownerSide, int arrayIndex) const;
  // The available units standing within the rectangle (bounds included,
  // corners in either order), as a new list of the owner side.
  std::unique_ptr<CTaskOrgArray> BuildTaskOrgInRect(float x1, float y1, float x2, float y2, int ownerSide,
                                                    int arrayIndex) const;

  std::string m_fileName;  // the unit file it was read from
  std::string m_auxName;
  std::string m_arrayName = "Name";
  int m_arrayValue = 0;  // 16 bits, stored and kept
  int m_auxValue = 0;

 private:
  std::unique_ptr<qor::SightMemo> m_sightMemo;
  // Each observer's last pick of targets against each target list.
  std::unique_ptr<qor::detect::KeptPicks> m_keptPicks;
  bool m_rememberSight = true;
  bool m_hintSight = true;
  int m_detectThreads = 1;

  // DetectUnits over several threads.
  void DetectUnitsStaged(int threads, int targetArrayIndex, CUnitArray* targets, CUnitRefArray* sideSightings,
                         float light, CQorGameMap* map, CQorDatabase* db, qor::UnitsComponent* units,
                         const CSmokeArray* smoke, int targetSide, bool cull);
};

// Reads a unit file into `array` (a fresh one), asking for another file while
// the name does not open: 1 when read, 0 when the user gave up or the file
// could not be read (reported; the array is then left as it was).
int LoadUnitFile(CUnitArray* array, const std::string& fileName);
