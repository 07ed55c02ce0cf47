#pragma once

// What fire missions, units and capabilities ask of the open scenario
// document: rounds in the air, smoke and illumination, mines and chemical
// areas, blast effects on units and the fire missions it plans. The document
// implements it; tests script it. Reached through
// qor::App().GetDocumentServices(), null while no scenario is open.
//
// Operations are added here as their callers are built, each pure virtual,
// grouped by the area that asks for them.

class CQorEnvironment;

namespace qor {

class DocumentServices {
 public:
  virtual ~DocumentServices() = default;

  // --- movement (equipment) ------------------------------------------------
  // The document's environment component when it is present; null when the
  // scenario has none. Vehicles read its weather on every step.
  virtual CQorEnvironment* GetEnvironment() = 0;
};

}  // namespace qor
