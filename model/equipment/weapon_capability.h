#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "model/equipment/if_ammo_capability.h"

class CQorDatabase;
class CPieceArray;

// A weapon's special attribute. The kinds answer with one type bit each.
class CWeaponCapability : public CObject {
  QOR_DECLARE_SERIAL(CWeaponCapability)
 public:
  CWeaponCapability() = default;

  // The attribute's line in a weapon page's attribute list; empty here.
  virtual std::string GetIndexLink(const CQorDatabase* database) const { return {}; }
  // The attribute's section of the weapon page; empty here.
  virtual std::string GetPageHtml(const CQorDatabase* database) const { return {}; }
  // Appends lines for undefined pieces; no kind names a piece.
  virtual bool ValidatePieces(std::string& report, const CPieceArray* pieces) const { return false; }
  virtual int GetTypeBit() const { return 0; }
  virtual std::string GetName() const { return {}; }
  // The builder's editor of the attribute's values: true when the user
  // confirmed and the values were written. The plain attribute has none.
  virtual bool Edit() { return true; }
};

// A round that flies for a while before it strikes.
class CWCapTimeOfFlight : public CWeaponCapability {
  QOR_DECLARE_SERIAL(CWCapTimeOfFlight)
 public:
  static constexpr int kTypeBit = 1;
  void Serialize(CArchive& ar) override;
  std::string GetIndexLink(const CQorDatabase* database) const override;
  std::string GetPageHtml(const CQorDatabase* database) const override;
  int GetTypeBit() const override { return kTypeBit; }
  std::string GetName() const override { return "Discreet Time Of Flight"; }
  bool Edit() override;

  int m_speed = 1;  // m/s
  bool m_seeking = false;
  int m_roundLength = 1;
  int m_red = 0;  // round colour, 0..255 each
  int m_green = 0;
  int m_blue = 0;
};

class CWCapMinRange : public CWeaponCapability {
  QOR_DECLARE_SERIAL(CWCapMinRange)
 public:
  static constexpr int kTypeBit = 2;
  void Serialize(CArchive& ar) override;
  std::string GetIndexLink(const CQorDatabase* database) const override;
  std::string GetPageHtml(const CQorDatabase* database) const override;
  int GetTypeBit() const override { return kTypeBit; }
  std::string GetName() const override { return "Minimum Range"; }
  bool Edit() override;

  int m_minRange = 0;  // map units
};

// Air defence: hit-probability bonuses against aircraft.
class CWCapADA : public CWeaponCapability {
  QOR_DECLARE_SERIAL(CWCapADA)
 public:
  static constexpr int kTypeBit = 4;
  void Serialize(CArchive& ar) override;
  std::string GetIndexLink(const CQorDatabase* database) const override;
  std::string GetPageHtml(const CQorDatabase* database) const override;
  int GetTypeBit() const override { return kTypeBit; }
  std::string GetName() const override { return "ADA"; }
  bool Edit() override;

  int m_rotaryWingBonus = 0;
  int m_fixedWingBonus = 0;
};

// A weapon whose rounds burst like artillery.
class CWCapBurstRadius : public CWeaponCapability {
  QOR_DECLARE_SERIAL(CWCapBurstRadius)
 public:
  static constexpr int kTypeBit = 8;
  void Serialize(CArchive& ar) override;
  std::string GetIndexLink(const CQorDatabase* database) const override;
  std::string GetPageHtml(const CQorDatabase* database) const override;
  int GetTypeBit() const override { return kTypeBit; }
  std::string GetName() const override { return "Burst Radius"; }
  bool Edit() override;

  std::string m_impactSound;
  std::string m_burstGraphic;
  int m_blastRadius = 0;     // map units
  float m_lethality = 0.0f;  // fraction of a 155 mm round
  int m_munitionType = 0;    // one munition bit
  CIFAmmoCapArray m_ammoCaps;
};

// A weapon's attributes, owned; stored as the plain object array.
class CWeaponCapArray : public CObject, public qor::ObArray<CWeaponCapability> {
  QOR_DECLARE_SERIAL(CWeaponCapArray)
 public:
  CWeaponCapArray();
  // A deep copy: each attribute copied as its own kind.
  CWeaponCapArray(const CWeaponCapArray& other);
  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // Every attribute is asked; true when any added a line.
  bool ValidatePieces(std::string& report, const CPieceArray* pieces) const;
  // The OR of every attribute's type bit.
  int GetTypeBits() const;
  // The attributes' lines of a page's attribute list, or the None block.
  std::string BuildIndexLinks(const CQorDatabase* database) const;
  // The attributes' sections of a page.
  std::string BuildPages(const CQorDatabase* database) const;

  // The kinds the builder offers, in this order; not stored.
  const std::vector<std::string>& GetKindNames() const;

  // --- the builder's attribute commands --------------------------------------
  // Offers the kinds the weapon lacks, makes the chosen one and edits it;
  // true when one was appended.
  bool AddAttribute();
  // The editor of the attribute of that display name's kind.
  bool EditAttribute(const std::string& name);
  // Asks, then removes the attribute of that display name; true when removed.
  bool DeleteAttribute(const std::string& name);
  // Index of the first attribute whose display name is exactly `name`; -99
  // when none.
  int FindAttribute(const std::string& name) const;
  // The type bit of a display name (1, 2, 4, 8); 0 for any other text.
  int GetAttributeType(const std::string& name) const;
  // Empties `names`, then the display name of every attribute in order.
  void GetAttributeNames(std::vector<std::string>* names) const;
  // A new attribute of that type bit with its default values; null for 0.
  static std::unique_ptr<CWeaponCapability> MakeAttribute(int typeBit);
};
