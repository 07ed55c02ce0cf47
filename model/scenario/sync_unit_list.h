#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/scenario/sync_messages.h"

class CGlobalMap;
class CQorGameMap;
class CQorUnits;
class CUnit;
class CUnitArray;

namespace qor {
// The largest payload one frame of the session carries.
inline constexpr size_t kSyncPayloadLimit = 14963;
// The real time between two lists of a player's unit states (5 a second).
inline constexpr uint32_t kUnitListIntervalMs = 200;
}  // namespace qor

// The state of one unit as its commander's program sends it each pass. A
// record is 12 bytes for an Invisible unit, 14 for one aboard a carrier, 32
// for a destroyed one and 76 for every other; the flags it carries say
// which, so a reader always knows where the next record starts.
class CSyncUnitState {
 public:
  static constexpr size_t kInvisibleSize = 12;
  static constexpr size_t kMountedSize = 14;
  static constexpr size_t kDestroyedSize = 32;
  static constexpr size_t kFullSize = 76;
  // Written where a mounted unit names its carrier: no unit has this number,
  // so a remote passenger is aboard without being tied to any carrier here.
  static constexpr int kRemoteCarrier = 86346549;

  // The state of this player's unit, named by its shared identity.
  void Fill(const CUnit& unit, const qor::SharedId& id);
  // The length its flags give.
  size_t Length() const;
  void PackInto(std::vector<uint8_t>& out) const;
  // Reads one record from `left` bytes; the bytes it took, 0 when they do
  // not hold a whole record.
  size_t UnpackFrom(const uint8_t* bytes, size_t left);
  // Takes the received fields of `received`, up to its length.
  void MergeFrom(const CSyncUnitState& received);
  // Whether the fields the record holds can be used: finite and on the map.
  bool IsSound(const CQorGameMap* map) const;
  // Sets the unit to the state: see the steps in the source.
  void ApplyTo(CUnit& unit, CQorGameMap* map) const;

  qor::SharedId m_id;
  size_t m_length = kFullSize;
  int m_invisible = 0;
  int m_mounted = 0;
  int m_mountTransition = 0;
  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_heading = 0.0f;
  int m_destroyed = 0;
  int m_suppression = 0;
  int m_sprint = 0;
  int m_defilade = 0;
  int m_suppressArea = 0;
  int m_holdFire = 0;
  int m_halted = 0;
  int m_dugIn = 0;
  float m_speed = 0.0f;
  int m_mopp4 = 0;
  float m_moppDegradation = 0.0f;
  float m_turretHeading = 0.0f;
  int m_smokerOn = 0;
  int m_altitude = 0;
  int m_layingMines = 0;
  int m_breaching = 0;
  int m_carrierOpen = 0;
};

// The latest state received of every remote unit, kept by the units
// component for the whole mission.
class CSyncUnitStateArray {
 public:
  // The stored state of the unit of that shared identity (a sub-index of
  // -99, or owner 0, matches any); null when none.
  CSyncUnitState* FindState(int index, int sub, int owner);
  // A stored state of the same identity takes the received fields; any
  // other is appended.
  void Merge(const CSyncUnitState& received);
  // Every stored state set on its unit; the number of units changed.
  int ApplyAll(CQorUnits* units, CQorGameMap* map) const;
  // The unit of the state on this player's map, when it is one the peers
  // command (never this player's own); null otherwise.
  static CUnit* RemoteUnitOf(const CSyncUnitState& state, CQorUnits* units);
  int GetSize() const { return int(m_states.size()); }
  const CSyncUnitState* GetAt(int i) const {
    return i >= 0 && i < GetSize() ? m_states[size_t(i)].get() : nullptr;
  }

 private:
  std::vector<std::unique_ptr<CSyncUnitState>> m_states;
};

// The unit-state list (type 10; also what follows the sender's name in a
// start request or acceptance): an int16 count, then the count records back
// to back, one per unit of the sender's friendly list in order.
class CSyncUnitListMessage : public CSyncMessage {
 public:
  static constexpr int kType = 10;
  // A unit whose identity has no record travels as an Invisible record of
  // identity -99, which names no unit anywhere.
  void Fill(const CUnitArray* source, const CGlobalMap* map);
  int Type() const override { return kType; }
  std::vector<uint8_t> Pack() const override;
  // The list cut into payloads of at most `maxBytes` each, every one a
  // whole list of its own (count and whole records); an empty list is one
  // payload of count 0.
  std::vector<std::vector<uint8_t>> PackFrames(size_t maxBytes) const;
  bool Unpack(const uint8_t* bytes, size_t length) override;
  // Merges the records into the store; records that name no remote unit the
  // sender may command (`senderSide`: 1 an opponent's, 2 a team-mate's, -1
  // either), or hold values that cannot be used, are dropped. The number of
  // records kept.
  int Apply(CSyncUnitStateArray* states, CQorUnits* units, CQorGameMap* map, int senderSide) const;

  std::vector<CSyncUnitState> m_records;
};
