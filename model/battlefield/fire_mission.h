#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/peer_budget.h"

class CIFAmmo;
class CIFAmmoArray;
class CQorDatabase;
class CQorGameMap;
class CSprite;
class CVCapIndirectFire;
class CWeapon;

namespace qor {
class IndirectFireGun;
class UnitsComponent;

// Where a Fire Mission Log line centres the view: whole map units, then -1, -1.
struct FireLogPoint {
  int32_t x = 0;
  int32_t y = 0;
  int32_t a = -1;
  int32_t b = -1;
  bool operator==(const FireLogPoint&) const = default;
};

// Bits of a firing-cycle step.
constexpr int kCycleBusy = 1;
constexpr int kCycleWaiting = 2;
constexpr int kCycleStarted = 4;
constexpr int kCycleNewHeading = 8;
constexpr int kCycleQueueEmpty = 16;

// Marker kinds: the next planned mission, a later one, a splash.
constexpr int kMarkerNext = 0;
constexpr int kMarkerPlanned = 1;
constexpr int kMarkerSplash = 16;
}  // namespace qor

// Methods of control of a planned mission.
namespace qor {
constexpr int kMethodWhenReady = 0;
constexpr int kMethodTimeOnTarget = 2;
constexpr int kMethodImmediate = 4;
}  // namespace qor

// One indirect-fire task against a map point. The same record is a planned
// mission in a gun's queue and, once a volley leaves, a round in the air in
// the document's list (or a short-lived burst marker of a direct-fire hit).
class CFireMission : public CObject {
  QOR_DECLARE_SERIAL(CFireMission)
 public:
  CFireMission();
  // A planned mission, as the fire order gives it.
  CFireMission(float targetX, float targetY, int roundType, int ammoIndex, CTimeSpan startTime,
               CTimeSpan missionTime, int count, int sheaf, int attitude, int methodOfControl, int orderCode,
               std::string label);
  // Copies every stored field; the copy builds its own marker when drawn.
  CFireMission(const CFireMission& other);
  CFireMission& operator=(const CFireMission&) = delete;
  ~CFireMission() override;

  // A round in the air: the target dispersed by up to 5 map units either way
  // at accuracy 1 (an accuracy not above 0 counts as 1).
  static std::unique_ptr<CFireMission> MakeInFlight(float targetX, float targetY, int attitude, int ammoIndex,
                                                    int roundType, CTimeSpan splashTime, int side,
                                                    float accuracy);
  // The burst of a direct-fire weapon at a target: plays the weapon's burst
  // sound and shows its burst picture from the database's pieces at once.
  static std::unique_ptr<CFireMission> MakeBurst(float x, float y, const CWeapon* weapon, CQorDatabase* db,
                                                 CTimeSpan created);

  void Serialize(CArchive& ar) override;

  // The firing cycle of a planned mission at the front of its gun's queue;
  // the cycle bits, 0 when the mission is finished or dropped.
  int StepPlanned(CTimeSpan now, float heading, float unitX, float unitY, qor::IndirectFireGun* gun,
                  CVCapIndirectFire* record, CQorDatabase* db, bool mayFire, float* newHeading, int side);
  // Whether the target lies beyond the ammunition's range from the unit, in
  // whole map units: the one test of the cycle and of its abandonment.
  bool IsBeyondRange(float unitX, float unitY, const CIFAmmo& ammo) const;
  // The builder's clock test: from the mission's time on, each step counts
  // one; false (remove the mission) once the count passes 3.
  bool StepClockTest(CTimeSpan elapsed);
  // One update of a round in the air; false when it is to be removed.
  // `changed` tells whether the Fire Mission Log would show a change.
  bool UpdateInFlight(CTimeSpan now, CQorGameMap* map, CQorDatabase* db, qor::UnitsComponent* units,
                      bool* changed);

  // Rebuilds the marker of a kind (qor::kMarker...); false, and no marker,
  // when its piece, its picture or its frame is missing.
  bool CreateMarker(CQorDatabase* db, int kind);
  bool HasValidMarker() const { return m_markerValid && m_marker != nullptr; }
  CSprite* GetMarker() const { return m_marker.get(); }
  void DrawPlanned(float unitX, float unitY, CQorGameMap* map, CQorDatabase* db, bool next);
  void DrawInFlight(CQorGameMap* map, CQorDatabase* db);

  // The Fire Mission Log line of a round in the air and its point.
  void AppendLogLine(CQorGameMap* map, std::vector<std::string>& lines,
                     std::vector<qor::FireLogPoint>& points) const;
  // The round type's name padded to 8 characters; empty for any other value.
  std::string GetRoundName() const;
  // The builder's fire-mission list: the round type padded to eight
  // characters ("HE      "); empty for anything but one known bit.
  std::string GetAmmoKindName() const;

