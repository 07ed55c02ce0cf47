// The force's files in play: unit lists, standing procedures, the side's
// tree, formation templates and the operations order, each played on a
// small force in the world of play and in the small scenario.
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/archive.h"
#include "display/image_list.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/play_world.h"
#include "fuzz/scenario_play.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/order.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/forces/tree_fixtures.h"

namespace qor::fuzz {

namespace {

// A company of two platoons of two units each in the world, the units
// halted at stops on open ground: what the order and formation files are
// played on.
struct PlayForce {
  explicit PlayForce(Play& play) : world(play.world) {
    force = std::make_unique<CHierarchyArray>();
    force->m_name = "Force";
    auto company = testing::TreeNode<CHierarchyCompany>("A Co");
    company->m_spacing = 5;
    for (int p = 0; p < 2; ++p) {
      const std::string name = std::to_string(p + 1) + " Plt";
      auto platoon =
          testing::TreeNode<CHierarchyPlatoon>(name, {{name + " a", 2 * p}, {name + " b", 2 * p + 1}});
      platoon->m_spacing = 5;
      platoon->m_path->ResetToPoint(100.0f + 40.0f * float(p), 100.0f, false);
      platoon->m_path->Add(std::make_unique<CNode>(400.0f, 300.0f + 40.0f * float(p), nullptr));
      company->AdoptChild(std::move(platoon));
    }
    force->AdoptCompany(std::move(company));
    force->SetSide(0);
    this->company = force->GetCompany(0);
    for (int p = 0; p < 2; ++p) platoons.push_back(this->company->GetPlatoon(p));
    for (int i = 0; i < 4; ++i) {
      auto u = std::make_unique<CUnit>(&world.db, i == 3 ? world.gunVehicle : i % 2);
      u->m_x = 100.0f + 15.0f * float(i);
      u->m_y = 100.0f;
      u->m_stopped = 1;
      u->m_path->ResetToPoint(u->m_x, u->m_y, false);
      world.units.units[{i, 0, 0}] = u.get();
      units.push_back(u.get());
      owned.push_back(std::move(u));
    }
    world.units.hierarchies[0] = force.get();
    world.units.platoons["A Co"] = this->company;
    for (CHierarchyPlatoon* p : platoons) world.units.platoons[p->m_name] = p;
  }
  std::vector<CUnit*> UnitsOf(int platoon) const {
    return {units[size_t(2 * platoon)], units[size_t(2 * platoon + 1)]};
  }

  PlayWorld& world;
  std::unique_ptr<CHierarchyArray> force;
  CHierarchyCompany* company = nullptr;
  std::vector<CHierarchyPlatoon*> platoons;
  std::vector<CUnit*> units;
  std::vector<std::unique_ptr<CUnit>> owned;
};

// A few seconds of the force's play: its orders' ticks and its units'.
void TickForce(Play& play, PlayForce& f, int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    f.force->OrdersTick(play.world.services);
    play.TickUnits(f.units.data(), static_cast<int>(f.units.size()), 500);
    f.force->PostTick(play.world.services);
  }
}

void DrawForce(Play& play, PlayForce& f) {
  PlayWorld& w = play.world;
  play.DrawAtTwoZooms([&] {
    f.force->DrawPath(&w.map, &w.units, true, true);
    f.force->DrawMarkers(&w.map, &w.units, true, true);
    f.force->DrawSymbol(false, true, true, 1.0f, 0, 0, &w.map, w.db.GetPieceList(), &w.units);
    for (CUnit* u : f.units) u->Draw(&w.db, &w.map, 0, 0, "", false);
  });
}

// The first units of a list in play: a few seconds of their ticks and fire
// steps (the guns firing at the map's middle), a route across the map for
// the first, then their markers, paths and rings drawn at two zooms.
constexpr int kUnitsInPlay = 8;

void PlayUnits(Play& play, CUnitArray& list) {
  PlayWorld& w = play.world;
  std::string report;
  list.RebuildInvalidUnits(0, &w.db, &report);
  std::vector<CUnit*> units;
  for (int i = 0; i < list.GetSize() && i < kUnitsInPlay; ++i) units.push_back(list.GetAt(i));
  const int n = static_cast<int>(units.size());
  for (int i = 0; i < n; ++i) {
    if (units[i]) w.units.units[{i, 0, units[i]->m_side}] = units[i];
  }
  list.ResetAllForGame(&w.db, &w.map);
  for (int i = 0; i < n; ++i) {
    if (!units[i]) continue;
    units[i]->StartGame(i, 0, w.clock->now, 0, &w.db, nullptr);
    if (units[i]->CanFireMission(&w.db)) units[i]->QueueFireMissionAt(500.0f, 400.0f, &w.db);
  }
  for (int pass = 0; pass < 8; ++pass) {
    play.TickUnits(units.data(), n, 500);
    for (int i = 0; i < n; ++i) {
      if (units[i])
        units[i]->FireStep(i, 0, &w.units, &w.db, &w.map, nullptr, nullptr, false, false, -99, -99);
    }
  }
  if (n > 0 && units[0]) {
    units[0]->BuildRouteTo(900.0f, 300.0f, 0, 0, &w.db, &w.map, nullptr, -99.0f, true, false, false);
    play.TickUnits(units.data(), n, 1000);
  }
  play.DrawAtTwoZooms([&] {
    for (CUnit* u : units) {
      if (!u) continue;
      u->PlaceMarker(&w.map);
      u->Draw(&w.db, &w.map, 0x2, CUnit::kDrawHullArrow | CUnit::kDrawDirectionMarkers, "", false);
      u->DrawPath(&w.map);
      u->DrawRangeRing(0, &w.map, &w.db, -99.0f);
      u->DrawEngagementLimits(&w.map, 40);
      u->DrawFireMissions(&w.db, &w.map);
    }
  });
}

}  // namespace

