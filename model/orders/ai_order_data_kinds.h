/*
 * Declares the value records an AI order carries, all handled through their base CUOrdAIOrderData.
 * The macros declare the overrides, so an operation missing from a class is inherited from its
 * parent. Values reach a record from an archive, from a player page (CreatePage, then ReadPage),
 * from map input (BeginMouseInput, then TakeMapInput) or from other data (UseReference,
 * AssignFrom, CopyValues). Clone runs the copy constructor, and the kinds that hold forces or a
 * path own them, so two records never share one.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/date_time.h"
#include "model/orders/ai_order_data.h"

// A forward declaration is enough for the unique_ptr member of Route, but destroying that pointer
// needs the complete type. That is why the constructors and destructor of Route are only declared
// here and must be defined where CNodeArray is complete.
class CNodeArray;

// The fifteen kinds of AI order data: their fields, stored forms and copies.
// Map units are tens of metres; -99.0 means "not set".

// The operations a kind overrides, declared alike.
#define QOR_DATA_CALCULATE                                                                                \
  int Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node, const qor::OrderServices& services, \
                int extra) override;
// Each signature is written once here, and the override keyword makes the compiler reject it as
// soon as it differs from the virtual method in the base.
#define QOR_DATA_USE_REFERENCE                                                                  \
  int UseReference(CUOrdAIOrderData* ref, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node, \
                   const qor::OrderServices& services, int extra) override;
#define QOR_DATA_ASSIGN                                                                                \
  int AssignFrom(CUOrdAIOrderDataArray* data, const CUOrdAIOrderData* source, CHierarchyPlatoon* node, \
                 int recipientIndex, const qor::OrderServices& services, int* out) override;
#define QOR_DATA_COPY int CopyValues(const CUOrdAIOrderData* source) override;
// The two halves of map input come as a pair. IF Position Area overrides only TakeMapInput and
// spells it out by hand, so a change to this signature must be repeated there.
#define QOR_DATA_MOUSE                                                                             \
  int BeginMouseInput(const qor::OrderServices& services, CHierarchyPlatoon* node, float pendingA, \
                      float pendingB) override;                                                    \
  int TakeMapInput(const qor::OrderServices& services, CHierarchyPlatoon* node, float pendingA,    \
                   float pendingB, int* more, int* second) override;
#define QOR_DATA_DRAW void Draw(CHierarchyPlatoon* node, const qor::OrderServices& services) override;
#define QOR_DATA_CENTRE void GetCentre(float* x, float* y) const override;
// CreatePage returns null when there is nothing to ask, and ReadPage takes back a page of the
// class that CreatePage made. The value pointer is untyped: the formation pages cast it to
// qor::UnitsComponent* and the other kinds ignore it.
#define QOR_DATA_PAGE                                                 \
  CObject* CreatePage(void* value, CHierarchyPlatoon* node) override; \
  void ReadPage(CObject* page) override;

#define QOR_DATA_EDIT bool Edit(CQorDoc* document, CUOrdAIOrderDataArray* data) override;

// Every concrete kind needs this line, even one derived from another kind. Without it an ORP would
// inherit Clone from Formation, which would build a plain Formation and lose the ORP fields, and
// it would report the parent's kind bit and name. Clone needs a public copy constructor. The
// expansion ends under public access, so what follows it in the class is public as well.
#define QOR_DATA_KIND(cls, bit, name)                                                               \
  QOR_DECLARE_SERIAL(cls)                                                                           \
                                                                                                    \
 public:                                                                                            \
  std::unique_ptr<CUOrdAIOrderData> Clone() const override { return std::make_unique<cls>(*this); } \
  int GetKindBit() const override { return bit; }                                                   \
  std::string GetKindName() const override { return name; }                                         \
  void AppendText(std::string& text) const override;

class CUOrdAIOrderDataObjective : public CUOrdAIOrderData {
  QOR_DATA_KIND(CUOrdAIOrderDataObjective, qor::data_kind::kObjective, "Objective")
 public:
  QOR_DATA_EDIT
 public:
  CUOrdAIOrderDataObjective() = default;
  CUOrdAIOrderDataObjective(const CUOrdAIOrderDataObjective&) = default;
  ~CUOrdAIOrderDataObjective() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_PAGE
  QOR_DATA_MOUSE
  QOR_DATA_ASSIGN
  QOR_DATA_DRAW
  QOR_DATA_CENTRE
  QOR_DATA_COPY
  // The point of the objective's outline facing the node (the side's
  // mission heading reversed without a node); 0 when the node has no
  // position.
  int GetApproachPoint(CHierarchyPlatoon* node, qor::UnitsComponent* units, int side, float* x,
                       float* y) const;

  std::string m_objectiveName;
  // A rect of left 10, top 20, right 50 and bottom 40 gives an ellipse centred on (30, 30) with
  // half-axes of 20 and 10. A CRect holds whole numbers, so fractions of a map unit are not kept.
  CRect m_rect;  // the objective is the ellipse inscribed in it
  int m_maxLength = 0;
  int m_maxWidth = 0;
};

// A force holder: owned hierarchy arrays copied deeply with their orders.
class CUOrdAIOrderDataDivideForce : public CUOrdAIOrderData {
  QOR_DATA_KIND(CUOrdAIOrderDataDivideForce, qor::data_kind::kDivideForce, "Divide Force")
 public:
  QOR_DATA_EDIT
 public:
  // Cannot simply be defaulted: that would leave four null pointers in m_forces, which must hold
  // arrays from construction on.
  CUOrdAIOrderDataDivideForce();
  // Written by hand because an array of unique_ptr cannot be copied by default. A field added to
  // the class has to be added there too, or clones silently get its initial value.
  CUOrdAIOrderDataDivideForce(const CUOrdAIOrderDataDivideForce& src);
  ~CUOrdAIOrderDataDivideForce() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_PAGE
  QOR_DATA_CALCULATE
  QOR_DATA_ASSIGN
  QOR_DATA_COPY

  // A new array with copies of the divided forces the bits name; null when
  // no bit names one.
  std::unique_ptr<CHierarchyArray> GetDividedForce(int bits) const;

  int m_division = 0;
  int m_noBreachOrRightFlank = 0;
  int m_noSupportOrCenter = 0;
  int m_noAssaultOrLeftFlank = 0;
  int m_noDefendOrReserveOrIF = 0;
  // A slot with nothing to hold still needs an array, so code that moves one out must put another
  // in before anyone else looks at the slot.
  std::array<std::unique_ptr<CHierarchyArray>, 4> m_forces;  // never null
};

// Overrides no Edit, so that call gets the behaviour of the base, whereas the player page carries
// only the obstacle types.
class CUOrdAIOrderDataObstacleLine : public CUOrdAIOrderData {
  QOR_DATA_KIND(CUOrdAIOrderDataObstacleLine, qor::data_kind::kObstacleLine, "Obstacle Line")
 public:
  CUOrdAIOrderDataObstacleLine() = default;
  CUOrdAIOrderDataObstacleLine(const CUOrdAIOrderDataObstacleLine&) = default;
  ~CUOrdAIOrderDataObstacleLine() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_PAGE
  QOR_DATA_MOUSE
  QOR_DATA_USE_REFERENCE
  QOR_DATA_CALCULATE
  QOR_DATA_ASSIGN
  QOR_DATA_DRAW
  QOR_DATA_CENTRE
  QOR_DATA_COPY

  int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
  // Y is declared before X in both of these pairs, the reverse of the end points above, so take
  // care when listing or storing them by position.
  float m_centreY = 0.0f, m_centreX = 0.0f;
  float m_facingY = 0.0f, m_facingX = 0.0f;
  float m_standOff = 200.0f;
  int m_bosFilter = 0;
  int m_obstacleTypes = 0;
};

class CUOrdAIOrderDataModeOfTravel : public CUOrdAIOrderData {
  QOR_DATA_KIND(CUOrdAIOrderDataModeOfTravel, qor::data_kind::kModeOfTravel, "Mode Of Travel")
 public:
  QOR_DATA_EDIT
 public:
  CUOrdAIOrderDataModeOfTravel() = default;
  CUOrdAIOrderDataModeOfTravel(const CUOrdAIOrderDataModeOfTravel&) = default;
  ~CUOrdAIOrderDataModeOfTravel() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_PAGE
  QOR_DATA_CALCULATE
  QOR_DATA_USE_REFERENCE
  QOR_DATA_ASSIGN
  QOR_DATA_COPY

  int m_mode = 0;
  int m_moverSummary = 0;
  // An int used as a flag. The player page sets this field alone and leaves m_mode as it was.
  int m_forceDismounted = 0;
};

class CUOrdAIOrderDataRoute : public CUOrdAIOrderData {
  QOR_DATA_KIND(CUOrdAIOrderDataRoute, qor::data_kind::kRoute, "Route")
 public:
  QOR_DATA_EDIT
 public:
  // Has to create m_path, since the rest of the class may count on the pointer being set.
  CUOrdAIOrderDataRoute();
  // The formation names start empty: they are gathered again.
  CUOrdAIOrderDataRoute(const CUOrdAIOrderDataRoute& src);
  ~CUOrdAIOrderDataRoute() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_PAGE
  QOR_DATA_USE_REFERENCE
  QOR_DATA_CALCULATE
  QOR_DATA_ASSIGN
  QOR_DATA_COPY

  std::unique_ptr<CNodeArray> m_path;  // never null
  // Each coordinate carries its own marker, so a usable point needs both its X and its Y to differ
  // from -99.0.
  float m_startX = -99.0f, m_startY = -99.0f, m_endX = -99.0f, m_endY = -99.0f;
  std::vector<std::string> m_formationNames;
  std::string m_orpFormationName;
  int m_travelMode = 0;
  int m_useCurrentPath = 0;
  // The archive gives no value for this, so it must be set again after loading before anything
  // relies on it.
  int m_startFromORP = 0;  // not stored
};

class CUOrdAIOrderDataFormation : public CUOrdAIOrderData {
  QOR_DATA_KIND(CUOrdAIOrderDataFormation, qor::data_kind::kFormation, "Formation")
 public:
  QOR_DATA_EDIT
 public:
  CUOrdAIOrderDataFormation() = default;
  CUOrdAIOrderDataFormation(const CUOrdAIOrderDataFormation&) = default;
  ~CUOrdAIOrderDataFormation() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_PAGE
  QOR_DATA_ASSIGN
  QOR_DATA_COPY

  std::string m_platoonFormation;
  std::string m_companyFormation;
};

// Inherits the page methods of Formation, so the player is asked for the two formation names and
// not for the point. Because an ORP is also a Formation, a dynamic_cast to Formation accepts it;
// use GetKindBit to tell the two apart.
class CUOrdAIOrderDataORP : public CUOrdAIOrderDataFormation {
  QOR_DATA_KIND(CUOrdAIOrderDataORP, qor::data_kind::kORP, "ORP")
 public:
  QOR_DATA_EDIT
 public:
  CUOrdAIOrderDataORP() = default;
  CUOrdAIOrderDataORP(const CUOrdAIOrderDataORP&) = default;
  ~CUOrdAIOrderDataORP() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_MOUSE
  QOR_DATA_USE_REFERENCE
  QOR_DATA_CALCULATE
  QOR_DATA_ASSIGN
  QOR_DATA_DRAW
  QOR_DATA_COPY

  float m_orpX = 0.0f, m_orpY = 0.0f;
  int m_bosFilter = 0;
  float m_defaultDistance = -99.0f;
  float m_candidateX = -99.0f, m_candidateY = -99.0f;
  // Starts at -99, whereas the fields of the same name in SBF Location and Breach Location start
  // at 0, so one test for a fresh value does not fit all three.
  int m_travelWord = -99;
};

// A datum holding a force it may own: Force Percentage, Number Of Vehicles,
// Specified Force and Common Weapon Range.
struct OwnedForce {
  OwnedForce() = default;
  // A copy of the force only when the source owns one.
  OwnedForce(const OwnedForce& src);
  // Deleting assignment here also deletes it for every kind with an OwnedForce member. Copy such a
  // datum with Clone, and replace its force through Set or Select.
  OwnedForce& operator=(const OwnedForce&) = delete;
  ~OwnedForce();
  // The has-force word, then the force in place when it is 1.
  void Serialize(CArchive& ar);
  // Takes the pointer by value, so the caller gives the array up with std::move and is left with
  // null.
  void Set(std::unique_ptr<CHierarchyArray> force);
  // Owns the sub-force these values select (SelectOrderRecipients), or none.
  void Select(CUOrdAIOrderDataDivideForce* divide, CHierarchyPlatoon* node,
              const qor::OrderServices& services, int referencedForce, int bosFilter, const std::string& name,
              int side);

  std::unique_ptr<CHierarchyArray> force;
  // Keep this in step with the pointer: 1 belongs with a non-null force. Both the stored form and
  // the copy constructor go by ownership, so a mismatch would lose the force or promise one that
  // is not there.
  int ownsForce = 0;
};

class CUOrdAIOrderDataForcePercentage : public CUOrdAIOrderData {
  QOR_DATA_KIND(CUOrdAIOrderDataForcePercentage, qor::data_kind::kForcePercentage, "Force Percentage")
 public:
  QOR_DATA_EDIT
 public:
  CUOrdAIOrderDataForcePercentage() = default;
  CUOrdAIOrderDataForcePercentage(const CUOrdAIOrderDataForcePercentage&) = default;
  ~CUOrdAIOrderDataForcePercentage() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_PAGE
  QOR_DATA_CALCULATE
  QOR_DATA_USE_REFERENCE
  QOR_DATA_ASSIGN
  QOR_DATA_COPY

  int m_percentage = 0;
  int m_referencedForce = 0;
  int m_bosFilter = 0;
  std::string m_hierarchyName;
  // ReadPage changes m_percentage only, so these two counts and the owned force still reflect the
  // earlier percentage right after the player's answer.
  int m_totalVehicles = 0;
  int m_vehiclesForPercentage = 0;
  OwnedForce m_force;
};

// Reuses the fields, Calculate and UseReference of Force Percentage, but overrides the page
// methods so that the player's number lands in m_numberOfVehicles and not in m_percentage.
class CUOrdAIOrderDataNumberOfVehicles : public CUOrdAIOrderDataForcePercentage {
  QOR_DATA_KIND(CUOrdAIOrderDataNumberOfVehicles, qor::data_kind::kNumberOfVehicles, "Number Of Vehicles")
 public:
  QOR_DATA_EDIT
 public:
  CUOrdAIOrderDataNumberOfVehicles() = default;
  CUOrdAIOrderDataNumberOfVehicles(const CUOrdAIOrderDataNumberOfVehicles&) = default;
  ~CUOrdAIOrderDataNumberOfVehicles() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_PAGE
  QOR_DATA_ASSIGN
  QOR_DATA_COPY

  int m_numberOfVehicles = 0;
};

// As zero already means at once, there is no separate not-set value for the time.
class CUOrdAIOrderDataTime : public CUOrdAIOrderData {
  QOR_DATA_KIND(CUOrdAIOrderDataTime, qor::data_kind::kTime, "Time")
 public:
  QOR_DATA_EDIT
 public:
  CUOrdAIOrderDataTime() = default;
  CUOrdAIOrderDataTime(const CUOrdAIOrderDataTime&) = default;
  ~CUOrdAIOrderDataTime() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_PAGE
  QOR_DATA_ASSIGN
  QOR_DATA_COPY

  CTimeSpan m_executionTime;  // 0 = at once
};

class CUOrdAIOrderDataSBFLocation : public CUOrdAIOrderData {
  QOR_DATA_KIND(CUOrdAIOrderDataSBFLocation, qor::data_kind::kSBFLocation, "SBF Location")
 public:
  QOR_DATA_EDIT
 public:
  // One platoon's entry; the arrays are as long as the platoon names.
  struct Entry {
    float x = 0.0f, y = 0.0f, facing = 0.0f;
    float fireX = 0.0f, fireY = 0.0f, fireRadius = 0.0f;
  };
  CUOrdAIOrderDataSBFLocation() = default;
  // Every entry copied; the first input is not taken yet.
  CUOrdAIOrderDataSBFLocation(const CUOrdAIOrderDataSBFLocation& src);
  ~CUOrdAIOrderDataSBFLocation() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_MOUSE
  QOR_DATA_DRAW
  QOR_DATA_USE_REFERENCE
  QOR_DATA_CALCULATE
  QOR_DATA_ASSIGN
  QOR_DATA_COPY
  // The fire area stored for the platoon; 0 when it is not listed.
  int FindPlatoonEntry(const std::string& name, float* x, float* y, float* radius) const;

  // The same index addresses one platoon in all three arrays: the name at [2] goes with
  // m_objectNames[2] and m_entries[2]. Add, remove and reorder in all of them together, or fire
  // areas end up with the wrong platoon.
  std::vector<std::string> m_platoonNames;
  std::vector<std::string> m_objectNames;  // parallel to the platoon names
  std::vector<Entry> m_entries;            // parallel to the platoon names
  float m_sbfX = 0.0f, m_sbfY = 0.0f, m_direction = 0.0f;
  float m_areaX = 0.0f, m_areaY = 0.0f, m_areaRadius = 0.0f;
  int m_value = 0;
  std::string m_secondMousePrompt;
  float m_anchorX = -99.0f, m_anchorY = -99.0f;
  int m_travelWord = 0;
  float m_targetX = -99.0f, m_targetY = -99.0f;
  // Tells the first map input from the second. The copy constructor leaves it at 0, so a clone
  // made halfway through starts again with the first input.
  int m_firstInputTaken = 0;  // not stored
};

// The defaulted copy constructor still runs the hand-written one of SBF Location, so a copy also
// restarts its map input. BeginMouseInput and Draw are inherited. The formation names are declared
// again because this kind does not derive from Formation.
class CUOrdAIOrderDataIFPositionArea : public CUOrdAIOrderDataSBFLocation {
  QOR_DATA_KIND(CUOrdAIOrderDataIFPositionArea, qor::data_kind::kIFPositionArea, "IF Position Area")
 public:
  QOR_DATA_EDIT
 public:
  CUOrdAIOrderDataIFPositionArea() = default;
  CUOrdAIOrderDataIFPositionArea(const CUOrdAIOrderDataIFPositionArea&) = default;
  ~CUOrdAIOrderDataIFPositionArea() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_PAGE
  int TakeMapInput(const qor::OrderServices& services, CHierarchyPlatoon* node, float pendingA,
                   float pendingB, int* more, int* second) override;
  QOR_DATA_USE_REFERENCE
  QOR_DATA_CALCULATE
  QOR_DATA_ASSIGN
  QOR_DATA_COPY

  std::string m_platoonFormation;
  std::string m_companyFormation;
  float m_referenceX = -99.0f, m_referenceY = -99.0f;
};

class CUOrdAIOrderDataBreachLane : public CUOrdAIOrderData {
  // The kind name reads "Breach Location" although the class and the bit say lane, so search for
  // both wordings.
  QOR_DATA_KIND(CUOrdAIOrderDataBreachLane, qor::data_kind::kBreachLane, "Breach Location")
 public:
  struct Lane {
    float startX = 0.0f, startY = 0.0f, endX = 0.0f, endY = 0.0f;
    int first = 0, second = 0;
  };
  CUOrdAIOrderDataBreachLane() = default;
  CUOrdAIOrderDataBreachLane(const CUOrdAIOrderDataBreachLane&) = default;
  ~CUOrdAIOrderDataBreachLane() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_MOUSE
  QOR_DATA_USE_REFERENCE
  QOR_DATA_CALCULATE
  QOR_DATA_ASSIGN
  QOR_DATA_DRAW
  QOR_DATA_COPY
  // The lane end nearest the point, with its distance; -99.0 (and -99.0
  // outs) when there is no lane.
  float FindNearestLaneEnd(float x, float y, float* outX, float* outY) const;
  // Appends the names of the hierarchy's Engineer elements, gathering its
  // elements into itself first.
  void CollectEngineerNames(CHierarchyPlatoon* hierarchy, qor::UnitsComponent* units, CQorDatabase* db);

  float m_centreX = 0.0f, m_centreY = 0.0f, m_radius = 0.0f;
  std::vector<std::string> m_laneNames;
  // A lane and its name share an index, so both vectors must change together. FindNearestLaneEnd
  // answers -99.0 when this is empty; test for that before comparing distances, as it is smaller
  // than any real one.
  std::vector<Lane> m_lanes;  // parallel to the lane names
  float m_stagingX = -99.0f, m_stagingY = -99.0f;
  float m_lineCentreX = -99.0f, m_lineCentreY = -99.0f;
  float m_laneDirection = -99.0f;
  int m_travelWord = 0;
  float m_approachAngle = -99.0f;
};

class CUOrdAIOrderDataSpecifiedForce : public CUOrdAIOrderData {
  QOR_DATA_KIND(CUOrdAIOrderDataSpecifiedForce, qor::data_kind::kSpecifiedForce, "Specified Force")
 public:
  QOR_DATA_EDIT
 public:
  CUOrdAIOrderDataSpecifiedForce() = default;
  CUOrdAIOrderDataSpecifiedForce(const CUOrdAIOrderDataSpecifiedForce&) = default;
  ~CUOrdAIOrderDataSpecifiedForce() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_PAGE
  QOR_DATA_MOUSE
  QOR_DATA_CALCULATE
  QOR_DATA_USE_REFERENCE
  QOR_DATA_ASSIGN
  QOR_DATA_DRAW
  QOR_DATA_COPY

  int m_referencedForce = 0;
  int m_bosFilter = 0;
  std::string m_hierarchyName;
  // Holds the result of the three selectors above. Changing a selector does not update it; the
  // force has to be selected again.
  OwnedForce m_force;
};

// Declares no page methods of its own, so CreatePage and ReadPage are those of the base.
class CUOrdAIOrderDataCommonWeaponRange : public CUOrdAIOrderData {
  QOR_DATA_KIND(CUOrdAIOrderDataCommonWeaponRange, qor::data_kind::kCommonWeaponRange, "Common Weapon Range")
 public:
  QOR_DATA_EDIT
 public:
  CUOrdAIOrderDataCommonWeaponRange() = default;
  CUOrdAIOrderDataCommonWeaponRange(const CUOrdAIOrderDataCommonWeaponRange&) = default;
  ~CUOrdAIOrderDataCommonWeaponRange() override;
  void Serialize(CArchive& ar) override;
  QOR_DATA_USE_REFERENCE
  QOR_DATA_CALCULATE
  QOR_DATA_ASSIGN

  int m_faction = 0;
  int m_minimumPenetration = 0;
  float m_fraction = 0.0f;
  int m_referencedForce = 0;
  int m_bosFilter = 0;
  std::string m_hierarchyName;
  float m_commonRange = 0.0f;
  OwnedForce m_force;
};

#undef QOR_DATA_KIND
#undef QOR_DATA_CALCULATE
#undef QOR_DATA_USE_REFERENCE
#undef QOR_DATA_ASSIGN
#undef QOR_DATA_COPY
#undef QOR_DATA_MOUSE
#undef QOR_DATA_DRAW
#undef QOR_DATA_CENTRE
#undef QOR_DATA_PAGE
