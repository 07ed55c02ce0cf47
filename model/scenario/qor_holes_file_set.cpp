// The builder's file set of the holes component: a ".hol" list naming one
// ".hoa" file per side.

#include <memory>
#include <string>

#include "model/scenario/qor_holes.h"
#include "model/scenario/side_file_set.h"

namespace {

// The three sides use the same file ending, so the ending of a file does not tell whose holes it
// holds.
const qor::SideFileSetKind kHoleFiles = {
    "hol",
    "Hole Array",
    "hole list",
    {".hoa", ".hoa", ".hoa"},
};

}  // namespace

// A new SideFileSet is made for each call, so whatever must last between two calls has to be kept
// in this component's slots. The two lambdas are how the set reads and writes a CHoleArray.
qor::SideFileSet<CHoleArray> CQorHoles::FileSet(CQorGameMap* map) {
  return qor::SideFileSet<CHoleArray>(
      *this, kHoleFiles,
      [map](int* side, const std::string& name) {
        auto array = std::make_unique<CHoleArray>();
        std::string file = name;
        // A failed load is turned into a null pointer, so a partly filled array is not handed on.
        if (!array->LoadFile(side, map, file)) array.reset();
        return array;
      },
      [](int, CHoleArray& array, const std::string& name) { return array.SaveAs(name); });
}

// With a null map the loader above would pass null to LoadFile; a step that comes to read a file
// needs a map parameter, as LoadList has.
void CQorHoles::NameFileSet(const std::string& title) { FileSet(nullptr).NameFileSet(title); }

void CQorHoles::CreateEmptySet() { FileSet(nullptr).CreateEmptySet(); }

bool CQorHoles::OpenList(CQorGameMap* map) { return LoadList(std::string(), map); }

bool CQorHoles::LoadList(const std::string& name, CQorGameMap* map) { return FileSet(map).LoadList(name); }

bool CQorHoles::LoadSideFileByName(int side, const std::string& name, CQorGameMap* map, bool quiet) {
  return FileSet(map).LoadSideFileByName(side, name, quiet);
}

bool CQorHoles::LoadSideFile(int* side, CQorGameMap* map) { return FileSet(map).LoadSideFile(side); }

CHoleArray* CQorHoles::NewSideFile(int side, bool ask) { return FileSet(nullptr).NewSideFile(side, ask); }

bool CQorHoles::SaveSideFile(int side, bool askName) { return FileSet(nullptr).SaveSideFile(side, askName); }

bool CQorHoles::SaveAll(const std::string& listName) { return FileSet(nullptr).SaveAll(listName); }

void CQorHoles::SetPlanName(int side, const std::string& plan) { FileSet(nullptr).SetPlanName(side, plan); }

bool CQorHoles::ClosePlan(int side, CQorGameMap* map, bool quiet) {
  return FileSet(map).ClosePlan(side, quiet);
}

bool CQorHoles::HasContent() const {
  for (int side : {0, 1, 2}) {
    const CHoleArray* array = GetPresentArray(side);
    // Presence alone is not enough: after CreateEmptySet all three arrays are present, yet there
    // is no content.
    if (array && array->GetSize() > 0) return true;
  }
  return false;
}
