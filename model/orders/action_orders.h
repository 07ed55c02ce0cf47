#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/orders/unit_order.h"

class CHierarchyArray;
class CNodeArray;
class CQorDatabase;
class CSprite;
class CUOrdAIOrderDataBreachLane;
class CUOrdAIOrderDataSBFLocation;

// The action orders AI scripts apply through hierarchy orders: their stored
// forms, copies and kinds. What each does when applied or ticked is its own.

// Puts cargo aboard the carriers of a node.
class CUOrdMount : public CUnitOrder {
  QOR_DECLARE_SERIAL(CUOrdMount)
 public:
  CUOrdMount();
  // Groups deep; the dismount force only when the source owns one; no marker.
  CUOrdMount(const CUOrdMount& src);
  ~CUOrdMount() override;

  // Conditions, mount groups, u16 owns-force, the force when owned.
  void Serialize(CArchive& ar) override;
  std::string StatusText(int, int) const override { return "Mount Dismounts"; }
  int TypeMask() const override { return qor::order_type::kMount; }
  std::string TypeName() const override { return "Mount"; }
  void AppendText(std::string& text) const override;
  // The carrier marker at the node (mounting, or dismounting for the
  // dismount order), made and drawn as the AI order's marker.
  void Draw(CHierarchyPlatoon* platoon, const qor::OrderServices& services, float scale, int value1, int skip,
            int value2, int value3) override;
  int Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services) override;
  int Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target, CHierarchyPlatoon* issuer,
            const qor::OrderServices& services) override;
  int ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                  const qor::OrderServices& services) override;
  // Dissolves the group at the index and hands its cargo to other groups;
  // 0 when some cargo finds no group.
  int ReassignMountGroup(int index, CHierarchyPlatoon* platoon, const qor::OrderServices& services);
  // Makes the marker from the database's pieces when missing, else rescales it.
  void UpdateMarker(float scale, CQorDatabase* db);
  // "Carrier Mounting Grey" for the mount, "Carrier Dismounting Grey" else.
  std::string MarkerPieceName() const;

  std::unique_ptr<CHierarchyArray> m_mountGroups;  // never null after construction
  std::unique_ptr<CHierarchyArray> m_dismountForce;
  int m_ownsDismountForce = 0;
  int m_skip = 0;                     // not stored
  std::unique_ptr<CSprite> m_marker;  // run time only, never copied
};

// Makes the troop carriers of a node unload.
class CUOrdDismount : public CUOrdMount {
  QOR_DECLARE_SERIAL(CUOrdDismount)
 public:
  CUOrdDismount();
  CUOrdDismount(const CUOrdDismount& src);
  ~CUOrdDismount() override;

  // The mount's fields, then the node path.
  void Serialize(CArchive& ar) override;
  std::string StatusText(int, int) const override { return "Dismount Mounted Personnel"; }
  int TypeMask() const override { return qor::order_type::kDismount; }
  std::string TypeName() const override { return "Dismount"; }
  void AppendText(std::string& text) const override;
  int Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services) override;
  int Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target, CHierarchyPlatoon* issuer,
            const qor::OrderServices& services) override;
  int ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                  const qor::OrderServices& services) override;

  std::unique_ptr<CNodeArray> m_nodePath;  // never null
};

// Turns a node toward a point, its mission direction or a heading.
class CUOrdOrientDirection : public CUnitOrder {
  QOR_DECLARE_SERIAL(CUOrdOrientDirection)
 public:
  CUOrdOrientDirection() = default;
  CUOrdOrientDirection(float heading, int useMission, float x, float y)
      : m_heading(heading), m_useMissionDirection(useMission), m_x(x), m_y(y) {}
  CUOrdOrientDirection(const CUOrdOrientDirection& src) = default;
  ~CUOrdOrientDirection() override;

  // Conditions, heading, u16 use mission direction, x, y.
  void Serialize(CArchive& ar) override;
  int TypeMask() const override { return qor::order_type::kOrientDirection; }
  std::string TypeName() const override { return "Orient Direction"; }
  // The builder: the direction in mils and the flag, in their dialog.
  bool Edit(CQorDoc* document) override;
  void AppendText(std::string& text) const override;
  int Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services) override;
  int Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target, CHierarchyPlatoon* issuer,
            const qor::OrderServices& services) override;
  int ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                  const qor::OrderServices& services) override;

  float m_heading = -99.0f;  // radians, compass sense
  int m_useMissionDirection = 0;
  float m_x = -99.0f;
  float m_y = -99.0f;
};

// Detaches a node's dismount teams from their elements, or re-attaches them.
class CUOrdDetachUnits : public CUnitOrder {
  QOR_DECLARE_SERIAL(CUOrdDetachUnits)
 public:
  CUOrdDetachUnits() = default;
  CUOrdDetachUnits(const CUOrdDetachUnits& src) = default;
  ~CUOrdDetachUnits() override;

