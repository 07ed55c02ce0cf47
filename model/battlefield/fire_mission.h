#pragma once

#include <memory>
#include <string>

#include "common/archive.h"
#include "common/date_time.h"

class CSprite;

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

  void Serialize(CArchive& ar) override;

  bool HasValidMarker() const { return m_markerValid && m_marker != nullptr; }
  CSprite* GetMarker() const { return m_marker.get(); }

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

  uint32_t m_lastTick = 0;  // milliseconds of the last clock read
  uint32_t m_carry = 0;     // milliseconds carried to the next read
};
