/*
 * Edits a mission's working copies in place: text fields and the direction travel through data
 * exchange, while the buttons change the plan lists and conditions directly. The four lists on
 * screen are cached text in m_lists, rebuilt from the members by Refresh after a successful add,
 * edit or delete. The caller hands over the user's selection with SelectRow and then calls
 * PressButton. Refresh drops selections, so a row must be selected again before the next edit or
 * delete. Entries are found again by the text of their row, not by its position.
 */
#include "builder/forceedit/mission_edit_dialog.h"

#include "common/app_services.h"
#include "common/folders.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/mission_dialog_members.h"

namespace {

// The first two values equal the plan index of the members' arrays (0 enemy, 1 neutral), which is
// why m_lists[plans] works elsewhere. Reordering them would break that.
enum ListIndex { kEnemy = 0, kNeutral = 1, kVictory = 2, kLoss = 3 };

// The plan file of one kind: the open dialog in the data folder, the name
// without its folder; empty when cancelled.
bool AskPlanFile(const std::string& ext, std::string* name) {
  qor::Folders& folders = qor::App().GetFolders();
  qor::FileDialogRequest request;
  request.open = true;
  request.defaultExt = ext;
  request.initialName = "*." + ext;
  folders.SetCurrentToData();
  std::string path;
  if (!qor::App().FileDialog(request, path)) return false;
  *name = qor::Folders::FileNameOf(path);
  return true;
}

// The question of one associated file; its name, or "" for No or Cancel.
std::string AssociatedFile(const std::string& question, const std::string& caption, const std::string& ext) {
  std::string name;
  // The result of AskPlanFile can be ignored, because it writes the name only on success; a
  // cancelled file dialog leaves it empty, the same as answering No.
  if (qor::AfxMessageBox(question, caption, qor::MsgButtons::YesNo, qor::MsgIcon::Question) ==
      qor::MsgResult::Yes)
    AskPlanFile(ext, &name);
  return name;
}

}  // namespace

CMissionEditDialog::CMissionEditDialog(qor::MissionEditMembers& members, bool reduced)
    : m_members(members), m_reduced(reduced) {}

int CMissionEditDialog::TemplateId() const {
  return m_reduced ? qor::MissionEditMembers::kReducedTemplate : qor::MissionEditMembers::kTemplate;
}

void CMissionEditDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kName, m_members.name);
  dx.Int(kDirection, m_members.direction, 0, 6400);
  dx.Text(kDescription, m_members.description);
  dx.Text(kVictoryMessage, m_members.victoryMessage);
  dx.Text(kLossMessage, m_members.lossMessage);
}

// The rows start empty, so they are filled from the members before the user can select anything.
void CMissionEditDialog::OnInitDialog() { Refresh(); }

CMissionEditDialog::List* CMissionEditDialog::ListOf(int listId) {
  switch (listId) {
    case kEnemyFiles: return &m_lists[kEnemy];
    case kNeutralFiles: return &m_lists[kNeutral];
    case kVictoryConditions: return &m_lists[kVictory];
    case kLossConditions: return &m_lists[kLoss];
    default: return nullptr;
  }
}

const std::vector<std::string>& CMissionEditDialog::Rows(int listId) const {
  // Rows returns a reference, so the answer for an unknown list id has to outlive the call.
  static const std::vector<std::string> kNone;
  // ListOf is not const because SelectRow writes through it; here the list is only read.
  const List* list = const_cast<CMissionEditDialog*>(this)->ListOf(listId);
  return list ? list->rows : kNone;
}

int CMissionEditDialog::SelectedRow(int listId) const {
  const List* list = const_cast<CMissionEditDialog*>(this)->ListOf(listId);
  return list ? list->selected : -1;
}

void CMissionEditDialog::SelectRow(int listId, int row) {
  List* list = ListOf(listId);
  if (!list) return;
  // A row outside the list clears the selection. With three rows, 2 is kept while 3 and -4 both
  // become -1.
  list->selected = row >= 0 && row < static_cast<int>(list->rows.size()) ? row : -1;
}

// Joins four parallel lists at one index. An index past the end of a list gives an empty field, so
// a line has its three tabs even when files are absent: unit "a.unt" with only an obstacle file
// "a.eob" gives "a.unt", two tabs, "a.eob" and one more tab.
std::string CMissionEditDialog::PlanLine(const qor::MissionEditMembers& m, int plans, size_t index) {
  auto at = [index](const std::vector<std::string>& list) {
    return index < list.size() ? list[index] : std::string();
  };
  return at(m.unitPlans[plans]) + "\t" + at(m.holePlans[plans]) + "\t" + at(m.obstaclePlans[plans]) + "\t" +
         at(m.hierarchyPlans[plans]);
}

