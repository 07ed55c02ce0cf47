/*
 * Runs a list of conditions as one unit: copying it, archiving it, testing it for victory or for
 * an AI order, and turning it into report text. The victory walks hand one context to the elements
 * and combine the answers, while the order walks pass the order's data, platoon and services and
 * step over null slots. EvaluateTimed and TestForOrder delete conditions while they walk, so an
 * index or pointer held across either call may no longer fit. Both HTML reports go through
 * FormatLines, and FormatOrderReport words texts such as TestForOrder collects.
 */
#include "model/scenario/condition_array.h"

#include "common/app_services.h"
#include "model/scenario/condition_area.h"

QOR_IMPLEMENT_SERIAL(CConditionArray, CObject, 1)

namespace {

// Names from data files inside a condition's text, made safe for an HTML
// line; the conditions' own texts hold none of these characters.
std::string EscapeForLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // A single pass reads only the source, so the ampersand that starts an inserted entity is not
  // escaped a second time, as could happen with one replacement after another.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// Only the CObject base is copied by the initializer; the array base starts empty and is filled
// with clones. Null slots are left out, so the copy can be shorter than the source and its indexes
// can differ.
CConditionArray::CConditionArray(const CConditionArray& src) : CObject(src) {
  for (const auto& c : src) {
    if (c) Add(c->Clone());
  }
}

CConditionArray::~CConditionArray() = default;

void CConditionArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    SerializeItems(ar);
    return;
  }
  // Reading goes into a separate list first. If it ends in an exception, this list still holds its
  // old conditions, which are replaced only by the move below.
  CConditionArray read;
  read.SerializeItems(ar, qor::NullElements::Drop);
  Elements() = std::move(read.Elements());
}

// The texts must match the builder's kind table exactly: AddCondition looks the chosen name up
// there and refuses one it does not find.
const std::vector<std::string>& CConditionArray::VictoryConditionNames(bool builder) {
  static const std::vector<std::string> kGame = {"Objective Ellipse", "Enemy Numbers", "Friendly Numbers",
                                                 "Prevent Penetration Box", "Time Limit"};
  static const std::vector<std::string> kBuilder = [] {
    std::vector<std::string> names = kGame;
    names.push_back("Neutral Objective Ellipse");
    names.push_back("Neutral Numbers");
    return names;
  }();
  return builder ? kBuilder : kGame;
}

const std::vector<std::string>& CConditionArray::OrderConditionNames() {
  static const std::vector<std::string> kNames = {
      "Call Back",           "Vehicle Count",       "Hierarchy Count",    "Distance",
      "Force Percentage",    "Unit Status",         "Call Back Count",    "Number Of Targets",
      "Number Of Breachers", "Call Back Snap Shot", "Breaches Complete",  "Path Intersects Line",
      "AI Time Limit",       "Event Box",           "Compare Event Boxes"};
  return kNames;
}

// The victory walks take every element as it is: a list never holds a null
// one (reading drops it, removals close the gap).
int CConditionArray::Evaluate(const qor::VictoryContext& context, int anyOf) {
  for (const auto& c : Elements()) {
    const bool met = c->IsMet(context) != 0;
    // The walk stops at the first condition that decides. For met, unmet, met, any-of returns 1
    // after the first and all-of returns 0 after the second, so the third is not asked.
    if (anyOf && met) return 1;
    if (!anyOf && !met) return 0;
  }
  return anyOf ? 0 : 1;
}

int CConditionArray::IsImpossible(const qor::VictoryContext& context, int value, std::string* text) {
  for (const auto& c : Elements()) {
    if (c->IsImpossible(context, value, text)) return 1;
  }
  return 0;
}

// Compares the bits of all kinds in the list with the bits the conditions answered. If two codes
// were 0x1 and 0x4, answers of 0x1 and 0x4 give 0x5 and are returned whole, but 0x1 and 0 fall
// short and leave only the report bit. An empty list returns 0.
int CConditionArray::EvaluateTimed(CTimeSpan elapsed, int value) {
  using namespace qor::condition_type;
  int kinds = 0;
  int results = 0;
  for (int i = 0; i < GetSize();) {
    CCondition* c = GetAt(i);
    // Taken before the condition can be deleted below, so a deleted one still counts as a kind in
    // this pass.
    kinds |= c->GetTypeCode();
    int result = c->TestTimed(elapsed, value);
    if (result & kTimedDelete) {
      RemoveAt(i);
      // The delete request is dealt with here; left in, it would reach the results word and upset
      // the comparison with the kinds.
      result &= ~kTimedDelete;
    } else {
      ++i;
    }
    results |= result;
  }
  return results == kinds ? results : (results & kTimedReport);
}

