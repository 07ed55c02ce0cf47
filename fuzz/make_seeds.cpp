// Writes a seed corpus for every fuzz target from the project's own writers:
//   qor_fuzz_seeds <folder>
// Each target's seeds go into <folder>/<target>/.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/play_world.h"
#include "fuzz/scenario_play.h"
#ifdef QOR_FUZZ_VIEW
#include "gui/view_properties.h"
#endif
#include "model/battlefield/environment.h"
#include "model/battlefield/graphic_array.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle_array.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/weather_event.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/unit_ref.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/action_orders.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/order.h"
#include "model/orders/toggle_order.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/event_array.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_fire_mission.h"
#include "model/scenario/sync_messages.h"
#include "model/scenario/sync_unit_list.h"
#include "model/units/sync_records.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "net/hub_protocol.h"
#include "net/message.h"
#include "tests/builder/mapedit/dem_fixture.h"
#include "tests/model/battlefield/harrow_fixture.h"
#include "tests/model/equipment/equipment_files.h"
#include "tests/model/scenario/kzn_fixture.h"
#include "tools/mapgen/map_generator.h"

namespace {

namespace fs = std::filesystem;
using qor::testing::WriteBytes;
using qor::testing::WriteFile;

// Copies the text by its own length into bytes, so line ends such as \r\n reach the file exactly
// as the seed spells them.
void WriteText(const fs::path& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A PCM wave of a few samples, chunk by chunk.
std::vector<uint8_t> SmallWave() {
  std::vector<uint8_t> b;
  // Takes exactly four characters and leaves out the terminating NUL, so a tag must be at least
  // four long; that is why the format tag is spelled "fmt " with its trailing space.
  auto text = [&b](const char* s) { b.insert(b.end(), s, s + 4); };
  // RIFF numbers are little-endian whatever the host's byte order, so the value is shifted out low
  // byte first: 16000, which is 0x3E80, becomes 80 3E 00 00.
  auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&b](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  text("RIFF");
  // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the format chunk
  // with its header and 8 for the data chunk's header make 36, plus 8 bytes of samples. Adding
  // samples means changing this sum and the data size below together.
  u32(36 + 8);
  text("WAVE");
  text("fmt ");
  u32(16);
  // The format fields depend on each other: PCM, one channel, 8000 samples a second, then 8000 * 2
  // = 16000 bytes a second, 2 bytes per sample frame and 16 bits per sample.
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  text("data");
  u32(8);
  // Four 16-bit samples (0, 1000, 2000, 3000) fill the 8 bytes announced just above.
  for (int i = 0; i < 4; ++i) u16(uint16_t(i * 1000));
  return b;
}

}  // namespace

// Builds each seed in memory or in a temporary data folder and then puts it under the output
// folder. The order matters in places: the generated map set must exist before the scenario seed
// loads it, and the units component's bytes are made once and used again for a saved game. Returns
// 2 for a wrong command line, 1 when the map set can't be generated or loaded, and 0 at the end.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qor_fuzz_seeds <folder>\n";
    return 2;
  }
  const fs::path out = argv[1];
  qor::testing::FakeApp app;
  app.UseTempBase();
  // The folders come from the target table, while the writes below spell their names out, so a
  // renamed target must be renamed here too. The vpl folder exists only when QOR_FUZZ_VIEW is
  // defined, which is why the code that fills it has the same guard.
  for (const auto& t : qor::fuzz::Targets()) fs::create_directories(out / t.name);

  // The map set: manifest, elevation and terrain, help map, tile map.
  qor::mapgen::Options options;
  options.baseName = "seed";
  std::string error;
  if (!qor::mapgen::WriteMapSet(options, nullptr, &error)) {
    std::cerr << "qor_fuzz_seeds: " << error << "\n";
    return 1;
  }
  // The names are derived from the same options the set was written with; changing the options
  // between the two calls would make the copies below look for other files.
  const qor::mapgen::Files files = qor::mapgen::FileNames(options);
  const fs::path data = app.GetFolders().Data();
  fs::copy_file(data / files.gameMap, out / "gmp" / "seed.gmp", fs::copy_options::overwrite_existing);
  fs::copy_file(data / files.elevation, out / "emp" / "seed.emp", fs::copy_options::overwrite_existing);
  fs::copy_file(data / files.aiHelpMap, out / "aim" / "seed.aim", fs::copy_options::overwrite_existing);
  fs::copy_file(data / files.tileMap, out / "map" / "seed.map", fs::copy_options::overwrite_existing);

  // Small pictures: the map sheets are too large to mutate well.
  auto picture = std::make_unique<qor::BitmapImage>(5, 3);
  picture->Fill(0xFFFF00FFu);
  // One pixel, the exact middle of the 5 by 3 picture, differs from the fill, so the rows are not
  // all alike.
  picture->Row(1)[2] = 0xFF102030u;
  qor::mapgen::WriteBitmapFile(std::move(picture), (out / "bmp" / "seed.bmp").string());
  // DX Convert's source: a picture that cuts into several tiles.
  auto source = std::make_unique<qor::BitmapImage>(24, 10);
  // The factors keep each gradient within its byte: x * 10 reaches 230 and y * 20 reaches 180, so
  // neither spills into its neighbour. The last pixel is 0xFFE600B4. No two pixels are equal, so
  // tiles cut from different places differ.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 24; ++x) source->Row(y)[x] = 0xFF000000u | uint32_t(x * 10) << 16 | uint32_t(y * 20);
  qor::mapgen::WriteBitmapFile(std::move(source), (out / "dxc" / "seed.bmp").string());

  // The equipment lists.
  qor::testing::WriteWeapons(out / "wep" / "seed.wep", {3, 7, 12});
  qor::testing::WriteVehicles(out / "veh" / "seed.veh", "seed.wep");
  CPieceArray pieces;
  pieces.Add(std::make_unique<CPiece>("tank.bmp", "Tank", 1, 2, 2, false));
  WriteFile(out / "pca" / "seed.pca", pieces);
  CSoundManager sounds;
  WriteFile(out / "smg" / "seed.smg", sounds);
  CQorDatabase database;
  WriteFile(out / "dbs" / "seed.dbs", database);
  // The six exported files come joined by single NUL bytes, the separator at which the csv target
  // splits its input. The vector is empty when the database can't be built or exported.
  WriteBytes(out / "csv" / "seed.csv", qor::fuzz::KillExchangeSeed());
  // The exchange target keeps an application of its own with its own data
  // folder; the seeds go on in this one's.
  qor::SetApp(&app);

  // The environment with a weather event.
  CQorEnvironment environment;
  auto rain = std::make_unique<CWeatherEvent>();
  rain->m_stop = CTimeSpan(3600);
  rain->m_moveReduction = 0.5f;
  environment.GetEvents()->Add(std::move(rain));
  WriteFile(out / "env" / "seed.env", environment);

  // A mission with a battle plan and its two events.
  CMission mission;
  mission.m_name = "Seed";
  // The unit, hole, obstacle and hierarchy files are all set at index 0, so they belong to the
  // same plan.
  mission.m_unitPlans[0] = {"e.unt"};
  mission.m_holePlans[0] = {"e.hoa"};
  mission.m_obstaclePlans[0] = {"e.eob"};
  mission.m_hierarchyPlans[0] = {"e.hra"};
  mission.m_pairs[0] = {{1, -2}};
  mission.m_direction = 6400;
  WriteFile(out / "msn" / "seed.msn", mission);

