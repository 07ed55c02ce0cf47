// The builder's file sets of the holes, obstacles, missions and operations
// order components: naming after one title, Save all, the list files read
// back byte for byte, damaged list files and the battle plans' names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/data_file.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/graphic_array.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/obstacle.h"
#include "model/orders/order.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "tests/model/archive_bytes.h"

namespace {

namespace fs = std::filesystem;
using qor::testing::PutStr;
using qor::testing::ReadBytes;
using qor::testing::WriteBytes;

// Collects the names of written data files, in write order, for as long as it lives. The observer
// holds a pointer to this object, so the destructor has to clear it; otherwise a later save would
// push into a dead vector. It clears to null and does not restore an earlier observer, so two
// recorders must not overlap.
class WriteRecorder {
 public:
  WriteRecorder() {
    qor::SetDataFileWriteObserver([this](const std::string& name) { written.push_back(name); });
  }
  ~WriteRecorder() { qor::SetDataFileWriteObserver(nullptr); }
  std::vector<std::string> written;
};

// Gives each test its own temporary base folder with the builder flag on. Components are told bare
// file names, and the tests look for the results under data.
class ComponentFileSets : public ::testing::Test {
 protected:
  void SetUp() override {
    data = app.UseTempBase() / "Data";
    app.State().builder = true;
  }
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data)) names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted to make the result
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Every file's bytes, by name.
  std::vector<std::vector<uint8_t>> Contents(const std::vector<std::string>& files) const {
    // The result follows the order of the names passed in, so two calls with the same list can be
    // compared directly to see whether a save changed a byte.
    std::vector<std::vector<uint8_t>> bytes;
    for (const std::string& f : files) bytes.push_back(ReadBytes(data / f));
    return bytes;
  }

  qor::testing::FakeApp app;
  fs::path data;
};

// Components filled with one item per side, named after "Alpha".
void FillHoles(CQorHoles& holes) {
  // The empty set has to exist first, because GetSideArray is dereferenced straight away in the
  // loop.
  holes.CreateEmptySet();
  for (int side : {0, 1, 2}) {
    auto hole = std::make_unique<CHole>();
    // x becomes 10, 20 and 30 for sides 0, 1 and 2, so the three arrays differ in content and a
    // mix-up of sides would change the saved bytes.
    hole->m_x = 10.0f * float(side + 1);
    hole->m_y = 20.0f;
    holes.GetSideArray(side)->Add(std::move(hole));
  }
}

// Same pattern as FillHoles: one obstacle per side, with x at 5, 10 and 15 to keep the sides
// apart.
void FillObstacles(CQorObstacles& obstacles) {
  obstacles.CreateEmptySet();
  for (int side : {0, 1, 2}) {
    auto obstacle = std::make_unique<CObstacle>();
    obstacle->m_x = 5.0f * float(side + 1);
    obstacles.GetSideArray(side)->Add(std::move(obstacle));
  }
}

