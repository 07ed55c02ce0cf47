#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/forces/hierarchy_array.h"
#include "model/scenario/condition.h"
#include "model/scenario/condition_victory.h"

class CConditionArray;
class CNodeArray;

// Order conditions that place the platoon's force in space and time.

// Compares the distance of the selection's centre from a reference point
// with a threshold (map units).
class CConditionDistance : public CCondition {
  QOR_CONDITION_CLASS(CConditionDistance)
 public:
  CConditionDistance() = default;
  // No selection; the reference name starts empty.
  CConditionDistance(const CConditionDistance& src);
  ~CConditionDistance() override;

  // Data-reference names, force selection, hierarchy name, comparison
  // flags, then the point and the threshold as floats.
  void Serialize(CArchive& ar) override;
  int IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                    const qor::OrderServices& services) override;
  std::string GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices& services) const override;
  int ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                         const qor::OrderServices& services) override;
  int GetTypeCode() const override { return qor::condition_type::kDistance; }
  int GetUsage() const override { return qor::kOrderUsage; }
  std::string GetName() const override { return "Distance"; }
  QOR_CONDITION_TEXT
  QOR_CONDITION_EDIT

  int m_forceSelection = 0;
  std::string m_hierarchyName;
  int m_compare = 0;
  std::vector<std::string> m_dataReferences;
  float m_referenceX = 0.0f, m_referenceY = 0.0f;
  float m_threshold = 0.0f;
  std::unique_ptr<CHierarchyArray> m_selection;
  std::string m_referenceName;  // the datum that gave the point; not stored

 protected:
  std::vector<std::string>* DataReferenceNames() override { return &m_dataReferences; }
};

// Counts the force's own, or its detected, vehicles in a named box or the
// ellipse inscribed in it and compares the count with a threshold.
class CConditionEventBox : public CCondition {
  QOR_CONDITION_CLASS(CConditionEventBox)
 public:
  CConditionEventBox() = default;
  // No selection.
  CConditionEventBox(const CConditionEventBox& src);
  ~CConditionEventBox() override;

  // Data-reference names, the box as four 32-bit values, name, detects,
  // threshold, ellipse, option, force selection, hierarchy name, BOS filter,
  // comparison flags.
  void Serialize(CArchive& ar) override;
  int IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                    const qor::OrderServices& services) override;
  std::string GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices& services) const override;
  int ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                         const qor::OrderServices& services) override;
  int GetTypeCode() const override { return qor::condition_type::kEventBox; }
  int GetUsage() const override { return qor::kOrderUsage; }
  std::string GetName() const override { return "Event Box"; }
  QOR_CONDITION_TEXT
  QOR_CONDITION_EDIT

  CRect m_box;
  std::string m_name;  // other conditions find the box by it
  int m_threshold = 0;
  int m_detects = 0;
  int m_ellipse = 0;
  int m_option = 0;
  int m_forceSelection = 0;
  std::string m_hierarchyName;
  int m_bosFilter = 0;
  std::vector<std::string> m_dataReferences;
  int m_compare = 0;
  std::unique_ptr<CHierarchyArray> m_selection;
  int m_lastCount = 0;  // of the latest test; not stored

  // The count in the area; -99 without a selection.
  int CountInBox(const qor::OrderServices& services);

 protected:
  std::vector<std::string>* DataReferenceNames() override { return &m_dataReferences; }
};

// Compares one event box's count with the counts of the other named boxes
// of the same list, through copies of them in a working list.
class CConditionCompareEventBoxes : public CCondition {
  QOR_CONDITION_CLASS(CConditionCompareEventBoxes)
 public:
  CConditionCompareEventBoxes();
  // The working list is copied too.
  CConditionCompareEventBoxes(const CConditionCompareEventBoxes& src);
  ~CConditionCompareEventBoxes() override;

  // Box names, the working list in place, reference box name, comparison
  // flags.
  void Serialize(CArchive& ar) override;
  int IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                    const qor::OrderServices& services) override;
  std::string GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices& services) const override;
  int GetTypeCode() const override { return qor::condition_type::kCompareEventBoxes; }
  int GetUsage() const override { return qor::kOrderUsage; }
  std::string GetName() const override { return "Compare Event Boxes"; }
  QOR_CONDITION_TEXT
  QOR_CONDITION_EDIT

  std::unique_ptr<CConditionArray> m_working;  // never null
  std::string m_referenceName;
  int m_compare = 0;
  std::vector<std::string> m_boxNames;
};

// Met once the scenario clock's elapsed time reaches the limit.
class CConditionAITimeLimit : public CConditionTimeLimit {
  QOR_CONDITION_CLASS(CConditionAITimeLimit)
 public:
  CConditionAITimeLimit() = default;
  CConditionAITimeLimit(const CConditionAITimeLimit&) = default;
  ~CConditionAITimeLimit() override;

  // The limit, then the data-reference names.
  void Serialize(CArchive& ar) override;
  int IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list, CHierarchyPlatoon* platoon,
                    const qor::OrderServices& services) override;
  std::string GetOrderText(CHierarchyPlatoon* platoon, const qor::OrderServices& services) const override;
  int ApplyDataReference(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                         const qor::OrderServices& services) override;
  int GetTypeCode() const override { return qor::condition_type::kAITimeLimit; }
  int GetUsage() const override { return qor::kOrderUsage; }
  std::string GetName() const override { return "AI Time Limit"; }
  QOR_CONDITION_TEXT
  QOR_CONDITION_EDIT

  std::vector<std::string> m_dataReferences;

 protected:
  std::vector<std::string>* DataReferenceNames() override { return &m_dataReferences; }
};

// Stored and copied; never met in the game.
class CConditionPathIntersectsLine : public CCondition {
  QOR_CONDITION_CLASS(CConditionPathIntersectsLine)
 public:
  CConditionPathIntersectsLine();
  CConditionPathIntersectsLine(const CConditionPathIntersectsLine& src);
  ~CConditionPathIntersectsLine() override;

  // Data-reference names, the path in place, four 32-bit values.
  void Serialize(CArchive& ar) override;
  int GetTypeCode() const override { return qor::condition_type::kPathIntersectsLine; }
  int GetUsage() const override { return qor::kOrderUsage; }
  std::string GetName() const override { return "Path Intersects Line"; }
  QOR_CONDITION_TEXT
  QOR_CONDITION_EDIT

  std::vector<std::string> m_dataReferences;
  std::unique_ptr<CNodeArray> m_path;  // never null
  int m_values[4] = {0, 0, 0, 0};
};
