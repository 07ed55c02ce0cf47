// Every data file of the model, damaged byte by byte and cut short at every
// length, loads the way the programs load it without crashing: the loader
// refuses it or takes what it reads, and the result can be used and stored.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "display/screen.h"
#include "display/tile_map.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/contact.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/graphic_array.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle_array.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/weather_event.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound.h"
#include "model/equipment/sound_manager.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/formation_order.h"
#include "model/orders/toggle_order.h"
#include "model/scenario/event_array.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit_array.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/battlefield/ground_fixtures.h"
#include "tests/model/equipment/equipment_files.h"
#include "tools/mapgen/map_generator.h"

namespace {

using namespace qor::testing;
namespace fs = std::filesystem;

// One data file format: how to write a small valid file into the data
// folder, and how the program loads (and then uses) a file of that name.
struct Format {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // characters that googletest allows there.
  const char* name;
  // Relative to the data folder. This is the one file that gets damaged; whatever else write
  // creates stays intact.
  const char* file;
  // Runs once per test, before any damage, and may create other files that the load needs.
  std::function<void(const fs::path& data)> write;
  // The test catches nothing around this call, so a load whose reader may throw ArchiveError has
  // to turn that into false itself.
  std::function<bool(const std::string& file)> load;  // true when it loaded
};

// One graphic of each of four kinds, so that damage reaches the record of each, with a negative
// coordinate among the points.
void WriteGraphics(const fs::path& data) {
  CGraphicArray list;
  list.m_name = "o.gra";
  auto line = std::make_unique<CStrokeArray>();
  line->AddPoint(1, 2);
  line->AddPoint(30, 40);
  line->AddPoint(-5, 8);
  list.Add(std::move(line));
  list.Add(std::make_unique<CRectangle>(40, 30, 10, 10, 2));
  list.Add(std::make_unique<CCircle>(0, 0, 20, 10, 3));
  list.Add(std::make_unique<CText>("Obj", 5, 5));
  WriteBytes(data / "o.gra", StoreRecord(list));
}

// Three holes at x 0, 10 and 20, of kinds 1, 2 and 1, facing 0, 0.5 and 1.0.
void WriteHoles(const fs::path& data) {
  CHoleArray holes;
  holes.m_name = "h.hoa";
  for (int i = 0; i < 3; ++i) {
    auto hole = std::make_unique<CHole>();
    hole->m_x = 10.0f * float(i);
    hole->m_y = 20.0f;
    hole->m_kind = 1 + i % 2;
    hole->m_direction = 0.5f * float(i);
    holes.Add(std::move(hole));
  }
  WriteBytes(data / "h.hoa", StoreRecord(holes));
}

// The event list mixes a weather event with a training level list, so the record has to name the
// class of its entries, and damage can hit those names as well as the plain fields.
void WriteEnvironment(const fs::path& data) {
  CQorEnvironment env;
  env.m_name = "d.env";
  env.m_temperature = -10;
  env.m_windSpeed = 7.5f;
  auto rain = std::make_unique<CWeatherEvent>();
  rain->m_name = "Rain";
  rain->m_stop = CTimeSpan(0, 0, 20, 0);
  rain->m_moveReduction = 0.8f;
  env.GetEvents()->Add(std::move(rain));
  auto green = std::make_unique<CTrainingLevelTaskOrgArray>();
  green->m_name = "Green";
  green->m_side = 1;
  green->Add(std::make_unique<CTaskOrg>(4, 1));
  green->Add(std::make_unique<CHierarchyTaskOrg>(0, 0, "2nd Plt"));
  green->m_factors[5] = 0.75f;
  env.GetEvents()->Add(std::move(green));
  WriteBytes(data / "d.env", StoreRecord(env));
}

// The folder parameter is unused because SaveFile takes a bare name and finds the data folder
// through the application. The FakeApp's temporary base must therefore be set up before this runs.
void WriteElevation(const fs::path&) {
  CElevationMap emp;
  emp.m_originSquare = "NV";
  emp.CreateGrid(40, 30, 120);
  emp.SetPost(1, 1, 180);
  emp.ComputeGridLineOffsets();
  AddType(emp, "Forest", 0.5f, 0.5f, 15);
  CTerrainType* house = AddType(emp, "House", 1.0f, 1.0f, 8, true);
  StructureOf(house)->m_accept[CTTCapStructure::kDismount] = true;
  AddType(emp, "Lake", 1.0f, 0.2f, 0, false, true);
  AddArea(emp, 0, 2, 2, 15, 12);
  CTerrain* area = AddArea(emp, 1, 20, 5, 30, 25);
  // The lane runs from x 20 to x 30 at y 15, right across the area just added, so the area's
  // record holds a list with an entry in it. The load functions probe along the same y.
  area->m_breaches.Add(std::make_unique<CBreach>(20.0f, 15.0f, 30.0f, 15.0f, 4.0f, 1600.0f, 1));
  AddArea(emp, 2, 5, 18, 12, 28);
  emp.SaveFile("m.emp");
}

// The region is a rectangle from (6, 6) to (18, 14) with flag 0x01. The lookup in the AIHelpMap
// entry asks at (10, 10) with mask 0xF, which lies inside it and shares that flag.
void WriteAIHelpMap(const fs::path& data) {
  CAITerrainArray aim;
  auto region = std::make_unique<CAITerrainRegion>();
  region->m_points = {{6, 6}, {18, 6}, {18, 14}, {6, 14}};
  region->m_flags = 0x01;
  // The points are assigned directly to the member, so Recompute has to come after them, and
  // before the move leaves the local pointer null.
  region->Recompute();
  aim.Add(std::move(region));
  auto route = std::make_unique<CAITerrainRoute>();
  route->m_points = {{2, 2, 0, 0}, {38, 2, 0, 0}, {38, 28, 0, 0}};
  route->m_flags = 0xF;
  route->Recompute();
  aim.Add(std::move(route));
  aim.StoreFile((data / "m.aim").string());
}

// Tank is both a piece of its own and a cell of the Markers list, while Smoke is only a cell. The
// PieceList entry looks up both, so the search among pieces and the search inside lists each have
// something to find.
void WritePieces(const fs::path& data) {
  CPieceArray pieces;
  auto tank = std::make_unique<CPiece>();
  tank->SetPieceName("Tank");
  tank->SetBitmapFile("tank.bmp");
  tank->SetGrid(1, 1, 1);
  pieces.Add(std::move(tank));
  auto list = std::make_unique<CPieceList>();
  list->SetPieceName("Markers");
  list->SetBitmapFile("markers.bmp");
  list->SetGrid(1, 2, 2);
  list->CellNames() = {"Tank", "Smoke"};
  pieces.Add(std::move(list));
  WriteFile(data / "p.pca", pieces);
}

// One sound in each of the three lists. Only names are stored; no wave file is written.
void WriteSounds(const fs::path& data) {
  CSoundManager sounds;
  sounds.GetVehicleSounds().Add(std::make_unique<CSound>("tank.wav"));
  sounds.GetArtillerySounds().Add(std::make_unique<CSound>("arty.wav"));
  sounds.GetWeaponSounds().Add(std::make_unique<CSound>("gun.wav"));
  WriteFile(data / "s.smg", sounds);
}

// A vehicle list of one vehicle holding an empty capability of every kind.
void WriteEveryCapability(const fs::path& data) {
  const CRuntimeClass* base = CRuntimeClass::FromName("CVehicleCapability");
  CVehicleArray list;
  auto vehicle = std::make_unique<CVehicle>();
  for (const CRuntimeClass* cls : CRuntimeClass::All()) {
    // The base class itself is left out. A capability kind registered later joins the sample with
    // no change here, but it also counts towards the size limit that the test sets on the file.
    if (cls == base || !cls->IsDerivedFrom(base)) continue;
    std::unique_ptr<CObject> made = cls->CreateObject();
    // CreateObject returns the root type, so ownership is released and taken up again under the
    // capability type. The cast holds because the line above let only derived classes through.
    vehicle->m_capabilities->Add(
        std::unique_ptr<CVehicleCapability>(static_cast<CVehicleCapability*>(made.release())));
  }
  list.Add(std::move(vehicle));
  WriteFile(data / "c.veh", list);
}

// A database record naming four lists that are there.
void WriteDatabase(const fs::path& data) {
  // The four lists go to disk under the names that the record below carries; LoadLists needs to
  // find them there. Two table entries use this writer: one damages the record, the other the
  // vehicle list.
  WritePieces(data);
  WriteSounds(data);
  WriteWeapons(data / "w.wep", {10, 20, 30});
  WriteVehicles(data / "v.veh", "w.wep");
  CQorDatabase db;
  db.m_weaponListName = "w.wep";
  db.m_vehicleListName = "v.veh";
  db.m_pieceListName = "p.pca";
  db.m_soundListName = "s.smg";
  WriteBytes(data / "d.dbs", StoreRecord(db));
}

// A game map of two 10-pixel tiles over the elevation and AI help maps above.
void WriteMapSet(const fs::path& data) {
  WriteElevation(data);
  WriteAIHelpMap(data);
  for (const char* sheet : {"c.bmp", "k.bmp"}) {
    // A sheet of 20 by 10 pixels holds two 10-pixel tiles side by side, which agrees with the tile
    // size and count set in the record below.
    auto image = std::make_unique<qor::BitmapImage>(20, 10);
    image->Fill(0xFF00C000u);
    qor::mapgen::WriteBitmapFile(std::move(image), (data / sheet).string());
  }
  CTileMap tiles(nullptr, nullptr);
  // Two columns and one row, showing tile 1 and then tile 0. Both are below the tile count of 2; a
  // damaged cell can name a tile far beyond it.
  tiles.SetCells(2, 1, {1, 0});
  tiles.WriteFile((data / "m.map").string().c_str());
  CQorGameMap gmp;
  gmp.m_tileWidth = 10;
  gmp.m_tileHeight = 10;
  gmp.m_tileCount = 2;
  gmp.m_colourTileName = "c.bmp";
  gmp.m_tileMapName = "m.map";
  gmp.m_elevationName = "m.emp";
  gmp.m_contourTileName = "k.bmp";
  gmp.m_aiHelpMapName = "m.aim";
  // Saved by bare name like the elevation map, and last, after the parts it names.
  gmp.SaveFile("m.gmp");
}

// The game map record, then its parts, then a look at the map.
bool LoadMapSet(const std::string& file) {
  // Nothing is caught here, so damage to the record or to a part has to come back as a false
  // return. The three part entries of the table call this with m.gmp while their own file is the
  // damaged one.
  CQorGameMap gmp;
  if (!gmp.LoadFile(file)) return false;
  // Stored before the parts are read, so the record is written back even when LoadParts then
  // refuses.
  StoreRecord(gmp);
  CScreen screen;
  if (!screen.Create(64, 48)) return false;
  if (!gmp.LoadParts(&screen)) return false;
  int limit = 0;
  gmp.Zoom(1, &limit);
  gmp.MapPositionText(5, 5);
  gmp.Draw(screen.GetBackBuffer(), CQorGameMap::kDrawGrid);
  gmp.DrawSightFan(20.0f, 15.0f, 30, 125);
  // The first draw used the colour tiles; switching to the contour display makes the second draw
  // go through the other sheet.
  gmp.SetDisplayMode(CQorGameMap::kContour, &screen);
  gmp.Draw(screen.GetBackBuffer(), 0);
  return true;
}

// Units holding every capability kind (a gun with a queued mission on a
// turret among them), on a path with every node-order kind.
void WriteUnits(const fs::path& data) {
  CUnitArray force;
  auto unit = std::make_unique<CUnit>();
  unit->m_name = "A1";
  unit->m_weapons->Add(std::make_unique<CUnitWeapon>());
  // These capabilities are empty, as CreateObject makes them. The turret and gun with content are
  // added below, since empty ones would leave the nested lists without entries to damage.
  for (const CRuntimeClass* cls : CRuntimeClass::All()) {
    if (cls->IsDerivedFrom(&CUnitCapability::kClass)) {
      unit->m_capabilities->Add(
          std::unique_ptr<CUnitCapability>(static_cast<CUnitCapability*>(cls->CreateObject().release())));
    }
  }
  auto turret = std::make_unique<CUCapTurret>();
  auto gun = std::make_unique<CUCapIndirectFire>();
  gun->m_ammunition.push_back(std::make_unique<AmmoEntry>(AmmoEntry{0, 40}));
  gun->m_missions->Add(std::make_unique<CFireMission>());
  // Built from the inside out: the gun is filled before it moves into the turret, and the turret
  // before it moves into the unit, because each move leaves the local pointer null.
  turret->m_capabilities->Add(std::move(gun));
  unit->m_capabilities->Add(std::move(turret));
  auto node = std::make_unique<CNode>(5.0f, 6.0f, nullptr);
  node->SetStop(true, CTimeSpan(600));
  auto toggle = std::make_unique<CNOrdToggleOrder>();
  toggle->SetToggle(0x4000, true);
  node->Orders().AddOrder(std::move(toggle));
  node->SetFormationOrder("Wedge", "");
  unit->m_path->Add(std::move(node));
  force.Add(std::move(unit));
  // A second unit with nothing but defaults follows the full one, so misread lengths in the first
  // have a neighbour to run into.
  force.Add(std::make_unique<CUnit>());
  WriteBytes(data / "u.unt", StoreRecord(force));
}

// Obstacles of every class, with lanes and contacts, over the map set.
void WriteObstacles(const fs::path& data) {
  // The obstacles are loaded against a game map, so the intact map files must lie beside them.
  WriteMapSet(data);
  CObstacleArray array;
  array.m_name = "o.eob";
  // The same contact list is passed to both enemy obstacles; the two plain ones take none.
  CContactArray contacts;
  contacts.Add(std::make_unique<CContact>(12.0f, 10.0f));
  auto ditch =
      std::make_unique<CEnemyObstacle>(10.0f, 10.0f, 800, 6, 20, 60, 2, CTimeSpan(0), &contacts, nullptr);
  // The lane from (8, 10) to (12, 10) passes through the ditch's centre at (10, 10).
  ditch->GetBreaches()->Add(std::make_unique<CBreach>(8.0f, 10.0f, 12.0f, 10.0f, 4.0f, 1600.0f, 0));
  array.Add(std::move(ditch));
  array.Add(std::make_unique<CEnemyChem>(20.0f, 15.0f, 5, 300, CTimeSpan(90), &contacts));
  array.Add(std::make_unique<CObstacle>(30.0f, 20.0f, 0, 4, 12, 100, 4, CTimeSpan(30), nullptr));
  array.Add(std::make_unique<CChem>(35.0f, 25.0f, 3, 100, CTimeSpan(60)));
  WriteFile(data / "o.eob", array);
}

// The obstacles on the map: loaded, looked up, drawn, selected, moved and copied.
bool LoadObstacles(const std::string& file) {
  CQorGameMap gmp;
  CScreen screen;
  // The order matters: LoadParts needs both a loaded record and a created screen, and the short
  // circuit stops at the first failure. These files are undamaged in this test; only the obstacle
  // file changes.
  if (!gmp.LoadFile("m.gmp") || !screen.Create(64, 48) || !gmp.LoadParts(&screen)) return false;
  qor::App().SetScreen(&screen);
  // The application keeps a plain pointer to the local screen. This guard clears it on every way
  // out, early returns and exceptions included, and being declared after the screen it runs before
  // the screen is destroyed.
  struct Unset {
    ~Unset() { qor::App().SetScreen(nullptr); }
  } unset;
  CObstacleArray array;
  int side = 0;
  // LoadFile takes the name by non-const reference, so it gets a copy.
  std::string name = file;
  try {
    // Also fills in the side, which the cloning below uses. A false return and an ArchiveError
    // both count as a refusal; any other exception goes on to the test.
    if (!array.LoadFile(&side, &gmp, name)) return false;
  } catch (const qor::ArchiveError&) {
    return false;
  }
  CObstacle* found = nullptr;
  // The written obstacles stand at x 10, 20, 30 and 35, so the probes fall both on and beside
  // their centres. After damage the positions may be anything, and the lookups must still return.
  for (float x : {0.0f, 10.0f, 20.0f, 35.0f}) {
    array.FindObstacleAt(x, 10.0f, &gmp, false);
    array.FindChemAt(x, 15.0f, &gmp);
    array.FindBlockingObstacle(x, 10.0f, &gmp, 1, &found, true, 0);
  }
  // The zoom is set before the markers are made, and a null limit pointer must be accepted here,
  // where LoadMapSet passes a real one.
  gmp.Zoom(99, nullptr);
  array.CreateAllMarkers(&gmp);
  array.Draw(&gmp);
  // The rectangle takes in the whole area of the sample map, so all four undamaged obstacles have
  // their centres inside. A damaged one may lie outside, and the calls below must then work on a
  // smaller or empty selection.
  auto selection = array.SelectInRect(0.0f, 0.0f, 40.0f, 30.0f);
  array.MoveSelection(selection.get(), 0.0f, 0.0f, 3.0f, 3.0f, &gmp);
  array.RebuildSelectionMarkers(selection.get(), &gmp, 1);
  array.TimerUpdate();
  array.Draw(&gmp);
  // The comparison picks the opposite side: side 0 gives 1, and side 1 gives 0.
  auto copy = array.CloneForSide(side == 0, &gmp);
  copy->CreateAllMarkers(&gmp);
  StoreRecord(array);
  return true;
}

// An order SOP list: an AI order with per-entry data, a phase whose phase
// order carries a suppress order with its datum, a formation with places.
void WriteOrderList(const fs::path& data) {
  CUnitOrderArray list;
  list.Add(std::make_unique<CUOrdToggleOrder>(0x2));
  auto formation = std::make_unique<CUOrdCompanyFormation>("Vee");
  formation->m_places.Add(std::make_unique<CUOrdCompanyFormationPlace>());
  list.Add(std::move(formation));
  auto ai = std::make_unique<CUOrdAIOrder>();
  ai->m_orderName = "Attack";
  auto lanes = std::make_unique<CUOrdAIOrderDataBreachLane>();
  lanes->m_dataName = "Lanes";
  // Lanes names SBF and SBF names Lanes further down, so the two references form a ring. Whatever
  // follows them by name after a load must not rely on one coming wholly before the other.
  lanes->m_dataReferences = {"SBF"};
  lanes->m_laneNames = {"1", "2"};
  // One lane for each of the two names above; the SBF datum below likewise pairs one platoon name
  // with one entry. Damage can make such pairs of lengths disagree.
  lanes->m_lanes.resize(2);
  ai->Data()->Add(std::move(lanes));
  auto sbf = std::make_unique<CUOrdAIOrderDataSBFLocation>();
  sbf->m_dataName = "SBF";
  sbf->m_initialCalculate = 1;
  sbf->m_dataReferences = {"Lanes"};
  sbf->m_platoonNames = {"1st"};
  sbf->m_entries.resize(1);
  ai->Data()->Add(std::move(sbf));
  auto force = std::make_unique<CUOrdAIOrderDataSpecifiedForce>();
  force->m_force.Set(std::make_unique<CHierarchyArray>());
  ai->Data()->Add(std::move(force));
  // From here the order is nested from the inside out: suppress goes into the hierarchy order,
  // that into the phase order, that into the phase, and the phase into the AI order. Each part
  // must be complete before its move.
  auto suppress = std::make_unique<CUOrdSuppress>(1.0f, 2.0f, 3.0f);
  suppress->m_datum = std::make_unique<CUOrdAIOrderDataSBFLocation>();
  suppress->m_ownsDatum = 1;
  auto hierarchy = std::make_unique<CUOrdAIHierarchyOrder>();
  hierarchy->m_dataReferences = {"SBF"};
  hierarchy->SetOrder(std::move(suppress));
  auto phaseOrder = std::make_unique<CUOrdAIOrderPhaseOrder>();
  phaseOrder->HierarchyOrders().Add(std::move(hierarchy));
  auto phase = std::make_unique<CUOrdAIOrderPhase>();
  phase->SustainOrders().Add(std::move(phaseOrder));
  ai->Phases().Add(std::move(phase));
  list.Add(std::move(ai));
  WriteBytes(data / "o.sop", StoreRecord(list));
}

// One row per file format. The loads go on to use what they read, because a bad index or length
// taken from the file often does harm only on a later lookup, draw or store. Their results are not
// checked, apart from the success of the undamaged file.
const Format kFormats[] = {
    {"WeaponList", "w.wep",
     [](const fs::path& data) {
       WriteWeapons(data / "w.wep", {10, 20, 30});
     },
     [](const std::string& file) {
       CWeaponArray list;
       if (!list.LoadFile(file)) return false;
       std::string report;
       list.ReportUndefinedSounds(report);
       list.ReportUndefinedPieces(report, nullptr);
       list.ComputeLargestPenetration();
       StoreRecord(list);
       return true;
     }},
    {"VehicleList", "v.veh", [](const fs::path& data) { WriteVehicles(data / "v.veh", "w.wep"); },
     [](const std::string& file) {
       CVehicleArray list;
       std::string name = file;
       if (!list.LoadFile(name)) return false;
       std::string report;
       list.ReportUndefinedSounds(report);
       list.ReportUndefinedPieces(report, nullptr);
       CWeaponArray weapons;
       // Two blank weapons made in memory, not read from w.wep, give the clean-up below a short
       // list to compare the loaded vehicles with.
       for (int i = 0; i < 2; ++i) weapons.Add(std::make_unique<CWeapon>());
       for (int i = 0; i < list.GetSize(); ++i) {
         const CVehicle* v = list.GetAt(i);
         v->GetMoverClass();
         v->GetTotalHeight();
         std::vector<std::string> names;
         v->CollectPieceNames(&names);
       }
       list.RemoveUndefinedWeapons(&weapons);
       StoreRecord(list);
       return true;
     }},
    {"EveryCapability", "c.veh", WriteEveryCapability,
     [](const std::string& file) {
       CVehicleArray list;
       std::string name = file;
       if (!list.LoadFile(name)) return false;
       for (int i = 0; i < list.GetSize(); ++i) {
         // Asks for bits 0 to 24 one at a time, whether or not the vehicle has a capability for
         // them.
         for (int bit = 0; bit < 25; ++bit) list.GetAt(i)->FindCapability(1 << bit);
         list.GetAt(i)->CarriedUnitsCanFire();
       }
       StoreRecord(list);
       return true;
     }},
    {"PieceList", "p.pca", WritePieces,
     [](const std::string& file) {
       CPieceArray pieces;
       if (!pieces.LoadFile(file)) return false;
       int cell = 0;
       pieces.FindPiece("Tank");
       pieces.FindPieceInLists("Smoke", &cell);
       pieces.FindNamedPiece(true, "Tank");
       // Runs from one below the first index to one past the last, so GetPiece must cope with an
       // index outside the list at both ends.
       for (int i = -1; i <= pieces.GetSize(); ++i) pieces.GetPiece(i);
       StoreRecord(pieces);
       return true;
     }},
    {"SoundList", "s.smg", WriteSounds,
     [](const std::string& file) {
       CSoundManager sounds;
       if (!sounds.LoadFile(file)) return false;
       sounds.SetEnabled(true);
       sounds.FindSound(CSoundManager::kWeaponList, "gun.wav");
       sounds.PlayVehicleSound("tank.wav");
       StoreRecord(sounds);
       return true;
     }},
    {"Environment", "d.env", WriteEnvironment,
     [](const std::string& file) {
       CQorEnvironment env;
       if (!env.LoadFile(file)) return false;
       env.GetEvents()->FindRule("Rain");
       env.GetTrainingFactor(4, 1, 1, CTrainingLevelTaskOrgArray::kDirectFire);
       StoreRecord(env);
       return true;
     }},
    {"ElevationMap", "m.emp", WriteElevation,
     [](const std::string& file) {
       CElevationMap emp;
       try {
         if (!emp.LoadFile(file)) return false;
       } catch (const qor::ArchiveError&) {
         return false;
       }
       // At y 15 the probes touch both edges of the 40-wide map, open ground at 10, and at 25 the
       // house area with its lane.
       for (float x : {0.0f, 10.0f, 25.0f, 39.0f}) {
         emp.ElevationAt(x, 15.0f);
         emp.GetTerrain()->GetMoveFactor(x, 15.0f, -99, 0);
         emp.IsStructureBlocking(x, 15.0f, 0);
         emp.GetTerrain()->GetTerrainNameAt(x, 15.0f);
         emp.GetTerrain()->GetHeightAt(x, 15.0f);
         emp.GetTerrain()->GetSightFactor(x, 15.0f, nullptr);
       }
       int blocked = 0;
       CTerrain* area = nullptr;
       emp.MoveFactorBetween(1.0f, 1.0f, 38.0f, 28.0f, 0, &blocked, &area);
       float bearing = 0.0f, range = 0.0f, visibility = 0.0f;
       // The line runs along y 15 from x 1 to x 38 and so passes through the house area between 20
       // and 30.
       emp.LineOfSight(1.0f, 15.0f, 38.0f, 15.0f, 2.0f, 2.0f, &bearing, &range, &visibility, nullptr, 0, 0);
       emp.GridReferenceText(10.0f, 10.0f);
       StoreRecord(emp);
       return true;
     }},
    {"AIHelpMap", "m.aim", WriteAIHelpMap,
     [](const std::string& file) {
       CAITerrainArray aim;
       try {
         if (!aim.LoadFile(file)) return false;
       } catch (const qor::ArchiveError&) {
         return false;
       }
       CAITerrain* found = nullptr;
       aim.FindBlockingAt(10.0f, 10.0f, &found, 0xF);
       for (int i = -1; i <= aim.GetSize(); ++i) aim.GetAt(i);
       // The copy is stored instead of the original, so the copy constructor also has to cope with
       // what the damaged file left behind.
       CAITerrainArray copy(aim);
       StoreRecord(copy);
       return true;
     }},
    {"OverlayGraphics", "o.gra", WriteGraphics,
     [](const std::string& file) {
       CGraphicArray list;
       try {
         if (!list.LoadFile(file)) return false;
       } catch (const qor::ArchiveError&) {
         return false;
       }
       for (const auto& g : list) {
         g->HitTest(10, 10);
         g->IsInRect(-5, -5, 100, 100);
         g->MoveCentreTo(g->GetCentre().x + 3, 7);
         g->MoveBy(4, 4);
       }
       StoreRecord(list);
       return true;
     }},
    {"HoleList", "h.hoa", WriteHoles,
     [](const std::string& file) {
       CHoleArray holes;
       // A default map with no file loaded; the hole functions have to work with it.
       CQorGameMap map;
       std::string name = file;
       int side = 1;
       try {
         if (!holes.LoadFile(&side, &map, name)) return false;
       } catch (const qor::ArchiveError&) {
         return false;
       }
       holes.FindNearestHole(10, 10, 1.0f, 500, false, &map);
       holes.FindHoleAt(10, 10, &map);
       // Damage can throw a hole's coordinates far off the map, so the rectangle is made huge to
       // keep such holes in the selection that is then moved.
       auto all = holes.SelectInRect(-1e9f, -1e9f, 1e9f, 1e9f);
       holes.MoveSelection(all.get(), 0, 0, 5, 5, &map);
       CHoleArray copy(holes);
       StoreRecord(copy);
       return true;
     }},
    {"GameMap", "m.gmp", WriteMapSet, LoadMapSet},
    {"ObstacleArray", "o.eob", WriteObstacles, LoadObstacles},
    // The tile index the game map reads with its parts.
    // The parts the game map reads and then draws.
    {"TileMap", "m.map", WriteMapSet, [](const std::string&) { return LoadMapSet("m.gmp"); }},
    {"ElevationMapOfAGameMap", "m.emp", WriteMapSet, [](const std::string&) { return LoadMapSet("m.gmp"); }},
    {"AIHelpMapOfAGameMap", "m.aim", WriteMapSet, [](const std::string&) { return LoadMapSet("m.gmp"); }},
    // The record, then the lists it names.
    {"Database", "d.dbs", WriteDatabase,
     [](const std::string& file) {
       CQorDatabase db;
       try {
         // Reads the record straight from its bytes, without a loader of the database's own, which
         // is why the ArchiveError is caught here.
         LoadRecord(db, ReadBytes(qor::App().GetFolders().Data() / file));
       } catch (const qor::ArchiveError&) {
         return false;
       }
       StoreRecord(db);
       // A damaged name can point to a list that is not there, and then a false return is a proper
       // result. The record was stored above, so that step is covered either way.
       if (!db.LoadLists()) return false;
       db.GetPieceOfVehicle(db.GetVehicle(0));
       db.GetIFAmmo(0);
       db.ReportUndefinedSounds();
       db.ReportUndefinedPieces();
       return true;
     }},
    {"UnitFile", "u.unt", WriteUnits,
     [](const std::string& file) {
       CUnitArray force;
       // Only a result of 1 counts as loaded.
       if (LoadUnitFile(&force, file) != 1) return false;
       // A database without any lists, so a unit's vehicle index, damaged or not, has no loaded
       // list to point into. The calls that take it must manage without one.
       CQorDatabase none;
       for (int i = 0; i < force.GetSize(); ++i) {
         CUnit* u = force.GetUnit(i);
         if (!u) continue;
         for (int bit = 0; bit < 25; ++bit) u->m_capabilities->FindCapability(1 << bit);
         u->m_capabilities->GetUnidentifiedName();
         u->m_capabilities->CanExecute(0x8000, u->m_vehicleIndex, &none, false);
         u->IsUnavailable(0x380000);
         u->SetSide(u->m_side);
       }
       std::string report;
       force.RebuildInvalidUnits(0, &none, &report);
       force.ResetAllForGame(&none, nullptr);
       StoreRecord(force);
       return true;
     }},
    // The SOP list, copied and run as a template would be.
    {"OrderSOPList", "o.sop", WriteOrderList,
     [](const std::string& file) {
       CUnitOrderArray list;
       if (!LoadOrderSOPFile(&list, file)) return false;
       CUnitOrderArray copy(list);
       StoreRecord(copy);
       // Damage can turn the AI order into something else or drop it; then there is nothing to run
       // and the load still counts as good.
       if (CUOrdAIOrder* ai = copy.FindAIOrder()) {
         CHierarchyPlatoon platoon;
         // Start comes before Tick, and both get a platoon with nothing in it, so the order has to
         // cope with missing units.
         ai->Start(&platoon, {});
         ai->Tick(&platoon, {});
       }
       return true;
     }},
    // A damaged list named by a database.
    {"VehicleListOfADatabase", "v.veh", WriteDatabase,
     [](const std::string&) {
       CQorDatabase db;
       // The record is built in memory with just two names, which keeps the damage to the vehicle
       // file alone.
       db.m_weaponListName = "w.wep";
       db.m_vehicleListName = "v.veh";
       if (!db.LoadLists()) return false;
       // A damaged list may load with no vehicle in it, so even index 0 is a real probe of the
       // bounds.
       db.GetPieceOfVehicle(db.GetVehicle(0));
       db.ReportUndefinedPieces();
       return true;
     }},
};

// Googletest finds this by its argument type and uses it in messages; without it the parameter
// would be printed as raw bytes.
void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }

