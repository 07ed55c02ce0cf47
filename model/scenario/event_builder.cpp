// The builder's operations on events and event lists: copies of a list by
// its mode, the names the editors list and offer, and the adding and
// editing of an environment's objects through their editors.

#include <string>
#include <vector>

#include "common/app_services.h"
#include "model/battlefield/weather_event.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/orders/ai_order.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/scenario_rules.h"

namespace {

const std::vector<std::string> kEnvironmentNames = {
    "Phase Order",           "Dismount Radius Rule", "Training Level", "Weather Event",
    "AI Indirect Fire Rule", "Force Color Rule",     "Game Year Rule"};
const std::vector<std::string> kMissionNames = {"Player Victory", "Player Loss"};

constexpr const char* kTrainingLevelWithoutGroup =
    "In order to add a Training Level object, you must first select a group of units.\r\n"
    "Close the Environment Dialog and select a group before adding this object.";

// The AI phase order's own editor belongs to the AI order script editors,
// which are not in the builder yet: until they are, a phase order is
// neither made nor changed here, as if its dialog had been cancelled.
bool EditPhaseOrder(CUOrdAIOrderPhaseOrder&, CQorDoc*) { return false; }

// A copy of an environment object by its class, in the order the classes
// are told apart; null for a class the environment does not hold.
std::unique_ptr<CObject> CopyEnvironmentObject(const CObject& e) {
  if (const auto* p = dynamic_cast<const CUOrdAIOrderPhaseOrder*>(&e))
    return std::make_unique<CUOrdAIOrderPhaseOrder>(*p);
  if (const auto* r = dynamic_cast<const CRuleDismountRadius*>(&e))
    return std::make_unique<CRuleDismountRadius>(*r);
  if (const auto* t = dynamic_cast<const CTrainingLevelTaskOrgArray*>(&e))
    return std::make_unique<CTrainingLevelTaskOrgArray>(*t);
  if (const auto* w = dynamic_cast<const CWeatherEvent*>(&e)) return std::make_unique<CWeatherEvent>(*w);
  if (const auto* r = dynamic_cast<const CRuleAIIndirectFire*>(&e))
    return std::make_unique<CRuleAIIndirectFire>(*r);
  if (const auto* r = dynamic_cast<const CRuleForceColor*>(&e)) return std::make_unique<CRuleForceColor>(*r);
  if (const auto* r = dynamic_cast<const CRuleGameYear*>(&e)) return std::make_unique<CRuleGameYear>(*r);
  return nullptr;
}

// A copy of a mission event by its kind; null for an element that is no
// event (only a damaged or foreign file puts one in a mission's list).
std::unique_ptr<CObject> CopyMissionEvent(const CObject& e) {
  const auto* event = dynamic_cast<const CEvent*>(&e);
  if (!event) return nullptr;
  switch (event->GetEventKind()) {
    case 1:
      if (const auto* v = dynamic_cast<const CEventPlayerVictory*>(event))
        return std::make_unique<CEventPlayerVictory>(*v);
      break;
    case 2:
      if (const auto* l = dynamic_cast<const CEventPlayerLoss*>(event))
        return std::make_unique<CEventPlayerLoss>(*l);
      break;
    default: break;
  }
  return std::make_unique<CEvent>(*event);
}

// The listed name of an environment object; false for other classes.
bool ListedName(const CObject& e, std::string* name) {
  if (dynamic_cast<const CUOrdAIOrderPhaseOrder*>(&e)) {
    name->clear();  // a phase order stores no name of its own
  } else if (dynamic_cast<const CRuleDismountRadius*>(&e)) {
    *name = "Dismount Radius Rule";
  } else if (const auto* t = dynamic_cast<const CTrainingLevelTaskOrgArray*>(&e)) {
    *name = t->m_name;
  } else if (const auto* w = dynamic_cast<const CWeatherEvent*>(&e)) {
    *name = w->m_name;
  } else if (dynamic_cast<const CRuleAIIndirectFire*>(&e)) {
    *name = "AI Indirect Fire Rule";
  } else if (dynamic_cast<const CRuleForceColor*>(&e)) {
    *name = "Force Color Rule";
  } else if (dynamic_cast<const CRuleGameYear*>(&e)) {
    *name = "Game Year Rule";
  } else {
    return false;
  }
  return true;
}

// Runs the editor of a new object and hands it over only when accepted.
template <class T, class EditFn>
std::unique_ptr<CObject> MakeEdited(std::unique_ptr<T> object, EditFn edit) {
  if (!edit(*object)) return nullptr;
  return object;
}

}  // namespace

CEvent::CEvent(const CEvent& src)
    : CObject(src), m_conditions(std::make_unique<CConditionArray>(*src.m_conditions)) {}

