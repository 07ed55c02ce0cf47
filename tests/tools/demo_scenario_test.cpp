// The demo scenario the generator writes: it opens in the headless
// application without a question, every file reads back to the same bytes,
// one seed gives one set of files, and the runner plays the battle.
#include "tools/mapgen/demo_scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/random.h"
#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "display/dc.h"
#include "display/dib.h"
#include "display/screen.h"
#include "display/surface.h"
#include "display/tile_map.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/graphic_array.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/equipment/marker_set.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/wave_buffer.h"
#include "model/equipment/weapon_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/order.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_weapon.h"
#include "tests/display/display_test_util.h"
#include "tools/runner/runner.h"

namespace {

namespace fs = std::filesystem;
using qor::mapgen::DemoFiles;
using qor::mapgen::DemoLayout;
using qor::mapgen::DemoOptions;

// Writes the demo into `base`'s data folder through a throwaway application,
// with the page templates the game bundles beside it.
DemoFiles Generate(const fs::path& base, uint32_t seed) {
  // The data folder must stand before the generator writes into it and the templates are copied
  // there.
  fs::create_directories(base / "Data");
  qor::testing::FakeApp writer;
  writer.GetFolders().SetBase(base);
  DemoOptions options;
  options.seed = seed;
  DemoFiles files;
  std::string error;
  // An EXPECT, since the ASSERT macros return without a value and cannot be used in a function
  // that returns one. After a failure the caller still gets whatever `files` holds.
  EXPECT_TRUE(qor::mapgen::WriteDemoScenario(options, &files, &error)) << error;
  const fs::path bundled = fs::path(QOR_SOURCE_DIR) / "data" / "templates";
  // The copies do not go into `files`, so `written` lists what the generator reported and not
  // these templates. A template of the same name replaces a generated file.
  for (const auto& entry : fs::directory_iterator(bundled))
    fs::copy_file(entry.path(), base / "Data" / entry.path().filename(),
                  fs::copy_options::overwrite_existing);
  return files;
}

// Looks through the hierarchy's direct children and returns the first company of that name. A null
// hierarchy ends the loop at once, and a child for which GetCompany gives null is passed over;
// both lead to a null result, which the caller checks.
CHierarchyPlatoon* FindCompany(CHierarchyArray* hierarchy, const std::string& name) {
  for (int i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) {
    CHierarchyCompany* company = hierarchy->GetCompany(i);
    if (company && company->m_name == name) return company;
  }
  return nullptr;
}

// One demo, generated with seed 1, serves all tests of the suite. They read the same files, so a
// test that changed one in place would change what the others see; the byte comparison writes its
// copies to a scratch folder.
class DemoScenario : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qor::testing::EnsureGuiApp();
    s_base = std::make_unique<qor::testing::TempDir>();
    s_files = Generate(s_base->path(), 1);
  }
  // Lets go of the folder when the suite ends, not at static destruction. Base, Data and Scenario
  // dereference s_base, so they can be used between SetUpTestSuite and this call and not outside
  // them.
  static void TearDownTestSuite() { s_base.reset(); }

  static fs::path Base() { return s_base->path(); }
  static fs::path Data() { return s_base->path() / "Data"; }
  static std::string Scenario() { return (Data() / "Demo.kzn").string(); }

  static std::unique_ptr<qor::testing::TempDir> s_base;
  static DemoFiles s_files;
};

std::unique_ptr<qor::testing::TempDir> DemoScenario::s_base;
DemoFiles DemoScenario::s_files;

