// The builder's operations on the environment: its dialog over a copy of
// the event list, its file name, and the rules handed to the application
// once an edit is accepted.

#include "common/app_services.h"
#include "common/data_file.h"
#include "model/battlefield/environment.h"
#include "model/scenario/environment_dialog_members.h"
#include "model/scenario/event_array.h"
#include "model/scenario/scenario_rules.h"

bool CQorEnvironment::Edit(CQorDoc* doc, CTaskOrgArray* group) {
  // The dialog works on a copy: whatever it adds, changes or deletes reaches
  // the environment only on OK.
  auto working = m_events ? std::make_unique<CEventArray>(*m_events, CEventArray::kEnvironmentKind)
                          : std::make_unique<CEventArray>();
  qor::EnvironmentMembers m;
  m.temperature = m_temperature;
  m.humidity = m_humidity;
  m.windSpeed = m_windSpeed;
  m.windDirection = m_windDirection;
  m.illumination = m_illumination;
  m.bmntHour = m_bmnt.hour;
  m.bmntMinute = m_bmnt.minute;
  m.sunriseHour = m_sunrise.hour;
  m.sunriseMinute = m_sunrise.minute;
  m.sunsetHour = m_sunset.hour;
  m.sunsetMinute = m_sunset.minute;
  m.eentHour = m_eent.hour;
  m.eentMinute = m_eent.minute;
  m.moonUp = m_moonUp ? 1 : 0;
  m.night = m_night ? 1 : 0;
  m.events = working.get();
  m.context = doc;
  m.group = group;
  if (!qor::App().RunMembersDialog(m)) return false;

  m_temperature = m.temperature;
  m_humidity = m.humidity;
  m_windSpeed = m.windSpeed;
  m_windDirection = m.windDirection;
  m_illumination = m.illumination;
  m_bmnt = {m.bmntHour, m.bmntMinute};
  m_sunrise = {m.sunriseHour, m.sunriseMinute};
  m_sunset = {m.sunsetHour, m.sunsetMinute};
  m_eent = {m.eentHour, m.eentMinute};
  m_moonUp = m.moonUp != 0;
  m_night = m.night != 0;
  m_events = std::make_unique<CEventArray>(*working, CEventArray::kEnvironmentKind);
  ApplyRulesToApplication();
  return true;
}

void CQorEnvironment::ApplyRulesToApplication() {
  qor::AppServices& app = qor::App();
  app.ApplyDismountRadiusRule(nullptr);
  app.State().gameYear.clear();
  if (m_events) {
    for (const auto& e : m_events->Elements()) {
      if (const auto* r = dynamic_cast<const CRuleDismountRadius*>(e.get()))
        app.ApplyDismountRadiusRule(r->m_radii);
      if (const auto* y = dynamic_cast<const CRuleGameYear*>(e.get())) app.State().gameYear = y->m_year;
    }
  }
}

void CQorEnvironment::NameFile(const std::string& title) { m_name = qor::NewDataName(title + ".env"); }
