// The builder's list files fed through its load-by-name path: the record
// read, then every file it names (a few valid ones wait in the data
// folder), then the loaded component used.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "fuzz/fuzz_support.h"
#include "model/battlefield/graphic_array.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/formation_template.h"
#include "model/orders/order.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/archive_bytes.h"

namespace qor::fuzz {

namespace {

// Stores the object's record under the given name, so that a list naming the file finds bytes made
// by the class's own storing code.
template <class T>
void PlaceObject(const char* name, T& object) {
  const std::vector<uint8_t> bytes = testing::StoreRecord(object);
  Place(name, bytes.data(), bytes.size());
}

// The builder's application with the files a list may name: "s.unt",
// "s.hra", "s.frm", "s.sop", "s.hoa", "s.fob", "s.eob", "s.msn", "s.ord" and
// "s.gra".
testing::FakeApp& BuilderApplication() {
  testing::FakeApp& app = Application();
  // The lambda runs on the first call only, so the ten files are stored once per process and not
  // again for every input.
  static const bool placed = [] {
    CUnitArray units;
    // One default unit, so that a list naming "s.unt" has a unit to work on rather than an empty
    // array.
    units.Add(std::make_unique<CUnit>());
    PlaceObject("s.unt", units);
    CHierarchyArray hierarchy;
    PlaceObject("s.hra", hierarchy);
    CFormationTemplateArray templates;
    PlaceObject("s.frm", templates);
    CUnitOrderArray sop;
    PlaceObject("s.sop", sop);
    CHoleArray holes;
    PlaceObject("s.hoa", holes);
    CObstacleArray obstacles;
    PlaceObject("s.fob", obstacles);
    PlaceObject("s.eob", obstacles);
    CMission mission;
    PlaceObject("s.msn", mission);
    COrder order;
    PlaceObject("s.ord", order);
    CGraphicArray graphics;
    PlaceObject("s.gra", graphics);
    return true;
  }();
  (void)placed;
  // Set outside the once-only block, so the flag holds for this input even if something cleared it
  // since the last one.
  app.State().builder = true;
  return app;
}

// What the component holds stores a record that reads back the same.
template <class T>
void RecordReadsBack(T& component) {
  // The records are compared as bytes, not the objects member by member: a field that is stored
  // but read back differently shows up as a difference, and abort ends the run on it.
  const std::vector<uint8_t> first = testing::StoreRecord(component);
  T again;
  testing::LoadRecord(again, first);
  if (testing::StoreRecord(again) != first) std::abort();
}

}  // namespace

// The calls between loading and the record check run even when the list was refused, so a failed
// load must still leave a component they can work on. The record check itself is made only after a
// successful load, unlike in the other list targets here.
int BuilderUnitList(const uint8_t* data, size_t size) {
  BuilderApplication();
  Place("fuzz.unl", data, size);
  CQorUnits units;
  const bool loaded = units.LoadUnitList("fuzz.unl");
  (void)units.GetCommonDatabaseName();
  std::vector<std::string> names;
  units.ListHierarchyNames(&names);
  // Comes before the record check, so the bytes compared are those of the component as this call
  // leaves it.
  units.NameFileSet("fz");
  if (loaded) RecordReadsBack(units);
  return 0;
}

// The result of the load is ignored on purpose of the check below: whatever a refused or half-read
// list leaves in the component must still store and read back the same.
int BuilderHoleList(const uint8_t* data, size_t size) {
  BuilderApplication();
  Place("fuzz.hol", data, size);
  CQorHoles holes;
  (void)holes.LoadList("fuzz.hol", nullptr);
  (void)holes.HasContent();
  holes.NameFileSet("fz");
  RecordReadsBack(holes);
  return 0;
}

int BuilderObstacleList(const uint8_t* data, size_t size) {
  BuilderApplication();
  Place("fuzz.obs", data, size);
  CQorObstacles obstacles;
  (void)obstacles.LoadList("fuzz.obs", nullptr);
  (void)obstacles.HasContent();
  obstacles.NameFileSet("fz");
  RecordReadsBack(obstacles);
  return 0;
}

// A battle plan is asked for on top of whatever was loaded, before the file set is named, so the
// record check covers the component after both changes and not just as it was read.
int BuilderMissionList(const uint8_t* data, size_t size) {
  BuilderApplication();
  Place("fuzz.ams", data, size);
  CQorMissions missions;
  (void)missions.LoadList("fuzz.ams");
  (void)missions.HasPlans(1);
  (void)missions.AddBattlePlan(2, "fz");
  missions.NameFileSet("fz", "Fuzz");
  RecordReadsBack(missions);
  return 0;
}

// Follows the same path as the mission list: place, load by name, query, name the file set, then
// compare the stored records, again whether or not the load succeeded.
int BuilderOpordList(const uint8_t* data, size_t size) {
  BuilderApplication();
  Place("fuzz.opd", data, size);
  CQorOpord opord;
  (void)opord.LoadList("fuzz.opd");
  (void)opord.HasContent();
  opord.NameFileSet("fz", "Fuzz");
  RecordReadsBack(opord);
  return 0;
}

}  // namespace qor::fuzz
