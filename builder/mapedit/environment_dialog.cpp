/*
 * Runs two dialogs that edit a scenario's environment and a single weather event. Both turn stored
 * values into the form shown on screen in OnInitDialog, before UpdateData(false), and turn them
 * back in OnOK once UpdateData(true) has succeeded. The environment dialog also lists the events
 * by name and finds the chosen one again by that name, so its rows must be refilled after a
 * change.
 */
#include "builder/mapedit/environment_dialog.h"

#include <cfloat>
#include <climits>

#include "common/geometry.h"
#include "model/scenario/event_array.h"

using qor::DataExchange;

namespace {

// The environment's own factors; they differ a little from the builder's
// usual mils factors, and files written with them read back the same.
constexpr double kRadiansToMils = 1018.56805;
constexpr double kMilsToRadians = 0.0009817705;

// These two pass the type's full range, so no narrower limit applies. The lower float bound is
// -FLT_MAX because FLT_MIN is the smallest normal positive float.
void AnyInt(DataExchange& dx, int id, int& value) { dx.Int(id, value, INT_MIN, INT_MAX); }
void AnyFloat(DataExchange& dx, int id, float& value) { dx.Float(id, value, -FLT_MAX, FLT_MAX); }

}  // namespace

// --- Environment -------------------------------------------------------------------

int CEnvironmentDialog::WindMilsFromRadians(float radians) {
  // Adding a half before the cast rounds positive values to the nearest mil. The loops then bring
  // the result into range: 7.0 radians give 7130 and then 730.
  int mils = static_cast<int>(static_cast<double>(radians) * kRadiansToMils + 0.5);
  while (mils < 0) mils += 6400;
  while (mils > 6400) mils -= 6400;
  // A full turn stays 6400 and is not folded to 0; the wind direction field accepts both.
  return mils;
}

// 1600 mils give about 1.57083 radians, which WindMilsFromRadians turns back into 1600.
float CEnvironmentDialog::WindRadiansFromMils(int mils) {
  return static_cast<float>(static_cast<double>(mils) * kMilsToRadians);
}

void CEnvironmentDialog::DoDataExchange(DataExchange& dx) {
  AnyInt(dx, kTemperature, temperature);
  dx.Int(kHumidity, humidity, 0, 100);
  dx.Float(kWindSpeed, windSpeed, 0.0f, 5000.0f);
  // The field works on the mils copy. windDirection itself stays in radians and is written only in
  // OnOK.
  dx.Int(kWindDirection, m_windMils, 0, 6400);
  dx.Int(kIllumination, illumination, 0, 100);
  dx.Int(kBmntHour, bmntHour, 0, 23);
  dx.Int(kBmntMinute, bmntMinute, 0, 59);
  dx.Int(kSunriseHour, sunriseHour, 0, 23);
  dx.Int(kSunriseMinute, sunriseMinute, 0, 59);
  dx.Int(kSunsetHour, sunsetHour, 0, 23);
  dx.Int(kSunsetMinute, sunsetMinute, 0, 59);
  dx.Int(kEentHour, eentHour, 0, 23);
  dx.Int(kEentMinute, eentMinute, 0, 59);
  dx.Check(kMoonUp, moonUp);
  dx.Check(kNight, night);
}

void CEnvironmentDialog::OnInitDialog() {
  // Must come before UpdateData(false), which would otherwise show the old value of m_windMils.
  m_windMils = WindMilsFromRadians(windDirection);
  RefillList();
  UpdateData(false);
}

bool CEnvironmentDialog::OnOK() {
  if (!UpdateData(true)) return false;
  windDirection = WindRadiansFromMils(m_windMils);
  return true;
}

void CEnvironmentDialog::RefillList() {
  // Keeps the selection on the same row number, or moves it to the new last row when the list got
  // shorter. Deleting row 2 of three selects row 1, and an empty list gives 0 - 1 = -1, no
  // selection.
  const int keep = m_selectedRow;
  m_rows.clear();
  if (events) m_rows = events->GetEventNames();
  SelectRow(keep < static_cast<int>(m_rows.size()) ? keep : static_cast<int>(m_rows.size()) - 1);
}

int CEnvironmentDialog::SelectedObject() const {
  if (!events || m_selectedRow < 0) return qor::kNotSet;
  // The row number is within m_rows because SelectRow checks it and RefillList selects again after
  // each refill. The lookup goes by name, so a row number is not assumed to equal an index in the
  // event array.
  return events->FindRule(m_rows[static_cast<size_t>(m_selectedRow)]);
}