// A side's file name is kept twice, once in the list component and once in the object that is
// saved. NameFileSet has to change both together, so each row checks both against one expected
// name.
TEST_F(ComponentFileSets, NamingForOneTitle) {
  CQorHoles holes;
  CQorObstacles obstacles;
  CQorMissions missions;
  CQorOpord opord;
  FillHoles(holes);
  FillObstacles(obstacles);
  missions.CreateEmptySet();
  opord.CreateEmptySet();
  holes.NameFileSet("Alpha");
  obstacles.NameFileSet("Alpha");
  missions.NameFileSet("Alpha", "Operation Alpha");
  opord.NameFileSet("Alpha", "Operation Alpha");

  struct Row {
    std::string what;
    std::string stored;
    std::string own;  // the object's own name
    std::string expected;
  };
  // Extensions do not follow one pattern: all three hole sides use hoa, while friendly obstacles
  // use fob and the enemy and neutral ones share eob. The list files have no separate object, so
  // their rows give the same field twice.
  const Row rows[] = {
      {"hole list", holes.m_ownFileName, holes.m_ownFileName, "Alpha.hol"},
      {"friendly holes", *holes.SideFileName(0), holes.GetSideArray(0)->m_name, "Alpha_friendly.hoa"},
      {"enemy holes", *holes.SideFileName(1), holes.GetSideArray(1)->m_name, "Alpha_enemy.hoa"},
      {"neutral holes", *holes.SideFileName(2), holes.GetSideArray(2)->m_name, "Alpha_neutral.hoa"},
      {"obstacle list", obstacles.m_ownFileName, obstacles.m_ownFileName, "Alpha.obs"},
      {"friendly obstacles", *obstacles.SideFileName(0), obstacles.GetSideArray(0)->m_name,
       "Alpha_friendly.fob"},
      {"enemy obstacles", *obstacles.SideFileName(1), obstacles.GetSideArray(1)->m_name, "Alpha_enemy.eob"},
      {"neutral obstacles", *obstacles.SideFileName(2), obstacles.GetSideArray(2)->m_name,
       "Alpha_neutral.eob"},
      {"mission list", missions.m_fileName, missions.m_fileName, "Alpha.ams"},
      {"friendly mission", missions.m_friendlyFile, missions.GetMission(0)->m_fileName, "Alpha_friendly.msn"},
      {"enemy mission", missions.m_enemyFile, missions.GetMission(1)->m_fileName, "Alpha_enemy.msn"},
      {"neutral mission", missions.m_neutralFile, missions.GetMission(2)->m_fileName, "Alpha_neutral.msn"},
      {"opord list", opord.m_fileName, opord.m_fileName, "Alpha.opd"},
      {"order", opord.m_orderFile, opord.GetOrder()->m_fileName, "Alpha.ord"},
      {"graphics 0", opord.m_overlayFile[0], opord.GetOverlay(0)->m_name, "Alpha_friendly.gra"},
      {"graphics 1", opord.m_overlayFile[1], opord.GetOverlay(1)->m_name, "Alpha_enemy.gra"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.stored, r.expected) << r.what;
    EXPECT_EQ(r.own, r.expected) << r.what;
  }
  // The second argument of NameFileSet is the operation's title. It goes into the missions and the
  // order as text and plays no part in the file names.
  for (int side : {0, 1, 2}) EXPECT_EQ(missions.GetMission(side)->m_name, "Operation Alpha");
  EXPECT_EQ(opord.GetOrder()->m_missionName, "Operation Alpha");
}

// Renaming a set must not touch a side whose battle plan is open, or the plan would be saved under
// a scenario name and the scenario's file name would be lost.
TEST_F(ComponentFileSets, AnOpenBattlePlanKeepsItsSide) {
  CQorHoles holes;
  CQorObstacles obstacles;
  FillHoles(holes);
  FillObstacles(obstacles);
  holes.NameFileSet("Alpha");
  obstacles.NameFileSet("Alpha");
  // The flag is set after the first naming and before the second, so side 1 has a proper Alpha
  // name to keep when the others move to Bravo.
  app.State().enemyPlanOpen = true;
  // The plan name is given without an extension; the component adds its own, hoa for holes and eob
  // for enemy obstacles. Only the array takes the plan name.
  holes.SetPlanName(1, "Alpha_enemy_0");
  obstacles.SetPlanName(1, "Alpha_enemy_0");
  holes.NameFileSet("Bravo");
  obstacles.NameFileSet("Bravo");
  EXPECT_EQ(holes.GetSideArray(1)->m_name, "Alpha_enemy_0.hoa");
  // The slot still names the scenario's own file, Alpha_enemy, while the array in it carries the
  // plan's name. Sides 0 and 2 have moved on to Bravo.
  EXPECT_EQ(*holes.SideFileName(1), "Alpha_enemy.hoa");
  EXPECT_EQ(*holes.SideFileName(0), "Bravo_friendly.hoa");
  EXPECT_EQ(obstacles.GetSideArray(1)->m_name, "Alpha_enemy_0.eob");
  EXPECT_EQ(*obstacles.SideFileName(1), "Alpha_enemy.eob");
  EXPECT_EQ(*obstacles.SideFileName(2), "Bravo_neutral.eob");
}

