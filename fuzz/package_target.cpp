// A unit package read through the builder's chooser and merged into a
// small world's enemy side with its designations filled in; the side that
// took it then stores what it holds.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "fuzz/play_world.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace qor::fuzz {

int UnitPackage(const uint8_t* data, size_t size) {
  Play play;
  PlayWorld& w = play.world;
  w.Place("fuzz.pkg", data, size);
  testing::FakeApp& app = w.fixture.app;
  // An enemy side of two units, one with its element, for the package to
  // join (and clash with).
  CQorUnits units;
  auto plan = std::make_unique<CUnitArray>();
  for (int i = 0; i < 2; ++i) {
    auto unit = std::make_unique<CUnit>(&w.db, 0);
    unit->m_name = i == 0 ? "1" : "2";
    unit->SetSide(1);
    plan->Add(std::move(unit));
  }
  CUnitArray* array = plan.get();
  units.AddPlan(1, std::move(plan), "e.unt");
  auto hierarchy = std::make_unique<CHierarchyArray>();
  hierarchy->SetSide(1);
  hierarchy->AddChild(
      std::make_unique<CHierarchyElement>(CTaskOrg(0, 0), *array->GetUnit(0), *w.db.GetVehicle(0)));
  CHierarchyArray* side = hierarchy.get();
  units.SetHierarchy(1, std::move(hierarchy));

  // The one package chosen, the database question and the designations
  // answered; every clashing name after them is given up.
  app.AnswerChoices({0});
  app.AnswerMessages({MsgResult::Yes});
  app.AnswerText({"1st", "A", "3rd"});
  CTaskOrgArray selection;
  // A damaged package is refused inside: nothing may throw out of here.
  units.MergeUnitSet(1, &selection, side, array, 0, &w.db, &w.map, false, nullptr, nullptr, nullptr);
  // Every selection entry names a unit of the side or a node it holds.
  for (const auto& entry : selection) {
    if (!entry) std::abort();
    if (entry->IsHierarchyKind()) continue;
    if (!array->GetUnit(entry->m_unitIndex)) std::abort();
  }
  StoresWhatItHolds(*array);
  StoresWhatItHolds(*side);
  return 0;
}

}  // namespace qor::fuzz
