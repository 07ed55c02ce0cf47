/*
 * Keeps the stored side of a gun's state: the rounds it carries, its queue of fire missions and
 * the timers of the round in preparation. Ammunition is deep-copied from the vehicle record, used
 * up in play and refilled entry by entry from a supplier's stock. Starting a game replaces the
 * queue and clears the timers but leaves the rounds alone; the check against the vehicle record is
 * what reloads them. Serializing handles queue, timers and ammunition in that fixed order.
 */
#include "model/units/ucap_indirect_fire.h"

#include <algorithm>

#include "common/app_services.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "model/equipment/qor_database.h"
#include "model/units/unit_menu.h"

QOR_IMPLEMENT_SERIAL(CUCapIndirectFire, CUnitCapability, 1)
QOR_IMPLEMENT_SERIAL(CUCapMovingIndirectFire, CUCapIndirectFire, 1)

namespace qor {

// Each entry is cloned, so firing from the copy leaves the source's counts alone. Null entries are
// dropped, which moves later entries to lower positions.
AmmoEntryList CopyAmmoEntries(const AmmoEntryList& entries) {
  AmmoEntryList copy;
  for (const auto& e : entries) {
    if (e) copy.push_back(std::make_unique<AmmoEntry>(*e));
  }
  return copy;
}

bool TopUpAmmo(AmmoEntryList& own, const AmmoEntryList& full, AmmoEntryList& stock) {
  // Entries are paired by position, so lists of different lengths are refused before any round
  // moves.
  if (own.size() != full.size()) return false;
  bool taken = false;
  for (size_t i = 0; i < own.size(); ++i) {
    AmmoEntry* mine = own[i].get();
    const AmmoEntry* whole = full[i].get();
    if (mine == nullptr || whole == nullptr || mine->index != whole->index) continue;
    for (auto& from : stock) {
      if (!from || from->index != mine->index || from->number <= 0) continue;
      // The need is worked out again for each stock entry, since an earlier one may have filled
      // part of it. With 25 of 40 rounds and stocks of 10 and 20, the first gives 10, the second 5
      // and keeps 15.
      const int need = whole->number - mine->number;
      if (need <= 0) continue;
      const int take = std::min(need, from->number);
      mine->number += take;
      from->number -= take;
      taken = true;
    }
  }
  return taken;
}

}  // namespace qor

CUCapIndirectFire::CUCapIndirectFire()
    : m_missions(std::make_unique<CFireMissionArray>()), m_marker(std::make_unique<CSprite>()) {}

CUCapIndirectFire::CUCapIndirectFire(const CVCapIndirectFire* vcap) : CUCapIndirectFire() {
  if (vcap) m_ammunition = qor::CopyAmmoEntries(vcap->m_ifAmmo);
}

CUCapIndirectFire::~CUCapIndirectFire() = default;

void CUCapIndirectFire::Serialize(CArchive& ar) {
  ar.SerializeInline(*m_missions);
  // Seventeen 16-bit fields, read in place when they lie in the buffer.
  ar.FixedFields(34, [this](auto& fields) {
    // The order here is the stored layout, with flag 3 ahead of flag 2 at the end; moving a line
    // would misread existing data.
    fields.Flag(m_cycle.traversing);
    fields.Short(m_cycle.traverseSeconds);
    fields.Flag(m_cycle.computing);
    fields.Short(m_cycle.computeSeconds);
    fields.Flag(m_cycle.firing);
    fields.Short(m_cycle.fireSeconds);
    fields.Flag(m_cycle.ready);
    fields.Short(m_cycle.readyPasses);
    fields.Flag(m_reservedFlag1);
    fields.Short(m_reserved1);
    fields.Short(m_reserved2);
    fields.Short(m_reserved3);
    fields.Flag(m_unloading);
    fields.Short(m_reserved4);
    fields.Short(m_reserved5);
    fields.Flag(m_reservedFlag3);
    fields.Flag(m_reservedFlag2);
  });
  qor::SerializeAmmoEntries(ar, m_ammunition);
}

void CUCapIndirectFire::AddMenuCommands(qor::UnitMenu* menu) {
  if (qor::UnitMenu* actions = menu ? menu->GetSubMenu(qor::unit_menu::kActions) : nullptr) {
    actions->AppendItem("&Fire Mission", 33019);
  }
}

bool CUCapIndirectFire::LoadPieceGraphics(CVehicleCapability* vcap, CQorDatabase* db, CVehicle* vehicle) {
  // Read before the reset destroys the old sprite, so a reload keeps its scale.
  const float scale = m_marker ? m_marker->m_scale : 1.0f;
  m_marker.reset();
  m_markerLoaded = false;
  if (!vcap || !db || !db->GetWeaponList() || !db->GetVehicleList() || !db->GetPieceList()) return false;
  // The cast is unchecked: the caller must pass an indirect fire record.
  const std::string& flash = static_cast<CVCapIndirectFire*>(vcap)->m_muzzleFlashPieceNames[0];
  m_marker = qor::MakeNamedPieceSprite(*db->GetPieceList(), flash);
  if (!m_marker) return false;
  m_marker->m_scale = scale;
  m_markerLoaded = true;
  return true;
}

void CUCapIndirectFire::ClearState() {
  m_cycle.Reset();
  m_unloading = 0;
  m_reservedFlag1 = m_reservedFlag2 = m_reservedFlag3 = 0;
  m_reserved1 = m_reserved2 = m_reserved3 = 0;
  m_reserved4 = m_reserved5 = -99;
}

void CUCapIndirectFire::InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) {
  m_missions = std::make_unique<CFireMissionArray>();
  ClearState();
}

int CUCapIndirectFire::CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap,
                                                     CQorDatabase* db, std::string& report) {
  if (!vehicle || !vcap || !db) return 0;
  const auto& load = static_cast<CVCapIndirectFire*>(vcap)->m_ifAmmo;
  // Set-up takes the vehicle's full load; in play a matching list keeps what
  // was fired.
  if (qor::App().IsDeploymentPhase() || load.size() != m_ammunition.size()) {
    m_ammunition = qor::CopyAmmoEntries(load);
  }
  return 0;
}

int CUCapIndirectFire::GetAmmoCount(int position) {
  // A position of -1, the "not found" result of a search, counts as no rounds.
  if (position < 0 || position >= static_cast<int>(m_ammunition.size())) return 0;
  const auto& e = m_ammunition[static_cast<size_t>(position)];
  return e ? e->number : 0;
}

// Clears the four flags that IsIdle tests, while `ready` and `readyPasses` stay as they are,
// unlike in ClearState.
void CUCapIndirectFire::ResetPreparation() {
  m_cycle.traversing = false;
  m_cycle.traverseSeconds = 0;
  m_cycle.computing = false;
  m_cycle.computeSeconds = 0;
  m_cycle.firing = false;
  m_cycle.fireSeconds = 0;
  m_unloading = 0;
}
