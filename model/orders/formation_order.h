#pragma once

#include <functional>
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

class CFormationCompanyTemplate;
class CFormationPlatoonTemplate;
class CHierarchyCompany;
class CHierarchyPlatoon;
class CQorDatabase;
class CUnit;
class CUOrdAIOrderData;
class CUOrdAIOrderDataArray;

class CQorGameMap;

namespace qor {
class HolesComponent;
class MapObstacles;
class UnitsComponent;
struct OrderServices;

// A node's units sorted for a formation into an admin and a combat group
// (combat: vehicles with a sort rank), each with the elements naming them:
// element k of an element list belongs to unit k of its unit list. The
// element lists hold copies; the units are the units component's.
struct FormationLists {
  FormationLists();
  ~FormationLists();
  std::vector<CUnit*> adminUnits;
  std::vector<CUnit*> combatUnits;
  std::unique_ptr<CHierarchyPlatoon> adminElements;   // never null
  std::unique_ptr<CHierarchyPlatoon> combatElements;  // never null
};

// The lists a company collects from its sub-platoons while it lays them
// out, one entry per sub-platoon place of each group, in place order; an
// entry is null for a sub-platoon that could not be laid out.
struct SubPlatoonLists {
  std::vector<std::unique_ptr<FormationLists>> combat;
  std::vector<std::unique_ptr<FormationLists>> admin;
};

// Sorts the usable elements of the node (its own, not its sub-platoons')
// whose units are available into `out`, keeping child order. False
// without units component or database.
bool SortFormationLists(const CHierarchyPlatoon* node, UnitsComponent* units, CQorDatabase* db,
                        FormationLists* out);
// A company's sub-platoons split into combat (a non-zero mean sort rank)
// and admin ones, each by mean rank, then mean protection, highest first.
void SortSubPlatoons(const CHierarchyCompany* company, UnitsComponent* units, CQorDatabase* db,
                     std::vector<CHierarchyPlatoon*>* combat, std::vector<CHierarchyPlatoon*>* admin);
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
  // The builder: a template name of the formation's kind chosen as its name.
  bool Edit(CQorDoc* document) override;
  void AppendText(std::string& text) const override;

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

  // --- placement (formation_placement.cpp) ------------------------------------
  // The mean y of the places, a sub-platoon's place of a company weighted
  // by its unit count; admin places naming no sub-platoon do not count. 0
  // when nothing counts.
  float GetWeightedCentreY(const CHierarchyPlatoon* node, qor::UnitsComponent* units, CQorDatabase* db) const;
  // The template laid out around its weighted centre: the extent with
  // signed depth. 0 when anything is missing.
  int MeasureTemplate(const std::vector<CUnit*>* adminUnits, const std::vector<CUnit*>* combatUnits,
                      const CHierarchyPlatoon* adminElements, const CHierarchyPlatoon* combatElements,
                      CHierarchyPlatoon* platoon, qor::UnitsComponent* units,
                      const CFormationPlatoonTemplate* formation, CQorDatabase* db, float* radius,
                      float* halfWidth, float* depth);
  // The template's places with the given leader offset, nothing moved;
  // true when there are places.
  bool BuildPlacesKeepingOffset(const std::vector<CUnit*>* adminUnits, const std::vector<CUnit*>* combatUnits,
                                const CHierarchyPlatoon* adminElements,
                                const CHierarchyPlatoon* combatElements, float offsetX, float offsetY,
                                CHierarchyPlatoon* platoon, const CFormationPlatoonTemplate* formation);
  // Lays the template out at the reference point (the given one, else the
  // mean position, else the leader's or a first unit's plus the offset),
  // ahead by the lead distance while moving, and gives every unit its path
  // to its place; march speed on, sprint off, and do not emplace on for a
  // moving node. 0 when anything is missing or no point or place results.
  int PlaceFromTemplate(const std::vector<CUnit*>* adminUnits, const std::vector<CUnit*>* combatUnits,
                        const CHierarchyPlatoon* adminElements, const CHierarchyPlatoon* combatElements,
                        float offsetX, float offsetY, CHierarchyPlatoon* platoon,
                        const CFormationPlatoonTemplate* formation, const qor::OrderServices& services,
                        bool useMeanPosition, float x, float y, float heading);
  // Turns the places about (x, y) by the heading and sends each unit to its
  // place (at once in the deployment phase) and on along the node's next
  // two path nodes, around what blocks it; the node stops or waits for its
  // conditional starts.
  void PlaceUnits(float x, float y, float heading, float centreY, const CHierarchyPlatoon* combatElements,
                  const CHierarchyPlatoon* adminElements, const std::vector<CUnit*>* adminUnits,
                  const std::vector<CUnit*>* combatUnits, CHierarchyPlatoon* platoon,
                  const qor::OrderServices& services);
  // The area formation at (x, y) (the node's position when not both are
  // above 0) facing the heading: its places, then every unit sent there;
  // march speed and sprint off. 0 when anything is missing.
  int PlaceArea(const std::vector<CUnit*>* adminUnits, const std::vector<CUnit*>* combatUnits,
                const CHierarchyPlatoon* adminElements, const CHierarchyPlatoon* combatElements,
                CHierarchyPlatoon* platoon, const qor::OrderServices& services, float x, float y,
                float heading);
  // Every unit to its absolute place, stopping there facing the place's
  // facing; the node's path stays at its position and stops.
  void PlaceAreaUnits(float x, float y, float heading, const CHierarchyPlatoon* combatElements,
                      const CHierarchyPlatoon* adminElements, const std::vector<CUnit*>* adminUnits,
                      const std::vector<CUnit*>* combatUnits, CHierarchyPlatoon* platoon,
                      const qor::OrderServices& services);

