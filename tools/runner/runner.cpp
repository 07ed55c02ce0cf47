/*
 * Drives a scenario through the document's steps pass by pass, with time that moves only when the
 * caller advances it, and reduces the end state to one hash. Run installs the clock, seeds the
 * generator, opens the scenario and calls StartClock, then repeats advance, RunPass and
 * EndOfMissionStep until the game time or the mission is over. StartClock must come before RunPass
 * or PlayUntil, since it sets the tick counters they share in g_loop. StateDigest serializes the
 * state into memory in a fixed order and hashes the bytes.
 */
#include "tools/runner/runner.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/first_passes.h"
#include "common/milli_clock.h"
#include "common/random.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle_array.h"
#include "model/battlefield/smoke.h"
#include "model/battlefield/spot_report.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace qor::runner {

namespace {

// Time stands still between calls of the setter from MakeScriptedClock, so the speed of the
// machine has no effect on the readings.
class ScriptedClock : public MilliClock {
 public:
  uint32_t Now() const override { return now; }
  uint32_t now = 1000;
};

// FNV-1a over the bytes, 64 bits.
uint64_t Hash(const std::vector<uint8_t>& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

// The unit lists of a side in plan order.
std::vector<CUnitArray*> Lists(CQorUnits* units, int side) {
  // Side 0 gives at most one list, the other sides one for each plan. Missing lists are skipped,
  // so callers need no null test.
  std::vector<CUnitArray*> out;
  if (side == 0) {
    if (CUnitArray* f = units->GetFriendlyUnits()) out.push_back(f);
  } else {
    for (int plan = 0; plan < units->GetPlanCount(side); ++plan) {
      if (CUnitArray* list = units->GetPlan(side, plan)) out.push_back(list);
    }
  }
  return out;
}

}  // namespace

// The order of the writes is part of the result: moving, adding or dropping one changes the digest
// of an unchanged state.
uint64_t StateDigest(CQorDoc& doc) {
  std::vector<uint8_t> bytes;
  {
    CArchive ar(&bytes);
    // Each part is preceded by a marker, so that a part missing in one run
    // and present in another cannot give the same bytes.
    if (CQorUnits* units = doc.GetUnits()) {
      // The side is added to the marker: each list of side 1 follows 0x101, its hierarchy 0x201.
      for (int side : {0, 1, 2}) {
        for (CUnitArray* list : Lists(units, side)) {
          ar.WriteInt32(0x100 + side);
          list->Serialize(ar);
        }
      }
      for (int side : {0, 1, 2}) {
        if (!units->HasHierarchy(side)) continue;
        ar.WriteInt32(0x200 + side);
        if (CHierarchyArray* h = units->GetHierarchy(side)) h->Serialize(ar);
      }
    }
    for (int side : {0, 1, 2}) {
      if (CQorObstacles* obstacles = doc.GetObstacles()) {
        if (CObstacleArray* a = obstacles->GetSideArray(side)) {
          ar.WriteInt32(0x300 + side);
          a->Serialize(ar);
        }
      }
      if (CQorHoles* holes = doc.GetHoles()) {
        if (CHoleArray* a = holes->GetSideArray(side)) {
          ar.WriteInt32(0x400 + side);
          a->Serialize(ar);
        }
      }
    }
    if (CFireMissionArray* missions = doc.GetFireMissions()) {
      ar.WriteInt32(0x500);
      missions->Serialize(ar);
    }
    if (CSmokeArray* smoke = doc.GetSmoke()) {
      ar.WriteInt32(0x600);
      smoke->Serialize(ar);
    }
    ar.WriteInt32(0x700);
    CTimeSpan elapsed = App().GetElapsedGameTime();
    ar.Span(elapsed);
    ar.WriteUInt32(App().GetRandom().GetState());
    // What every unit sees, in list order.
    if (CQorUnits* units = doc.GetUnits()) {
      for (int side : {0, 1, 2}) {
        for (CUnitArray* list : Lists(units, side)) {
          for (int i = 0; i < list->GetSize(); ++i) {
            const CUnit* unit = list->GetUnit(i);
            const CUnitRefArray* seen = unit ? unit->m_detections.get() : nullptr;
            // A missing unit or detection list writes -1, which keeps it apart from an empty list,
            // written as 0.
            ar.WriteInt32(seen ? seen->GetSize() : -1);
            if (!seen) continue;
            for (int k = 0; k < seen->GetSize(); ++k) {
              const CUnitRef* r = seen->GetAt(k);
              if (!r) continue;
              ar.WriteInt32(r->m_unitIndex);
              ar.WriteInt32(r->m_arrayIndex);
              ar.WriteInt32(r->m_side);
              ar.WriteInt32(r->m_range);
              ar.WriteFloat(r->m_bearing);
              ar.WriteInt32(r->m_unidentified);
            }
          }
        }
      }
    }
    // The bytes are hashed only after the flush, so that nothing still held by the archive is left
    // out.
    ar.Flush();
  }
  return Hash(bytes);
}

std::function<void(uint32_t)> MakeScriptedClock(HeadlessApp& app) {
  auto clock = std::make_unique<ScriptedClock>();
  ScriptedClock* raw = clock.get();
  app.SetMilliClock(std::move(clock));
  // The setter keeps a plain pointer to a clock the application now owns, so it must not be called
  // once that clock is gone.
  return [raw](uint32_t ms) { raw->now += ms; };
}

namespace {

// The loop's own clock counters, kept across passes of one run.
struct LoopClock {
  uint32_t lastTick = 0;
  uint32_t carry = 0;
};
// One instance serves the whole process, so two applications cannot be played in turns: each
// StartClock overwrites the counters of the other.
LoopClock g_loop;

}  // namespace

void StartClock(HeadlessApp& app) {
  CQorDoc& doc = app.Document();
  // As the game's loop: the orders' start-pass work runs headless too.
  if (app.IsDeploymentPhase()) BeginFirstPasses(app.State());
  if (doc.GetHoles() && doc.GetUnits()) doc.GetHoles()->AssignUnitsToHoles(doc.GetUnits(), doc.GetDatabase());
  const uint32_t start = app.GetScenarioClock().Start();
  doc.StartRun(start);
  // Counting restarts from the new start tick with no carry, so ticks that passed while the clock
  // was stopped are not read as game time.
  g_loop.lastTick = start;
  g_loop.carry = 0;
}

int RunPass(HeadlessApp& app, const Options& options) {
  CQorDoc& doc = app.Document();
  CTimeSpan elapsed;
  uint32_t scaled = 0;
  int seconds = 0;
  // The clock is read before the steps, and both loop counters are handed over by address so that
  // they carry on into the next pass.
  app.ReadClock(&elapsed, &scaled, &g_loop.carry, &g_loop.lastTick, &seconds);
  CountFirstPass(app.State());
  doc.StepEnvironment();
  doc.StepSimulation(options.selectedIndex, options.selectedPlan, options.selectedSide);
  CUnitRefArray* enemy = nullptr;
  CUnitRefArray* neutral = nullptr;
  doc.RebuildSideLists(&enemy, &neutral);
  doc.StepDetection();
  doc.StepEngagement();
  doc.StepAIIndirectFire();
  doc.PostPendingSpotReport();
  // EndOfMissionStep needs these seconds to count down its suspension.
  return seconds;
}

void PlayUntil(HeadlessApp& app, const std::function<void(uint32_t)>& advance, int64_t until,
               const Options& options) {
  // The caller must have called StartClock. The time is tested between passes, so the last one may
  // run beyond `until`; with `until` already reached no pass is made. Only advancing game time
  // ends the loop, so the step must not be zero.
  while (app.GetElapsedGameTime().GetTotalSeconds() < until) {
    advance(options.stepMs);
    RunPass(app, options);
  }
  app.StopScenarioClock();
}

bool EndOfMissionStep(HeadlessApp& app, int passSeconds, int* suspension, int* won) {
  // The countdown stops at zero: 2 seconds left and a pass of 5 give 0. That pass still skips the
  // test; the next one asks it again.
  if (*suspension > 0) {
    *suspension = std::max(0, *suspension - passSeconds);
    return false;
  }
  int result = 0;
  // `won` is written only when the answer is true, so until then the caller's value stays as it
  // was.
  if (!app.Document().CheckMissionEnd(&result, app.GetElapsedGameTime())) return false;
  const std::string text =
      std::string("The mission is over.\r\n") +
      (result ? "All mission objectives successfully completed.\r\n" : "Mission objectives not met.\r\n") +
      "Do you wish to continue?";
  if (app.MessageBox(text, "Attention", MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes) {
    *suspension = 300;
    return false;
  }
  app.StopScenarioClock();
  *won = result;
  return true;
}

Result Run(HeadlessApp& app, const std::string& scenarioPath, const Options& options) {
  Result result;
  auto advance = MakeScriptedClock(app);
  // Seeded before the open too: opening may draw on the generator (a
  // mission's battle plan is chosen at random).
  const uint32_t seed = Random::SeedFromTime(options.seed);
  app.GetRandom().Seed(seed);
  // A failed open returns the defaults, with `opened` false and no passes, but the scripted clock
  // stays installed.
  if (!app.Document().OnOpenDocument(scenarioPath)) return result;
  result.opened = true;
  result.enemyPlan = app.Document().GetPlanUnitFile(1);
  // Seeded again so that play begins from the same generator state however many numbers the
  // opening drew.
  app.GetRandom().Seed(seed);
  app.GetScenarioClock().SetRate(options.rate);
  StartClock(app);
  // With the default options a pass brings 0.1 s * 8 = 0.8 game seconds, so 10 minutes (600 s)
  // take about 750 passes.
  const int64_t end = static_cast<int64_t>(options.minutes) * 60;
  // A negative stop minute counts as already restarted, which turns the stop below off.
  bool restarted = options.stopAtMinute < 0;
  int suspension = 0;
  while (app.GetElapsedGameTime().GetTotalSeconds() < end) {
    advance(options.stepMs);
    const int seconds = RunPass(app, options);
    // Called before the count goes up, so the first pass is number 0, and before the mission test.
    if (options.afterPass) options.afterPass(result.passes);
    ++result.passes;
    if (EndOfMissionStep(app, seconds, &suspension, &result.won)) {
      result.missionOver = true;
      break;
    }
    if (!restarted && app.GetElapsedGameTime().GetTotalSeconds() >= int64_t(options.stopAtMinute) * 60) {
      // Stopped for a while, then started again: the time stopped does not count.
      app.StopScenarioClock();
      // At the default rate these 5 seconds would be 40 game seconds if they counted.
      advance(5000);
      StartClock(app);
      restarted = true;
    }
  }
  app.StopScenarioClock();
  // As after the loop: a run shorter than a game second still ends the
  // deployment phase.
  if (app.GetElapsedGameTime().GetTotalSeconds() == 0) app.GetScenarioClock().SetElapsed(CTimeSpan(1));
  result.elapsedSeconds = app.GetElapsedGameTime().GetTotalSeconds();
  // The loop's close: a decided mission shows its results page.
  if (result.missionOver) app.Document().ShowMissionResults(app.GetElapsedGameTime(), true);
  // Taken after the elapsed time may have been set to 1 and the results page shown, so the digest
  // covers what those steps leave behind.
  result.digest = StateDigest(app.Document());
  if (CQorUnits* units = app.Document().GetUnits()) {
    for (int side : {0, 1, 2}) {
      // For sides 1 and 2 the losses are summed over the lists of all plans.
      for (CUnitArray* list : Lists(units, side)) {
        for (int i = 0; i < list->GetSize(); ++i) {
          if (const CUnit* u = list->GetUnit(i); u && u->m_destroyed) ++result.destroyed[side];
        }
      }
    }
  }
  // The count stays 0 when the slot is empty or holds another type.
  if (auto* log = dynamic_cast<CSpotReportArray*>(app.SpotReportLogSlot().get()))
    result.spotReports = log->GetSize();
  return result;
}

std::string DigestText(uint64_t digest) {
  // Sixteen hex digits and the closing null; leading zeros are kept, so 255 gives
  // 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, digest);
  return text;
}

}  // namespace qor::runner
