/*
 * Builds a playable demo scenario from fixed layout coordinates: two forces with their orders,
 * obstacles, dug positions, weather, missions, an operations order with map overlays, and the
 * bundle that ties them together. WriteDemoScenario drives the run; the helpers above it build
 * objects in memory, and WriteArchive turns each into a named file recorded in DemoFiles. The
 * parts find each other by file name, by unit index and by data or formation name, so a name or a
 * creation order changed in one place must be changed where it is used. The equipment lists and
 * the map must be written first, because they are loaded back later. The first step that fails
 * ends the run.
 */
#include "tools/mapgen/demo_scenario.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "common/archive.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/graphic.h"
#include "model/battlefield/graphic_array.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/battlefield/weather_event.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/formation_template.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/order.h"
#include "model/orders/toggle_order.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/condition_area.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/condition_force_count.h"
#include "model/scenario/condition_victory.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/scenario_rules.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tools/mapgen/demo_internal.h"
#include "tools/mapgen/small_scenario.h"

namespace qor::mapgen {

// The name goes into the file list only after the write succeeded, so a failed write is not
// recorded. Callers chain the result with && or return at once on false.
bool WriteBytesFile(const std::vector<uint8_t>& bytes, const std::string& name, DemoFiles* files,
                    std::string* error) {
  if (!WriteDataBytes(bytes, name, error)) return false;
  files->Add(name);
  return true;
}

// Serializes into memory first and writes the whole buffer in one go, so the file's bytes are
// complete before anything is opened under that name.
bool WriteArchive(CObject& object, const std::string& name, DemoFiles* files, std::string* error) {
  std::vector<uint8_t> bytes;
  {
    // The archive lives in its own scope and is flushed before that scope ends, so nothing is
    // still buffered in it when the bytes are handed on.
    CArchive ar(&bytes);
    object.Serialize(ar);
    ar.Flush();
  }
  return WriteBytesFile(bytes, name, files, error);
}

namespace {

// One side's force as it is built: the unit list and the hierarchy.
class ForceBuilder {
 public:
  // The database is borrowed and must outlive the builder, since Unit() passes it to each unit and
  // path it makes. The file name and side set here end up in the archived lists.
  ForceBuilder(int side, CQorDatabase* db, const std::string& unitFile, const std::string& name)
      : m_side(side), m_db(db) {
    m_units.m_fileName = unitFile;
    m_hierarchy.m_name = name;
    m_hierarchy.m_side = side;
  }

  // A unit at (x, y) driving through `route` (none: it stays); its index.
  int Unit(int kind, const std::string& name, float x, float y, const std::vector<CPoint>& route) {
    auto unit = std::make_unique<CUnit>(m_db, kind);
    unit->m_name = name;
    unit->m_side = m_side;
    unit->m_x = x;
    unit->m_y = y;
    // Side 0 gets three halves of pi and the other side half of pi. The two are half a turn apart,
    // so the forces look at each other.
    unit->m_heading = m_side == 0 ? 4.712389f : 1.5707964f;  // facing the enemy
    // The unit is moved into the list here, so from now on it is reached only through the returned
    // index. That index is what the hierarchy stores, which makes the order of the Unit() calls
    // part of the data.
    const int index = m_units.Add(std::move(unit));
    if (!route.empty()) {
      CNodeArray path;
      // The path begins at the unit's own position and the route follows, so a route of two points
      // gives three nodes. A unit with an empty route skips this and gets no path.
      path.Add(std::make_unique<CNode>(x, y, nullptr));
      for (const CPoint& p : route) path.Add(std::make_unique<CNode>(float(p.x), float(p.y), nullptr));
      m_units.GetUnit(index)->ReplacePath(index, 0, &path, m_db);
    }
    return index;
  }

  // The index must come from Unit() on this same builder, because name and symbol are read from
  // that unit. Leader elements get rank 1 and the others rank 2.
  std::unique_ptr<CHierarchyElement> Element(int index, bool leader) {
    auto element = std::make_unique<CHierarchyElement>();
    const CUnit* unit = m_units.GetUnit(index);
    element->m_name = unit->m_name;
    element->m_unitIndex = index;
    element->m_unitArrayIndex = 0;
    element->m_isLeader = leader ? 1 : 0;
    // Every vehicle can lead its platoon; the first leads, any other takes
    // over should it fall.
    element->m_platoonLeaderCapable = 1;
    element->m_rank = leader ? 1 : 2;
    element->m_natoPiece = DemoSymbolName(unit->m_vehicleIndex);
    return element;
  }

  // A platoon of the units given, the first leading.
  std::unique_ptr<CHierarchyPlatoon> Platoon(const std::string& name, int symbolKind,
                                             const std::vector<int>& units) {
    auto platoon = std::make_unique<CHierarchyPlatoon>();
    platoon->m_name = name;
    platoon->m_side = m_side;
    platoon->m_natoPiece = DemoSymbolName(symbolKind);
    platoon->m_spacing = 5;
    platoon->m_commandRadius = 100;
    platoon->m_hasLeader = 1;
    // The order of the vector picks the leader: index 0 leads, whatever order the units were made
    // in. The vector should not be empty, as m_hasLeader has already been set to 1 without looking
    // at it.
    for (size_t i = 0; i < units.size(); ++i) platoon->AddChild(Element(units[i], i == 0));
    return platoon;
  }

  // Returns the company without children. The caller adds the platoons and then moves the company
  // into m_hierarchy, which has to happen before that is archived.
  std::unique_ptr<CHierarchyCompany> Company(const std::string& name, int symbolKind) {
    auto company = std::make_unique<CHierarchyCompany>();
    company->m_name = name;
    company->m_side = m_side;
    company->m_natoPiece = DemoSymbolName(symbolKind);
    company->m_commandRadius = 300;
    return company;
  }

  // Public because the two force writers finish and archive these directly. The hierarchy holds
  // indexes into the unit list, so the two only make sense as a pair from the same builder.
  CUnitArray m_units;
  CHierarchyArray m_hierarchy;

