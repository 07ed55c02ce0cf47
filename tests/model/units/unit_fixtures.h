#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/geometry.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/fire_mission.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_template.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"
#include "tests/model/equipment/equipment_files.h"

namespace qor::testing {

// A vehicle capability of a kind no unit capability serves.
class UnknownVehicleCapability : public CVehicleCapability {
 public:
  int GetTypeBit() const override { return 0x3; }
};

inline std::unique_ptr<CVehicleWeapon> Mount(int weaponIndex, int rounds) {
  auto w = MountOf(weaponIndex);
  w->m_ammunition = rounds;
  return w;
}

// Two vehicle types over three weapons:
//   0 "Tank": hull weapons 0 (20 rounds) and 2 (8); a turret with weapon 1
//     (30) holding an observer, a capability of an unknown kind, a personnel
//     carrier.
//   1 "Team": a dismount team with weapon 1 (10 rounds).
// Weapons: "W0" penetration 5 loads 3, "W1" penetration 1 never reloads,
// "W2" penetration 3 loads 2.
class TwoVehicleDatabase {
 public:
  TwoVehicleDatabase() {
    data = app.UseTempBase() / "Data";
    CWeaponArray weapons;
    const int penetration[] = {5, 1, 3};
    const int load[] = {3, 0, 2};
    for (int i = 0; i < 3; ++i) {
      auto w = std::make_unique<CWeapon>();
      w->m_name = "W" + std::to_string(i);
      w->m_penetration = penetration[i];
      w->m_roundsToReload = load[i];
      weapons.Add(std::move(w));
    }
    WriteFile(data / "guns.wep", weapons);

    CVehicleArray vehicles;
    vehicles.SetWeaponListName("guns.wep");
    auto tank = std::make_unique<CVehicle>();
    tank->m_name = "Tank";
    tank->m_timeToMove = 7;
    tank->m_timeToEnterDefilade = 11;
    tank->m_weapons->Add(Mount(0, 20));
    tank->m_weapons->Add(Mount(2, 8));
    auto turret = std::make_unique<CVCapTurret>();
    turret->m_turretWeapons->Add(Mount(1, 30));
    turret->m_capabilities->Add(std::make_unique<CVCapObserver>());
    tank->m_capabilities->Add(std::move(turret));
    tank->m_capabilities->Add(std::make_unique<CVehicleCapability>());
    tank->m_capabilities->Add(std::make_unique<CVCapPersonnelCarrier>());
    vehicles.Add(std::move(tank));
    auto team = std::make_unique<CVehicle>();
    team->m_name = "Team";
    team->m_timeToMove = 3;
    team->m_weapons->Add(Mount(1, 10));
    team->m_capabilities->Add(std::make_unique<CVCapDismount>());
    vehicles.Add(std::move(team));
    WriteFile(data / "units.veh", vehicles);

    db.m_vehicleListName = "units.veh";
    loaded = db.LoadVehicleList("units.veh");
    // No stored class has a kind without a unit capability: put one in place.
    if (loaded)
      db.GetVehicle(0)->m_capabilities->Elements()[1] = std::make_unique<UnknownVehicleCapability>();
  }

  CVehicle* Vehicle(int i) { return db.GetVehicle(i); }