class Load : public ::testing::TestWithParam<Format> {};

TEST_P(Load, WithoutCrashing) {
  FakeApp app;  // answers every file dialog with Cancel
  // The temporary base has to be in place before write, since some writers save by bare name
  // through the application.
  const fs::path data = app.UseTempBase() / "Data";
  const Format& format = GetParam();
  format.write(data);
  const fs::path path = data / format.file;
  const std::vector<uint8_t> good = ReadBytes(path);
  ASSERT_FALSE(good.empty());
  // Each byte costs up to five single-byte loads, three word loads and one cut, nine in all, so a
  // file of 3999 bytes could mean nearly 36000 loads.
  ASSERT_LT(good.size(), 4000u) << "keep the sample small";

  // Without this check a loader that refuses everything would pass all the rounds below.
  ASSERT_TRUE(format.load(format.file)) << "the undamaged file loads";
  // The result is dropped on purpose: refusing and accepting are both fine, and only a crash or an
  // escaping exception fails. Each call overwrites the whole file, so damage does not add up.
  auto tryBytes = [&](const std::vector<uint8_t>& bytes) {
    WriteBytes(path, bytes);
    format.load(format.file);
  };
  for (size_t at = 0; at < good.size(); ++at) {
    const uint8_t was = good[at];
    // Besides the extremes, flipping the lowest bit gives a near miss, such as a count of 3
    // becoming 2, which can pass a range check that 0xFF would not.
    for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x7F}, uint8_t{0x80}, uint8_t(was ^ 0x01)}) {
      // Writing the value already there would only load the good file again.
      if (value == was) continue;
      std::vector<uint8_t> bytes = good;
      bytes[at] = value;
      // The braces turn the byte into an int so that it prints as a number, not as a character.
      SCOPED_TRACE(::testing::Message() << "byte " << at << " = " << int{value});
      tryBytes(bytes);
    }
    // Whole 16-bit values: -1, the smallest and the largest short.
    for (uint16_t word : {uint16_t{0xFFFF}, uint16_t{0x8000}, uint16_t{0x7FFF}}) {
      // The last byte has no neighbour, so no word fits there.
      if (at + 1 >= good.size()) break;
      std::vector<uint8_t> bytes = good;
      // Low byte first, so 0x7FFF is written as FF 7F.
      bytes[at] = static_cast<uint8_t>(word & 0xFF);
      bytes[at + 1] = static_cast<uint8_t>(word >> 8);
      SCOPED_TRACE(::testing::Message() << "word at " << at << " = " << word);
      tryBytes(bytes);
    }
  }
  // From an empty file up to one byte short of the whole; the full length was loaded at the start.
  for (size_t length = 0; length < good.size(); ++length) {
    SCOPED_TRACE(::testing::Message() << "cut at " << length);
    tryBytes(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(length)));
  }
}

INSTANTIATE_TEST_SUITE_P(DamagedFiles, Load, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<Format>& info) {
                           // Names each test after its format, as in
                           // DamagedFiles/Load.WithoutCrashing/WeaponList, instead of by its index
                           // in the table.
                           return std::string(info.param.name);
                         });

}  // namespace
