#include "builder/mapedit/map_production_dialog.h"

#include <cmath>

#include "builder/mapedit/field_checks.h"

void CMapProductionDialog::Preset(int dataLongitude, int dataLatitude) {
  m_longitude = std::to_string(dataLongitude);
  m_latitude = std::to_string(dataLatitude);
}

std::optional<CMapProductionDialog::Refusal> CMapProductionDialog::Check() {
  using qor::CheckInteger;
  using qor::CheckNumber;
  long long lon = 0, lat = 0, east = 0, north = 0, width = 0, height = 0;
  double alpha = 0.0, s = 0.0;
  if (auto m = CheckInteger(m_longitude, -2147483647LL - 1, 2147483647LL, &lon)) return Refusal{1005, *m};
  if (auto m = CheckInteger(m_latitude, -2147483647LL - 1, 2147483647LL, &lat)) return Refusal{1006, *m};
  if (auto m = CheckInteger(m_originEast, 0, 9999, &east)) return Refusal{1007, *m};
  if (auto m = CheckInteger(m_originNorth, 0, 9999, &north)) return Refusal{1008, *m};
  if (auto m = CheckInteger(m_width, 1, 5000, &width)) return Refusal{1015, *m};
  if (auto m = CheckInteger(m_height, 1, 5000, &height)) return Refusal{1016, *m};
  if (auto m = CheckNumber(m_alpha, -3200.0, 3200.0, &alpha)) return Refusal{1013, *m};
  if (auto m = CheckNumber(m_metresPerSecond, &s)) return Refusal{1014, *m};
  // Its truncated value lies in 0..200; 0 itself would divide by zero when
  // the data's columns are placed, so it is refused.
  if (!(std::trunc(s) >= 0.0 && std::trunc(s) <= 200.0)) {
    return Refusal{1014, "Please enter a number between 0 and 200."};
  }
  if (!(s > 0.0)) return Refusal{1014, "Please enter a number above 0."};
  for (auto [text, id] : {std::pair{&m_upperLeft, 1009}, std::pair{&m_upperRight, 1010},
                          std::pair{&m_lowerLeft, 1012}, std::pair{&m_lowerRight, 1011}}) {
    if (auto m = qor::CheckMaxChars(*text, 2)) return Refusal{id, *m};
  }
  m_longitudeValue = static_cast<int>(lon);
  m_latitudeValue = static_cast<int>(lat);
  m_originEastValue = static_cast<int>(east);
  m_originNorthValue = static_cast<int>(north);
  m_widthValue = static_cast<int>(width);
  m_heightValue = static_cast<int>(height);
  m_appearance = m_appearanceIndex >= 0 && m_appearanceIndex <= 3 ? m_appearanceIndex + 1 : 1;
  m_alphaValue = static_cast<float>(alpha);
  m_metresPerSecondValue = static_cast<float>(s);
  return std::nullopt;
}

std::optional<CMapProductionDialog::Refusal> CMapProductionDialog::Ok() {
  if (auto refusal = Check()) return refusal;
  m_widthValue -= m_widthValue % 10;
  m_heightValue -= m_heightValue % 10;
  return std::nullopt;
}