template <class TextOf>
std::string CConditionArray::FormatLines(int* lineNumber, TextOf textOf) const {
  std::string out;
  // Leaves early, so an empty list does not move the caller's number.
  if (IsEmpty()) return out;
  const std::string font =
      qor::HasApp() ? qor::App().GetSettings().GetString("[html font]", "Arial,Helvetica,Monaco") : "";
  int scratch = 1;
  // Counting through the caller's variable lets several lists share one numbering: from 4, three
  // conditions print 4, 5 and 6 and leave 7. Without a variable the lines start at 1.
  int& number = lineNumber ? *lineNumber : scratch;
  for (const auto& c : Elements()) {
    out += "<FONT FACE=\"" + EscapeForLine(font) + "\"><FONT SIZE=\"2\">" + std::to_string(number) + ".  " +
           EscapeForLine(textOf(*c)) + "</FONT></FONT><BR>\r\n";
    ++number;
  }
  return out;
}

std::string CConditionArray::FormatHtmlReport(int lossEvent, CTime baseTime, int* lineNumber) const {
  return FormatLines(lineNumber, [&](const CCondition& c) { return c.GetBriefingText(lossEvent, baseTime); });
}

std::string CConditionArray::FormatStatusHtmlReport(const qor::VictoryContext& context, CTime baseTime,
                                                    int* lineNumber, int lossEvent) const {
  return FormatLines(lineNumber,
                     [&](const CCondition& c) { return c.GetStatusText(context, baseTime, lossEvent); });
}

// The result still belongs to the list, so it must not be deleted and is good only until that
// condition is removed.
CConditionEventBox* CConditionArray::FindEventBox(const std::string& name) const {
  for (const auto& c : Elements()) {
    if (!c || c->GetTypeCode() != qor::condition_type::kEventBox) continue;
    auto* box = dynamic_cast<CConditionEventBox*>(c.get());
    if (box && box->m_name == name) return box;
  }
  return nullptr;
}

int CConditionArray::TestForOrder(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                                  const qor::OrderServices& services, std::vector<std::string>* texts,
                                  bool collectUnmet) {
  if (texts) texts->clear();
  int met = 0;
  for (int i = 0; i < GetSize();) {
    CCondition* c = GetAt(i);
    if (!c) {
      ++i;
      continue;
    }
    // The conditions get the list itself, and met ones may already have been removed, so a later
    // condition can see a shorter list than an earlier one did.
    const bool isMet = c->IsMetForOrder(data, this, platoon, services) != 0;
    // The inequality picks the side wanted: met conditions when collectUnmet is false, unmet ones
    // when it is true. The text has to be taken before the removal below deletes the condition.
    if (texts && isMet != collectUnmet) texts->push_back(c->GetOrderText(platoon, services));
    if (isMet) {
      // Two met conditions of one kind set the same bit, so the result tells which kinds were met,
      // not how many conditions.
      met |= c->GetTypeCode();
      if (c->m_deleteWhenMet) {
        RemoveAt(i);
        // The next condition has moved into slot i, so the index must not advance.
        continue;
      }
    }
    ++i;
  }
  return met;
}

int CConditionArray::PrepareForOrder(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                                     const qor::OrderServices& services) {
  for (int i = 0; i < GetSize(); ++i) {
    if (CCondition* c = GetAt(i)) c->PrepareForOrder(data, this, platoon, services);
  }
  return 1;
}

int CConditionArray::OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side,
                                 qor::UnitsComponent* units, int value1, int value2) {
  for (int i = 0; i < GetSize(); ++i) {
    CCondition* c = GetAt(i);
    if (c && c->OnUnitEvent(eventBits, unitIndex, unitArrayIndex, side, units, value1, value2)) return 1;
  }
  return 0;
}

std::string CConditionArray::FormatOrderReport(const std::vector<std::string>* texts, bool canceled,
                                               bool notMet, bool aborted) {
  if (!texts || texts->empty()) return {};
  // Aborted outranks canceled when both are set. Two texts with canceled and notMet give "Mission
  // canceled because following conditions were not met:" and then lines numbered 1 and 2; a single
  // text gets the singular wording and no number.
  std::string report = aborted    ? "Mission aborted"
                       : canceled ? "Mission canceled"
                                  : "Could not execute mission";
  const bool several = texts->size() > 1;
  report += several ? " because following conditions were" : " because following condition was";
  report += notMet ? " not met:\r\n\r\n" : " met:\r\n\r\n";
  for (size_t i = 0; i < texts->size(); ++i) {
    report += "\t";
    if (several) report += std::to_string(i + 1) + ". ";
    report += (*texts)[i];
    report += "\r\n";
  }
  return report;
}