TEST_F(DemoScenario, OpensWithoutAQuestionAndEverythingItNamesIsThere) {
  qor::HeadlessApp app(Base());
  CQorDoc& doc = app.Document();
  ASSERT_TRUE(doc.OnOpenDocument(Scenario()));
  // The headless application records a question instead of waiting for an answer. Each one
  // recorded becomes a failure with its caption and text, so the log tells what opening the
  // scenario ran into.
  for (const auto& q : app.Questions()) ADD_FAILURE() << q.caption << ": " << q.text;
  EXPECT_TRUE(app.FileDialogsAsked().empty());

  CQorDatabase* db = doc.GetDatabase();
  ASSERT_NE(db, nullptr);
  ASSERT_NE(db->GetVehicleList(), nullptr);
  EXPECT_TRUE(db->ArePiecesLoaded());
  EXPECT_FALSE(db->ReportUndefinedPieces());
  EXPECT_FALSE(db->ReportUndefinedSounds());
  // Every sound the lists name is a file of the data folder.
  EXPECT_TRUE(db->AreSoundsLoaded());
  CSoundManager* sounds = qor::GetSoundManager();
  ASSERT_NE(sounds, nullptr);
  // Counts the sounds over the three lists; without the check after the loop, empty lists would
  // pass as lists whose files all exist.
  int named = 0;
  for (const auto* list :
       {&sounds->GetWeaponSounds(), &sounds->GetArtillerySounds(), &sounds->GetVehicleSounds()}) {
    for (const auto& sound : *list) {
      EXPECT_TRUE(fs::exists(Data() / sound->GetName())) << sound->GetName();
      ++named;
    }
  }
  EXPECT_GE(named, 3);
  // Pieces are loaded as they are first drawn: every one has its picture.
  for (int i = 0; i < db->GetPieceList()->GetSize(); ++i) {
    CPiece* piece = db->GetPieceList()->GetAt(i);
    piece->CreateSurface();
    EXPECT_TRUE(piece->IsSheetLoaded()) << piece->GetPieceName();
  }
  // Asked after the loop above, because the pieces load their sheets on CreateSurface; before it
  // there would have been no attempt that could fail.
  EXPECT_FALSE(db->GetPieceList()->ReportMissingFiles());
  // Every unit of both forces has its vehicle, and both forces have their
  // hierarchies and AI orders.
  CQorUnits* units = doc.GetUnits();
  ASSERT_NE(units, nullptr);
  int counted[2] = {0, 0};
  for (int side : {0, 1}) {
    // Side 0's units come from GetFriendlyUnits and side 1's from GetPlan(1, 0). Lists below makes
    // the same choice for the battle tests.
    CUnitArray* list = side == 0 ? units->GetFriendlyUnits() : units->GetPlan(1, 0);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->GetSize(); ++i) {
      CUnit* unit = list->GetUnit(i);
      // An ASSERT, so the first unit without a vehicle ends the test with the unit's name.
      ASSERT_NE(unit->GetVehicle(db), nullptr) << unit->m_name;
      ++counted[side];
    }
    ASSERT_NE(units->GetHierarchy(side), nullptr);
  }
  EXPECT_GE(counted[0], 15);
  EXPECT_GE(counted[1], 15);
  for (int side : {0, 1}) {
    CHierarchyPlatoon* company =
        FindCompany(units->GetHierarchy(side), side == 0 ? "A Company" : "1st Tank Company");
    ASSERT_NE(company, nullptr);
    // The platoon is searched for from the top of the hierarchy, not within the company found
    // above; the company is checked just for being there.
    CHierarchyPlatoon* platoon =
        units->GetHierarchy(side)->FindPlatoon(side == 0 ? "1 Platoon" : "Tank Platoon 1");
    ASSERT_NE(platoon, nullptr);
    EXPECT_NE(platoon->m_orders->FindAIOrder(), nullptr);
  }

  // The other components: obstacles with the lane, the operations order,
  // the environment's rules and both missions.
  ASSERT_NE(doc.GetObstacles(), nullptr);
  // This obstacle starts with exactly one breach. The battle test relies on that: it takes a count
  // above 1 as a lane cut during play.
  const CObstacle* field = doc.GetObstacles()->GetObstacle(0, 0);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetBreaches()->GetSize(), 1);
  ASSERT_NE(doc.GetMissions(), nullptr);
  EXPECT_EQ(doc.GetMissions()->GetMissionName(), "Hold the Iron Ridge");
  ASSERT_NE(doc.GetMissions()->GetMission(1), nullptr);
  std::string name, description;
  // Reads the mission's name and description from the bare file name, where OnOpenDocument above
  // was given the full path.
  ASSERT_TRUE(ReadScenarioMissionInfo("Demo.kzn", &name, &description));
  EXPECT_EQ(name, "Hold the Iron Ridge");
  EXPECT_NE(description.find("minefield"), std::string::npos);
}

// --- every file loaded and written again -----------------------------------------------------------

template <class T>
std::vector<uint8_t> ReadWrite(const std::vector<uint8_t>& bytes) {
  // Reads the bytes into a fresh object and returns what that object writes. T needs a default
  // constructor and a Serialize that goes both ways: the archive over the bytes loads, the one
  // over the vector stores.
  T object;
  {
    CArchive in(bytes.data(), bytes.size());
    object.Serialize(in);
    // A class that stops early is caught here, even if what it writes happens to look right up to
    // that point.
    EXPECT_EQ(in.BytesLeft(), 0u);
  }
  std::vector<uint8_t> out;
  CArchive ar(&out);
  object.Serialize(ar);
  // The archive is still alive at the return, so bytes it holds back must be pushed into `out`
  // first.
  ar.Flush();
  return out;
}

// The scenario file read component by component through the classes and
// written again in the same order.
std::vector<uint8_t> ReadWriteScenario(const std::vector<uint8_t>& bytes) {
  // Two archives move through the file in step: each part is read from `in` and written to `ar`
  // before the next is read. The order of the calls is the order of the file, so a part moved or
  // left out would make the ones after it read the wrong bytes.
  CArchive in(bytes.data(), bytes.size());
  std::vector<uint8_t> out;
  CArchive ar(&out);
  // The file opens with eight 16-bit values, 16 bytes in all, which are carried over unchanged and
  // not interpreted.
  int16_t flags[8];
  for (int16_t& f : flags) {
    f = in.ReadInt16();
    ar.WriteInt16(f);
  }
  CTime start;
  in.Time(start);
  ar.Time(start);
  CQorGameMap map;
  CQorDatabase db;
  CQorUnits units;
  // Obstacles and holes each stand in the scenario as four strings. They are copied as text here;
  // the lists' own classes are tried on files of their own in the byte comparison.
  auto names = [&] {
    for (int k = 0; k < 4; ++k) {
      std::string s;
      in.String(s);
      ar.String(s);
    }
  };
  CQorOpord opord;
  CQorEnvironment env;
  CQorMissions missions;
  map.Serialize(in);
  map.Serialize(ar);
  db.Serialize(in);
  db.Serialize(ar);
  units.Serialize(in);
  units.Serialize(ar);
  names();  // obstacles
  names();  // holes
  opord.Serialize(in);
  opord.Serialize(ar);
  env.Serialize(in);
  env.Serialize(ar);
  missions.Serialize(in);
  missions.Serialize(ar);
  EXPECT_EQ(in.BytesLeft(), 0u);
  ar.Flush();
  return out;
}

