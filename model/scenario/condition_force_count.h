#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/forces/hierarchy_array.h"
#include "model/scenario/condition.h"

// Order conditions that count vehicles of a selection of the platoon's
// force: the selection is rebuilt at every test and owned by the condition.

// Met when the selection has at least the threshold of live vehicles.
class CConditionVehicleCount : public CCondition {
  QOR_CONDITION_CLASS(CConditionVehicleCount)
 public:
  CConditionVehicleCount() = default;
  // A selection the source owns is copied too.
  CConditionVehicleCount(const CConditionVehicleCount& src);
  ~CConditionVehicleCount() override;

  // Data-reference names, force selection, hierarchy name, BOS filter,
  // threshold.
  void Serialize(CArchive& ar) override;
  int IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                    const qor::OrderServices& services) override;
  std::string GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices& services) const override;
  int ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                         const qor::OrderServices& services) override;
  int GetTypeCode() const override { return qor::condition_type::kVehicleCount; }
  int GetUsage() const override { return qor::kOrderUsage; }
  std::string GetName() const override { return "Vehicle Count"; }
  QOR_CONDITION_TEXT
  QOR_CONDITION_EDIT

  int m_forceSelection = 0;
  std::string m_hierarchyName;
  int m_bosFilter = 0;  // 0 any vehicle
  int m_threshold = 0;
  std::vector<std::string> m_dataReferences;
  std::unique_ptr<CHierarchyArray> m_selection;

 protected:
  std::vector<std::string>* DataReferenceNames() override { return &m_dataReferences; }
};

// Met when the remaining share of the selection is below the percentage, or
// fewer than an absolute count from a datum live.
class CConditionForcePercentage : public CConditionVehicleCount {
  QOR_CONDITION_CLASS(CConditionForcePercentage)
 public:
  CConditionForcePercentage() = default;
  CConditionForcePercentage(const CConditionForcePercentage& src);
  ~CConditionForcePercentage() override;

  // The vehicle-count record, then the percentage.
  void Serialize(CArchive& ar) override;
  int IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                    const qor::OrderServices& services) override;
  std::string GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices& services) const override;
  int ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                         const qor::OrderServices& services) override;
  int GetTypeCode() const override { return qor::condition_type::kForcePercentage; }
  std::string GetName() const override { return "Force Percentage"; }
  QOR_CONDITION_TEXT
  QOR_CONDITION_EDIT

  int m_percentage = 0;
  int m_absoluteCount = -99;  // from a datum; not stored
};

// Compares the targets the selection finds in a box with the threshold.
class CConditionNumberOfTargets : public CConditionVehicleCount {
  QOR_CONDITION_CLASS(CConditionNumberOfTargets)
 public:
  CConditionNumberOfTargets() = default;
  // The box starts empty.
  CConditionNumberOfTargets(const CConditionNumberOfTargets& src);
  ~CConditionNumberOfTargets() override;

  // The vehicle-count record, then the comparison flags.
  void Serialize(CArchive& ar) override;
  int IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                    const qor::OrderServices& services) override;
  std::string GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices& services) const override;
  int ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                         const qor::OrderServices& services) override;
  int GetTypeCode() const override { return qor::condition_type::kNumberOfTargets; }
  std::string GetName() const override { return "Number Of Targets"; }
  QOR_CONDITION_TEXT
  QOR_CONDITION_EDIT

  int m_compare = 0;
  CRect m_box;  // from a datum at each test; not stored
};

// Compares the breach-capable vehicles of the selection with the threshold.
class CConditionNumberOfBreachers : public CConditionNumberOfTargets {
  QOR_CONDITION_CLASS(CConditionNumberOfBreachers)
 public:
  CConditionNumberOfBreachers() = default;
  CConditionNumberOfBreachers(const CConditionNumberOfBreachers&) = default;
  ~CConditionNumberOfBreachers() override;

  // The number-of-targets record, then the obstacle-type mask.
  void Serialize(CArchive& ar) override;
  int IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                    const qor::OrderServices& services) override;
  std::string GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices& services) const override;
  int ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                         const qor::OrderServices& services) override;
  int GetTypeCode() const override { return qor::condition_type::kNumberOfBreachers; }
  std::string GetName() const override { return "Number Of Breachers"; }
  QOR_CONDITION_TEXT
  QOR_CONDITION_EDIT

  int m_obstacleMask = 0;
};

// Whether all vehicles of the selection are in a state.
class CConditionUnitStatus : public CCondition {
  QOR_CONDITION_CLASS(CConditionUnitStatus)
 public:
  CConditionUnitStatus() = default;
  // No selection.
  CConditionUnitStatus(const CConditionUnitStatus& src);
  ~CConditionUnitStatus() override;

  // Data-reference names, force selection, hierarchy name, status kind,
  // target-state and preset-met flags.
  void Serialize(CArchive& ar) override;
  int IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                    const qor::OrderServices& services) override;
  std::string GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices& services) const override;
  int ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                         const qor::OrderServices& services) override;
  int GetTypeCode() const override { return qor::condition_type::kUnitStatus; }
  int GetUsage() const override { return qor::kOrderUsage; }
  std::string GetName() const override { return "Unit Status"; }
  QOR_CONDITION_TEXT
  QOR_CONDITION_EDIT

  int m_forceSelection = 0;
  std::string m_hierarchyName;
  int m_statusKind = 0;  // 2 dismounts, 4 carriers, 16 emplaced, 32 breaching, 64 breaches remaining
  int m_targetState = 0;
  std::vector<std::string> m_dataReferences;
  int m_presetMet = 0;  // set by a mode-of-travel datum
  std::unique_ptr<CHierarchyArray> m_selection;

 protected:
  std::vector<std::string>* DataReferenceNames() override { return &m_dataReferences; }
};

// Stored and copied; never met in the game.
class CConditionHierarchyCount : public CCondition {
  QOR_CONDITION_CLASS(CConditionHierarchyCount)
 public:
  CConditionHierarchyCount() = default;
  CConditionHierarchyCount(const CConditionHierarchyCount&) = default;
  ~CConditionHierarchyCount() override;

  // Data-reference names, force selection, hierarchy name, count.
  void Serialize(CArchive& ar) override;
  int GetTypeCode() const override { return qor::condition_type::kHierarchyCount; }
  int GetUsage() const override { return qor::kOrderUsage; }
  std::string GetName() const override { return "Hierarchy Count"; }
  QOR_CONDITION_TEXT
  QOR_CONDITION_EDIT

  int m_forceSelection = 0;
  std::string m_hierarchyName;
  int m_count = 0;
  std::vector<std::string> m_dataReferences;

 protected:
  std::vector<std::string>* DataReferenceNames() override { return &m_dataReferences; }
};

// Stored and copied; never met in the game.
class CConditionBreachesComplete : public CCondition {
  QOR_CONDITION_CLASS(CConditionBreachesComplete)
 public:
  CConditionBreachesComplete() = default;
  CConditionBreachesComplete(const CConditionBreachesComplete&) = default;
  ~CConditionBreachesComplete() override;

  // Data-reference names, number of breaches, comparison flags.
  void Serialize(CArchive& ar) override;
  int GetTypeCode() const override { return qor::condition_type::kBreachesComplete; }
  int GetUsage() const override { return qor::kOrderUsage; }
  std::string GetName() const override { return "Breaches Complete"; }
  QOR_CONDITION_TEXT
  QOR_CONDITION_EDIT

  int m_breaches = 0;
  int m_compare = 0;
  std::vector<std::string> m_dataReferences;

 protected:
  std::vector<std::string>* DataReferenceNames() override { return &m_dataReferences; }
};
