#pragma once

#include <optional>
#include <string>
#include <vector>

#include "display/gdi_types.h"
#include "model/battlefield/map_authoring_ui.h"

// The Terrain Type editor: one type's name, factors, obstacle, the two
// display sets (the Map buttons choose which one the pattern, outline and
// colour controls show) and its attribute list. The caller fills it from
// the values (Load), the view edits the members, and OK checks them in the
// dialog's order and gives the values back (Store).
class CTerrainTypeEditDialog {
 public:
  static constexpr int kObstacleKinds[5] = {1, 2, 4, 8, -99};  // Mine .. None
  // The pattern buttons in order: Invisible, Solid, Backslash Diagonal,
  // Horizontal Crosshatch, Diagonal Crosshatch, Forward Diagonal,
  // Horizontal, Vertical.
  static constexpr int kPatternCodes[8] = {-99, -88, 3, 4, 5, 2, 0, 1};
  static const char* const kPatternLabels[8];
  enum Map { kContour = 0, kColor = 1 };

  // The controls.
  std::string m_name;
  std::string m_vision = "1";
  std::string m_move = "1";
  std::string m_height = "0";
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

  // Fills the dialog from the values and opens it on the colour-map set.
  void Load(const qor::TerrainTypeValues& values);
  // The three colour texts.
  std::string RedText() const { return std::to_string(m_red); }
  std::string GreenText() const { return std::to_string(m_green); }
  std::string BlueText() const { return std::to_string(m_blue); }
  std::vector<std::string> AttributeNames() const;

  struct Refusal {
    int control;
    std::string message;
    std::string caption;
  };
  // Reads and checks the controls in the dialog's order.
  std::optional<Refusal> Read();
  // A Map button clicked: the shown values go into their set, the other
  // set is shown. False (nothing switched) when the controls do not pass.
  std::optional<Refusal> SwitchMap(int clicked);
  // Colors...: the shown colour (COLORREF) to start the chooser from, the
  // shown values stored first; nothing when the controls do not pass.
  std::optional<COLORREF> BeginColour(std::optional<Refusal>* refusal);
  // The colour chosen: it becomes the shown colour, reaching the set at the
  // next store.
  void TakeColour(COLORREF colour);
  // Add..., Edit..., Delete on the attribute list; true when the list box
  // is to be refilled.
  bool AddAttribute(std::optional<Refusal>* refusal);
  bool EditAttribute(const std::string& selected, std::optional<Refusal>* refusal);
  bool DeleteAttribute(const std::string& selected);
  // OK: a name is needed; the shown values stored; checked again.
  std::optional<Refusal> Ok();
  // After OK.
  void Store(qor::TerrainTypeValues* values) const;

 private:
  void StoreShown();
  void LoadShown();

  float m_visionValue = 1.0f;
  float m_moveValue = 1.0f;
  int m_heightValue = 0;
};

// The Structure attribute's 30 values, as its dialog shows them: texts for
// the floats and integers, checks for the flags. The Fixed Wing and Rotary
// Wing controls are disabled, so their values stay as they were.
class CStructureAttributeDialog {
 public:
  static constexpr int kColumns = 5;
  static bool IsEnabled(int column) { return column != 2 && column != 3; }

  bool m_accept[kColumns] = {};
  bool m_canShoot[kColumns] = {};
  std::string m_indirect[kColumns];
  std::string m_direct[kColumns];
  std::string m_size[kColumns];
  std::string m_altitude[kColumns];

  void Load(const CTTCapStructure& structure);
  // The first text that is not a number, with its message.
  std::optional<std::string> Ok(CTTCapStructure* structure) const;
};

// Contour Interval: a whole number of tens of metres, at least 1.
class CContourIntervalDialog {
 public:
  std::string m_interval = "1";
  int m_value = 1;
  std::optional<std::string> Ok();
};

// Terrain Type (the map's appearance): radio 0 Desert .. 3 Frozen.
class CTerrainTypeDialog {
 public:
  int m_index = 0;
  int Appearance() const { return m_index + 1; }
};
