// A database opened by the name of its ".dbs" record: the record, then the
// lists it names.
#include "model/equipment/list_file.h"
#include "model/equipment/qor_database.h"

bool CQorDatabase::LoadByName(const std::string& name) {
  CQorDatabase record;
  std::string opened;
  if (!qor::LoadListFile(
          name, "dbs", [&](CArchive& ar) { record.Serialize(ar); }, opened))
    return false;
  m_weaponListName = record.m_weaponListName;
  m_vehicleListName = record.m_vehicleListName;
  m_pieceListName = record.m_pieceListName;
  m_soundListName = record.m_soundListName;
  // The name the record was found under, which opens it again.
  m_fileName = opened;
  return LoadLists();
}
