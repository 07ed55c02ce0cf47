/*
 * Passes what is asked of an event on to the condition list it owns, which does the evaluating and
 * builds the texts. What an event adds is the mode of the question: Evaluate's second argument is
 * 0 for all-of and 1 for any-of, and the victory and loss overrides of IsMet differ in nothing
 * else.
 */
#include "model/scenario/event.h"

#include "model/scenario/condition_array.h"

QOR_IMPLEMENT_SERIAL(CEvent, CObject, 1)
QOR_IMPLEMENT_SERIAL(CEventPlayerVictory, CEvent, 1)
QOR_IMPLEMENT_SERIAL(CEventPlayerLoss, CEvent, 1)

CEvent::CEvent() : m_conditions(std::make_unique<CConditionArray>()) {}

// Defined here, where CConditionArray is complete: the header only declares it, and unique_ptr
// cannot delete an incomplete type.
CEvent::~CEvent() = default;

void CEvent::Serialize(CArchive& ar) { ar.SerializeInline(*m_conditions); }

int CEvent::EvaluateTimed(CTimeSpan elapsed, int value) {
  return m_conditions->EvaluateTimed(elapsed, value);
}

// The plain event asks its list all-of.
int CEvent::IsMet(const qor::VictoryContext& context) { return m_conditions->Evaluate(context, 0); }

std::string CEvent::GetStatusText(const qor::VictoryContext& context, CTime baseTime, int* lineNumber,
                                  int kind) {
  return m_conditions->FormatStatusHtmlReport(context, baseTime, lineNumber, kind);
}

int CEvent::IsImpossible(const qor::VictoryContext& context, int value, std::string* text) {
  return m_conditions->IsImpossible(context, value, text);
}

std::string CEvent::GetBriefingText(int kind, CTime baseTime, int* lineNumber) const {
  return m_conditions->FormatHtmlReport(kind, baseTime, lineNumber);
}

int CEventPlayerVictory::IsMet(const qor::VictoryContext& context) {
  return Conditions().Evaluate(context, 0);
}

int CEventPlayerLoss::IsMet(const qor::VictoryContext& context) { return Conditions().Evaluate(context, 1); }
