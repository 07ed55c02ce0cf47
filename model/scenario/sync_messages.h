#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/peer_budget.h"
#include "model/units/sync_records.h"

class CGlobalMap;
class CHierarchyArray;
class CHoleArray;
class CObstacleArray;
class CQorGameMap;
class CQorHoles;
class CQorObstacles;
class CSmokeArray;
class CTaskOrgArray;

// The state records of obstacles, holes, breach lanes, smoke and laid
// obstacles that the players of a multiplayer game send each other. Payloads
// are little-endian and name objects only by the identities all players
// share: the scenario's numbering (index, sub-index, owner), which each
// component's global map turns into the object's place in this player's
// arrays.
//
// A received payload is read whole before anything changes; a payload that
// is short, whose count runs past its bytes, or that is not of its type's
// layout changes nothing. Inside a list, an entry that names no known
// object, an object of this player's own side, or a value that does not fit
// (not finite, off the map) is skipped; the others apply.
class CSyncMessage {
 public:
  virtual ~CSyncMessage() = default;

  // The message type the frame carries.
  virtual int Type() const = 0;
  virtual std::vector<uint8_t> Pack() const = 0;
  // Reads a received payload into the message; false (the message as it
  // was) when the bytes are not of its layout.
  virtual bool Unpack(const uint8_t* bytes, size_t length) = 0;
  // In a multiplayer game the payload goes to the other players through the
  // application; outside one nothing is sent.
  void Send() const;
};

// The friendly holes' positions and kinds, sent when the clock first starts
// and before holes are passed (type 128): an int16 count, then one 20-byte
// entry per hole (tag, int16 shared index and owner, f32 x and y, int32
// kind). A hole without a shared identity gives an all-zero entry.
class CSyncHoleListMessage : public CSyncMessage {
 public:
  static constexpr int kType = 128;
  static constexpr size_t kEntrySize = 20;
  static constexpr uint32_t kEntryTag = 0x514C4F48;  // "HOLQ"

  struct Entry {
    int index = 0;
    int owner = 0;
    float x = 0.0f;
    float y = 0.0f;
    int32_t kind = 0;
    bool IsEmpty() const { return index == 0 && owner == 0 && x == 0.0f && y == 0.0f && kind == 0; }
  };

  // One entry per slot of the array, in order; nothing without an array or
  // a map.
  void Fill(const CHoleArray* source, const CGlobalMap* map);
  int Type() const override { return kType; }
  std::vector<uint8_t> Pack() const override;
  bool Unpack(const uint8_t* bytes, size_t length) override;
  // Moves the holes the entries name (never this player's own) and sets
  // their kinds; the number of holes changed.
  // Only the sender's own holes move (`senderSide`: 1 the other team's, 2 a
  // team-mate's). The number moved.
  int Apply(CQorHoles* target, CQorGameMap* map, int senderSide) const;

  std::vector<Entry> m_entries;
};

// The friendly obstacles' positions, attitudes and times, sent like the
// hole list (type 64): an int16 count, then one 24-byte entry per obstacle
// (tag, int16 shared index and owner, f32 x and y, int32 attitude, int32
// activation time in seconds). Chemical areas and obstacles without a shared
// identity give all-zero entries.
class CSyncObstacleListMessage : public CSyncMessage {
 public:
  static constexpr int kType = 64;
  static constexpr size_t kEntrySize = 24;
  static constexpr uint32_t kEntryTag = 0x5142534F;  // "OSBQ"

  struct Entry {
    int index = 0;
    int owner = 0;
    float x = 0.0f;
    float y = 0.0f;
    int32_t attitude = 0;
    int32_t seconds = 0;
    bool IsEmpty() const {
      return index == 0 && owner == 0 && x == 0.0f && y == 0.0f && attitude == 0 && seconds == 0;
    }
  };

  void Fill(const CObstacleArray* source, const CGlobalMap* map);
  int Type() const override { return kType; }
  std::vector<uint8_t> Pack() const override;
  bool Unpack(const uint8_t* bytes, size_t length) override;
  // Moves the obstacles the entries name (never this player's own); the
  // number of obstacles changed.
  // Only the sender's own obstacles move (`senderSide` as for holes). The
  // number moved.
  int Apply(CQorObstacles* target, CQorGameMap* map, int senderSide) const;

  std::vector<Entry> m_entries;
};

// A breach lane cut or lengthened through an obstacle (by its shared
// identity) or a terrain area of the map (by its index), type 4096, 36
// bytes.
class CSyncBreachMessage : public CSyncMessage {
 public:
  static constexpr int kType = qor::kBreachType;
  static constexpr size_t kSize = qor::kBreachSize;

  int Type() const override { return kType; }
  std::vector<uint8_t> Pack() const override { return qor::EncodeBreach(m_record); }
  bool Unpack(const uint8_t* bytes, size_t length) override;
  // The lane at the record's index of the object's lanes takes the ends and
  // the width (the object gets a lane list when it has none); an index
  // outside the list, or naming an empty entry, appends one new lane.
  // Obstacle lanes need the obstacles component, terrain lanes the map.
  // Any player's breacher may cut lanes into any obstacle; a lane is held
  // to the game's sizes (qor::kMaxLaneWidth, qor::kMaxLaneLength) and an
  // object to qor::kMaxLanes lanes. kNone when applied, else why not.
  qor::PeerRefusal Apply(CQorObstacles* obstacles, CQorGameMap* map) const;

