#pragma once

#include <string>

#include "common/dialogs/dialog_controller.h"

// Map Production Information: how the map to make lies on the elevation
// data. The caller presets the members (Preset), OK checks the fields in the
// dialog's order, and the members are read after OK.
class CMapProductionDialog : public qor::DialogController {
 public:
  enum : int {
    kLongitude = 1005,
    kLatitude = 1006,
    kOriginEast = 1007,
    kOriginNorth = 1008,
    kUpperLeft = 1009,
    kUpperRight = 1010,
    kLowerRight = 1011,
    kLowerLeft = 1012,
    kAlpha = 1013,
    kMetresPerSecond = 1014,
    kWidth = 1015,
    kHeight = 1016,
    kAppearance = 1017,  // radio 0 Desert .. 3 Frozen
  };

  std::string Caption() const override { return "Map Production Information"; }

  // The latitude and longitude default to the data's south-west corner.
  void Preset(int dataLongitude, int dataLatitude);

  int m_longitude = 0;  // seconds
  int m_latitude = 0;
  int m_originEast = 447;
  int m_originNorth = 8025;
  int m_width = 5000;   // 10 m units; after OK a multiple of 10, so a width of
  int m_height = 5000;  // 5 becomes 0 and gives a map without posts
  int m_appearanceIndex = 0;
  float m_alpha = 4.0f;  // mils
  float m_metresPerSecond = 25.0f;
  std::string m_upperLeft = "NK";
  std::string m_upperRight = "AA";
  std::string m_lowerLeft = "NJ";
  std::string m_lowerRight = "ZZ";

  // The map's appearance (1 Desert .. 4 Frozen).
  int Appearance() const {
    return m_appearanceIndex >= 0 && m_appearanceIndex <= 3 ? m_appearanceIndex + 1 : 1;
  }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  // The checks, a metres-per-second above 0 (0 would divide by zero when
  // the data's columns are placed), then width and height rounded down to
  // multiples of 10.
  bool OnOK() override;
};
