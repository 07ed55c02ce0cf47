// The document's mission and operations-order commands: editing and saving
// a side's mission, choosing and deleting the computer sides' battle plans
// the friendly mission lists, and the order record's edit and save.
#include <memory>

#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "model/orders/order.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_opord.h"

namespace {

bool PlanSide(int side) { return side == 1 || side == 2; }

// The stem of a plan's unit file, as the open plan is compared with it.
std::string PlanStem(const std::string& unitFile) {
  const size_t n = unitFile.size();
  if (n >= 4 && unitFile[n - 4] == '.') {
    std::string ext = unitFile.substr(n - 3);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext == "unt") return unitFile.substr(0, n - 4);
  }
  return unitFile;
}

}  // namespace

bool CQorsmithDoc::EditMission(int side) {
  if (side < 0 || side > 2) return false;
  const bool madeComponent = MakeComponent(kMissions);
  CMission* mission = m_missions->GetMission(side);
  const bool madeMission = mission == nullptr;
  if (madeMission) {
    m_missions->SetMission(side, std::make_unique<CMission>());
    mission = m_missions->GetMission(side);
  }
  if (!mission || !mission->Edit(this)) {
    // A mission made for this edit goes again with its Cancel.
    if (madeMission && !madeComponent) m_missions->SetMission(side, nullptr);
    DropIfMade(kMissions, madeComponent);
    return false;
  }
  qor::App().State().missionDirection[side] = mission->m_direction;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::HasMissionPlans(int side) const {
  const CMission* friendly = GetMissions() ? m_missions->GetMission(0) : nullptr;
  return friendly && friendly->HasPlans(side);
}

void CQorsmithDoc::RenameMissionPlanFiles(const std::string& title) {
  if (!GetMissions()) return;
  for (int side : {0, 1, 2}) {
    if (CMission* mission = m_missions->GetMission(side)) mission->RenamePlanFiles(title);
  }
}

bool CQorsmithDoc::ChooseMissionPlan(int side, PlanFiles* files) {
  CMission* friendly = GetMissions() ? m_missions->GetMission(0) : nullptr;
  if (!PlanSide(side) || !friendly || !files) return false;
  const int index = friendly->ChoosePlan(side);
  if (index < 0) return false;
  return friendly->GetPlanFiles(side, index, &files->unitFile, &files->hierarchyFile, &files->obstacleFile,
                                &files->holeFile, false);
}

bool CQorsmithDoc::RemoveMissionPlan(int side, std::string* planName) {
  CMission* friendly = GetMissions() ? m_missions->GetMission(0) : nullptr;
  if (!PlanSide(side) || !friendly || !planName) return false;
  std::string unit;
  if (!friendly->DeletePlan(side, &unit)) return false;
  *planName = PlanStem(unit);
  return true;
}

bool CQorsmithDoc::EditOpordOrder() {
  const bool made = MakeComponent(kOpord);
  if (made) m_opord->CreateEmptySet();
  COrder* order = m_opord->GetOrder();
  if (!order || !order->Edit()) {
    DropIfMade(kOpord, made);
    return false;
  }
  SetModifiedFlag(true);
  return true;
}