// The operations order's overlays are drawn over the map bitmap: every mark
// lies inside it, and no label overprints another label or a shape.
TEST_F(DemoScenario, EveryOverlayGraphicLiesInsideTheMapAndNoLabelOverprints) {
  qor::HeadlessApp app(Base());
  CQorDoc& doc = app.Document();
  ASSERT_TRUE(doc.OnOpenDocument(Scenario()));
  ASSERT_NE(doc.GetOpord(), nullptr);
  const CElevationMap* elevation = doc.GetGameMap()->GetElevationMap();
  ASSERT_NE(elevation, nullptr);
  // The map bitmap's bottom-right pixel: the map's south-east corner.
  int right = 0, bottom = 0;
  // Map y grows to the north and pixel y downwards, so x at the full width with y at 0 gives the
  // largest pixel on both axes.
  elevation->MapToPixel(float(elevation->m_width), 0.0f, &right, &bottom);
  ASSERT_GT(right, 0);
  ASSERT_GT(bottom, 0);
  std::vector<CRect> labels, shapes;
  int marks = 0;
  for (int slot : {0, 1}) {
    const CGraphicArray* overlay = doc.GetOpord()->GetOverlay(slot);
    ASSERT_NE(overlay, nullptr) << slot;
    for (int i = 0; i < overlay->GetSize(); ++i) {
      const CGraphic* g = overlay->GetAt(i);
      ++marks;
      EXPECT_TRUE(g->IsInRect(0, 0, right, bottom)) << "overlay " << slot << " mark " << i << " centred at "
                                                    << g->GetCentre().x << ", " << g->GetCentre().y;
      // Text goes to the labels and rectangles to the shapes. A mark that is neither is checked
      // against the map's edges and takes no part in the overprint test.
      if (const auto* text = dynamic_cast<const CText*>(g)) labels.push_back(text->GetBox());
      if (const auto* box = dynamic_cast<const CRectangle*>(g)) shapes.push_back(box->GetBounds());
    }
  }
  EXPECT_GE(marks, 10);
  // The comparisons are strict, so boxes that merely share an edge do not meet: with a from 0 to
  // 10 and b from 10 to 20 across, b.left < a.right is 10 < 10, which is false.
  auto meet = [](const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  for (size_t i = 0; i < labels.size(); ++i) {
    // Starting at i + 1 takes each pair of labels once and keeps a label from being compared with
    // itself; three labels give (0,1), (0,2) and (1,2). Shapes may overlap one another, as they
    // are compared with labels alone.
    for (size_t j = i + 1; j < labels.size(); ++j)
      EXPECT_FALSE(meet(labels[i], labels[j])) << i << " and " << j;
    for (const CRect& shape : shapes) EXPECT_FALSE(meet(labels[i], shape)) << "label " << i;
  }
}

TEST_F(DemoScenario, EveryFileReadAndWrittenAgainGivesTheSameBytes) {
  qor::testing::FakeApp app;
  app.GetFolders().SetBase(Base());
  // Done before a codec runs: the .aim codec hands LoadFile a bare file name, while the .map and
  // .bmp codecs build full paths from Data().
  app.GetFolders().SetCurrentToData();
  using Codec = std::function<std::vector<uint8_t>(const std::string&, const std::vector<uint8_t>&)>;
  // Makes the codec for a class that serializes through an archive. The type travels in as a
  // std::type_identity value, since a generic lambda cannot conveniently be given a template
  // argument by name; the value itself is not used. The file name is ignored, because ReadWrite
  // works on the bytes alone.
  auto archive = [](auto tag) -> Codec {
    using T = typename decltype(tag)::type;
    return [](const std::string&, const std::vector<uint8_t>& bytes) { return ReadWrite<T>(bytes); };
  };
  // Tile maps, terrain files and bitmaps are written to a path instead of an archive. Their copies
  // go here, so the shared data folder keeps the generator's own bytes.
  const fs::path scratch = Base() / "scratch";
  fs::create_directories(scratch);
  // Keyed by the extension with its dot, as fs::path::extension returns it. A generated file whose
  // extension is neither here nor skipped in the loop below fails the test, so a new kind of file
  // needs an entry.
  const std::map<std::string, Codec> codecs = {
      {".wep", archive(std::type_identity<CWeaponArray>())},
      {".veh", archive(std::type_identity<CVehicleArray>())},
      {".smg", archive(std::type_identity<CSoundManager>())},
      {".pca", archive(std::type_identity<CPieceArray>())},
      {".dbs", archive(std::type_identity<CQorDatabase>())},
      {".unt", archive(std::type_identity<CUnitArray>())},
      {".hra", archive(std::type_identity<CHierarchyArray>())},
      {".fob", archive(std::type_identity<CObstacleArray>())},
      {".eob", archive(std::type_identity<CObstacleArray>())},
      {".hoa", archive(std::type_identity<CHoleArray>())},
      {".env", archive(std::type_identity<CQorEnvironment>())},
      {".msn", archive(std::type_identity<CMission>())},
      {".frm", archive(std::type_identity<CFormationTemplateArray>())},
      {".sop", archive(std::type_identity<CUnitOrderArray>())},
      {".ord", archive(std::type_identity<COrder>())},
      {".gra", archive(std::type_identity<CGraphicArray>())},
      {".gmp", archive(std::type_identity<CQorGameMap>())},
      {".emp", archive(std::type_identity<CElevationMap>())},
      {".kzn", [](const std::string&, const std::vector<uint8_t>& b) { return ReadWriteScenario(b); }},
      // The builder's list records, each in a file of its own.
      {".unl", archive(std::type_identity<CQorUnits>())},
      {".obs", archive(std::type_identity<CQorObstacles>())},
      {".hol", archive(std::type_identity<CQorHoles>())},
      {".opd", archive(std::type_identity<CQorOpord>())},
      {".ams", archive(std::type_identity<CQorMissions>())},
      {".map",
       [&](const std::string& name, const std::vector<uint8_t>&) {
         // The bytes passed in are not used: the class reads the file itself from the data folder,
         // and the written copy is read back for the comparison.
         CTileMap map(nullptr, nullptr);
         EXPECT_TRUE(map.ReadFile((Data() / name).c_str()));
         EXPECT_TRUE(map.WriteFile((scratch / name).c_str()));
         return qor::testing::ReadBytes(scratch / name);
       }},
      {".aim",
       [&](const std::string& name, const std::vector<uint8_t>&) {
         CAITerrainArray ai;
         EXPECT_TRUE(ai.LoadFile(name));
         EXPECT_TRUE(ai.StoreFile((scratch / name).string()));
         return qor::testing::ReadBytes(scratch / name);
       }},
      {".bmp",
       [&](const std::string& name, const std::vector<uint8_t>&) {
         CDib dib;
         EXPECT_TRUE(dib.ReadPath((Data() / name).string()));
         EXPECT_TRUE(dib.WritePath((scratch / name).string()));
         return qor::testing::ReadBytes(scratch / name);
       }},
  };
  int checked = 0;
  // Goes by the generator's own list, so a file it names but did not write, or wrote empty, ends
  // the test at the size check.
  for (const std::string& name : s_files.written) {
    const std::vector<uint8_t> bytes = qor::testing::ReadBytes(Data() / name);
    ASSERT_FALSE(bytes.empty()) << name;
    const std::string ext = fs::path(name).extension().string();
    if (ext == ".wav") {
      // Sounds are read by the sound layer, which writes none: it must take them.
      qor::WaveLayout layout;
      EXPECT_TRUE(qor::ParseWaveImage(bytes.data(), bytes.size(), layout)) << name;
      EXPECT_EQ(layout.format.channels, 1) << name;
      continue;
    }
    if (ext == ".htm") continue;  // a page, shown as it stands
    const auto codec = codecs.find(ext);
    // The test has to stop here when no codec is found, since the iterator is dereferenced below.
    ASSERT_NE(codec, codecs.end()) << name;
    try {
      // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not two long
      // byte vectors.
      EXPECT_TRUE(codec->second(name, bytes) == bytes) << name;
    } catch (const qor::ArchiveError& e) {
      // A file that its class cannot read to the end is reported under its name, and the loop goes
      // on to the remaining files.
      ADD_FAILURE() << name << ": " << e.what();
    }
    // Sounds and pages have left the loop by now, so this counts the files that went through a
    // codec. The check after the loop keeps a shortened list from passing unnoticed.
    ++checked;
  }
  EXPECT_GT(checked, 60);
  EXPECT_EQ(s_files.written.back(), "Demo.kzn");
}

// The game's own pictures carry the names it loads them by, with as many
// frames as their sheets name.
TEST_F(DemoScenario, MarkerSheetsHoldTheirFramesFiveToARow) {
  struct Sheet {
    const char* file;
    int frames;
  };
  for (Sheet s : {Sheet{"admin_UnitMarker.bmp", 53}, Sheet{"admin_PathMarker.bmp", 61},
                  Sheet{"admin_NatoMarker.bmp", 26}, Sheet{"admin_unidentified_nato.bmp", 6}}) {
    CDib dib;
    ASSERT_TRUE(dib.ReadPath((Data() / s.file).string())) << s.file;
    CSize size;
    dib.GetDimensions(&size);
    EXPECT_EQ(size.cx, 5 * 32) << s.file;
    // The row count is rounded up, so a last row that is partly filled still has its full height:
    // 53 frames give (53 + 4) / 5 = 11 rows and 352 pixels, 26 give 6 rows and 192, and 6 give 2
    // rows and 64.
    EXPECT_EQ(size.cy, (s.frames + 4) / 5 * 32) << s.file;
  }
  for (const char* file :
       {"admin_Smoke.bmp", "admin_HoleMarkerBlue.bmp", "admin_unknown_fixed_wing.bmp", "admin_mod_title.bmp",
        "admin_mod_toolbar_base.bmp", "admin_mod_toolbar_path.bmp", "admin_mod_toolbar_fm.bmp",
        "admin_mod_toolbar_orders.bmp", "admin_mod_illumination_icons.bmp", "pick.wav", "notify.wav"}) {
    EXPECT_TRUE(fs::exists(Data() / file)) << file;
  }
  // One image of 16 pixels per toolbar button.
  CDib base;
  ASSERT_TRUE(base.ReadPath((Data() / "admin_mod_toolbar_base.bmp").string()));
  CSize size;
  base.GetDimensions(&size);
  // 26 buttons of 16 pixels make a strip 416 pixels wide.
  EXPECT_EQ(size.cx, 26 * 16);
}

TEST_F(DemoScenario, OneSeedOneSetOfFiles) {
  qor::testing::TempDir again;
  const DemoFiles files = Generate(again.path(), 1);
  // The names and their order must agree first; the loop then reads the same name from both
  // folders.
  ASSERT_EQ(files.written, s_files.written);
  for (const std::string& name : files.written) {
    EXPECT_TRUE(qor::testing::ReadBytes(again.path() / "Data" / name) ==
                qor::testing::ReadBytes(Data() / name))
        << name;
  }
  qor::testing::TempDir other;
  // The counterpart to the check above: with a generator that ignored its seed, the first half
  // would pass as well. The elevation file is enough to show that seed 2 leads to other data.
  Generate(other.path(), 2);
  EXPECT_FALSE(qor::testing::ReadBytes(other.path() / "Data" / "Demo.emp") ==
               qor::testing::ReadBytes(Data() / "Demo.emp"));
}

// --- the battle -------------------------------------------------------------------------------------

struct Watch {
  // Observe keeps the extremes over all passes here, because fire missions and order phases come
  // and go and a look at the end of the battle would miss them.
  int maxFireMissions = 0;
  bool burstSeen = false;
  int laneCount = 0;
  // -1 means that the platoon's order has not been seen yet. If it is never found the value stays,
  // and the test's check for more than 0 fails.
  int phasesAtStart = -1;
  // Starts high so that the first count seen replaces it through std::min.
  int phasesLeast = 99;
  bool enemySeen = false;
  bool friendlySeen = false;
};

// Gives a side's units as a vector of lists, at present holding a single one, so the callers loop
// over lists. The pointer is passed on unchecked, and the callers dereference it.
std::vector<CUnitArray*> Lists(CQorUnits* units, int side) {
  return {side == 0 ? units->GetFriendlyUnits() : units->GetPlan(1, 0)};
}

// Adds up the rounds left in all weapons of a side. A null unit or one without weapons adds
// nothing. Destroyed units are not left out, so losing a unit that stays in the list does not by
// itself lower the total; a drop points to firing.
int Rounds(CQorUnits* units, int side) {
  int total = 0;
  for (CUnitArray* list : Lists(units, side)) {
    for (int i = 0; i < list->GetSize(); ++i) {
      const CUnit* u = list->GetUnit(i);
      for (int w = 0; u && u->m_weapons && w < u->m_weapons->GetSize(); ++w)
        total += u->m_weapons->GetAt(w)->m_rounds;
    }
  }
  return total;
}

// Called after each pass, the one numbered 0 included. Fire missions, obstacles, the platoon and
// its order may be absent and are then skipped; the units, the enemy hierarchy and both contact
// lists are used without a check and have to exist.
void Observe(qor::HeadlessApp& app, Watch* w) {
  CQorDoc& doc = app.Document();
  if (CFireMissionArray* missions = doc.GetFireMissions()) {
    w->maxFireMissions = std::max(w->maxFireMissions, missions->GetSize());
    for (int i = 0; i < missions->GetSize(); ++i) {
      // A round in the air counts the updates since its splash.
      const CFireMission* m = missions->GetAt(i);
      if (m && m->m_ammoIndex >= 0 && m->m_count >= 1 && m->m_missionTime.GetTotalSeconds() > 0)
        w->burstSeen = true;
    }
  }
  if (CQorObstacles* obstacles = doc.GetObstacles()) {
    if (CObstacle* field = obstacles->GetObstacle(0, 0))
      w->laneCount = std::max(w->laneCount, field->GetBreaches()->GetSize());
  }
  CQorUnits* units = doc.GetUnits();
  if (CHierarchyPlatoon* platoon = units->GetHierarchy(1)->FindPlatoon("Tank Platoon 1")) {
    if (CUOrdAIOrder* order = platoon->m_orders->FindAIOrder()) {
      // Taken once, on the first pass that finds the order, while phasesLeast follows the count
      // down. An order seen first with 4 phases and later with 3 leaves 4 and 3, which the test
      // reads as a phase passed. If the order disappears, the last values stay.
      if (w->phasesAtStart < 0) w->phasesAtStart = order->Phases().GetSize();
      w->phasesLeast = std::min(w->phasesLeast, order->Phases().GetSize());
    }
  }
  if (units->GetContactList(CQorUnits::kEnemySeenByFriendly)->GetSize() > 0) w->enemySeen = true;
  if (units->GetContactList(CQorUnits::kFriendlySeenByEnemy)->GetSize() > 0) w->friendlySeen = true;
}

// 30 game minutes at rate 8 on 100 ms passes: the sanitized build plays
// the 2250 passes in well under a minute.
TEST_F(DemoScenario, ThirtyMinutesOfBattle) {
  qor::runner::Options options;
  options.seed = 5;
  options.minutes = 30;
  uint64_t digests[2] = {0, 0};
  // The battle is played twice from one seed. The first run is examined in detail; the second
  // serves to compare the digests.
  for (int run = 0; run < 2; ++run) {
    qor::HeadlessApp app(Base());
    Watch watch;
    float startX = 0, startY = 0;
    int roundsAtStart[2] = {0, 0};
    // Set anew in each run, because the lambda refers to this run's application, watch and
    // starting values, which end with the loop body.
    options.afterPass = [&](int pass) {
      if (pass == 0) {
        // The starting values are taken after pass 0, when the scenario is open and its units can
        // be reached. The same unit is looked up again after the run.
        CUnit* tank = app.Document().GetUnits()->GetUnit(0, 0, 1);
        startX = tank->m_x;
        startY = tank->m_y;
        for (int side : {0, 1}) roundsAtStart[side] = Rounds(app.Document().GetUnits(), side);
      }
      Observe(app, &watch);
    };
    const qor::runner::Result result = qor::runner::Run(app, Scenario(), options);
    ASSERT_TRUE(result.opened);
    EXPECT_FALSE(result.missionOver);
    EXPECT_GE(result.elapsedSeconds, 1800);
    for (const auto& q : app.Questions()) ADD_FAILURE() << q.caption << ": " << q.text;
    digests[run] = result.digest;
    // The second run has given its digest by now; the checks below would repeat those of the
    // first.
    if (run > 0) continue;
    CQorUnits* units = app.Document().GetUnits();
    const CUnit* tank = units->GetUnit(0, 0, 1);
    // Sums the movement along both axes instead of taking the straight line: 70 along x and 40
    // along y give 110 and pass, though the direct distance is about 81.
    EXPECT_GT(std::abs(tank->m_x - startX) + std::abs(tank->m_y - startY), 100.0f) << "the attack moved";
    EXPECT_TRUE(watch.enemySeen);
    EXPECT_TRUE(watch.friendlySeen);
    EXPECT_GT(result.spotReports, 0);
    for (int side : {0, 1}) {
      EXPECT_LT(Rounds(units, side), roundsAtStart[side]) << "side " << side << " fired";
      EXPECT_GT(result.destroyed[side], 0) << "side " << side << " lost units";
    }
    EXPECT_GT(watch.maxFireMissions, 0);
    EXPECT_TRUE(watch.burstSeen) << "an artillery mission landed";
    EXPECT_GT(watch.laneCount, 1) << "the plough cut a lane";
    EXPECT_GT(watch.phasesAtStart, 0);
    EXPECT_LT(watch.phasesLeast, watch.phasesAtStart) << "the attack order passed a phase";
  }
  EXPECT_EQ(qor::runner::DigestText(digests[0]), qor::runner::DigestText(digests[1]));
}

// The mission ends by itself: the defence that still holds its position
// when the time is up has won, with the results page to show; until then
// the end-of-mission test says nothing. (The attack is beaten well before.)
TEST_F(DemoScenario, TheDefenceIsWonOnceThePositionIsHeldForItsTime) {
  const int hold = DemoLayout().holdMinutes;
  qor::runner::Options options;
  options.seed = 1;
  // Ten minutes beyond the hold time, so the run's own limit does not come first: a mission that
  // fails to end shows up as missionOver being false.
  options.minutes = hold + 10;
  int64_t lastUndecided = 0;
  qor::HeadlessApp app(Base());
  options.afterPass = [&](int) {
    int won = 0;
    // Remembers the game time of the latest pass on which the mission was still open. What
    // CheckMissionEnd puts in `won` is not needed, as the runner's result carries the outcome.
    if (!app.Document().CheckMissionEnd(&won, app.GetElapsedGameTime()))
      lastUndecided = app.GetElapsedGameTime().GetTotalSeconds();
  };
  const qor::runner::Result result = qor::runner::Run(app, Scenario(), options);
  ASSERT_TRUE(result.opened);
  ASSERT_TRUE(result.missionOver) << "not over after " << result.elapsedSeconds << " s";
  EXPECT_EQ(result.won, 1);
  // Together with the next check this brackets the end: still open at the hold time or later, and
  // over at most 2 seconds after it. Were the hold 30 minutes, lastUndecided would be at least
  // 1800 and the elapsed time at most 1802.
  EXPECT_GE(lastUndecided, int64_t(hold) * 60);
  EXPECT_LE(result.elapsedSeconds, int64_t(hold) * 60 + 2);
  EXPECT_GT(result.destroyed[1], 0);
  // The loop's close showed the results page of a won mission.
  ASSERT_FALSE(app.ResultsPagesShown().empty());
  EXPECT_NE(app.ResultsPagesShown().back().find("MISSION COMPLETE"), std::string::npos);
}

// --- the whole map, offscreen ------------------------------------------------------------------------

// The game's marker set built from the generated pictures, as the game
// builds it at start.
std::unique_ptr<CPieceArray> MarkerSet() {
  // The caller owns the returned set. For each piece the file, name and grid are set before
  // CreateSurface, which loads the sheet by them.
  auto set = std::make_unique<CPieceArray>();
  for (const auto& sheet : qor::MarkerSheets()) {
    auto list = std::make_unique<CPieceList>();
    const int n = int(sheet.frames->size());
    list->SetBitmapFile(sheet.file);
    list->SetPieceName(sheet.name);
    // Rows, columns and the number of cells. 53 frames give 11 rows of 5 with 53 cells; a sheet of
    // 3 frames would give one row of 3, since std::min keeps the columns from exceeding the
    // frames.
    list->SetGrid((n + 4) / 5, std::min(n, 5), n);
    list->CellNames() = *sheet.frames;
    list->CreateSurface();
    EXPECT_TRUE(list->IsSheetLoaded()) << sheet.file;
    set->Add(std::move(list));
  }
  for (const auto& spec : qor::MarkerSinglePieces()) {
    auto piece = std::make_unique<CPiece>();
    piece->SetBitmapFile(spec.file);
    piece->SetPieceName(spec.name);
    piece->SetGrid(spec.rows, spec.columns, spec.rows * spec.columns);
    piece->SetEnemyPiece(spec.flag);
    piece->CreateSurface();
    EXPECT_TRUE(piece->IsSheetLoaded()) << spec.file;
    set->Add(std::move(piece));
  }
  return set;
}

// The two colour tests exclude each other, as this one needs blue above 200 and the next needs it
// below 60. The limits leave room for shades: a pure blue of 0, 0, 255 passes, while white fails
// on its red.
bool IsFriendlyBlue(COLORREF c) { return GetBValue(c) > 200 && GetRValue(c) < 60 && GetGValue(c) < 140; }
bool IsEnemyRed(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; }

// Draws the whole map with both forces in symbol mode, saves it and counts
// the live units of each side with their side's frame colour within a
// symbol's reach of where they stand.
void CheckMapPicture(qor::HeadlessApp& app, const std::string& name, int found[2], int live[2]) {
  // Both arrays are filled for sides 0 and 1, and the caller compares them. The display must be at
  // least 1000 by 1000 pixels, the range the search below reads.
  CQorDoc& doc = app.Document();
  CQorGameMap* map = doc.GetGameMap();
  ASSERT_NE(map, nullptr);
  CScreen* screen = app.Display();
  CSurface* back = screen->GetBackBuffer();
  // The view is put at the map's top-left corner before drawing. The map comes first and the units
  // after it, as the map would otherwise cover them.
  map->ScrollToMapPixel(0, 0);
  map->Draw(back, 0);
  CQorUnits* units = doc.GetUnits();
  units->SetDisplayOptions(doc.GetDatabase(), 1.0f, true);
  for (int side : {0, 1}) {
    for (CUnitArray* list : Lists(units, side))
      list->DrawUnits(map, doc.GetDatabase(), side == 0 ? 0 : 0, side, units->GetHierarchy(side), 0, 0);
  }
  const fs::path out = fs::path(QOR_TEST_OUTPUT_DIR) / "demo";
  fs::create_directories(out);
  EXPECT_TRUE(back->SavePng((out / name).string()));
  for (int side : {0, 1}) {
    found[side] = live[side] = 0;
    for (CUnitArray* list : Lists(units, side)) {
      for (int i = 0; i < list->GetSize(); ++i) {
        const CUnit* u = list->GetUnit(i);
        // Destroyed units and units riding in another are left out of both counts, so no symbol is
        // demanded for them.
        if (u->m_destroyed || u->IsMounted()) continue;
        ++live[side];
        int px = 0, py = 0, vx = 0, vy = 0;
        // Two steps lead from the unit to the screen: its map position to a pixel of the map
        // bitmap, then that pixel to the view as it is scrolled now.
        map->GetElevationMap()->MapToPixel(u->m_x, u->m_y, &px, &py);
        map->MapPixelToView(px, py, &vx, &vy);
        bool seen = false;
        // Searches a square of 25 by 25 pixels around the unit and stops at the first one in the
        // side's colour, as `seen` ends both loops.
        for (int dy = -12; dy <= 12 && !seen; ++dy) {
          for (int dx = -12; dx <= 12 && !seen; ++dx) {
            const int x = vx + dx, y = vy + dy;
            // Near the edge the square reaches outside the picture; those pixels are skipped, so
            // GetPixel is asked for points inside it.
            if (x < 0 || y < 0 || x >= 1000 || y >= 1000) continue;
            const COLORREF c = back->GetPixel(x, y);
            seen = side == 0 ? IsFriendlyBlue(c) : IsEnemyRed(c);
          }
        }
        if (seen) ++found[side];
      }
    }
  }
}

TEST_F(DemoScenario, TheWholeMapWithBothForcesAtTheStartAndAfterThirtyMinutes) {
  qor::HeadlessApp app(Base(), 1000, 1000);
  // Set after the application is made and before the run, so the markers are there when the first
  // picture is drawn after pass 0.
  qor::SetMarkerPieces(MarkerSet());
  qor::runner::Options options;
  options.seed = 5;
  options.minutes = 30;
  int found[2], live[2];
  options.afterPass = [&](int pass) {
    // The starting picture is taken inside the run, since the runner opens the scenario itself and
    // plays straight on from there.
    if (pass != 0) return;
    CheckMapPicture(app, "demo_start.png", found, live);
    for (int side : {0, 1}) {
      EXPECT_GE(live[side], 15);
      EXPECT_EQ(found[side], live[side]) << "side " << side << " at the start";
    }
  };
  const qor::runner::Result result = qor::runner::Run(app, Scenario(), options);
  ASSERT_TRUE(result.opened);
  // The symbols the hierarchy tree shows: every name of both hierarchies
  // has its picture among the database's pieces, and the side's echelon
  // frame, named by the force colour rule, is a frame of the marker set.
  CQorUnits* units = app.Document().GetUnits();
  const CPieceArray* markers = qor::GetMarkerPieces();
  for (int side : {0, 1}) {
    std::vector<std::string> names;
    // Gathers the symbol names of all companies of the side in one list. A child that is not a
    // company gives null and is passed over.
    for (int i = 0; i < units->GetHierarchy(side)->GetChildCount(); ++i)
      if (CHierarchyCompany* company = units->GetHierarchy(side)->GetCompany(i))
        company->ListSymbolNames(&names);
    EXPECT_GT(names.size(), 5u);
    for (const std::string& name : names) {
      int kind = 0, cell = 0;
      // Splits a symbol name into the piece to look up and a kind number; the kind then picks the
      // echelon frame from the side's hierarchy. The two are looked up in different places, the
      // piece in the database and the frame in the marker set.
      const std::string piece = CHierarchyArray::SplitSymbolName(name, &kind);
      EXPECT_GE(app.Document().GetDatabase()->GetPieceList()->FindPieceInLists(piece, &cell), 0) << name;
      const std::string frame = units->GetHierarchy(side)->GetEchelonSymbolName(kind);
      // rfind with position 0 can match at the very start alone, so this tests that the frame's
      // name begins with the side's prefix.
      EXPECT_EQ(frame.rfind(side == 0 ? "Friendly " : "Enemy ", 0), 0u) << frame;
      EXPECT_GE(markers->FindPieceInLists(frame, &cell), 0) << frame;
    }
  }
  CheckMapPicture(app, "demo_30min.png", found, live);
  for (int side : {0, 1}) {
    // Losses are expected by now, so the 15 units asked for at the start are not asked for again;
    // it is enough that some live and that all of them are drawn.
    EXPECT_GT(live[side], 0);
    EXPECT_EQ(found[side], live[side]) << "side " << side << " after 30 minutes";
  }
  // The map itself: the cleared battle ground is grass, the pictures hold
  // water and woods elsewhere.
  CSurface* back = app.Display()->GetBackBuffer();
  // Every seventh pixel is sampled on both axes, 0 to 994, which makes 143 by 143 or 20449
  // samples. The 5000 asked for as grass are thus about a quarter of the picture.
  int water = 0, grass = 0;
  for (int y = 0; y < 1000; y += 7) {
    for (int x = 0; x < 1000; x += 7) {
      const COLORREF c = back->GetPixel(x, y);
      if (GetBValue(c) > 180 && GetRValue(c) < 80) ++water;
      // Grass is judged by how far green leads and not by its brightness: 90, 130, 60 counts,
      // since 130 is above both 90 + 20 and 60 + 40.
      if (GetGValue(c) > GetRValue(c) + 20 && GetGValue(c) > GetBValue(c) + 40) ++grass;
    }
  }
  EXPECT_GT(water, 20);
  EXPECT_GT(grass, 5000);
  qor::SetMarkerPieces(nullptr);
}

// --- battle plans --------------------------------------------------------------------------------

// The runner's seed is a start time, turned into the generator's seed as
// the game turns its clock into one: small seeds choose each of the
// defence's answers, no plan or either of the enemy's two plans.
constexpr uint32_t kNoPlanSeed = 2;
// These seeds work through the generator's draws, so a change in how many numbers are drawn before
// the plan is chosen, or in the choice itself, can call for other seeds. The plan name checked in
// the tests shows when that has happened.
constexpr uint32_t kNorthernPlanSeed = 7;
struct PlanChoice {
  uint32_t seed;
  const char* plan;  // the enemy's unit file; empty: none chosen
};
// The table covers the three outcomes of the choice, and the test below plays each of them twice.
const PlanChoice kPlanChoices[] = {
    {kNoPlanSeed, ""},
    {qor::runner::kDefaultSeed, "Demo_enemy.unt"},
    {kNorthernPlanSeed, "Demo_enemy_north.unt"},
};

TEST_F(DemoScenario, EachBattlePlanChoiceGivesOneDigestForOneSeed) {
  qor::runner::Options options;
  options.minutes = 4;
  std::map<std::string, uint64_t> digests;
  for (const PlanChoice& choice : kPlanChoices) {
    // Adds the seed to the message of a failure inside this round, as the checks are the same for
    // all three choices.
    SCOPED_TRACE(choice.seed);
    options.seed = choice.seed;
    uint64_t digest[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
      qor::HeadlessApp app(Base());
      const qor::runner::Result result = qor::runner::Run(app, Scenario(), options);
      ASSERT_TRUE(result.opened);
      // Makes sure that the seed still leads to the plan it stands for; otherwise the digests
      // could agree while one of the plans went unplayed.
      EXPECT_EQ(result.enemyPlan, choice.plan);
      EXPECT_GE(result.elapsedSeconds, 240);
      for (const auto& q : app.Questions()) ADD_FAILURE() << q.caption << ": " << q.text;
      digest[run] = result.digest;
    }
    EXPECT_EQ(qor::runner::DigestText(digest[0]), qor::runner::DigestText(digest[1]));
    // Kept under the plan's name for the comparison after the loop, which sets the two enemy plans
    // against each other.
    digests[choice.plan] = digest[0];
  }
  // The northern plan's attack is another battle.
  EXPECT_NE(digests["Demo_enemy_north.unt"], digests["Demo_enemy.unt"]);
}

// The runner's first passes set the flags the orders' start-pass work goes
// by, as the game's loop sets them: the first two passes after the clock's
// first start are start passes, counted 0 and 1; the third is not.
TEST_F(DemoScenario, TheRunnersFirstPassesAreStartPassesAsInTheGamesLoop) {
  qor::runner::Options options;
  options.minutes = 1;
  std::vector<std::pair<bool, int>> seen;
  qor::HeadlessApp app(Base());
  options.afterPass = [&](int pass) {
    if (pass < 4) seen.emplace_back(app.State().startPass, app.State().startPassCounter);
  };
  ASSERT_TRUE(qor::runner::Run(app, Scenario(), options).opened);
  // The counter is back at 0 once the start passes are over, so the flag has to be read with it:
  // true with 0 is the first start pass, false with 0 an ordinary one.
  const std::vector<std::pair<bool, int>> expected = {{true, 0}, {true, 1}, {false, 0}, {false, 0}};
  EXPECT_EQ(seen, expected);
}

// A battle of a chosen plan saved in play and loaded into a fresh
// application goes on as the saved one went on, given the same generator
// seed: the plan's units, hierarchy and orders come back with it.
TEST_F(DemoScenario, ASavedGameOfAChosenPlanContinuesAsTheGameItWasSavedFrom) {
  constexpr int64_t kT = 2 * 60;
  constexpr uint32_t kSeed = 4242;
  const std::string plan = "Demo_enemy_north.unt";
  uint64_t a = 0;
  int64_t savedAt = 0;
  {
    qor::HeadlessApp app(Base());
    auto advance = qor::runner::MakeScriptedClock(app);
    // Seeded before the document is opened, because opening it chooses the plan, as the check
    // right after shows. SeedFromTime is applied here by hand, since this test does not go through
    // the runner's Run.
    app.GetRandom().Seed(qor::Random::SeedFromTime(kNorthernPlanSeed));
    ASSERT_TRUE(app.Document().OnOpenDocument(Scenario()));
    ASSERT_EQ(app.Document().GetPlanUnitFile(1), plan);
    app.GetScenarioClock().SetRate(8.0f);
    qor::runner::StartClock(app);
    qor::runner::PlayUntil(app, advance, kT);
    // Play moves in whole passes and may stop a little after kT, so the time actually reached is
    // kept. Both continuations then run to savedAt + kT and end at the same game time.
    savedAt = app.GetElapsedGameTime().GetTotalSeconds();
    ASSERT_TRUE(app.Document().OnSaveDocument("plan.asg"));
    // The generator has moved on during play, while the loaded game begins in a new application.
    // Giving both the same seed at this point makes their later draws agree.
    app.GetRandom().Seed(kSeed);
    // The clock is started again here just as it is after loading, so both continuations begin
    // with a clock start and the work that goes with it.
    qor::runner::StartClock(app);
    qor::runner::PlayUntil(app, advance, savedAt + kT);
    a = qor::runner::StateDigest(app.Document());
  }
  uint64_t b = 0;
  {
    qor::HeadlessApp app(Base());
    auto advance = qor::runner::MakeScriptedClock(app);
    // No plan seed is set in this application, so the plan name checked next has to come from the
    // saved game and not from a new choice.
    ASSERT_TRUE(LoadSavedGame(app.Document(), "plan.asg"));
    EXPECT_EQ(app.Document().GetPlanUnitFile(1), plan);
    EXPECT_EQ(app.GetElapsedGameTime().GetTotalSeconds(), savedAt);
    // Follows the load, so that numbers drawn while loading cannot shift the sequence; the battle
    // goes on from the first draw of kSeed, as in the block above.
    app.GetRandom().Seed(kSeed);
    // A new application needs its rate set again to play at the pace of the first one.
    app.GetScenarioClock().SetRate(8.0f);
    qor::runner::StartClock(app);
    qor::runner::PlayUntil(app, advance, savedAt + kT);
    b = qor::runner::StateDigest(app.Document());
  }
  EXPECT_EQ(qor::runner::DigestText(a), qor::runner::DigestText(b));
}

}  // namespace
