// The builder's operations on a condition list: choosing, adding, editing,
// removing and describing its conditions.

#include <utility>

#include "common/app_services.h"
#include "model/scenario/condition.h"
#include "model/scenario/condition_area.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/condition_callback.h"
#include "model/scenario/condition_force_count.h"
#include "model/scenario/condition_victory.h"

namespace {

namespace ct = qor::condition_type;

// Ties the name a user sees to a type code. A new kind needs a row here, a case in
// CreateConditionOfType and an entry in one of the name lists before AddCondition can create it.
struct KindEntry {
  const char* name;
  int code;
};

// Every kind the builder knows, by shown name.
constexpr KindEntry kKinds[] = {
    {"Objective Ellipse", ct::kObjectiveEllipse},
    {"Enemy Numbers", ct::kEnemyNumbers},
    {"Friendly Numbers", ct::kFriendlyNumbers},
    {"Prevent Penetration Box", ct::kPreventPenetrationBox},
    {"Time Limit", ct::kTimeLimit},
    {"Call Back", ct::kCallBack},
    {"Vehicle Count", ct::kVehicleCount},
    {"Hierarchy Count", ct::kHierarchyCount},
    {"Distance", ct::kDistance},
    {"Force Percentage", ct::kForcePercentage},
    {"Unit Status", ct::kUnitStatus},
    {"Call Back Count", ct::kCallBackCount},
    {"Number Of Targets", ct::kNumberOfTargets},
    {"Number Of Breachers", ct::kNumberOfBreachers},
    {"Call Back Snap Shot", ct::kCallBackSnapShot},
    {"Breaches Complete", ct::kBreachesComplete},
    {"Path Intersects Line", ct::kPathIntersectsLine},
    {"AI Time Limit", ct::kAITimeLimit},
    {"Event Box", ct::kEventBox},
    {"Compare Event Boxes", ct::kCompareEventBoxes},
    {"Neutral Objective Ellipse", ct::kNeutralObjectiveEllipse},
    {"Neutral Numbers", ct::kNeutralNumbers},
};

}  // namespace

// The comparison is exact, so "Event box" does not find "Event Box". The callers read 0 as an
// unknown name, which is why 0 cannot serve as the code of a kind.
int ConditionTypeFromName(const std::string& name) {
  for (const KindEntry& k : kKinds) {
    if (name == k.name) return k.code;
  }
  return 0;
}

std::unique_ptr<CCondition> CreateConditionOfType(int typeCode) {
  switch (typeCode) {
    case ct::kObjectiveEllipse: return std::make_unique<CConditionObjectiveEllipse>();
    case ct::kEnemyNumbers: return std::make_unique<CConditionEnemyNumbers>();
    case ct::kFriendlyNumbers: return std::make_unique<CConditionFriendlyNumbers>();
    case ct::kPreventPenetrationBox: return std::make_unique<CConditionPreventPenetrationBox>();
    case ct::kTimeLimit: return std::make_unique<CConditionTimeLimit>();
    case ct::kCallBack: return std::make_unique<CConditionCallBack>();
    case ct::kVehicleCount: return std::make_unique<CConditionVehicleCount>();
    case ct::kHierarchyCount: return std::make_unique<CConditionHierarchyCount>();
    case ct::kDistance: return std::make_unique<CConditionDistance>();
    case ct::kForcePercentage: return std::make_unique<CConditionForcePercentage>();
    case ct::kUnitStatus: return std::make_unique<CConditionUnitStatus>();
    case ct::kCallBackCount: return std::make_unique<CConditionCallBackCount>();
    case ct::kNumberOfTargets: return std::make_unique<CConditionNumberOfTargets>();
    case ct::kNumberOfBreachers: return std::make_unique<CConditionNumberOfBreachers>();
    case ct::kCallBackSnapShot: return std::make_unique<CConditionCallBackSnapShot>();
    case ct::kBreachesComplete: return std::make_unique<CConditionBreachesComplete>();
    case ct::kPathIntersectsLine: return std::make_unique<CConditionPathIntersectsLine>();
    case ct::kAITimeLimit: return std::make_unique<CConditionAITimeLimit>();
    case ct::kEventBox: return std::make_unique<CConditionEventBox>();
    case ct::kCompareEventBoxes: return std::make_unique<CConditionCompareEventBoxes>();
    case ct::kNeutralObjectiveEllipse: return std::make_unique<CConditionNeutralObjectiveEllipse>();
    case ct::kNeutralNumbers: return std::make_unique<CConditionNeutralNumbers>();
    default: return nullptr;
  }
}

