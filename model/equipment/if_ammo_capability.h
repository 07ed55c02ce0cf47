#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"

class CQorDatabase;

// A special effect of an indirect-fire round. The kinds answer with one type
// id each.
class CIFAmmoCapability : public CObject {
  QOR_DECLARE_SERIAL(CIFAmmoCapability)
 public:
  CIFAmmoCapability() = default;

  virtual int GetTypeId() const { return 0; }
  // The effect's line in the ammunition page's attribute list; empty here.
  virtual std::string GetIndexLink(const CQorDatabase* database) const { return {}; }
  // The effect's section of the ammunition page; empty here.
  virtual std::string GetPageHtml(const CQorDatabase* database) const { return {}; }
  virtual std::string GetName() const { return {}; }
  virtual int GetFlag() const { return 1; }
  // The builder's editor of the effect's values: true when the user
  // confirmed and the values were written. The plain effect has none.
  virtual bool Edit() { return false; }
};

class CIFCapSmoke : public CIFAmmoCapability {
  QOR_DECLARE_SERIAL(CIFCapSmoke)
 public:
  static constexpr int kTypeId = 1;
  void Serialize(CArchive& ar) override;
  std::string GetIndexLink(const CQorDatabase* database) const override;
  std::string GetPageHtml(const CQorDatabase* database) const override;
  int GetTypeId() const override { return kTypeId; }
  std::string GetName() const override { return "Smoke"; }
  bool Edit() override;

  float m_radius = 0.0f;  // map units
  int m_duration = 0;     // the cloud's time to live, seconds
  int m_percentIR = 0;    // infra-red opacity, percent
};

// Scatterable mines.
class CIFCapFASCAM : public CIFAmmoCapability {
  QOR_DECLARE_SERIAL(CIFCapFASCAM)
 public:
  static constexpr int kTypeId = 2;
  void Serialize(CArchive& ar) override;
  std::string GetIndexLink(const CQorDatabase* database) const override;
  std::string GetPageHtml(const CQorDatabase* database) const override;
  int GetTypeId() const override { return kTypeId; }
  std::string GetName() const override { return "FASCAM"; }
  bool Edit() override;

  int m_length = 0;   // map units
  int m_width = 0;    // map units
  int m_density = 0;  // percent per round
  bool m_limitedDuration = false;
  int m_duration = 0;  // seconds
};

// Illumination: a smoke cloud that lights.
class CIFCapIllum : public CIFCapSmoke {
  QOR_DECLARE_SERIAL(CIFCapIllum)
 public:
  static constexpr int kTypeId = 4;
  std::string GetIndexLink(const CQorDatabase* database) const override;
  std::string GetPageHtml(const CQorDatabase* database) const override;
  int GetTypeId() const override { return kTypeId; }
  std::string GetName() const override { return "Illum"; }
  bool Edit() override;
};

class CIFCapChem : public CIFAmmoCapability {
  QOR_DECLARE_SERIAL(CIFCapChem)
 public:
  static constexpr int kTypeId = 8;
  void Serialize(CArchive& ar) override;
  std::string GetIndexLink(const CQorDatabase* database) const override;
  std::string GetPageHtml(const CQorDatabase* database) const override;
  int GetTypeId() const override { return kTypeId; }
  std::string GetName() const override { return "Chem"; }
  bool Edit() override;

  int m_radius = 0;    // map units
  int m_density = 0;   // tenths of a percent per round
  int m_duration = 0;  // seconds
};

// Precision guidance.
class CIFCapPGM : public CIFAmmoCapability {
  QOR_DECLARE_SERIAL(CIFCapPGM)
 public:
  static constexpr int kTypeId = 16;
  void Serialize(CArchive& ar) override;
  std::string GetIndexLink(const CQorDatabase* database) const override;
  std::string GetPageHtml(const CQorDatabase* database) const override;
  int GetTypeId() const override { return kTypeId; }
  std::string GetName() const override { return "Precision Guided Munition"; }
  bool Edit() override;

  int m_footprint = 0;  // map units
  int m_laserTime = 0;  // seconds
  int m_maxAngle = 0;   // mils; negative means none
};

// A round's effects, owned; stored as the plain object array.
class CIFAmmoCapArray : public CObject, public qor::ObArray<CIFAmmoCapability> {
  QOR_DECLARE_SERIAL(CIFAmmoCapArray)
 public:
  CIFAmmoCapArray();
  // A deep copy: each effect copied as its own kind.
  CIFAmmoCapArray(const CIFAmmoCapArray& other);
  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // The first effect of that type id, null when none.
  CIFAmmoCapability* FindByType(int typeId) const;
  // The effects' lines of a page's attribute list, or the None block.
  std::string BuildIndexLinks(const CQorDatabase* database) const;
  // The effects' sections of a page.
  std::string BuildPages(const CQorDatabase* database) const;

  // The kinds the builder offers, in this order; not stored.
  const std::vector<std::string>& GetKindNames() const;

  // --- the builder's effect commands -----------------------------------------
  // Offers the kinds the round lacks, makes the chosen one and edits it;
  // true when one was appended.
  bool AddAttribute();
  // The editor of the effect of that display name's kind.
  bool EditAttribute(const std::string& name);
  // Asks, then removes the effect of that display name; true when removed.
  bool DeleteAttribute(const std::string& name);
  // Index of the first effect whose display name is exactly `name`; -99
  // when none.
  int FindAttribute(const std::string& name) const;
  // The type id of a display name (1, 2, 4, 8, 16); 0 for any other text.
  int GetAttributeType(const std::string& name) const;
  // Empties `names`, then the display name of every effect in order.
  void GetAttributeNames(std::vector<std::string>* names) const;
  // A new effect of that type id with its default values; null for others.
  static std::unique_ptr<CIFAmmoCapability> MakeAttribute(int typeId);
};
