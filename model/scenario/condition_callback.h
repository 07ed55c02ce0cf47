#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/forces/hierarchy_array.h"
#include "model/scenario/condition.h"
#include "model/scenario/condition_callback_unit.h"

// Waits for units to report an event: met once every referenced unit has
// reported the awaited event. A unit that can no longer report it drops out
// of the wait. The conditional start holds a platoon with one.
class CConditionCallBack : public CCondition {
  QOR_CONDITION_CLASS(CConditionCallBack)
 public:
  CConditionCallBack();
  // Every unit reference copied with its reported flag; no selection.
  CConditionCallBack(const CConditionCallBack& src);
  ~CConditionCallBack() override;

  // The references (object array), the data-reference names, filter,
  // percentage, awaited events, force selection (16 bits each), hierarchy
  // name.
  void Serialize(CArchive& ar) override;
  // Registers the platoon's units; 1.
  int PrepareForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                      const qor::OrderServices& services) override;
  // Met when every reference has reported; an empty list at once, a list
  // never made never.
  int IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                    const qor::OrderServices& services) override;
  std::string GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices& services) const override;
  // Marks the unit's reference reported when the event is awaited, or drops
  // it when the unit can no longer report it; true when every remaining
  // reference has reported.
  int OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side, qor::UnitsComponent* units,
                  int value1, int value2) override;
  int GetTypeCode() const override { return qor::condition_type::kCallBack; }
  int GetUsage() const override { return qor::kOrderUsage; }
  std::string GetName() const override { return "Call Back"; }
  QOR_CONDITION_TEXT
  QOR_CONDITION_EDIT

  int m_filter = 0;      // which units are registered: negative every present unit
  int m_percentage = 0;  // of the count variants
  int m_eventMask = 0;   // awaited unit-event bits
  // The units awaited; null only when a list was never made.
  std::unique_ptr<qor::ObArray<CConditionCallBackUnit>> m_units;
  int m_forceSelection = 0;
  std::string m_hierarchyName;
  std::vector<std::string> m_dataReferences;
  std::unique_ptr<CHierarchyArray> m_selection;  // of the count variants; rebuilt at each test

  // Appends references of the platoon's units, as its registration filter
  // selects them (without a database only with a negative filter).
  void RegisterUnits(CHierarchyPlatoon* platoon, qor::UnitsComponent* units, CQorDatabase* db);
  // The text of the awaited event when the mask is exactly one event with a
  // text; empty otherwise.
  std::string GetEventText() const;

 protected:
  std::vector<std::string>* DataReferenceNames() override { return &m_dataReferences; }
};

// Met when enough units of a selection of the platoon's force satisfy the
// event, as a count or a share.
class CConditionCallBackCount : public CConditionCallBack {
  QOR_CONDITION_CLASS(CConditionCallBackCount)
 public:
  CConditionCallBackCount() = default;
  CConditionCallBackCount(const CConditionCallBackCount&) = default;
  ~CConditionCallBackCount() override;

  // The call-back record, then the count (16 bits).
  void Serialize(CArchive& ar) override;
  // Registers nothing: the selection is built at each test.
  int PrepareForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                      const qor::OrderServices& services) override;
  int IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                    const qor::OrderServices& services) override;
  std::string GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices& services) const override;
  int ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                         const qor::OrderServices& services) override;
  int GetTypeCode() const override { return qor::condition_type::kCallBackCount; }
  std::string GetName() const override { return "Call Back Count"; }
  QOR_CONDITION_TEXT
  QOR_CONDITION_EDIT

  int m_count = 0;  // negative when unset
  float m_referenceX = -99.0f, m_referenceY = -99.0f;
  float m_breachX = -99.0f, m_breachY = -99.0f;
};

// The count variant under another name.
class CConditionCallBackSnapShot : public CConditionCallBackCount {
  QOR_CONDITION_CLASS(CConditionCallBackSnapShot)
 public:
  CConditionCallBackSnapShot() = default;
  CConditionCallBackSnapShot(const CConditionCallBackSnapShot&) = default;
  ~CConditionCallBackSnapShot() override;

  int GetTypeCode() const override { return qor::condition_type::kCallBackSnapShot; }
  std::string GetName() const override { return "Call Back Snap Shot"; }
  QOR_CONDITION_TEXT
};
