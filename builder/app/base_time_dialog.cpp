#include "builder/app/base_time_dialog.h"

#include "common/app_services.h"
#include "common/date_time.h"
#include "common/scenario_clock.h"

void CBaseTimeDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Int(kDay, m_day, 1, 31);
  dx.Int(kHour, m_hour, 0, 23);
  dx.Int(kMinute, m_minute, 0, 59);
  dx.Int(kSecond, m_second, 0, 59);
  dx.Int(kMonth, m_month, 1, 12);
  dx.Int(kYear, m_year, 1970, 2037);
}

namespace qor {

bool EditClockBaseTime(CScenarioClock& clock) {
  // Date-times break down in UTC, so the fields read the same on every
  // machine whatever its time zone.
  const CTime base = clock.GetBaseTime();
  CBaseTimeDialog dlg;
  dlg.m_day = base.GetDay();
  dlg.m_hour = base.GetHour();
  dlg.m_minute = base.GetMinute();
  dlg.m_second = base.GetSecond();
  dlg.m_month = base.GetMonth();
  dlg.m_year = base.GetYear();
  if (!App().RunDialog(dlg)) return false;
  clock.SetBaseTime(CTime(dlg.m_year, dlg.m_month, dlg.m_day, dlg.m_hour, dlg.m_minute, dlg.m_second));
  clock.RefreshWindow();
  return true;
}

}  // namespace qor
