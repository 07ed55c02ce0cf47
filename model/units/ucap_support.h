#pragma once

#include <memory>

#include "game/display/sprite.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/units/unit_capability.h"

class CVCapSmoker;

// Laser observer: designates a map point.
class CUCapObserver : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapObserver)
 public:
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kObserver; }
  std::string GetName() const override { return "Observer"; }
  std::string GetUnidentifiedName() override { return "Unidentified Observer"; }
  std::string GetUnknownMarkerName() override { return "Unknown Observer Green"; }
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override { ClearObservation(); }
  void ClearObservation();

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
  // A 16-bit count, then index and rounds as 16 bits each.
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kDFAmmoCarrier; }
  std::string GetName() const override { return "DF Ammo Carrier"; }
  void AddMenuCommands(qor::UnitMenu* menu) override;
  int CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap, CQorDatabase* db,
                                    std::string& report) override;
  bool HasAmmunition() const;

  qor::AmmoEntryList m_entries;
};

// Indirect-fire ammunition: entries index the ammunition list.
class CUCapIFAmmoCarrier : public CUCapDFAmmoCarrier {
  QOR_DECLARE_SERIAL(CUCapIFAmmoCarrier)
 public:
  CUCapIFAmmoCarrier() = default;
  explicit CUCapIFAmmoCarrier(const CVCapIFAmmoCarrier* vcap) : CUCapDFAmmoCarrier(vcap) {}
  int GetTypeBit() const override { return qor::vcap::kIFAmmoCarrier; }
  std::string GetName() const override { return "IF Ammo Carrier"; }
};

// Smoke generator.
class CUCapSmoker : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapSmoker)
 public:
  CUCapSmoker();
  explicit CUCapSmoker(const CVCapSmoker* vcap);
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

  int m_releaseCountdown = 0;
  int m_smokeRemaining = 0;
  int m_isSmoking = 0;
  std::unique_ptr<CSprite> m_marker;  // "Smoke Grey"
  bool m_markerLoaded = false;
};

class CUCapFixedWing : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapFixedWing)
 public:
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kFixedWing; }
  std::string GetName() const override { return "Fixed Wing"; }
  std::string GetUnidentifiedName() override { return "Unidentified Fixed Wing"; }
  std::string GetUnknownMarkerName() override { return "Unknown Fixed Wing Green"; }
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override;
  bool CanExecute(int command, int vehicleIndex, CQorDatabase* db) override { return command != 4; }

  int m_altitude = 0;  // m
  int m_heightAboveGround = 0;
  float m_orbitX = -99.0f;  // the point it returns to; -99.0 none
  float m_orbitY = -99.0f;
};

class CUCapRotaryWing : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapRotaryWing)
 public:
  CUCapRotaryWing();
  ~CUCapRotaryWing() override;
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kRotaryWing; }
  std::string GetName() const override { return "Rotary Wing"; }
  std::string GetUnidentifiedName() override { return "Unidentified Rotary Wing"; }
  std::string GetUnknownMarkerName() override { return "Unknown Rotary Wing Green"; }
  // The rotor from the vehicle capability's rotor picture; false without it.
  bool LoadPieceGraphics(CVehicleCapability* vcap, CQorDatabase* db, CVehicle* vehicle) override;

  int m_altitude = 0;
  int m_heightAboveGround = 0;
  int m_rotorFrame = 0;
  std::unique_ptr<CSprite> m_rotor;
  bool m_rotorLoaded = false;
};

class CUCapAmphibious : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapAmphibious)
 public:
  int GetTypeBit() const override { return qor::vcap::kAmphibious; }
  std::string GetName() const override { return "Amphibious"; }
};

class CUCapLimitedMobility : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapLimitedMobility)
 public:
  int GetTypeBit() const override { return qor::vcap::kLimitedMobility; }
  std::string GetName() const override { return "Limited Mobility"; }
};
