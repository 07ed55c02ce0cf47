/*
 * Implements a turret as a node in a tree of capabilities. Most methods handle the turret's own
 * weapons, kill table or piece and then pass the same request to the nested list, whose entries
 * may be turrets too. Results are joined on the way back: bits by OR, sight percentages by
 * maximum, and change flags by whether something was reported.
 */
#include "model/equipment/vcap_turret.h"

#include <algorithm>

#include "model/equipment/equipment_refs.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vehicle_weapon.h"

QOR_IMPLEMENT_SERIAL(CVCapTurret, CVehicleCapability, 1)

CVCapTurret::CVCapTurret()
    : m_turretWeapons(std::make_unique<CVehicleWeaponArray>()),
      m_killTable(std::make_unique<CKillPercentageArray>()),
      m_capabilities(std::make_unique<CVehicleCapArray>()) {}

// Defined here because the header only forward-declares the weapon and kill table types, and
// unique_ptr needs them complete to delete them.
CVCapTurret::~CVCapTurret() = default;

void CVCapTurret::Serialize(CArchive& ar) {
  // The scope object must outlive the calls below, so it is a named local.
  CArchive::ClassScope scope(ar, "CVCapTurret");
  // The three containers come first, each inline without a class record.
  m_turretWeapons->Serialize(ar);
  m_killTable->Serialize(ar);
  m_capabilities->Serialize(ar);
  ar.Short(m_turnSpeed);
  ar.Short(m_rightLimit);
  ar.Short(m_leftLimit);
  ar.Float(m_height);
  ar.Float(m_width);
  ar.Float(m_length);
  ar.String(m_pieceName);
  ar.Flag(m_viewDirection);
}

void CVCapTurret::CollectWeapons(qor::VehicleWeaponRefs* list, CQorDatabase* db) {
  m_turretWeapons->AppendSortedByPenetration(list, db);
  m_capabilities->CollectWeapons(list, db);
}

void CVCapTurret::DrawWeaponRanges(float x, float y, CQorDatabase* db, qor::RangeRingView* view) {
  m_turretWeapons->DrawRanges(x, y, db, view);
  m_capabilities->DrawWeaponRanges(x, y, db, view);
}

CVehicleCapability* CVCapTurret::FindNested(int typeBit) { return m_capabilities->Find(typeBit); }

// A turret always reports its own bit plus those of its descendants, so an amphibious capability
// inside a turret still counts.
int CVCapTurret::GetAllTypeBits() const { return qor::vcap::kTurret | m_capabilities->GetAllTypeBits(); }

int CVCapTurret::GetNightSightPercent(bool infrared) {
  return std::max(m_capabilities->GetNightSightPercent(infrared),
                  m_turretWeapons->GetMaxSightPercent(infrared));
}

void CVCapTurret::CollectPieceNames(std::vector<std::string>* names) {
  qor::AddPieceName(names, m_pieceName);
  m_capabilities->CollectPieceNames(names);
}

bool CVCapTurret::ValidatePieces(std::string& report, const CPieceArray* pieces) {
  bool any = qor::ReportPiece(report, pieces, "The Turret Piece Graphic, ", m_pieceName);
  // The nested list is asked also when the turret's own piece was missing.
  if (m_capabilities->ValidatePieces(report, pieces)) any = true;
  return any;
}

bool CVCapTurret::ValidateSounds(std::string& report) { return m_capabilities->ValidateSounds(report); }

bool CVCapTurret::ValidateAmmunition(const CWeaponArray* weapons, const CIFAmmoArray* ifAmmo,
                                     std::string& report) {
  // Each check has its own if instead of being joined by ||, which would stop at the first change
  // and leave the later lists unprocessed.
  bool any = false;
  if (weapons && m_turretWeapons->RemoveUndefined(weapons, report)) any = true;
  if (m_killTable->TrimToWeaponCount(weapons, report)) any = true;
  if (m_capabilities->ValidateAmmunition(weapons, ifAmmo, report)) any = true;
  return any;
}
