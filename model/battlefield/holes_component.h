#pragma once

// What platoons, formations and routes ask of the document's holes component
// (the dug positions of each side). The document implements it; tests script
// it. Reached through qor::App().GetHolesComponent(), null while no scenario
// is open.
//
// Operations are added here as their callers are built, each pure virtual.

namespace qor {

class HolesComponent {
 public:
  virtual ~HolesComponent() = default;
};

}  // namespace qor
