#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/battlefield/ai_terrain.h"

class CObstacle;
class CQorGameMap;

namespace qor {
class MapObstacles;
}

// The AI help map (".aim"), and the list of objects inside a region.
class CAITerrainArray : public CObject {
  QOR_DECLARE_SERIAL(CAITerrainArray)
 public:
  CAITerrainArray();
  // A deep copy of every element and of the list name, so that the copy
  // stores the same bytes.
  CAITerrainArray(const CAITerrainArray& other);
  ~CAITerrainArray() override;

  void Serialize(CArchive& ar) override;

  // Loads an ".aim" file from the data folder into this array, asking for
  // another file while the named one does not open. False on Cancel. A
  // damaged file throws qor::ArchiveError and leaves the array as it was.
  bool LoadFile(const std::string& name);
  // Writes the array to `path` (any folder). False when it cannot be written.
  bool StoreFile(const std::string& path) const;
  // Writes the array under `name` (empty or "*.aim": ask) through the
  // data-file writer, asking with the save dialog ("aim") while it cannot be
  // written; the name taken becomes the array's. False when cancelled.
  bool SaveAs(const std::string& name);

  // The point test: true when an object blocks the mover mask at the point;
  // `found` is the last blocking region (null for an impassable map).
  bool FindBlockingAt(float x, float y, CAITerrain** found, int moverMask) const;
  // The first point along the line, in 10-unit steps, where an object or an
  // obstacle blocks the mover. `obstacles` may be null; `obstacleSide` and
  // `obstacleParam` pass through to it.
  bool FindLineObstruction(float x1, float y1, float x2, float y2, float* hx, float* hy, CAITerrain** found,
                           int* secondFlag, qor::MapObstacles* obstacles, CQorGameMap* map, int moverMask,
                           int obstacleSide, int obstacleParam, CObstacle** obstacleFound = nullptr) const;

  // The nearest route entry within 2 km (12 km with the long search) whose
  // route runs along the heading, where a unit of the class may stand both
  // at the entry and at the route's far end.
  bool FindRouteEntry(float x, float y, float heading, int moverClass, qor::MapObstacles* obstacles,
                      int obstacleArg, CQorGameMap* map, float* ex, float* ey, CAITerrainRoute** route,
                      int* index, int* reverse, int longSearch) const;

  // Support-by-fire selections. They give the help map's own objects,
  // which stay in the help map.
  std::vector<CAITerrainSBF*> SelectSBFFacingTarget(float x, float y, float radius, float targetX,
                                                    float targetY) const;
  std::vector<CAITerrainSBF*> SelectSBFInSector(float x, float y, float fromBearing, float toBearing,
                                                float minDistance, float maxDistance) const;
  // Nearest first; of two at the same distance the later comes first.
  std::vector<CAITerrainSBF*> SelectSBFFacingDirection(float x, float y, float radius, float heading,
                                                       int bosMask) const;

  int GetSize() const { return static_cast<int>(m_items.size()); }
  CAITerrain* GetAt(int i) const;
  void Add(std::unique_ptr<CAITerrain> item) { m_items.push_back(std::move(item)); }
  void RemoveAll() { m_items.clear(); }
  // Deletes the last object; nothing when there is none.
  void RemoveLast() {
    if (!m_items.empty()) m_items.pop_back();
  }

  // Draws every object, in list order, on the map's back buffer.
  void Draw(CQorGameMap* map) const;

  // --- the builder's editing ------------------------------------------------
  // The next object after the hit cursor that holds the point: its index
  // (the new cursor), or -99 with the cursor back at -1.
  int FindNextAt(float x, float y);
  // The last object in the list that holds the point; null for none.
  CAITerrain* FindTopmostAt(float x, float y);
  // Deletes the topmost object at the point after the user's Yes; true also
  // when nothing is there, false when the user refused.
  bool DeleteObjectAt(float x, float y);
  // Deletes the first object of that exact name after the user's Yes; true
  // when one was deleted.
  bool DeleteByName(const std::string& name);
  // New... : the type chooser, then the new object's dialog; the object
  // (not yet in the list) with its colour and type id, or null on Cancel.
  std::unique_ptr<CAITerrain> CreateObject(int* color, int* typeId);
  // "Region" 1, "Route" 2, "SBF" 4; 0 for any other name.
  static int TypeIdFromName(const std::string& name);
  // Every object's drawing, in list order.
  void DrawAll(CQorGameMap* map) const { Draw(map); }
  // Takes the object out of the list; null for a bad index.
  std::unique_ptr<CAITerrain> Detach(int i);

  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  const std::vector<std::string>& GetTypeNames() const { return m_typeNames; }

 private:
  std::vector<std::unique_ptr<CAITerrain>> m_items;
  std::string m_name;
  std::vector<std::string> m_typeNames;
  int m_findCursor = -1;  // the hit test's last object, -1 for none
};