#ifdef QOR_FUZZ_VIEW
  // The view settings: the defaults, and every value changed.
  {
    auto write = [&](CViewProperties& p, const char* name) {
      std::vector<uint8_t> bytes;
      CArchive ar(&bytes);
      p.Serialize(ar);
      // The vector is read only after the flush, here and for the other archives below, because an
      // archive may still hold back bytes that would then be absent from the seed.
      ar.Flush();
      WriteBytes(out / "vpl" / name, bytes);
    };
    CViewProperties defaults;
    write(defaults, "defaults.vpl");
    CViewProperties changed;
    changed.m_defaultZoomLevel = 4;
    changed.m_soundOn = 0;
    changed.m_autoScroll = 0;
    changed.m_fireOrder.label = "BB1234";
    for (int level = 0; level < qor::kZoomLevels; ++level) {
      for (int option = 0; option < CViewProperties::kOptionCount; ++option) {
        // The icon size is a fraction, not a switch, so flipping it with ! would be meaningless;
        // it is set on its own after the inner loop.
        if (option == CViewProperties::kIconSize) continue;
        const int value = changed.Get(option, level);
        // The map picture has three values and steps to the next, 0 to 1, 1 to 2 and 2 to 0. The
        // other options are flipped, so 0 becomes 1 and anything else becomes 0.
        changed.Set(option, level, option == CViewProperties::kMapPicture ? (value + 1) % 3 : !value);
      }
      // Each level gets its own size, 0.3 at level 0, 0.4 at level 1 and so on, so levels read
      // back in the wrong order would show.
      changed.SetIconSize(level, 0.3f + 0.1f * float(level));
    }
    write(changed, "changed.vpl");
  }
