#pragma once

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"

// A damage record of a unit or a turret. The base kind has no fields.
class CDamage : public CObject {
  QOR_DECLARE_SERIAL(CDamage)
 public:
  virtual int GetCode() const { return 0; }
  virtual std::string GetText() const { return {}; }
};

// Damage records, owned; the names are not stored.
class CDamageArray : public CObject, public qor::ObArray<CDamage> {
  QOR_DECLARE_SERIAL(CDamageArray)
 public:
  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  std::vector<std::string> m_names;
};
