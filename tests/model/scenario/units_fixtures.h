#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/forces/hierarchy_array.h"
#include "model/orders/formation_template.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/units/unit_fixtures.h"

namespace qor::testing {

// A scenario's unit files in the data folder of the two-vehicle database:
//   friends.unt  F0 (Tank), F1 (Team)
//   e0.unt       E0-0                      (enemy plan 0)
//   e1.unt       E1-0, E1-1, E1-2          (enemy plan 1)
//   n0.unt       N0-0                      (neutral plan 0)
//   f.hra, e.hra, n.hra   "Friendly force", "Enemy force", "Neutral force"
//   shapes.frm   the template "Wedge";   orders.sop   an empty SOP list
class UnitsScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture.loaded);
    WriteUnits("friends.unt", {"F0", "F1"});
    WriteUnits("e0.unt", {"E0-0"});
    WriteUnits("e1.unt", {"E1-0", "E1-1", "E1-2"});
    WriteUnits("n0.unt", {"N0-0"});
    WriteHierarchy("f.hra", "Friendly force");
    WriteHierarchy("e.hra", "Enemy force");
    WriteHierarchy("n.hra", "Neutral force");
    CFormationTemplateArray templates;
    auto wedge = std::make_unique<CFormationPlatoonTemplate>();
    wedge->m_name = "Wedge";
    wedge->m_markerPieceName = "Formation Wedge";
    templates.Add(std::move(wedge));
    WriteFile(data / "shapes.frm", templates);
    WriteBytes(data / "orders.sop", {0, 0});
  }

  // Units of vehicles 0, 1, 0, ... with these names.
  void WriteUnits(const std::string& file, const std::vector<std::string>& names) {
    CUnitArray list;
    for (size_t i = 0; i < names.size(); ++i) {
      auto unit = std::make_unique<CUnit>(&db, static_cast<int>(i % 2));
      unit->m_name = names[i];
      list.Add(std::move(unit));
    }
    WriteFile(data / file, list);
  }

  void WriteHierarchy(const std::string& file, const std::string& name) {
    CHierarchyArray hierarchy;
    hierarchy.m_name = name;
    WriteFile(data / file, hierarchy);
  }

  // Names every file above in the component's record.
  void NameAll(CQorUnits& units) {
    units.SetFriendlyUnitFile("friends.unt");
    units.SetPlanFiles(1, {"e0.unt", "e1.unt"});
    units.SetPlanFiles(2, {"n0.unt"});
    units.SetHierarchyFile(0, "f.hra");
    units.SetHierarchyFile(1, "e.hra");
    units.SetHierarchyFile(2, "n.hra");
    units.SetFormationTemplateFile("shapes.frm");
    units.SetOrderSOPFile("orders.sop");
  }

  TwoVehicleDatabase fixture;
  FakeApp& app = fixture.app;
  CQorDatabase& db = fixture.db;
  const std::filesystem::path& data = fixture.data;
};

}  // namespace qor::testing
