#pragma once

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"

// The base of every order a platoon, company, force or unit holds. Its kinds
// and their stored forms are registered with the order classes; until a kind
// is registered, a stored order of it reads as an unknown class.
class CUnitOrder : public CObject {
  QOR_DECLARE_DYNAMIC(CUnitOrder)
 public:
  CUnitOrder() = default;
  ~CUnitOrder() override;

  // The order's kind as one bit (0x4000 toggle, 0x8000 platoon formation,
  // 0x10000 company formation, 0x20000 conditional start, 0x80000 AI order,
  // 0x1000000 mount, 0x40000000 suppress, ...), tested against masks.
  virtual int GetTypeMask() const = 0;
};

// An owned list of orders in the order they were added.
class CUnitOrderArray : public CObject, public qor::ObArray<CUnitOrder> {
  QOR_DECLARE_SERIAL(CUnitOrderArray)
 public:
  CUnitOrderArray();
  CUnitOrderArray(const CUnitOrderArray&) = delete;
  CUnitOrderArray& operator=(const CUnitOrderArray&) = delete;
  ~CUnitOrderArray() override;

  // The plain object array; the type names and the file name are not stored.
  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // The 16 order type names, the same for every list.
  static const std::vector<std::string>& TypeNames();

  // The type masks of all orders ORed.
  int GetCombinedTypeMask() const;
  // The first order whose type mask is exactly the AI order's; null when none.
  CUnitOrder* FindAIOrder() const;

  std::string m_sopFileName;  // the ".sop" last loaded into the list
};
