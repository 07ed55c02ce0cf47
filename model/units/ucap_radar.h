#pragma once

#include <memory>

#include "display/sprite.h"
#include "model/units/unit_capability.h"

class CVCapRadar;

namespace qor {
// One parameter set of a radar's vehicle capability.
struct RadarParams {
  int leftLimit = -99;  // mils
  int rightLimit = -99;
  float range = 0.0f;  // map units
  float identificationRange = -99.0f;
  int ignoreTerrain = 0;
  int ignoreLOS = 0;
  int detectMovingOnly = 0;
};
}  // namespace qor

// Ground surveillance radar; the other radars and the detector share its
// state, whether the Radiate order is on.
class CUCapRadar : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapRadar)
 public:
  CUCapRadar();
  // An always-on radar starts radiating.
  explicit CUCapRadar(const CVCapRadar* vcap);
  // The radiating flag; the marker loaded afresh.
  CUCapRadar(const CUCapRadar& src);
  CUCapRadar& operator=(const CUCapRadar&) = delete;
  ~CUCapRadar() override;
  // The radiating flag as 16 bits.
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kRadar; }
  std::string GetName() const override { return "Radar"; }
  void AddMenuCommands(qor::UnitMenu* menu) override;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override { m_isRadiating = 0; }
  int CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap, CQorDatabase* db,
                                    std::string& report) override;
  // Radiate is refused to a radar that is always on.
  bool CanExecute(int command, int vehicleIndex, CQorDatabase* db) override;
  // The Radiate order; an always-on radar stays on.
  void SetRadiating(bool on, const CVCapRadar* vcap);
  virtual void EnsureAlwaysOn(const CVCapRadar* vcap);
  // Emitting now: radiating (or always on), and halted and emplaced, or
  // moving for a radar that radiates only on the move.
  bool IsActive(const CVehicle* vehicle, const CUnit* unit) const;
  // Four spaces and the radar's state; empty while it is off.
  virtual std::string GetStatusText(const CVCapRadar* vcap, const CUnit* unit) const;
  // Finds the target with one parameter set; the query's outputs are set
  // on a find. `heading` and `signature` -99.0 when not given.
  int RadarDetect(qor::RadarQuery& query, const qor::RadarParams& params, float heading,
                  float signature) const;
  void DetectByRadar(qor::RadarQuery& query) override;
  bool DetectsByRadarOnAnyThread() const override { return true; }
  // The vehicle's capability of this radar's kind; null without it.
  const CVCapRadar* RecordOf(const CVehicle* vehicle) const;
  // "Radiate Red", shown while radiating when others can sense it.
  void PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                   float heading) override;
  bool DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                  bool visible, int display, float heading) override;
  bool HitTestMarker(int x, int y, bool skip) override;

  int m_isRadiating = 0;
  std::unique_ptr<CSprite> m_marker;  // "Radiate Red"
  bool m_markerLoaded = false;
  bool m_markerShown = false;  // drawn in the last pass
};

class CUCapDismountRadar : public CUCapRadar {
  QOR_DECLARE_SERIAL(CUCapDismountRadar)
 public:
  using CUCapRadar::CUCapRadar;
  CUCapDismountRadar() = default;
  CUCapDismountRadar(const CUCapDismountRadar& src) : CUCapRadar(src) {}
  int GetTypeBit() const override { return qor::vcap::kDismountRadar; }
  std::string GetName() const override { return "Dismount Radar"; }
  void DetectByRadar(qor::RadarQuery& query) override;
};

class CUCapWaterRadar : public CUCapRadar {
  QOR_DECLARE_SERIAL(CUCapWaterRadar)
 public:
  using CUCapRadar::CUCapRadar;
  CUCapWaterRadar() = default;
  CUCapWaterRadar(const CUCapWaterRadar& src) : CUCapRadar(src) {}
  int GetTypeBit() const override { return qor::vcap::kWaterRadar; }
  std::string GetName() const override { return "Water Radar"; }
  void DetectByRadar(qor::RadarQuery& query) override;
  // It asks the terrain areas through their shared search cursor.
  bool DetectsByRadarOnAnyThread() const override { return false; }
};

class CUCapCounterfireRadar : public CUCapWaterRadar {
  QOR_DECLARE_SERIAL(CUCapCounterfireRadar)
 public:
  using CUCapWaterRadar::CUCapWaterRadar;
  CUCapCounterfireRadar() = default;
  CUCapCounterfireRadar(const CUCapCounterfireRadar& src) : CUCapWaterRadar(src) {}
  int GetTypeBit() const override { return qor::vcap::kCounterfireRadar; }
  std::string GetName() const override { return "Counterfire Radar"; }
  void DetectByRadar(qor::RadarQuery& query) override;
  bool DetectsByRadarOnAnyThread() const override { return true; }
};

class CUCapAirRadar : public CUCapWaterRadar {
  QOR_DECLARE_SERIAL(CUCapAirRadar)
 public:
  using CUCapWaterRadar::CUCapWaterRadar;
  CUCapAirRadar() = default;
  CUCapAirRadar(const CUCapAirRadar& src) : CUCapWaterRadar(src) {}
  int GetTypeBit() const override { return qor::vcap::kAirRadar; }
  std::string GetName() const override { return "Air Radar"; }
  void DetectByRadar(qor::RadarQuery& query) override;
  bool DetectsByRadarOnAnyThread() const override { return true; }
};

// Passive: listens for the radars of the kinds its vehicle capability names.
class CUCapRadarDetector : public CUCapRadar {
  QOR_DECLARE_SERIAL(CUCapRadarDetector)
 public:
  using CUCapRadar::CUCapRadar;
  CUCapRadarDetector() = default;
  CUCapRadarDetector(const CUCapRadarDetector& src) : CUCapRadar(src) {}
  int GetTypeBit() const override { return qor::vcap::kRadarDetector; }
  std::string GetName() const override { return "Radar Detector"; }
  void AddMenuCommands(qor::UnitMenu* menu) override {}
  int CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap, CQorDatabase* db,
                                    std::string& report) override {
    return 0;
  }
  bool CanExecute(int command, int vehicleIndex, CQorDatabase* db) override { return true; }
  // A detector does not emit.
  void EnsureAlwaysOn(const CVCapRadar* vcap) override { m_isRadiating = 0; }
  // Listening: as the radar's activity without the radiating condition.
  bool IsDetectorActive(const CVehicle* vehicle, const CUnit* unit) const;
  std::string GetStatusText(const CVCapRadar* vcap, const CUnit* unit) const override;
  void DetectByRadar(qor::RadarQuery& query) override;
  // Listening shows nothing.
  void PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                   float heading) override {}
  bool DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                  bool visible, int display, float heading) override {
    return false;
  }
  bool HitTestMarker(int x, int y, bool skip) override { return false; }
};
