/*
 * Declares four engineering capabilities of a vehicle, each a CVehicleCapability that carries its
 * settings as public fields. Code holding a base pointer learns the kind from GetTypeBit, while
 * Serialize and GetPageHtml are answered separately by each kind. The emplacing and engineer kinds
 * also refer to graphics by name, so they override the collecting and validating of piece names,
 * and the engineer does the same for a sound. The numeric fields have in-class defaults, so a new
 * object holds defined values before anything is read into it.
 */
#pragma once

#include <string>

#include "model/equipment/vehicle_capability.h"

// Digs in and displaces.
class CVCapEmplace : public CVehicleCapability {
  // The argument has to be the enclosing class; the macro is paired with a QOR_IMPLEMENT_SERIAL
  // that names the class and its direct base.
  QOR_DECLARE_SERIAL(CVCapEmplace)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kEmplace; }
  std::string GetName() const override { return "Emplace"; }
  void CollectPieceNames(std::vector<std::string>* names) override;
  bool ValidatePieces(std::string& report, const CPieceArray* pieces) override;

  int m_timeToEmplace = 0;  // s
  int m_timeToDisplace = 0;
  int m_directFireRestrict = 0;
  std::string m_emplacePieceName;
};

// Obstacle kinds breached by breachers and engineers.
namespace qor::obstacle_kind {
// Distinct bits, so one int can hold a mix: mines and wire together are 0x1 | 0x8 = 0x9. A further
// kind needs an unused bit, such as 0x10.
constexpr int kMines = 0x1;
constexpr int kTankDitches = 0x2;
constexpr int kRoadCraters = 0x4;
constexpr int kWire = 0x8;
}  // namespace qor::obstacle_kind

// Breaches obstacles of the given kinds at a breach speed.
class CVCapBreacher : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapBreacher)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kBreacher; }
  std::string GetName() const override { return "Breacher"; }

  float m_breachSpeed = 0;  // m/s
  int m_breachWidth = 0;    // m/10
  // A mask of qor::obstacle_kind bits, so test it with & and not with ==. It starts with mines
  // alone.
  int m_obstacleTypes = qor::obstacle_kind::kMines;
  int m_disableOdds = 0;  // percent
};

// Breaches lanes with a limited number of breaches.
class CVCapEngineer : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapEngineer)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kEngineer; }
  std::string GetName() const override { return "Engineer"; }
  void CollectPieceNames(std::vector<std::string>* names) override;
  bool ValidatePieces(std::string& report, const CPieceArray* pieces) override;
  bool ValidateSounds(std::string& report) override;
  // Sound names go through the same helper as piece names.
  void CollectSoundNames(std::vector<std::string>* names) override {
    qor::AddPieceName(names, m_breachSoundName);
  }

  int m_breachLength = 0;  // m/10
  int m_breachWidth = 0;   // m/10
  int m_obstacleTypes = qor::obstacle_kind::kMines;
  // A time in seconds, where CVCapBreacher holds a speed in m/s; the two values are not
  // interchangeable.
  int m_timeToBreach = 0;  // s
  int m_numberBreaches = 0;
  std::string m_breachSoundName;
  std::string m_breachingPieceName;
  std::string m_noBreachesPieceName;
};

// Lays minefields.
class CVCapMineLayer : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapMineLayer)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kMineLayer; }
  std::string GetName() const override { return "Mine Layer"; }

  int m_timeToDeploy = 0;  // s
  int m_useMinRange = 0;
  int m_maxRange = 0;  // m/10
  int m_length = 0;    // m/10
  int m_width = 0;     // m/10
  int m_density = 0;   // percent
  int m_numberOfMines = 0;
  int m_reservedFlag = 0;  // stored and read back only
  int m_reservedValue = 0;
};

// Generates smoke.
class CVCapSmoker : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapSmoker)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kSmoker; }
  std::string GetName() const override { return "Smoker"; }

  // Held as a float, unlike the other m/10 lengths in this header, so it can keep fractions of a
  // unit.
  float m_radius = 0;    // m/10
  int m_timeToLive = 0;  // s
  int m_percentIR = 0;
  int m_timeToRelease = 0;  // s per release
  int m_numberOfSmoke = 0;
  int m_burstRelease = 0;
};