  // --- AI scripts (formation_placement.cpp) -------------------------------------
  // The node (or each platoon, for a company formation each company, of a
  // hierarchy array) takes the formation through its formation command; a
  // template name its doctrine and size do not list is emptied first. 0
  // without node, units component or templates, or for a node of another size.
  int Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target, CHierarchyPlatoon* issuer,
            const qor::OrderServices& services) override;
  // A Formation datum (not an ORP one) names the formation. 0 without node.
  int ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                  const qor::OrderServices& services) override;

  float m_offsetY = 0.0f;
  float m_offsetX = 0.0f;
  std::string m_formationName;
  qor::ObArray<CUOrdPlatoonFormationPlace> m_places;

 protected:
  // After its units were sent off the node waits for its conditional starts
  // while its path leads on from an open first node, else it stops there.
  static void StopOrAwaitStarts(CHierarchyPlatoon* node, qor::UnitsComponent* units);
  // The heading given, else the node's, else north.
  static float HeadingFor(const CHierarchyPlatoon* node, float heading, qor::UnitsComponent* units);
  // March speed on, sprint off, and do not emplace on unless the node stops.
  static void SetTemplateStandingOrders(CHierarchyPlatoon* node, const qor::OrderServices& services);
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

  // --- company placement (company_formation.cpp) -------------------------------
  // The sub-platoons' places, strung along the template's lines by the size
  // of each one's measured template (the combat platoons on the combat
  // lines; without them the admin ones). Nothing is moved.
  int BuildCompanyPlaces(const CFormationCompanyTemplate* formation,
                         const std::vector<CHierarchyPlatoon*>* combatPlatoons,
                         const std::vector<CHierarchyPlatoon*>* adminPlatoons, qor::SubPlatoonLists* lists,
                         qor::UnitsComponent* units, CHierarchyCompany* company, CQorDatabase* db);
  // The same, each sub-platoon first taking its formation from its slot's
  // template (kept in place) and handing back its lists.
  int BuildCompanyPlacesApplied(const CFormationCompanyTemplate* formation,
                                const std::vector<CHierarchyPlatoon*>* combatPlatoons,
                                const std::vector<CHierarchyPlatoon*>* adminPlatoons,
                                qor::SubPlatoonLists* lists, CHierarchyCompany* company,
                                const qor::OrderServices& services, int value);
  // The company's elements and sub-platoons laid out and sent to their places.
  int PlaceCompanyFromTemplate(const std::vector<CUnit*>* adminUnits, const std::vector<CUnit*>* combatUnits,
                               const CHierarchyPlatoon* adminElements,
                               const CHierarchyPlatoon* combatElements,
                               const std::vector<CHierarchyPlatoon*>* adminPlatoons,
                               const std::vector<CHierarchyPlatoon*>* combatPlatoons, float offsetX,
                               float offsetY, CHierarchyCompany* company,
                               const CFormationCompanyTemplate* formation, const qor::OrderServices& services,
                               bool useMeanPosition, int value, float x, float y, float heading);
  // The company template's extent around its weighted centre.
  int MeasureCompanyTemplate(const std::vector<CUnit*>* adminUnits, const std::vector<CUnit*>* combatUnits,
                             const CHierarchyPlatoon* adminElements, const CHierarchyPlatoon* combatElements,
                             const std::vector<CHierarchyPlatoon*>* adminPlatoons,
                             const std::vector<CHierarchyPlatoon*>* combatPlatoons,
                             CHierarchyCompany* company, qor::UnitsComponent* units,
                             const CFormationCompanyTemplate* formation, CQorDatabase* db, float* radius,
                             float* halfWidth, float* depth);
  // Each sub-platoon takes the company's path moved to its place and sends
  // its units to their places there; then the company stops or waits.
  void PlaceSubPlatoons(float x, float y, float heading, qor::SubPlatoonLists* lists,
                        CHierarchyCompany* company, const qor::OrderServices& services);

 protected:
  // Strings the sub-platoons' places along the lines, each measured by
  // `measure` (sub-platoon, slot formation, group; radius, half width,
  // depth out; false when it cannot be measured). Places whose slot names
  // no line are not made, and then not measured.
  int StringSubPlatoons(const CFormationCompanyTemplate* formation,
                        const std::vector<CHierarchyPlatoon*>* combatPlatoons,
                        const std::vector<CHierarchyPlatoon*>* adminPlatoons, CHierarchyCompany* company,
                        const std::function<bool(CHierarchyPlatoon*, const std::string&, int admin, float*,
                                                 float*, float*)>& measure);
};
