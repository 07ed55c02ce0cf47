#pragma once

class CQorDatabase;
class CUnit;

namespace qor {
class UnitsComponent;

// Whether the unit may board the carrier now, within what the carrier has
// left of its weight and area limits.
bool CanBoardCarrier(const CUnit& unit, const CUnit& carrier, CQorDatabase* db, UnitsComponent* units);

}  // namespace qor
