#include "model/scenario/event_array.h"

#include <cstring>

#include "common/geometry.h"
#include "model/battlefield/weather_event.h"
#include "model/forces/training_level_task_org_array.h"

QOR_IMPLEMENT_SERIAL(CEventArray, CObject, 1)

namespace {

// Rules that answer to a fixed name, by their stored class name: the rule
// classes register themselves with the scenario rules, and a list read from a
// file holds them only once they exist.
struct FixedRuleName {
  const char* className;
  const char* ruleName;
};
constexpr FixedRuleName kFixedRules[] = {
    {"CRuleDismountRadius", "Dismount Radius Rule"},
    {"CRuleAIIndirectFire", "AI Indirect Fire Rule"},
    {"CRuleForceColor", "Force Color Rule"},
    {"CRuleGameYear", "Game Year Rule"},
};

}  // namespace

CEventArray::CEventArray()
    : m_eventNames{"Player Victory", "Player Loss"}, m_ruleNames{"Phase Order (Rule)", "Dismount Radius Rule",
                                                                 "Training Level",     "Weather Event",
                                                                 "Force Color Rule",   "Game Year Rule"} {}

CEventArray::~CEventArray() = default;

void CEventArray::Serialize(CArchive& ar) { SerializeItems(ar); }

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
    const char* cls = e->GetRuntimeClass()->m_lpszClassName;
    for (const FixedRuleName& r : kFixedRules) {
      if (std::strcmp(cls, r.className) == 0 && name == r.ruleName) return i;
    }
  }
  return qor::kNotSet;
}

int CEventArray::RunTimedEvents() {
  for (int i = 0; i < GetSize();) {
    auto* w = dynamic_cast<CWeatherEvent*>(GetAt(i));
    if (w && w->Report() == 0) {
      RemoveAt(i);  // expired for good: a later save keeps the list without it
      continue;
    }
    ++i;
  }
  return 1;
}

std::string CEventArray::GetActiveWeatherName() const {
  for (const auto& e : Elements()) {
    const auto* w = dynamic_cast<const CWeatherEvent*>(e.get());
    if (w && w->IsActive()) return w->m_name;
  }
  return std::string();
}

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

float CEventArray::GetTrainingFactor(int unitIndex, int unitArrayIndex, int side, int skillBit) const {
  for (const auto& e : Elements()) {
    const auto* t = dynamic_cast<const CTrainingLevelTaskOrgArray*>(e.get());
    if (!t) continue;
    float f = t->GetSkill(unitIndex, unitArrayIndex, side, skillBit);
    if (f != qor::kNotSetF) return f;
  }
  return qor::kNotSetF;
}
