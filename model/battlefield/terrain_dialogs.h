#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"
#include "model/battlefield/terrain_capability.h"
#include "model/battlefield/terrain_type.h"

namespace qor {

// The values the Terrain Type editor edits, filled by the caller and read
// back after OK. The attribute list is the dialog's own copy.
struct TerrainTypeValues {
  std::string name;
  float visionReduction = 1.0f;
  float moveReduction = 1.0f;
  int height = 0;
  int obstacleKind = -99;
  TerrainPattern colour{255, 255, 255, TerrainPattern::kInvisible, false};
  TerrainPattern contour{255, 255, 255, TerrainPattern::kInvisible, false};
  CTerrainTypeCapArray* attributes = nullptr;
};

// The Terrain Type editor run on the values; true (values updated) on OK.
bool EditTerrainTypeValues(TerrainTypeValues& values);

}  // namespace qor

// The map authoring dialogs the model itself asks (run through
// qor::App().RunDialog): the caller presets the members and reads them
// back after OK.

// The Terrain Type editor: one type's name, factors, obstacle, the two
// display sets (the Map buttons choose which one the pattern, outline and
// colour controls show) and its attribute list. Load before running, Store
// after OK.
class CTerrainTypeEditDialog : public qor::DialogController {
 public:
  enum : int {
    kName = 1087,
    kVision = 1126,
    kMove = 1127,
    kHeight = 1016,
    kObstacle = 1020,
    kMap = 1030,
    kPattern = 1040,
    kOutline = 1050,
    kRed = 1061,
    kGreen = 1062,
    kBlue = 1063,
    kColors = 1070,
    kAttributes = 1080,  // the selected attribute's name
    kAdd = 1081,
    kEdit = 1082,
    kDelete = 1083,
    kHeightAsNumber = 1090,  // no window: the height's second check
  };
  static constexpr int kObstacleKinds[5] = {1, 2, 4, 8, -99};  // Mine .. None
  // The pattern buttons in order: Invisible, Solid, Backslash Diagonal,
  // Horizontal Crosshatch, Diagonal Crosshatch, Forward Diagonal,
  // Horizontal, Vertical.
  static constexpr int kPatternCodes[8] = {-99, -88, 3, 4, 5, 2, 0, 1};
  static const char* const kPatternLabels[8];
  enum Map { kContour = 0, kColor = 1 };

  std::string Caption() const override { return "Terrain Type"; }

  std::string m_name;
  float m_vision = 1.0f;
  float m_move = 1.0f;
  int m_height = 0;
  int m_obstacleButton = 4;
  int m_map = kColor;
  int m_patternButton = 0;
  bool m_outline = false;  // "Outline Invisible"
  int m_red = 255;
  int m_green = 255;
  int m_blue = 255;

  // The two sets and the attribute list edited.
  qor::TerrainPattern m_colourSet{255, 255, 255, -99, false};
  qor::TerrainPattern m_contourSet{255, 255, 255, -99, false};
  CTerrainTypeCapArray* m_attributes = nullptr;

  // Fills the dialog from the values, showing the colour-map set.
  void Load(const qor::TerrainTypeValues& values);
  // After OK.
  void Store(qor::TerrainTypeValues* values) const;
  std::vector<std::string> AttributeNames() const;

  // The Map buttons (kMap: the clicked index in its control), Colors...,
  // Add..., Edit... and Delete. Each but Delete reads the controls with
  // their checks first and does nothing when one fails.
  bool PressButton(int id) override;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  // A name is needed; the shown values stored, then checked again.
  bool OnOK() override;

 private:
  void StoreShown();
  void LoadShown();
};

// The Structure attribute's 30 values. The Fixed Wing and Rotary Wing
// controls are disabled, so their values stay as they were.
class CStructureAttributeDialog : public qor::DialogController {
 public:
  static constexpr int kColumns = CTTCapStructure::kColumns;
  // Control ids: a row's base plus the column.
  enum : int {
    kAccept = 1100,
    kCanShoot = 1110,
    kIndirect = 1120,
    kDirect = 1130,
    kSize = 1140,
    kAltitude = 1150
  };
  static bool IsEnabled(int column) { return column != 2 && column != 3; }

  std::string Caption() const override { return "Structure Terrain Type Attribute"; }

  CTTCapStructure m_structure;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// Contour Interval: a whole number of tens of metres, at least 1 (an
// interval below 1 would give no step between levels).
class CContourIntervalDialog : public qor::DialogController {
 public:
  enum : int { kInterval = 1000, kPrompt = 1001 };
  std::string Caption() const override { return "Contour Interval"; }

  int m_interval = 1;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// Terrain Type (the map's appearance): radio 0 Desert .. 3 Frozen.
class CTerrainTypeDialog : public qor::DialogController {
 public:
  enum : int { kAppearance = 1000 };
  std::string Caption() const override { return "Terrain Type"; }

  int m_index = 0;
  int Appearance() const { return m_index >= 0 && m_index <= 3 ? m_index + 1 : 1; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override { dx.Radio(kAppearance, m_index); }
};
