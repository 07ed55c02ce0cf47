#pragma once

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"

// Attributes of terrain areas and terrain types. Only the type attributes of
// kinds 1 (Water) and 2 (Structure) are ever looked up; an area's own list is
// carried and stored but never consulted.
class CTerrainCapability : public CObject {
  QOR_DECLARE_SERIAL(CTerrainCapability)
 public:
  virtual int GetKind() const { return 0; }
  virtual std::string GetName() const { return ""; }
};

class CTerrainTypeCapability : public CObject {
  QOR_DECLARE_SERIAL(CTerrainTypeCapability)
 public:
  virtual int GetKind() const { return 0; }
  // The builder's editing of the attribute's values: true when accepted.
  // Attributes without values accept at once.
  virtual bool Edit() { return true; }
  virtual std::string GetName() const { return ""; }
};

// Water: shallow when the type's move factor is at least 0, deep otherwise.
class CTTCapWater : public CTerrainTypeCapability {
  QOR_DECLARE_SERIAL(CTTCapWater)
 public:
  static constexpr int kKind = 1;
  int GetKind() const override { return kKind; }
  std::string GetName() const override { return "Water"; }
};

// Buildings that units of given classes may enter, with modifiers per class.
class CTTCapStructure : public CTerrainTypeCapability {
  QOR_DECLARE_SERIAL(CTTCapStructure)
 public:
  static constexpr int kKind = 2;
  // The target-class columns, in stored order.
  enum Column { kDismount = 0, kVehicle = 1, kFixedWing = 2, kRotaryWing = 3, kWaterborne = 4, kColumns = 5 };

  CTTCapStructure() = default;
  // All 30 values.
  CTTCapStructure(const CTTCapStructure& other) = default;
  CTTCapStructure& operator=(const CTTCapStructure& other) = default;

  int GetKind() const override { return kKind; }
  std::string GetName() const override { return "Structure"; }
  // The Structure attribute dialog on the 30 values.
  bool Edit() override;
  void Serialize(CArchive& ar) override;

  // 1 unless the structure accepts one of the class's bits.
  int RefusesClass(int moverClass) const;
  // The modifiers of the first accepted column the class has a bit of (order
  // dismount, fixed wing, rotary wing, waterborne, vehicle); 0 when none.
  // A negative class leaves the floats at -99 and gives the largest altitude
  // bonus.
  int GetModifiers(int moverClass, float* indirect, float* direct, float* size, int* altitude) const;

  bool m_accept[kColumns] = {};
  float m_indirectFire[kColumns] = {};
  float m_directFire[kColumns] = {};
  bool m_canShoot[kColumns] = {};
  float m_size[kColumns] = {};
  int m_altitude[kColumns] = {};  // metres
};

// An area's attribute list.
class CTerrainCapArray : public CObject, public qor::ObArray<CTerrainCapability> {
  QOR_DECLARE_SERIAL(CTerrainCapArray)
 public:
  CTerrainCapArray() = default;
  // One new plain attribute for each of the source's.
  CTerrainCapArray(const CTerrainCapArray& other);

  void Serialize(CArchive& ar) override { SerializeItems(ar); }
};

// A type's attribute list.
class CTerrainTypeCapArray : public CObject, public qor::ObArray<CTerrainTypeCapability> {
  QOR_DECLARE_SERIAL(CTerrainTypeCapArray)
 public:
  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  CTerrainTypeCapArray() = default;
  // A new attribute of the same kind for each of the source's, Structure
  // values copied.
  CTerrainTypeCapArray(const CTerrainTypeCapArray& other);
  CTerrainTypeCapArray& operator=(const CTerrainTypeCapArray& other);

  // The first attribute of that kind, or null.
  CTerrainTypeCapability* FindByKind(int kind) const;
  // The builder's editing from the Terrain Type dialog: true when the list
  // or an attribute changed.
  bool AddAttribute();
  bool EditAttribute(const std::string& name);
  bool DeleteAttribute(const std::string& name);
  // "Water" 1, "Structure" 2, anything else 0.
  static int KindFromName(const std::string& name);
  // The first attribute of that name; -99 when none.
  int FindByName(const std::string& name) const;
  void GetNames(std::vector<std::string>& out) const;
  // The attribute names the builder's editor offers.
  static const std::vector<std::string>& GetAttributeNames();
};
