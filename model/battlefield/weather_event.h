#pragma once

#include <string>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/geometry.h"
#include "common/object.h"

// A timed weather event of the environment's event list: while the scenario's
// elapsed game time lies between its start and stop it reduces movement and
// sight, and it announces itself once with its report text.
class CWeatherEvent : public CObject {
  QOR_DECLARE_SERIAL(CWeatherEvent)

 public:
  // Capability bits that pick the aircraft and dismount reductions.
  static constexpr int kFixedWingBit = 0x1000;
  static constexpr int kRotaryWingBit = 0x2000;
  static constexpr int kDismountBit = 0x2;

  CWeatherEvent() = default;
  // Every stored value and the carried list (copied whole, so that a copy
  // written back loses nothing); not reported yet.
  CWeatherEvent(const CWeatherEvent& src);
  CWeatherEvent& operator=(const CWeatherEvent&) = delete;

  // The builder's Weather Event Data dialog; true on OK, every value then
  // the dialog's (weather_event_builder.cpp).
  bool Edit();

  void Serialize(CArchive& ar) override;

  // In force: start <= elapsed game time <= stop, both ends included, and the
  // clock display is on.
  bool IsActive() const;
  // Shows the weather report once it is due. 0 once the event has expired
  // (its owner then drops it), else 1.
  int Report();

  // The movement multiplier for a unit with these capability bits; -99.0 when
  // the event is not in force. `onWater` says whether the unit's terrain area
  // is water (the caller tests the area against the game map).
  float GetMoveFactor(int capabilityBits, int ignored, bool onWater) const;
  // The view multiplier; *infrared and *nightVision receive the stored
  // infrared and night-vision reductions (-99.0 = ignore). -99.0, outputs
  // untouched, when the event is not in force.
  float GetViewFactors(int capabilityBits, float* infrared, float* nightVision) const;

  const std::string& GetName() const { return m_name; }

  CTimeSpan m_start;
  CTimeSpan m_stop;
  std::string m_name;
  std::string m_reportText;
  int m_windDirection = qor::kNotSet;  // mils
  float m_windSpeed = qor::kNotSetF;   // m/s
  int m_illumination = qor::kNotSet;   // percent

  float m_moveReduction = 1.0f;
  float m_dismountMoveReduction = qor::kNotSetF;
  float m_fixedWingMoveReduction = qor::kNotSetF;
  float m_rotaryWingMoveReduction = qor::kNotSetF;
  float m_waterMoveReduction = qor::kNotSetF;

  float m_viewReduction = 1.0f;
  float m_fixedWingViewReduction = qor::kNotSetF;
  float m_rotaryWingViewReduction = qor::kNotSetF;
  float m_infraredViewReduction = qor::kNotSetF;
  float m_nightVisionViewReduction = qor::kNotSetF;

  // Carried through the file unchanged; the game does not read it.
  qor::ObArray<CObject> m_list;

  // Not stored: after a saved game is loaded an event in force reports again.
  bool m_reported = false;
};