TEST_F(ComponentFileSets, BattlePlansTakeTheNextFreeNumber) {
  CQorMissions missions;
  EXPECT_FALSE(missions.HasPlans(1));
  // No empty set was created here, yet mission 0 exists after this call, as the next line
  // requires. The plan lists of both other sides are kept in that friendly mission.
  EXPECT_EQ(missions.AddBattlePlan(1, "alpha"), "alpha_enemy_0");
  ASSERT_NE(missions.GetMission(0), nullptr);
  CMission& friendly = *missions.GetMission(0);
  // The plan lists are indexed by side minus one, so 0 is enemy and 1 is neutral. Enemy names have
  // an underscore before the number and neutral names have none; with neutral0 and neutral1
  // listed, the next is neutral2.
  friendly.m_unitPlans[1] = {"alpha_neutral0.unt", "alpha_neutral1.unt"};
  EXPECT_EQ(missions.AddBattlePlan(2, "alpha"), "alpha_neutral2");
  // A number already listed is passed over.
  friendly.m_unitPlans[0].push_back("alpha_enemy_2.unt");
  // Enemy number 1 was never handed out, yet the answer is 3: with 0 and 2 listed, the search does
  // not go back to fill the gap.
  EXPECT_EQ(missions.AddBattlePlan(1, "alpha"), "alpha_enemy_3");
  // One new plan adds a name to several parallel lists, with the same stem and a different
  // extension in each, so their last entries belong together.
  EXPECT_EQ(friendly.m_hierarchyPlans[1].back(), "alpha_neutral2.hra");
  EXPECT_EQ(friendly.m_obstaclePlans[1].back(), "alpha_neutral2.eob");
  EXPECT_EQ(friendly.m_holePlans[1].back(), "alpha_neutral2.hoa");
  EXPECT_TRUE(missions.HasPlans(1));
  // The friendly side has no battle plans; asking for one gives an empty name.
  EXPECT_EQ(missions.AddBattlePlan(0, "alpha"), "");
}

// The four components behind one interface for the shared cases.
struct Kind {
  std::string name;
  std::string listExt;
  // The component is passed as a bare pointer so that one vector can hold all four kinds. Each
  // function casts it back to its own class, so an object may only be given to the Kind whose make
  // created it.
  std::function<void(void*)> fill;
  // The caller owns the new object and must hand it to destroy of the same Kind; Component does
  // this.
  std::function<void*()> make;
  std::function<void(void*)> destroy;
  std::function<void(void*, const std::string&)> nameSet;
  std::function<bool(void*, const std::string&)> saveAll;
  std::function<bool(void*, const std::string&)> loadList;
  std::vector<std::string> sideFiles;  // in the order Save all writes them
};

// Wraps functions on a T in functions on a bare pointer. Loading and naming are passed in because
// their argument lists differ between the components, while SaveAll is called alike for all. T has
// to be named at each call, since it cannot be deduced from a lambda.
template <class T>
Kind MakeKind(std::string name, std::string ext, std::function<void(T&)> fill,
              std::function<void(T&, const std::string&)> nameSet,
              std::function<bool(T&, const std::string&)> load, std::vector<std::string> sideFiles) {
  Kind k;
  k.name = std::move(name);
  k.listExt = std::move(ext);
  k.make = [] { return static_cast<void*>(new T); };
  k.destroy = [](void* p) { delete static_cast<T*>(p); };
  k.fill = [fill](void* p) { fill(*static_cast<T*>(p)); };
  k.nameSet = [nameSet](void* p, const std::string& t) { nameSet(*static_cast<T*>(p), t); };
  k.saveAll = [](void* p, const std::string& n) { return static_cast<T*>(p)->SaveAll(n); };
  k.loadList = [load](void* p, const std::string& n) { return load(*static_cast<T*>(p), n); };
  k.sideFiles = std::move(sideFiles);
  return k;
}