  // Conditions, u16 kind, u16 detach flag.
  void Serialize(CArchive& ar) override;
  int TypeMask() const override { return qor::order_type::kDetachUnits; }
  std::string TypeName() const override { return "Detach Units"; }
  // The builder: always a detach order for unmounted dismounts.
  bool Edit(CQorDoc* document) override;
  void AppendText(std::string& text) const override;
  int Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target, CHierarchyPlatoon* issuer,
            const qor::OrderServices& services) override;
  int ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                  const qor::OrderServices& services) override;

  int m_kind = 0;  // 1 dismount teams
  int m_detach = 0;
  int m_skip = 0;  // not stored
};

// Has named AI order data calculated again for a node.
class CUOrdRecalculateData : public CUnitOrder {
  QOR_DECLARE_SERIAL(CUOrdRecalculateData)
 public:
  CUOrdRecalculateData() = default;
  // The names are gathered when the order runs: a copy starts without.
  CUOrdRecalculateData(const CUOrdRecalculateData& src) : CUnitOrder(src) {}
  ~CUOrdRecalculateData() override;

  int TypeMask() const override { return qor::order_type::kRecalculateData; }
  std::string TypeName() const override { return "Recalculate Data"; }
  void AppendText(std::string& text) const override;
  int Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target, CHierarchyPlatoon* issuer,
            const qor::OrderServices& services) override;
  int ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                  const qor::OrderServices& services) override;

  std::vector<std::string> m_dataNames;  // not stored
};

// Gives a node a path, or places it by a position datum.
class CUOrdAssignPath : public CUnitOrder {
  QOR_DECLARE_SERIAL(CUOrdAssignPath)
 public:
  CUOrdAssignPath();
  // The path and a copy of the datum by its own kind.
  CUOrdAssignPath(const CUOrdAssignPath& src);
  ~CUOrdAssignPath() override;

  // Conditions, then the path.
  void Serialize(CArchive& ar) override;
  int TypeMask() const override { return qor::order_type::kAssignPath; }
  std::string TypeName() const override { return "Assign Path"; }
  void AppendText(std::string& text) const override;
  int Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target, CHierarchyPlatoon* issuer,
            const qor::OrderServices& services) override;
  int ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                  const qor::OrderServices& services) override;

  std::unique_ptr<CNodeArray> m_path;         // never null
  std::unique_ptr<CUOrdAIOrderData> m_datum;  // not stored
};

// Makes a node suppress an area with direct fire. Stores no conditions.
class CUOrdSuppress : public CUnitOrder {
  QOR_DECLARE_SERIAL(CUOrdSuppress)
 public:
  CUOrdSuppress();
  CUOrdSuppress(float x, float y, float radius);
  // The area and, when the source owns one, a copy of its datum.
  CUOrdSuppress(const CUOrdSuppress& src);
  ~CUOrdSuppress() override;

  // x, y, radius, u16 has-datum, the datum's own fields when 1.
  void Serialize(CArchive& ar) override;
  std::string StatusText(int, int) const override { return "Suppress with Direct Fire"; }
  int TypeMask() const override { return qor::order_type::kSuppress; }
  std::string TypeName() const override { return "Suppress"; }
  void AppendText(std::string& text) const override;
  // The suppressed area's outline, for the suppress standing order's view
  // of a platoon (value2) or a company (value3).
  void Draw(CHierarchyPlatoon* platoon, const qor::OrderServices& services, float scale, int value1, int skip,
            int value2, int value3) override;
  // Keeps the radius of the node's suppressing units up to date; 0 once
  // none suppresses the point.
  int Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services) override;
  int Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target, CHierarchyPlatoon* issuer,
            const qor::OrderServices& services) override;
  int ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                  const qor::OrderServices& services) override;

  float m_x = -99.0f;
  float m_y = -99.0f;
  float m_radius = -99.0f;
  std::unique_ptr<CUOrdAIOrderDataSBFLocation> m_datum;
  int m_ownsDatum = 0;
};

namespace qor {

// Every Mode Of Travel of the node's AI orders whose movers include teams
// travels dismounted from now on.
void MarkDismountedTravel(CHierarchyPlatoon* platoon);

// The nodes an action order applied to `target` acts on: for a force, the
// live node of each platoon or company child's name (children whose node is
// missing are passed over); otherwise the target itself.
std::vector<CHierarchyPlatoon*> ReceivingNodes(CHierarchyPlatoon* target, UnitsComponent* units);

// Hands out breach lanes to the elements of the nodes an assign-path order
// routes: an element's own lane when one bears its name and has all its
// points, else the next lane in turn with its start only, set off sideways
// by 10 map units more each second cycle. One cursor serves one order's
// nodes.
class BreachLaneCursor {
 public:
  explicit BreachLaneCursor(const CUOrdAIOrderDataBreachLane& lanes) : m_lanes(lanes) {}
  // The points for the named element; false when no lane has a start with
  // both coordinates positive (after one full cycle over the lanes).
  bool Next(const std::string& name, float* sx, float* sy, float* ex, float* ey, bool* hasEnd);

 private:
  const CUOrdAIOrderDataBreachLane& m_lanes;
  size_t m_next = 0;
  int m_cycleOffset = 0;
  float m_cycleSign = 1.0f;
};

}  // namespace qor
