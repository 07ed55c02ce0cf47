#pragma once

#include <memory>

#include "game/display/sprite.h"
#include "model/battlefield/fire_mission.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/units/unit_capability.h"

class CVCapIndirectFire;

// A gun, howitzer or mortar: its ammunition, its own fire-mission queue and
// the preparation of the next round.
class CUCapIndirectFire : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapIndirectFire)
 public:
  CUCapIndirectFire();
  // With a copy of the vehicle capability's ammunition list.
  explicit CUCapIndirectFire(const CVCapIndirectFire* vcap);
  ~CUCapIndirectFire() override;
  // The queue in place, seventeen 16-bit values, then the ammunition.
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kIndirectFire; }
  std::string GetName() const override { return "Indirect Fire"; }
  std::string GetUnidentifiedName() override { return "Unidentified Artillery"; }
  std::string GetUnknownMarkerName() override { return "Unknown Artillery Green"; }
  void AddMenuCommands(qor::UnitMenu* menu) override;
  // The muzzle flash from the vehicle capability's first flash picture.
  bool LoadPieceGraphics(CVehicleCapability* vcap, CQorDatabase* db, CVehicle* vehicle) override;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override;
  int CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap, CQorDatabase* db,
                                    std::string& report) override;
  // Whether the gun may fire; it fires only halted at a stop node.
  virtual bool CanFireNow(bool halted, CVehicle* vehicle) { return halted; }

  int GetAmmoCount(int position) const;
  bool IsIdle() const { return !m_computing && !m_loading && !m_traversing && !m_unloading; }
  // Phases and timers back to idle; the flash runs on.
  void ResetPreparation();

  qor::AmmoEntryList m_ammunition;  // parallel to the vehicle capability's list
  int m_traversing = 0;
  int m_traverseTimer = 0;
  int m_computing = 0;
  int m_computeTimer = 0;
  int m_loading = 0;
  int m_loadTimer = 0;  // also the unload countdown
  int m_firing = 0;
  std::unique_ptr<CFireMissionArray> m_missions;
  int m_firingSeconds = 0;
  int m_reservedFlag1 = 0;
  int m_reserved1 = 0;
  int m_reserved2 = 0;
  int m_reserved3 = 0;
  int m_unloading = 0;
  int m_reserved4 = -99;
  int m_reserved5 = -99;
  int m_reservedFlag2 = 0;
  int m_reservedFlag3 = 0;
  std::unique_ptr<CSprite> m_marker;  // the muzzle flash
  float m_fireDirection = 0.0f;
  bool m_markerLoaded = false;

 private:
  // The stored values that a new game clears.
  void ClearState();
};

// Indirect fire that may shoot on the move.
class CUCapMovingIndirectFire : public CUCapIndirectFire {
  QOR_DECLARE_SERIAL(CUCapMovingIndirectFire)
 public:
  CUCapMovingIndirectFire() = default;
  explicit CUCapMovingIndirectFire(const CVCapIndirectFire* vcap) : CUCapIndirectFire(vcap) {}
  int GetTypeBit() const override { return qor::vcap::kMovingIndirectFire; }
};

namespace qor {
// A fresh copy of a vehicle capability's ammunition entries.
AmmoEntryList CopyAmmoEntries(const AmmoEntryList& entries);
}  // namespace qor
