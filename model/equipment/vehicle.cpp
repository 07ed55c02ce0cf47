/*
 * Implements a vehicle as its own fields plus three owned lists: weapons, kill percentages and
 * capabilities. Questions about movement, sights, weapons and graphics combine the vehicle's own
 * data with what the capability list answers, and that list passes them down into turrets.
 * GetMoverClass reduces the capabilities to one movement class, which the terrain, movement and
 * position queries hand on. Two free functions turn the vehicle's category flags into a sort rank
 * and into words.
 */
#include "model/equipment/vehicle.h"

#include <algorithm>

#include "model/battlefield/game_map.h"
#include "model/equipment/ground_mobility.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_turret.h"

QOR_IMPLEMENT_SERIAL(CVehicle, CObject, 1)

CVehicle::CVehicle()
    : m_weapons(std::make_unique<CVehicleWeaponArray>()),
      m_capabilities(std::make_unique<CVehicleCapArray>()),
      m_killPercentages(std::make_unique<CKillPercentageArray>()) {}

CVehicle::~CVehicle() = default;

void CVehicle::Serialize(CArchive& ar) {
  // The calls below fix the layout of a vehicle record, so their order and widths must stay as
  // they are for stored data to load. Even m_reserved takes up a place.
  CArchive::ClassScope scope(ar, "CVehicle");
  // The three lists come first, each as its plain object array.
  m_killPercentages->Serialize(ar);
  m_weapons->Serialize(ar);
  m_capabilities->Serialize(ar);
  ar.Float(m_speed);
  ar.Float(m_sprintSpeed);
  ar.Float(m_reverseSpeed);
  ar.Short(m_turnSpeed);
  ar.Short(m_turnRadius);
  ar.Short(m_viewRange);
  ar.String(m_name);
  ar.Short(m_timeToMove);
  ar.Float(m_height);
  ar.Float(m_width);
  ar.Float(m_length);
  ar.Short(m_weight);
  ar.Flag(m_towed);
  ar.Short(m_timeToEnterDefilade);
  ar.String(m_natoPiece);
  ar.String(m_pieceGraphic);
  ar.String(m_hitGraphic);
  ar.String(m_destroyedGraphic);
  ar.String(m_vehicleSound);
  ar.String(m_destroyedSound);
  ar.Short(m_targetValue);
  ar.Short(m_threatValue);
  ar.Short(m_protectionValue);
  ar.Short(m_pgmEffect);
  ar.Short(m_dpicmEffect);
  ar.Short(m_heEffect);
  ar.Short(m_nuclearEffect);
  ar.Short(m_chemicalEffect);
  ar.String(m_helpPicture);
  ar.Float(m_nbcDetectFactor);
  ar.Short(m_bosFlags);
  ar.Short(m_reserved);
}

// Gives null when the list is missing. Callers can pass the result straight to dynamic_cast, which
// turns null into null.
CVehicleCapability* CVehicle::FindCapability(int typeBit) const {
  return m_capabilities ? m_capabilities->Find(typeBit) : nullptr;
}

// Adds the height of the turret that the lookup returns and of no other, so a turret nested inside
// it does not count. A body of 2.5 with a turret of 0.5 gives 3.0.
float CVehicle::GetTotalHeight() const {
  float height = m_height;
  if (m_capabilities && (m_capabilities->GetTypeBits() & qor::vcap::kTurret)) {
    if (auto* turret = dynamic_cast<CVCapTurret*>(FindCapability(qor::vcap::kTurret)))
      height += turret->m_height;
  }
  return height;
}

// The best sight decides, not the sum: 40 from the capabilities and 60 from the weapons gives 60.
int CVehicle::GetNightSightPercent(bool infrared) const {
  const int caps = m_capabilities ? m_capabilities->GetNightSightPercent(infrared) : 0;
  const int weapons = m_weapons ? m_weapons->GetMaxSightPercent(infrared) : 0;
  return std::max(caps, weapons);
}

