/*
 * Lets model code run against a document without files or a window, by turning what it asks for
 * into text that a test can compare. The round and area effects, missions and the modified flag
 * append one line each to `calls`, so their order can be checked. Spot reports are kept as objects
 * in `reports` instead. The environment and the rounds in flight are set directly by the test and
 * handed out by pointer.
 */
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

// The open document as the model sees it, scripted: the environment a test
// sets, the rounds in the air, and a log of the effects asked of it.
class FakeDocument : public DocumentServices {
 public:
  FakeDocument() : calls(m_ownLog) {}
  // Logs into the caller's vector, so that several fakes can share one sequence. `calls` is a
  // reference, so that vector must outlive this object.
  explicit FakeDocument(std::vector<std::string>& log) : calls(log) {}

  CQorEnvironment* GetEnvironment() override { return environment; }

  CFireMissionArray* GetRoundsInFlight() override { return &inFlight; }
  void AddSmokeFromRound(const CFireMission& r) override { calls.push_back("smoke " + Where(r)); }
  void AddIllumFromRound(const CFireMission& r) override { calls.push_back("illum " + Where(r)); }
  CObstacle* LayFascamMinefield(const CFireMission& r) override {
    calls.push_back("mines " + Where(r));
    // The caller gets no obstacle back; the log line is the only trace of the minefield.
    return nullptr;
  }
  void LayChemicalArea(const CFireMission& r) override { calls.push_back("chemical " + Where(r)); }

  void AddFireMission(int unitIndex, int arrayIndex, int side, float x, float y,
                      const CWeapon& weapon) override {
    calls.push_back("mission " + weapon.m_name + " at " + At(x, y));
  }
  void AddSpotReport(std::unique_ptr<CSpotReport> report) override { reports.push_back(std::move(report)); }
  void SetModifiedFlag() override { calls.push_back("modified"); }

  void AddSmoke(float x, float y, float radius, int duration, int irOpacity) override {
    // std::lround rounds halves away from zero: (10.4, 20.5), radius 7.5, 60, 1 logs "cloud 10,21
    // r8 60s ir1".
    calls.push_back("cloud " + At(x, y) + " r" + std::to_string(std::lround(radius)) + " " +
                    std::to_string(duration) + "s ir" + std::to_string(irOpacity));
  }
  void LayMinefield(int width, int length, int density, int value1, int value2, float x, float y,
                    int orientation, int side) override {
    calls.push_back("minefield " + At(x, y) + " " + std::to_string(width) + "x" + std::to_string(length) +
                    " d" + std::to_string(density) + " v" + std::to_string(value1) + "," +
                    std::to_string(value2) + " o" + std::to_string(orientation) + " s" +
                    std::to_string(side));
  }

  static std::string At(float x, float y) {
    return std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
  }
  static std::string Where(const CFireMission& r) {
    return std::to_string(std::lround(r.m_targetX)) + "," + std::to_string(std::lround(r.m_targetY));
  }

  CQorEnvironment* environment = nullptr;
  CFireMissionArray inFlight;
  std::vector<std::unique_ptr<CSpotReport>> reports;

 private:
  std::vector<std::string> m_ownLog;

 public:
  std::vector<std::string>& calls;
};

}  // namespace qor::testing
