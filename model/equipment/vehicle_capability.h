#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"

class CQorDatabase;
class CQorGameMap;
class CTerrain;
class CTerrainType;
class CVehicleWeapon;
class CWeaponArray;
class CIFAmmoArray;
class CPieceArray;

namespace qor {
class RangeRingView;
// The weapons of a vehicle collected for a page or a unit: the records
// themselves, owned by their vehicle, never by this list.
using VehicleWeaponRefs = std::vector<CVehicleWeapon*>;
}  // namespace qor

// Type bits of the capability kinds; single bits, so that the OR of a list's
// bits tells which kinds a vehicle has.
namespace qor::vcap {
constexpr int kTurret = 0x1;
constexpr int kDismount = 0x2;
constexpr int kPersonnelCarrier = 0x4;
constexpr int kIndirectFire = 0x8;
constexpr int kEmplace = 0x10;
constexpr int kBreacher = 0x20;
constexpr int kEngineer = 0x40;
constexpr int kObserver = 0x80;
constexpr int kFDC = 0x100;
constexpr int kDFAmmoCarrier = 0x200;
constexpr int kIFAmmoCarrier = 0x400;
constexpr int kSmoker = 0x800;
constexpr int kFixedWing = 0x1000;
constexpr int kRotaryWing = 0x2000;
constexpr int kMineLayer = 0x4000;
constexpr int kAmphibious = 0x8000;
constexpr int kVehicleCarrier = 0x10000;
constexpr int kLimitedMobility = 0x20000;
constexpr int kMovingIndirectFire = 0x40000;
constexpr int kRadar = 0x80000;
constexpr int kDismountRadar = 0x100000;
constexpr int kWaterRadar = 0x200000;
constexpr int kCounterfireRadar = 0x400000;
constexpr int kAirRadar = 0x800000;
constexpr int kRadarDetector = 0x1000000;
constexpr int kAircraft = kFixedWing | kRotaryWing;
}  // namespace qor::vcap

// What a vehicle type can do besides moving and shooting its chassis weapons.
// A stored object of this class itself is a capability without a type that
// answers every query with the base behaviour.
class CVehicleCapability : public CObject, public qor::FromSmallObjectPool {
  QOR_DECLARE_SERIAL(CVehicleCapability)
 public:
  CVehicleCapability() = default;
  void Serialize(CArchive& ar) override {}

  // The capability's line in a vehicle page's attribute list, by its kind;
  // empty for a capability without a kind.
  virtual std::string GetIndexLink(CQorDatabase* db);
  // The capability's section of a vehicle page; empty here.
  virtual std::string GetPageHtml(CQorDatabase* db) { return {}; }
  virtual std::string GetUnidentifiedName() { return {}; }
  virtual void CollectWeapons(qor::VehicleWeaponRefs* list, CQorDatabase* db) {}
  virtual void DrawWeaponRanges(float x, float y, CQorDatabase* db, qor::RangeRingView* view) {}
  virtual CVehicleCapability* FindNested(int typeBit) { return nullptr; }
  virtual int GetTypeBit() const { return 0; }
  virtual int GetAllTypeBits() const { return GetTypeBit(); }
  virtual float GetVolume() { return 0.0f; }
  virtual int GetNightSightPercent(bool infrared) { return 0; }
  virtual bool IsTerrainImpassable(CTerrainType* type, int typeBits);
  virtual float GetMovementFactor(float x1, float y1, float x2, float y2, int typeBits, CQorGameMap* map,
                                  float factor, float* speed, int* blocked, CTerrain** area) {
    return -99.0f;
  }
  virtual void CollectPieceNames(std::vector<std::string>* names) {}
  virtual bool ValidatePieces(std::string& report, const CPieceArray* pieces) { return false; }
  virtual std::string GetName() const { return {}; }
  virtual bool ValidateSounds(std::string& report) { return false; }
  // Adds the sound names the capability plays (each once, none empty).
  virtual void CollectSoundNames(std::vector<std::string>* names) {}
  virtual bool ValidateAmmunition(const CWeaponArray* weapons, const CIFAmmoArray* ifAmmo,
                                  std::string& report) {
    return false;
  }