// The tests run by priority: fixed wing, rotary wing, dismount, then plain ground for a vehicle
// that is not amphibious. The bits include those nested in turrets. Only amphibious vehicles get
// past the ground test, and their class is built from water flags. Zero means that the list or the
// amphibious object could not be found.
int CVehicle::GetMoverClass() const {
  if (!m_capabilities) return 0;
  const int bits = m_capabilities->GetAllTypeBits();
  if (bits & qor::vcap::kFixedWing) return qor::mover::kFixedWing;
  if (bits & qor::vcap::kRotaryWing) return qor::mover::kRotaryWing;
  if (bits & qor::vcap::kDismount) return qor::mover::kDismount;
  if (!(bits & qor::vcap::kAmphibious)) return qor::mover::kGround;
  auto* amphibious = dynamic_cast<CVCapAmphibious*>(FindCapability(qor::vcap::kAmphibious));
  if (!amphibious) return 0;
  int mover = amphibious->m_waterOnly ? qor::mover::kWaterborne : 0;
  // Shallow is tested first, so both restrictions count as shallow.
  if (amphibious->m_shallowWaterOnly) {
    mover += qor::mover::kShallowWater;
  } else if (amphibious->m_deepWaterOnly) {
    mover += qor::mover::kDeepWater;
  } else {
    // No restriction means both depths. An amphibious vehicle with all three flags clear therefore
    // gets the shallow and deep bits without the waterborne one.
    mover += qor::mover::kShallowWater | qor::mover::kDeepWater;
  }
  return mover;
}

// Related munitions share one effect value, such as HE and HERAP. Callers must be ready for -99,
// which means that the munition has no effect value here.
int CVehicle::GetMunitionVulnerability(int munition) const {
  switch (munition) {
    case qor::kMunitionHE:
    case qor::kMunitionHERAP: return m_heEffect;
    case qor::kMunitionDPICM:
    case qor::kMunitionBBDPICM: return m_dpicmEffect;
    case qor::kMunitionChemical: return m_chemicalEffect;
    case qor::kMunitionNuclear: return m_nuclearEffect;
    case qor::kMunitionPGM: return m_pgmEffect;
    default: return -99;
  }
}

// One matching bit is enough, and a mask of zero or less matches every vehicle. The result is to
// be read as zero or nonzero, because the last line returns the matching bits and not 1.
int CVehicle::HasBosFlags(int mask) const {
  if (mask <= 0) return 1;
  if (mask & (qor::bos::kWaterOnly | qor::bos::kDeepWater | qor::bos::kShallowWater)) {
    if (auto* a = dynamic_cast<CVCapAmphibious*>(FindCapability(qor::vcap::kAmphibious))) {
      if ((mask & qor::bos::kWaterOnly) && a->m_waterOnly) return 1;
      // A depth counts as usable if the vehicle is limited to it or is not limited to the other
      // one. With neither restriction set, both depth tests succeed.
      if ((mask & qor::bos::kDeepWater) && (a->m_deepWaterOnly || !a->m_shallowWaterOnly)) return 1;
      if ((mask & qor::bos::kShallowWater) && (a->m_shallowWaterOnly || !a->m_deepWaterOnly)) return 1;
    }
  }
  return mask & m_bosFlags;
}

// Answers false, meaning passable, for aircraft and whenever the area, the map or its terrain data
// is missing. The terrain type is looked up only after these checks.
bool CVehicle::IsTerrainImpassable(CTerrain* area, CQorGameMap* map) const {
  if (!m_capabilities || (m_capabilities->GetTypeBits() & qor::vcap::kAircraft)) return false;
  if (!area || !map) return false;
  if (!qor::HasLoadedTerrain(map)) return false;
  return m_capabilities->IsTerrainImpassable(qor::TerrainTypeOf(map, area), GetMoverClass());
}

float CVehicle::GetMovementFactor(float x1, float y1, float x2, float y2, CQorGameMap* map, float* speed,
                                  int* blocked, CTerrain** area) const {
  *speed = -99.0f;
  *blocked = 0;
  *area = nullptr;
  // The outputs have been reset by now, so a vehicle without a capability list returns a neutral
  // factor with no speed override, no block and no area.
  if (!m_capabilities) return 1.0f;
  return m_capabilities->GetMovementFactor(x1, y1, x2, y2, map, GetMoverClass(), speed, blocked, area);
}

bool CVehicle::IsPositionOpen(float x, float y, CQorGameMap* map) const {
  // Without a map nothing blocks; obstacles are not asked here.
  return !map || map->IsPositionBlocked(x, y, nullptr, GetMoverClass(), 0, -99) == 0;
}

