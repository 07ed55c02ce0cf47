/*
 * Keeps an ordered list of AI terrain objects under a name, moves it to and from disk, and tells
 * whether a point or a line is blocked for a given mover. LoadFile and StoreFile both run
 * Serialize; loading fills a temporary array and moves its objects over only at the end. The line
 * test walks in fixed steps and puts each step to the point test, then to the map obstacles if it
 * was given any. List order counts, since the last blocking object decides what the point test
 * reports.
 */
#include "model/battlefield/ai_terrain_array.h"

#include <cmath>
#include <cstdio>

#include "common/app_services.h"
#include "common/data_file.h"
#include "common/geometry.h"
#include "model/battlefield/map_obstacles.h"

QOR_IMPLEMENT_SERIAL(CAITerrainArray, CObject, 1)

namespace {

// Opens a data-folder file by its stored name; null when it does not open.
std::FILE* OpenInData(const std::string& name) {
  auto path = qor::App().GetFolders().Resolve(name);
  if (!path) return nullptr;
  return std::fopen(path->c_str(), "rb");
}

}  // namespace

CAITerrainArray::CAITerrainArray() : m_typeNames{"Region", "Route", "SBF"} {}

// Null entries are copied as null, so each object keeps its index. The find cursor is not copied
// and starts at -1.
CAITerrainArray::CAITerrainArray(const CAITerrainArray& other)
    : CObject(other), m_name(other.m_name), m_typeNames{"Region", "Route", "SBF"} {
  for (const auto& item : other.m_items) m_items.push_back(item ? item->Clone() : nullptr);
}

CAITerrainArray::~CAITerrainArray() = default;

// The array keeps ownership. Null means either an index out of range or an empty entry.
CAITerrain* CAITerrainArray::GetAt(int i) const {
  return (i >= 0 && i < GetSize()) ? m_items[size_t(i)].get() : nullptr;
}

void CAITerrainArray::Serialize(CArchive& ar) {
  CArchive::ClassScope scope(ar, "CAITerrainArray");
  if (ar.IsStoring()) {
    qor::WriteObjects(ar, m_items);
    ar.String(m_name);
  } else {
    // Both parts are read into locals before a member changes, so an exception halfway leaves the
    // array as it was. The order, objects then name, must match the storing branch.
    auto items = qor::ReadObjects<CAITerrain>(ar);
    std::string name;
    ar.String(name);
    m_items = std::move(items);
    m_name = std::move(name);
  }
}

bool CAITerrainArray::LoadFile(const std::string& name) {
  std::string current = name;
  std::FILE* file = nullptr;
  auto open = [&file](const std::string& tryName) {
    file = OpenInData(tryName);
    return file != nullptr;
  };
  if (!qor::ChooseDataFile(current, "aim", open)) return false;
  CAITerrainArray loaded;
  try {
    // The archive lives only inside the try block, so it is gone before the file under it is
    // closed.
    CArchive ar(file, CArchive::load, qor::Folders::FileNameOf(current));
    loaded.Serialize(ar);
  } catch (...) {
    std::fclose(file);
    throw;
  }
  std::fclose(file);
  m_items = std::move(loaded.m_items);
  // The file name finally chosen replaces the name read from the archive.
  m_name = current;
  return true;
}

