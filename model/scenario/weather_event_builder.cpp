// The builder's copy and edit of a timed weather event.

#include <vector>

#include "common/app_services.h"
#include "model/battlefield/weather_event.h"
#include "model/scenario/environment_dialog_members.h"

// Each field is copied by name, so a new one must be added here, and in both halves of Edit if the
// dialog shows it. The list is missing from the initializers: it starts empty and is filled in the
// body.
CWeatherEvent::CWeatherEvent(const CWeatherEvent& src)
    : CObject(src),
      m_start(src.m_start),
      m_stop(src.m_stop),
      m_name(src.m_name),
      m_reportText(src.m_reportText),
      m_windDirection(src.m_windDirection),
      m_windSpeed(src.m_windSpeed),
      m_illumination(src.m_illumination),
      m_moveReduction(src.m_moveReduction),
      m_dismountMoveReduction(src.m_dismountMoveReduction),
      m_fixedWingMoveReduction(src.m_fixedWingMoveReduction),
      m_rotaryWingMoveReduction(src.m_rotaryWingMoveReduction),
      m_waterMoveReduction(src.m_waterMoveReduction),
      m_viewReduction(src.m_viewReduction),
      m_fixedWingViewReduction(src.m_fixedWingViewReduction),
      m_rotaryWingViewReduction(src.m_rotaryWingViewReduction),
      m_infraredViewReduction(src.m_infraredViewReduction),
      m_nightVisionViewReduction(src.m_nightVisionViewReduction) {
  // The carried list goes through its own record, so any class it holds is
  // copied whole; the source was read from (or written to) a file already.
  if (src.m_list.IsEmpty()) return;
  // An archive error must not leave the constructor, or no copy would exist at all.
  try {
    std::vector<uint8_t> bytes;
    {
      // The inner braces end the writing archive before the reader takes the buffer's address and
      // size, so the two never share it.
      CArchive out(&bytes, "weather event");
      qor::WriteObjects(out, src.m_list.Elements());
    }
    CArchive in(bytes.data(), bytes.size(), "weather event");
    m_list.SerializeItems(in);
  } catch (const qor::ArchiveError&) {
    // Items read before the failure are dropped too: the copy has the whole list or an empty one.
    m_list.RemoveAll();
  }
}

// The dialog edits a plain copy of the values, and a refusal returns false with the event
// untouched. The carried list is not handed over, so it stays as it was.
bool CWeatherEvent::Edit() {
  qor::WeatherEventMembers m;
  m.name = m_name;
  m.report = m_reportText;
  // Times cross as whole seconds: a start of 1 hour 30 minutes goes out as 5400 and is rebuilt
  // from 5400 below.
  m.startSeconds = m_start.GetTotalSeconds();
  m.stopSeconds = m_stop.GetTotalSeconds();
  m.windDirection = m_windDirection;
  m.windSpeed = m_windSpeed;
  m.illumination = m_illumination;
  m.viewReduction = m_viewReduction;
  m.fixedWingViewReduction = m_fixedWingViewReduction;
  m.rotaryWingViewReduction = m_rotaryWingViewReduction;
  m.infraredViewReduction = m_infraredViewReduction;
  m.nightVisionViewReduction = m_nightVisionViewReduction;
  m.moveReduction = m_moveReduction;
  m.dismountMoveReduction = m_dismountMoveReduction;
  m.fixedWingMoveReduction = m_fixedWingMoveReduction;
  m.rotaryWingMoveReduction = m_rotaryWingMoveReduction;
  m.waterMoveReduction = m_waterMoveReduction;
  if (!qor::App().RunMembersDialog(m)) return false;
  m_name = m.name;
  m_reportText = m.report;
  m_start = CTimeSpan(m.startSeconds);
  m_stop = CTimeSpan(m.stopSeconds);
  m_windDirection = m.windDirection;
  m_windSpeed = m.windSpeed;
  m_illumination = m.illumination;
  m_viewReduction = m.viewReduction;
  m_fixedWingViewReduction = m.fixedWingViewReduction;
  m_rotaryWingViewReduction = m.rotaryWingViewReduction;
  m_infraredViewReduction = m.infraredViewReduction;
  m_nightVisionViewReduction = m.nightVisionViewReduction;
  m_moveReduction = m.moveReduction;
  m_dismountMoveReduction = m.dismountMoveReduction;
  m_fixedWingMoveReduction = m.fixedWingMoveReduction;
  m_rotaryWingMoveReduction = m.rotaryWingMoveReduction;
  m_waterMoveReduction = m.waterMoveReduction;
  return true;
}
