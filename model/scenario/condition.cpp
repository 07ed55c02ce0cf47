/*
 * Supplies the wording and force selection that condition classes share, and the neutral answers a
 * condition gives when its class overrides nothing. On the order side, PrepareForOrder and
 * IsMetForOrder both lead to ResolveDataReferences, which looks up the referenced names in the AI
 * order's data and passes calculated entries to the virtual ApplyDataReference. A class that
 * overrides IsMetForOrder has to call the base or the resolver itself to get fresh values. The
 * victory side has no such step: its base methods return constants or empty text.
 */
#include "model/scenario/condition.h"

#include "common/app_services.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order_data.h"
#include "model/orders/ai_order_data_kinds.h"

QOR_IMPLEMENT_SERIAL(CCondition, CObject, 1)

namespace qor {

// A hierarchy name overrides the selection bits altogether. Otherwise 0x100, 0x40 and 0x8 together
// give "center or right flank support force ": "or " joins pieces within a group, and the trailing
// blank lets the caller's text follow directly. No known bit gives an empty string, which
// ConditionForceText relies on.
std::string DescribeForceSelection(int forceSelection, const std::string& hierarchyName) {
  if (!hierarchyName.empty()) return hierarchyName;
  struct Piece {
    int bit;
    const char* text;
  };
  // The order of the entries, not the value of the bits, sets the order of the words.
  static constexpr Piece kPlaces[] = {{0x100, "center "}, {0x40, "right flank "}, {0x80, "left flank "}};
  static constexpr Piece kTasks[] = {{0x8, "support force "},
                                     {0x4, "breach force "},
                                     {0x10, "assault force "},
                                     {0x400, "indirect fire "},
                                     {0x200, "reserve "}};
  std::string text;
  auto group = [&](const auto& pieces) {
    bool first = true;
    for (const Piece& p : pieces) {
      if (!(forceSelection & p.bit)) continue;
      if (!first) text += "or ";
      text += p.text;
      first = false;
    }
  };
  // The second group follows the first without a joiner.
  group(kPlaces);
  group(kTasks);
  return text;
}

bool IsVictoryTextSwapped() {
  // Has to come before App(), so that the texts can also be built where no application object
  // exists; they are then not swapped.
  if (!HasApp()) return false;
  const AppState& state = App().State();
  return state.multiplayerSession && state.playerCommandsEnemy;
}

std::unique_ptr<CHierarchyArray> SelectConditionForce(CUOrdAIOrderData* divide, CHierarchyPlatoon* platoon,
                                                      const OrderServices& services, int forceSelection,
                                                      int filter, const std::string& hierarchyName,
                                                      int side) {
  // The cast turns both a null `divide` and a datum of another kind into null, so callers can pass
  // whatever datum they hold.
  return SelectOrderRecipients(dynamic_cast<CUOrdAIOrderDataDivideForce*>(divide), services.units,
                               services.db, platoon, forceSelection, filter, hierarchyName, side);
}

// Unlike the described selection, a hierarchy or platoon name comes back as it stands, without an
// added trailing blank.
std::string ConditionForceText(int forceSelection, const std::string& hierarchyName,
                               const CHierarchyPlatoon* platoon) {
  std::string force = DescribeForceSelection(forceSelection, hierarchyName);
  if (force.empty() && platoon) force = platoon->m_name;
  return force;
}

// The combined relations are tested before the plain ones; the other way round, less-or-equal with
// threshold 5 would read "less than 5 " instead of "5 or less ".
std::string CountRelationText(int flags, int threshold) {
  const std::string n = std::to_string(threshold);
  if ((flags & compare::kLess) && (flags & compare::kEqual)) return n + " or less ";
  if (flags & compare::kLess) return "less than " + n + " ";
  if ((flags & compare::kGreater) && (flags & compare::kEqual)) return n + " or more ";
  if (flags & compare::kGreater) return "more than " + n + " ";
  if (flags & compare::kNotEqual) return "any ammount other than " + n + " ";
  return {};
}

}  // namespace qor

CCondition::~CCondition() = default;

// Uses new because the copy constructor is protected and std::make_unique could not reach it. A
// derived class needs its own override, which QOR_CONDITION_CLASS supplies; this one would copy
// just the base part.
std::unique_ptr<CCondition> CCondition::Clone() const {
  return std::unique_ptr<CCondition>(new CCondition(*this));
}

void CCondition::Serialize(CArchive& ar) { ar.Flag(m_deleteWhenMet); }

int CCondition::PrepareForOrder(CUOrdAIOrderDataArray* data, CConditionArray* list,
                                CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  // The class name in the call switches off virtual dispatch: a derived test does not run during
  // preparation, only the base's resolving of references. Its 0 is dropped, since preparing is no
  // verdict.
  CCondition::IsMetForOrder(data, list, platoon, services);
  return 1;
}

int CCondition::IsMetForOrder(CUOrdAIOrderDataArray* data, CConditionArray*, CHierarchyPlatoon* platoon,
                              const qor::OrderServices& services) {
  ResolveDataReferences(data, platoon, services);
  return 0;
}

void CCondition::ResolveDataReferences(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                                       const qor::OrderServices& services) {
  using namespace qor::condition_type;
  if (!data) return;
  // A gate by kind: a new class that refers to data needs its type code added here besides
  // overriding DataReferenceNames, or its references are silently skipped.
  constexpr int kReferring = kCallBack | kCallBackCount | kCallBackSnapShot | kVehicleCount |
                             kForcePercentage | kUnitStatus | kNumberOfTargets | kNumberOfBreachers |
                             kHierarchyCount | kDistance | kBreachesComplete | kAITimeLimit | kEventBox;
  if (!(GetTypeCode() & kReferring)) return;
  std::vector<std::string>* names = DataReferenceNames();
  if (!names) return;
  // A datum may change the condition but never its name list; walk a copy
  // all the same, so that no override can pull the list from under the walk.
  const std::vector<std::string> walk = *names;
  for (const std::string& name : walk) {
    if (name.empty()) continue;
    CUOrdAIOrderData* datum = data->FindByName(name);
    // A name without a datum, or a datum not yet calculated, is passed over, so the condition
    // keeps the values it had. The result of ApplyDataReference is not used and cannot stop the
    // walk.
    if (datum && datum->m_calculated) ApplyDataReference(datum, data, platoon, services);
  }
}

std::string CCondition::GetOrderText(CHierarchyPlatoon*, const qor::OrderServices&) const { return {}; }

int CCondition::ApplyDataReference(CUOrdAIOrderData*, CUOrdAIOrderDataArray*, CHierarchyPlatoon*,
                                   const qor::OrderServices&) {
  return 1;
}

std::string CCondition::GetBriefingText(int, CTime) const { return {}; }

int CCondition::TestTimed(CTimeSpan, int) { return 0; }

int CCondition::IsMet(const qor::VictoryContext&) { return 0; }

std::string CCondition::GetStatusText(const qor::VictoryContext&, CTime, int) const { return {}; }

// Answers 1 where the neighbouring tests answer 0: a condition that does not listen to events must
// not hold one up. A class that listens overrides this and returns 0 for events that do not
// satisfy it.
int CCondition::OnUnitEvent(int, int, int, int, qor::UnitsComponent*, int, int) { return 1; }

// Leaves `text` untouched along with the answer 0; an override that answers otherwise appends its
// reason there, if `text` is not null.
int CCondition::IsImpossible(const qor::VictoryContext& context, int value, std::string* text) {
  (void)context;
  (void)value;
  (void)text;
  return 0;
}

std::string CCondition::GetImpossibleText(const qor::VictoryContext&, int) const { return {}; }