  qor::BreachRecord m_record;
};

// A smoke or illumination cloud, or an obstacle laid during play (type 9,
// 36 bytes).
class CSyncSmokeMessage : public CSyncMessage {
 public:
  static constexpr int kType = 9;
  static constexpr size_t kSize = 36;
  static constexpr uint32_t kTag = 0x514B4D53;  // "SMKQ"

  // A cloud: kind 1 smoke, any other illumination; the three values are
  // those the smoke list's AddCloud takes after the position.
  void FillCloud(float x, float y, int radius, int timeToLive, int value, int cloudKind);
  // An obstacle laid: the three placement values and the attitude in mils,
  // with this player's team.
  void FillObstacle(float x, float y, int first, int second, int third, int attitude);

  int Type() const override { return kType; }
  std::vector<uint8_t> Pack() const override;
  bool Unpack(const uint8_t* bytes, size_t length) override;
  // A cloud joins the smoke list; an obstacle is placed through the
  // obstacles component on the side the sender's team gives, which must be
  // the side the session puts the sender on (`senderSide`: 1 the other
  // team, 2 this player's). Clouds and obstacles are held to the game's
  // sizes and counts (qor::kMaxCloudRadius, qor::kMaxClouds,
  // qor::kMaxLaidObstacleSize, qor::kMaxObstaclesPerSide). kNone when
  // applied, else why not.
  qor::PeerRefusal Apply(CSmokeArray* smoke, CQorObstacles* obstacles, CQorGameMap* map,
                         int senderSide) const;

  bool m_obstacle = false;
  float m_x = 0.0f;
  float m_y = 0.0f;
  int m_first = 0;   // obstacle: first value; cloud: the radius (int32)
  int m_second = 0;  // obstacle: second value; cloud: time to live
  int m_third = 0;   // obstacle: third value; cloud: its value
  int m_attitude = 0;
  int m_cloudKind = 1;
  int m_enemyTeam = 0;
};

// Objects of a player's selection handed to another player: units (kind 1,
// type 11), obstacles (kind 2, type 21) or holes (kind 4, type 22). The
// payload is an object archive: the sender's name, the names and values of
// the hierarchies passed (units only), then one CCarriedUnit per object
// with its shared identity.
class CSyncPassMessage : public CSyncMessage {
 public:
  static constexpr int kUnits = 1;
  static constexpr int kObstacles = 2;
  static constexpr int kHoles = 4;
  // The payload length travels as 16 bits: a longer archive is not sent.
  static constexpr size_t kMaxSize = 32767;

  explicit CSyncPassMessage(int kind = kUnits) : m_kind(kind) {}
  // The kind a received type carries: 21 obstacles, 22 holes, any other
  // units.
  static int KindOfType(int type);

  // The entries of the selection (hierarchy entries left out) whose object
  // has a shared identity, by their shared identity: the object at index i
  // of this player's side 0 is found by its place (i, any, 0).
  void ResolveObjects(const CTaskOrgArray* selection, const CGlobalMap* map);
  // Units: the names and unit counts of the platoons and companies the
  // selection names (with their elements), taken from this player's own
  // hierarchy, then the units as ResolveObjects gives them. The selection
  // itself is not changed.
  void ResolveUnits(const CTaskOrgArray* selection, const CHierarchyArray* friendly, const CGlobalMap* map);

  int Type() const override;
  std::vector<uint8_t> Pack() const override;
  // Reads the archive through its checks: CCarriedUnit entries only,
  // counts within the bytes, one value per name.
  bool Unpack(const uint8_t* bytes, size_t length) override;
  // Sends the pass to the player of that number in the session's list;
  // nothing for a number outside it, an empty name, outside a session, or
  // when the archive would reach 32768 bytes or the session did not take
  // it. True when sent.
  bool SendTo(int playerNumber) const;

  int m_kind;
  std::string m_sender;
  std::vector<std::string> m_names;  // units only
  std::vector<uint16_t> m_values;    // one per name
  std::vector<qor::SharedId> m_objects;
};

namespace qor {

// A received point is used only when finite and, on a map of known extent,
// on it (its far edges included).
bool SyncPointOnMap(float x, float y, const CQorGameMap* map);
// The side a sender's objects join on this player's map from the sender's
// enemy-team flag: a team-mate's go to the allied (neutral) slot, an
// opponent's to the enemy one.
int SideOfSenderTeam(int senderEnemyTeam);

// What a peer's smoke, laid obstacles and breach lanes may be: the game's
// own sizes with room to spare (map units), and the counts it keeps.
constexpr int kMaxCloudRadius = 500;
constexpr int kMaxClouds = 512;
constexpr int kMaxLaidObstacleSize = 1000;
constexpr int kMaxObstaclesPerSide = 512;
constexpr float kMaxLaneWidth = 100.0f;
constexpr float kMaxLaneLength = 1000.0f;
constexpr int kMaxLanes = 32;

// The shared identity (the scenario's numbering) of the object at `index`
// of this player's side array; none without a record.
std::optional<SharedId> SharedIdOfPlace(const CGlobalMap* map, int index, int side);
// The place in this player's arrays (index, sub-index, side) of an object
// named by its shared identity; none without a record.
std::optional<SharedId> PlaceOfSharedId(const CGlobalMap* map, int index, int owner);

}  // namespace qor
