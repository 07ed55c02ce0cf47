/*
 * Stores one indirect-fire round, names its munition bit, looks up its guidance footprint and
 * reports its impact sound when undefined.
 */
#include "model/equipment/if_ammo.h"

#include "common/geometry.h"
#include "model/equipment/equipment_refs.h"
#include "model/equipment/sound_manager.h"

QOR_IMPLEMENT_SERIAL(CIFAmmo, CObject, 1)

namespace qor {

std::string MunitionText(int munitionType) {
  // The cases match whole values, not masks: HE with smoke, 0x11, fits none and gives the empty
  // text, as 0 does.
  switch (munitionType) {
    case kMunitionHE: return "HE";
    case kMunitionHERAP: return "HERAP";
    case kMunitionDPICM: return "DPICM";
    case kMunitionBBDPICM: return "BBDPICM";
    case kMunitionSmoke: return "Smoke";
    case kMunitionChemical: return "Chemical";
    case kMunitionNuclear: return "Nuclear";
    case kMunitionIllum: return "Illum";
    case kMunitionFASCAM: return "FASCAM";
    case kMunitionPGM: return "PGM";
    default: return {};
  }
}

}  // namespace qor

// The effects come first in the record.
void CIFAmmo::Serialize(CArchive& ar) {
  // This sequence is the stored layout, shared by reading and writing; moving a line would misread
  // existing records.
  m_capabilities.Serialize(ar);
  ar.String(m_name);
  ar.String(m_caliberName);
  ar.String(m_impactSound);
  ar.String(m_burstGraphic);
  ar.Short(m_range);
  ar.Short(m_blastRadius);
  ar.Float(m_lethality);
  ar.Short(m_munitionType);
}

std::string CIFAmmo::GetDisplayName() const { return m_name + " (" + m_caliberName + ")"; }

bool CIFAmmo::GetPGMFootprint(int& footprint) const {
  // Set first, so the caller's variable holds kNotSet when false is returned.
  footprint = qor::kNotSet;
  // The downcast rests on type id 16 belonging to CIFCapPGM alone.
  const auto* pgm = static_cast<const CIFCapPGM*>(m_capabilities.FindByType(CIFCapPGM::kTypeId));
  if (pgm == nullptr) return false;
  footprint = pgm->m_footprint;
  return true;
}

bool CIFAmmo::ReportUndefinedSound(std::string& report) const {
  return qor::ReportSound(report, CSoundManager::kArtilleryList, "The Indirect Fire Ammo Splash Sound, ",
                          m_impactSound);
}