#endif

  // The lists of the battlefield, the units and their orders.
  CObstacleArray obstacles;
  obstacles.Add(std::make_unique<CObstacle>(100.0f, 100.0f, 1600, 10, 40, 100, 1, CTimeSpan(0), nullptr));
  WriteFile(out / "fob" / "seed.fob", obstacles);
  CHoleArray holes;
  holes.Add(std::make_unique<CHole>());
  WriteFile(out / "hoa" / "seed.hoa", holes);
  CGraphicArray graphics;
  graphics.Add(std::make_unique<CRectangle>(10, 10, 40, 30, 2));
  WriteFile(out / "gra" / "seed.gra", graphics);
  CUnitArray units;
  units.Add(std::make_unique<CUnit>());
  WriteFile(out / "unt" / "seed.unt", units);
  {
    // Units of the play world's vehicles on their way across the small map,
    // the last a gun.
    qor::fuzz::Play play;
    // The play world is declared ahead of the arrays in this block and so is destroyed after them;
    // the units below are constructed with a pointer to its database.
    CQorDatabase& db = play.world.db;
    CUnitArray moving;
    const int vehicles[] = {0, 1, 2, play.world.gunVehicle};
    for (int i = 0; i < 4; ++i) {
      auto u = std::make_unique<CUnit>(&db, vehicles[i]);
      u->m_x = 60.0f + 30.0f * float(i);
      u->m_y = 80.0f;
      u->m_heading = 0.5f * float(i);
      // The path is reset to the unit's own position before nodes are added, so the route starts
      // where the unit stands. The third unit, at (120, 80), goes by (180, 140) to (240, 150).
      u->m_path->ResetToPoint(u->m_x, u->m_y, false);
      u->m_path->Add(std::make_unique<CNode>(u->m_x + 60.0f, 140.0f, nullptr));
      auto last = std::make_unique<CNode>(u->m_x + 120.0f, 150.0f, nullptr);
      // The stop order is added while this pointer still owns the node; after the move into the
      // path it is null.
      last->AddNodeOrder(qor::node_order::kStop);
      u->m_path->Add(std::move(last));
      u->m_stopped = 0;
      moving.Add(std::move(u));
    }
    WriteFile(out / "unt" / "moving.unt", moving);
    // A unit package of a company with one platoon of two of those
    // vehicles, every level generalised.
    CUnitArray packaged;
    auto company = std::make_unique<CHierarchyCompany>();
    company->m_name = "*co**bn*";
    auto platoon = std::make_unique<CHierarchyPlatoon>();
    platoon->m_name = "1*plt**co**bn*";
    for (int k = 0; k < 2; ++k) {
      auto u = std::make_unique<CUnit>(&db, k);
      // The first letter tells the two units apart, "A*plt**co**bn*" and "B*plt**co**bn*"; the
      // starred parts stand where the platoon, company and higher names would be.
      u->m_name = std::string(1, char('A' + k)) + "*plt**co**bn*";
      u->m_path->ResetToPoint(50.0f, 50.0f + 30.0f * float(k), false);
      auto e = std::make_unique<CHierarchyElement>();
      e->m_name = u->m_name;
      // An element finds its unit by position, so k must be the place the unit takes in the
      // packaged array. Both are added in the same pass, which keeps them in step. The name is
      // copied before the unit is moved away.
      e->m_unitIndex = k;
      e->m_unitArrayIndex = 0;
      platoon->AddChild(std::move(e));
      packaged.Add(std::move(u));
    }
    company->AdoptChild(std::move(platoon));
    CHierarchyArray packageForce;
    packageForce.AddCompany(std::move(company));
    // SerializePackage takes addresses, so the values need variables of their own. In this block
    // "database" is the file name of the play world's database and hides the CQorDatabase declared
    // earlier in main.
    std::string display = "Seed Company", database = db.m_fileName;
    bool platoonFlag = true, companyFlag = true;
    std::vector<uint8_t> bytes;
    {
      CArchive ar(&bytes);
      CQorUnits::SerializePackage(ar, &display, &database, &packaged, &packageForce, &platoonFlag,
                                  &companyFlag);
      ar.Flush();
    }
    if (std::FILE* f = std::fopen((out / "pkg" / "seed.pkg").c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  // An empty list gives the shortest file; the standing list below gives one with entries of
  // several kinds.
  CUnitOrderArray sops;
  WriteFile(out / "sop" / "seed.sop", sops);
  CUnitOrderArray standing;
  standing.Add(std::make_unique<CUOrdToggleOrder>(0x2));
  standing.Add(std::make_unique<CUOrdCancelToggleOrder>(0x4));
  auto wedgeOrder = std::make_unique<CUOrdPlatoonFormation>("Wedge");
  // Two places, at (0, 0) and (1, -1). Their element names are those of the first platoon in the
  // sop target's play force, the platoon the list is applied to, so renaming either side would
  // leave the places without their elements.
  for (float x : {0.0f, 1.0f}) {
    auto place = std::make_unique<CUOrdPlatoonFormationPlace>();
    place->m_x = x;
    place->m_y = -x;
    place->m_elementName = x == 0.0f ? "1 Plt a" : "1 Plt b";
    wedgeOrder->m_places.Add(std::move(place));
  }
  standing.Add(std::move(wedgeOrder));
  standing.Add(std::make_unique<CUOrdOrientDirection>(1.0f, 0, 300.0f, 300.0f));
  WriteFile(out / "sop" / "standing.sop", standing);
  CHierarchyArray force;
  auto company = std::make_unique<CHierarchyCompany>();
  company->m_name = "A Co";
  auto platoon = std::make_unique<CHierarchyPlatoon>();
  platoon->m_name = "1 Plt";
  // The first element keeps its default values; the two after it refer to units 1 and 2, and the
  // lone platoon's element to unit 4. The hra target puts units 0 to 5 into its world, so these
  // three references find a unit there.
  platoon->AddChild(std::make_unique<CHierarchyElement>());
  for (int k = 0; k < 2; ++k) {
    auto e = std::make_unique<CHierarchyElement>();
    e->m_name = "1 Plt " + std::to_string(k);
    e->m_unitIndex = k + 1;
    platoon->AddChild(std::move(e));
  }
  platoon->m_path->ResetToPoint(100.0f, 100.0f, false);
  platoon->m_path->Add(std::make_unique<CNode>(300.0f, 200.0f, nullptr));
  platoon->m_orders->Add(std::make_unique<CUOrdToggleOrder>(0x2));
  company->AdoptChild(std::move(platoon));
  force.AdoptCompany(std::move(company));
  auto alone = std::make_unique<CHierarchyPlatoon>();
  alone->m_name = "2 Plt";
  auto e = std::make_unique<CHierarchyElement>();
  e->m_name = "2 Plt a";
  e->m_unitIndex = 4;
  alone->AddChild(std::move(e));
  // This platoon goes directly under the force, the other one under a company, so the seed holds
  // platoons at both levels of the tree.
  force.AdoptChild(std::move(alone));
  WriteFile(out / "hra" / "seed.hra", force);
  // The units component's saved-game part: a friendly unit with its
  // hierarchy and one enemy plan.
  CQorUnits component;
  auto own = std::make_unique<CUnitArray>();
  own->Add(std::make_unique<CUnit>());
  component.SetFriendlyUnits(std::move(own));
  auto plan = std::make_unique<CUnitArray>();
  plan->Add(std::make_unique<CUnit>());
  component.AddPlan(1, std::move(plan), "enemy.unt");
  component.SetHierarchy(0, std::make_unique<CHierarchyArray>());
  // Kept in main's own scope because the same bytes serve twice: as the unl seed here and, further
  // down, as the units component of a saved game.
  std::vector<uint8_t> part;
  {
    CArchive ar(&part);
    component.SerializeUnitArrays(ar);
    ar.Flush();
  }
  WriteBytes(out / "unl" / "seed.asg", part);

  // The builder's list files, naming the files their targets place.
  CQorUnits unitList;
  unitList.SetFriendlyUnitFile("s.unt");
  // Side 1 gets one plan and side 2 gets two, so the stored lists differ in length.
  unitList.SetPlanFiles(1, {"s.unt"});
  unitList.SetPlanFiles(2, {"s.unt", "s.unt"});
  unitList.SetFormationTemplateFile("s.frm");
  unitList.SetOrderSOPFile("s.sop");
  for (int side : {0, 1, 2}) unitList.SetHierarchyFile(side, "s.hra");
  WriteFile(out / "bunl" / "seed.unl", unitList);
  CQorHoles holeListFile;
  // SideFileName returns a pointer to the stored name, and the assignment writes through it.
  for (int side : {0, 1, 2}) *holeListFile.SideFileName(side) = "s.hoa";
  WriteFile(out / "hol" / "seed.hol", holeListFile);
  CQorObstacles obstacleListFile;
  *obstacleListFile.SideFileName(0) = "s.fob";
  *obstacleListFile.SideFileName(1) = "s.eob";
  WriteFile(out / "obs" / "seed.obs", obstacleListFile);
  CQorMissions missionList;
  missionList.m_friendlyFile = "s.msn";
  missionList.m_neutralFile = "s.msn";
  WriteFile(out / "ams" / "seed.ams", missionList);
  CQorOpord opordList;
  opordList.m_orderFile = "s.ord";
  opordList.m_overlayFile[0] = "s.gra";
  WriteFile(out / "opd" / "seed.opd", opordList);

  // Peer records, each behind the byte that chooses its kind: our unit hit
  // by the known enemy shooter, and that shooter destroyed.
  std::vector<uint8_t> engagement{0};
  // The unit ids end in the side: {5, 0, 1} is on side 1 and {6, 0, 0} on side 0. The destroyed
  // record below repeats {5, 0, 1}, so both seeds speak of the same shooter.
  for (uint8_t b : qor::EncodeEngagement({{5, 0, 1}, {6, 0, 0}, 0, 1, 1, 40})) engagement.push_back(b);
  WriteBytes(out / "syn" / "engagement.bin", engagement);
  std::vector<uint8_t> destroyed{1};
  for (uint8_t b : qor::EncodeUnitDestroyed({5, 0, 1})) destroyed.push_back(b);
  WriteBytes(out / "syn" / "destroyed.bin", destroyed);

  // A unit-state list (behind the byte that chooses phase and sender) of
  // the peer's two units, one moved and one aboard; a fire mission.
  {
    CSyncUnitListMessage states;
    CSyncUnitState moved;
    moved.m_id = {0, 0, 1};
    moved.m_x = 40.0f;
    moved.m_y = 70.0f;
    moved.m_speed = 3.0f;
    CSyncUnitState aboard;
    aboard.m_id = {1, 0, 1};
    aboard.m_mounted = 1;
    states.m_records = {moved, aboard};
    // One leading byte and then the packed list. The fire mission below is written without such a
    // byte, because its whole input is the record.
    std::vector<uint8_t> b{1};
    for (uint8_t v : states.Pack()) b.push_back(v);
    WriteBytes(out / "usy" / "states.bin", b);
    CSyncFireMissionMessage fire;
    fire.m_x = 50.0f;
    fire.m_y = 70.0f;
    fire.m_roundType = 1;
    fire.m_soundName = "Howitzer";
    WriteBytes(out / "fms" / "mission.bin", fire.Pack());
  }

  // Obstacle and hole records, each behind the byte that chooses its kind.
  auto behind = [](uint8_t kind, const std::vector<uint8_t>& payload) {
    // The braces make a vector of one element holding the kind; with parentheses it would be that
    // many zero bytes. behind(2, {9, 8}) returns 2, 9, 8.
    std::vector<uint8_t> b{kind};
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
  };
  CSyncObstacleListMessage obstacleList;
  // The second entry keeps its default values, so the list holds a filled and an untouched entry.
  obstacleList.m_entries = {{0, 1, 210.0f, 55.0f, 800, 60}, {}};
  WriteBytes(out / "osy" / "obstacles.bin", behind(0, obstacleList.Pack()));
  CSyncHoleListMessage holeList;
  holeList.m_entries = {{0, 2, 333.0f, 44.0f, 1}};
  WriteBytes(out / "osy" / "holes.bin", behind(1, holeList.Pack()));
  CSyncBreachMessage breach;
  breach.m_record = {true, {0, -99, 1}, 0, 200.0f, 200.0f, 40.0f, 60.0f, 4.0f};
  WriteBytes(out / "osy" / "breach.bin", behind(2, breach.Pack()));
  CSyncSmokeMessage laid;
  laid.FillObstacle(500.0f, 50.0f, 20, 80, 40, 1600);
  WriteBytes(out / "osy" / "laid.bin", behind(3, laid.Pack()));
  CSyncPassMessage pass(CSyncPassMessage::kObstacles);
  pass.m_sender = "Ann";
  pass.m_objects = {{0, 0, 2}};
  // The leading byte has a meaning only within its own target: an obstacle pass follows a 4 here
  // and a 1 in the pas seeds below.
  WriteBytes(out / "osy" / "pass.bin", behind(4, pass.Pack()));

  // Passes a team-mate makes to a joined player (the first byte chooses
  // units, obstacles or holes): two units, then the friendly wire and a
  // dug position of the small scenario.
  CSyncPassMessage passed(CSyncPassMessage::kUnits);
  passed.m_sender = "Ann";
  passed.m_objects = {{1, 0, 0}, {3, 0, 0}};
  WriteBytes(out / "pas" / "units.bin", behind(0, passed.Pack()));
  CSyncPassMessage wire(CSyncPassMessage::kObstacles);
  wire.m_sender = "Ann";
  wire.m_objects = {{0, 0, 0}};
  WriteBytes(out / "pas" / "obstacle.bin", behind(1, wire.Pack()));
  CSyncPassMessage dug(CSyncPassMessage::kHoles);
  dug.m_sender = "Ann";
  dug.m_objects = {{1, 0, 0}};
  WriteBytes(out / "pas" / "hole.bin", behind(2, dug.Pack()));

  // Formation templates, a platoon's and a company's, and an operations order.
  CFormationTemplateArray templates;
  auto wedge = std::make_unique<CFormationPlatoonTemplate>();
  wedge->m_name = "Wedge";
  // Only the second slot is set; the first keeps its default place. The offset (1, -1) equals that
  // of the second place in the Wedge order of the standing list.
  wedge->m_combatX[1] = 1.0f;
  wedge->m_combatY[1] = -1.0f;
  templates.Add(std::move(wedge));
  auto vee = std::make_unique<CFormationCompanyTemplate>();
  vee->m_name = "Company Vee";
  vee->m_commandAndControl = 2;
  vee->m_combatLineStackOpposite[3] = 1;
  // The slot refers to a platoon template by name, so this text must equal the name of the Wedge
  // template stored in the same list.
  vee->m_combatSlotFormation[0] = "Wedge";
  templates.Add(std::move(vee));
  WriteFile(out / "frm" / "seed.frm", templates);
  COrder order;
  order.m_missionName = "Attack";
  order.m_documentName = "attack.htm";
  WriteFile(out / "ord" / "seed.ord", order);

  // Scenario files: no component, every component, and the generated map
  // set "seed" alone, which the target's data folder holds too.
  WriteBytes(out / "kzn" / "empty.kzn",
             qor::testing::KznWriter({0, 0, 0, 0, 0, 0, 0, 0}, qor::testing::kKznBase).Done());
  WriteBytes(out / "kzn" / "full.kzn", qor::testing::FullScenario());
  {
    CQorGameMap map;
    // The map is loaded by bare name from the current application's data folder. That works
    // because the first application was made current again after the exchange seed was built.
    if (!map.LoadFile(files.gameMap)) {
      std::cerr << "qor_fuzz_seeds: the generated map does not load\n";
      for (const auto& m : app.messages) std::cerr << "  " << m.caption << ": " << m.text << "\n";
      return 1;
    }
    // Only the first of the eight component flags is set, so the map's bytes alone follow the
    // header; a second flag would need its component written after them.
    qor::testing::KznWriter w({1, 0, 0, 0, 0, 0, 0, 0}, qor::testing::kKznBase);
    map.Serialize(w.ar);
    WriteBytes(out / "kzn" / "map.kzn", w.Done());
  }

  // Saved games: no component, and an environment with a terrain breach
  // table flag set over one vehicle type.
  for (const bool full : {false, true}) {
    std::vector<uint8_t> bytes;
    CArchive ar(&bytes);
    // The archive takes bare values without names, so their order and widths are the format: a
    // value left out or moved would make a reader take every later one for something else.
    ar.WriteCount(0);  // smoke
    ar.WriteCount(0);  // fire missions
    ar.WriteString("seed.kzn");
    // The fourth flag announces the environment that ends the file, so it is set exactly when the
    // environment is written below. In the units save further down the first flag does the same
    // for the units component.
    for (int16_t f : {0, 0, 0, full ? 1 : 0}) ar.WriteInt16(f);
    for (const char* p : {"eu.unt", "nu.unt", "eh.hoa", "nh.hoa", "eo.eob", "no.eob"}) ar.WriteString(p);
    for (int16_t c : {4, 4, 1, 1, 6, 6}) ar.WriteInt16(c);
    ar.WriteUInt32(125);
    for (int16_t f : {full ? 1 : 0, 0, 0}) ar.WriteInt16(f);
    ar.WriteInt16(full ? 1 : 0);
    for (int16_t k : {0, 2, 1}) ar.WriteInt16(k);
    ar.WriteCount(0);  // terrain objects
    if (full) {
      // This entry goes with the table flag and the count of one vehicle type written above; all
      // three depend on "full" and must change together.
      ar.WriteInt16(3);  // the one table's entry
      CQorEnvironment env;
      env.m_name = "day.env";
      env.Serialize(ar);
    }
    ar.Flush();
    WriteBytes(out / "asg" / (full ? "environment.asg" : "empty.asg"), bytes);
  }
  // A saved game with the units component above, read back and given a play
  // state: the friendly unit last fired at the enemy unit and sees it.
  {
    std::vector<uint8_t> bytes;
    {
      CArchive ar(&bytes);
      ar.WriteCount(0);  // smoke
      ar.WriteCount(0);  // fire missions
      ar.WriteString("seed.kzn");
      for (int16_t f : {1, 0, 0, 0}) ar.WriteInt16(f);
      for (const char* p : {"eu.unt", "nu.unt", "eh.hoa", "nh.hoa", "eo.eob", "no.eob"}) ar.WriteString(p);
      for (int16_t c : {4, 4, 1, 1, 6, 6}) ar.WriteInt16(c);
      ar.WriteUInt32(125);
      // The same fields as in the loop above, where the three flags and the vehicle type count are
      // written by separate calls; here all four are zero, so no table entry follows.
      for (int16_t f : {0, 0, 0, 0}) ar.WriteInt16(f);
      for (int16_t k : {0, 2, 1}) ar.WriteInt16(k);
      ar.WriteCount(0);  // terrain objects
      ar.Flush();
    }
    // The units component comes right after the header, as the first flag above announces. The
    // header's archive has been flushed and closed by now, so nothing can land behind these bytes.
    bytes.insert(bytes.end(), part.begin(), part.end());
    CQorDoc doc;
    doc.OnNewDocument();
    {
      CArchive ar(bytes.data(), bytes.size(), "units.asg");
      // The archive decides the direction: this one is opened over existing bytes and fills the
      // document, while the same function further down stores the document into a growing vector.
      SerializeSaveGame(doc, ar);
    }
    // Without a units component or a first friendly unit the pointer is null; the play state is
    // then left alone and the document is still saved.
    if (CUnit* unit = doc.GetUnits() ? doc.GetUnits()->GetFriendlyUnits()->GetUnit(0) : nullptr) {
      unit->m_lastTargetUnit = 0;
      unit->m_lastTargetArray = 0;
      // Unit 0 of array 0 on side 1 is the single enemy unit put into the component earlier. The
      // detection below names the same unit, so target and sighting agree.
      unit->m_lastTargetSide = 1;
      unit->m_shotMarkerTime = 12;
      auto seen = std::make_unique<CUnitRefArray>();
      auto ref = std::make_unique<CUnitRef>();
      ref->m_unitIndex = 0;
      ref->m_arrayIndex = 0;
      ref->m_side = 1;
      ref->m_range = 900;
      ref->m_bearing = 1.5f;
      seen->Add(std::move(ref));
      unit->m_detections = std::move(seen);
    }
    std::vector<uint8_t> saved;
    CArchive ar(&saved);
    SerializeSaveGame(doc, ar);
    // The play state follows the saved game in the same archive, so these two calls must keep
    // their order.
    SerializePlayState(doc, ar);
    ar.Flush();
    WriteBytes(out / "asg" / "units.asg", saved);
  }

  WriteBytes(out / "wav" / "seed.wav", SmallWave());
  // Covers two keys on one line, a value with capitals around it, and text after an empty line.
  WriteText(out / "keyed" / "seed.txt",
            "[game title]Qor\r\n[title red]200[title green]100\r\n[no clock dialog]true\r\n"
            "[order in browser]xTRUEx\r\n[html start page]start.htm\r\n\r\nafter\r\n");
  // The two games differ in their last fields: one has both filled, the other leaves the last one
  // empty.
  WriteText(out / "lob" / "list.txt",
            "OK|1234.gam|Anna & "
            "Co|Ridge.kzn|10.0.0.7|no|none|\r\n5678.gam|Bert|Vale.kzn|10.0.0.8|yes||\r\nend\r\n");
  WriteText(out / "lob" / "post.txt", "OK|1234|\r\n");
  WriteText(out / "lnk" / "seed.txt",
            "[text download link]http://example.invalid/links\r\n[about icon link]http://example.invalid/\r\n"
            "[about text link]http://example.invalid/about\r\n[help menu link]http://example.invalid/help\r\n"
            "[arena post results link]http://example.invalid/results.php\r\n[version message]1.33 & more\r\n"
            "\r\n[arena get list link]after the empty line\r\n");
  // [NAME] stands in the title and again in the body, so the seed has one placeholder that must be
  // replaced more than once.
  WriteText(out / "html" / "seed.htm",
            "<html><head><title>[NAME]</title></head><body>[NAME] [RANGE] [SPEED]</body></html>");
  {
    // Multiplayer: reads of 16 bytes; two frames, a session packet, a
    // listing answer.
    std::vector<uint8_t> bytes = {15};
    const std::string chat = "hello";
    for (int sequence : {2, 3}) {
      // The size is one more than the text's length, so the terminating NUL travels too: "hello"
      // makes a payload of 6 bytes.
      const std::vector<uint8_t> frame = qor::net::EncodeFrame(reinterpret_cast<const uint8_t*>(chat.data()),
                                                               chat.size() + 1, sequence, 256);
      bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    WriteBytes(out / "net" / "frames.bin", bytes);
    bytes = {15};
    const std::vector<uint8_t> roster = qor::net::wire::EncodeRoster(
        {{1, "Anna", qor::net::kFriendGroup}, {2, "Bob", qor::net::kEnemyGroup}});
    bytes.insert(bytes.end(), roster.begin(), roster.end());
    WriteBytes(out / "net" / "roster.bin", bytes);
    qor::net::SessionInfo session;
    session.name = "Harrow";
    session.port = 4000;
    session.players = 1;
    session.maxPlayers = 2;
    session.playerNames = {"Anna"};
    bytes = {0};
    const std::vector<uint8_t> answer = qor::net::wire::EncodeAnswer(session);
    bytes.insert(bytes.end(), answer.begin(), answer.end());
    WriteBytes(out / "net" / "answer.bin", bytes);
  }
  {
    // A player's packets as the host reads them: his hello, a team group,
    // a beat and a message; and one sender's frames in pieces of 7 bytes.
    qor::net::wire::Hello hello;
    // The id is taken from the program rather than spelled out, so the hello keeps matching when
    // the id changes.
    hello.application = qor::net::ApplicationId();
    hello.name = "Bob";
    std::vector<uint8_t> bytes = {5};
    // The packets are joined without separators, the hello first. The message's length of 5 leaves
    // out the NUL, unlike the chat frames above.
    for (const std::vector<uint8_t>& p :
         {qor::net::wire::EncodeHello(hello), qor::net::wire::EncodeJoinGroup(qor::net::kEnemyGroup),
          qor::net::wire::EncodeBeat(),
          qor::net::wire::EncodeSend(false, "Anna", reinterpret_cast<const uint8_t*>("hello"), 5)})
      bytes.insert(bytes.end(), p.begin(), p.end());
    WriteBytes(out / "hub" / "player.bin", bytes);
    bytes = {6};
    for (int i = 0; i < 3; ++i) {
      const std::string payload = "frame " + std::to_string(i);
      // The sequence numbers run 2, 3, 4 without a gap, starting at 2 like the frames above. Each
      // payload, such as "frame 0", is 7 bytes without a NUL.
      const std::vector<uint8_t> frame =
          qor::net::EncodeFrame(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), 2 + i, 256);
      bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    WriteBytes(out / "cut" / "frames.bin", bytes);
  }
  {
    // The dispatcher: a server awaiting start answers; a chat line, a start
    // acceptance and a join request.
    std::vector<uint8_t> bytes = {0x09};
    auto add = [&bytes](uint8_t sender, int type, const std::string& payload) {
      // Each record is the sender, the type and the payload size, both low byte first, and then
      // the payload. The first call below, with type 256 and 11 bytes, starts 03 00 01 0B 00. The
      // size has two bytes, so a payload may not exceed 65535.
      bytes.push_back(sender);
      bytes.push_back(uint8_t(type & 0xFF));
      bytes.push_back(uint8_t(type >> 8));
      bytes.push_back(uint8_t(payload.size() & 0xFF));
      bytes.push_back(uint8_t(payload.size() >> 8));
      bytes.insert(bytes.end(), payload.begin(), payload.end());
    };
    add(3, 256, std::string("Cora->hi\r\n", 11));
    // The length is given because the payload has a NUL inside; built from the literal alone, the
    // string would end after the name. The 7 bytes are 4 letters, the NUL and two more.
    add(3, 4, std::string("Cora\0\x01\x02", 7));
    // The literal is split around the name because a hex escape takes every hex digit that
    // follows: joined to \x04, the letters B and e would become part of the number. The 11 bytes
    // are 3, then the 4 letters, then 4.
    add(2, 17,
        std::string("\x01\x00\x04"
                    "Bert"
                    "\x02\x00\x00\x00",
                    11));
    add(1, 16384, std::string("lost", 5));
    WriteBytes(out / "dsp" / "handshakes.bin", bytes);
  }
  // The builder's map authoring: a DEM of the northern band (its converter
  // integer asked for by the first byte's low bit), a data file, Harrow maps
  // of both name forms, and a terrain-type list.
  {
    qor::testing::DemSpec spec;
    spec.latitude = 288000;
    spec.profiles = 201;
    spec.converterInteger = true;
    // Heights run from 0 to 36 and start over, so neighbouring points differ and there are jumps
    // back to 0.
    spec.elevation = [](int k, int r) { return (k + r) % 37; };
    WriteText(out / "dem" / "north.dem", qor::testing::MakeDem(spec));
    WriteBytes(out / "xdm" / "plane.xdm",
               qor::testing::MakeXdm(-360000, 108000, 0, 6000, [](int c, int r) { return 2 * c + 3 * r; }));
    // The heights are negative wherever y exceeds x, so both maps carry values on either side of
    // zero.
    auto slope = [](int x, int y) { return x - y; };
    WriteBytes(out / "harrow" / "terrain.map", qor::testing::HarrowFile(false, true, slope));
    WriteBytes(out / "harrow" / "named.map", qor::testing::HarrowFile(true, false, slope));
    qor::ObArray<CTerrainType> types;
    for (int k = 0; k < 3; ++k) {
      types.Add(std::make_unique<CTerrainType>(
          "Type " + std::to_string(k), 0.5f, -99, k, 1.0f, qor::TerrainPattern{10, 20, 30, k - 1, false},
          qor::TerrainPattern{40, 50, 60, -88, true}, CTerrainTypeCapArray()));
    }
    // Only the middle type gets an attribute, so the list holds types with and without one. It is
    // added once the types are in the array, since each was built with an empty attribute list.
    types.GetAt(1)->m_attributes.Add(std::make_unique<CTTCapStructure>());
    std::vector<uint8_t> list;
    {
      CArchive ar(&list);
      types.SerializeItems(ar);
      ar.Flush();
    }
    WriteBytes(out / "ttp" / "three.ttp", list);
  }
  // Whole scenarios, saved games and player records (fuzz/scenario_targets.cpp).
  for (const auto& t : qor::fuzz::Targets()) {
    // Every target is asked by name, so new scenario seeds for a target need no line of their own
    // here.
    for (const auto& [name, bytes] : qor::fuzz::ScenarioSeeds(t.name)) WriteBytes(out / t.name / name, bytes);
  }
  std::cout << "seeds written into " << out.string() << "\n";
  return 0;
}
