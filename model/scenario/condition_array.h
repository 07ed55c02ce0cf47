#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/orders/order_services.h"
#include "model/scenario/condition.h"

class CConditionEventBox;
class CQorDoc;
class CUOrdAIOrderDataArray;

// The owning list of conditions each event, unit order and AI order keeps,
// asked all at once.
// The type code of a condition kind's shown name; 0 for any other text.
int ConditionTypeFromName(const std::string& name);
// A new condition of the kind with its class's defaults; null for a code
// that names no kind.
std::unique_ptr<CCondition> CreateConditionOfType(int typeCode);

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

  // --- builder -------------------------------------------------------------
  // `context` is the builder document, `data` the AI order's data list the
  // references are chosen from, or null.

  // The user chooses a kind of the usage (without a data source only kinds
  // the list does not hold yet), edits a new condition of it, and it is
  // appended once its edit is accepted; false otherwise, nothing kept.
  bool AddCondition(int usage, CQorDoc* context, CUOrdAIOrderDataArray* data);
  // Edits the first condition of the named kind; the edit's result.
  bool EditConditionByName(const std::string& name, CQorDoc* context, CUOrdAIOrderDataArray* data);
  // Deletes every condition of the named kind; true once the name is known.
  bool RemoveConditionByName(const std::string& name);
  void RemoveConditionsOfType(int typeCode);
  // The index of the first condition showing that name; -99 when none.
  int FindConditionByName(const std::string& name) const;
  // The shown name of every condition, in list order (the list emptied
  // first).
  void GetConditionNames(std::vector<std::string>* names) const;
  // Every condition's report text, or the "None" line for an empty list.
  void AppendDescriptions(std::string& text) const;
  // The kind names of a usage (4 order, 2 victory, 1 the list nothing
  // fills); null for any other usage.
  static const std::vector<std::string>* GetNameList(int usage);

 private:
  template <class TextOf>
  std::string FormatLines(int* lineNumber, TextOf textOf) const;
};
