#pragma once

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/orders/order_services.h"
#include "model/scenario/condition.h"

class CConditionEventBox;

// The owning list of conditions each event, unit order and AI order keeps,
// asked all at once.
class CConditionArray : public CObject, public qor::ObArray<CCondition> {
  QOR_DECLARE_SERIAL(CConditionArray)
 public:
  CConditionArray() = default;
  // A deep copy: every condition copied into a new object of its own class.
  CConditionArray(const CConditionArray& src);
  CConditionArray& operator=(const CConditionArray&) = delete;
  ~CConditionArray() override;

  // The plain object array of conditions. A stored null condition is
  // dropped as it is read: a phase ends when every condition of its list is
  // met, a null one never is, and the victory walks take every element as it
  // is.
  void Serialize(CArchive& ar) override;

  // The names the builder's condition chooser offers; the two neutral
  // victory conditions only in the builder.
  static const std::vector<std::string>& VictoryConditionNames(bool builder);
  static const std::vector<std::string>& OrderConditionNames();

  // --- victory side --------------------------------------------------------
  // All-of (`anyOf` 0) or any-of: an empty list is met all-of, not any-of.
  int Evaluate(const qor::VictoryContext& context, int anyOf);
  // True at the first condition that can no longer be met, which appends
  // its text to `text` when given. An empty list is never impossible.
  int IsImpossible(const qor::VictoryContext& context, int value, std::string* text);
  // The timed step: the results word when every kind answered, else only
  // its report bit. Conditions asking for it are deleted.
  int EvaluateTimed(CTimeSpan elapsed, int value);
  // One HTML line per condition, numbered from *lineNumber on (which moves
  // past them), with the briefing text or the status text.
  std::string FormatHtmlReport(int lossEvent, CTime baseTime, int* lineNumber) const;
  std::string FormatStatusHtmlReport(const qor::VictoryContext& context, CTime baseTime, int* lineNumber,
                                     int lossEvent) const;

  // --- order side ----------------------------------------------------------

  // Tests every condition for the order; the OR of the type codes of those
  // met. A met one-shot condition is removed after its text was taken.
  // `texts` (emptied first) gets the order text of every met condition, or
  // of every unmet one with `collectUnmet`.
  int TestForOrder(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                   const qor::OrderServices& services, std::vector<std::string>* texts, bool collectUnmet);
  // Lets every condition get ready for the order; always 1.
  int PrepareForOrder(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                      const qor::OrderServices& services);
  // Hands a unit event to the conditions in order until one answers true;
  // false for an empty list.
  int OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side, qor::UnitsComponent* units,
                  int value1, int value2);

  // The report of an AI order about the conditions' texts; empty for none.
  static std::string FormatOrderReport(const std::vector<std::string>* texts, bool canceled, bool notMet,
                                       bool aborted);
  // The first event box of the list bearing exactly that name; null.
  CConditionEventBox* FindEventBox(const std::string& name) const;

 private:
  template <class TextOf>
  std::string FormatLines(int* lineNumber, TextOf textOf) const;
};
