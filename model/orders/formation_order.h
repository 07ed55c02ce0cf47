#pragma once

#include <memory>
#include <string>

#include "common/archive.h"
#include "common/object.h"
#include "model/orders/unit_order.h"

// The names of the two area formations, which use the formation orders with
// their own placement.
namespace qor::area_formation {
inline constexpr const char* kSupportByFire = ".SBF/Defense.";
inline constexpr const char* kPositionArea = ".Position Area.";
bool IsAreaName(const std::string& name);
}  // namespace qor::area_formation

// One place of a formation: where the element (or sub-platoon) of that name
// stands relative to the formation's reference point.
class CUOrdPlatoonFormationPlace : public CObject {
  QOR_DECLARE_SERIAL(CUOrdPlatoonFormationPlace)
 public:
  CUOrdPlatoonFormationPlace() = default;
  // The platoon place's fields (a company place's own are not copied).
  CUOrdPlatoonFormationPlace(const CUOrdPlatoonFormationPlace& src) = default;
  ~CUOrdPlatoonFormationPlace() override;

  // u16 admin, x, y, facing, element name, u16 leader.
  void Serialize(CArchive& ar) override;
  virtual int IsCompanyPlace() const { return 0; }

  int m_leader = 0;
  int m_admin = 0;
  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_facing = 0.0f;  // radians, relative to the formation heading
  std::string m_elementName;
};

// A sub-platoon's place in a company formation, with its own formation's size.
class CUOrdCompanyFormationPlace : public CUOrdPlatoonFormationPlace {
  QOR_DECLARE_SERIAL(CUOrdCompanyFormationPlace)
 public:
  CUOrdCompanyFormationPlace() = default;
  ~CUOrdCompanyFormationPlace() override;

  // The platoon place, then sub-formation name, radius, half width, depth.
  void Serialize(CArchive& ar) override;
  int IsCompanyPlace() const override { return 1; }

  std::string m_subFormationName;
  float m_radius = 0.0f;
  float m_halfWidth = 0.0f;
  float m_depth = 0.0f;
  int m_line = 0;  // not stored
};

// A platoon's formation: the places of its elements and the leader's offset.
class CUOrdPlatoonFormation : public CUnitOrder {
  QOR_DECLARE_SERIAL(CUOrdPlatoonFormation)
 public:
  CUOrdPlatoonFormation() = default;
  explicit CUOrdPlatoonFormation(std::string name) : m_formationName(std::move(name)) {}
  // Conditions, name, offset and every place as a platoon place.
  CUOrdPlatoonFormation(const CUOrdPlatoonFormation& src);
  ~CUOrdPlatoonFormation() override;

  // Conditions, places, name, offset x, offset y.
  void Serialize(CArchive& ar) override;
  std::string StatusText(int value1, int value2) const override { return m_formationName; }
  int TypeMask() const override { return qor::order_type::kPlatoonFormation; }
  std::string TypeName() const override { return "Platoon Formation"; }

  void GetOffset(float* x, float* y) const {
    *x = m_offsetX;
    *y = m_offsetY;
  }
  // The first place of the leader; null when none.
  CUOrdPlatoonFormationPlace* GetLeaderPlace() const;

  float m_offsetY = 0.0f;
  float m_offsetX = 0.0f;
  std::string m_formationName;
  qor::ObArray<CUOrdPlatoonFormationPlace> m_places;
};

// A company's formation: places of its own elements and of its sub-platoons.
class CUOrdCompanyFormation : public CUOrdPlatoonFormation {
  QOR_DECLARE_SERIAL(CUOrdCompanyFormation)
 public:
  CUOrdCompanyFormation() = default;
  explicit CUOrdCompanyFormation(std::string name) : CUOrdPlatoonFormation(std::move(name)) {}
  CUOrdCompanyFormation(const CUOrdCompanyFormation& src) = default;
  ~CUOrdCompanyFormation() override;

  int TypeMask() const override { return qor::order_type::kCompanyFormation; }
  std::string TypeName() const override { return "Company Formation"; }
};
