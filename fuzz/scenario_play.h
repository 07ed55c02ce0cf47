#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qor::fuzz {

// The file of the small scenario a play target's input takes the place of.
enum class ScenarioPart { EnemyUnits, EnemyHierarchy, HelpMap, FormationTemplates, OrderSOPs };

// Opens the small scenario (written once by the project's own writer) in a
// headless application with the input in the place of one of its files,
// plays some passes of the document's own loop as the game's loop runs
// them (the first passes' start work included), saves the game, loads it
// back and plays on. A file that keeps the scenario from opening ends it
// there; the scenario's own file is put back afterwards.
void PlayInScenario(ScenarioPart part, const uint8_t* data, size_t size);

// Targets over whole scenarios and saved games (fuzz/scenario_targets.cpp).
int DamagedScenario(const uint8_t* data, size_t size);
int SavedGameInPlay(const uint8_t* data, size_t size);
int PlayerRecord(const uint8_t* data, size_t size);
#ifdef QOR_FUZZ_VIEW
int SessionSaveTail(const uint8_t* data, size_t size);
#endif

// Seeds for those targets from the project's own writers, by target name.
std::vector<std::pair<std::string, std::vector<uint8_t>>> ScenarioSeeds(const std::string& target);

}  // namespace qor::fuzz
