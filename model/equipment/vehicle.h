#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/equipment/vehicle_capability.h"
#include "model/equipment/vehicle_weapon.h"

class CKillPercentageArray;

// Battlefield-function bits of vehicle types, hierarchy nodes and AI orders.
namespace qor::bos {
constexpr int kAttack = 0x1;
constexpr int kArtillery = 0x2;
constexpr int kAntiTank = 0x4;
constexpr int kDismount = 0x8;
constexpr int kIntelCollection = 0x10;
constexpr int kRecon = 0x20;
constexpr int kAirDefense = 0x40;
constexpr int kFixedWing = 0x80;
constexpr int kRotaryWing = 0x100;
constexpr int kTroopCarriers = 0x200;
constexpr int kEngineer = 0x400;
constexpr int kServiceSupport = 0x800;
constexpr int kC2 = 0x1000;
constexpr int kObserver = 0x2000;
// Water questions HasBosFlags answers from the amphibious capability.
constexpr int kShallowWater = 0x4000;
constexpr int kDeepWater = 0x8000;
constexpr int kWaterOnly = 0x10000;
}  // namespace qor::bos

// Mover classes of terrain, sight and obstruction queries.
namespace qor::mover {
constexpr int kGround = 1;
constexpr int kDismount = 2;
constexpr int kRotaryWing = 4;
constexpr int kFixedWing = 8;
constexpr int kShallowWater = 0x10;
constexpr int kDeepWater = 0x20;
constexpr int kWaterborne = 0x40;
}  // namespace qor::mover

// One vehicle or team type of the equipment database (pooled: a list holds
// thousands).
class CVehicle : public CObject, public qor::FromSmallObjectPool {
  QOR_DECLARE_SERIAL(CVehicle)
 public:
  CVehicle();
  // A deep copy: every field, with copies of the chassis weapons, the
  // capabilities and the kill list.
  CVehicle(const CVehicle& other);
  CVehicle& operator=(const CVehicle&) = delete;
  ~CVehicle() override;
  void Serialize(CArchive& ar) override;

  // --- the builder's vehicle editor ----------------------------------------
  // The Vehicle Data dialog over working copies of the vehicle: true after
  // OK with every value written back; false with the vehicle unchanged.
  bool Edit(const std::vector<std::string>& weaponNames, CQorDatabase* database);
  // The kill list (a deep copy) and the five indirect-fire effects of the
  // source.
  void CopyKillValues(const CVehicle& source);
  // Every value of the source except the name, the chassis weapons
  // and the capabilities.
  void CopySpecs(const CVehicle& source);

  float GetTotalHeight() const;
  float GetVolume() const { return m_length * m_width * m_height; }
  int GetNightSightPercent(bool infrared) const;
  int GetMoverClass() const;
  // The effect in percent of a munition kind (one munition bit); -99 for
  // kinds the vehicle has no value for.
  int GetMunitionVulnerability(int munition) const;
  int HasBosFlags(int mask) const;
  bool IsTerrainImpassable(CTerrain* area, CQorGameMap* map) const;
  float GetMovementFactor(float x1, float y1, float x2, float y2, CQorGameMap* map, float* speed,
                          int* blocked, CTerrain** area) const;
  bool IsPositionOpen(float x, float y, CQorGameMap* map) const;
  bool CarriedUnitsCanFire() const;
  std::string GetUnidentifiedName() const;
  // The chassis weapons, then the capabilities', by falling penetration.
  // The list refers to this vehicle's own records.
  qor::VehicleWeaponRefs GetAllWeapons(CQorDatabase* db) const;
  void CollectPieceNames(std::vector<std::string>* names) const;
  // The vehicle's own sounds and its capabilities', each once.
  void CollectSoundNames(std::vector<std::string>* names) const;
  void DrawWeaponRanges(float x, float y, CQorDatabase* db, qor::RangeRingView* view) const;
  bool RemoveUndefinedWeapons(const CWeaponArray* weapons, const CIFAmmoArray* ifAmmo, std::string& note);
  // Writes the vehicle's reference page; its line of the index page, empty
  // when the template does not load.
  std::string BuildPage(CQorDatabase* db) const;

  // The vehicle's row of a kill-percentage exchange file for an aspect
  // (0..4 kill columns, 5 or more the indirect-fire effects), its
  // capabilities' rows after it; empty without a kill list.
  std::string GetCsvRow(int aspect) const;
  // Reads that row back; false without a kill list or for a damaged row.
  bool ImportCsvRow(std::istream& in, int aspect);

  // The first capability of a kind, directly or nested; null when none.
  CVehicleCapability* FindCapability(int typeBit) const;

  std::unique_ptr<CVehicleWeaponArray> m_weapons;  // chassis weapons
  std::unique_ptr<CVehicleCapArray> m_capabilities;
  float m_speed = 0.0f;  // road speed, m/s
  float m_sprintSpeed = 0.0f;
  float m_reverseSpeed = 0.0f;
  int m_turnSpeed = 0;   // mils per second
  int m_turnRadius = 0;  // m
  int m_viewRange = 1;   // map units
  std::string m_name;
  int m_timeToMove = 999;  // s
  float m_height = 1.0f;   // m
  float m_width = 1.0f;
  float m_length = 1.0f;
  int m_weight = 0;  // tens of pounds
  int m_towed = 0;
  int m_timeToEnterDefilade = 0;  // s
  std::string m_natoPiece;        // a piece list holding the NATO symbol
  std::string m_pieceGraphic;
  std::string m_hitGraphic;
  std::string m_destroyedGraphic;
  std::string m_vehicleSound;
  std::string m_destroyedSound;
  std::unique_ptr<CKillPercentageArray> m_killPercentages;
  int m_targetValue = 0;
  int m_threatValue = 0;
  int m_protectionValue = 0;
  int m_pgmEffect = 0;  // percent
  int m_dpicmEffect = 0;
  int m_heEffect = 0;
  int m_nuclearEffect = 0;
  int m_chemicalEffect = 0;
  std::string m_helpPicture;  // JPEG or GIF in the data folder
  float m_nbcDetectFactor = 1.0f;
  int m_bosFlags = 0;
  int m_reserved = 0;  // stored and read back only
};

// Rank of a vehicle type in hierarchies and counts: recon 4, anti-tank 2,
// attack 3, a plain dismount 1, else 0.
int VehicleSortRank(int bosFlags);
// The words of the set BOS bits: "attack and recon", "attack, artillery,and recon".
std::string DescribeBosFlags(int bosFlags);
