/*
 * Exchanges the map's placement, size and corner letters with the dialog's fields and enforces two
 * rules the field ranges do not cover: a scale above zero, and sizes in whole tens.
 */
#include "builder/mapedit/map_production_dialog.h"

#include <climits>

#include "common/app_services.h"

void CMapProductionDialog::Preset(int dataLongitude, int dataLatitude) {
  m_longitude = dataLongitude;
  m_latitude = dataLatitude;
}

void CMapProductionDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Int(kLongitude, m_longitude, INT_MIN, INT_MAX);
  dx.Int(kLatitude, m_latitude, INT_MIN, INT_MAX);
  dx.Int(kOriginEast, m_originEast, 0, 9999);
  dx.Int(kOriginNorth, m_originNorth, 0, 9999);
  dx.Int(kWidth, m_width, 1, 5000);
  dx.Int(kHeight, m_height, 1, 5000);
  dx.Radio(kAppearance, m_appearanceIndex);
  dx.Float(kAlpha, m_alpha, -3200.0f, 3200.0f);
  dx.FloatTruncated(kMetresPerSecond, m_metresPerSecond, 0, 200);
  dx.Text(kUpperLeft, m_upperLeft, 2);
  dx.Text(kUpperRight, m_upperRight, 2);
  dx.Text(kLowerLeft, m_lowerLeft, 2);
  dx.Text(kLowerRight, m_lowerRight, 2);
}

bool CMapProductionDialog::OnOK() {
  if (!UpdateData(true)) return false;
  // The field's range starts at 0, so zero is refused here; the negated comparison also catches a
  // NaN.
  if (!(m_metresPerSecond > 0.0f)) {
    SetFailedControl(kMetresPerSecond);
    qor::AfxMessageBox("Please enter a number above 0.", "", qor::MsgButtons::Ok, qor::MsgIcon::Warning);
    return false;
  }
  // Drops the last digit, so 4987 becomes 4980. This comes after the checks, so a refusal leaves
  // the sizes as entered.
  m_width -= m_width % 10;
  m_height -= m_height % 10;
  return true;
}
