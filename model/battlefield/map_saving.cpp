// The map's parts and manifest written back under their stored names.
#include "common/app_services.h"
#include "common/data_file.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"

bool CElevationMap::SaveAs() {
  std::string stored = qor::IsUnsetDataName(m_name) ? std::string() : m_name;
  if (!qor::SaveDataObject(stored, "emp", *this, qor::RefuseProtected(qor::ProtectKind::ElevationMap)))
    return false;
  m_name = stored;
  return true;
}

bool CAITerrainArray::SaveAs(const std::string& name) {
  std::string stored = qor::IsUnsetDataName(name) ? std::string() : name;
  if (!qor::SaveDataObject(stored, "aim", *this, qor::RefuseProtected(qor::ProtectKind::AIMap))) return false;
  m_name = stored;
  return true;
}

namespace {

// Whether the map's own name can be written as it stands: set, not
// protected, and creatable without emptying the file that is there.
bool UsableMapName(const std::string& name) {
  return !qor::IsUnsetDataName(name) && qor::RefuseProtected(qor::ProtectKind::GameMap)(name) &&
         qor::CanWriteDataFile(name);
}

}  // namespace

bool CQorGameMap::WriteWithParts() {
  // The parts first: the manifest names them as they were written.
  if (CElevationMap* elevation = GetElevationMap()) {
    if (!elevation->SaveAs()) return false;
    m_elevationName = elevation->m_name;
  }
  if (CAITerrainArray* aiMap = GetAIHelpMap()) {
    if (!aiMap->SaveAs(aiMap->GetName())) return false;
    m_aiHelpMapName = aiMap->GetName();
  }
  std::string name = m_name;
  if (!qor::SaveDataObject(name, "gmp", *this, qor::RefuseProtected(qor::ProtectKind::GameMap))) return false;
  m_name = name;
  return true;
}

bool CQorGameMap::SaveAs(int ask) {
  if (!ask) {
    if (!UsableMapName(m_name)) return SaveAs(1);
    return WriteWithParts() || SaveAs(1);
  }
  // The name first: a cancelled dialog must leave every file as it was.
  std::string name = qor::IsUnsetDataName(m_name) ? std::string() : m_name;
  if (!qor::AskSaveDataName(name, "gmp", qor::RefuseProtected(qor::ProtectKind::GameMap))) return false;
  m_name = name;
  return Save();
}

bool CQorGameMap::Save() {
  if (!UsableMapName(m_name)) return SaveAs(1);
  return WriteWithParts();
}
