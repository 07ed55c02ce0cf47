#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "model/battlefield/fire_mission.h"
#include "model/scenario/document_services.h"

namespace qor::testing {

// The open document as the model sees it, scripted: the environment a test
// sets, the rounds in the air, and a log of the effects asked of it.
class FakeDocument : public DocumentServices {
 public:
  FakeDocument() : calls(m_ownLog) {}
  explicit FakeDocument(std::vector<std::string>& log) : calls(log) {}

  CQorEnvironment* GetEnvironment() override { return environment; }

  CFireMissionArray* GetRoundsInFlight() override { return &inFlight; }
  void AddSmokeFromRound(const CFireMission& r) override { calls.push_back("smoke " + Where(r)); }
  void AddIllumFromRound(const CFireMission& r) override { calls.push_back("illum " + Where(r)); }
  CObstacle* LayFascamMinefield(const CFireMission& r) override {
    calls.push_back("mines " + Where(r));
    return nullptr;
  }
  void LayChemicalArea(const CFireMission& r) override { calls.push_back("chemical " + Where(r)); }

  static std::string Where(const CFireMission& r) {
    return std::to_string(std::lround(r.m_targetX)) + "," + std::to_string(std::lround(r.m_targetY));
  }

  CQorEnvironment* environment = nullptr;
  CFireMissionArray inFlight;

 private:
  std::vector<std::string> m_ownLog;

 public:
  std::vector<std::string>& calls;
};

}  // namespace qor::testing
