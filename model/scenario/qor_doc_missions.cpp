// The document's missions: the end-of-mission test, the results page, the
// force colours of the scenario's rules and the summary of a scenario file.
#include <cstdio>

#include "common/app_services.h"
#include "common/archive.h"
#include "common/archive_error.h"
#include "model/battlefield/environment.h"
#include "model/scenario/condition.h"
#include "model/scenario/force_symbol_memo.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_units.h"

// Answers mission questions that need more than one component of the document. The end test and
// the results page both start from the six starting counts, laid out here in pairs as opponent,
// neutral, own. The force colour queries forward to the environment component and have a fixed
// answer when there is none. The scenario summary loads a second, temporary document and follows
// its friendly file name to the mission, leaving the open document alone.
void CQorDoc::GetStartingForces(int out[6]) const {
  out[0] = m_opponentStart[0];
  out[1] = m_opponentStart[1];
  out[2] = m_neutralStart[0];
  out[3] = m_neutralStart[1];
  out[4] = m_ownStart[0];
  out[5] = m_ownStart[1];
}

bool CQorDoc::CheckMissionEnd(int* won, CTimeSpan elapsed) {
  CQorMissions* missions = GetMissions();
  if (!missions || !GetUnits()) return false;
  qor::VictoryContext context;
  context.units = m_units.get();
  GetStartingForces(context.startingForces);
  context.elapsed = elapsed;
  return missions->CheckGameEnd(won, context) != 0;
}

// Returns true only after the export was called; a missing component, the deployment phase and a
// refused question all give false. The phase is tested before the question, so even a finished
// game shows no results during deployment.
bool CQorDoc::ShowMissionResults(CTimeSpan elapsed, bool gameOver) {
  qor::AppServices& app = qor::App();
  CQorMissions* missions = GetMissions();
  if (!missions || !GetUnits() || !GetDatabase()) return false;
  if (app.IsDeploymentPhase()) return false;
  if (!gameOver &&
      qor::AfxMessageBox("This mission is not complete\nDo you want to view the results?", "Question",
                         qor::MsgButtons::YesNo, qor::MsgIcon::Question) != qor::MsgResult::Yes) {
    return false;
  }
  int forces[6];
  GetStartingForces(forces);
  // A type list goes out only when its owned flag is set; otherwise the export receives null for
  // that force.
  missions->ExportResults(
      m_units.get(), m_database.get(), forces, m_opponentTypesOwned ? &m_opponentTypes : nullptr,
      m_ownTypesOwned ? &m_ownTypes : nullptr, m_neutralTypesOwned ? &m_neutralTypes : nullptr, elapsed,
      app.GetScenarioClock().GetBaseTime());
  return true;
}

std::string CQorDoc::GetForceSymbolName(int side, int kind) const {
  auto* held = qor::ScopedForceSymbolMemo::Held();
  // The document's address is part of the key, so two documents sharing a memo cannot read each
  // other's names.
  const qor::ScopedForceSymbolMemo::Key key{this, side, kind};
  if (held != nullptr) {
    if (auto it = held->find(key); it != held->end()) return it->second;
  }
  const CQorEnvironment* env = GetEnvironmentComponent();
  // Without an environment the name is empty, and that empty answer is memoised like a real one.
  std::string name = env ? env->GetForceColorText(side, kind) : std::string();
  if (held != nullptr) held->emplace(key, name);
  return name;
}

int CQorDoc::GetForceColorCode(int side) const {
  const CQorEnvironment* env = GetEnvironmentComponent();
  return env ? env->GetForceColorCode(side) : -99;
}

int CQorDoc::GetForceEchelonSetting(int side) const {
  const CQorEnvironment* env = GetEnvironmentComponent();
  return env ? env->GetForceEchelonCode(side) : -99;
}

// Returns 0 without writing to rgb when there is no environment.
int CQorDoc::GetForceColorRGB(int side, uint32_t* rgb) const {
  const CQorEnvironment* env = GetEnvironmentComponent();
  return env ? env->GetForceColorRGB(side, rgb) : 0;
}

bool ReadScenarioMissionInfo(const std::string& scenarioFile, std::string* name, std::string* description) {
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  // Read whole into a document of its own: the components before the
  // missions record are read and dropped with it.
  auto path = folders.Resolve(scenarioFile);
  if (!path) return false;
  CQorDoc scenario;
  std::FILE* file = std::fopen(path->c_str(), "rb");
  if (!file) return false;
  // The archive lives inside the try block, so it is destroyed before either fclose, on the normal
  // path and on a throw alike.
  try {
    CArchive ar(file, CArchive::load, path->filename().string());
    scenario.Serialize(ar);
  } catch (const qor::ArchiveError&) {
    std::fclose(file);
    return false;
  }
  std::fclose(file);
  CQorMissions* missions = scenario.GetMissions();
  if (!missions) return false;
  // Only a mission file that is there is read: no dialog, no message.
  auto missionPath = folders.Resolve(missions->m_friendlyFile);
  if (missions->m_friendlyFile.empty() || !missionPath) return false;
  if (std::FILE* probe = std::fopen(missionPath->c_str(), "rb")) {
    std::fclose(probe);
  } else {
    return false;
  }
  CMission mission;
  if (!ReadMissionFile(mission, missions->m_friendlyFile, true)) return false;
  // The outputs are written only after every step succeeded, and either pointer may be null.
  if (name) *name = mission.m_name;
  if (description) *description = mission.m_description;
  return true;
}

// Falls back to the file name when the summary cannot be read; a mission read with an empty name
// still returns empty.
std::string GetScenarioMissionName(const std::string& scenarioFile) {
  std::string name;
  if (!ReadScenarioMissionInfo(scenarioFile, &name, nullptr)) return scenarioFile;
  return name;
}
