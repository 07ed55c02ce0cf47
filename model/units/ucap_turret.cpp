/*
 * Sets up, saves, resets and checks a turret, and hands calls on to the capabilities nested in it.
 * Both constructors here create the weapon list and the nested list, and the methods use them
 * without testing for null. The aim is held in a heading, a three-part unit reference and an
 * offset from the hull, where -99 stands for none; InitForGame puts all of them back to their
 * starting state. The marker exists only after LoadPieceGraphics has succeeded, and SetMarkerScale
 * does nothing before that.
 */
#include "model/units/ucap_turret.h"

#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"
#include "model/units/unit_menu.h"

QOR_IMPLEMENT_SERIAL(CUCapTurret, CUnitCapability, 1)

CUCapTurret::CUCapTurret()
    : m_weapons(std::make_unique<CUnitWeaponArray>()), m_capabilities(std::make_unique<CUnitCapArray>()) {}

// Either pointer may be null: the list constructors are then given null in its place.
CUCapTurret::CUCapTurret(CVCapTurret* vcap, CQorDatabase* db)
    : m_weapons(std::make_unique<CUnitWeaponArray>(vcap ? vcap->m_turretWeapons.get() : nullptr,
                                                   db ? db->GetWeaponList() : nullptr)),
      m_capabilities(std::make_unique<CUnitCapArray>(vcap ? vcap->m_capabilities.get() : nullptr, db)) {}

CUCapTurret::~CUCapTurret() = default;

void CUCapTurret::Serialize(CArchive& ar) {
  ar.SerializeInline(*m_weapons);
  ar.SerializeInline(*m_capabilities);
  ar.SerializeInline(m_damage);
  // Two floats of 4 bytes and four shorts of 2 make the 16 declared here, so a field added or
  // widened must change that number too.
  ar.FixedFields(16, [this](auto& fields) {
    fields.Float(m_heading);
    fields.Short(m_aimUnitIndex);
    fields.Short(m_aimUnitArrayIndex);
    fields.Short(m_aimSide);
    fields.Short(m_reserved);
    fields.Float(m_offset);
  });
}

void CUCapTurret::AddMenuCommands(qor::UnitMenu* menu) {
  // Every nested member adds its own: the list's once-only carrier rule
  // and "Actions" handling are the unit's, not the turret's.
  for (const auto& c : *m_capabilities) {
    if (c) c->AddMenuCommands(menu);
  }
}

bool CUCapTurret::LoadPieceGraphics(CVehicleCapability* vcap, CQorDatabase* db, CVehicle* vehicle) {
  // Read before the reset below, so that a reload keeps the scale set earlier; a first load starts
  // at 1.0.
  const float scale = m_marker ? m_marker->m_scale : 1.0f;
  // Dropped before the checks: a failed load leaves no marker rather than the old one.
  m_marker.reset();
  m_markerLoaded = false;
  if (!vcap || !db || !db->GetWeaponList() || !db->GetVehicleList() || !db->GetPieceList()) return false;
  // The cast is not checked at run time, so vcap has to be a turret's.
  m_marker = qor::MakeNamedPieceSprite(*db->GetPieceList(), static_cast<CVCapTurret*>(vcap)->m_pieceName);
  if (!m_marker) return false;
  m_marker->m_scale = scale;
  m_markerLoaded = true;
  // The nested markers may fail; the turret's own is there.
  m_capabilities->LoadPieceGraphics(vehicle, db, true);
  return true;
}

void CUCapTurret::SetMarkerScale(float scale) {
  // Without the turret's own marker the nested ones keep their scale as well.
  if (!m_marker) return;
  m_marker->m_scale = scale;
  m_capabilities->SetMarkerScale(scale);
}

void CUCapTurret::ListWeapons(std::vector<std::string>* lines, CVehicle* vehicle, CQorDatabase* db) {
  m_capabilities->ListWeapons(lines, vehicle, db);
  m_weapons->AppendWeaponLines(lines, vehicle, db, 1);
}

int CUCapTurret::CollectWeapons(int vehicleIndex, qor::UnitWeaponRefs* list, CQorDatabase* db, int depth) {
  m_capabilities->CollectWeapons(vehicleIndex, list, db, depth);
  m_weapons->CollectForFire(vehicleIndex, list, db, depth);
  // Counts the whole list, including entries that were in it before this call.
  return list ? static_cast<int>(list->size()) : 0;
}

bool CUCapTurret::CanExecute(int command, int vehicleIndex, CQorDatabase* db) {
  return m_capabilities->CanExecute(command, vehicleIndex, db, true);
}

void CUCapTurret::InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) {
  m_heading = heading;
  // SetHeadingAndSector follows the hull only while m_aimUnitIndex is -99.
  m_aimUnitIndex = m_aimUnitArrayIndex = m_aimSide = -99;
  m_reserved = 0;
  m_offset = -99.0f;
  m_damage = CDamageArray();
  m_weapons->ResetForGame();
  m_capabilities->InitForGame(heading, db, map);
}

bool CUCapTurret::SetSide(int side) {
  m_capabilities->SetSide(side);
  return true;
}

void CUCapTurret::RenumberUnitRefs(int ownSide, int side, int arrayIndex, int removedIndex) {
  // When the reference cannot be kept, all three parts are cleared together, so that no half-valid
  // reference is left.
  if (!qor::RenumberUnitRef(side, arrayIndex, removedIndex, m_aimUnitIndex, m_aimUnitArrayIndex, m_aimSide)) {
    m_aimUnitIndex = m_aimUnitArrayIndex = m_aimSide = -99;
  }
  m_capabilities->RenumberUnitRefs(ownSide, side, arrayIndex, removedIndex);
}

void CUCapTurret::SyncWeapons(CVehicle* vehicle, CQorDatabase* db) { m_weapons->MatchTurret(vehicle, db); }

int CUCapTurret::CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap, CQorDatabase* db,
                                               std::string& report) {
  auto* turret = static_cast<CVCapTurret*>(vcap);
  // The nested check comes first; if it reports a mismatch, the turret's weapons are left as they
  // were.
  if (m_capabilities->CheckAgainstVehicle(vehicle, turret ? turret->m_capabilities.get() : nullptr, db,
                                          report) != 0) {
    return 1;
  }
  SyncWeapons(vehicle, db);
  return 0;
}