// Each list refers to three side files, so each list record holds four names. The order of
// sideFiles matters: holes and obstacles save the friendly side first, missions save the enemy
// first, and the opord saves the order before its two graphics.
std::vector<Kind> Kinds() {
  return {
      MakeKind<CQorHoles>(
          "holes", "hol", FillHoles, [](CQorHoles& c, const std::string& t) { c.NameFileSet(t); },
          [](CQorHoles& c, const std::string& n) { return c.LoadList(n, nullptr); },
          {"Alpha_friendly.hoa", "Alpha_enemy.hoa", "Alpha_neutral.hoa"}),
      MakeKind<CQorObstacles>(
          "obstacles", "obs", FillObstacles, [](CQorObstacles& c, const std::string& t) { c.NameFileSet(t); },
          [](CQorObstacles& c, const std::string& n) { return c.LoadList(n, nullptr); },
          {"Alpha_friendly.fob", "Alpha_enemy.eob", "Alpha_neutral.eob"}),
      MakeKind<CQorMissions>(
          "missions", "ams",
          [](CQorMissions& c) {
            c.CreateEmptySet();
            // Gives the enemy mission some text, so the round trip carries more than empty fields.
            c.GetMission(1)->m_description = "Hold the ridge";
          },
          [](CQorMissions& c, const std::string& t) { c.NameFileSet(t, "Operation Alpha"); },
          [](CQorMissions& c, const std::string& n) { return c.LoadList(n); },
          {"Alpha_enemy.msn", "Alpha_friendly.msn", "Alpha_neutral.msn"}),
      MakeKind<CQorOpord>(
          "opord", "opd", [](CQorOpord& c) { c.CreateEmptySet(); },
          [](CQorOpord& c, const std::string& t) { c.NameFileSet(t, "Operation Alpha"); },
          [](CQorOpord& c, const std::string& n) { return c.LoadList(n); },
          {"Alpha.ord", "Alpha_friendly.gra", "Alpha_enemy.gra"}),
  };
}

// Owns one component of a kind.
struct Component {
  explicit Component(const Kind& k) : kind(k), object(k.make()) {}
  ~Component() { kind.destroy(object); }
  // Only a reference, so the Kind must outlive the component. In the tests it does: the range-for
  // keeps the vector returned by Kinds alive until the loop ends.
  const Kind& kind;
  void* object;
};

TEST_F(ComponentFileSets, SaveAllWritesTheListLastAndReadsBackByteForByte) {
  for (const Kind& kind : Kinds()) {
    const std::string list = "Alpha." + kind.listExt;
    Component saved(kind);
    kind.fill(saved.object);
    kind.nameSet(saved.object, "Alpha");
    std::vector<std::string> files;
    {
      // The inner block ends the recording after the first save, so the second save below does not
      // add to the names.
      WriteRecorder recorder;
      ASSERT_TRUE(kind.saveAll(saved.object, list)) << kind.name;
      std::vector<std::string> expected = kind.sideFiles;
      // The list comes last so that it never points to side files that failed to be written.
      expected.push_back(list);
      EXPECT_EQ(recorder.written, expected) << kind.name;
      files = expected;
    }
    // The bytes are taken before the second save, which goes over the same files. If loading
    // dropped or changed a stored field, the files written from the read component would differ.
    const auto before = Contents(files);
    Component read(kind);
    ASSERT_TRUE(kind.loadList(read.object, list)) << kind.name;
    ASSERT_TRUE(kind.saveAll(read.object, list)) << kind.name;
    EXPECT_EQ(Contents(files), before) << kind.name;
    // With every name known, neither saving nor loading had to ask for a file.
    EXPECT_TRUE(app.fileDialogs.empty()) << kind.name;
  }
}

TEST_F(ComponentFileSets, SaveAllFailsOnTheFirstCancel) {
  for (const Kind& kind : Kinds()) {
    // All four kinds share one folder, and each pass leaves files and a directory behind. They are
    // cleared so that the count of files below belongs to this kind alone.
    for (const auto& entry : fs::directory_iterator(data)) fs::remove_all(entry.path());
    app.fileDialogs.clear();
    Component c(kind);
    kind.fill(c.object);
    kind.nameSet(c.object, "Alpha");
    WriteRecorder recorder;
    // No list name: the save dialog asks, and is cancelled.
    EXPECT_FALSE(kind.saveAll(c.object, "")) << kind.name;
    EXPECT_EQ(app.fileDialogs.size(), 1u) << kind.name;
    // The side files are already on disk when the dialog for the list comes up, so a cancel there
    // leaves three files and no list.
    EXPECT_EQ(recorder.written, kind.sideFiles) << kind.name;
    EXPECT_EQ(DataFiles().size(), kind.sideFiles.size()) << kind.name;
    // A side file that cannot be written stops the save before the list.
    recorder.written.clear();
    fs::remove(data / kind.sideFiles[1]);
    // A directory under the second side file's name makes that file impossible to write. For
    // holes, Alpha_friendly.hoa is written again, Alpha_enemy.hoa fails, and neither
    // Alpha_neutral.hoa nor Alpha.hol is tried with success.
    fs::create_directories(data / kind.sideFiles[1]);
    EXPECT_FALSE(kind.saveAll(c.object, "Alpha." + kind.listExt)) << kind.name;
    EXPECT_EQ(recorder.written, std::vector<std::string>{kind.sideFiles[0]}) << kind.name;
    EXPECT_FALSE(fs::exists(data / ("Alpha." + kind.listExt))) << kind.name;
  }
}

