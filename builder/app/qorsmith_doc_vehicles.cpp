// The document's services over the database's vehicle types.
#include "builder/app/qorsmith_doc.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"

bool CQorsmithDoc::CopyVehicleSpecs() {
  CQorDatabase* db = GetDatabase();
  CVehicleArray* vehicles = db ? db->GetVehicleList() : nullptr;
  // Copying needs a source and a target, so fewer than two vehicle types end here.
  if (vehicles == nullptr || vehicles->GetSize() < 2) return false;
  if (!vehicles->CopySpecs(db->GetWeaponList(), db)) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::EditUnitVehicle(int vehicleIndex) {
  CQorDatabase* db = GetDatabase();
  CVehicleArray* vehicles = db ? db->GetVehicleList() : nullptr;
  // Without a database vehicles is null too, so the first test also guards the use of db in the
  // call. The index is passed on unchecked.
  if (vehicles == nullptr || !vehicles->EditVehicleAt(vehicleIndex, db->GetWeaponList(), db)) return false;
  SetModifiedFlag(true);
  return true;
}
