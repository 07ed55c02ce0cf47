// The builder's operations on a mission: its battle plans chosen, deleted
// and renamed with the scenario, and the copy of its event list.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/app_services.h"
#include "common/folders.h"
#include "common/geometry.h"
#include "model/scenario/condition.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/mission.h"

namespace {

bool PlanSide(int side) { return side == 1 || side == 2; }

// A name the plan deletion may act on: one file name of the data folder.
bool IsBareFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
  if (name.find(':') != std::string::npos) return false;  // a drive letter of a Windows path
  return true;
}

enum class Copy { Done, NoSource, Failed };

// The copy of one plan file to its new name in the data folder; never over
// an existing file.
Copy CopyPlanFile(const std::string& from, const std::string& to) {
  const qor::Folders& folders = qor::App().GetFolders();
  const auto source = folders.Resolve(from);
  std::error_code error;
  if (!source || !std::filesystem::is_regular_file(*source, error)) return Copy::NoSource;
  const auto target = folders.Target(to);
  if (!target) return Copy::Failed;
  // The new name keeps its own letters: a title differing from another only
  // in letter case gets plan files of its own beside the other's.
  const std::filesystem::path exact = target->parent_path() / qor::Folders::FileNameOf(to);
  if (std::filesystem::exists(exact, error)) return Copy::Failed;
  return std::filesystem::copy_file(*source, exact, std::filesystem::copy_options::none, error)
             ? Copy::Done
             : Copy::Failed;
}

}  // namespace

namespace qor {

std::unique_ptr<CEventArray> CopyMissionEvents(const CEventArray& source) {
  // The events as a mission list copies them, with the list's own names.
  auto copy = std::make_unique<CEventArray>(source, CEventArray::kMissionKind);
  copy->m_eventNames = source.m_eventNames;
  copy->m_secondNames = source.m_secondNames;
  copy->m_ruleNames = source.m_ruleNames;
  return copy;
}

std::string PlanFileTitle(const std::string& title) {
  std::string out;
  for (char c : title) {
    if (c != '/' && c != '\\') out += c;
  }
  for (size_t at = out.find(".."); at != std::string::npos; at = out.find("..")) out.erase(at, 2);
  return out;
}

}  // namespace qor

bool CMission::HasPlans(int side) const { return PlanSide(side) && !m_unitPlans[side - 1].empty(); }

bool CMission::GetPlanFiles(int side, int index, std::string* unit, std::string* hierarchy,
                            std::string* obstacle, std::string* hole, bool remove) {
  std::string* outs[4] = {unit, hierarchy, obstacle, hole};
  for (std::string* o : outs) {
    if (o) o->clear();
  }
  if (index < 0 || !PlanSide(side)) return false;
  const int s = side - 1;
  std::vector<std::string>* lists[4] = {&m_unitPlans[s], &m_hierarchyPlans[s], &m_obstaclePlans[s],
                                        &m_holePlans[s]};
  const size_t at = static_cast<size_t>(index);
  for (int i = 0; i < 4; ++i) {
    std::vector<std::string>& list = *lists[i];
    if (at >= list.size()) continue;
    if (outs[i]) *outs[i] = list[at];
    if (remove) list.erase(list.begin() + index);
  }
  return true;
}

int CMission::ChoosePlan(int side) {
  if (!PlanSide(side)) return qor::kNotSet;
  std::vector<std::string> lines;
  const int count = static_cast<int>(m_unitPlans[side - 1].size());
  for (int i = 0; i < count; ++i) {
    std::string unit, hierarchy, obstacle, hole;
    GetPlanFiles(side, i, &unit, &hierarchy, &obstacle, &hole, false);
    lines.push_back(unit + "\t" + hierarchy + "\t" + obstacle + "\t" + hole);
  }
  const int chosen = qor::App().Choose("Select the enemy battle plan", lines, -1);
  return chosen >= 0 && chosen < count ? chosen : qor::kNotSet;
}

bool CMission::DeletePlan(int side, std::string* unit) {
  if (unit) unit->clear();
  const int index = ChoosePlan(side);
  if (index < 0) return false;
  if (qor::AfxMessageBox(
          "Are you sure you want to permanently delete this battleplan and all associated files?", "Warning",
          qor::MsgButtons::YesNoCancel, qor::MsgIcon::Warning) != qor::MsgResult::Yes)
    return false;
  std::string names[4];  // unit, hierarchy, obstacle, hole: the order of deletion
  GetPlanFiles(side, index, &names[0], &names[1], &names[2], &names[3], true);
  if (unit) *unit = names[0];
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  std::vector<std::string> skipped;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    if (!IsBareFileName(name)) {
      skipped.push_back(name);
      continue;
    }
    const auto path = qor::Folders::ResolveIn(folders.Data(), name);
    std::error_code error;
    if (path && std::filesystem::is_regular_file(*path, error)) std::filesystem::remove(*path, error);
  }
  if (!skipped.empty()) {
    std::string text = "These files of the battle plan are not in the data folder and were not deleted:";
    for (const std::string& name : skipped) text += "\n" + name;
    qor::AfxMessageBox(text, "Warning", qor::MsgButtons::Ok, qor::MsgIcon::Warning);
  }
  folders.SetCurrentToData();
  SaveFile(m_fileName);
  return true;
}

void CMission::RenamePlanFiles(const std::string& title) {
  qor::App().GetFolders().SetCurrentToData();
  const std::string stem = qor::PlanFileTitle(title);
  std::vector<std::string> failed;
  for (int s = 0; s < 2; ++s) {
    const std::string base = stem + (s == 0 ? "_enemy_" : "_neutral_");
    std::vector<std::string>* lists[4] = {&m_unitPlans[s], &m_holePlans[s], &m_obstaclePlans[s],
                                          &m_hierarchyPlans[s]};
    const char* extensions[4] = {".unt", ".hoa", ".eob", ".hra"};
    const size_t plans = m_unitPlans[s].size();
    for (size_t i = 0; i < plans; ++i) {
      for (int k = 0; k < 4; ++k) {
        std::vector<std::string>& list = *lists[k];
        if (i >= list.size() || list[i].empty()) continue;
        const std::string name = base + std::to_string(i) + extensions[k];
        if (list[i] == name) continue;
        // A plan whose file is not written yet (a new plan) keeps the name
        // its editors will save it under; a copy refused or failed is
        // reported and the entry keeps the file it names.
        const Copy copy = CopyPlanFile(list[i], name);
        if (copy == Copy::Done)
          list[i] = name;
        else if (copy == Copy::Failed)
          failed.push_back(list[i] + " -> " + name);
      }
    }
  }
  if (failed.empty()) return;
  std::string text =
      "These battle plan files could not be copied to their new names and keep their old ones:";
  for (const std::string& line : failed) text += "\n" + line;
  qor::AfxMessageBox(text, "Warning", qor::MsgButtons::Ok, qor::MsgIcon::Warning);
}
