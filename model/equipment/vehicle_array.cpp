/*
 * Reads and writes a list of vehicle types with the ammunition list it owns, and checks the names
 * and references the vehicles hold. Loading fills a temporary list and moves its contents over
 * only after the read succeeds, so a failed load leaves this list as it was. The checks for sounds
 * and pieces put a heading into the report, then pass the same string to each vehicle's
 * capabilities and to the ammunition list. Empty slots are skipped throughout, because an entry
 * may hold no vehicle.
 */
#include "model/equipment/vehicle_array.h"

#include "common/app_services.h"
#include "model/equipment/equipment_refs.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/list_file.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/weapon_array.h"

QOR_IMPLEMENT_SERIAL(CVehicleArray, CObject, 1)

CVehicleArray::CVehicleArray() : m_ifAmmo(std::make_unique<CIFAmmoArray>()) {}

CVehicleArray::~CVehicleArray() = default;

void CVehicleArray::Serialize(CArchive& ar) {
  CArchive::ClassScope scope(ar, "CVehicleArray");
  // The order of these four steps is the layout of the file; reading and writing share it, so
  // reordering them would make existing lists unreadable.
  SerializeItems(ar);
  m_ifAmmo->Serialize(ar);
  ar.String(m_fileName);
  ar.String(m_weaponListName);
}

bool CVehicleArray::LoadFile(std::string& name) {
  CVehicleArray fresh;
  std::string opened;
  if (!qor::LoadListFile(
          name, "veh", [&fresh](CArchive& ar) { fresh.Serialize(ar); }, opened))
    return false;
  m_items = std::move(fresh.m_items);
  m_ifAmmo = std::move(fresh.m_ifAmmo);
  m_weaponListName = std::move(fresh.m_weaponListName);
  // The name that opened wins over the one stored inside the file, which stays behind in the
  // temporary list.
  m_fileName = opened;
  name = opened;
  return true;
}

bool CVehicleArray::RemoveUndefinedWeapons(const CWeaponArray* weapons) {
  // One of the two lists is enough to go on; with both absent there is nothing to compare the
  // vehicles against.
  if (!weapons && !m_ifAmmo) return false;
  std::string report = "UNDEFINED AMMUNITION AND/OR WEAPONS FOUND IN VEHICLE ARRAY!\r\n\r\n";
  bool changed = false;
  for (const auto& vehicle : m_items) {
    if (!vehicle) continue;
    std::string note;
    if (vehicle->RemoveUndefinedWeapons(weapons, m_ifAmmo.get(), note)) {
      report += "The vehicle, " + vehicle->m_name + ", was modified as follows:\r\n" + note + "\r\n";
      changed = true;
    }
  }
  // The removals have already been made in the vehicles by now, whichever program is running; only
  // the text window depends on the builder.
  if (changed && qor::HasApp() && qor::App().IsBuilder()) qor::App().ShowTextWindow(report);
  return changed;
}

bool CVehicleArray::ReportUndefinedSounds(std::string& report) const {
  report = "UNDEFINED SOUNDS FOUND IN VEHICLE ARRAY!\r\n\r\n";
  bool any = false;
  for (const auto& vehicle : m_items) {
    if (!vehicle) continue;
    const CVehicle& v = *vehicle;
    // The lines name the vehicle, not the sound.
    auto sound = [&](const char* label, const std::string& name) {
      if (qor::ReportSound(report, CSoundManager::kVehicleList, label, name, &v.m_name)) any = true;
    };
    sound("The Destroyed Sound for the vehicle, ", v.m_destroyedSound);
    sound("The Vehicle Sound for the vehicle, ", v.m_vehicleSound);
    // Each check is a statement of its own: joined by ||, an earlier finding would skip the later
    // checks and lose their lines.
    if (v.m_capabilities && v.m_capabilities->ValidateSounds(report)) any = true;
    // The ammunition lines come once for every vehicle, as they always have.
    if (m_ifAmmo && m_ifAmmo->ReportUndefinedSounds(report)) any = true;
  }
  report += "\r\n";
  if (!any) report.clear();
  return any;
}

bool CVehicleArray::ReportUndefinedPieces(std::string& report, const CPieceArray* pieces) const {
  report = "UNDEFINED PIECES FOUND IN VEHICLE ARRAY!\r\n\r\n";
  bool any = false;
  for (const auto& vehicle : m_items) {
    if (!vehicle) continue;
    const CVehicle& v = *vehicle;
    // The lines name the vehicle, not the piece.
    auto piece = [&](const char* label, const std::string& name, bool inLists) {
      if (qor::ReportPiece(report, pieces, label, name, inLists, &v.m_name)) any = true;
    };
    piece("The Destroyed Graphic for the vehicle, ", v.m_destroyedGraphic, false);
    piece("The Hit Graphic for the vehicle, ", v.m_hitGraphic, false);
    piece("The Piece Graphic for the vehicle, ", v.m_pieceGraphic, false);
    // The flag is true here alone, since this field names a piece list rather than a single piece.
    piece("The NATO Piece Graphic for the vehicle, ", v.m_natoPiece, true);
    if (v.m_capabilities && v.m_capabilities->ValidatePieces(report, pieces)) any = true;
    if (m_ifAmmo && m_ifAmmo->ReportUndefinedPieces(report, pieces)) any = true;
  }
  report += "\r\n";
  // The heading was written before the search, so it has to go again when nothing was found.
  if (!any) report.clear();
  return any;
}