// A list record of four names; the damaged forms of it must fail cleanly.
std::vector<uint8_t> ListRecord(const std::vector<std::string>& names) {
  std::vector<uint8_t> b;
  for (const std::string& n : names) PutStr(b, n);
  return b;
}

TEST_F(ComponentFileSets, DamagedListFilesFailCleanly) {
  for (const Kind& kind : Kinds()) {
    const std::string list = "list." + kind.listExt;
    // A valid set whose record is then damaged.
    Component saved(kind);
    kind.fill(saved.object);
    kind.nameSet(saved.object, "Alpha");
    ASSERT_TRUE(kind.saveAll(saved.object, list)) << kind.name;
    const std::vector<uint8_t> whole = ReadBytes(data / list);
    struct Case {
      std::string what;
      std::vector<uint8_t> bytes;
      // True when the record itself cannot be read, which gives one message naming the list. False
      // when the record reads well but a file it names does not open, which brings up a file
      // dialog instead.
      bool reported;
    };
    std::vector<Case> cases;
    size_t at = 0;
    for (int field = 0; field < 4; ++field) {
      cases.push_back(
          {"cut before field " + std::to_string(field), {whole.begin(), whole.begin() + long(at)}, true});
      // A stored name is one length byte and then its characters, so a name of 8 characters moves
      // the position by 9. The case is added before the step, so field 0 stands for an empty file.
      at += 1 + whole[at];
    }
    cases.push_back({"cut inside a name", {whole.begin(), whole.end() - 1}, true});
    std::vector<uint8_t> longName = whole;
    // The first length byte now claims 254 characters, more than the whole record holds.
    longName[0] = 0xfe;
    cases.push_back({"a name longer than the bytes", longName, true});
    // The record is well formed, but its names lead out of the data folder by a parent path. The
    // load must treat them like files that do not open.
    cases.push_back(
        {"a file outside the data folder",
         ListRecord({list, "../" + kind.sideFiles[0], "../" + kind.sideFiles[1], "../" + kind.sideFiles[2]}),
         false});
    cases.push_back({"files that do not open", ListRecord({list, "a.x", "b.x", "c.x"}), false});
    for (const Case& c : cases) {
      WriteBytes(data / list, c.bytes);
      // Messages and dialogs are cleared for each case because the checks below count them.
      app.messages.clear();
      app.fileDialogs.clear();
      Component read(kind);
      EXPECT_FALSE(kind.loadList(read.object, list)) << kind.name << ": " << c.what;
      if (c.reported) {
        ASSERT_EQ(app.messages.size(), 1u) << kind.name << ": " << c.what;
        EXPECT_NE(app.messages[0].text.find(list), std::string::npos) << kind.name << ": " << c.what;
        EXPECT_TRUE(app.fileDialogs.empty()) << kind.name << ": " << c.what;
      } else {
        // No answer is queued, so the dialog counts as cancelled. There is just one: the load
        // gives up at the first file and does not ask for the other two.
        EXPECT_EQ(app.fileDialogs.size(), 1u) << kind.name << ": " << c.what;
      }
    }
  }
}

