#pragma once

#include <string>

#include "model/battlefield/terrain_type.h"

class CTTCapStructure;
class CTerrainTypeCapArray;

namespace qor {

// The values the Terrain Type dialog edits, filled by the caller and read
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

// The builder's windows that map authoring in the model shows: the Please
// Wait window of long drawings and the small dialogs. The builder answers
// them with its windows, tests with a script. Where a program has none
// (AppServices::GetMapAuthoringUi gives null) every dialog counts as
// cancelled.
class MapAuthoringUi {
 public:
  virtual ~MapAuthoringUi() = default;

  // The Please Wait window: shown with its reason, progress 0 to 100; true
  // once its Cancel was pressed.
  virtual void BeginWait(const std::string& text) {}
  virtual void SetWaitProgress(int percent) {}
  virtual bool WaitCancelled() { return false; }
  virtual void EndWait() {}

  // Contour Interval: tens of metres, at least 1 on OK.
  virtual bool AskContourInterval(int* tens) = 0;
  // The Enter Number dialog: a value whose truncation lies in the range.
  virtual bool AskNumber(const std::string& prompt, double* value, int minimum, int maximum) = 0;
  // Terrain Type (appearance): 1 Desert .. 4 Frozen.
  virtual bool AskAppearance(int* appearance) = 0;
  // The Terrain Type editor on the values.
  virtual bool EditTerrainType(TerrainTypeValues* values) = 0;
  // The Structure attribute's 30 values.
  virtual bool EditStructure(CTTCapStructure* structure) = 0;
  // Whether an elevation map's stored name is one of the protected ones
  // the builder must not overwrite.
  virtual bool IsProtectedElevationMapName(const std::string& name) { return false; }
};

}  // namespace qor
