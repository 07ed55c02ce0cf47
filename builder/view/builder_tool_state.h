#pragma once

#include <memory>
#include <string>
#include <vector>

#include "builder/view/overlay_edit_state.h"

class CAITerrain;
class CNodeArray;
class CTaskOrgArray;
class CTerrain;

namespace qor {

class AITerrainClipboard;
class TerrainClipboard;

// A unit as the units component addresses it: side, unit-array index and
// unit index (-99 none).
struct UnitTriple {
  int side = 0;
  int array = 0;
  int unit = -99;
  bool IsSet() const { return unit != -99; }
};

// A condition area in map units, with whether one is stored.
struct StoredArea {
  bool stored = false;
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

// The fire controls the SOP menu's FC Copy took from a unit: maximum
// range (10 m units) and the field-of-fire sector (mils), each with its
// set flag; pasted by FC Paste until the next FC Copy.
struct FireControlClipboard {
  bool valid = false;
  int rangeSet = 0;
  int range = -99;
  int sectorSet = 0;
  int sectorLeft = -99;
  int sectorRight = -99;
};

// The builder view's tool-mode state: what the commands and the mouse set
// and the frame and the enable rules read. It knows nothing of windows, so
// that the rules are tested without one.
struct BuilderToolState {
  BuilderToolState();
  ~BuilderToolState();
  BuilderToolState(const BuilderToolState&) = delete;
  BuilderToolState& operator=(const BuilderToolState&) = delete;

  // --- selection and hierarchy -------------------------------------------------
  std::string selectedHierarchy;  // platoon or company whose path or markers are selected
  bool selectionFlag = false;
  std::unique_ptr<CTaskOrgArray> selection;
  bool holesSelected = false, obstaclesSelected = false;

  // --- condition areas (Event > Box, Event > Ellipse) ----------------------
  bool eventBox = false, eventEllipse = false;
  StoredArea conditionBox, conditionEllipse;

  // --- overlay editing ---------------------------------------------------------------
  bool editingSittemp = false, editingManeuver = false;
  int currentGraphic = -99;
  bool graphicsSelection = false;

  // --- terrain and AI help-map objects being edited --------------------------
  bool newTerrain = false, terrainPaste = false, terrainDelete = false, terrainCopy = false;
  bool polygonStarted = false;
  bool aiNew = false, aiPaste = false, aiDelete = false, aiCopy = false;
  bool aiPointAdded = false;
  // The polygon being drawn (its last point follows the mouse) and the AI
  // object being drawn, owned until they join the map or are dropped.
  std::unique_ptr<CTerrain> newPolygon;
  std::unique_ptr<CAITerrain> newAIObject;
  int newAIColour = 0, newAIType = 0;
  // The Copy tools' clipboards; they outlive the tools.
  std::unique_ptr<TerrainClipboard> terrainClipboard;
  std::unique_ptr<AITerrainClipboard> aiClipboard;

  // --- drags, places and moves ---------------------------------------------------------
  bool holeGroupMove = false, obstacleGroupMove = false;
  bool holeDrag = false, holePlace = false, obstacleDrag = false, obstaclePlace = false;
  bool nodeDrag = false, newNodeDrag = false;
  bool unitDragPending = false, unitPlace = false, unitsBeingAdded = false;

  // --- rubber band, corners in map pixels ---------------------------------------
  bool rubberBand = false;
  int bandStartX = 0, bandStartY = 0, bandX = 0, bandY = 0;

  // --- fans ------------------------------------------------------------------------------
  bool losFanMode = false;
  UnitTriple losUnit;
  float fanX = -99.0f, fanY = -99.0f;
  bool fieldOfFireTool = false, maxRangeTool = false, suppressTool = false;
  UnitTriple fieldOfFireUnit, maxRangeUnit, suppressUnit;

  // --- fire missions, mount, mines -----------------------------------------------
  bool fireMissionMode = false, fireMissionUnitChosen = false;
  UnitTriple fireMissionUnit;
  bool mountMode = false, dismountMode = false, deployMinesMode = false;

