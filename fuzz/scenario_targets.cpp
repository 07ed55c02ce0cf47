// The targets that play what they load inside a real scenario document: the
// small scenario written by the project's own writer, opened in a headless
// application and played pass by pass as the game's loop plays it (the
// runner's pass, start-pass work included). The files of play (units,
// hierarchy, help map, formation templates, standing procedures) go in
// through it, and so do a whole damaged scenario, a damaged saved game and
// a session's saved game; the player record file is read and written as the
// game keeps it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/app_services.h"
#include "common/testing/fake_app.h"
#include "common/web/player_record.h"
#include "fuzz/scenario_play.h"
#include "model/orders/formation_template.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "tests/model/equipment/equipment_files.h"
#include "tools/mapgen/map_generator.h"
#include "tools/mapgen/small_scenario.h"
#include "tools/runner/runner.h"
#ifdef QOR_FUZZ_VIEW
#include "game/multiplayer/game_session.h"
#endif

namespace qor::fuzz {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemplates = "fuzz.frm";
constexpr const char* kSOPs = "fuzz.sop";
// Files of the small scenario a whole-scenario input may replace: the
// pictures and anything larger stay as written.
constexpr uintmax_t kLargestPackedFile = 16384;

// The small scenario twice (the second's units component also names the
// formation templates and standing procedures kTemplates and kSOPs, empty
// lists until an input takes their place) and the headless application
// they are played in, on a scripted clock.
struct ScenarioWorld {
  ScenarioWorld() {
    AppServices* previous = HasApp() ? &App() : nullptr;
    data = base.path() / "Data";
    fs::create_directories(data);
    fs::create_directories(base.path() / "Savegame");
    {
      testing::FakeApp writer;
      writer.GetFolders().SetBase(base.path());
      writer.GetFolders().SetCurrentToData();
      std::string error;
      mapgen::ScenarioOptions small;
      mapgen::ScenarioOptions lists;
      lists.baseName = "lists";
      lists.formationTemplateFile = kTemplates;
      lists.orderSOPFile = kSOPs;
      if (!mapgen::WriteSmallScenario(small, &error) || !mapgen::WriteSmallScenario(lists, &error))
        std::abort();
      CFormationTemplateArray templates;
      testing::WriteFile(data / kTemplates, templates);
      CUnitOrderArray sops;
      testing::WriteFile(data / kSOPs, sops);
      smallPath = (data / mapgen::ScenarioFileName(small)).string();
      listsPath = (data / mapgen::ScenarioFileName(lists)).string();
    }
    for (const auto& entry : fs::directory_iterator(data)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("small", 0) == 0 && entry.path().extension() != ".bmp" &&
          entry.file_size() <= kLargestPackedFile)
        packed.push_back(name);
    }
    std::sort(packed.begin(), packed.end());
    app = std::make_unique<HeadlessApp>(base.path(), 64, 48);
    app->SetDefaultReply(MsgResult::No);
    advance = runner::MakeScriptedClock(*app);
    SetApp(previous);
  }

  testing::TempDir base;
  fs::path data;
  std::string smallPath;
  std::string listsPath;
  std::vector<std::string> packed;  // in the order a whole-scenario input numbers them
  std::unique_ptr<HeadlessApp> app;
  std::function<void(uint32_t)> advance;
};

ScenarioWorld& World() {
  static ScenarioWorld world;
  return world;
}

// The world's application is the program's while it lasts; the state an
// input left (a session's side, the clock) does not reach the next.
class InWorld {
 public:
  InWorld() : world(World()), m_previous(HasApp() ? &App() : nullptr) {
    SetApp(world.app.get());
    world.app->StopScenarioClock();
    world.app->GetRandom().Seed(1);
    world.app->GetFolders().SetCurrentToData();
  }
  ~InWorld() {
    world.app->StopScenarioClock();
    world.app->State().playerCommandsEnemy = false;
    world.app->State().enemyTeam = false;
    SetApp(m_previous);
  }
  InWorld(const InWorld&) = delete;
  InWorld& operator=(const InWorld&) = delete;

  ScenarioWorld& world;

 private:
  AppServices* m_previous;
};

// Files of the data folder replaced for one input and put back afterwards.
class Replaced {
 public:
  explicit Replaced(const fs::path& folder) : m_folder(folder) {}
  ~Replaced() {
    for (auto& [name, bytes] : m_originals) testing::WriteBytes(m_folder / name, bytes);
  }
  Replaced(const Replaced&) = delete;
  Replaced& operator=(const Replaced&) = delete;

