#pragma once

#include <set>
#include <string>

#include "common/dialogs/dialog_controller.h"

// The builder's "Obstacle" dialog (the game has its own of the same
// caption, with the type shown and no crater rule): an obstacle's size, attitude, density and
// type (radio buttons) and, for a road crater, the time it is fired. In the
// attitude-only mode (the attitude of a selection) only the attitude opens.
// The caller sets the members, runs the dialog and after OK reads them back.
class CBuilderObstacleDialog : public qor::DialogController {
 public:
  enum : int {
    kLength = 1044,
    kWidth = 1015,
    kAttitude = 1070,
    kAttitudeLabel = 1071,
    kMine = 1077,  // the type radio group, in the order of kTypeButtons
    kTankDitch = 1078,
    kRoadCrater = 1079,
    kWire = 1080,
    kDensity = 1081,
    kDay = 1087,
    kHour = 1067,
    kMinute = 1068,
    kSecond = 1069,
    kDayLabel = 1062,
    kHourLabel = 1063,
    kMinuteLabel = 1064,
    kSecondLabel = 1065,
  };
  static constexpr int kTypeGroup = kMine;
  // The buttons of the group and the type each stands for.
  static constexpr int kTypeButtons[4] = {kMine, kTankDitch, kRoadCrater, kWire};
  static constexpr int kTypeCodes[4] = {1, 2, 4, 8};

  std::string Caption() const override { return "Obstacle"; }
  // A click on a type button checks it and opens or closes the fields it
  // governs.
  bool PressButton(int id) override;
  bool IsControlEnabled(int id) const { return m_disabled.count(id) == 0; }

  int m_attitudeOnly = 0;
  int m_attitude = 1600;  // mils
  int m_day = 0;
  int m_hour = 4;
  int m_minute = 0;
  int m_second = 0;
  int m_length = 40;  // tens of metres
  int m_width = 10;
  int m_density = 100;
  int m_type = 1;            // 1 mine, 2 tank ditch, 4 road crater, 8 wire
  int m_timeToFire = 14400;  // seconds

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  void EnableTimeGroup(bool enable);
  void Enable(int id, bool enable);

  int m_typeIndex = -1;  // the checked button, -1 none
  std::set<int> m_disabled;
};
