// The builder's clock test on the document: the units copied before a run
// and put back after it, and the steps of the run itself.
#include "builder/app/builder_view.h"
#include "builder/app/qorsmith_doc.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/fire_mission.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"

void CQorsmithDoc::TakeUnitsSnapshot() {
  // Only the first copy counts, so several runs start from one place.
  if (!GetUnits() || GetUnitsSnapshot()) return;
  SetUnitsSnapshot(std::make_unique<CQorUnits>(*m_units));
}

void CQorsmithDoc::RestoreUnitsSnapshot() {
  if (!GetUnits() || !GetUnitsSnapshot()) return;
  ResetViewTools();
  m_units = std::make_unique<CQorUnits>(*GetUnitsSnapshot());
  DeleteUnitsSnapshot();
  Rebind();
  m_fireMissions = std::make_unique<CFireMissionArray>();
  m_fireMissionsOwned = 1;
  if (qor::BuilderView* view = GetBuilderView()) view->UpdateOverviewMap();
}

bool CQorsmithDoc::StepClock(int pathArray, int pathUnit, int pathSide) {
  if (!GetUnits()) return false;
  if (CQorEnvironment* env = GetEnvironmentComponent())
    env->CheckEvents(m_units.get(), GetGameMap(), GetDatabase(), GetObstacles(), GetHoles());
  const bool changed = m_units->StepClockUnits(GetGameMap(), GetDatabase(), GetObstacles(), GetHoles(),
                                               pathSide, pathArray, pathUnit);
  // Call point of the path nodes' start-time expiry (ExpireStartTimes):
  // nodes whose start time the clock has passed give up their wait here,
  // once per pass, after the units stepped.
  if (m_fireMissions) m_fireMissions->Update(GetGameMap(), GetDatabase(), m_units.get());
  Rebind();
  return changed;
}

void CQorsmithDoc::StartClockRun(uint32_t startTick) {
  if (!GetUnits()) return;
  m_units->StartUnits(startTick, GetGameMap(), GetDatabase());
  if (GetDatabase()) Rebind();
  if (m_fireMissions) m_fireMissions->m_lastTick = startTick;
}

void CQorsmithDoc::DrawFireMissions() {
  if (m_fireMissions && GetDatabase() && GetGameMap()) m_fireMissions->Draw(GetGameMap(), GetDatabase());
}