  void Put(const std::string& name, const uint8_t* data, size_t size) {
    if (m_originals.end() ==
        std::find_if(m_originals.begin(), m_originals.end(), [&](const auto& o) { return o.first == name; }))
      m_originals.emplace_back(name, testing::ReadBytes(m_folder / name));
    testing::WriteBytes(m_folder / name, std::vector<uint8_t>(data, data + size));
  }

 private:
  fs::path m_folder;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> m_originals;
};

// Passes of the game's loop at 8x, 100 ms of real time each, from a start
// of the clock (the first start ends the deployment phase).
void PlayPasses(ScenarioWorld& w, int passes) {
  HeadlessApp& app = *w.app;
  app.GetScenarioClock().SetRate(8.0f);
  runner::StartClock(app);
  const runner::Options options;
  int suspension = 0, won = 0;
  for (int pass = 0; pass < passes && app.IsClockRunning(); ++pass) {
    w.advance(100);
    const int seconds = runner::RunPass(app, options);
    if (runner::EndOfMissionStep(app, seconds, &suspension, &won)) break;
  }
  app.StopScenarioClock();
}

// Played, saved, loaded back and played on: what play made of the input
// must also save and load.
void PlayOpened(ScenarioWorld& w) {
  CQorDoc& doc = w.app->Document();
  PlayPasses(w, 12);
  if (!doc.OnSaveDocument("fuzz_play.asg")) return;
  if (!LoadSavedGame(doc, "fuzz_play.asg")) return;
  PlayPasses(w, 6);
}

bool Open(ScenarioWorld& w, const std::string& path) { return w.app->Document().OnOpenDocument(path); }

}  // namespace

void PlayInScenario(ScenarioPart part, const uint8_t* data, size_t size) {
  InWorld in;
  ScenarioWorld& w = in.world;
  std::string name;
  std::string scenario = w.smallPath;
  switch (part) {
    case ScenarioPart::EnemyUnits: name = "small_enemy.unt"; break;
    case ScenarioPart::EnemyHierarchy: name = "small_enemy.hra"; break;
    case ScenarioPart::HelpMap: name = "small.aim"; break;
    case ScenarioPart::FormationTemplates:
      name = kTemplates;
      scenario = w.listsPath;
      break;
    case ScenarioPart::OrderSOPs:
      name = kSOPs;
      scenario = w.listsPath;
      break;
  }
  Replaced replaced(w.data);
  replaced.Put(name, data, size);
  if (Open(w, scenario)) PlayOpened(w);
}

// A whole damaged scenario: records of a file number (one byte, counted
// round the small scenario's files in name order), a 16-bit length and the
// bytes that replace that file; the .kzn is among them. The scenario is
// opened and played.
int DamagedScenario(const uint8_t* data, size_t size) {
  InWorld in;
  ScenarioWorld& w = in.world;
  Replaced replaced(w.data);
  size_t at = 0;
  while (at < size && !w.packed.empty()) {
    const std::string& name = w.packed[data[at] % w.packed.size()];
    size_t length = at + 2 < size ? size_t(data[at + 1]) | size_t(data[at + 2]) << 8 : 0;
    at = std::min(size, at + 3);
    length = std::min(length, size - at);
    replaced.Put(name, data + at, length);
    at += length;
  }
  if (Open(w, w.smallPath)) PlayOpened(w);
  return 0;
}

// A saved game of the small scenario, loaded as Load Saved Game loads it
// (its records read, then merged into the scenario it names, opened
// afresh) and played on.
int SavedGameInPlay(const uint8_t* data, size_t size) {
  InWorld in;
  ScenarioWorld& w = in.world;
  Replaced replaced(w.app->GetFolders().Save());
  replaced.Put("fuzz.asg", data, size);
  if (LoadSavedGame(w.app->Document(), "fuzz.asg")) PlayPasses(w, 12);
  return 0;
}