  // --- path editing ------------------------------------------------------------------------
  bool pathEdit = false;
  UnitTriple pathUnit;  // unit -99 when a hierarchy path or none
  std::unique_ptr<CNodeArray> editedPath;
  bool hasCopiedPath = false;
  // Edit > Copy's and Cut's path; it outlives path editing.
  std::unique_ptr<CNodeArray> pathClipboard;
  // The unit and the tree menus' FC Copy and FC Paste share it.
  FireControlClipboard fireControls;

  // --- order, SOP and lock tools, one flag per order bit ---------------------
  int orderTools = 0;

  // --- the mouse's and the keys' state -------------------------------------------
  // Click modes that delete what they hit.
  bool unitDelete = false, obstacleDelete = false, holeDelete = false, nodeDelete = false;
  // What a drag or a place moves (index -99 none).
  UnitTriple dragUnit;
  int dragObstacle = -99, dragObstacleSide = 0;
  int dragHole = -99, dragHoleSide = 0;
  UnitTriple placeUnitTarget;
  int placeObstacle = -99, placeObstacleSide = 0;
  int placeHole = -99, placeHoleSide = -1;
  // A unit group move, and the origin of every group move (map units).
  bool unitGroupMove = false;
  float moveX = 0.0f, moveY = 0.0f;
  // Path edit: the node being dragged, the node just appended.
  int dragNodeIndex = -99, newNodeIndex = -99;
  // Mount: a cargo (unit or list) chosen waits for its carrier; the
  // cargo's platoon kept by name and side.
  bool cargoChosen = false;
  UnitTriple cargoUnit;
  std::unique_ptr<CTaskOrgArray> cargoList;
  std::string cargoPlatoon;
  int cargoPlatoonSide = -1;
  // Deploy Mines: the layer unit or list chosen waits for a target point.
  UnitTriple mineLayer;
  std::unique_ptr<CTaskOrgArray> mineLayers;
  // Overlay tools; their drawing belongs to the overlay editor.
  bool lineTool = false, penTool = false, rectangleTool = false, circleTool = false, textTool = false;
  bool pasteMove = false, pasteOne = false;
  int penWidth = 1;
  // The overlay's drawing steps, selection, clipboard and undo copy.
  OverlayEditState overlay;
  // A right press acted (or a right double click came): the next right
  // release opens no menu.
  bool suppressNextMenu = false;

  // --- context-menu targets, kept by identity and found again -------------------
  UnitTriple contextUnit;
  std::string contextUnitName;
  std::string contextNodeName;
  int contextNodeSide = -1;
  std::unique_ptr<CTaskOrgArray> unitPickList;
  struct NodeRef {
    std::string name;
    int side = -1;
  };
  std::vector<NodeRef> hierarchyPickList;
  bool hierarchyPickPending = false;
  int pickX = 0, pickY = 0;  // client point of the last pick list

  // --- the unit menu's tools (its FC Copy fills `fireControls`) ------------------
  // Mount from a carrier's menu: the carrier that takes the units clicked
  // next (none while the cargo is chosen first).
  UnitTriple mountCarrier;

  // Mount waits for its cargo until one is chosen; Deploy Mines waits for a
  // layer until a unit or a list of layers is chosen.
  bool MountWaitingForCargo() const { return mountMode && !cargoChosen; }
  bool MinesWaitingForLayer() const { return deployMinesMode && !mineLayer.IsSet() && !mineLayers; }

  // The bit of the first order tool that is on, in the order of the order
  // vocabulary (Stop first, Invisible last); 0 when none is.
  int GetOrderToolMode() const;
  // A drag, place, move, rubber band, terrain or AI drawing, or overlay
  // editing is under way.
  bool IsToolModeActive() const;
  // A path edit target: a unit or a selected hierarchy name.
  bool HasPathTarget() const { return pathUnit.IsSet() || !selectedHierarchy.empty(); }
  // Every tool mode back to rest; the selection, the clipboards and the
  // stored condition areas stay.
  void CancelToolModes();
};

}  // namespace qor
