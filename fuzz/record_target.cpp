// Peers' records of play, in a sequence, applied to the hosting player's
// game over the small scenario as the game applies them
// (qor::ApplyPeerRecord: unit states, units destroyed, engagements, smoke
// and laid obstacles, breach lanes, obstacle and hole lists, fire
// missions), with a pass of the running game after each. A record may be
// refused; one that was refused, or that could only concern the sender's
// own objects, leaves every unit the sender does not command as it was,
// and a shot that was taken came from a unit of the sender's.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "common/testing/fake_app.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/play_world.h"
#include "model/battlefield/global_map.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/peer_records.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_fire_mission.h"
#include "model/units/sync_records.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tools/mapgen/small_scenario.h"
#include "tools/runner/runner.h"

namespace qor::fuzz {

namespace {

// The hosting player's program: its rounds reach the others as the game's
// do.
class SessionApp : public HeadlessApp {
 public:
  using HeadlessApp::HeadlessApp;
  FireMissionLink* GetFireMissionLink() override { return &m_link; }

 private:
  SyncFireMissionLink m_link;
};

struct RecordWorld {
  RecordWorld() {
    AppServices* previous = HasApp() ? &App() : nullptr;
    mapgen::ScenarioOptions options;
    options.friendlyObstacle = true;
    WriteSmallScenarioBase(base.path(), options);
    app = std::make_unique<SessionApp>(base.path(), 64, 48);
    app->SetDefaultReply(MsgResult::No);
    advance = runner::MakeScriptedClock(*app);
    app->State().multiplayerSession = true;
    app->State().sessionServer = true;
    path = (app->GetFolders().Data() / mapgen::ScenarioFileName(options)).string();
    SetApp(previous);
  }
  // The mission as it starts, its clock running.
  void Open() {
    SetApp(app.get());
    app->StopScenarioClock();
    if (!app->Document().OnOpenDocument(path)) std::abort();
    runner::StartClock(*app);
  }
  // One pass of the running game.
  void Pass() {
    advance(250);
    runner::RunPass(*app, runner::Options{});
  }

  testing::TempDir base;
  std::unique_ptr<SessionApp> app;
  std::function<void(uint32_t)> advance;
  std::string path;
};

// What a record of a sender on `senderSide` must leave alone: the units of
// every other side, where they stand and what befell them.
std::string NotCommanded(CQorDoc& doc, int senderSide) {
  std::ostringstream out;
  CQorUnits* units = doc.GetUnits();
  if (!units) return "";
  auto list = [&](const CUnitArray* a) {
    if (!a) return;
    for (int i = 0; i < a->GetSize(); ++i) {
      const CUnit* u = a->GetUnit(i);
      if (u)
        out << u->m_x << "," << u->m_y << " " << u->m_heading << " d" << u->m_destroyed << " s"
            << u->m_suppression << " i" << u->m_lockedInvisible << "; ";
    }
    out << "| ";
  };
  list(units->GetFriendlyUnits());
  const int other = senderSide == 1 ? 2 : 1;
  for (int plan = 0; plan < units->GetPlanCount(other); ++plan) list(units->GetPlan(other, plan));
  return out.str();
}

constexpr int kTypes[] = {9, 10, 64, 128, 1024, 2048, 4096, 8192};

}  // namespace

// Records one after another: a byte for the type (of the eight) and the
// sender (the opponent, a team-mate, or one in no team), a 16-bit length
// and the payload.
int PeerRecords(const uint8_t* data, size_t size) {
  static RecordWorld world;
  AppServices* previous = HasApp() ? &App() : nullptr;
  world.Open();
  CQorDoc& doc = world.app->Document();
  size_t at = 0;
  for (int records = 0; records < 64 && at + 3 <= size; ++records) {
    const int type = kTypes[data[at] % 8];
    const int senderSide = (data[at] >> 3) % 3 == 2 ? -1 : 1 + (data[at] >> 3) % 3;
    size_t length = size_t(data[at + 1] | (data[at + 2] << 8));
    at += 3;
    length = std::min(length, size - at);
    const std::string before = NotCommanded(doc, senderSide == 2 ? 2 : 1);
    const PeerRefusal refusal = ApplyPeerRecord(doc, type, data + at, length, senderSide);
    if (senderSide < 0 && refusal == PeerRefusal::kNone) std::abort();
    if (type == kEngagementType && refusal == PeerRefusal::kNone) {
      // The shooter was the sender's.
      auto r = DecodeEngagement(data + at, length);
      auto shooter = r ? LocalIdOf(doc.GetUnits()->GetGlobalMap(), r->shooter) : std::nullopt;
      if (!shooter || shooter->owner != senderSide) std::abort();
    } else if (NotCommanded(doc, senderSide == 2 ? 2 : 1) != before) {
      std::abort();
    }
    at += length;
    world.Pass();
  }
  SetApp(previous);
  return 0;
}

}  // namespace qor::fuzz
