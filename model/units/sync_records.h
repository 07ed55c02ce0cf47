#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/peer_budget.h"
#include "model/orders/order_services.h"

class CGlobalMap;
class CUnit;

namespace qor {

// The two unit event records a multiplayer game sends between players:
// a unit destroyed (12 bytes) and an engagement (24 bytes). Payloads are
// little-endian and carry only the identities all players share.
constexpr int kUnitDestroyedType = 1024;
constexpr int kEngagementType = 2048;
constexpr size_t kUnitDestroyedSize = 12;
constexpr size_t kEngagementSize = 24;
// The tags the sender writes first; receivers never read them.
constexpr uint32_t kUnitDestroyedTag = 0x51445354;  // "TSDQ"
constexpr uint32_t kEngagementTag = 0x51454E47;     // "GNEQ"
// A breach lane cut or lengthened (36 bytes).
constexpr int kBreachType = 4096;
constexpr size_t kBreachSize = 36;
constexpr uint32_t kBreachTag = 0x51524242;  // "BBRQ"

struct SharedId {
  int index = -99;
  int sub = -99;
  int owner = -99;
};

struct EngagementRecord {
  SharedId shooter;
  SharedId target;
  int weaponIndex = 0;
  int hits = 0;
  int shots = 0;
  int kill = 0;
};

// The shared identity (the scenario's numbering, which the map keeps as a
// record's local numbering) of the unit at this place of this program's
// lists; none when the map has no record.
std::optional<SharedId> SharedIdOf(const CGlobalMap* map, int unitIndex, int arrayIndex, int side);
// The place in this program's lists (unit index, unit-array index, side) of
// the unit of a shared identity; none when the map has no record.
std::optional<SharedId> LocalIdOf(const CGlobalMap* map, const SharedId& shared);

// A lane of an obstacle (by its shared identity) or of a terrain object
// (by its index in the map's terrain list, owner -99).
struct BreachRecord {
  bool onObstacle = true;
  SharedId object;
  int laneIndex = -99;
  float x1 = 0.0f;
  float x2 = 0.0f;
  float y1 = 0.0f;
  float y2 = 0.0f;
  float width = 0.0f;
};

std::vector<uint8_t> EncodeUnitDestroyed(const SharedId& unit);
std::vector<uint8_t> EncodeBreach(const BreachRecord& record);
std::vector<uint8_t> EncodeEngagement(const EngagementRecord& record);
// Payloads shorter than their record are refused; bytes past it are not
// read.
std::optional<SharedId> DecodeUnitDestroyed(const uint8_t* bytes, size_t length);
std::optional<EngagementRecord> DecodeEngagement(const uint8_t* bytes, size_t length);

// Received records. `senderSide` is the side the sender's units stand on
// here (1 an opponent's, 2 a team-mate's); any other value (a sender the
// session puts in no team) speaks for no unit. A peer speaks only for units
// it commands. A peer's destroyed unit goes through its own destruction
// here, once and without being reported back; an engagement by a remote
// shooter that stands on the map is resolved against its target once it
// keeps the rule of CheckEngagement. Records that do not decode, or whose
// units are unknown here or not the sender's, change nothing. The answer
// says why a record was not taken (kNone: applied).
PeerRefusal ApplyUnitDestroyedRecord(const uint8_t* bytes, size_t length, const OrderServices& c,
                                     int senderSide);
PeerRefusal ApplyEngagementRecord(const uint8_t* bytes, size_t length, const OrderServices& c, int senderSide,
                                  PeerBudget& fire);

// The places here of an engagement's shooter and target, when both units
// exist and the shooter is one the sender commands.
struct EngagementPlaces {
  SharedId shooter;
  SharedId target;
};
std::optional<EngagementPlaces> PlaceEngagement(const EngagementRecord& r, UnitsComponent* units,
                                                int senderSide);

// The firing side resolves its own shots, so a peer's engagement is held to
// what its shooter could have fired: a weapon the shooter carries, a target
// within that weapon's range (with room for the target having moved since
// the shot: 10 % of the range and 10 map units more), and no more shots
// than the weapon's time to fire allows (counted as an elite crew fires:
// one shot each time to fire / 1.5, at least one second apart, ten at
// once at most, as one fire step sends). `fire` keeps each shooter's shots.
constexpr float kEngagementRangeFactor = 1.1f;
constexpr float kEngagementRangeSlack = 10.0f;
constexpr float kFastestCrew = 1.5f;
constexpr int kMostShotsAtOnce = 10;
PeerBudget MakeEngagementBudget();
PeerRefusal CheckEngagement(const EngagementRecord& r, CUnit& shooter, const CUnit& target, CQorDatabase* db,
                            PeerBudget& fire, uint32_t nowMs);

// Sends the record of the unit's destruction (in a multiplayer game, with
// a shared identity for it).
void SendUnitDestroyed(const CGlobalMap* map, int unitIndex, int arrayIndex, int side);

}  // namespace qor
