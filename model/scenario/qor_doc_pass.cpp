// The document's part of a simulation pass, in the order the real-time
// loop calls it: the start of a run, the day phase, the simulation step,
// the contact lists, detection, direct fire and the computer sides'
// indirect fire; and the services through which units and fire missions
// reach the other components (bursts, mines, smoke, chemical areas, spot
// reports).
#include <memory>

#include "common/app_services.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/smoke.h"
#include "model/battlefield/spot_report.h"
#include "model/equipment/qor_database.h"
#include "model/forces/unit_ref_array.h"
#include "model/scenario/event_array.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_messages.h"

// Marks the document (and its units component) as inside a pass for the
// length of one pass operation; nests.
struct CQorDoc::PassGuard {
  explicit PassGuard(CQorDoc& doc) : m_doc(doc) {
    if (m_doc.m_passDepth++ == 0 && m_doc.m_units) {
      m_units = m_doc.m_units.get();
      m_units->SetPassRunning(true);
    }
  }
  ~PassGuard() {
    if (--m_doc.m_passDepth == 0 && m_units) m_units->SetPassRunning(false);
  }
  PassGuard(const PassGuard&) = delete;
  PassGuard& operator=(const PassGuard&) = delete;
  CQorDoc& m_doc;
  CQorUnits* m_units = nullptr;
};

namespace {

bool InSession() { return qor::App().State().multiplayerSession; }

}  // namespace

void CQorDoc::StartRun(uint32_t startTick) {
  CQorUnits* units = GetUnits();
  if (!units) return;
  PassGuard guard(*this);
  qor::AppServices& app = qor::App();
  // Only the first start of the mission starts the orders, assigns holes
  // and tells the peers.
  const bool first = app.GetElapsedGameTime().GetTotalSeconds() == 0;
  // The units' start of battle (weapons to their basic load, the
  // capabilities' first start) belongs to the deployment phase, which the
  // loop ended by starting the clock just before: the first start is made
  // with the clock held, and the clock then goes on from the same tick.
  CScenarioClock& clock = app.GetScenarioClock();
  const bool held = first && clock.IsRunning();
  if (held) clock.Stop();
  units->StartUnits(startTick, GetGameMap(), GetDatabase());
  if (held) clock.Start();
  if (first) {
    // With the clock running: the platoons' paths move to their leaders as
    // in play, not as a deployment's placement.
    units->StartHierarchyOrders(Services());
    // After the units' start, which takes every unit out of its hole.
    if (GetHoles() && GetDatabase()) m_holes->AssignUnitsToHoles(units, GetDatabase());
    if (InSession()) {
      if (GetHoles()) m_holes->SendHoleList();
      if (GetObstacles()) m_obstacles->SendObstacleList();
    }
  }
  if (m_fireMissions && m_fireMissionsOwned) {
    m_fireMissions->m_lastTick = startTick;
    m_fireMissions->m_carry = 0;
  }
  if (m_smoke) {
    m_smoke->m_lastTick = startTick;
    m_smoke->m_carry = 0;
  }
  SetModifiedFlag(true);
}

int CQorDoc::StepEnvironment() {
  CQorEnvironment* env = GetEnvironmentComponent();
  return env ? env->DayPhase() : 0;
}

int CQorDoc::StepSimulation(int selectedIndex, int selectedPlan, int selectedSide) {
  if (!GetUnits() || !GetGameMap() || !GetDatabase() || !m_fireMissions) return 0;
  PassGuard guard(*this);
  CQorUnits* units = m_units.get();
  CQorGameMap* map = m_gameMap.get();
  CQorDatabase* db = m_database.get();
  if (CQorObstacles* obstacles = GetObstacles()) obstacles->StepObstacles();
  if (CQorEnvironment* env = GetEnvironmentComponent())
    env->CheckEvents(units, map, db, GetObstacles(), GetHoles());
  const int changed = units->StepUnits(map, db, GetObstacles(), GetHoles(), selectedIndex, selectedPlan,
                                       selectedSide, m_fireMissions.get());
  if (m_fireMissions->Update(map, db, units)) units->UpdateFireMissionLog(map, m_fireMissions.get());
  if (CQorEnvironment* env = GetEnvironmentComponent()) {
    if (m_smoke) m_smoke->Update(env->m_windDirection, env->m_windSpeed);
  }
  if (CQorHoles* holes = GetHoles()) holes->AssignUnitsToHoles(units, db);
  return changed;
}