  // The first FASCAM effect of the mission's ammunition: density, duration,
  // length, width and the limited-duration flag, in their stored order.
  bool GetMinefieldParameters(CQorDatabase* db, int* density, int* duration, int* length, int* width,
                              int* limited) const;
  // The first chemical effect: radius, density and duration.
  bool GetChemicalParameters(CQorDatabase* db, int* radius, int* density, int* duration) const;

  float m_targetX = 0.0f;  // map units; for a round in the air its dispersed impact point
  float m_targetY = 0.0f;
  int m_roundType = 0;      // one round-type bit; -99 for a burst marker
  int m_ammoIndex = 0;      // into the vehicle list's ammunition; -99 for a burst marker
  CTimeSpan m_startTime;    // time on target only: when the cycle must begin, 0 until worked out
  CTimeSpan m_missionTime;  // planned: time on target, then next splash; in the air: splash
  int m_count = 0;          // planned: volleys left; in the air: updates since the splash
  int m_sheafOrSide = 0;    // planned: sheaf; in the air: the firing side
  int m_attitude = 0;       // mils
  int m_orderCode = 0;
  int m_methodOfControl = 0;
  std::string m_label;

 protected:
  std::unique_ptr<CSprite> m_marker;  // not stored
  bool m_markerValid = false;
};

// An owning list of fire missions: a gun's planned queue, or the document's
// rounds in the air. The clock fields serve the list's own clock reads and
// are not stored.
class CFireMissionArray : public CObject, public qor::ObArray<CFireMission> {
  QOR_DECLARE_SERIAL(CFireMissionArray)
 public:
  CFireMissionArray() = default;
  // A deep copy of every mission; the clock read starts afresh.
  CFireMissionArray(const CFireMissionArray& other);
  CFireMissionArray& operator=(const CFireMissionArray&) = delete;

  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // Immediate missions jump the queue (index 0); others are appended.
  int AddMission(std::unique_ptr<CFireMission> mission);
  // Runs the first mission's firing cycle and drops it when done.
  int StepFirstMission(CTimeSpan now, float heading, float unitX, float unitY, qor::IndirectFireGun* gun,
                       CVCapIndirectFire* record, CQorDatabase* db, bool mayFire, float* newHeading,
                       int side);
  // Whether the first mission's target lies beyond its ammunition's range by
  // the same test the cycle applies.
  bool IsFirstOutOfRange(float unitX, float unitY, CQorDatabase* db) const;
  // The builder's range test of the first mission against the entry its
  // ammunition index selects in `ammo`: true when that range (whole map
  // units) is not greater than the target's distance. False for an empty
  // list, a null first mission, an index outside the list or a null entry.
  bool IsFirstBeyondRange(float x, float y, const CIFAmmoArray* ammo) const;
  // The builder's clock-test step of the document's list: every mission
  // stepped, those done removed. The number removed.
  int StepClockTest(CTimeSpan elapsed);
  // The last mission near the point (60 m either way, or under its marker);
  // -99 when none.
  int FindMissionAt(float x, float y, CQorGameMap* map) const;
  int RemoveMissionAt(float x, float y, CQorGameMap* map);

  // The rounds in the air.
  int AddInFlight(std::unique_ptr<CFireMission> round, CQorDatabase* db);
  // Steps every round once a whole game second has passed; true when the
  // Fire Mission Log would change.
  bool Update(CQorGameMap* map, CQorDatabase* db, qor::UnitsComponent* units);
  void Draw(CQorGameMap* map, CQorDatabase* db);
  void DrawPlanned(float unitX, float unitY, CQorGameMap* map, CQorDatabase* db);
  void AppendLogLines(int side, CQorGameMap* map, std::vector<std::string>& lines,
                      std::vector<qor::FireLogPoint>& points) const;
  // A peer's round: checked, added in the air, its sound played. Messages
  // that do not hold a sound round on this map, rounds of a side other than
  // the sender's (`senderSide`: 1 the other team, 2 this player's) and
  // rounds beyond kMaxRoundsInFlight are refused (kNone: added).
  static constexpr int kMaxRoundsInFlight = 512;
  qor::PeerRefusal ReceiveMission(const uint8_t* bytes, size_t length, CQorDatabase* db, CQorGameMap* map,
                                  int senderSide);

  uint32_t m_lastTick = 0;  // milliseconds of the last clock read
  uint32_t m_carry = 0;     // milliseconds carried to the next read
};
