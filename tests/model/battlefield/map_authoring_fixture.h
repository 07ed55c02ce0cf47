// The builder's map dialogs and Please Wait window answered by a script,
// on the fake application.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/map_authoring_ui.h"

namespace qor::testing {

class ScriptedMapUi : public MapAuthoringUi {
 public:
  void BeginWait(const std::string& text) override {
    waits.push_back(text);
    ++open;
  }
  void SetWaitProgress(int percent) override { progress.push_back(percent); }
  bool WaitCancelled() override { return cancelAfterSteps >= 0 && ++steps > cancelAfterSteps; }
  void EndWait() override { --open; }

  bool AskContourInterval(int* tens) override {
    asked.push_back("interval");
    if (intervals.empty()) return false;
    const std::optional<int> v = intervals.front();
    intervals.pop_front();
    if (!v) return false;
    *tens = *v;
    return true;
  }
  bool AskNumber(const std::string& prompt, double* value, int minimum, int maximum) override {
    asked.push_back(prompt);
    if (numbers.empty()) return false;
    const std::optional<double> v = numbers.front();
    numbers.pop_front();
    if (!v) return false;
    *value = *v;
    return true;
  }
  bool AskAppearance(int* appearance) override {
    asked.push_back("appearance");
    if (!appearanceAnswer) return false;
    *appearance = *appearanceAnswer;
    return true;
  }
  bool EditTerrainType(TerrainTypeValues* values) override {
    asked.push_back("terrain type");
    if (typeEdits.empty()) return false;
    auto edit = typeEdits.front();
    typeEdits.pop_front();
    return edit(values);
  }
  bool EditStructure(CTTCapStructure* structure) override {
    asked.push_back("structure");
    return structureAccepted;
  }
  bool IsProtectedElevationMapName(const std::string& name) override {
    return protectedNames.count(name) != 0;
  }

  std::vector<std::string> waits;
  std::vector<int> progress;
  int open = 0;
  int cancelAfterSteps = -1;  // -1: never
  int steps = 0;
  std::vector<std::string> asked;
  std::deque<std::optional<int>> intervals;
  std::deque<std::optional<double>> numbers;
  std::optional<int> appearanceAnswer;
  std::deque<std::function<bool(TerrainTypeValues*)>> typeEdits;
  bool structureAccepted = true;
  std::set<std::string> protectedNames;
};

// The fake application with the scripted map dialogs.
class MapAuthoringApp : public FakeApp {
 public:
  MapAuthoringUi* GetMapAuthoringUi() override { return &ui; }
  ScriptedMapUi ui;
};

}  // namespace qor::testing
