#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/sprite.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/units/unit_capability.h"

class CVCapSmoker;

// Laser observer: designates a map point.
class CUCapObserver : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapObserver)
 public:
  CUCapObserver() = default;
  CUCapObserver(const CUCapObserver& src);
  CUCapObserver& operator=(const CUCapObserver&) = delete;
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kObserver; }
  std::string GetName() const override { return "Observer"; }
  std::string GetUnidentifiedName() override { return "Unidentified Observer"; }
  std::string GetUnknownMarkerName() override { return "Unknown Observer Green"; }
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override { ClearObservation(); }
  void ClearObservation();
  // A designation lasts until the next per-second step, move or relocation.
  int Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
             qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
             int unitIndex, int arrayIndex) override {
    ClearObservation();
    return 0;
  }
  void OnMoveStart(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) override {
    ClearObservation();
  }
  bool OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map, bool keepLinks) override {
    ClearObservation();
    return true;
  }
  // Marks the point; the direction to it when the laser turns with the
  // vehicle, else -99.0.
  float DesignateTarget(CQorDatabase* db, int vehicleIndex, float targetX, float targetY, float unitX,
                        float unitY) override;
  bool IsFree() const { return m_isDesignating == 0; }
  bool SetSide(int side) override;
  void RenumberUnitRefs(int ownSide, int side, int arrayIndex, int removedIndex) override;

  int m_observedUnit = -99;
  int m_observedArray = -99;
  int m_observedSide = -99;
  float m_designatedX = 0.0f;
  float m_designatedY = 0.0f;
  int m_flag1 = 0;  // stored with the observation
  int m_flag2 = 0;
  int m_isDesignating = 0;
  int m_value = 0;
};

class CUCapFDC : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapFDC)
 public:
  CUCapFDC() = default;
  CUCapFDC(const CUCapFDC& src) : CUnitCapability(src) {}
  int GetTypeBit() const override { return qor::vcap::kFDC; }
  std::string GetName() const override { return "Fire Direction Center"; }
};

// Direct-fire ammunition other units upload: entries index the weapon list.
class CUCapDFAmmoCarrier : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapDFAmmoCarrier)
 public:
  CUCapDFAmmoCarrier() = default;
  // A full load: a copy of the vehicle capability's entries.
  explicit CUCapDFAmmoCarrier(const CVCapDFAmmoCarrier* vcap);
  // Each entry copied; empty entries are skipped.
  CUCapDFAmmoCarrier(const CUCapDFAmmoCarrier& src);
  CUCapDFAmmoCarrier& operator=(const CUCapDFAmmoCarrier&) = delete;
  // A 16-bit count, then index and rounds as 16 bits each.
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kDFAmmoCarrier; }
  std::string GetName() const override { return "DF Ammo Carrier"; }
  void AddMenuCommands(qor::UnitMenu* menu) override;
  int CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap, CQorDatabase* db,
                                    std::string& report) override;
  bool HasAmmunition() const;
  // Name, two tabs and rounds of each entry naming a weapon and holding rounds.
  void ListAmmunition(std::vector<std::string>* lines, CQorDatabase* db) override;
  // Refills this carrier up to its vehicle's full load from another one.
  bool ResupplyFrom(CUnitCapability* supplier, CVehicle* ownVehicle, CQorDatabase* db) override;

 protected:
  // The names the entries index: weapons here, ammunition types for the IF
  // carrier; empty without the list.
  virtual std::vector<std::string> EntryNames(CQorDatabase* db) const;

 public:
  qor::AmmoEntryList m_entries;
};

// Indirect-fire ammunition: entries index the ammunition list.
class CUCapIFAmmoCarrier : public CUCapDFAmmoCarrier {
  QOR_DECLARE_SERIAL(CUCapIFAmmoCarrier)
 public:
  CUCapIFAmmoCarrier() = default;
  explicit CUCapIFAmmoCarrier(const CVCapIFAmmoCarrier* vcap) : CUCapDFAmmoCarrier(vcap) {}
  CUCapIFAmmoCarrier(const CUCapIFAmmoCarrier& src) : CUCapDFAmmoCarrier(src) {}
  int GetTypeBit() const override { return qor::vcap::kIFAmmoCarrier; }
  std::string GetName() const override { return "IF Ammo Carrier"; }

 protected:
  std::vector<std::string> EntryNames(CQorDatabase* db) const override;
};

