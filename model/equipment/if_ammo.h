#pragma once

#include <string>

#include "common/archive.h"
#include "model/equipment/if_ammo_capability.h"

class CPieceArray;
class CQorDatabase;

// Munition type bits: a round holds exactly one. Vehicle vulnerabilities and
// burst-radius weapons use the same values.
namespace qor {
constexpr int kMunitionHE = 0x1;
constexpr int kMunitionHERAP = 0x2;
constexpr int kMunitionDPICM = 0x4;
constexpr int kMunitionBBDPICM = 0x8;
constexpr int kMunitionSmoke = 0x10;
constexpr int kMunitionChemical = 0x20;
constexpr int kMunitionNuclear = 0x40;
constexpr int kMunitionIllum = 0x80;
constexpr int kMunitionFASCAM = 0x100;
constexpr int kMunitionPGM = 0x200;

// The text of a single munition bit; empty for none or several.
std::string MunitionText(int munitionType);
}  // namespace qor

// One artillery or mortar round type.
class CIFAmmo : public CObject {
  QOR_DECLARE_SERIAL(CIFAmmo)
 public:
  CIFAmmo() = default;
  // A deep copy: the effects are copied too.
  CIFAmmo(const CIFAmmo& other);
  void Serialize(CArchive& ar) override;

  // The builder's Indirect Fire Ammunition Data dialog over the round; true
  // on OK with every value written back, false with the round unchanged.
  bool Edit(CQorDatabase* database);

  // name + " (" + caliber name + ")": shown in lists, and the page name.
  std::string GetDisplayName() const;
  std::string GetMunitionText() const { return qor::MunitionText(m_munitionType); }
  // The precision-guidance footprint: -99 and false without that effect.
  bool GetPGMFootprint(int& footprint) const;
  // Appends a line when the impact sound is not among the application's
  // artillery sounds; true then.
  bool ReportUndefinedSound(std::string& report) const;
  // Writes the round's reference page; its line of the index page, empty
  // when the template does not load.
  std::string BuildPage(CQorDatabase* db) const;

  std::string m_name;
  std::string m_caliberName;
  std::string m_impactSound;   // an artillery sound
  std::string m_burstGraphic;  // a piece list holding the burst animation
  int m_range = 0;             // map units
  int m_blastRadius = 0;       // map units
  float m_lethality = 0.0f;    // fraction of a 155 mm round
  int m_munitionType = 0;      // one munition bit
  CIFAmmoCapArray m_capabilities;
};