bool CAITerrainArray::StoreFile(const std::string& path) const {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = true;
  try {
    CArchive ar(file, CArchive::store, path);
    const_cast<CAITerrainArray*>(this)->Serialize(ar);
    ar.Flush();
  } catch (const qor::ArchiveError&) {
    ok = false;
  }
  // The C library may write its last buffered bytes only on closing, so a failed close counts as a
  // failed write.
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

bool CAITerrainArray::FindBlockingAt(float x, float y, CAITerrain** found, int moverMask) const {
  CAITerrain* last = nullptr;
  bool blocked = false;
  if (found) *found = nullptr;
  for (const auto& item : m_items) {
    if (!item) continue;
    int type = item->GetTypeId();
    if (type & CAITerrain::kRegion) {
      if (item->HitTest(x, y) && CAITerrain::FlagsBlockMover(item->IsImpassableAt(x, y), moverMask)) {
        blocked = true;
        last = item.get();
      }
    } else if (type & CAITerrain::kImpassibleMap) {
      if (CAITerrain::FlagsBlockMover(item->IsImpassableAt(x, y), moverMask)) {
        blocked = true;
        last = nullptr;
      }
    } else if (type == CAITerrain::kRoute) {
      // A route open to every class clears the point whatever lies under it.
      auto* route = static_cast<CAITerrainRoute*>(item.get());
      // All four low bits must be set in both the route and the mask. With a mask of 0x1 the route
      // is ignored and a region under it still blocks.
      if ((route->m_flags & 0xF) == 0xF && (moverMask & 0xF) == 0xF && route->HitTest(x, y)) return false;
    }
  }
  if (found) *found = blocked ? last : nullptr;
  return blocked;
}

bool CAITerrainArray::FindLineObstruction(float x1, float y1, float x2, float y2, float* hx, float* hy,
                                          CAITerrain** found, int* secondFlag, qor::MapObstacles* obstacles,
                                          CQorGameMap* map, int moverMask, int obstacleSide,
                                          int obstacleParam, CObstacle** obstacleFound) const {
  // The early returns leave the outputs unwritten, so a caller can rely on them only when the
  // result is true.
  if (moverMask & (4 | 8)) return false;
  float dx = x2 - x1, dy = y2 - y1;
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  if (std::fabs(dx) < 10.0f && std::fabs(dy) < 10.0f) return false;
  *hx = qor::kNotSetF;
  *hy = qor::kNotSetF;
  if (found) *found = nullptr;
  if (secondFlag) *secondFlag = 0;
  if (obstacleFound) *obstacleFound = nullptr;
  // The bearing is counted from the y axis, hence atan2(dx, dy) with the sine for x and the cosine
  // for y.
  float bearing = std::atan2(dx, dy);
  float sx = std::sin(bearing), sy = std::cos(bearing);
  // A remainder of 2.5 units or more earns another step: length 22 gives 2.95, so 2 steps; length
  // 23 gives 3.05, so 3, the last sample lying 7 units past the end. The start point itself is not
  // sampled.
  int steps = qor::TruncToInt(std::sqrt(dx * dx + dy * dy) * 0.1f + 0.75f);
  float px = x1, py = y1;
  for (int i = 0; i < steps; ++i) {
    float qx = px + 10.0f * sx, qy = py + 10.0f * sy;
    CAITerrain* blocker = nullptr;
    // Terrain at the end of the step is tested before the obstacles, so it is what gets reported
    // when both block within one step.
    if (FindBlockingAt(qx, qy, &blocker, moverMask)) {
      *hx = qx;
      *hy = qy;
      if (found) *found = blocker;
      if (secondFlag && blocker && (blocker->GetTypeId() & CAITerrain::kRegion)) {
        *secondFlag = static_cast<CAITerrainRegion*>(blocker)->m_secondFlag ? 1 : 0;
      }
      return true;
    }
    if (obstacles) {
      CObstacle* obstacle = nullptr;
      float ax = px + 5.0f * sx, ay = py + 5.0f * sy;
      if (obstacles->TestRoute(ax, ay, map, moverMask, &obstacle, obstacleSide, obstacleParam)) {
        *hx = ax;
        *hy = ay;
        if (obstacleFound) *obstacleFound = obstacle;
        return true;
      }
      float ox = qor::kNotSetF, oy = qor::kNotSetF;
      if (obstacles->TestStep(px, py, qx, qy, map, moverMask, &obstacle, &ox, &oy, obstacleSide,
                              obstacleParam)) {
        *hx = ox;
        *hy = oy;
        if (obstacleFound) *obstacleFound = obstacle;
        return true;
      }
    }
    px = qx;
    py = qy;
  }
  return false;
}
