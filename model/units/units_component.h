#pragma once

// What units, platoons, orders and the hierarchy ask of the document's units
// component (all units of the three sides, their hierarchies, the SOP and
// template lists). The document's units component implements it; tests
// script it. Reached through qor::App().GetUnitsComponent(), which is null
// while no scenario is open: every caller states what it does then.
//
// Operations are added here as their callers are built, each pure virtual,
// grouped by the area that asks for them.

#include "common/date_time.h"

class CFireMission;
class CQorDatabase;
class CQorGameMap;

namespace qor {

class UnitsComponent {
 public:
  virtual ~UnitsComponent() = default;

  // --- fire missions --------------------------------------------------------
  // A splashing round's high-explosive damage or precision-guided effect on
  // the units at its point.
  virtual void ApplyRoundEffect(const CFireMission& round, CQorDatabase* db, CQorGameMap* map,
                                CTimeSpan now) = 0;
};

}  // namespace qor
