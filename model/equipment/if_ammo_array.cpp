#include "model/equipment/if_ammo_array.h"

#include "model/equipment/equipment_refs.h"

QOR_IMPLEMENT_SERIAL(CIFAmmoArray, CObject, 1)

bool CIFAmmoArray::ReportUndefinedSounds(std::string& report) const {
  bool found = false;
  for (const auto& ammo : m_items) {
    if (ammo && ammo->ReportUndefinedSound(report)) found = true;
  }
  return found;
}

bool CIFAmmoArray::ReportUndefinedPieces(std::string& report, const CPieceArray* pieces) const {
  std::string text = "UNDEFINED PIECES FOUND IN INDIRECT FIRE AMMO ARRAY!\r\n\r\n";
  bool found = false;
  for (const auto& ammo : m_items) {
    if (!ammo || ammo->m_burstGraphic.empty()) continue;
    if (qor::IsPieceCellDefined(pieces, ammo->m_burstGraphic)) continue;
    text += "The burstGraphic for the ammunition, " + ammo->GetDisplayName() + ", is undefined\r\n";
    found = true;
  }
  if (!found) return false;
  report += text + "\r\n";
  return true;
}