void CQorDoc::RebuildSideLists(CUnitRefArray** enemySeen, CUnitRefArray** neutralSeen) {
  if (enemySeen) *enemySeen = nullptr;
  if (neutralSeen) *neutralSeen = nullptr;
  if (CQorUnits* units = GetUnits()) {
    PassGuard guard(*this);
    units->RebuildContactLists(enemySeen, neutralSeen);
  }
}

void CQorDoc::StepDetection() {
  CQorGameMap* map = GetGameMap();
  CQorEnvironment* env = GetEnvironmentComponent();
  if (!GetUnits() || !GetDatabase() || !map || !map->GetElevationMap() || !env) return;
  PassGuard guard(*this);
  m_units->StepDetection(map, m_database.get(), m_smoke.get(), env->GetLightFactor());
}

void CQorDoc::StepEngagement() {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return;
  PassGuard guard(*this);
  m_units->StepDirectFire(m_database.get(), m_gameMap.get(), GetObstacles(), GetHoles());
}

int CQorDoc::StepAIIndirectFire() {
  if (!GetUnits() || !GetDatabase() || !GetGameMap()) return 0;
  PassGuard guard(*this);
  // Without the scenario's rule every value stays -99.
  int neutral[3] = {-99, -99, -99};
  int enemy[3] = {-99, -99, -99};
  if (CQorEnvironment* env = GetEnvironmentComponent()) {
    env->GetAIIndirectFireRule(2, &neutral[0], &neutral[1], &neutral[2]);
    env->GetAIIndirectFireRule(1, &enemy[0], &enemy[1], &enemy[2]);
  }
  return m_units->StepAIIndirectFire(m_database.get(), neutral, enemy);
}

// --- spot reports -------------------------------------------------------------------------

namespace {

// Whether the log took a report of the same text less than `seconds` of game
// time before this one.
bool LogsRecently(const CSpotReportArray& log, const CSpotReport& report, int64_t seconds) {
  const int64_t since = report.m_time.GetTotalSeconds() - seconds;
  for (int i = log.GetSize() - 1; i >= 0; --i) {
    const CSpotReport* logged = log.GetAt(i);
    if (!logged) continue;
    if (logged->m_time.GetTotalSeconds() <= since) break;
    if (logged->m_text == report.m_text) return true;
  }
  return false;
}

}  // namespace

void CQorDoc::AddSpotReport(std::unique_ptr<CSpotReport> report) {
  if (!report || !TakesSpotReport(report->m_score)) return;
  m_latestReport = std::move(report);
  m_reportPending = true;
}

bool CQorDoc::TakesSpotReport(int score) {
  // Within a game second a report gives way only to a higher score.
  if (!m_latestReport) return true;
  const int64_t age =
      qor::App().GetElapsedGameTime().GetTotalSeconds() - m_latestReport->m_time.GetTotalSeconds();
  return score > m_latestReport->m_score || age > 1;
}

void CQorDoc::PostPendingSpotReport() {
  if (!m_latestReport || !m_reportPending) return;
  // A contact held in sight is found again at every detection step: the log
  // repeats a report once a game minute, not at every step. The latest
  // report (Last Spot Report) is always the newest.
  constexpr int64_t kRepeatSeconds = 60;
  if (auto* log = dynamic_cast<CSpotReportArray*>(qor::App().SpotReportLogSlot().get());
      log && !LogsRecently(*log, *m_latestReport, kRepeatSeconds))
    log->Add(std::make_unique<CSpotReport>(*m_latestReport));
  m_reportPending = false;
}

// --- effects of units and fire missions ---------------------------------------------------

