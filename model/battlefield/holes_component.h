#pragma once

// What platoons, formations and routes ask of the document's holes component
// (the dug positions of each side). The document implements it; tests script
// it. Reached through qor::App().GetHolesComponent(), null while no scenario
// is open.
//
// Operations are added here as their callers are built, each pure virtual.

class CHoleArray;
class CQorDatabase;

namespace qor {

class UnitsComponent;

class HolesComponent {
 public:
  virtual ~HolesComponent() = default;

  // --- routes and formations ------------------------------------------------
  // The dug positions of side 0, 1 or 2; null for another side or while the
  // side has none.
  virtual CHoleArray* GetSideArray(int side) = 0;

  // --- platoon orders ---------------------------------------------------------
  // Every side's holes are emptied and take their side's units afresh
  // (after detached units came back under their platoon's orders).
  virtual void AssignUnitsToHoles(UnitsComponent* units, CQorDatabase* db) = 0;
};

}  // namespace qor
