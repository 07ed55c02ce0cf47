#pragma once

#include <memory>
#include <string>

#include "model/equipment/vehicle_capability.h"

class CKillPercentageArray;
class CVehicleWeaponArray;

// A turret or other traversing mount with its own weapons, kill table and
// nested capabilities, so that capabilities form a tree.
class CVCapTurret : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapTurret)
 public:
  CVCapTurret();
  // A deep copy: new weapon, kill and capability lists.
  CVCapTurret(const CVCapTurret& other);
  ~CVCapTurret() override;
  void Serialize(CArchive& ar) override;

  void CollectWeapons(qor::VehicleWeaponRefs* list, CQorDatabase* db) override;
  void DrawWeaponRanges(float x, float y, CQorDatabase* db, qor::RangeRingView* view) override;
  CVehicleCapability* FindNested(int typeBit) override;
  std::string GetIndexLink(CQorDatabase* db) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kTurret; }
  int GetAllTypeBits() const override;
  float GetVolume() override { return m_height * m_width * m_length; }
  int GetNightSightPercent(bool infrared) override;
  void CollectPieceNames(std::vector<std::string>* names) override;
  bool ValidatePieces(std::string& report, const CPieceArray* pieces) override;
  std::string GetName() const override { return "Turret"; }
  bool ValidateSounds(std::string& report) override;
  void CollectSoundNames(std::vector<std::string>* names) override {
    m_capabilities->CollectSoundNames(names);
  }
  bool ValidateAmmunition(const CWeaponArray* weapons, const CIFAmmoArray* ifAmmo,
                          std::string& report) override;
  void OnWeaponDeleted(int weaponIndex) override;
  void OnIFAmmoDeleted(int ammoIndex) override;
  void OnWeaponsAdded(const CWeaponArray* weapons) override;
  std::string DescribeKillPercentages(int aspect) override;
  bool ImportKillPercentages(std::istream& in, int aspect) override;

  int m_turnSpeed = 0;     // mils per second
  int m_rightLimit = -99;  // mils from forward; -99 none
  int m_leftLimit = -99;   // mils, negative left of forward; -99 none
  float m_height = 1.0f;   // m
  float m_width = 1.0f;
  float m_length = 1.0f;
  std::string m_pieceName;
  int m_viewDirection = 0;
  std::unique_ptr<CVehicleWeaponArray> m_turretWeapons;
  std::unique_ptr<CKillPercentageArray> m_killTable;
  std::unique_ptr<CVehicleCapArray> m_capabilities;
};
