/*
 * Keeps the rules of the builder view's tool modes, with no window or document involved. Commands
 * cancel all modes and then set the flag of the one they start, which keeps the modes apart. The
 * queries read the same flags to tell which order tool is armed and whether a step is under way.
 */
#include "builder/view/builder_tool_state.h"

#include "builder/mapedit/ai_terrain_clipboard.h"
#include "builder/mapedit/map_commands.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/terrain.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node_array.h"

namespace qor {

namespace {

// The order bits in the order the tool test looks at them.
constexpr int kOrderToolOrder[] = {0x1,    0x2,     0x4,     0x8,      0x20,     0x40,    0x80,
                                   0x100,  0x200,   0x400,   0x800,    0x1000,   0x2000,  0x4000,
                                   0x8000, 0x10000, 0x80000, 0x100000, 0x200000, 0x400000};

}  // namespace

// Both clipboards exist from the start. Constructor and destructor stand here because the header
// only declares the owned types, and unique_ptr needs them complete to delete them.
BuilderToolState::BuilderToolState()
    : terrainClipboard(std::make_unique<TerrainClipboard>()),
      aiClipboard(std::make_unique<AITerrainClipboard>()) {}
BuilderToolState::~BuilderToolState() = default;

// The table's order decides, not the order of arming: 0x24 gives 0x4. A bit that is not in the
// table, such as 0x10, gives 0.
int BuilderToolState::GetOrderToolMode() const {
  for (int bit : kOrderToolOrder) {
    if (orderTools & bit) return bit;
  }
  return 0;
}

// Armed modes such as pathEdit, mountMode or the delete clicks do not count.
bool BuilderToolState::IsToolModeActive() const {
  return holeGroupMove || obstacleGroupMove || holeDrag || holePlace || obstacleDrag || obstaclePlace ||
         nodeDrag || newNodeDrag || rubberBand || unitDragPending || unitPlace || newTerrain ||
         terrainPaste || aiNew || aiPaste || editingSittemp || editingManeuver;
}

void BuilderToolState::CancelToolModes() {
  eventBox = eventEllipse = false;
  editingSittemp = editingManeuver = false;
  currentGraphic = -99;
  graphicsSelection = false;
  newTerrain = terrainPaste = terrainDelete = terrainCopy = polygonStarted = false;
  aiNew = aiPaste = aiDelete = aiCopy = aiPointAdded = false;
  newPolygon.reset();
  newAIObject.reset();
  holeGroupMove = obstacleGroupMove = holeDrag = holePlace = obstacleDrag = obstaclePlace = false;
  nodeDrag = newNodeDrag = unitDragPending = unitPlace = unitsBeingAdded = false;
  rubberBand = false;
  losFanMode = false;
  losUnit = {};
  fanX = fanY = -99.0f;
  fieldOfFireTool = maxRangeTool = suppressTool = false;
  fieldOfFireUnit = maxRangeUnit = suppressUnit = {};
  fireMissionMode = fireMissionUnitChosen = false;
  fireMissionUnit = {};
  mountMode = dismountMode = deployMinesMode = false;
  pathEdit = false;
  pathUnit = {};
  // Dropped without being written anywhere, so edits worth keeping must reach the document
  // beforehand. selectedHierarchy stays, so HasPathTarget can still be true.
  editedPath.reset();
  orderTools = 0;
  unitDelete = obstacleDelete = holeDelete = nodeDelete = false;
  dragUnit = placeUnitTarget = {};
  dragObstacle = dragHole = placeObstacle = placeHole = -99;
  dragObstacleSide = dragHoleSide = placeObstacleSide = 0;
  placeHoleSide = -1;
  unitGroupMove = false;
  dragNodeIndex = newNodeIndex = -99;
  cargoChosen = false;
  cargoUnit = {};
  cargoList.reset();
  cargoPlatoon.clear();
  cargoPlatoonSide = -1;
  mountCarrier = {};
  mineLayer = {};
  mineLayers.reset();
  lineTool = penTool = rectangleTool = circleTool = textTool = pasteMove = pasteOne = false;
  overlay.EndSteps();
}

}  // namespace qor