TEST_F(ComponentFileSets, ALoadedSideArrayIsAskedAboutBeforeItIsReplaced) {
  CQorHoles holes;
  FillHoles(holes);
  holes.NameFileSet("Alpha");
  // Puts the three side files on disk, since the loads below fetch them by name.
  ASSERT_TRUE(holes.SaveAll("Alpha.hol"));
  app.AnswerMessages({qor::MsgResult::No});
  EXPECT_FALSE(holes.LoadSideFileByName(0, "Alpha_enemy.hoa", nullptr, true));
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text,
            "This operation will erase the currently loaded Friendly Hole Array.\nDo you wish to continue?");
  // The answer No leaves the slot's name as it was, besides making the load return false.
  EXPECT_EQ(*holes.SideFileName(0), "Alpha_friendly.hoa");
  // Quiet: the enemy slot is replaced without a question.
  app.messages.clear();
  EXPECT_TRUE(holes.LoadSideFileByName(1, "Alpha_neutral.hoa", nullptr, true));
  EXPECT_TRUE(app.messages.empty());
  // The slot takes the name of whatever file was loaded, even one named for another side.
  EXPECT_EQ(*holes.SideFileName(1), "Alpha_neutral.hoa");
  // A new friendly array without asking; the stored name empties.
  ASSERT_NE(holes.NewSideFile(0, false), nullptr);
  // The new array has not been saved to any file yet, so there is no name to store in the list.
  EXPECT_TRUE(holes.SideFileName(0)->empty());
  EXPECT_TRUE(holes.HasContent());
}

TEST_F(ComponentFileSets, ClosingAPlanBringsTheScenariosArrayBack) {
  CQorObstacles obstacles;
  FillObstacles(obstacles);
  obstacles.NameFileSet("Alpha");
  // The saved Alpha_enemy.eob is what ClosePlan can bring back after the array in memory has been
  // replaced.
  ASSERT_TRUE(obstacles.SaveAll("Alpha.obs"));
  app.State().enemyPlanOpen = true;
  ASSERT_NE(obstacles.NewSideFile(1, false), nullptr);
  obstacles.SetPlanName(1, "Alpha_enemy_0");
  // With the enemy plan open, a new array does not empty the slot's stored name. ClosePlan needs
  // that name to find the scenario's array again.
  EXPECT_EQ(*obstacles.SideFileName(1), "Alpha_enemy.eob");
  ASSERT_TRUE(obstacles.ClosePlan(1, nullptr, false));
  // The plan was saved under its own name and the scenario's array is back.
  EXPECT_TRUE(fs::exists(data / "Alpha_enemy_0.eob"));
  EXPECT_EQ(obstacles.GetSideArray(1)->m_name, "Alpha_enemy.eob");
  // The one obstacle from FillObstacles is back, not the new array that served as the plan.
  EXPECT_EQ(obstacles.GetSideArray(1)->GetSize(), 1);
}

TEST_F(ComponentFileSets, OpeningOverALoadedOrderOrGraphicsAsksFirst) {
  CQorOpord opord;
  opord.CreateEmptySet();
  opord.NameFileSet("Alpha", "Operation Alpha");
  ASSERT_TRUE(opord.SaveAll("Alpha.opd"));
  COrder* loaded = opord.GetOrder();
  // The answers are used up in order. OpenGraphics receives the second file although OpenOrder was
  // refused, so OpenOrder had already taken its file from the dialog before it asked about
  // replacing the order.
  app.AnswerFileDialogs({(data / "Alpha.ord").string(), (data / "Alpha_enemy.gra").string()});
  app.AnswerMessages({qor::MsgResult::No, qor::MsgResult::Yes});
  EXPECT_FALSE(opord.OpenOrder());
  // The same pointer shows that the loaded order was kept, not reloaded.
  EXPECT_EQ(opord.GetOrder(), loaded);
  ASSERT_TRUE(opord.OpenGraphics(0));
  // Graphics slot 0 takes the name of the chosen file, here one named for the enemy.
  EXPECT_EQ(opord.m_overlayFile[0], "Alpha_enemy.gra");
  ASSERT_EQ(app.messages.size(), 2u);
  EXPECT_EQ(
      app.messages[0].text,
      "There is already an order loaded.\nThis will destroy the current order.\nDo you wish to continue?");
  EXPECT_EQ(app.messages[1].text,
            "There are already graphics loaded.\nThis will destroy the current graphics.\nDo you wish to "
            "continue?");
  // Open list cancelled in its dialog: nothing happens, false.
  CQorOpord other;
  EXPECT_FALSE(other.OpenList());
  EXPECT_EQ(app.fileDialogs.back().defaultExt, "opd");
}

}  // namespace
