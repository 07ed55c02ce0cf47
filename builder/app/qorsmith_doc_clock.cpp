// The builder's clock test on the document: the units copied before a run
// and put back after it, and the steps of the run itself.
#include "builder/app/builder_view.h"
#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/fire_mission.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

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
  bool changed = m_units->StepClockUnits(GetGameMap(), GetDatabase(), GetObstacles(), GetHoles(), pathSide,
                                         pathArray, pathUnit);
  // Nodes whose start time the clock has passed give up their wait (and
  // their stop), once per pass, after the units stepped.
  if (qor::HasApp()) {
    const CTimeSpan now = qor::App().GetElapsedGameTime();
    for (int side : {0, 1, 2}) {
      for (int array = 0; array < m_units->GetUnitArrayCount(side); ++array) {
        CUnitArray* list = m_units->GetUnitArray(side, array);
        for (int i = 0; list && i < list->GetSize(); ++i) {
          CUnit* unit = list->GetUnit(i);
          if (unit && unit->m_path && unit->m_path->ExpireStartTimes(now)) changed = true;
        }
      }
    }
  }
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
