#pragma once

#include <optional>
#include <string>

// Map Production Information: how the map to make lies on the elevation
// data. The caller presets the texts (Preset), the view edits them, and OK
// checks them in the dialog's order; the values are read after OK.
class CMapProductionDialog {
 public:
  // The texts of the edits and the appearance radio (0 Desert .. 3 Frozen).
  std::string m_longitude;  // seconds
  std::string m_latitude;
  std::string m_originEast = "447";
  std::string m_originNorth = "8025";
  std::string m_width = "5000";
  std::string m_height = "5000";
  int m_appearanceIndex = 0;
  std::string m_alpha = "4";
  std::string m_metresPerSecond = "25";
  std::string m_upperLeft = "NK";
  std::string m_upperRight = "AA";
  std::string m_lowerLeft = "NJ";
  std::string m_lowerRight = "ZZ";

  // The latitude and longitude default to the data's south-west corner.
  void Preset(int dataLongitude, int dataLatitude);

  // The first field that does not pass, with its message; nothing when all
  // do and the values below hold them.
  struct Refusal {
    int control;  // the edit's id
    std::string message;
  };
  std::optional<Refusal> Check();
  // Check, then width and height rounded down to multiples of 10: a width
  // of 5 becomes 0 and gives a map without posts.
  std::optional<Refusal> Ok();

  // After OK.
  int m_longitudeValue = 0;
  int m_latitudeValue = 0;
  int m_originEastValue = 447;
  int m_originNorthValue = 8025;
  int m_widthValue = 5000;
  int m_heightValue = 5000;
  int m_appearance = 1;
  float m_alphaValue = 4.0f;
  float m_metresPerSecondValue = 25.0f;
};