void CMissionEditDialog::Refresh() {
  for (List& list : m_lists) {
    list.rows.clear();
    list.selected = -1;
  }
  // Event kind 1 fills the victory list and kind 2 the loss list. A kind without an event leaves
  // its list empty.
  for (int kind : {1, 2}) {
    CEvent* event = m_members.events->FirstEvent(kind);
    if (event) event->Conditions().GetConditionNames(&m_lists[kind == 1 ? kVictory : kLoss].rows);
  }
  // In the reduced dialog the plan rows stay empty even when the members hold plans.
  if (m_reduced) return;
  for (int plans : {0, 1}) {
    // The unit list alone decides how many lines there are; the other three files are looked up by
    // the same index.
    for (size_t i = 0; i < m_members.unitPlans[plans].size(); ++i)
      m_lists[plans].rows.push_back(PlanLine(m_members, plans, i));
  }
}

// True means that something was changed. A cancelled action, a missing selection and an unknown id
// all give false.
bool CMissionEditDialog::PressButton(int id) {
  switch (id) {
    case kEnemyAdd: return AddPlan(0);
    case kNeutralAdd: return AddPlan(1);
    case kEnemyDelete: return DeletePlan(0);
    case kNeutralDelete: return DeletePlan(1);
    case kVictoryAdd: return ConditionAction(1, 0);
    case kVictoryEdit: return ConditionAction(1, 1);
    case kVictoryDelete: return ConditionAction(1, 2);
    case kLossAdd: return ConditionAction(2, 0);
    case kLossEdit: return ConditionAction(2, 1);
    case kLossDelete: return ConditionAction(2, 2);
    default: return false;
  }
}

// Cancelling the unit file changes no plan list. Once it is chosen, one entry goes into each of
// the four lists, an empty string for a file declined, so that one index keeps naming one plan
// across them.
bool CMissionEditDialog::AddPlan(int plans) {
  // The reduced template has no plan buttons.
  if (m_reduced || !UpdateData(true)) return false;
  std::string unit;
  if (!AskPlanFile("unt", &unit)) return false;
  const std::string side = plans == 0 ? "an enemy" : "a neutral";
  m_members.unitPlans[plans].push_back(unit);
  m_members.obstaclePlans[plans].push_back(
      AssociatedFile("Do you want to associate " + side + "\nobstacle list with this file?", "Obstacles?",
                     plans == 0 ? "eob" : "fob"));
  m_members.holePlans[plans].push_back(
      AssociatedFile("Do you want to associate " + side + "\nhole list with this file?", "Holes?", "hoa"));
  m_members.hierarchyPlans[plans].push_back(AssociatedFile(
      "Do you want to associate " + side + "\nhierarchy array with this file?", "Hierarchy?", "hra"));
  Refresh();
  return true;
}

// Removes the first plan whose line equals the selected text. Among plans with identical lines it
// makes no difference which one goes, since all four of their fields are the same.
bool CMissionEditDialog::DeletePlan(int plans) {
  if (m_reduced) return false;
  const List& list = m_lists[plans];
  if (list.selected < 0) return false;
  const std::string text = list.rows[static_cast<size_t>(list.selected)];
  for (size_t i = 0; i < m_members.unitPlans[plans].size(); ++i) {
    if (PlanLine(m_members, plans, i) != text) continue;
    for (std::vector<std::string>* entries :
         {&m_members.unitPlans[plans], &m_members.holePlans[plans], &m_members.obstaclePlans[plans],
          &m_members.hierarchyPlans[plans]}) {
      // A list may be shorter than the unit list, which PlanLine shows as an empty field; there is
      // then nothing to erase from it.
      if (i < entries->size()) entries->erase(entries->begin() + static_cast<long>(i));
    }
    break;
  }
  Refresh();
  return true;
}

// Action 0 adds, 1 edits and 2 removes. Adding needs no selection, while the other two take the
// condition's name from the selected row. The fields are exchanged first, and a failure there
// stops the action before any condition is touched.
bool CMissionEditDialog::ConditionAction(int kind, int action) {
  if (!UpdateData(true)) return false;
  CEvent* event = m_members.events->FirstEvent(kind);
  if (!event) return false;
  CConditionArray& conditions = event->Conditions();
  bool done = false;
  if (action == 0) {
    done = conditions.AddCondition(event->GetConditionUsage(), m_members.document, nullptr);
  } else {
    const List& list = m_lists[kind == 1 ? kVictory : kLoss];
    if (list.selected < 0) return false;
    const std::string name = list.rows[static_cast<size_t>(list.selected)];
    done = action == 1 ? conditions.EditConditionByName(name, m_members.document, nullptr)
                       : conditions.RemoveConditionByName(name);
  }
  // Refreshing only after a change keeps the user's selection when the action is cancelled.
  if (done) Refresh();
  return done;
}
