// The file names of the obstacles, holes, missions and OPORD components,
// edited in their file-set dialogs.
#include <string>

#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "common/dialogs/file_set_dialogs.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/side_file_set.h"

namespace {

// The dialog preset with the component's stored names and run; false on
// Cancel, else the names as confirmed.
template <class Component>
bool AskSideNames(Component& sides, const char* prompt, std::string names[3]) {
  CEditObstacleListDialog dialog;
  dialog.m_prompt = prompt;
  dialog.m_friendly = *sides.SideFileName(0);
  dialog.m_enemy = *sides.SideFileName(1);
  dialog.m_neutral = *sides.SideFileName(2);
  if (!qor::App().RunDialog(dialog)) return false;
  names[0] = dialog.m_friendly;
  names[1] = dialog.m_enemy;
  names[2] = dialog.m_neutral;
  return true;
}

// Holes and obstacles, in the order enemy, friendly, neutral. A side whose
// battle plan is open holds the plan's array, so its scenario file is
// loaded again even when the name stayed.
template <class Component>
bool ApplySideNames(Component& sides, const std::string names[3], CQorGameMap* map) {
  for (int side : {1, 0, 2}) {
    const std::string stored = *sides.SideFileName(side);
    const std::string& name = names[side];
    if (!name.empty()) {
      if (name == stored && !qor::IsBattlePlanOpen(side)) continue;
      if (!sides.LoadSideFileByName(side, name, map, false)) return false;
    } else if (!stored.empty()) {
      sides.DropSide(side);
      sides.SideFileName(side)->clear();
    }
  }
  return true;
}

}  // namespace

bool CQorsmithDoc::EditObstacleFileNames() {
  CQorObstacles* obstacles = GetObstacles();
  if (!obstacles) return false;
  std::string names[3];
  if (!AskSideNames(*obstacles,
                    "Specify file names for the Obstacle Arrays which make up this Obstacle List.", names))
    return false;
  return ApplySideNames(*obstacles, names, GetGameMap());
}

bool CQorsmithDoc::EditHoleFileNames() {
  CQorHoles* holes = GetHoles();
  if (!holes) return false;
  std::string names[3];
  if (!AskSideNames(*holes, "Specify file names for the Hole Arrays which make up this Hole List.", names))
    return false;
  return ApplySideNames(*holes, names, GetGameMap());
}

bool CQorsmithDoc::EditMissionFileNames() {
  CQorMissions* missions = GetMissions();
  if (!missions) return false;
  CEditObstacleListDialog dialog;
  dialog.m_prompt = "Specify file names for the Missions which make up this Mission List.";
  dialog.m_friendly = missions->m_friendlyFile;
  dialog.m_enemy = missions->m_enemyFile;
  dialog.m_neutral = missions->m_neutralFile;
  if (!qor::App().RunDialog(dialog)) return false;
  const std::string names[3] = {dialog.m_friendly, dialog.m_enemy, dialog.m_neutral};
  std::string* stored[3] = {&missions->m_friendlyFile, &missions->m_enemyFile, &missions->m_neutralFile};
  // Missions go friendly, enemy, neutral.
  for (int side : {0, 1, 2}) {
    if (!names[side].empty()) {
      if (names[side] != *stored[side] && !missions->LoadMission(side, names[side])) return false;
    } else if (!stored[side]->empty()) {
      missions->SetMission(side, nullptr);
    }
  }
  return true;
}

bool CQorsmithDoc::EditOpordFileNames() {
  CQorOpord* opord = GetOpord();
  if (!opord) return false;
  CEditOpordDialog dialog;
  dialog.m_order = opord->m_orderFile;
  dialog.m_maneuverGraphics = opord->m_overlayFile[0];
  dialog.m_enemySitTemp = opord->m_overlayFile[1];
  if (!qor::App().RunDialog(dialog)) return false;
  return opord->ApplyFileNames(dialog.m_order, dialog.m_maneuverGraphics, dialog.m_enemySitTemp);
}
