// Units made and edited through the Unit Data dialog: unique names within
// the unit array, and a unit built anew when its vehicle changes.

#include <memory>
#include <string>
#include <vector>

#include "builder/forceedit/unit_data_dialog.h"
#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"

namespace {

// The list holds an entry for each slot of the vehicle array, with an empty string for a null
// vehicle, so that a row number in the dialog is also the vehicle index. Without a database or a
// vehicle list it is empty.
std::vector<std::string> VehicleNames(CQorDatabase* db) {
  std::vector<std::string> names;
  const CVehicleArray* vehicles = db ? db->GetVehicleList() : nullptr;
  if (!vehicles) return names;
  for (int i = 0; i < vehicles->GetSize(); ++i) {
    const CVehicle* v = vehicles->GetAt(i);
    names.push_back(v ? v->m_name : std::string());
  }
  return names;
}

// The vehicle must exist and, with the pieces loaded, have its picture.
bool VehicleDrawable(CQorDatabase* db, int index) {
  // The picture is looked up only once the pieces are loaded; before that a vehicle that exists is
  // enough.
  bool drawable = db && db->GetVehicle(index) && (!db->ArePiecesLoaded() || db->GetVehiclePiece(index));
  if (!drawable)
    qor::App().MessageBox("This vehicle has invalid pieces for drawing", "Error!", qor::MsgButtons::Ok,
                          qor::MsgIcon::Error);
  return drawable;
}

void ReportNameUsed() {
  qor::App().MessageBox("This unit name has been used.", "Name Invalid!", qor::MsgButtons::Ok,
                        qor::MsgIcon::Warning);
}

}  // namespace

// The entries are written into the unit before the name is checked, so a cancel after a rejected
// name returns false with the unit already changed. EditUnitAt keeps the old values and puts them
// back.
bool CUnit::EditData(CUnitArray* array, int ownIndex, CQorDatabase* db) {
  if (!qor::HasApp()) return false;
  CUnitDataDialog dlg(VehicleNames(db));
  dlg.m_name = m_name;
  dlg.m_vehicleIndex = m_vehicleIndex;
  for (;;) {
    if (!qor::App().RunDialog(dlg)) return false;
    if (!VehicleDrawable(db, dlg.m_vehicleIndex)) return false;
    m_name = dlg.m_name;
    m_vehicleIndex = dlg.m_vehicleIndex;
    // The unit already carries the new name here, so its own index goes along with the search to
    // tell it apart from a real duplicate.
    if (!array || array->FindUnitByName(m_name, ownIndex) == -1) return true;
    ReportNameUsed();
  }
}

int CUnitArray::AddUnitWithDialog(int side, CQorDatabase* db) {
  if (!qor::HasApp()) return qor::kNotSet;
  CUnitDataDialog dlg(VehicleNames(db));
  for (;;) {
    if (!qor::App().RunDialog(dlg)) return qor::kNotSet;
    if (!VehicleDrawable(db, dlg.m_vehicleIndex)) return qor::kNotSet;
    // Built before the name test; when the name is taken, the unique_ptr discards this unit and
    // the next round makes another.
    auto unit = std::make_unique<CUnit>(db, dlg.m_vehicleIndex);
    // The new unit is not in the array yet, so there is no own index to pass.
    if (FindUnitByName(dlg.m_name, qor::kNotSet) != -1) {
      ReportNameUsed();
      continue;  // the dialog again, with what was entered
    }
    unit->m_name = dlg.m_name;
    unit->SetSide(side);
    if (side == 1 || side == 2) unit->ResetPathToPosition();
    return Add(std::move(unit));
  }
}

bool CUnitArray::EditUnit(CQorDatabase* db, CHierarchyPlatoon* platoon) {
  if (!qor::HasApp()) return false;
  std::vector<std::string> names;
  // Null units get an empty row instead of being skipped, which keeps the chosen row equal to the
  // array index.
  for (int i = 0; i < GetSize(); ++i) names.push_back(GetAt(i) ? GetAt(i)->m_name : std::string());
  const int index = qor::App().Choose("Choose the unit to edit from list", names, -1);
  if (index < 0) return false;
  return EditUnitAt(index, db, platoon);
}

// Either the whole edit takes effect or the unit keeps its old name and vehicle.
bool CUnitArray::EditUnitAt(int index, CQorDatabase* db, CHierarchyPlatoon* platoon) {
  CUnit* unit = GetAt(index);
  if (!unit) return false;
  const std::string name = unit->m_name;
  const int vehicle = unit->m_vehicleIndex;
  if (!unit->EditData(this, index, db)) {
    unit->m_name = name;
    unit->m_vehicleIndex = vehicle;
    return false;
  }
  if (unit->m_vehicleIndex != vehicle) {
    const int chosen = unit->m_vehicleIndex;
    // The old index goes back first, so the unit matches its vehicle while it is being rebuilt.
    // Going from vehicle 3 to 7, chosen is 7 and the unit says 3 again; if the rebuild fails, only
    // the name is left to restore.
    unit->m_vehicleIndex = vehicle;
    // A new unit of the new vehicle, with the edited name, the side and the place.
    if (!RebuildUnitAt(index, chosen, db)) {
      unit->m_name = name;
      return false;
    }
  }
  return true;
}