CEventArray::CEventArray(const CEventArray& source, int mode) : CEventArray() {
  for (const auto& e : source.Elements()) {
    if (!e) continue;
    std::unique_ptr<CObject> copy =
        mode == kEnvironmentKind ? CopyEnvironmentObject(*e) : CopyMissionEvent(*e);
    if (copy) Add(std::move(copy));
  }
}

const std::vector<std::string>& CEventArray::GetEventNames() {
  m_secondNames.clear();
  std::string name;
  for (const auto& e : Elements()) {
    if (e && ListedName(*e, &name)) m_secondNames.push_back(name);
  }
  return m_secondNames;
}

const std::vector<std::string>* CEventArray::GetKindNames(int kind) {
  if (kind == kEnvironmentKind) return &kEnvironmentNames;
  if (kind == kMissionKind) return &kMissionNames;
  return nullptr;
}

int EventKindFromName(const std::string& name) {
  static const struct {
    const char* name;
    int code;
  } kCodes[] = {{"Player Victory", 1},         {"Player Loss", 2},        {"Phase Order", 4},
                {"Dismount Radius Rule", 8},   {"Training Level", 16},    {"Weather Event", 32},
                {"AI Indirect Fire Rule", 64}, {"Force Color Rule", 128}, {"Game Year Rule", 256}};
  for (const auto& c : kCodes) {
    if (name == c.name) return c.code;
  }
  return 0;
}

bool CEventArray::AddEvent(int kind, CQorDoc* context, CTaskOrgArray* group) {
  const std::vector<std::string>* kinds = GetKindNames(kind);
  if (!kinds) return false;
  // A rule already present is not offered again; the named objects are,
  // unless one of the list bears that very name.
  std::vector<std::string> offered;
  for (const std::string& name : *kinds) {
    if (FindRule(name) == qor::kNotSet) offered.push_back(name);
  }
  const int chosen = qor::App().Choose("Select an event to add to this Event List", offered, -1);
  if (chosen < 0 || chosen >= static_cast<int>(offered.size())) return false;

  std::unique_ptr<CObject> added;
  switch (EventKindFromName(offered[chosen])) {
    case 1:
      added = MakeEdited(std::make_unique<CEventPlayerVictory>(), [](CEvent& e) { return e.Edit(); });
      break;
    case 2:
      added = MakeEdited(std::make_unique<CEventPlayerLoss>(), [](CEvent& e) { return e.Edit(); });
      break;
    case 4:
      if (!context) return false;
      added = MakeEdited(std::make_unique<CUOrdAIOrderPhaseOrder>(),
                         [context](CUOrdAIOrderPhaseOrder& p) { return EditPhaseOrder(p, context); });
      break;
    case 8:
      added = MakeEdited(std::make_unique<CRuleDismountRadius>(),
                         [](CRuleDismountRadius& r) { return r.Edit(); });
      break;
    case 16:
      if (!context) return false;
      if (!group) {
        qor::App().MessageBox(kTrainingLevelWithoutGroup, "Error", qor::MsgButtons::Ok, qor::MsgIcon::Error);
        return false;
      }
      added = MakeEdited(std::make_unique<CTrainingLevelTaskOrgArray>(*group),
                         [](CTrainingLevelTaskOrgArray& t) { return t.Edit(nullptr); });
      break;
    case 32:
      added = MakeEdited(std::make_unique<CWeatherEvent>(), [](CWeatherEvent& w) { return w.Edit(); });
      break;
    case 64:
      added = MakeEdited(std::make_unique<CRuleAIIndirectFire>(),
                         [](CRuleAIIndirectFire& r) { return r.Edit(); });
      break;
    case 128:
      added = MakeEdited(std::make_unique<CRuleForceColor>(), [](CRuleForceColor& r) { return r.Edit(); });
      break;
    case 256:
      added = MakeEdited(std::make_unique<CRuleGameYear>(), [](CRuleGameYear& r) { return r.Edit(); });
      break;
    default: return false;
  }
  if (!added) return false;
  Add(std::move(added));
  return true;
}

bool CEventArray::EditObject(int index, CQorDoc* context, CTaskOrgArray* group) {
  CObject* e = GetAt(index);
  if (!e) return false;
  if (auto* p = dynamic_cast<CUOrdAIOrderPhaseOrder*>(e)) return EditPhaseOrder(*p, context);
  if (auto* r = dynamic_cast<CRuleDismountRadius*>(e)) return r->Edit();
  if (auto* t = dynamic_cast<CTrainingLevelTaskOrgArray*>(e)) return t->Edit(group);
  if (auto* w = dynamic_cast<CWeatherEvent*>(e)) return w->Edit();
  if (auto* r = dynamic_cast<CRuleAIIndirectFire*>(e)) return r->Edit();
  if (auto* r = dynamic_cast<CRuleForceColor*>(e)) return r->Edit();
  if (auto* r = dynamic_cast<CRuleGameYear*>(e)) return r->Edit();
  return false;
}
