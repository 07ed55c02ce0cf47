#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/orders/unit_order.h"

// The names of the two area formations, which use the formation orders with
// their own placement.
namespace qor::area_formation {
inline constexpr const char* kSupportByFire = ".SBF/Defense.";
inline constexpr const char* kPositionArea = ".Position Area.";
bool IsAreaName(const std::string& name);
// ".SBF/Defense." for -99, ".Position Area." for -88, else empty: the list
// positions that stand for the area formations.
std::string GetFormationAreaName(int key);
// The map piece that marks an area formation; empty for other names.
std::string GetAreaFormationPieceName(const std::string& name);
}  // namespace qor::area_formation

class CFormationPlatoonTemplate;
class CHierarchyPlatoon;
class CQorDatabase;
class CUnit;

class CQorGameMap;

namespace qor {
class HolesComponent;
class UnitsComponent;
}  // namespace qor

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
  // Whether (x, y) lies closer than the radius to the centre or to any of
  // the four points `length` away along and across `angle`.
  int HitTest(float x, float y, int kind, float length, float angle) const;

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

  // --- geometry (formation_geometry.cpp) -------------------------------------
  // Appends a place per element of each group by the template's tables
  // (combat first; without combat units the admin ones take the combat
  // tables), in units of the platoon's spacing. Element k of an element
  // list belongs to unit k of the matching unit list. 0 when anything is
  // missing.
  int BuildPlaces(const CFormationPlatoonTemplate* formation, const std::vector<CUnit*>* combatUnits,
                  const std::vector<CUnit*>* adminUnits, const CHierarchyPlatoon* combatElements,
                  const CHierarchyPlatoon* adminElements, const CHierarchyPlatoon* platoon);
  // The largest radius, half width and depth over the combat places (the
  // admin ones when there is no combat place); false when there is none.
  bool GetExtent(float* radius, float* halfWidth, float* depth, bool signedDepth) const;
  // The spread of the places along the heading; a sub-platoon's place
  // counts its own formation's depth, looked up in `node`.
  float GetDepth(bool combatOnly, const CHierarchyPlatoon* node) const;
  // How far ahead of the path's point the formation is centred while it
  // moves: half the first leg, at most twice the combat depth.
  float GetLeadDistance(const CHierarchyPlatoon* platoon) const;
  bool IsAreaFormation() const { return qor::area_formation::IsAreaName(m_formationName); }
  // How far an area formation looks for dug and support-by-fire positions:
  // 10 spacings in the deployment phase, else as far as the slowest
  // vehicle goes in 83 seconds; three times that for a company.
  static float GetAreaSearchRadius(CHierarchyPlatoon* platoon, qor::UnitsComponent* units, CQorDatabase* db);
  // Turns the places by the heading about the reference point, their y
  // first taken relative to `centreY`; the leader's place sets the offset.
  void TurnPlaces(float heading, float centreY);
  // The places of an area formation around (x, y), in turn for each unit:
  // the nearest free dug position of its kind facing the heading, else a
  // matching slot of the nearest support-by-fire area, else a computed one:
  // in a line across the heading alternating left and right (".SBF/Defense.",
  // between the positions taken once some were, the admin group one spacing
  // back), or on a ring around the point (".Position Area.", a quarter ring
  // for fire-direction centres without guns). The side's holes and the
  // map's areas are only read. 0 when a list or the node is missing.
  int BuildAreaPlaces(float x, float y, float heading, const std::vector<CUnit*>* combatUnits,
                      const std::vector<CUnit*>* adminUnits, const CHierarchyPlatoon* combatElements,
                      const CHierarchyPlatoon* adminElements, CHierarchyPlatoon* platoon,
                      qor::HolesComponent* holes, CQorDatabase* db, qor::UnitsComponent* units,
                      CQorGameMap* map);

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