int Units(const uint8_t* data, size_t size) {
  Play play;
  play.world.Place("fuzz.unt", data, size);
  CUnitArray list;
  if (!LoadUnitFile(&list, "fuzz.unt")) return 0;
  StoresWhatItHolds(list);
  PlayUnits(play, list);
  PlayInScenario(ScenarioPart::EnemyUnits, data, size);
  return 0;
}

// The SOP list, copied as the game copies order lists, is the side's
// standing procedures: applied to a platoon and run with its ticks, its
// conditions told of unit events, its markers drawn.
int OrderSOPs(const uint8_t* data, size_t size) {
  Play play;
  PlayWorld& w = play.world;
  w.Place("fuzz.sop", data, size);
  CUnitOrderArray list;
  if (!LoadOrderSOPFile(&list, "fuzz.sop")) return 0;
  StoresWhatItHolds(list);
  // A copy (which leaves out null entries) holds orders of the same kinds,
  // the order a hierarchy order hands down included.
  CUnitOrderArray copy(list);
  auto kinds = [](const CUnitOrderArray& orders) {
    std::vector<std::pair<const CRuntimeClass*, int>> out;
    for (const auto& order : orders) {
      if (!order) continue;
      out.emplace_back(order->GetRuntimeClass(), order->TypeMask());
      if (const auto* handed = dynamic_cast<const CUOrdAIHierarchyOrder*>(order.get())) {
        if (const CUnitOrder* inner = handed->GetOrder())
          out.emplace_back(inner->GetRuntimeClass(), inner->TypeMask());
      }
    }
    return out;
  };
  if (kinds(copy) != kinds(list)) std::abort();

  PlayForce f(play);
  w.units.sopList = &list;
  CHierarchyPlatoon* platoon = f.platoons[0];
  copy.ApplyAll(nullptr, platoon, f.company, w.services, true);
  for (int pass = 0; pass < 6; ++pass) {
    copy.Tick(platoon, w.services);
    (void)copy.NotifyConditions(pass % 2 == 0 ? 0x1 : 0x3, 0, 0, 0, &w.units, 0, 0);
    play.TickUnits(f.units.data(), static_cast<int>(f.units.size()), 500);
  }
  std::vector<std::string> texts;
  copy.ListStatusTexts(&texts, 0, 0, false);
  play.DrawAtTwoZooms([&] { copy.DrawAll(platoon, w.services, 1.0f, 0, 0, 0, 0); });
  PlayInScenario(ScenarioPart::OrderSOPs, data, size);
  return 0;
}

namespace {

// The side's tree in play over six units of the world: leaders elected,
// a few seconds of its orders' ticks with its units', its paths, markers
// and symbols drawn at two zooms.
void PlayHierarchy(const CHierarchyArray& loaded) {
  Play play;
  PlayWorld& w = play.world;
  CHierarchyArray force(loaded, false);
  force.SetSide(0);
  std::vector<std::unique_ptr<CUnit>> owned;
  std::vector<CUnit*> units;
  for (int i = 0; i < 6; ++i) {
    owned.push_back(std::make_unique<CUnit>(&w.db, i % 3));
    CUnit* u = owned.back().get();
    u->m_x = 100.0f + 20.0f * float(i);
    u->m_y = 120.0f;
    u->m_path->ResetToPoint(u->m_x, u->m_y, false);
    w.units.units[{i, 0, 0}] = u;
    units.push_back(u);
  }
  w.units.hierarchies[0] = &force;
  force.ElectAllLeaders(&w.db, &w.units);
  for (int pass = 0; pass < 6; ++pass) {
    force.OrdersTick(w.services);
    play.TickUnits(units.data(), static_cast<int>(units.size()), 500);
    force.PostTick(w.services);
  }
  play.DrawAtTwoZooms([&] {
    force.DrawPath(&w.map, &w.units, true, true);
    force.DrawMarkers(&w.map, &w.units, true, true);
    force.DrawSymbol(false, true, true, 1.0f, 0, 0, &w.map, w.db.GetPieceList(), &w.units);
    force.DrawSymbol(true, true, true, 0.5f, 0, 0, &w.map, w.db.GetPieceList(), &w.units);
  });
}

}  // namespace

