#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/battlefield/fire_mission.h"
#include "model/battlefield/spot_report.h"
#include "model/equipment/weapon.h"
#include "model/scenario/document_services.h"

namespace qor::testing {

// The open document as the model's tests see it: an environment a test may
// point at, the rounds in the air, and every effect asked of it written as
// a line ("smoke x,y", "mission W at x,y") into a log a test may share.
class FakeDocument : public DocumentServices {
 public:
  CQorEnvironment* GetEnvironment() override { return environment; }
  CFireMissionArray* GetRoundsInFlight() override { return &inFlight; }
  void AddSmokeFromRound(const CFireMission& r) override { log->push_back("smoke " + Where(r)); }
  void AddIllumFromRound(const CFireMission& r) override { log->push_back("illum " + Where(r)); }
  CObstacle* LayFascamMinefield(const CFireMission& r) override {
    log->push_back("mines " + Where(r));
    return nullptr;
  }
  void LayChemicalArea(const CFireMission& r) override { log->push_back("chemical " + Where(r)); }

  void AddFireMission(int unitIndex, int arrayIndex, int side, float x, float y,
                      const CWeapon& weapon) override {
    log->push_back("mission " + weapon.m_name + " at " + At(x, y));
  }
  void AddSpotReport(std::unique_ptr<CSpotReport> report) override { reports.push_back(std::move(report)); }

  static std::string Where(const CFireMission& r) { return At(r.m_targetX, r.m_targetY); }
  static std::string At(float x, float y) {
    return std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
  }

  CQorEnvironment* environment = nullptr;
  CFireMissionArray inFlight;
  std::vector<std::string> calls;
  std::vector<std::unique_ptr<CSpotReport>> reports;
  std::vector<std::string>* log = &calls;
};

}  // namespace qor::testing