bool CVehicle::CarriedUnitsCanFire() const {
  auto* carrier = dynamic_cast<CVCapVehicleCarrier*>(FindCapability(qor::vcap::kVehicleCarrier));
  return carrier && (carrier->m_carrierFlags & CVCapVehicleCarrier::kExternalContainer);
}

// An empty answer from the capabilities falls back to the generic wording, so the result is never
// empty.
std::string CVehicle::GetUnidentifiedName() const {
  std::string name = m_capabilities ? m_capabilities->GetUnidentifiedName() : std::string();
  return name.empty() ? "Unidentified vehicle" : name;
}

// The vehicle's own weapons go in before those of its capabilities. Turrets add theirs through the
// same CollectWeapons call.
qor::VehicleWeaponRefs CVehicle::GetAllWeapons(CQorDatabase* db) const {
  qor::VehicleWeaponRefs all;
  if (m_weapons) m_weapons->AppendSortedByPenetration(&all, db);
  if (m_capabilities) m_capabilities->CollectWeapons(&all, db);
  return all;
}

void CVehicle::CollectPieceNames(std::vector<std::string>* names) const {
  qor::AddPieceName(names, m_destroyedGraphic);
  qor::AddPieceName(names, m_pieceGraphic);
  if (m_capabilities) m_capabilities->CollectPieceNames(names);
}

void CVehicle::CollectSoundNames(std::vector<std::string>* names) const {
  qor::AddPieceName(names, m_vehicleSound);
  qor::AddPieceName(names, m_destroyedSound);
  if (m_capabilities) m_capabilities->CollectSoundNames(names);
}

void CVehicle::DrawWeaponRanges(float x, float y, CQorDatabase* db, qor::RangeRingView* view) const {
  if (m_weapons) m_weapons->DrawRanges(x, y, db, view);
  if (m_capabilities) m_capabilities->DrawWeaponRanges(x, y, db, view);
}

bool CVehicle::RemoveUndefinedWeapons(const CWeaponArray* weapons, const CIFAmmoArray* ifAmmo,
                                      std::string& note) {
  // Cleared before the early return, so a caller never sees text left from a previous run.
  note.clear();
  if ((!weapons && !ifAmmo) || !m_weapons || !m_capabilities) return false;
  bool changed = false;
  // Without a weapon list the vehicle's weapons and kill table are left alone, but the
  // capabilities are still checked against the indirect fire ammunition.
  if (weapons) {
    if (m_weapons->RemoveUndefined(weapons, note)) changed = true;
    if (m_killPercentages && m_killPercentages->TrimToWeaponCount(weapons, note)) changed = true;
  }
  if (m_capabilities->ValidateAmmunition(weapons, ifAmmo, note)) changed = true;
  return changed;
}

// The first match wins, so the order of tests matters and does not follow the rank numbers.
// Anti-tank with attack gives 2, not 3, and recon with either gives 4. Dismount is compared for
// equality: with another flag added, such as artillery, the rank falls to 0.
int VehicleSortRank(int bosFlags) {
  if (bosFlags & qor::bos::kRecon) return 4;
  if (bosFlags & qor::bos::kAntiTank) return 2;
  if (bosFlags & qor::bos::kAttack) return 3;
  if (bosFlags == qor::bos::kDismount) return 1;
  return 0;
}

std::string DescribeBosFlags(int bosFlags) {
  // Bit i selects word i, so the order of this table is tied to the flag values, and its size to
  // the loop limit below. Higher bits are ignored.
  static const char* const kWords[14] = {"attack",
                                         "artillery",
                                         "anti-tank",
                                         "dismount",
                                         "intel collection",
                                         "recon",
                                         "air defense",
                                         "fixed wing aircraft",
                                         "rotary wing aircraft",
                                         "troop carriers",
                                         "engineer",
                                         "Service Support",
                                         "C2",
                                         "observer"};
  std::string text;
  int words = 0;
  for (int i = 0; i < 14; ++i) {
    if (!(bosFlags & (1 << i))) continue;
    if (words++ > 0) text += ", ";
    text += kWords[i];
  }
  // One word needs no joining and no flags give an empty string. Flags 33, bits 0 and 5, first
  // give "attack, recon" and then "attack and recon"; the search finds the right comma because no
  // word contains one.
  if (words == 2) {
    text.replace(text.find(", "), 2, " and ");
  } else if (words >= 3) {
    // "and" goes right after the last comma, with no space before it.
    text.insert(text.rfind(',') + 1, "and");
  }
  return text;
}
