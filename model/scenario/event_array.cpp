/*
 * Keeps a mission's events, rules, weather events, phase orders and training levels in one mixed
 * list and answers questions by walking it in order, picking elements by dynamic_cast. Lookups
 * stop at the first element that has an answer, so list order decides between duplicates.
 * RunTimedEvents is the walk that also drops spent elements, while the end-of-game check and the
 * texts work from the first victory and the first loss event.
 */
#include "model/scenario/event_array.h"

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/weather_event.h"
#include "model/equipment/html_document.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/orders/ai_order.h"
#include "model/scenario/event.h"
#include "model/scenario/scenario_rules.h"

QOR_IMPLEMENT_SERIAL(CEventArray, CObject, 1)

namespace {

// The classes an event list may hold.
bool IsListElement(const CObject& e) {
  // Asked on loading only. A new element class has to be added here as well, or files that hold
  // one are refused.
  return dynamic_cast<const CEvent*>(&e) || dynamic_cast<const CRuleAIIndirectFire*>(&e) ||
         dynamic_cast<const CRuleDismountRadius*>(&e) || dynamic_cast<const CRuleForceColor*>(&e) ||
         dynamic_cast<const CRuleGameYear*>(&e) || dynamic_cast<const CUOrdAIOrderPhaseOrder*>(&e) ||
         dynamic_cast<const CTrainingLevelTaskOrgArray*>(&e) || dynamic_cast<const CWeatherEvent*>(&e);
}

}  // namespace

CEventArray::CEventArray()
    : m_eventNames{"Player Victory", "Player Loss"}, m_ruleNames{"Phase Order (Rule)", "Dismount Radius Rule",
                                                                 "Training Level",     "Weather Event",
                                                                 "Force Color Rule",   "Game Year Rule"} {}

CEventArray::~CEventArray() = default;

void CEventArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    SerializeItems(ar);
    return;
  }
  // Every walk over the list takes its elements as they are: a null
  // element or one of a class no walk knows is a damaged file.
  const uint32_t n = ar.ReadCount(2);
  // Elements gather in a local list that replaces m_items only once all have passed, so a failed
  // load leaves the old list alone. Fail must not return: the element is dereferenced right after
  // the null test.
  Items items;
  for (uint32_t i = 0; i < n; ++i) {
    std::unique_ptr<CObject> e = ar.ReadObject(&CObject::kClass);
    if (!e) ar.Fail(qor::ArchiveError::Kind::BadValue, "a null element in an event list");
    if (!IsListElement(*e)) {
      ar.Fail(
          qor::ArchiveError::Kind::WrongClass,
          std::string("an element of class ") + e->GetRuntimeClass()->m_lpszClassName + " in an event list");
    }
    items.push_back(std::move(e));
  }
  m_items = std::move(items);
}

// Index of the first match, or kNotSet. Training levels and weather events match by their stored
// name, rules by a fixed one; victory and loss events are not matched, so "Player Victory" finds
// nothing.
int CEventArray::FindRule(const std::string& name) const {
  for (int i = 0; i < GetSize(); ++i) {
    const CObject* e = GetAt(i);
    if (!e) continue;
    if (const auto* t = dynamic_cast<const CTrainingLevelTaskOrgArray*>(e)) {
      if (t->m_name == name) return i;
      continue;
    }
    if (const auto* w = dynamic_cast<const CWeatherEvent*>(e)) {
      if (w->m_name == name) return i;
      continue;
    }
    if (dynamic_cast<const CUOrdAIOrderPhaseOrder*>(e)) {
      // A phase order stores no name of its own: its name is empty.
      if (name.empty()) return i;
      continue;
    }
    if ((dynamic_cast<const CRuleDismountRadius*>(e) && name == "Dismount Radius Rule") ||
        (dynamic_cast<const CRuleAIIndirectFire*>(e) && name == "AI Indirect Fire Rule") ||
        (dynamic_cast<const CRuleForceColor*>(e) && name == "Force Color Rule") ||
        (dynamic_cast<const CRuleGameYear*>(e) && name == "Game Year Rule")) {
      return i;
    }
  }
  return qor::kNotSet;
}

int CEventArray::RunTimedEvents(qor::UnitsComponent* units, qor::MapObstacles* obstacles,
                                qor::HolesComponent* holes, CQorDatabase* db, CQorGameMap* map,
                                int removeFailed) {
  const qor::OrderServices services{units, obstacles, holes, db, map};
  // The index moves on only when the element stays: after RemoveAt(1) the old element 2 stands at
  // 1 and must be visited next.
  for (int i = 0; i < GetSize();) {
    CObject* e = GetAt(i);
    if (auto* phase = dynamic_cast<CUOrdAIOrderPhaseOrder*>(e)) {
      CUOrdAIOrderDataArray data;
      const int ran = phase->Apply(&data, nullptr, nullptr, services);
      // In the deployment phase a result of 0 is ignored, so the order stays in the list and is
      // applied again on the next call.
      if (ran == 0 && !qor::App().IsDeploymentPhase()) {
        // Ends the whole walk: the order stays, and the elements behind it get no turn in this
        // call.
        if (!removeFailed) return 0;
        RemoveAt(i);  // finished or failed for good
        continue;
      }
    } else if (auto* w = dynamic_cast<CWeatherEvent*>(e)) {
      if (w->Report() == 0) {
        RemoveAt(i);  // expired for good: a later save keeps the list without it
        continue;
      }
    }
    ++i;
  }
  return 1;
}

