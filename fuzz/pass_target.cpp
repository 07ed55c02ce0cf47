// A team-mate's pass of units, obstacles or holes (the first byte chooses
// the message type, the rest is its archive), taken by a joined player's
// game over the small scenario, whose own force and objects wait on the
// neutral side until passed to him. Whatever the pass changed, every unit,
// obstacle and hole is still there exactly once, and every unit record
// names a place that holds a unit.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "common/testing/fake_app.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/play_world.h"
#include "model/battlefield/global_map.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"
#include "tools/mapgen/small_scenario.h"

namespace qor::fuzz {

namespace {

struct PassWorld {
  PassWorld() {
    AppServices* previous = HasApp() ? &App() : nullptr;
    mapgen::ScenarioOptions options;
    options.unitsPerSide = 4;
    options.friendlyObstacle = true;
    WriteSmallScenarioBase(base.path(), options);
    app = std::make_unique<HeadlessApp>(base.path(), 64, 48);
    app->SetDefaultReply(MsgResult::No);
    app->State().multiplayerSession = true;
    app->State().sessionServer = false;
    path = (app->GetFolders().Data() / mapgen::ScenarioFileName(options)).string();
    Open();
    SetApp(previous);
  }
  // The game as it starts: nothing passed yet.
  void Open() {
    SetApp(app.get());
    if (!app->Document().OnOpenDocument(path)) std::abort();
    // The host's lists have named him the commander of the parked force,
    // so that his passes reach the taking of units.
    CQorUnits* units = app->Document().GetUnits();
    if (CGlobalMap* map = units ? units->GetGlobalMap() : nullptr)
      for (const auto& r : *map)
        if (r && r->m_globalOwner == 2)
          units->NoteCommander({r->m_localIndex, r->m_localSub, r->m_localOwner}, kHost, 0);
  }
  static constexpr const char* kHost = "Anna";

  testing::TempDir base;
  std::unique_ptr<HeadlessApp> app;
  std::string path;
};

struct Totals {
  int units = 0;
  int obstacles = 0;
  int holes = 0;
  bool operator==(const Totals&) const = default;
};

Totals Count(CQorDoc& doc) {
  Totals t;
  if (CQorUnits* units = doc.GetUnits()) {
    if (CUnitArray* own = units->GetFriendlyUnits()) t.units += own->GetSize();
    for (int side : {1, 2}) {
      for (int plan = 0; plan < units->GetPlanCount(side); ++plan)
        if (CUnitArray* list = units->GetPlan(side, plan)) t.units += list->GetSize();
    }
  }
  for (int side : {0, 1, 2}) {
    if (CQorObstacles* o = doc.GetObstacles(); o && o->GetPresentArray(side))
      t.obstacles += o->GetPresentArray(side)->GetSize();
    if (CQorHoles* h = doc.GetHoles(); h && h->GetPresentArray(side))
      t.holes += h->GetPresentArray(side)->GetSize();
  }
  return t;
}

// Every unit record of the friendly or neutral side names a unit, and no
// two name the same one.
bool RecordsHoldUnits(CQorDoc& doc) {
  CQorUnits* units = doc.GetUnits();
  CGlobalMap* map = units ? units->GetGlobalMap() : nullptr;
  if (!map) return true;
  std::set<std::tuple<int, int, int>> seen;
  for (const auto& r : *map) {
    if (!r || (r->m_globalOwner != 0 && r->m_globalOwner != 2)) continue;
    const int plan = r->m_globalOwner == 0 ? 0 : r->m_globalSub;
    if (!units->GetUnit(r->m_globalIndex, plan, r->m_globalOwner)) return false;
    if (!seen.insert({r->m_globalIndex, plan, r->m_globalOwner}).second) return false;
  }
  return true;
}

}  // namespace

int PassedObjects(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static PassWorld world;
  AppServices* previous = HasApp() ? &App() : nullptr;
  SetApp(world.app.get());
  CQorDoc& doc = world.app->Document();
  static const int kTypes[3] = {11, 21, 22};
  const int type = kTypes[data[0] % 3];
  const Totals before = Count(doc);
  const bool taken = doc.ReceivePassedObjects(type, data + 1, size - 1, PassWorld::kHost);
  if (!(Count(doc) == before) || !RecordsHoldUnits(doc)) std::abort();
  if (taken) world.Open();
  SetApp(previous);
  return 0;
}

}  // namespace qor::fuzz
