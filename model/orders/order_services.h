#pragma once

class CQorDatabase;
class CQorGameMap;

namespace qor {
class HolesComponent;
class MapObstacles;
class UnitsComponent;

// The document's components an order, a condition or a datum works with.
// Any of them may be null; each operation says what it does then.
struct OrderServices {
  UnitsComponent* units = nullptr;
  MapObstacles* obstacles = nullptr;
  HolesComponent* holes = nullptr;
  CQorDatabase* db = nullptr;
  CQorGameMap* map = nullptr;
};

}  // namespace qor