bool CEnvironmentDialog::PressButton(int id) {
  switch (id) {
    case kAdd:
      // The typed values are taken into the members first, and nothing is added if that fails. The
      // answer is still true, because it tells that the button belongs to this dialog and not that
      // something changed.
      if (!UpdateData(true) || !events) return true;
      if (events->AddEvent(CEventArray::kEnvironmentKind, context, group)) RefillList();
      return true;
    case kEdit: {
      if (!UpdateData(true)) return true;
      const int index = SelectedObject();
      if (index == qor::kNotSet) return true;
      // events cannot be null here, since SelectedObject gives kNotSet without a list. The same
      // holds for Delete.
      events->EditObject(index, context, group);
      // A rename changes the line; the list shows the names as they are now.
      RefillList();
      return true;
    }
    case kDelete: {
      const int index = SelectedObject();
      if (index == qor::kNotSet) return true;
      events->RemoveAt(index);
      RefillList();
      return true;
    }
    default: return false;
  }
}

// --- Weather Event Data ----------------------------------------------------------------

CWeatherEventDialog::Clock CWeatherEventDialog::Split(long long total) {
  // 90061 seconds give 25 hours, 1501 - 1500 = 1 minute and 1 second.
  Clock c;
  c.hours = total / 3600;
  c.minutes = total / 60 - (total / 3600) * 60;
  c.seconds = total % 60;
  return c;
}

long long CWeatherEventDialog::Join(const Clock& c) {
  // Whole days and the remaining hours are added separately, with the same sum as hours * 3600: 25
  // hours give 3600 + 86400 = 90000.
  return c.seconds + c.minutes * 60 + (c.hours % 24) * 3600 + (c.hours / 24) * 86400;
}

void CWeatherEventDialog::DoDataExchange(DataExchange& dx) {
  dx.Text(kName, name);
  dx.Text(kReport, report);
  // The order hour, minute, second must match the indices used in OnInitDialog and OnOK.
  const int startIds[3] = {kStartHour, kStartMinute, kStartSecond};
  const int stopIds[3] = {kStopHour, kStopMinute, kStopSecond};
  for (int i = 0; i < 3; ++i) AnyInt(dx, startIds[i], m_start[i]);
  for (int i = 0; i < 3; ++i) AnyInt(dx, stopIds[i], m_stop[i]);
  AnyInt(dx, kWindDirection, windDirection);
  AnyFloat(dx, kWindSpeed, windSpeed);
  AnyInt(dx, kIllumination, illumination);
  AnyFloat(dx, kViewReduction, viewReduction);
  AnyFloat(dx, kFixedWingView, fixedWingViewReduction);
  AnyFloat(dx, kRotaryWingView, rotaryWingViewReduction);
  AnyFloat(dx, kInfraredView, infraredViewReduction);
  AnyFloat(dx, kNightVisionView, nightVisionViewReduction);
  AnyFloat(dx, kMoveReduction, moveReduction);
  AnyFloat(dx, kDismountMove, dismountMoveReduction);
  AnyFloat(dx, kFixedWingMove, fixedWingMoveReduction);
  AnyFloat(dx, kRotaryWingMove, rotaryWingMoveReduction);
  AnyFloat(dx, kWaterMove, waterMoveReduction);
}

void CWeatherEventDialog::OnInitDialog() {
  const Clock start = Split(startSeconds);
  const Clock stop = Split(stopSeconds);
  m_start[0] = static_cast<int>(start.hours);
  m_start[1] = static_cast<int>(start.minutes);
  m_start[2] = static_cast<int>(start.seconds);
  m_stop[0] = static_cast<int>(stop.hours);
  m_stop[1] = static_cast<int>(stop.minutes);
  m_stop[2] = static_cast<int>(stop.seconds);
  UpdateData(false);
}

bool CWeatherEventDialog::OnOK() {
  if (!UpdateData(true)) return false;
  // Minutes and seconds above 59 are carried over by the sum: 0 hours and 90 minutes are stored as
  // 5400 seconds and shown next time as 1 hour 30.
  startSeconds = Join({m_start[0], m_start[1], m_start[2]});
  stopSeconds = Join({m_stop[0], m_stop[1], m_stop[2]});
  return true;
}
