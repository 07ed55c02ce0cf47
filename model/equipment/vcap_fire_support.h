#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/equipment/vehicle_capability.h"

// An ammunition item carried: an index into a list of the database and the
// number of rounds or items.
struct AmmoEntry {
  int32_t index = 0;
  int32_t number = 0;
};

namespace qor {
using AmmoEntryList = std::vector<std::unique_ptr<AmmoEntry>>;
// 16-bit count, then per entry the 16-bit index and number; a stored count
// of 0 or less reads as an empty list.
void SerializeAmmoEntries(CArchive& ar, AmmoEntryList& entries);
// After the list an entry names lost the entry at `deleted`: entries naming
// it and empty entries leave, higher indexes drop by one.
void RenumberAmmoEntries(AmmoEntryList& entries, int deleted);
// A new list with a copy of every entry; empty entries are not copied
// (defined with the unit capabilities, which copy their vehicle's lists).
AmmoEntryList CopyAmmoEntries(const AmmoEntryList& entries);
// Deletes every missing entry and every entry whose index is not below
// `count`, adding `line` to the report once; true when any was removed.
// Entries with a negative index stay (their readers skip them).
bool RemoveUndefinedAmmo(AmmoEntryList& entries, int count, std::string& report, const char* line);
}  // namespace qor

// Fires indirectly from a halt.
class CVCapIndirectFire : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapIndirectFire)
 public:
  CVCapIndirectFire() = default;
  CVCapIndirectFire(const CVCapIndirectFire& other);
  void OnIFAmmoDeleted(int ammoIndex) override { qor::RenumberAmmoEntries(m_ifAmmo, ammoIndex); }
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kIndirectFire; }
  std::string GetName() const override { return "Indirect Fire"; }
  std::string GetUnidentifiedName() override { return "Unidentified indirect fire vehicle"; }
  void CollectPieceNames(std::vector<std::string>* names) override;
  bool ValidatePieces(std::string& report, const CPieceArray* pieces) override;
  bool ValidateSounds(std::string& report) override;
  void CollectSoundNames(std::vector<std::string>* names) override {
    qor::AddPieceName(names, m_fireSoundName);
  }
  bool ValidateAmmunition(const CWeaponArray* weapons, const CIFAmmoArray* ifAmmo,
                          std::string& report) override;
  // Out-of-traverse steps to a target: 0 inside the limits (or none), n >= 1
  // steps outside, -99 when the target cannot be engaged. `heading` is the
  // unit's heading in radians, `bearing` the bearing to the target in mils.
  virtual int GetTraverseCount(float heading, int bearing);

  int m_leftLimit = -99;  // mils, negative left of forward; -99 none
  int m_rightLimit = -99;
  int m_traverseTime = 0;  // s per out-of-traverse step
  int m_computeTime = 0;
  int m_shotTime = 0;
  int m_timeOfFlight = 0;
  qor::AmmoEntryList m_ifAmmo;  // index into the vehicle list's ammunition list
  std::string m_muzzleFlashPieceNames[3];
  std::string m_fireSoundName;
  int m_smokeRadius = 0;    // m/10
  int m_smokeDuration = 0;  // s
  float m_accuracy = 1.0f;  // fraction of a 155 mm piece's
  int m_graphicRadius = 0;  // m
  int m_minRange = -99;     // m/10; 0 or less none
  int m_highAngle = 0;
  int m_noGraphicTraverse = 0;
};

// Fires indirectly while moving.
class CVCapMovingIndirectFire : public CVCapIndirectFire {
  QOR_DECLARE_SERIAL(CVCapMovingIndirectFire)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kMovingIndirectFire; }
  std::string GetName() const override { return "Moving Indirect Fire"; }
  int GetTraverseCount(float heading, int bearing) override;

  int m_noTraverse = 0;
  int m_shootMovingOnly = 0;
};

// Fire direction center.
class CVCapFDC : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapFDC)
 public:
  // Asks the method of fire; true whatever is answered.
  bool Edit(const std::vector<std::string>* weaponNames, CQorDatabase* db) override;
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kFDC; }
  std::string GetName() const override { return "Fire Direction Center"; }
  // Whether it directs an indirect-fire capability of that angle of fire.
  bool Directs(const CVCapIndirectFire& fire) const {
    return m_highAngle < 0 || m_highAngle == fire.m_highAngle;
  }

  int m_highAngle = -1;  // 1 high angle, 0 low angle, negative both
  int m_maxNumberOfGuns = 0;
  std::vector<std::string> m_gunTypes;
};

// Laser observer.
class CVCapObserver : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapObserver)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kObserver; }
  std::string GetName() const override { return "Observer"; }
  std::string GetUnidentifiedName() override { return "Unidentified laser observer vehicle"; }
  int GetNightSightPercent(bool infrared) override { return infrared ? m_percentIR : m_percentNightVision; }
  void CollectPieceNames(std::vector<std::string>* names) override;
  bool ValidatePieces(std::string& report, const CPieceArray* pieces) override;

  int m_range = 0;  // m/10
  int m_movingRange = 0;
  int m_percentIR = 0;
  int m_percentNightVision = 0;
  int m_coaxial = 0;
  std::string m_laserSpotPieceName;
  int m_spotOffsetX = 0;  // pixels
  int m_spotOffsetY = 0;
};

// Carries direct-fire ammunition: entries index the database's weapon list.
class CVCapDFAmmoCarrier : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapDFAmmoCarrier)
 public:
  CVCapDFAmmoCarrier() = default;
  CVCapDFAmmoCarrier(const CVCapDFAmmoCarrier& other) : CVehicleCapability(other) {
    m_entries = qor::CopyAmmoEntries(other.m_entries);
  }
  void OnWeaponDeleted(int weaponIndex) override { qor::RenumberAmmoEntries(m_entries, weaponIndex); }
  void Serialize(CArchive& ar) override { qor::SerializeAmmoEntries(ar, m_entries); }
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kDFAmmoCarrier; }
  std::string GetName() const override { return "DF Ammo Carrier"; }
  bool ValidateAmmunition(const CWeaponArray* weapons, const CIFAmmoArray* ifAmmo,
                          std::string& report) override;

  qor::AmmoEntryList m_entries;
};

// Carries indirect-fire ammunition: entries index the vehicle list's
// ammunition list.
class CVCapIFAmmoCarrier : public CVCapDFAmmoCarrier {
  QOR_DECLARE_SERIAL(CVCapIFAmmoCarrier)
 public:
  // Its entries name IF ammunition, not weapons.
  void OnWeaponDeleted(int weaponIndex) override {}
  void OnIFAmmoDeleted(int ammoIndex) override { qor::RenumberAmmoEntries(m_entries, ammoIndex); }
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kIFAmmoCarrier; }
  std::string GetName() const override { return "IF Ammo Carrier"; }
  bool ValidateAmmunition(const CWeaponArray* weapons, const CIFAmmoArray* ifAmmo,
                          std::string& report) override;
};