void CQorDoc::AddFireMission(int unitIndex, int arrayIndex, int side, float targetX, float targetY,
                             const CWeapon& weapon) {
  CQorUnits* units = GetUnits();
  CQorDatabase* db = GetDatabase();
  CQorGameMap* map = GetGameMap();
  if (!units || !db || !map || !m_fireMissions) return;
  const CTimeSpan now = qor::App().GetElapsedGameTime();
  if (auto burst = CFireMission::MakeBurst(targetX, targetY, &weapon, db, now)) {
    burst->m_sheafOrSide = side;
    m_fireMissions->Add(std::move(burst));
  }
  units->AnnounceFireMission(targetX, targetY, &weapon, now, map, db, GetObstacles(), GetHoles());
}

int CQorDoc::AddUnitObstacle(int width, int length, int density, int value1, int value2, float x, float y,
                             int orientation, int side) {
  CQorGameMap* map = GetGameMap();
  if (!map || x < 0.0f || y < 0.0f) return 0;
  if (!GetObstacles()) {
    m_obstacles = std::make_unique<CQorObstacles>();
    m_present[kObstacles] = 1;
  }
  int index = -99;
  int obstacleSide = -99;
  m_obstacles->PlaceObstacleAt(width, length, density, value1, value2, x, y, orientation, side, map, &index,
                               &obstacleSide);
  if (InSession()) {
    CSyncSmokeMessage record;
    record.FillObstacle(x, y, width, length, density, orientation);
    record.Send();
  }
  SetModifiedFlag(true);
  return 1;
}

int CQorDoc::AddUnitSmoke(float x, float y, float radius, int duration, int irOpacity) {
  CQorGameMap* map = GetGameMap();
  if (!m_smoke || !map) return 0;
  m_smoke->AddCloud(x, y, radius, duration, irOpacity, map);
  if (InSession()) {
    CSyncSmokeMessage record;
    record.FillCloud(x, y, static_cast<int>(radius), duration, irOpacity, 1);
    record.Send();
  }
  return 1;
}

void CQorDoc::AddSmoke(float x, float y, float radius, int duration, int irOpacity) {
  AddUnitSmoke(x, y, radius, duration, irOpacity);
}

void CQorDoc::LayMinefield(int width, int length, int density, int value1, int value2, float x, float y,
                           int orientation, int side) {
  AddUnitObstacle(width, length, density, value1, value2, x, y, orientation, side);
}

void CQorDoc::AddSmokeFromRound(const CFireMission& round) {
  if (m_smoke) m_smoke->AddSmokeFromShell(&round, GetDatabase(), GetGameMap());
}

void CQorDoc::AddIllumFromRound(const CFireMission& round) {
  if (m_smoke) m_smoke->AddIllumFromShell(&round, GetDatabase(), GetGameMap());
}

CObstacle* CQorDoc::LayFascamMinefield(const CFireMission& round) {
  CQorGameMap* map = GetGameMap();
  CQorDatabase* db = GetDatabase();
  int density = 0, duration = 0, length = 0, width = 0, limited = 0;
  if (!map || !db || !round.GetMinefieldParameters(db, &density, &duration, &length, &width, &limited))
    return nullptr;
  if (round.m_targetX < 0.0f || round.m_targetY < 0.0f) return nullptr;
  if (!GetObstacles()) {
    m_obstacles = std::make_unique<CQorObstacles>();
    m_present[kObstacles] = 1;
  }
  int index = -99;
  int side = -99;
  m_obstacles->PlaceObstacleAt(width, length, density, limited, duration, round.m_targetX, round.m_targetY,
                               round.m_attitude, round.m_sheafOrSide, map, &index, &side);
  SetModifiedFlag(true);
  return index != -99 ? m_obstacles->GetObstacle(index, side) : nullptr;
}

void CQorDoc::LayChemicalArea(const CFireMission& round) {
  CQorGameMap* map = GetGameMap();
  CQorDatabase* db = GetDatabase();
  int radius = 0, density = 0, duration = 0;
  if (!map || !db || !round.GetChemicalParameters(db, &radius, &density, &duration)) return;
  if (!GetObstacles()) {
    m_obstacles = std::make_unique<CQorObstacles>();
    m_present[kObstacles] = 1;
  }
  m_obstacles->PlaceChemAreaAt(radius, density, duration, round.m_targetX, round.m_targetY,
                               round.m_sheafOrSide, map);
  SetModifiedFlag(true);
}
