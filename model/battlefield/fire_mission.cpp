#include "model/battlefield/fire_mission.h"

#include <utility>

#include "game/display/sprite.h"

QOR_IMPLEMENT_SERIAL(CFireMission, CObject, 1)
QOR_IMPLEMENT_SERIAL(CFireMissionArray, CObject, 1)

CFireMission::CFireMission() = default;

CFireMission::CFireMission(float targetX, float targetY, int roundType, int ammoIndex, CTimeSpan startTime,
                           CTimeSpan missionTime, int count, int sheaf, int attitude, int methodOfControl,
                           int orderCode, std::string label)
    : m_targetX(targetX),
      m_targetY(targetY),
      m_roundType(roundType),
      m_ammoIndex(ammoIndex),
      m_startTime(startTime),
      m_missionTime(missionTime),
      m_count(count),
      m_sheafOrSide(sheaf),
      m_attitude(attitude),
      m_orderCode(orderCode),
      m_methodOfControl(methodOfControl),
      m_label(std::move(label)) {}

CFireMission::CFireMission(const CFireMission& other)
    : CObject(other),
      m_targetX(other.m_targetX),
      m_targetY(other.m_targetY),
      m_roundType(other.m_roundType),
      m_ammoIndex(other.m_ammoIndex),
      m_startTime(other.m_startTime),
      m_missionTime(other.m_missionTime),
      m_count(other.m_count),
      m_sheafOrSide(other.m_sheafOrSide),
      m_attitude(other.m_attitude),
      m_orderCode(other.m_orderCode),
      m_methodOfControl(other.m_methodOfControl),
      m_label(other.m_label) {}

CFireMission::~CFireMission() = default;

void CFireMission::Serialize(CArchive& ar) {
  ar.Float(m_targetX);
  ar.Float(m_targetY);
  ar.Short(m_roundType);
  ar.Short(m_ammoIndex);
  ar.Span(m_startTime);
  ar.Span(m_missionTime);
  ar.Short(m_count);
  ar.Short(m_sheafOrSide);
  ar.Short(m_attitude);
  ar.Short(m_orderCode);
  ar.Short(m_methodOfControl);
  ar.String(m_label);
}

CFireMissionArray::CFireMissionArray(const CFireMissionArray& other)
    : CObject(other), qor::ObArray<CFireMission>() {
  for (const auto& m : other) Add(m ? std::make_unique<CFireMission>(*m) : nullptr);
}