int Hierarchy(const uint8_t* data, size_t size) {
  Place("fuzz.hra", data, size);
  std::unique_ptr<CHierarchyArray> force;
  try {
    if (!LoadHierarchyPackage(force, "fuzz.hra")) return 0;
  } catch (const ArchiveError&) {
    return 0;
  }
  StoresWhatItHolds(*force);
  // The copies, look-ups and walks the game makes of a side's tree.
  CHierarchyArray copy(*force, true);
  (void)copy.FindElementOfUnit(0, 0, copy.m_side, nullptr);
  (void)force->IsNameTaken("", nullptr);
  force->ElectAllLeaders(nullptr, nullptr);
  force->SetSide(1);
  (void)force->BuildSymbolImageList(nullptr, nullptr);
  PlayHierarchy(*force);
  PlayInScenario(ScenarioPart::EnemyHierarchy, data, size);
  return 0;
}

namespace {

// Every template (the first few) placed in the world as play places it:
// a platoon template on a platoon, a company template on the company with
// its sub-platoons taking their slots' templates, the units sent to their
// places and a few seconds played; the formations drawn at two zooms.
void PlaceFormations(CFormationTemplateArray& list) {
  Play play;
  PlayWorld& w = play.world;
  w.units.templates = &list;
  int placed = 0;
  for (const auto& t : list) {
    if (!t || ++placed > 4) continue;
    PlayForce f(play);
    const std::vector<CUnit*> none;
    CHierarchyPlatoon noElements;
    if (const auto* company = dynamic_cast<const CFormationCompanyTemplate*>(t.get())) {
      CUOrdCompanyFormation order(t->m_name);
      const std::vector<CHierarchyPlatoon*> noPlatoons;
      float r = 0, hw = 0, d = 0;
      order.MeasureCompanyTemplate(&none, &none, &noElements, &noElements, &noPlatoons, &f.platoons,
                                   f.company, &w.units, company, &w.db, &r, &hw, &d);
      order.PlaceCompanyFromTemplate(&none, &none, &noElements, &noElements, &noPlatoons, &f.platoons, 0.0f,
                                     0.0f, f.company, company, w.services, true, 0, -99.0f, -99.0f, 0.7f);
    } else {
      CHierarchyPlatoon* platoon = f.platoons[0];
      const std::vector<CUnit*> combat = f.UnitsOf(0);
      CUOrdPlatoonFormation order(t->m_name);
      float r = 0, hw = 0, d = 0;
      order.MeasureTemplate(&none, &combat, &noElements, platoon, platoon, &w.units, t.get(), &w.db, &r, &hw,
                            &d);
      order.PlaceFromTemplate(&none, &combat, &noElements, platoon, 0.0f, 0.0f, platoon, t.get(), w.services,
                              true, -99.0f, -99.0f, 2.5f);
      platoon->m_orders->SetFormationFromTemplate(t.get());
    }
    TickForce(play, f, 4);
    DrawForce(play, f);
  }
}

}  // namespace

int FormationTemplates(const uint8_t* data, size_t size) {
  Place("fuzz.frm", data, size);
  CFormationTemplateArray list;
  try {
    if (!LoadFormationTemplateFile(&list, "fuzz.frm")) return 0;
  } catch (const ArchiveError&) {
    return 0;
  }
  StoresWhatItHolds(list);
  for (int kind : {2, 4}) {
    for (int filter : {0, 2, -1}) {
      std::vector<std::string> names;
      list.ListNames(kind, &names, filter, true);
      for (const std::string& name : names) (void)list.GetListIndex(name, kind, filter);
    }
  }
  // Every template lays out a platoon of three.
  CHierarchyPlatoon platoon, elements, none;
  platoon.m_spacing = 5;
  std::vector<std::unique_ptr<CUnit>> owned;
  std::vector<CUnit*> units, noUnits;
  for (int k = 0; k < 3; ++k) {
    auto e = std::make_unique<CHierarchyElement>();
    e->m_name = "E" + std::to_string(k);
    elements.AddChild(std::move(e));
    owned.push_back(std::make_unique<CUnit>());
    units.push_back(owned.back().get());
  }
  for (const auto& t : list) {
    if (!t) continue;  // a stored null entry
    CUOrdPlatoonFormation order(t->m_name);
    order.BuildPlaces(t.get(), &units, &units, &elements, &elements, &platoon);
    float r = 0, w = 0, d = 0;
    (void)order.GetExtent(&r, &w, &d, true);
    order.TurnPlaces(0.5f, order.GetWeightedCentreY(&platoon, nullptr, nullptr));
  }
  PlaceFormations(list);
  PlayInScenario(ScenarioPart::FormationTemplates, data, size);
  return 0;
}

int OperationsOrder(const uint8_t* data, size_t size) {
  Place("fuzz.ord", data, size);
  COrder order;
  try {
    if (!LoadOperationsOrderFile(&order, "fuzz.ord")) return 0;
  } catch (const ArchiveError&) {
    return 0;
  }
  StoresWhatItHolds(order);
  // Whatever document it names, only a page inside the data folder opens.
  order.Show();
  return 0;
}

}  // namespace qor::fuzz
