/*
 * Collects the undefined sounds and burst graphics of all the rounds into a report, skipping empty
 * slots.
 */
#include "model/equipment/if_ammo_array.h"

#include "model/equipment/equipment_refs.h"

QOR_IMPLEMENT_SERIAL(CIFAmmoArray, CObject, 1)

bool CIFAmmoArray::ReportUndefinedSounds(std::string& report) const {
  bool found = false;
  for (const auto& ammo : m_items) {
    // No early return, so one report lists the undefined sound of every round.
    if (ammo && ammo->ReportUndefinedSound(report)) found = true;
  }
  return found;
}

bool CIFAmmoArray::ReportUndefinedPieces(std::string& report, const CPieceArray* pieces) const {
  // Built apart from the report, so the heading is dropped when nothing is undefined.
  std::string text = "UNDEFINED PIECES FOUND IN INDIRECT FIRE AMMO ARRAY!\r\n\r\n";
  bool found = false;
  for (const auto& ammo : m_items) {
    if (!ammo) continue;
    const std::string shown = ammo->GetDisplayName();
    if (qor::ReportPiece(text, pieces, "The burstGraphic for the ammunition, ", ammo->m_burstGraphic, true,
                         &shown)) {
      found = true;
    }
  }
  if (!found) return false;
  report += text + "\r\n";
  return true;
}
