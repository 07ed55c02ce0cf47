// The builder's file set of the obstacles component: an ".obs" list naming one
// ".fob" (friendly) or ".eob" (enemy, neutral) file per side.

#include <memory>
#include <string>

#include "model/scenario/qor_obstacles.h"
#include "model/scenario/side_file_set.h"

namespace {

const qor::SideFileSetKind kObstacleFiles = {
    "obs",
    "Obstacle Array",
    "obstacle list",
    {".fob", ".eob", ".eob"},
};

}  // namespace

qor::SideFileSet<CObstacleArray> CQorObstacles::FileSet(CQorGameMap* map) {
  return qor::SideFileSet<CObstacleArray>(
      *this, kObstacleFiles,
      [map](int* side, const std::string& name) {
        auto array = std::make_unique<CObstacleArray>();
        std::string file = name;
        if (!array->LoadFile(side, map, file)) array.reset();
        return array;
      },
      [](int side, CObstacleArray& array, const std::string& name) { return array.SaveAs(name, side == 0); });
}

void CQorObstacles::NameFileSet(const std::string& title) { FileSet(nullptr).NameFileSet(title); }

void CQorObstacles::CreateEmptySet() { FileSet(nullptr).CreateEmptySet(); }

bool CQorObstacles::OpenList(CQorGameMap* map) { return LoadList(std::string(), map); }

bool CQorObstacles::LoadList(const std::string& name, CQorGameMap* map) {
  return FileSet(map).LoadList(name);
}

bool CQorObstacles::LoadSideFileByName(int side, const std::string& name, CQorGameMap* map, bool quiet) {
  return FileSet(map).LoadSideFileByName(side, name, quiet);
}

bool CQorObstacles::LoadSideFile(int* side, CQorGameMap* map) { return FileSet(map).LoadSideFile(side); }

CObstacleArray* CQorObstacles::NewSideFile(int side, bool ask) {
  return FileSet(nullptr).NewSideFile(side, ask);
}

bool CQorObstacles::SaveSideFile(int side, bool askName) {
  return FileSet(nullptr).SaveSideFile(side, askName);
}

bool CQorObstacles::SaveAll(const std::string& listName) { return FileSet(nullptr).SaveAll(listName); }

void CQorObstacles::SetPlanName(int side, const std::string& plan) {
  FileSet(nullptr).SetPlanName(side, plan);
}

bool CQorObstacles::ClosePlan(int side, CQorGameMap* map, bool quiet) {
  return FileSet(map).ClosePlan(side, quiet);
}

bool CQorObstacles::HasContent() const {
  for (int side : {0, 1, 2}) {
    const CObstacleArray* array = GetPresentArray(side);
    if (array && array->GetSize() > 0) return true;
  }
  return false;
}