// Smoke generator.
class CUCapSmoker : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapSmoker)
 public:
  CUCapSmoker();
  explicit CUCapSmoker(const CVCapSmoker* vcap);
  // The stored words; the marker loaded afresh.
  CUCapSmoker(const CUCapSmoker& src);
  CUCapSmoker& operator=(const CUCapSmoker&) = delete;
  ~CUCapSmoker() override;
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kSmoker; }
  std::string GetName() const override { return "Smoker"; }
  void AddMenuCommands(qor::UnitMenu* menu) override;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override;
  // The smoke command only while smoke is left.
  bool CanExecute(int command, int vehicleIndex, CQorDatabase* db) override {
    return command != 32 || m_smokeRemaining != 0;
  }
  // The smoke order: a burst goes at the next step, else after the time to
  // release.
  void SetSmoking(bool on, const CVCapSmoker* vcap);
  // Releases the clouds due in the step at the unit. Returns 0.
  int Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
             qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
             int unitIndex, int arrayIndex) override;
  // The smoke left for the unit's status lines; empty without `vcap`.
  std::string GetSmokeText(const CVCapSmoker* vcap) const;
  // "Smoke Grey", shown while smoking.
  void PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                   float heading) override;
  bool DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                  bool visible, int display, float heading) override;
  bool HitTestMarker(int x, int y, bool skip) override;

  int m_releaseCountdown = 0;
  int m_smokeRemaining = 0;
  int m_isSmoking = 0;
  std::unique_ptr<CSprite> m_marker;  // "Smoke Grey"
  bool m_markerLoaded = false;
};

class CUCapFixedWing : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapFixedWing)
 public:
  CUCapFixedWing() = default;
  CUCapFixedWing(const CUCapFixedWing& src);
  CUCapFixedWing& operator=(const CUCapFixedWing&) = delete;
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kFixedWing; }
  std::string GetName() const override { return "Fixed Wing"; }
  std::string GetUnidentifiedName() override { return "Unidentified Fixed Wing"; }
  std::string GetUnknownMarkerName() override { return "Unknown Fixed Wing Green"; }
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override;
  bool CanExecute(int command, int vehicleIndex, CQorDatabase* db) override { return command != 4; }
  // Landed (height 0) only standing at its orbit point.
  void GetAltitude(int* heightAboveGround, int* altitude, CQorGameMap* map, CQorDatabase* db,
                   CUnit* unit) override;
  void OnClockStart(int reserved, CQorDatabase* db, CUnit* unit) override;
  bool OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map, bool keepLinks) override;
  // Flies back to its orbit point when its path runs out, and never hovers
  // away from it unless it can take off vertically.
  int Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
             qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
             int unitIndex, int arrayIndex) override;
  bool AtOrbitPoint(const CUnit& unit) const;

  int m_altitude = 0;  // m
  int m_heightAboveGround = 0;
  float m_orbitX = -99.0f;  // the point it returns to; -99.0 none
  float m_orbitY = -99.0f;
};

class CUCapRotaryWing : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapRotaryWing)
 public:
  CUCapRotaryWing();
  // The stored words; the rotor made anew on the source's sheet.
  CUCapRotaryWing(const CUCapRotaryWing& src);
  CUCapRotaryWing& operator=(const CUCapRotaryWing&) = delete;
  ~CUCapRotaryWing() override;
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kRotaryWing; }
  std::string GetName() const override { return "Rotary Wing"; }
  std::string GetUnidentifiedName() override { return "Unidentified Rotary Wing"; }
  std::string GetUnknownMarkerName() override { return "Unknown Rotary Wing Green"; }
  // The rotor from the vehicle capability's rotor picture; false without it.
  bool LoadPieceGraphics(CVehicleCapability* vcap, CQorDatabase* db, CVehicle* vehicle) override;
  // Landed when stopped (over open ground, if it lands), down in defilade,
  // or at its sprint or usual altitude, above the tops of the terrain.
  void GetAltitude(int* heightAboveGround, int* altitude, CQorGameMap* map, CQorDatabase* db,
                   CUnit* unit) override;
  // Turns the rotor and refreshes the height.
  int Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
             qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
             int unitIndex, int arrayIndex) override;
  // The rotor turning over the unit.
  void PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                   float heading) override;
  bool DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                  bool visible, int display, float heading) override;
  bool HitTestMarker(int x, int y, bool skip) override;

  int m_altitude = 0;
  int m_heightAboveGround = 0;
  int m_rotorFrame = 0;
  std::unique_ptr<CSprite> m_rotor;
  bool m_rotorLoaded = false;
};

class CUCapAmphibious : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapAmphibious)
 public:
  CUCapAmphibious() = default;
  CUCapAmphibious(const CUCapAmphibious& src) : CUnitCapability(src) {}
  int GetTypeBit() const override { return qor::vcap::kAmphibious; }
  std::string GetName() const override { return "Amphibious"; }
};

class CUCapLimitedMobility : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapLimitedMobility)
 public:
  CUCapLimitedMobility() = default;
  CUCapLimitedMobility(const CUCapLimitedMobility& src) : CUnitCapability(src) {}
  int GetTypeBit() const override { return qor::vcap::kLimitedMobility; }
  std::string GetName() const override { return "Limited Mobility"; }
};
