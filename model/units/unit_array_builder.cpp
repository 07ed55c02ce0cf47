// The builder's unit-array operations: the name search behind every unit-name
// check, the vehicle renumbering after a vehicle is deleted, a unit rebuilt
// for another vehicle, and Unit > Save As.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "common/archive.h"
#include "common/data_file.h"
#include "common/folders.h"
#include "model/equipment/qor_database.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

int CUnitArray::FindUnitByName(const std::string& name, int skipIndex) const {
  for (int i = 0; i < GetSize(); ++i) {
    if (i == skipIndex) continue;
    const CUnit* unit = GetAt(i);
    if (unit && unit->m_name == name) return i;
  }
  return -1;
}

bool CUnitArray::RebuildUnitAt(int index, int vehicleIndex, CQorDatabase* db) {
  CUnit* old = GetAt(index);
  if (!old || !db || !db->GetVehicle(vehicleIndex)) return false;
  auto unit = std::make_unique<CUnit>(db, vehicleIndex);
  unit->m_name = old->m_name;
  unit->SetSide(old->m_side);
  unit->m_x = old->m_x;
  unit->m_y = old->m_y;
  unit->ResetPathToPosition();
  Elements()[static_cast<size_t>(index)] = std::move(unit);
  return true;
}

void CUnitArray::RemapVehicleIndex(int removedIndex, int replacementIndex, CQorDatabase* db) {
  const int replacement = std::max(replacementIndex, 0);
  for (int i = 0; i < GetSize(); ++i) {
    CUnit* unit = GetAt(i);
    if (!unit) continue;
    if (unit->m_vehicleIndex == removedIndex) {
      // Built again from its new vehicle where the database can; otherwise
      // only renumbered, and the database check rebuilds it when it opens.
      if (!RebuildUnitAt(i, replacement, db)) unit->m_vehicleIndex = replacement;
    } else if (unit->m_vehicleIndex > removedIndex) {
      unit->m_vehicleIndex = std::max(unit->m_vehicleIndex - 1, 0);
    }
  }
}

bool CUnitArray::SaveAs(const std::string& name, const std::string& currentName,
                        const std::vector<std::string>* loadedNames) {
  auto takenElsewhere = [&](const std::string& n) {
    return loadedNames && n != currentName &&
           std::find(loadedNames->begin(), loadedNames->end(), n) != loadedNames->end();
  };
  // Two lists of one file would overwrite each other on the next save.
  std::string name0 = takenElsewhere(name) ? std::string() : name;
  std::string writing = name0;
  auto accept = [&](const std::string& stored) {
    if (takenElsewhere(stored)) {
      if (qor::HasApp())
        qor::App().MessageBox("This file name is already used in the loaded unit list", "Error",
                              qor::MsgButtons::Ok, qor::MsgIcon::Error);
      return false;
    }
    writing = stored;
    return true;
  };
  // The file holds the name it is written under.
  const std::string before = m_fileName;
  const bool saved = qor::SaveDataFile(
      name0, "unt",
      [&](std::FILE* file) {
        m_fileName = writing;
        CArchive ar(file, CArchive::store, qor::Folders::FileNameOf(writing));
        Serialize(ar);
        ar.Flush();
        return true;
      },
      accept);
  m_fileName = saved ? name0 : before;
  return saved;
}