#ifdef QOR_FUZZ_VIEW
// A session's saved game: the three words at its end say whether the other
// players had gone and which side this player commanded; a tail that reads
// is taken as the session's load takes it, and the game loaded and played.
int SessionSaveTail(const uint8_t* data, size_t size) {
  InWorld in;
  ScenarioWorld& w = in.world;
  const fs::path save = w.app->GetFolders().Save();
  Replaced replaced(save);
  replaced.Put("fuzz_session.asg", data, size);
  int peersGone = 0, playingEnemy = 0;
  if (!ReadSessionSaveTail((save / "fuzz_session.asg").string(), &peersGone, &playingEnemy)) return 0;
  if ((peersGone != 0 && peersGone != 1) || (playingEnemy != 0 && playingEnemy != 1)) std::abort();
  AppState& state = w.app->State();
  state.playerCommandsEnemy = playingEnemy == 1;
  state.enemyTeam = playingEnemy == 1;
  if (LoadSavedGame(w.app->Document(), (save / "fuzz_session.asg").string())) PlayPasses(w, 8);
  return 0;
}
#endif

// The player record: read as the persona dialog and the end of a session
// read it, counted, a finished mission's line added and written; what is
// written reads back as the lines it was written from.
int PlayerRecord(const uint8_t* data, size_t size) {
  static const testing::TempDir folder;
  const fs::path file = folder.path() / "fuzz.rec";
  testing::WriteBytes(file, std::vector<uint8_t>(data, data + size));
  std::optional<std::vector<std::string>> lines = ReadPlayerRecord(file);
  if (!lines) return 0;
  int wins = 0, losses = 0;
  CountPlayerRecord(*lines, &wins, &losses);
  if (wins < 0 || losses < 0 || size_t(wins) + size_t(losses) != lines->size()) std::abort();
  lines->push_back(PlayerRecordLine(true, "Fuzz", false));
  const fs::path again = folder.path() / "again.rec";
  if (!WritePlayerRecord(again, *lines)) return 0;
  if (ReadPlayerRecord(again) != lines) std::abort();
  return 0;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> ScenarioSeeds(const std::string& target) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  if (target != "rec" && target != "scn" && target != "lsg" && target != "mst") return seeds;
  if (target == "rec") {
    const testing::TempDir folder;
    const fs::path file = folder.path() / "seed.rec";
    if (WritePlayerRecord(file,
                          {PlayerRecordLine(true, "Ridge", false), PlayerRecordLine(false, "Vale", true)}))
      seeds.emplace_back("two.rec", testing::ReadBytes(file));
    if (WritePlayerRecord(file, {})) seeds.emplace_back("empty.rec", testing::ReadBytes(file));
    return seeds;
  }
  InWorld in;
  ScenarioWorld& w = in.world;
  if (target == "scn") {
    // Every file, then the scenario file alone.
    std::vector<uint8_t> all;
    for (size_t i = 0; i < w.packed.size(); ++i) {
      const std::vector<uint8_t> bytes = testing::ReadBytes(w.data / w.packed[i]);
      all.push_back(uint8_t(i));
      all.push_back(uint8_t(bytes.size() & 0xFF));
      all.push_back(uint8_t(bytes.size() >> 8));
      all.insert(all.end(), bytes.begin(), bytes.end());
      if (w.packed[i] == "small.kzn") {
        std::vector<uint8_t> alone(all.end() - std::ptrdiff_t(bytes.size() + 3), all.end());
        seeds.emplace_back("scenario.bin", alone);
      }
    }
    seeds.emplace_back("all.bin", all);
    return seeds;
  }
  if (target == "lsg" || target == "mst") {
    // Saved at the deployment and after some passes.
    CQorDoc& doc = w.app->Document();
    const fs::path save = w.app->GetFolders().Save();
    for (int passes : {0, 10}) {
      if (!Open(w, w.smallPath)) std::abort();
      if (passes > 0) PlayPasses(w, passes);
      if (!doc.OnSaveDocument("seed.asg")) std::abort();
      std::vector<uint8_t> bytes = testing::ReadBytes(save / "seed.asg");
      const std::string name = passes == 0 ? "deployment" : "in_play";
      if (target == "lsg") {
        seeds.emplace_back(name + ".asg", bytes);
      } else {
        // The session's tail: 0, the other players gone, this player on the enemy's side.
        for (int enemy : {0, 1}) {
          std::vector<uint8_t> session = bytes;
          session.insert(session.end(), {0, 0, uint8_t(passes > 0), 0, uint8_t(enemy), 0});
          seeds.emplace_back(name + (enemy ? "_enemy" : "_friendly") + ".asg", session);
        }
      }
    }
  }
  return seeds;
}

}  // namespace qor::fuzz