CEvent* CEventArray::FirstEvent(int kind) const {
  for (const auto& e : Elements()) {
    auto* ev = dynamic_cast<CEvent*>(e.get());
    if (ev && ev->GetEventKind() == kind) return ev;
  }
  return nullptr;
}

// Returns 1 with the outcome in `won`, or 0 with `won` untouched while the game goes on. The order
// of the tests is the precedence: a loss that has become impossible wins outright, even if victory
// is impossible too, and when both events are met in the same call the player wins.
int CEventArray::CheckGameEnd(int* won, const qor::VictoryContext& context) {
  // Only the first event of each kind takes part.
  CEvent* victory = FirstEvent(1);
  CEvent* loss = FirstEvent(2);
  int result = -1;
  if (loss && loss->IsImpossible(context, 0, nullptr)) {
    result = 1;
  } else if (victory && victory->IsImpossible(context, 1, nullptr)) {
    result = 0;
  } else if (victory && victory->IsMet(context)) {
    result = 1;
  } else if (loss && loss->IsMet(context)) {
    result = 0;
  }
  if (result < 0) return 0;
  if (won) *won = result;
  return 1;
}

std::string CEventArray::GetObjectivesText(CTime baseTime) const {
  // One counter goes through both texts, so the loss lines can carry on the numbering of the
  // victory lines.
  int line = 1;
  std::string text;
  if (const CEvent* victory = FirstEvent(1)) text += victory->GetBriefingText(0, baseTime, &line);
  if (const CEvent* loss = FirstEvent(2)) text += loss->GetBriefingText(1, baseTime, &line);
  return text;
}

std::string CEventArray::GetResultsText(const qor::VictoryContext& context, CTime baseTime) {
  CEvent* victory = FirstEvent(1);
  CEvent* loss = FirstEvent(2);
  std::string impossible;
  // Same order as in CheckGameEnd, so the reason shown is the one that decided the game; victory
  // is not asked once the loss is impossible.
  const bool lossImpossible = loss && loss->IsImpossible(context, 0, &impossible);
  if (!lossImpossible && victory) victory->IsImpossible(context, 1, &impossible);
  std::string text;
  if (!impossible.empty()) {
    const std::string font = qor::App().GetSettings().GetString("[html font]", "Arial,Helvetica,Monaco");
    text = "<FONT FACE=\"" + qor::EscapeHtml(font) + "\"><FONT SIZE=\"2\">" + "<FONT COLOR=\"RED\">*   " +
           qor::EscapeHtml(impossible) + "</FONT></FONT></FONT><BR>\r\n";
  }
  int line = 1;
  if (victory) text += victory->GetStatusText(context, baseTime, &line, 0);
  if (loss) text += loss->GetStatusText(context, baseTime, &line, 1);
  return text;
}

int CEventArray::GetAIIndirectFireRule(int side, int* a, int* b, int* c) const {
  int* out[3] = {a, b, c};
  // Cleared first, so a caller that gets 0 back reads kNotSet and not stale values. Each pointer
  // may be null here.
  for (int* o : out) {
    if (o) *o = qor::kNotSet;
  }
  for (const auto& e : Elements()) {
    const auto* rule = dynamic_cast<const CRuleAIIndirectFire*>(e.get());
    if (rule && rule->GetValues(side, a, b, c)) return 1;
  }
  return 0;
}

std::string CEventArray::GetActiveWeatherName() const {
  for (const auto& e : Elements()) {
    const auto* w = dynamic_cast<const CWeatherEvent*>(e.get());
    if (w && w->IsActive()) return w->m_name;
  }
  return std::string();
}

// The first weather event with a factor decides and factors are not combined: answers of kNotSetF,
// 0.5 and 0.8 give 0.5. With no answer the result is 1.0, which leaves a speed unchanged when
// multiplied.
float CEventArray::GetWeatherMoveReduction(int capabilityBits, float factor, bool onWater) const {
  for (const auto& e : Elements()) {
    const auto* w = dynamic_cast<const CWeatherEvent*>(e.get());
    if (!w) continue;
    float f = w->GetMoveFactor(capabilityBits, 0, onWater);
    if (f != qor::kNotSetF) return f;
  }
  return 1.0f;
}

float CEventArray::GetWeatherViewReduction(int capabilityBits, float* infrared, float* nightVision) const {
  if (infrared) *infrared = qor::kNotSetF;
  if (nightVision) *nightVision = qor::kNotSetF;
  for (const auto& e : Elements()) {
    const auto* w = dynamic_cast<const CWeatherEvent*>(e.get());
    if (!w) continue;
    // Read into locals so that an event passed over cannot leave its values in the outputs: all
    // three results come from the same event. Either output may still be kNotSetF after a hit.
    float ir = qor::kNotSetF;
    float nv = qor::kNotSetF;
    float f = w->GetViewFactors(capabilityBits, &ir, &nv);
    if (f == qor::kNotSetF) continue;
    if (infrared) *infrared = ir;
    if (nightVision) *nightVision = nv;
    return f;
  }
  return 1.0f;
}

// Unlike the weather factors, no answer gives kNotSetF and not 1.0, so the caller must test for it
// before calculating with the result.
float CEventArray::GetTrainingFactor(int unitIndex, int unitArrayIndex, int side, int skillBit) const {
  for (const auto& e : Elements()) {
    const auto* t = dynamic_cast<const CTrainingLevelTaskOrgArray*>(e.get());
    if (!t) continue;
    float f = t->GetSkill(unitIndex, unitArrayIndex, side, skillBit);
    if (f != qor::kNotSetF) return f;
  }
  return qor::kNotSetF;
}
