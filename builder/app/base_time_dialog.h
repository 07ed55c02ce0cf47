#pragma once

#include <string>

#include "common/dialogs/dialog_controller.h"

class CScenarioClock;

// Base Time: the scenario's starting date and time, field by field in GMT,
// OK only (closing the window cancels).
class CBaseTimeDialog : public qor::DialogController {
 public:
  enum : int { kDay = 1087, kHour = 1088, kMinute = 1089, kSecond = 1090, kMonth = 1091, kYear = 1092 };
  std::string Caption() const override { return "Base Time"; }

  int m_day = 1;
  int m_hour = 0;
  int m_minute = 0;
  int m_second = 0;
  int m_month = 1;
  int m_year = 1970;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

namespace qor {

// The builder's Set Base: the dialog preset with the clock's base time; on
// OK the entered GMT date and time become the base time and the clock
// window's text is renewed. False (nothing changed) when cancelled.
bool EditClockBaseTime(CScenarioClock& clock);

}  // namespace qor
