#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/object.h"
#include "model/orders/order_services.h"

class CConditionArray;
class CQorDoc;
class CHierarchyArray;
class CHierarchyPlatoon;
class CUOrdAIOrderData;
class CUOrdAIOrderDataArray;

namespace qor {

// Type codes of the condition classes: single bits, so that a list can
// answer with the OR of the kinds that were met.
namespace condition_type {
constexpr int kObjectiveEllipse = 0x1;
constexpr int kEnemyNumbers = 0x2;
constexpr int kFriendlyNumbers = 0x4;
constexpr int kPreventPenetrationBox = 0x8;
constexpr int kTimeLimit = 0x10;
constexpr int kCallBack = 0x20;
constexpr int kVehicleCount = 0x40;
constexpr int kHierarchyCount = 0x80;
constexpr int kDistance = 0x100;
constexpr int kForcePercentage = 0x200;
constexpr int kUnitStatus = 0x400;
constexpr int kCallBackCount = 0x800;
constexpr int kNumberOfTargets = 0x1000;
constexpr int kNumberOfBreachers = 0x2000;
constexpr int kCallBackSnapShot = 0x4000;
constexpr int kBreachesComplete = 0x8000;
constexpr int kPathIntersectsLine = 0x10000;
constexpr int kAITimeLimit = 0x20000;
constexpr int kEventBox = 0x40000;
constexpr int kCompareEventBoxes = 0x80000;
constexpr int kNeutralObjectiveEllipse = 0x100000;
constexpr int kNeutralNumbers = 0x200000;
// Result flags of TestTimed, never type codes.
constexpr int kTimedDelete = 0x400000;
constexpr int kTimedReport = 0x800000;
}  // namespace condition_type

// What a condition is for.
constexpr int kVictoryUsage = 2;
constexpr int kOrderUsage = 4;

// Unit events a platoon reports to its orders' conditions.
namespace unit_event {
constexpr int kStoppedAtLegEnd = 0x1;
constexpr int kDestroyed = 0x2;
constexpr int kMountedAll = 0x4;
constexpr int kDetachedAll = 0x8;
constexpr int kRemovedAll = 0x10;
constexpr int kDismountedAll = 0x40;
constexpr int kPassedBreach = 0x80;
constexpr int kCompletedBreaching = 0x100;
constexpr int kCompletedMove = 0x200;
constexpr int kBlockedByTerrain = 0x400;
constexpr int kBlockedByObstacles = 0x800;
constexpr int kCompletedSubordinates = 0x1000;
}  // namespace unit_event

// Relations of the comparing order conditions.
namespace compare {
constexpr int kLess = 0x1;
constexpr int kEqual = 0x2;
constexpr int kGreater = 0x4;
constexpr int kNotEqual = 0x8;
}  // namespace compare

// Whether a value stands in one of the relations the flags select to the
// threshold; flags 0 never hold.
template <class T>
bool ComparesByFlags(int flags, T value, T threshold) {
  return ((flags & compare::kLess) && value < threshold) ||
         ((flags & compare::kGreater) && value > threshold) ||
         ((flags & compare::kEqual) && value == threshold) ||
         ((flags & compare::kNotEqual) && value != threshold);
}

// What the victory conditions are asked with: the units component, the
// document's six starting-force values (passed through, read by none) and
// the elapsed game time.
struct VictoryContext {
  UnitsComponent* units = nullptr;
  int startingForces[6] = {0, 0, 0, 0, 0, 0};
  CTimeSpan elapsed;
};

// The sub-forces of a force-selection word, or the hierarchy name when one
// is given: "center ", "right flank ", "left flank " joined by "or ", then
// "support force ", "breach force ", "assault force ", "indirect fire ",
// "reserve " joined the same way.
std::string DescribeForceSelection(int forceSelection, const std::string& hierarchyName);

// Whether this player, in a multiplayer session, commands the enemy side:
// the victory texts are then told from the other side.
bool IsVictoryTextSwapped();

// --- what the order conditions share -----------------------------------------

// The order recipients these values select (SelectOrderRecipients), as a new
// selection the condition owns; null when nothing is selected. `divide` is
// used only when it is a divide-force datum.
std::unique_ptr<CHierarchyArray> SelectConditionForce(CUOrdAIOrderData* divide, CHierarchyPlatoon* platoon,
                                                      const OrderServices& services, int forceSelection,
                                                      int filter, const std::string& hierarchyName, int side);
// The force an order text names: the described selection, else the
// platoon's name, else empty.
std::string ConditionForceText(int forceSelection, const std::string& hierarchyName,
                               const CHierarchyPlatoon* platoon);
// The relation of the comparison flags to the threshold as the counting
// texts write it, with its trailing blank: "3 or less ", "less than 3 ",
// "3 or more ", "more than 3 ", "any ammount other than 3 "; empty for
// equality alone or no flag.
std::string CountRelationText(int flags, int threshold);

}  // namespace qor

