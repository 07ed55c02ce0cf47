#pragma once

// Plays a scenario without windows, the way the game's real-time loop drives
// the document, on a scripted millisecond clock: the same scenario, seed and
// steps give the same state digest every time.

#include <cstdint>
#include <functional>
#include <string>

class CQorDoc;

namespace qor {

class HeadlessApp;

namespace runner {

inline constexpr uint32_t kDefaultSeed = 1;

struct Options {
  // The time in seconds the game would start at: the generator is seeded
  // from it as the game seeds it from the clock (Random::SeedFromTime), so
  // that small numbers give first draws of every size and each battle-plan
  // choice is met. The default chooses the demo's first plan.
  uint32_t seed = kDefaultSeed;
  int minutes = 10;         // game minutes to play
  uint32_t stepMs = 100;    // real milliseconds the scripted clock moves per pass
  float rate = 8.0f;        // game seconds per real second
  int stopAtMinute = -1;    // stops and restarts the clock there (-1: never)
  int selectedIndex = -99;  // the view's selected unit, as the loop passes it
  int selectedPlan = -99;
  int selectedSide = -99;
  // Called after every pass with its number (from 0); tests queue events here.
  std::function<void(int)> afterPass;
};

struct Result {
  bool opened = false;
  std::string enemyPlan;  // the unit file of the enemy's battle plan; empty: none chosen
  int passes = 0;
  int64_t elapsedSeconds = 0;
  uint64_t digest = 0;
  int destroyed[3] = {0, 0, 0};  // units out of the battle, by side
  int spotReports = 0;           // reports in the log
  bool missionOver = false;      // the end-of-mission test ended the run
  int won = 0;                   // then: 1 won, 0 lost
};

// A 64-bit digest, in a fixed order, of the stored records of every unit
// list, hierarchy, obstacle and hole array, the fire mission and smoke
// lists, the elapsed time, the generator's state and every unit's
// detection list.
uint64_t StateDigest(CQorDoc& doc);

// The clock started as the real-time loop starts it (the deployment phase
// ended, holes assigned, the run started).
void StartClock(HeadlessApp& app);
// One pass of the real-time loop; the game seconds it brought.
int RunPass(HeadlessApp& app, const Options& options);

// Passes `options.stepMs` of real time apart until the elapsed game time
// reaches `until` seconds; then the clock is stopped.
void PlayUntil(HeadlessApp& app, const std::function<void(uint32_t)>& advance, int64_t until,
               const Options& options = {});

// The loop's end-of-mission step after a pass that brought `passSeconds`
// game seconds: a running suspension counts down; without one the
// document's test is asked and an end is told under "Attention" with the
// question whether to go on. Yes suspends the test for 300 game seconds;
// No stops the clock and answers true with `won` set (1 won, 0 lost).
bool EndOfMissionStep(HeadlessApp& app, int passSeconds, int* suspension, int* won);

// Opens the scenario in the application (which must use a scripted clock,
// see MakeScriptedClock), seeds the generator and plays it.
Result Run(HeadlessApp& app, const std::string& scenarioPath, const Options& options);

// Gives the application a millisecond clock that only moves when told;
// answers the setter.
std::function<void(uint32_t)> MakeScriptedClock(HeadlessApp& app);

std::string DigestText(uint64_t digest);

}  // namespace runner
}  // namespace qor
