/*
 * Applies a timed weather event to movement and sight and announces it once. Report and the two
 * factor methods depend on the application's clock display and elapsed game time; the factor
 * methods ask IsActive first and return the not-set value outside the event's time.
 */
#include "model/battlefield/weather_event.h"

#include "common/app_services.h"

QOR_IMPLEMENT_SERIAL(CWeatherEvent, CObject, 1)

void CWeatherEvent::Serialize(CArchive& ar) {
  // The order of these calls is the stored layout, so moving one makes existing files unreadable.
  m_list.SerializeItems(ar);
  ar.Span(m_start);
  ar.Span(m_stop);
  ar.String(m_name);
  ar.String(m_reportText);
  ar.Short(m_windDirection);
  ar.Float(m_windSpeed);
  ar.Short(m_illumination);
  for (float* f :
       {&m_moveReduction, &m_dismountMoveReduction, &m_fixedWingMoveReduction, &m_rotaryWingMoveReduction,
        &m_waterMoveReduction, &m_viewReduction, &m_fixedWingViewReduction, &m_rotaryWingViewReduction,
        &m_infraredViewReduction, &m_nightVisionViewReduction}) {
    ar.Float(*f);
  }
}

bool CWeatherEvent::IsActive() const {
  if (!qor::HasApp() || !qor::App().IsClockDisplayOn()) return false;
  CTimeSpan elapsed = qor::App().GetElapsedGameTime();
  return m_start <= elapsed && elapsed <= m_stop;
}

int CWeatherEvent::Report() {
  if (!qor::HasApp() || !qor::App().IsClockDisplayOn()) return 1;
  CTimeSpan elapsed = qor::App().GetElapsedGameTime();
  // With start 1:00 and stop 2:00, 0:30 gives 1 silently, the first call from 1:00 on shows the
  // text, and 2:01 gives 0, even if nothing was shown.
  if (elapsed < m_start) return 1;
  if (m_stop < elapsed) return 0;
  if (m_reported) return 1;
  m_reported = true;
  qor::App().ShowMessageAtMapPoint(m_name, m_reportText, qor::kNotSetF, qor::kNotSetF);
  return 1;
}

float CWeatherEvent::GetMoveFactor(int capabilityBits, int ignored, bool onWater) const {
  if (!IsActive()) return qor::kNotSetF;
  // Aircraft are decided first, so water never affects them; an unset value falls back to the
  // general one.
  if (capabilityBits & kFixedWingBit) {
    return m_fixedWingMoveReduction != qor::kNotSetF ? m_fixedWingMoveReduction : m_moveReduction;
  }
  if (capabilityBits & kRotaryWingBit) {
    return m_rotaryWingMoveReduction != qor::kNotSetF ? m_rotaryWingMoveReduction : m_moveReduction;
  }
  // Water decides before the dismount value: a team wading is slowed as a boat is.
  if (onWater && m_waterMoveReduction != qor::kNotSetF) return m_waterMoveReduction;
  if ((capabilityBits & kDismountBit) && m_dismountMoveReduction != qor::kNotSetF)
    return m_dismountMoveReduction;
  return m_moveReduction;
}

float CWeatherEvent::GetViewFactors(int capabilityBits, float* infrared, float* nightVision) const {
  if (!IsActive()) return qor::kNotSetF;
  if (infrared) *infrared = m_infraredViewReduction;
  if (nightVision) *nightVision = m_nightVisionViewReduction;
  // Unlike in GetMoveFactor, an unset fixed-wing value still lets the rotary-wing test below
  // decide when both bits are set.
  if ((capabilityBits & kFixedWingBit) && m_fixedWingViewReduction != qor::kNotSetF)
    return m_fixedWingViewReduction;
  if ((capabilityBits & kRotaryWingBit) && m_rotaryWingViewReduction != qor::kNotSetF) {
    return m_rotaryWingViewReduction;
  }
  return m_viewReduction;
}
