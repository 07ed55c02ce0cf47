#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/battlefield/game_map.h"
#include "model/battlefield/holes_component.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/order_services.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_fixtures.h"

namespace qor::testing {

// A units component that also logs the unit indices it is asked for.
class LoggingUnits : public FakeUnits {
 public:
  CUnit* GetUnit(int unitIndex, int arrayIndex, int side) override {
    lookedUp.push_back(unitIndex);
    return FakeUnits::GetUnit(unitIndex, arrayIndex, side);
  }
  std::vector<int> lookedUp;
};

// Holes that count how often they were bound to the units again.
class CountingHoles : public HolesComponent {
 public:
  CHoleArray* GetSideArray(int) override { return nullptr; }
  void AssignUnitsToHoles(UnitsComponent*, CQorDatabase*) override { ++reassigned; }
  int reassigned = 0;
};

// The friendly force "Force" holding company "A Co": platoon "1 Plt" (E0,
// E1), element "HQ" (unit 2), platoon "2 Plt" (E3, E4), element "XO" (unit
// 5), and a stray company child "Stray" (with an element of unit 1) that no
// walk of the company may visit. Units 0, 1, 3 and 5 are tanks (BOS attack),
// 2 and 4 dismount teams (BOS dismount); unit i stands at (10 + 10i, 10 + 10i).
class CompanyUnits {
 public:
  CompanyUnits() {
    const int kinds[] = {0, 0, 1, 0, 1, 0};
    for (int i = 0; i < 6; ++i) {
      units.push_back(std::make_unique<CUnit>(&base.db, kinds[i]));
      units.back()->m_x = units.back()->m_y = 10.0f + 10.0f * i;
      units.back()->m_stopped = 0;
      fake.units[{i, 0, 0}] = units.back().get();
    }
    base.Vehicle(0)->m_bosFlags = qor::bos::kAttack;
    base.Vehicle(1)->m_bosFlags = qor::bos::kDismount;
    auto company = std::make_unique<CHierarchyCompany>();
    company->m_name = "A Co";
    co = company.get();
    array.m_name = "Force";
    array.AdoptCompany(std::move(company));
    p1 = AddPlatoon("1 Plt", {0, 1});
    co->AddChild(Element("HQ", 2));
    p2 = AddPlatoon("2 Plt", {3, 4});
    co->AddChild(Element("XO", 5));
    auto stray = std::make_unique<CHierarchyCompany>();
    stray->m_name = "Stray";
    stray->AddChild(Element("S1", 1));
    co->AddChild(std::move(stray));
    fake.hierarchies[0] = &array;
    fake.platoons["A Co"] = co;
    services.units = &fake;
    services.db = &base.db;
    services.map = &map;
    services.holes = &holes;
  }
  static std::unique_ptr<CHierarchyElement> Element(const std::string& name, int unit) {
    auto e = std::make_unique<CHierarchyElement>();
    e->m_name = name;
    e->m_unitIndex = unit;
    e->m_unitArrayIndex = 0;
    return e;
  }
  CHierarchyPlatoon* AddPlatoon(const std::string& name, std::vector<int> unitIndices) {
    auto p = std::make_unique<CHierarchyPlatoon>();
    p->m_name = name;
    for (int u : unitIndices) p->AddChild(Element("E" + std::to_string(u), u));
    CHierarchyPlatoon* raw = p.get();
    co->AdoptChild(std::move(p));
    fake.platoons[name] = raw;
    return raw;
  }
  CUnit& Unit(int i) { return *units[static_cast<size_t>(i)]; }
  CHierarchyElement& Named(const std::string& name) { return *array.FindElementByLabel(name); }
  bool Called(const std::string& call) const {
    return std::find(fake.calls.begin(), fake.calls.end(), call) != fake.calls.end();
  }

  TwoVehicleDatabase base;
  LoggingUnits fake;
  CountingHoles holes;
  std::vector<std::unique_ptr<CUnit>> units;
  CHierarchyArray array;
  CHierarchyCompany* co = nullptr;
  CHierarchyPlatoon* p1 = nullptr;
  CHierarchyPlatoon* p2 = nullptr;
  CQorGameMap map;
  OrderServices services;
};

}  // namespace qor::testing
