#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"
#include "model/scenario/environment_dialog_members.h"

// "Environment": the scenario's weather and light times, and its event
// list, which Add..., Edit... and Delete change in the working copy the
// caller handed in. The list box is filled again after every change, so
// the line selected always names the object the buttons act on.
class CEnvironmentDialog : public qor::DialogController, public qor::EnvironmentMembers {
 public:
  enum : int {
    kTemperature = 1206,
    kHumidity = 1207,
    kWindSpeed = 1208,
    kWindDirection = 1209,
    kIllumination = 1210,
    kBmntHour = 1223,
    kBmntMinute = 1211,
    kSunriseHour = 1224,
    kSunriseMinute = 1212,
    kSunsetHour = 1226,
    kSunsetMinute = 1214,
    kEentHour = 1225,
    kEentMinute = 1213,
    kMoonUp = 1205,
    kNight = 1204,
    kList = 1215,
    kAdd = 1216,
    kEdit = 1217,
    kDelete = 1218
  };
  std::string Caption() const override { return "Environment"; }
  bool PressButton(int id) override;

  // The wind direction as shown: radians to mils within 0..6400, and back.
  static int WindMilsFromRadians(float radians);
  static float WindRadiansFromMils(int mils);

  // What the list box shows, and its selection (-1 for none).
  const std::vector<std::string>& Rows() const { return m_rows; }
  int SelectedRow() const { return m_selectedRow; }
  void SelectRow(int row) { m_selectedRow = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  void RefillList();
  // The object the selected line names; -99 when none is selected or the
  // name no longer finds one.
  int SelectedObject() const;

  int m_windMils = 0;
  std::vector<std::string> m_rows;
  int m_selectedRow = -1;
};

// "Weather Event Data": one weather event's name, report, elapsed start and
// stop times and values. No range applies: -99 and 1.0 mean "ignore".
class CWeatherEventDialog : public qor::DialogController, public qor::WeatherEventMembers {
 public:
  enum : int {
    kName = 1521,
    kReport = 1522,
    kStartHour = 1523,
    kStartMinute = 1524,
    kStartSecond = 1026,
    kStopHour = 1027,
    kStopMinute = 1029,
    kStopSecond = 1030,
    kWindDirection = 1525,
    kWindSpeed = 1208,
    kIllumination = 1210,
    kViewReduction = 1527,
    kFixedWingView = 1214,
    kRotaryWingView = 1215,
    kInfraredView = 1216,
    kNightVisionView = 1217,
    kMoveReduction = 1526,
    kDismountMove = 1209,
    kFixedWingMove = 1211,
    kRotaryWingMove = 1212,
    kWaterMove = 1213
  };
  std::string Caption() const override { return "Weather Event Data"; }

  // A time in seconds split as shown (hours not limited to 23), and joined.
  struct Clock {
    long long hours = 0, minutes = 0, seconds = 0;
  };
  static Clock Split(long long total);
  static long long Join(const Clock& c);

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  int m_start[3] = {0, 0, 0};
  int m_stop[3] = {0, 0, 0};
};
