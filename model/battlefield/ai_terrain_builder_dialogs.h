#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"

class CAITerrainArray;

// The property dialogs of the AI help map's objects, which the objects
// themselves run (qor::App().RunDialog): the caller presets the members and
// reads them back after OK. For a new object the drawing help is shown;
// for an existing one the views hide it and disable what may no longer
// change (IsNew).

// AI Terrain Region Data.
class CAITerrainRegionDialog : public qor::DialogController {
 public:
  enum : int {
    kName = 1087,
    kSubordinates = 1461,  // the selected subordinate's name
    kMustBypass = 1471,
    kAdd = 1005,
    kDelete = 1007,
    kHelp = 1069,
  };
  // Check box ids in the order of the restriction bits they stand for.
  struct Bit {
    int id;
    int bit;
    const char* label;
  };
  static const std::vector<Bit>& Restrictions();

  CAITerrainRegionDialog();
  ~CAITerrainRegionDialog() override;
  std::string Caption() const override { return "AI Terrain Region Data"; }
  std::string HelpText() const;
  bool IsNew() const { return m_isNew; }

  // The names of the dialog's copy of the subordinate list, in list order.
  std::vector<std::string> SubordinateNames() const;
  // Delete: the selected subordinate out of the copy (after the question).
  bool PressButton(int id) override;

  bool m_addingSubordinate = false;
  std::string m_name;
  std::unique_ptr<CAITerrainArray> m_subordinates;  // the dialog's own copy, never null
  int m_flags = 0;
  bool m_mustBypass = false;
  bool m_isNew = false;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// AI Terrain Route Data.
class CAITerrainRouteDialog : public qor::DialogController {
 public:
  enum : int { kName = 1087, kAbove45 = 1470, kWidth = 1015, kHelp = 1069 };
  static const std::vector<CAITerrainRegionDialog::Bit>& RouteTypes();

  std::string Caption() const override { return "AI Terrain Route Data"; }
  std::string HelpText() const;
  bool IsNew() const { return m_isNew; }

  int m_flags = 0;
  std::string m_name;
  int m_width = -99;  // m/10
  bool m_above45 = false;
  bool m_isNew = false;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// AI Terrain SBF Data.
class CAITerrainSBFDialog : public qor::DialogController {
 public:
  enum : int { kName = 1087, kViewRange = 1051, kDirection = 1108, kAutoFill = 1315, kHelp = 1069 };
  static constexpr int kAllBos = 0x3FFF;
  static const std::vector<CAITerrainRegionDialog::Bit>& BosFlags();

  std::string Caption() const override { return "AI Terrain SBF Data"; }
  std::string HelpText() const;
  bool IsNew() const { return m_isNew; }
  // Auto-Fill: the edits taken, every BOS flag ticked.
  bool PressButton(int id) override;

  // The direction as the edit shows it, and back.
  static int RadiansToMils(float radians);
  static float MilsToRadians(int mils);

  std::string m_name;
  int m_viewRange = 0;  // m/10
  int m_bos = 0;
  float m_direction = -99.0f;  // radians
  bool m_isNew = false;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};