// A question about the battle that victory events and orders ask: is it met,
// can it no longer be met, and what does it say about itself. Conditions
// only answer; the lists that own them act on the answers. A plain
// CCondition read from a file is kept: never met, never impossible, silent.
class CCondition : public CObject {
  QOR_DECLARE_SERIAL(CCondition)
 public:
  CCondition() = default;
  ~CCondition() override;

  // A copy of the same class, sharing nothing with this one. Unit
  // selections built by a test are not copied (the vehicle-count family
  // aside).
  virtual std::unique_ptr<CCondition> Clone() const;

  // The delete-when-met flag first, as every condition class stores it.
  void Serialize(CArchive& ar) override;

  // --- order side ---------------------------------------------------------
  // Lets the condition get ready for the order that holds it; always 1.
  virtual int PrepareForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                              const qor::OrderServices& services);
  // Whether the condition is met for the order run by the platoon. The base
  // resolves the data references and answers 0.
  virtual int IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                            const qor::OrderServices& services);
  // One line without line end saying what the condition asks.
  virtual std::string GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices& services) const;
  // Takes what the condition needs from one referenced datum; 1.
  virtual int ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data,
                                 CHierarchyPlatoon* platoon, const qor::OrderServices& services);

  // --- victory side -------------------------------------------------------
  // The briefing line; `lossEvent` 1 for a condition of the loss event.
  virtual std::string GetBriefingText(int lossEvent, CTime baseTime) const;
  // The timed step's result word; no class overrides it.
  virtual int TestTimed(CTimeSpan elapsed, int value);
  virtual int IsMet(const qor::VictoryContext& context);
  virtual std::string GetStatusText(const qor::VictoryContext& context, CTime baseTime, int lossEvent) const;

  // One bit naming the condition's kind; 0 for none.
  virtual int GetTypeCode() const { return 0; }
  // 2 victory condition, 4 order condition, 0 none.
  virtual int GetUsage() const { return 0; }

  // A unit event reported by a platoon; true when the condition is satisfied
  // by it. Only the call-back family listens; every other condition answers
  // true.
  virtual int OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side,
                          qor::UnitsComponent* units, int value1, int value2);

  // Whether the condition can no longer be met; when it cannot and `text`
  // is given, its impossible text is appended to it.
  virtual int IsImpossible(const qor::VictoryContext& context, int value, std::string* text);
  virtual std::string GetImpossibleText(const qor::VictoryContext& context, int value) const;
  virtual std::string GetName() const { return {}; }

  // --- builder ------------------------------------------------------------
  // Appends the condition's report text (8-bit, "\r\n" line ends, tabs for
  // levels); the base only its delete-when-met line.
  virtual void AppendDescription(std::string& text) const;
  // Runs the kind's dialogs on the condition: `context` is the builder
  // document, `list` the list that holds (or will hold) it, `data` the AI
  // order's data the references are chosen from, or null. True when the
  // condition was accepted; the base accepts at once.
  virtual bool Edit(CQorDoc* context, CConditionArray* list, CUOrdAIOrderDataArray* data);

  int m_deleteWhenMet = 0;  // one-shot: removed from its list once met for an order

 protected:
  CCondition(const CCondition&) = default;
  // The names of the AI order data this condition refers to; null for a
  // class that keeps none.
  virtual std::vector<std::string>* DataReferenceNames() { return nullptr; }
  // Hands every set datum the names refer to to ApplyDataReference; the
  // classes that refer to data are chosen by type code.
  void ResolveDataReferences(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                             const qor::OrderServices& services);
};

// The builder operations a condition class overrides, declared alike.
#define QOR_CONDITION_TEXT void AppendDescription(std::string& text) const override;
#define QOR_CONDITION_EDIT \
  bool Edit(CQorDoc* context, CConditionArray* list, CUOrdAIOrderDataArray* data) override;

// The fields and copy operation each condition class declares alike.
#define QOR_CONDITION_CLASS(cls) \
  QOR_DECLARE_SERIAL(cls)        \
                                 \
 public:                         \
  std::unique_ptr<CCondition> Clone() const override { return std::unique_ptr<CCondition>(new cls(*this)); }