// A kind that does not override this adds nothing to the report unless the flag is set.
void CCondition::AppendDescription(std::string& text) const {
  if (m_deleteWhenMet) text += "\t\t+ Delete When Met: TRUE\r\n\r\n";
}

// A kind without dialogs of its own is accepted with its defaults, since AddCondition appends on
// true.
bool CCondition::Edit(CQorDoc*, CConditionArray*, CUOrdAIOrderDataArray*) { return true; }

// The pointers lead to static lists that live as long as the program; callers must not delete
// them.
const std::vector<std::string>* CConditionArray::GetNameList(int usage) {
  static const std::vector<std::string> kUnused;
  switch (usage) {
    case qor::kOrderUsage: return &OrderConditionNames();
    // This lookup serves the builder, so the neutral kinds are included.
    case qor::kVictoryUsage: return &VictoryConditionNames(true);
    // An empty list is not the same as null here: AddCondition goes on to its chooser with nothing
    // to offer, and its range check then refuses whatever comes back.
    case 1: return &kUnused;
    default: return nullptr;
  }
}

bool CConditionArray::AddCondition(int usage, CQorDoc* context, CUOrdAIOrderDataArray* data) {
  const std::vector<std::string>* kinds = GetNameList(usage);
  if (!kinds) return false;
  // An AI order may test a kind more than once; a mission event only once.
  std::vector<std::string> offered;
  for (const std::string& name : *kinds) {
    // A missing name gives -99, so the sign is enough. The match is made on GetName(), so a
    // condition's own name has to equal its entry in the name list to be recognized as already
    // held.
    if (data || FindConditionByName(name) < 0) offered.push_back(name);
  }
  const int chosen = qor::App().Choose("Select a Condition to add.", offered, -1);
  // Covers a negative answer as well as an index past the end, and so protects the access to
  // offered below.
  if (chosen < 0 || chosen >= static_cast<int>(offered.size())) return false;
  std::unique_ptr<CCondition> condition = CreateConditionOfType(ConditionTypeFromName(offered[chosen]));
  if (!condition) return false;
  // The new condition is still owned by the local pointer and is not in the list handed to its
  // edit. On refusal the pointer deletes it and the list stays as it was.
  if (!condition->Edit(context, this, data)) return false;
  Add(std::move(condition));
  return true;
}

// Edits the condition in place, not a copy, so what an edit stored before it returned false stays
// in the list. With several conditions of one kind only the first can be reached this way. An
// unknown name gives false.
bool CConditionArray::EditConditionByName(const std::string& name, CQorDoc* context,
                                          CUOrdAIOrderDataArray* data) {
  const int code = ConditionTypeFromName(name);
  for (const auto& c : Elements()) {
    if (code != 0 && c->GetTypeCode() == code) return c->Edit(context, this, data);
  }
  return false;
}

bool CConditionArray::RemoveConditionByName(const std::string& name) {
  const int code = ConditionTypeFromName(name);
  if (code == 0) return false;
  RemoveConditionsOfType(code);
  return true;
}

void CConditionArray::RemoveConditionsOfType(int typeCode) {
  // Walking backwards keeps the indexes still to come valid. With matches at 1 and 2, removing 2
  // and then 1 gets both; a forward loop that always advanced would remove 1, pull the second
  // match into its place and step past it.
  for (int i = GetSize() - 1; i >= 0; --i) {
    if (GetAt(i)->GetTypeCode() == typeCode) RemoveAt(i);
  }
}

int CConditionArray::FindConditionByName(const std::string& name) const {
  for (int i = 0; i < GetSize(); ++i) {
    if (GetAt(i)->GetName() == name) return i;
  }
  // Callers should test for a negative value, not for -1.
  return -99;
}

// Duplicates are kept, so entry i of the names belongs to condition i of the list. The vector must
// not be null.
void CConditionArray::GetConditionNames(std::vector<std::string>* names) const {
  names->clear();
  for (const auto& c : Elements()) names->push_back(c->GetName());
}

// "None" stands for an empty list only; conditions that write no text leave the report without any
// line.
void CConditionArray::AppendDescriptions(std::string& text) const {
  if (IsEmpty()) {
    text += "\t\tNone\r\n";
    return;
  }
  for (const auto& c : Elements()) c->AppendDescription(text);
}
