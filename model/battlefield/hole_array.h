#pragma once

#include <memory>
#include <string>

#include "common/archive.h"
#include "common/object.h"
#include "model/battlefield/hole.h"

class CQorDatabase;
class CQorGameMap;
class CTaskOrgArray;
class CUnitArray;

namespace qor {
class UnitsComponent;
}

// One side's holes (".hoa"); a list never saved is named "*.fho".
// Selections name holes by their index as the unit index of plain entries.
class CHoleArray : public CObject, public qor::ObArray<CHole> {
  QOR_DECLARE_SERIAL(CHoleArray)
 public:
  CHoleArray() = default;
  // The name and a copy of every hole.
  CHoleArray(const CHoleArray& other);
  CHoleArray& operator=(const CHoleArray&) = delete;
  ~CHoleArray() override;

  // The holes, then the name. Loading replaces both only when both were read.
  void Serialize(CArchive& ar) override;
  // Writes the file under `name` in the data folder, a save dialog asking
  // when it is empty or cannot be written (Cancel: false); the file name
  // then is the name written.
  bool SaveAs(const std::string& name);

  // Loads a ".hoa" file from the data folder, asking for another while the
  // named one does not open; false on Cancel. `fileName` becomes the name
  // opened. Holes beyond the map's east or north edge are put on it, and
  // their markers are made for `*side`. A damaged file throws
  // qor::ArchiveError and leaves the list as it was.
  bool LoadFile(const int* side, CQorGameMap* map, std::string& fileName);

  // The index of the hole at a map position (within 13 view pixels, or on a
  // marker's picture), the last first; -99 when none.
  int FindHoleAt(float x, float y, CQorGameMap* map) const;
  // The nearest hole of the kind within `maxDistance` facing within 60
  // degrees of the heading, occupied or not; of equal distances the later.
  // -99 when none or without a map.
  int FindNearestHole(float x, float y, float heading, float maxDistance, bool dismount,
                      const CQorGameMap* map) const;

  // Side 0 draws every hole; sides 1 and 2 only the holes whose occupant the
  // side's contact list holds.
  void Draw(qor::UnitsComponent* units, CQorGameMap* map, int side);

  // A new list of the holes inside the rectangle (corners in either order,
  // edges included).
  std::unique_ptr<CTaskOrgArray> SelectInRect(float x1, float y1, float x2, float y2) const;
  // Moves the selected holes by (x2 - x1, y2 - y1), kept on the map; the
  // caller rebuilds their markers.
  void MoveSelection(const CTaskOrgArray* selection, float x1, float y1, float x2, float y2,
                     CQorGameMap* map);
  // Remakes the selected holes' markers in the selection's side colour;
  // answers the selection's entry count.
  int RebuildSelectionMarkers(const CTaskOrgArray* selection, CQorGameMap* map, bool highlighted);
  // The "Hole Properties" dialog for the selection, its first entry shown;
  // on OK every selected hole takes the direction. 1 on OK, else 0.
  int EditSelectionProperties(const CTaskOrgArray* selection);
  void CreateAllMarkers(int side, CQorGameMap* map);

  // Marks every hole unoccupied.
  void ClearOccupancy();
  // Seats the side's units in the holes after they moved: every unit leaves
  // its hole (one dug in turns back to its path or field of fire first);
  // then each hole in order takes the first unit of the list that is halted
  // at a stop, neither aboard nor boarding a carrier, not an aircraft,
  // within 8 map units on both axes and of the hole's kind (dismount teams
  // only dismount holes). A unit takes one hole in a pass. The unit digs in
  // facing the hole's direction.
  void AssignUnits(CUnitArray* units, CQorDatabase* db, int unitArrayIndex);

  // --- the builder's list operations ----------------------------------------
  // Asks how many copies of the template to lay (1..100) and in how many rows,
  // then lays them 35 map units apart from the map's north-west corner
  // southwards, highlighted in the side's colours. The new selection (owner
  // value the side), or null when a number was cancelled.
  std::unique_ptr<CTaskOrgArray> AddHolesInRows(int side, const CHole* templ, CQorGameMap* map);
  // Asks, then removes the holes the plain entries name, in order, later
  // entries renumbered as each goes; entries outside the array are skipped.
  // False on Cancel.
  bool DeleteSelected(CTaskOrgArray* selection);
  // Draws every hole, whatever the side (the builder shows them all).
  void DrawAll(CQorGameMap* map, int side);
  // Every hole kept on the map's far edges.
  void ClampToMap(CQorGameMap* map);

  std::string m_name = "*.fho";

 private:
  // The hole a selection entry names, or null.
  CHole* Selected(const CTaskOrgArray* selection, int entry) const;
};