  FakeApp app;
  std::filesystem::path data;
  CQorDatabase db;
  bool loaded = false;
};

// A units component over units a test holds.
class FakeUnits : public UnitsComponent {
 public:
  CUnit* GetUnit(int unitIndex, int arrayIndex, int side) override {
    for (const auto& [key, unit] : units) {
      const auto& [u, a, s] = key;
      if (u == unitIndex && s == side && (side == 0 || a == arrayIndex)) return unit;
    }
    return nullptr;
  }
  // Round effects asked, as "units x,y at t", into the log a test may share.
  void ApplyRoundEffect(const CFireMission& r, CQorDatabase*, CQorGameMap*, CTimeSpan now) override {
    effectLog->push_back("units " + std::to_string(std::lround(r.m_targetX)) + "," +
                         std::to_string(std::lround(r.m_targetY)) + " at " +
                         std::to_string(now.GetTotalSeconds()));
  }
  CGlobalMap* GetGlobalMap() override { return globalMap; }
  CGlobalMap* globalMap = nullptr;
  CHierarchyPlatoon* FindPlatoonByName(const std::string& name) override {
    auto it = platoons.find(name);
    return it == platoons.end() ? nullptr : it->second;
  }
  std::vector<std::string> effects;
  std::vector<std::string>* effectLog = &effects;
  CFormationTemplateArray* GetFormationTemplates() override { return templates; }
  float GetSlowestSpeed(CTaskOrgArray* list, CQorDatabase*, bool) override {
    return list ? slowest : 10000.0f;
  }
  std::string GetFormationName(const std::string& name) override {
    auto it = formationMarkers.find(name);
    return it == formationMarkers.end() ? "" : it->second;
  }
  // Every standing-order switch asked for, answered with `applyResult`.
  struct OrderToPlatoon {
    int bit;
    CHierarchyPlatoon* node;
    bool given;
    bool on;
    float x, y, radius;
  };
  int ApplyOrderToPlatoon(int standingBit, CTaskOrgArray*, CHierarchyPlatoon* node, const OrderServices&,
                          bool given, bool on, float x, float y, float radius, int, int) override {
    ordersToPlatoons.push_back({standingBit, node, given, on, x, y, radius});
    return applyResult;
  }
  // Standing orders some unit has on, by bit.
  int CanAllExecute(CTaskOrgArray* list, CQorDatabase*, int standingBit, bool, bool) override {
    return list && standingOn.count(standingBit) ? 1 : 0;
  }
  CHierarchyArray* GetHierarchy(int side) override {
    return side >= 0 && side < 3 ? hierarchies[side] : nullptr;
  }
  CUnitOrderArray* GetOrderSOPList() override { return sopList; }
  // AI orders and tactical SOPs given, as "ai NAME at x,y" and "sop NAME at x,y".
  int ApplyAIOrderToPlatoon(CUOrdAIOrder* order, const OrderServices&, CHierarchyPlatoon*, float x, float y,
                            bool) override {
    return Given("ai", order, x, y);
  }
  int ApplyTacSopToPlatoon(CUOrdAIOrder* order, const OrderServices&, CHierarchyPlatoon*, float x, float y,
                           bool) override {
    return Given("sop", order, x, y);
  }
  int Given(const std::string& kind, const CUOrdAIOrder* order, float x, float y) {
    calls.push_back(kind + " " + (order ? order->m_orderName : std::string("?")) + " at " +
                    std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y)));
    return applyResult;
  }
  // Arrays and counts from the units held: an array counts up to its
  // highest unit index.
  int GetUnitArrayCount(int side) override {
    int count = 0;
    for (const auto& [key, unit] : units) {
      if (std::get<2>(key) == side) count = std::max(count, side == 0 ? 1 : std::get<1>(key) + 1);
    }
    return count;
  }
  int GetUnitCount(int side, int arrayIndex) override {
    int count = 0;
    for (const auto& [key, unit] : units) {
      const auto& [u, a, s] = key;
      if (s == side && (side == 0 || a == arrayIndex)) count = std::max(count, u + 1);
    }
    return count;
  }
  CUnitArray* GetUnitArray(int side, int arrayIndex) override {
    auto it = unitArrays.find({side, side == 0 ? 0 : arrayIndex});
    return it == unitArrays.end() ? nullptr : it->second;
  }
  std::map<std::tuple<int, int, int>, CUnit*> units;
  std::map<std::pair<int, int>, CUnitArray*> unitArrays;  // (side, array index)
  std::map<std::string, CHierarchyPlatoon*> platoons;
  std::vector<OrderToPlatoon> ordersToPlatoons;
  int applyResult = 1;
  std::set<int> standingOn;
  CHierarchyArray* hierarchies[3] = {nullptr, nullptr, nullptr};
  CUnitOrderArray* sopList = nullptr;

  // The platoon step's calls, recorded as lines.
  void ApplyStopStateToUnits(CTaskOrgArray*, bool stop, const OrderServices&) override {
    calls.push_back(stop ? "stop state on" : "stop state off");
  }
  // Formations: a template is placed when its name is listed for the kind.
  int PlaceInFormation(const std::string& name, CHierarchyPlatoon*, const OrderServices&, float offsetX,
                       float offsetY, bool, bool, float, float, float) override {
    calls.push_back("place " + name);
    lastOffset[0] = offsetX;
    lastOffset[1] = offsetY;
    return templates && templates->FindByName(name) ? 1 : 0;
  }
  int OccupyAreaFormation(const std::string& name, CHierarchyPlatoon*, const OrderServices&, bool, float x,
                          float y, float heading) override {
    calls.push_back("occupy " + name);
    lastArea[0] = x;
    lastArea[1] = y;
    lastArea[2] = heading;
    return 1;
  }
  float lastArea[3] = {0.0f, 0.0f, 0.0f};  // the point and heading of the last area formation
  int ApplyNodeFormation(int index, CTaskOrgArray*, CHierarchyPlatoon*, const OrderServices&) override {
    calls.push_back("node formation " + std::to_string(index));
    return 1;
  }
  // Function tests, recorded as "function <bits> <unit>,<array>,<side> <units in the list>".
  bool ApplySelectionOrders(int bits, int unit, int array, int side, CTaskOrgArray* list) override {
    calls.push_back("function " + std::to_string(bits) + " " + std::to_string(unit) + "," +
                    std::to_string(array) + "," + std::to_string(side) + " " +
                    std::to_string(list ? list->GetSize() : -1));
    return functionTestResult;
  }
  bool functionTestResult = true;
  int ApplyFormationTemplate(const CFormationPlatoonTemplate& formation, CHierarchyPlatoon*,
                             const OrderServices&) override {
    calls.push_back("template " + formation.m_name);
    return applyResult;
  }
  std::vector<std::string> calls;
  float lastOffset[2] = {0.0f, 0.0f};

  // Hierarchy building: elements from the side's hierarchy; carriers by
  // their scripted limits (none: cannot carry), each question recorded with
  // the load's size.
  CHierarchyElement* FindHierarchyEntry(int unitIndex, int arrayIndex, int side) override;
  struct CarryLimits {
    int dismountRoom = 0;
    int classMask = 0;
    float weight = -99.0f;
    int count = -99;
    float area = -99.0f;
  };
  bool CanCarry(CUnit* carrier, CHierarchyPlatoon* load, CQorDatabase*, int* dismountRoom, int* classMask,
                float* weightLimit, int* countLimit, float* areaLimit) override;
  std::map<const CUnit*, CarryLimits> carriers;
  std::vector<std::pair<const CUnit*, int>> carryAsked;

  CUnitRefArray* GetSideContacts(int side) override {
    return side == 1 || side == 2 ? &contacts[side - 1] : nullptr;
  }
  void RefreshUnitTreeItem(int unitIndex, int arrayIndex, int side) override {
    refreshed.push_back({unitIndex, arrayIndex, side});
  }
  void MarkUnitDestroyed(int unitIndex, int arrayIndex, int side, CQorDatabase*) override {
    markedDestroyed.push_back({unitIndex, arrayIndex, side});
  }
  int OrderHierarchyNode(int kind, int unitIndex, int arrayIndex, int side, CQorGameMap*, CQorDatabase*,
                         MapObstacles*, HolesComponent*) override {
    events.push_back({kind, unitIndex, side});
    return eventAnswer;
  }
  void UpdateOpenFireMissionLog() override { ++fireLogRefreshes; }
  int eventAnswer = 0;
  int fireLogRefreshes = 0;
  // What the units asked of the component, as (unit, array, side) or
  // (event kind, unit, side).
  std::vector<std::tuple<int, int, int>> refreshed;
  std::vector<std::tuple<int, int, int>> markedDestroyed;
  std::vector<std::tuple<int, int, int>> events;
  CUnitRefArray contacts[2];
  std::map<std::string, std::string> formationMarkers;
  CFormationTemplateArray* templates = nullptr;
  // Appends a template of the kind (2 platoon, 4 company) and C2 mask to a
  // list of the fake's own, which becomes the component's templates.
  void AddTemplate(int kind, int c2Mask, const std::string& name) {
    if (!ownTemplates) ownTemplates = std::make_unique<CFormationTemplateArray>();
    std::unique_ptr<CFormationPlatoonTemplate> t;
    if (kind == CFormationPlatoonTemplate::kCompanyKind) {
      t = std::make_unique<CFormationCompanyTemplate>();
    } else {
      t = std::make_unique<CFormationPlatoonTemplate>();
    }
    t->m_name = name;
    t->m_commandAndControl = c2Mask;
    ownTemplates->Add(std::move(t));
    templates = ownTemplates.get();
  }
  // An empty list of the fake's own as the component's templates.
  void ClearTemplates() {
    ownTemplates = std::make_unique<CFormationTemplateArray>();
    templates = ownTemplates.get();
  }
  std::unique_ptr<CFormationTemplateArray> ownTemplates;
  float slowest = 10000.0f;

  // Platoon hand-overs: the unit indices of the last list handed over and
  // the flags asked with, answered with the values set.
  int CountCarrierPlaces(int flags, CTaskOrgArray* list, CQorDatabase*) override {
    Remember(list);
    askedFlags = flags;
    const auto it = carrierPlacesByFlags.find(flags);
    return it == carrierPlacesByFlags.end() ? carrierPlaces : it->second;
  }
  int GetMoverClasses(CTaskOrgArray* list, CQorDatabase*) override {
    Remember(list);
    return moverClasses;
  }
  // The contact centre set (none while x is -99), with the area asked as
  // "x1,y1 x2,y2 mask".
  void GetContactCentreInArea(float x1, float y1, float x2, float y2, int mask, CHierarchyPlatoon*,
                              CQorDatabase*, float* x, float* y) override {
    areasAsked.push_back(std::to_string(std::lround(x1)) + "," + std::to_string(std::lround(y1)) + " " +
                         std::to_string(std::lround(x2)) + "," + std::to_string(std::lround(y2)) + " " +
                         std::to_string(mask));
    if (contactCentre[0] == -99.0f) return;
    *x = contactCentre[0];
    *y = contactCentre[1];
  }
  void Remember(CTaskOrgArray* list) {
    handedOver.clear();
    for (int i = 0; list && i < list->GetSize(); ++i) handedOver.push_back(list->GetAt(i)->m_unitIndex);
  }
  std::vector<int> handedOver;
  int askedFlags = 0;
  int carrierPlaces = 0;
  std::map<int, int> carrierPlacesByFlags;  // answers by flags, before carrierPlaces
  int moverClasses = 0;
  std::vector<std::string> areasAsked;
  float contactCentre[2] = {-99.0f, -99.0f};
  // AI order data: platoon states and indirect fire by name, the units'
  // centre, and the node counts by query.
  struct PlatoonState {
    int meanRange = -99;
    int bosFlags = -99;
    float weaponMeasure = -99.0f;
    int meanIFRange = -99;
    float tubes = -99.0f;
  };
  void GetPlatoonOrderState(const std::string& name, CQorDatabase*, int* meanRange, int* meanThreat,
                            int* meanProtection, float* weaponMeasure, int* bosFlags) override {
    const auto it = platoonStates.find(name);
    const PlatoonState s = it == platoonStates.end() ? PlatoonState{} : it->second;
    *meanRange = s.meanRange;
    if (meanThreat) *meanThreat = -99;
    if (meanProtection) *meanProtection = -99;
    *weaponMeasure = s.weaponMeasure;
    *bosFlags = s.bosFlags;
  }
  void GetPlatoonPosition(const std::string& name, CQorDatabase*, int* meanIFRange, float* tubes) override {
    const auto it = platoonStates.find(name);
    const PlatoonState s = it == platoonStates.end() ? PlatoonState{} : it->second;
    *meanIFRange = s.meanIFRange;
    *tubes = s.tubes;
  }
  void GetUnitsCentreInArea(const CRect&, int bosFilter, CHierarchyPlatoon* node, CQorDatabase*, float* x,
                            float* y) override {
    if (!node) return;
    centreFilters.push_back(bosFilter);
    *x = unitsCentre[0];
    *y = unitsCentre[1];
  }
  std::map<std::string, PlatoonState> platoonStates;
  float unitsCentre[2] = {0.0f, 0.0f};
  std::vector<int> centreFilters;

  // Mount and dismount orders: each boarding asked, as (cargo, carrier) unit
  // indices (-99 for lists) with the list sizes.
  struct Boarding {
    int cargo, carrier;
    int cargoListSize, carrierListSize;
  };
  int MountUnits(int cargoIndex, int, CTaskOrgArray* cargoList, int carrierIndex, int, int,
                 CTaskOrgArray* carrierList, bool, const OrderServices&) override {
    boardings.push_back({cargoIndex, carrierIndex, cargoList ? cargoList->GetSize() : -1,
                         carrierList ? carrierList->GetSize() : -1});
    return 1;
  }
  std::vector<Boarding> boardings;

  // Counts of the conditions, from the units held: live ones, and those in
  // play inside an ellipse or a box by their rounded positions.
  int CountLiveUnits(int side) override {
    int n = 0;
    for (const auto& [key, unit] : units) {
      if (std::get<2>(key) == side && !unit->m_destroyed && !unit->m_lockedInvisible) ++n;
    }
    return n;
  }
  int CountUnitsInRegion(int side, const CRect& box) override { return CountInside(side, box, true); }
  int CountUnitsInRect(int side, const CRect& box) override { return CountInside(side, box, false); }
  int CountInside(int side, const CRect& box, bool ellipse) const {
    const CRect r{std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
                  std::max(box.top, box.bottom)};
    int n = 0;
    for (const auto& [key, unit] : units) {
      if (std::get<2>(key) != side || unit->IsUnavailable(0)) continue;
      const int x = Round(unit->m_x);
      const int y = Round(unit->m_y);
      if (ellipse ? EllipseContains(r, x, y) : RectContains(r, x, y)) ++n;
    }
    return n;
  }
  // Contacts in an area: the scripted count, each question recorded as
  // "l,t,r,b e<elliptic> f<filter> s<side>".
  int CountContactsInArea(const CRect& box, bool elliptic, int bosFilter, int, CQorDatabase*, CQorGameMap*,
                          int side) override {
    contactAreasAsked.push_back(std::to_string(box.left) + "," + std::to_string(box.top) + "," +
                                std::to_string(box.right) + "," + std::to_string(box.bottom) + " e" +
                                std::to_string(elliptic ? 1 : 0) + " f" + std::to_string(bosFilter) + " s" +
                                std::to_string(side));
    return contactsInArea;
  }
  int contactsInArea = 0;
  std::vector<std::string> contactAreasAsked;
};

inline CHierarchyElement* FakeUnits::FindHierarchyEntry(int unitIndex, int arrayIndex, int side) {
  CHierarchyArray* array = GetHierarchy(side);
  int level = 0;
  return array ? array->FindElementOfUnit(unitIndex, arrayIndex, side, &level) : nullptr;
}

inline bool FakeUnits::CanCarry(CUnit* carrier, CHierarchyPlatoon* load, CQorDatabase*, int* dismountRoom,
                                int* classMask, float* weightLimit, int* countLimit, float* areaLimit) {
  carryAsked.emplace_back(carrier, load ? load->GetChildCount() : -1);
  auto it = carriers.find(carrier);
  if (it == carriers.end()) return false;
  *dismountRoom = it->second.dismountRoom;
  *classMask = it->second.classMask;
  *weightLimit = it->second.weight;
  *countLimit = it->second.count;
  *areaLimit = it->second.area;
  return true;
}

}  // namespace qor::testing