  // --- the builder's operations; the game never calls them ---------------
  // Opens the kind's editor through the application; true when the user
  // confirmed and the fields were written back. A capability without an
  // editor (none, Dismount) answers true at once.
  virtual bool Edit(const std::vector<std::string>* weaponNames, CQorDatabase* db);
  // The weapon (IF ammunition) at that index left its list; later ones
  // moved down by one.
  virtual void OnWeaponDeleted(int weaponIndex) {}
  virtual void OnIFAmmoDeleted(int ammoIndex) {}
  // Weapons were appended to the weapon list.
  virtual void OnWeaponsAdded(const CWeaponArray* weapons) {}
  // The capability's rows of a kill-percentage exchange file (aspect 0..4).
  virtual std::string DescribeKillPercentages(int aspect) { return {}; }
  virtual bool ImportKillPercentages(std::istream& in, int aspect) { return true; }
};

// A vehicle's (or a turret's) capabilities, in the order the builder added
// them; that order is the order of every forwarding operation and of the unit
// capabilities built from the list. Null elements are skipped everywhere.
class CVehicleCapArray : public CObject,
                         public qor::ObArray<CVehicleCapability, qor::PooledElements<CVehicleCapability>>,
                         public qor::FromSmallObjectPool {
  QOR_DECLARE_SERIAL(CVehicleCapArray)
 public:
  CVehicleCapArray();
  // A deep copy: every capability copied by its own kind, in order.
  CVehicleCapArray(const CVehicleCapArray& other);
  // The plain object array; the kind names are not stored.
  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // The kinds the builder offers when a capability is added.
  const std::vector<std::string>& KindNames() const;

  int DrawWeaponRanges(float x, float y, CQorDatabase* db, qor::RangeRingView* view);
  int GetNightSightPercent(bool infrared);
  std::string GetUnidentifiedName();
  void CollectWeapons(qor::VehicleWeaponRefs* list, CQorDatabase* db);
  bool IsTerrainImpassable(CTerrainType* type, int moverClass);
  float GetMovementFactor(float x1, float y1, float x2, float y2, CQorGameMap* map, int moverClass,
                          float* speed, int* blocked, CTerrain** area);
  void CollectPieceNames(std::vector<std::string>* names);
  bool ValidatePieces(std::string& report, const CPieceArray* pieces);
  bool ValidateSounds(std::string& report);
  void CollectSoundNames(std::vector<std::string>* names);
  bool ValidateAmmunition(const CWeaponArray* weapons, const CIFAmmoArray* ifAmmo, std::string& report);

  // The elements' lines of a vehicle page's attribute list, or the None block.
  std::string BuildIndexLinks(CQorDatabase* db);
  // The elements' sections of a vehicle page, joined.
  std::string BuildPages(CQorDatabase* db);

  // OR of the elements' own bits, and of their bits with nested ones.
  int GetTypeBits() const;
  int GetAllTypeBits() const;
  // The first capability of that bit: an element of that bit, or the first
  // that one of the elements finds nested in it.
  CVehicleCapability* Find(int typeBit) const;

  // --- the builder's attribute list -------------------------------------
  // Lets the user pick a kind the list lacks, edits it and appends it;
  // `killEntries` is the entry count of the owner's kill list.
  bool AddAttribute(const std::vector<std::string>* weaponNames, CQorDatabase* db, int killEntries);
  bool EditAttribute(const std::string& name, const std::vector<std::string>* weaponNames, CQorDatabase* db);
  // Asks, then deletes the top-level capability of that name.
  bool DeleteAttribute(const std::string& name);
  // Index of the first capability shown by that name; -99 when none.
  int FindAttribute(const std::string& name) const;
  // The type bit of a shown name; 0 for any other text.
  static int GetAttributeType(const std::string& name);
  void GetAttributeNames(std::vector<std::string>* names) const;
  // The kinds AddAttribute offers: those of the kind-name table the list's
  // top level lacks, in the table's order.
  std::vector<std::string> GetMissingKindNames() const;
  void OnWeaponDeleted(int weaponIndex);
  void OnIFAmmoDeleted(int ammoIndex);
  void OnWeaponsAdded(const CWeaponArray* weapons);
  std::string DescribeKillPercentages(int aspect);
  bool ImportKillPercentages(std::istream& in, int aspect);
};

namespace qor {
// A copy of a capability made by its own kind's copy constructor; a plain
// capability for a type bit that is none of the kinds.
std::unique_ptr<CVehicleCapability> CopyVehicleCapability(const CVehicleCapability& source);
// Whether the builder has a dialog for the kind of that type bit.
bool HasCapabilityEditor(int typeBit);
// Adds a name when it is not empty and not yet in the list (exact comparison).
void AddPieceName(std::vector<std::string>* names, const std::string& name);
}  // namespace qor