 private:
  int m_side;
  CQorDatabase* m_db;
};

// Every phase made here carries one time limit. The span's arguments are days, hours, minutes and
// seconds, so 90 passed as minutes means an hour and a half.
std::unique_ptr<CUOrdAIOrderPhase> Phase(const std::string& name, const std::string& text, int minutes) {
  auto phase = std::make_unique<CUOrdAIOrderPhase>();
  phase->m_phaseName = name;
  phase->m_longDescription = text;
  auto limit = std::make_unique<CConditionAITimeLimit>();
  limit->m_limit = CTimeSpan(0, 0, minutes, 0);
  phase->Conditions().Add(std::move(limit));
  return phase;
}

// The attacking company's script: objective, route, rally point,
// support-by-fire and breach data; move to the rally point, breach and
// assault, consolidate. Each phase ends at its time; the assault phase
// keeps its platoons engaging while enough vehicles are left.
std::unique_ptr<CUOrdAIOrder> AttackOrder(const DemoLayout& l, int laneY) {
  // Returns a fresh order on each call, since every platoon and the player's list own their copy.
  // laneY is the lane's y for the battle plan in hand; the rally point, support position and
  // objective come from the layout and do not move with it.
  auto order = std::make_unique<CUOrdAIOrder>();
  order->m_orderName = "Deliberate Attack";
  order->m_longDescription = "Attack through the minefield and seize the objective.";
  order->m_graphicPiece = "Formation Wedge Red";
  order->m_echelonMask = 0x6;
  order->m_bosMask = 0x1;
  auto enough = std::make_unique<CConditionVehicleCount>();
  enough->m_threshold = 4;
  order->Conditions().Add(std::move(enough));

  auto objective = std::make_unique<CUOrdAIOrderDataObjective>();
  // WriteDemoScenario looks this entry up by the name "Objective" to turn on player input, so the
  // text must stay the same in both places.
  objective->m_dataName = "Objective";
  objective->m_objectiveName = "OBJ IRON";
  objective->m_rect = l.objective;
  objective->m_maxLength = 200;
  objective->m_maxWidth = 200;
  order->Data()->Add(std::move(objective));
  auto route = std::make_unique<CUOrdAIOrderDataRoute>();
  route->m_dataName = "Route";
  route->m_startX = float(l.enemyStartX);
  route->m_startY = float(laneY);
  route->m_endX = float(l.orp.x);
  route->m_endY = float(l.orp.y);
  // The two path nodes repeat the start and end set just above. Change them together, or the
  // route's stated ends and its path will disagree.
  route->m_path->Add(std::make_unique<CNode>(float(l.enemyStartX), float(laneY), nullptr));
  route->m_path->Add(std::make_unique<CNode>(float(l.orp.x), float(l.orp.y), nullptr));
  // This name, and the two formations of the rally point below, match templates that
  // WriteDemoScenario puts into the formation file.
  route->m_formationNames = {"Wedge"};
  order->Data()->Add(std::move(route));
  auto orp = std::make_unique<CUOrdAIOrderDataORP>();
  orp->m_dataName = "ORP";
  orp->m_orpX = float(l.orp.x);
  orp->m_orpY = float(l.orp.y);
  orp->m_platoonFormation = "Line";
  orp->m_companyFormation = "Company Line";
  order->Data()->Add(std::move(orp));
  auto sbf = std::make_unique<CUOrdAIOrderDataSBFLocation>();
  sbf->m_dataName = "Support By Fire";
  sbf->m_sbfX = float(l.sbf.x);
  sbf->m_sbfY = float(l.sbf.y);
  // Three quarters of pi, halfway between pi/2, the heading the attacking units start with, and
  // pi.
  sbf->m_direction = 2.3561945f;
  // The area of fire is centred 50 units inside the objective's left edge, level with the middle
  // of the minefield. It does not follow laneY.
  sbf->m_areaX = float(l.objective.left + 50);
  sbf->m_areaY = float(l.minefield.y);
  sbf->m_areaRadius = 60.0f;
  order->Data()->Add(std::move(sbf));
  auto breach = std::make_unique<CUOrdAIOrderDataBreachLane>();
  breach->m_dataName = "Breach";
  breach->m_centreX = float(l.minefield.x);
  // The lane and its staging point both use laneY, so they shift with the plan. With a shift of 50
  // the breach is centred 50 units north of the minefield's middle, while the staging x stays that
  // of the rally point.
  breach->m_centreY = float(laneY);
  breach->m_radius = 40.0f;
  breach->m_stagingX = float(l.orp.x);
  breach->m_stagingY = float(laneY);
  order->Data()->Add(std::move(breach));

  order->Phases().Add(Phase("Move to the ORP", "Move along the route to the rally point.", 3));
  // Held in a local because its sustain order has to be added before the phase is moved into the
  // list; after the move the pointer is empty.
  auto assault = Phase("Breach and Assault", "Cut a lane and assault the objective.", 20);
  // Three layers are built from the inside out: a toggle order sits in a hierarchy order, which
  // sits in a phase order with its own vehicle-count condition. Each must be complete before it is
  // moved into the next.
  auto engage = std::make_unique<CUOrdAIOrderPhaseOrder>();
  auto alive = std::make_unique<CConditionVehicleCount>();
  alive->m_threshold = 2;
  engage->Conditions().Add(std::move(alive));
  auto carried = std::make_unique<CUOrdAIHierarchyOrder>();
  carried->SetOrder(std::make_unique<CUOrdToggleOrder>(0x2));
  // The mask has to name the type of the order carried, here the toggle order set on the line
  // before.
  carried->m_orderMask = qor::order_type::kToggle;
  engage->HierarchyOrders().Add(std::move(carried));
  engage->m_deleteAfterExecution = 1;
  assault->SustainOrders().Add(std::move(engage));
  order->Phases().Add(std::move(assault));
  order->Phases().Add(Phase("Consolidate", "Hold the objective against counter-attack.", 90));
  // This goes into the abort conditions, a separate list from the vehicle count added to the
  // order's own conditions at the top.
  auto beaten = std::make_unique<CConditionForcePercentage>();
  beaten->m_percentage = 30;
  order->AbortConditions().Add(std::move(beaten));
  return order;
}

// The defending company's script: hold the position.
std::unique_ptr<CUOrdAIOrder> DefendOrder() {
  // Needs no data entries and no layout: the units given it already stand where they are to fight,
  // so a single phase with a time limit is enough.
  auto order = std::make_unique<CUOrdAIOrder>();
  order->m_orderName = "Defend in Sector";
  order->m_longDescription = "Hold the battle position and engage from it.";
  order->m_graphicPiece = "Formation Line Red";
  order->m_echelonMask = 0x6;
  order->Phases().Add(Phase("Defend", "Engage from the battle position.", 120));
  return order;
}

// The two files of one force. They must be written from the same ForceBuilder and used together,
// because the hierarchy file refers to units by their index in the unit file.
struct Force {
  std::string unitFile;
  std::string hierarchyFile;
};

// The attacker: two companies (tanks, and mechanised infantry with the
// engineers) driving east from the start line over the minefield onto the
// objective, a scout ahead, and the artillery with its observer behind.
bool WriteEnemy(const DemoLayout& l, int shift, CQorDatabase* db, const Force& force, DemoFiles* files,
                std::string* error) {
  ForceBuilder b(1, db, force.unitFile, "Red Regiment");
  // shift moves the whole starting line-up north, and the lane of the attack orders with it. The
  // plain plan uses 0 and the northern plan 50; positions taken straight from the layout, such as
  // the support-by-fire point, stay put.
  const int x0 = l.enemyStartX, cy = l.minefield.y + shift;
  const int objX = (l.objective.left + l.objective.right) / 2;
  auto tanks = b.Company("1st Tank Company", kDemoTank);
  for (int p = 0; p < 2; ++p) {
    std::vector<int> members;
    for (int k = 0; k < 3; ++k) {
      // Spreads six tanks evenly about cy: the first platoon at -70, -45 and -20, the second at
      // +20, +45 and +70. Within a platoon each tank also starts 10 units further forward than the
      // one before.
      const int y = cy - 70 + p * 90 + k * 25;
      // The first leg runs straight east to the rally point's x. The second halves the distance
      // from cy, so a tank starting at cy + 70 ends at cy + 35 and the company closes up on the
      // objective.
      members.push_back(b.Unit(kDemoTank, "R" + std::to_string(p + 1) + std::to_string(k + 1),
                               float(x0 + 10 * k), float(y), {{l.orp.x, y}, {objX, cy + (y - cy) / 2}}));
    }
    auto platoon = b.Platoon("Tank Platoon " + std::to_string(p + 1), kDemoTank, members);
    // Each platoon gets an order of its own, with cy as the lane so that script and vehicles agree
    // in the shifted plan too.
    platoon->m_orders->Add(AttackOrder(l, cy));
    tanks->AddChild(std::move(platoon));
  }
  auto mech = b.Company("2nd Motor Rifle Company", kDemoCarrier);
  std::vector<int> carriers;
  for (int k = 0; k < 4; ++k) {
    // The carriers start 20 units apart, from cy + 110 to cy + 170, and close to 10 units apart at
    // the support-by-fire point, from 10 below its y to 20 above.
    const int y = cy + 110 + 20 * k;
    carriers.push_back(b.Unit(kDemoCarrier, "Boar " + std::to_string(k + 1), float(x0 - 60), float(y),
                              {{l.sbf.x, l.sbf.y - 10 + 10 * k}}));
  }
  mech->AddChild(b.Platoon("Motor Rifle Platoon", kDemoCarrier, carriers));
  // The plough leads into the minefield with the sapper behind it.
  const int plough = b.Unit(kDemoPlough, "Plough", float(x0 + 20), float(cy), {{objX - 30, cy}});
  // The sapper keeps 8 units to the side of the plough's line and stops at the rally point's x,
  // while the plough goes on to 30 units short of the objective's centre.
  const int sapper = b.Unit(kDemoEngineer, "Sapper", float(x0 + 10), float(cy + 8), {{l.orp.x, cy + 8}});
  mech->AddChild(b.Platoon("Engineer Section", kDemoPlough, {plough, sapper}));
  auto support = b.Company("Regimental Support", kDemoHowitzer);
  std::vector<int> guns;
  // The guns stand at cy - 40, cy and cy + 40 with an empty route, so they do not move. With no
  // shift these are the spots where WriteDemoScenario digs the attacker's holes.
  for (int k = 0; k < 3; ++k)
    guns.push_back(b.Unit(kDemoHowitzer, "Gun " + std::to_string(k + 1), float(l.enemyArtilleryX),
                          float(cy - 40 + 40 * k), {}));
  support->AddChild(b.Platoon("Howitzer Battery", kDemoHowitzer, guns));
  const int towed = b.Unit(kDemoTowedGun, "Towed Gun", float(l.enemyArtilleryX + 30), float(cy + 120), {});
  const int mortar = b.Unit(kDemoMortar, "Mortar", float(x0 - 40), float(cy - 100), {});
  support->AddChild(b.Platoon("Fire Support", kDemoMortar, {towed, mortar}));
  const int eye =
      b.Unit(kDemoObserver, "Forward Observer", float(x0 + 60), float(cy - 120), {{l.sbf.x - 40, cy - 120}});
  const int scout = b.Unit(kDemoScout, "Recon", float(x0 + 20), float(cy + 60), {{l.orp.x + 40, cy + 60}});
  const int ad = b.Unit(kDemoAirDefence, "Air Guard", float(x0 - 80), float(cy), {});
  // The scout leads although the observer was created before it: the order of this list decides,
  // not the order of creation.
  support->AddChild(b.Platoon("Recon and Observers", kDemoScout, {scout, eye, ad}));
  b.m_hierarchy.AddChild(std::move(tanks));
  b.m_hierarchy.AddChild(std::move(mech));
  b.m_hierarchy.AddChild(std::move(support));
  b.m_units.SetSideAll(1);
  // The unit list names the database it was made with, as the builder's
  // open stores it.
  b.m_units.m_auxName = db->m_fileName;
  // The hierarchy is written only if the unit list was, so a hierarchy file is not left behind by
  // this call without the units its indexes point to.
  return WriteArchive(b.m_units, force.unitFile, files, error) &&
         WriteArchive(b.m_hierarchy, force.hierarchyFile, files, error);
}

// The defender: a tank company and a mechanised company dug in on the
// objective behind the minefield, the engineers and air defence with them,
// a scout screen that falls back, and the artillery on the reverse slope.
bool WriteFriendly(const DemoLayout& l, CQorDatabase* db, const Force& force, DemoFiles* files,
                   std::string* error, std::vector<CPoint>* holes) {
  // Besides the two files, this call reports through holes where positions are to be dug. holes
  // must not be null, and the order in which spots are added matters to the caller.
  ForceBuilder b(0, db, force.unitFile, "1st Battalion Task Force");
  const int fx = l.objective.left + 20, cy = l.minefield.y;
  auto tanks = b.Company("A Company", kDemoTank);
  for (int p = 0; p < 2; ++p) {
    std::vector<int> members;
    for (int k = 0; k < 3; ++k) {
      // The first platoon stands at cy - 75, -53 and -31, the second at cy + 10, +32 and +54. Each
      // spot is also recorded as a hole, so these six come first in the list, and the caller takes
      // the first six as vehicle positions.
      const int y = cy - 75 + p * 85 + k * 22;
      holes->push_back({fx, y});
      members.push_back(
          b.Unit(kDemoTank, "A" + std::to_string(p + 1) + std::to_string(k + 1), float(fx), float(y), {}));
    }
    auto platoon = b.Platoon(std::to_string(p + 1) + " Platoon", kDemoTank, members);
    platoon->m_orders->Add(DefendOrder());
    tanks->AddChild(std::move(platoon));
  }
  auto mech = b.Company("B Company", kDemoCarrier);
  std::vector<int> carriers, teams;
  // Carrier and rifle team are made in turn, so their indexes alternate: carriers 6, 8 and 10,
  // teams 7, 9 and 11. Only the teams' spots are recorded as holes; the carriers stand 30 units
  // behind them in the open.
  for (int k = 0; k < 3; ++k) {
    const int y = cy + 120 + 30 * k;
    carriers.push_back(b.Unit(kDemoCarrier, "Badger " + std::to_string(k + 1), float(fx + 40), float(y), {}));
    holes->push_back({fx + 10, y});
    teams.push_back(
        b.Unit(kDemoRifleTeam, "Rifle Team " + std::to_string(k + 1), float(fx + 10), float(y), {}));
  }
  mech->AddChild(b.Platoon("Mech Platoon", kDemoCarrier, carriers));
  mech->AddChild(b.Platoon("Rifle Squads", kDemoRifleTeam, teams));
  // Counting from zero, this is unit 12 and the engineer after it unit 13: six tanks, three
  // carriers and three teams come before. WriteDemoScenario's task organisation uses these two
  // numbers, so a unit added above here must be reflected there.
  const int layer = b.Unit(kDemoMineLayer, "Mine Layer", float(fx + 60), float(cy - 140), {});
  const int sapper = b.Unit(kDemoEngineer, "Engineer", float(fx + 70), float(cy - 120), {});
  mech->AddChild(b.Platoon("Engineer Squad", kDemoEngineer, {layer, sapper}));
  auto support = b.Company("Battalion Support", kDemoHowitzer);
  std::vector<int> guns;
  for (int k = 0; k < 2; ++k)
    guns.push_back(b.Unit(kDemoHowitzer, "Hammer " + std::to_string(k + 1), float(l.friendlyArtilleryX),
                          float(cy - 30 + 60 * k), {}));
  const int mortar = b.Unit(kDemoMortar, "Mortar Section", float(fx + 150), float(cy + 20), {});
  // The mortar joins the howitzers' platoon. Being last in the list it does not lead, and the
  // first howitzer does.
  guns.push_back(mortar);
  support->AddChild(b.Platoon("Fires", kDemoHowitzer, guns));
  const int eye = b.Unit(kDemoObserver, "FIST", float(fx + 20), float(cy + 90), {});
  // The one unit of this force with a route. fx is 20 units inside the objective, so the scout
  // starts 40 units in front of its left edge and drives 140 units back at the same y.
  const int scout =
      b.Unit(kDemoScout, "Scout Screen", float(fx - 60), float(cy + 150), {{fx + 80, cy + 150}});
  const int radar = b.Unit(kDemoRadar, "Radar", float(fx + 200), float(cy - 60), {});
  const int ad = b.Unit(kDemoAirDefence, "Sky Guard", float(fx + 180), float(cy + 60), {});
  const int helicopter =
      b.Unit(kDemoHelicopter, "Kestrel", float(l.friendlyArtilleryX + 50), float(cy + 150), {});
  support->AddChild(b.Platoon("Scouts and Sensors", kDemoScout, {scout, eye, radar, ad, helicopter}));
  b.m_hierarchy.AddChild(std::move(tanks));
  b.m_hierarchy.AddChild(std::move(mech));
  b.m_hierarchy.AddChild(std::move(support));
  b.m_units.SetSideAll(0);
  // The unit list names the database it was made with, as the builder's
  // open stores it.
  b.m_units.m_auxName = db->m_fileName;
  return WriteArchive(b.m_units, force.unitFile, files, error) &&
         WriteArchive(b.m_hierarchy, force.hierarchyFile, files, error);
}

// Builds either side's mission. Both share the condition on the position; the flag decides the
// texts, the direction and which event the time limit and the head count go to.
std::unique_ptr<CMission> Mission(const std::string& name, const std::string& description, bool defender,
                                  const DemoLayout& l) {
  auto mission = std::make_unique<CMission>();
  mission->m_name = name;
  mission->m_description = description;
  mission->m_victoryMessage = defender ? "The position held." : "The objective is taken.";
  mission->m_lossMessage = defender ? "The position is lost." : "The attack failed.";
  mission->m_direction = defender ? 4800 : 1600;
  CEventArray* events = mission->GetEvents();
  // Relies on a new mission already holding two CEvent objects, with victory at index 0 and loss
  // at 1. The pointers are used straight away, so a change to what a mission starts with has to be
  // matched here.
  auto* victory = dynamic_cast<CEvent*>(events->GetAt(0));
  auto* loss = dynamic_cast<CEvent*>(events->GetAt(1));
  auto hold = std::make_unique<CConditionObjectiveEllipse>();
  // The bounds come from the layout's position, not from its objective rectangle that the attack
  // order uses, although both carry the name OBJ IRON.
  hold->m_left = l.position.left;
  hold->m_top = l.position.top;
  hold->m_right = l.position.right;
  hold->m_bottom = l.position.bottom;
  hold->m_minFriendly = 1;
  hold->m_maxEnemy = 0;
  hold->m_name = "OBJ IRON";
  victory->Conditions().Add(std::move(hold));
  // The same clock works for opposite ends: running out of time counts towards the defender's
  // victory and towards the attacker's loss. The one condition object is moved into exactly one of
  // the two events.
  auto time = std::make_unique<CConditionTimeLimit>();
  time->m_limit = CTimeSpan(0, 0, l.holdMinutes, 0);
  if (defender) {
    victory->Conditions().Add(std::move(time));
    auto remaining = std::make_unique<CConditionFriendlyNumbers>();
    remaining->m_count = 5;
    loss->Conditions().Add(std::move(remaining));
  } else {
    loss->Conditions().Add(std::move(time));
    auto remaining = std::make_unique<CConditionEnemyNumbers>();
    remaining->m_count = 0;
    victory->Conditions().Add(std::move(remaining));
  }
  return mission;
}

// Places four vehicles from one step: dx sideways and dy along the line of march. The marker name
// is put together from the formation's name, so "Wedge" gives "Formation Wedge Red", the same
// picture the attack order names.
std::unique_ptr<CFormationPlatoonTemplate> PlatoonFormation(const std::string& name, float dx, float dy) {
  auto t = std::make_unique<CFormationPlatoonTemplate>();
  t->m_name = name;
  t->m_commandAndControl = 1;
  t->m_markerPieceName = "Formation " + name + " Red";
  for (int i = 0; i < 4; ++i) {
    // Alternates the sides and steps outwards by integer division: for i from 0 to 3 this gives 0,
    // -1, +1 and -2. With the wedge's dx of 8 and dy of -6 the places are (0, 0), (-8, -6), (8,
    // -6) and (-16, -12).
    const float side = (i % 2 == 0 ? 1.0f : -1.0f) * float((i + 1) / 2);
    t->m_adminX[size_t(i)] = 0.0f;
    // The administrative formation ignores dx and dy: the vehicles stand in single file at 0, -5,
    // -10 and -15.
    t->m_adminY[size_t(i)] = -5.0f * float(i);
    t->m_combatX[size_t(i)] = dx * side;
    t->m_combatY[size_t(i)] = dy * float((i + 1) / 2);
  }
  return t;
}

}  // namespace

std::string DemoScenarioFileName(const DemoOptions& options) { return options.baseName + ".kzn"; }

// The builder's "[database name]" default, without its extension.
constexpr const char* kDefaultDatabaseName = "database1";

// One bracketed key with its value per line, each ended by CR LF and the names given without
// extension. The database key appears twice, once for each of the two database files
// WriteDemoScenario writes.
std::string DemoProtectListText(const DemoOptions& options) {
  const std::string& base = options.baseName;
  return "[File Name]" + base + "\r\n[Scenario Name]Hold the Iron Ridge\r\n[Game Map Name]" + base +
         "\r\n[Elevation Map Name]" + base + "\r\n[AI Map Name]" + base + "\r\n[Database Name]" + base +
         "\r\n[Database Name]" + kDefaultDatabaseName + "\r\n[Weapon Name]" + base + "\r\n[Vehicle Name]" +
         base + "\r\n";
}

// Returns false at the first failure. Files already written by then stay on disk and in the list;
// nothing here removes them. error may be null where this function sets it itself.
bool WriteDemoScenario(const DemoOptions& options, DemoFiles* files, std::string* error) {
  const std::string& base = options.baseName;
  const DemoLayout l;
  // These run before everything else because their output is read back: the database lists by
  // LoadLists just below, the map when the bundle is put together.
  if (!WriteGamePictures(files, error) || !WriteDemoMap(options, l, files, error) ||
      !WriteEquipmentPictures(base, files, error) || !WriteDemoDatabase(base, files, error)) {
    return false;
  }
  CQorDatabase db;
  db.m_weaponListName = base + ".wep";
  db.m_vehicleListName = base + ".veh";
  db.m_soundListName = base + ".smg";
  db.m_pieceListName = base + ".pca";
  if (!db.LoadLists()) {
    if (error) *error = "the generated database did not load";
    return false;
  }
  // The database's own file, which the builder saves the lists' names into.
  db.m_fileName = base + ".dbs";
  if (!WriteArchive(db, db.m_fileName, files, error)) return false;
  // The same lists under the builder's default database name, which every
  // new scenario of the Scenario Wizard loads.
  db.m_fileName = std::string(kDefaultDatabaseName) + ".dbs";
  if (!WriteArchive(db, db.m_fileName, files, error)) return false;
  // Put the own name back before going on: both force writers copy it into their unit lists, and
  // the database is serialized once more into the scenario bundle.
  db.m_fileName = base + ".dbs";

  const Force friendly{base + "_friendly.unt", base + "_friendly.hra"};
  const Force enemy{base + "_enemy.unt", base + "_enemy.hra"};
  const Force enemyNorth{base + "_enemy_north.unt", base + "_enemy_north.hra"};
  // Filled by WriteFriendly with nine spots, six for tanks and then three for rifle teams, and
  // used further down to dig the defenders' holes.
  std::vector<CPoint> holeSpots;
  if (!WriteFriendly(l, &db, friendly, files, error, &holeSpots) ||
      !WriteEnemy(l, 0, &db, enemy, files, error) || !WriteEnemy(l, 50, &db, enemyNorth, files, error)) {
    return false;
  }

  // Formations and the orders the player can give.
  CFormationTemplateArray formations;
  // The arguments are the sideways and the lengthwise step. The line's lengthwise step is 0, which
  // puts its four vehicles side by side.
  formations.Add(PlatoonFormation("Wedge", 8.0f, -6.0f));
  formations.Add(PlatoonFormation("Line", 8.0f, 0.0f));
  formations.Add(PlatoonFormation("Column", 0.0f, -8.0f));
  auto company = std::make_unique<CFormationCompanyTemplate>();
  company->m_name = "Company Line";
  company->m_commandAndControl = 1;
  company->m_markerPieceName = "Formation Line Red";
  formations.Add(std::move(company));
  // Each file names itself, as the builder writes it.
  formations.m_fileName = base + ".frm";
  if (!WriteArchive(formations, base + ".frm", files, error)) return false;
  // The builder gives every new scenario these templates and orders.
  formations.m_fileName = "qor1.frm";
  if (!WriteArchive(formations, "qor1.frm", files, error)) return false;
  CUnitOrderArray sop;
  // The player's copy asks for its objective: pointed out on the map when
  // given as a mission, named on its data sheet.
  auto playerAttack = AttackOrder(l, l.minefield.y);
  // Any of the player's platoons may be given it.
  playerAttack->m_bosMask = 0;
  // The lookup may find nothing, and then the order simply stays without player input. The changes
  // must be made before the order is moved into the list, and they touch only this copy, not those
  // already given to the attacker's platoons.
  if (CUOrdAIOrderData* objective = playerAttack->Data()->FindByName("Objective")) {
    objective->m_playerInput = 1;
    objective->m_mouseInput = 1;
    objective->m_playerEditPageText = "The name the objective goes by in reports.";
    objective->m_mouseInputText = "Drag the objective's area on the map, then press OK.";
  }
  sop.Add(std::move(playerAttack));
  sop.Add(DefendOrder());
  // The same list goes out under two names. The first is the one this scenario's unit record
  // refers to further down.
  if (!WriteArchive(sop, base + ".sop", files, error)) return false;
  if (!WriteArchive(sop, "qor_orders.sop", files, error)) return false;

  // The defenders' minefield in front of the objective, with their own lane
  // in the north; the attacker's scattered mines on its southern flank.
  CObstacleArray friendlyObstacles;
  // The name inside the array is also the file name, and the obstacle list in the bundle refers to
  // it again. Taking it from m_name each time keeps the three the same.
  friendlyObstacles.m_name = base + "_friendly.fob";
  auto field = std::make_unique<CObstacle>();
  field->m_x = float(l.minefield.x);
  field->m_y = float(l.minefield.y);
  field->m_width = l.minefieldWidth;
  field->m_length = l.minefieldLength;
  field->m_density = 80;
  field->m_attitude = 0;
  // The defenders' lane is a line along x, 16 units long and centred on the layout's lane point.
  // It has to be added before the field is moved into the array.
  field->GetBreaches()->Add(std::make_unique<CBreach>(
      float(l.lane.x - 8), float(l.lane.y), float(l.lane.x + 8), float(l.lane.y), 5.0f, 1600.0f, 0));
  friendlyObstacles.Add(std::move(field));
  if (!WriteArchive(friendlyObstacles, friendlyObstacles.m_name, files, error)) return false;
  CObstacleArray enemyObstacles;
  enemyObstacles.m_name = base + "_enemy.eob";
  auto scatter = std::make_unique<CObstacle>();
  scatter->m_x = float(l.enemyStartX + 60);
  // 40 units up from the battle box's bottom edge, which is its southern one since y grows
  // northwards in map units.
  scatter->m_y = float(l.battleBox.bottom + 40);
  scatter->m_width = 30;
  scatter->m_length = 60;
  scatter->m_density = 40;
  scatter->m_attitude = 1600;
  enemyObstacles.Add(std::move(scatter));
  if (!WriteArchive(enemyObstacles, enemyObstacles.m_name, files, error)) return false;

  // Dug positions: the defenders' on the objective, the attacker's for its
  // guns.
  CHoleArray friendlyHoles;
  friendlyHoles.m_name = base + "_friendly.hoa";
  for (size_t i = 0; i < holeSpots.size(); ++i) {
    auto hole = std::make_unique<CHole>();
    hole->m_x = float(holeSpots[i].x);
    hole->m_y = float(holeSpots[i].y);
    // Depends on the order in which WriteFriendly recorded the spots: 0 to 5 are the tanks, 6 to 8
    // the rifle teams. If the number of tanks changes, this 6 must change with it.
    hole->m_kind = i < 6 ? CHole::kVehicle : CHole::kDismount;
    // The heading that ForceBuilder gives side 0, so a hole faces the same way as the unit in it.
    // The attacker's holes below use the other side's heading in the same way.
    hole->m_direction = 4.712389f;
    friendlyHoles.Add(std::move(hole));
  }
  if (!WriteArchive(friendlyHoles, friendlyHoles.m_name, files, error)) return false;
  CHoleArray enemyHoles;
  enemyHoles.m_name = base + "_enemy.hoa";
  for (int k = 0; k < 3; ++k) {
    auto hole = std::make_unique<CHole>();
    hole->m_x = float(l.enemyArtilleryX);
    hole->m_y = float(l.minefield.y - 40 + 40 * k);
    hole->m_kind = CHole::kVehicle;
    hole->m_direction = 1.5707964f;
    enemyHoles.Add(std::move(hole));
  }
  if (!WriteArchive(enemyHoles, enemyHoles.m_name, files, error)) return false;

  // Environment: a spring morning, a squall mid-battle and the rules.
  CQorEnvironment env;
  env.m_name = base + ".env";
  env.m_temperature = 55;
  env.m_humidity = 70;
  env.m_windSpeed = 4.0f;
  env.m_windDirection = 1.2f;
  env.m_bmnt = {5, 40};
  env.m_sunrise = {6, 10};
  env.m_sunset = {19, 30};
  env.m_eent = {20, 0};
  {
    CEventArray* events = env.GetEvents();
    auto squall = std::make_unique<CWeatherEvent>();
    squall->m_name = "Squall";
    squall->m_reportText = "A squall line passes: rain and low cloud.";
    // The squall starts a quarter of an hour in and lasts ten minutes, until minute 25.
    squall->m_start = CTimeSpan(0, 0, 15, 0);
    squall->m_stop = CTimeSpan(0, 0, 25, 0);
    squall->m_windSpeed = 12.0f;
    squall->m_windDirection = 800;
    squall->m_viewReduction = 0.7f;
    squall->m_moveReduction = 0.9f;
    events->Add(std::move(squall));
    auto radius = std::make_unique<CRuleDismountRadius>();
    radius->m_radii[0] = 30.0f;
    radius->m_radii[1] = 20.0f;
    radius->m_radii[2] = 15.0f;
    events->Add(std::move(radius));
    auto colours = std::make_unique<CRuleForceColor>();
    colours->m_color[0] = 0, colours->m_echelon[0] = 0;
    colours->m_color[1] = 1, colours->m_echelon[1] = 0;
    colours->m_color[2] = 2, colours->m_echelon[2] = 0;
    events->Add(std::move(colours));
    auto fires = std::make_unique<CRuleAIIndirectFire>();
    fires->m_enemy[0] = 1, fires->m_enemy[1] = 60, fires->m_enemy[2] = 4;
    events->Add(std::move(fires));
    auto year = std::make_unique<CRuleGameYear>();
    year->m_year = "9X";
    events->Add(std::move(year));
  }
  if (!WriteArchive(env, env.m_name, files, error)) return false;

  // Missions: the friendly side defends against one of two battle plans.
  auto defend = Mission("Hold the Iron Ridge",
                        "Task Force 1 defends the ridge behind its minefield against a motor rifle "
                        "regiment's attack. Hold the objective for forty minutes.",
                        true, l);
  defend->m_fileName = base + "_friendly.msn";
  // The four plan lists run in parallel: entry 0 of each makes up the central attack, entry 1 the
  // northern one. Holes and obstacles are the same for both, so their file is named twice to keep
  // the lists equally long. Unit and hierarchy files must stay paired, as the hierarchy stores
  // unit indexes.
  defend->m_unitPlans[0] = {enemy.unitFile, enemyNorth.unitFile};
  defend->m_holePlans[0] = {base + "_enemy.hoa", base + "_enemy.hoa"};
  defend->m_obstaclePlans[0] = {base + "_enemy.eob", base + "_enemy.eob"};
  defend->m_hierarchyPlans[0] = {enemy.hierarchyFile, enemyNorth.hierarchyFile};
  if (!WriteArchive(*defend, defend->m_fileName, files, error)) return false;
  auto attack = Mission("Seize the Iron Ridge",
                        "The regiment breaches the minefield and seizes the ridge before the task force "
                        "can be reinforced.",
                        false, l);
  attack->m_fileName = base + "_enemy.msn";
  if (!WriteArchive(*attack, attack->m_fileName, files, error)) return false;

  // The operations order: its page and the two overlays.
  const std::string page = base + "_opord.htm";
  const std::string html =
      "<html><head><title>OPORD 7 - Hold the Iron Ridge</title></head><body>\r\n"
      "<h1>OPERATIONS ORDER 7</h1>\r\n"
      "<h2>1. Situation</h2><p>A motor rifle regiment attacks from the west along the valley with two "
      "companies forward, engineers with mine ploughs leading.</p>\r\n"
      "<h2>2. Mission</h2><p>Task Force 1 defends OBJ IRON to prevent the enemy's passage east.</p>\r\n"
      "<h2>3. Execution</h2><p>A Company in battle positions on the ridge; B Company in the north with "
      "the rifle squads dug in; the minefield covers the western approach, the lane in the north is for "
      "our own counter-attack. Fires: target the breach site.</p>\r\n"
      "<h2>4. Sustainment</h2><p>Resupply at the rally point east of the ridge.</p>\r\n"
      "<h2>5. Command and Signal</h2><p>The battalion commander is with A Company.</p>\r\n"
      "</body></html>\r\n";
  // The page is plain text, not an archive, so its characters are copied as they are and no
  // terminating zero is written.
  if (!WriteBytesFile(std::vector<uint8_t>(html.begin(), html.end()), page, files, error)) return false;
  COrder opord;
  opord.m_fileName = base + ".ord";
  // The same text as the defender's mission name and the scenario name in the protect list; keep
  // the three alike.
  opord.m_missionName = "Hold the Iron Ridge";
  opord.m_documentName = page;
  if (!WriteArchive(opord, opord.m_fileName, files, error)) return false;
  // The overlays hold map-bitmap pixels (y downwards), where the layout is
  // in map units (y north): every point goes through the generated map.
  // MapToPixel reads no more of the elevation map than its extent.
  CElevationMap elevation;
  elevation.m_width = DemoLayout::kSide;
  elevation.m_height = DemoLayout::kSide;
  // Holds the elevation map by reference, so its size must be set before the first call. The
  // helpers below all convert through this one.
  auto px = [&elevation](int x, int y) {
    CPoint p;
    elevation.MapToPixel(float(x), float(y), &p.x, &p.y);
    return p;
  };
  // Labels stand clear of the marks they name, so nothing overprints.
  auto label = [&px](const std::string& text, int x, int y) {
    const CPoint p = px(x, y);
    return std::make_unique<CText>(text, p.x, p.y);
  };
  // Takes map units, where top is the northern edge and so the larger y. The minefield, for
  // example, passes its y plus half its length as top. Both corners are converted separately, and
  // the circle and the rectangle get them in the same order.
  auto box = [&px](int left, int top, int right, int bottom, int width,
                   bool ellipse) -> std::unique_ptr<CGraphic> {
    const CPoint a = px(left, top), b = px(right, bottom);
    if (ellipse) return std::make_unique<CCircle>(a.x, a.y, b.x, b.y, width);
    return std::make_unique<CRectangle>(a.x, a.y, b.x, b.y, width);
  };
  auto line = [&px](const std::vector<CPoint>& points, int width) {
    auto stroke = std::make_unique<CStrokeArray>();
    for (const CPoint& m : points) {
      const CPoint p = px(m.x, m.y);
      stroke->AddPoint(p.x, p.y);
    }
    stroke->SetWidth(width);
    return stroke;
  };
  const int objectiveX = (l.objective.left + l.objective.right) / 2;
  CGraphicArray manoeuvre;
  manoeuvre.m_name = base + "_manoeuvre.gra";
  manoeuvre.Add(box(l.objective.left, l.objective.top, l.objective.right, l.objective.bottom, 2, true));
  // Centred on the objective in x and 24 units below its southern edge, clear of the ellipse.
  manoeuvre.Add(label("OBJ IRON", objectiveX, l.objective.bottom - 24));
  manoeuvre.Add(box(l.minefield.x - l.minefieldWidth / 2, l.minefield.y + l.minefieldLength / 2,
                    l.minefield.x + l.minefieldWidth / 2, l.minefield.y - l.minefieldLength / 2, 1, false));
  manoeuvre.Add(label("LANE BLUE", l.lane.x + 40, l.minefield.y + l.minefieldLength / 2 + 20));
  // The phase line runs north to south through the whole battle box, 80 units beyond the
  // objective's right edge.
  const int phaseX = l.objective.right + 80;
  manoeuvre.Add(line({{phaseX, l.battleBox.bottom}, {phaseX, l.battleBox.top}}, 2));
  manoeuvre.Add(label("PL COPPER", phaseX, l.battleBox.top + 20));
  if (!WriteArchive(manoeuvre, manoeuvre.m_name, files, error)) return false;
  CGraphicArray situation;
  situation.m_name = base + "_situation.gra";
  // Shows the attack along the middle of the minefield: from the start line through the rally
  // point to the objective's near edge. The overlay does not show the northern plan.
  situation.Add(
      line({{l.enemyStartX, l.minefield.y}, {l.orp.x, l.orp.y}, {l.objective.left, l.minefield.y}}, 3));
  situation.Add(label("ORP", l.orp.x, l.orp.y - 24));
  situation.Add(box(l.sbf.x - 20, l.sbf.y + 20, l.sbf.x + 20, l.sbf.y - 20, 1, true));
  situation.Add(label("SBF", l.sbf.x, l.sbf.y + 50));
  if (!WriteArchive(situation, situation.m_name, files, error)) return false;

  // The scenario file last: every component, in the order of its flag.
  std::vector<uint8_t> kzn;
  {
    CArchive ar(&kzn);
    // Eight flags for the eight parts that follow the start time: map, database, units, obstacle
    // names, hole names, operations order, environment and missions. A part added, dropped or
    // moved below needs the same change here.
    for (int16_t f : {1, 1, 1, 1, 1, 1, 1, 1}) ar.WriteInt16(f);
    CTime start(2011, 5, 14, 6, 30, 0);
    ar.Time(start);
    CQorGameMap gmp;
    // The map is loaded from the file written at the start, and 1 means it loaded. On failure the
    // half-built bundle is dropped with the function's locals, so no scenario file appears.
    if (gmp.LoadFile(base + ".gmp") != 1) {
      if (error) *error = "the generated map did not load";
      return false;
    }
    gmp.Serialize(ar);
    db.Serialize(ar);
    CQorUnits units;
    units.SetFriendlyUnitFile(friendly.unitFile);
    // Only the central plan is named here; the northern one is reached through the mission's plan
    // lists. Forces go into the bundle as file names, whereas the map and the database are
    // serialized into it whole.
    units.SetPlanFiles(1, {enemy.unitFile});
    units.SetHierarchyFile(0, friendly.hierarchyFile);
    units.SetHierarchyFile(1, enemy.hierarchyFile);
    units.SetFormationTemplateFile(base + ".frm");
    units.SetOrderSOPFile(base + ".sop");
    units.SetOwnFileName(base + ".unl");
    // The engineers attached to A Company for the battle.
    auto taskOrg = std::make_unique<CTaskOrgArrayArray>();
    auto attached = std::make_unique<CTaskOrgArray>();
    attached->m_side = 0;
    // 12 and 13 are the mine layer and the engineer as WriteFriendly numbers them: tanks 0 to 5,
    // carriers and rifle teams 6 to 11, then these two.
    attached->AddUnique(std::make_unique<CTaskOrg>(12, 0));
    attached->AddUnique(std::make_unique<CTaskOrg>(13, 0));
    taskOrg->Add(std::move(attached));
    // Must come before the two serializations below, so that the bundle and the separate unit
    // record both hold the attachment.
    units.SetTaskOrganisation(std::move(taskOrg));
    units.Serialize(ar);
    // The builder keeps each list record also in a file of its own, which
    // the scenario's record names first: the bundle holds them as the
    // builder writes them.
    if (!WriteArchive(units, base + ".unl", files, error)) return false;
    auto names = [&](CArchive& to, const std::vector<std::string>& list) {
      // Each name is copied into a local, so the constant list stays untouched whatever the
      // archive does with its argument.
      for (std::string name : list) to.String(name);
    };
    // The place in the list carries the meaning: the list's own file first, the attacker's third
    // and the defender's last. The hole list below keeps the same order.
    const std::vector<std::string> obstacleNames = {base + ".obs", std::string(), enemyObstacles.m_name,
                                                    friendlyObstacles.m_name};
    const std::vector<std::string> holeNames = {base + ".hol", std::string(), enemyHoles.m_name,
                                                friendlyHoles.m_name};
    names(ar, obstacleNames);
    names(ar, holeNames);
    // Writes each list again, as a file under the name that stands first in it. The pairs hold
    // pointers to the lists, so the very strings that went into the bundle are written.
    for (const auto& [list, name] :
         {std::pair{&obstacleNames, base + ".obs"}, std::pair{&holeNames, base + ".hol"}}) {
      std::vector<uint8_t> bytes;
      {
        CArchive own(&bytes);
        names(own, *list);
        own.Flush();
      }
      if (!WriteBytesFile(bytes, name, files, error)) return false;
    }
    CQorOpord opd;
    opd.m_fileName = base + ".opd";
    opd.m_orderFile = opord.m_fileName;
    // Overlay 0 is the defender's manoeuvre and overlay 1 the enemy situation. Both files, like
    // the order file, have been written above by the time they are named here.
    opd.m_overlayFile[0] = manoeuvre.m_name;
    opd.m_overlayFile[1] = situation.m_name;
    opd.Serialize(ar);
    if (!WriteArchive(opd, opd.m_fileName, files, error)) return false;
    env.Serialize(ar);
    CQorMissions missions;
    missions.m_fileName = base + ".ams";
    missions.m_friendlyFile = defend->m_fileName;
    missions.m_enemyFile = attack->m_fileName;
    missions.Serialize(ar);
    if (!WriteArchive(missions, missions.m_fileName, files, error)) return false;
    // Flushed inside the scope so that kzn holds the whole bundle once the archive is gone; it is
    // not written to disk until the very end.
    ar.Flush();
  }
  // The names that ship, beside the data folder, where the builder reads them.
  const std::string protect = DemoProtectListText(options);
  const std::filesystem::path protectPath = App().GetFolders().Base() / "protect.txt";
  // Written directly because it belongs in the base folder, and so it is not entered in the list
  // of generated files.
  std::FILE* pf = std::fopen(protectPath.c_str(), "wb");
  bool protectWritten = pf != nullptr && std::fwrite(protect.data(), 1, protect.size(), pf) == protect.size();
  // Closing can fail too, when buffered data is only then written out, so its result counts as
  // well. The file is closed whenever it was opened, even after a short write.
  if (pf != nullptr && std::fclose(pf) != 0) protectWritten = false;
  if (!protectWritten) {
    if (error) *error = "cannot write " + protectPath.string();
    return false;
  }
  // The bundle goes out after the files it names, so an earlier failure leaves no new scenario
  // file pointing at parts that were not written. The settling step runs only if this write
  // succeeds.
  return WriteBytesFile(kzn, DemoScenarioFileName(options), files, error) &&
         SettleDemoForBuilder(options, error);
}

}  // namespace qor::mapgen
