// The map view's AI help-map and terrain tools: the Map menu commands that
// arm them, their clicks, moves and keys, the right click that closes a
// terrain polygon or edits what lies under it, and the drawing of what is
// being drawn or pasted.
#include <cmath>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/mapedit/ai_terrain_clipboard.h"
#include "builder/mapedit/map_commands.h"
#include "builder/view/builder_input.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"

namespace qor {

namespace {

// Follows the map to its elevation map and on to the terrain array, and gives null as soon as one
// link is missing, so callers need to test one pointer only.
CTerrainArray* TerrainOf(const CQorGameMap* map) {
  const CElevationMap* elevation = map ? map->GetElevationMap() : nullptr;
  return elevation ? elevation->GetTerrain() : nullptr;
}

// std::lround goes to the nearest whole number with halves away from zero: 10.5 becomes 11 and
// -10.5 becomes -11. Polygon corners are stored whole, while hit tests and AI objects get the
// unrounded fx and fy.
CPoint Rounded(const MapPoint& p) {
  return {static_cast<int>(std::lround(p.fx)), static_cast<int>(std::lround(p.fy))};
}

}  // namespace

// --- commands ------------------------------------------------------------------------------------

bool BuilderInput::IsMapToolChecked(int id) const {
  // The terrain type commands fall through to the default: they run at once and leave no armed
  // flag that could be shown as checked.
  const BuilderToolState& t = m_tool;
  switch (id) {
    case bid::kMapAiHelpMapNew: return t.aiNew;
    case bid::kMapAiHelpMapCopy: return t.aiCopy;
    case bid::kMapAiHelpMapPaste: return t.aiPaste;
    case bid::kMapAiHelpMapDelete: return t.aiDelete;
    case bid::kMapTerrainNew: return t.newTerrain;
    case bid::kMapTerrainCopy: return t.terrainCopy;
    case bid::kMapTerrainPaste: return t.terrainPaste;
    case bid::kMapTerrainDelete: return t.terrainDelete;
    default: return false;
  }
}

// An armed tool is answered before anything else. The other commands then need a game map and no
// active mode, so at most a checked item stays available while the user is in the middle of a
// step.
bool BuilderInput::IsMapToolEnabled(int id) const {
  // The New and Paste tools count as tool modes; their command must still
  // be able to switch them off.
  if (IsMapToolChecked(id)) return true;
  CQorGameMap* map = m_doc && m_doc->IsPresent(CQorDoc::kGameMap) ? Map() : nullptr;
  if (!map || IsToolModeActive()) return false;
  const CAITerrainArray* help = map->GetAIHelpMap();
  const CTerrainArray* terrain = TerrainOf(map);
  switch (id) {
    case bid::kMapAiHelpMapNew: return help != nullptr;
    case bid::kMapAiHelpMapCopy:
    case bid::kMapAiHelpMapDelete: return help && help->GetSize() > 0;
    // Pasting depends on a kept copy and not on what the map holds, so a help map without objects
    // can still receive one.
    case bid::kMapAiHelpMapPaste: return m_tool.aiClipboard->Kept() != nullptr;
    case bid::kMapTerrainNew:
    case bid::kMapTerrainCopy:
    // A new area refers to a terrain type by its index, so at least one type must exist before an
    // area can be drawn.
    case bid::kMapTerrainDelete: return terrain && !terrain->m_types.IsEmpty();
    case bid::kMapTerrainPaste: return m_tool.terrainClipboard->Kept() != nullptr;
    case bid::kMapTerrainTypesAdd: return terrain != nullptr;
    case bid::kMapTerrainTypesEdit:
    case bid::kMapTerrainTypesCopy:
    case bid::kMapTerrainTypesDelete: return terrain && !terrain->m_types.IsEmpty();
    default: return false;
  }
}

// Ends the running tools even if the command then does nothing. The document is marked modified
// only when the terrain array reports a change, which is also the result.
bool BuilderInput::RunTerrainTypeCommand(int id) {
  CancelToolModes(false);
  CTerrainArray* terrain = m_doc ? TerrainOf(Map()) : nullptr;
  if (!terrain) return false;
  bool changed = false;
  switch (id) {
    case bid::kMapTerrainTypesAdd: changed = terrain->AddTerrainType(); break;
    case bid::kMapTerrainTypesEdit: changed = terrain->EditTerrainType(-99); break;
    case bid::kMapTerrainTypesCopy: changed = terrain->CopyTerrainType(-99); break;
    case bid::kMapTerrainTypesDelete: changed = terrain->DeleteTerrainType(-99); break;
    default: return false;
  }
  if (changed) m_doc->SetModifiedFlag(true);
  Refresh();
  return changed;
}

// The result says whether the id belongs to this menu, not whether a tool was armed: a cancelled
// dialog or a missing map still gives true, and false lets the caller try other handlers.
bool BuilderInput::StartMapTool(int id) {
  BuilderToolState& t = m_tool;
  bool* flag = nullptr;
  switch (id) {
    case bid::kMapTerrainTypesAdd:
    case bid::kMapTerrainTypesEdit:
    case bid::kMapTerrainTypesCopy:
    // The outcome is dropped on purpose: a type command that changed nothing has still been
    // handled here.
    case bid::kMapTerrainTypesDelete: RunTerrainTypeCommand(id); return true;
    case bid::kMapAiHelpMapCopy: flag = &t.aiCopy; break;
    case bid::kMapAiHelpMapPaste: flag = &t.aiPaste; break;
    case bid::kMapAiHelpMapDelete: flag = &t.aiDelete; break;
    case bid::kMapTerrainCopy: flag = &t.terrainCopy; break;
    case bid::kMapTerrainPaste: flag = &t.terrainPaste; break;
    case bid::kMapTerrainDelete: flag = &t.terrainDelete; break;
    case bid::kMapAiHelpMapNew: flag = &t.aiNew; break;
    case bid::kMapTerrainNew: flag = &t.newTerrain; break;
    default: return false;
  }
  // Choosing an armed tool again switches it off; a drawing under way is
  // dropped with it.
  const bool wasOn = *flag;
  // Must come after wasOn is read and before a flag is set, as it ends whichever tool was armed,
  // this one included.
  CancelToolModes(false);
  if (wasOn || !m_doc) return true;
  CQorGameMap* map = Map();
  // The two New tools need an object to draw into, so their flags are raised after it has been
  // created. If the choice is refused, no tool is left armed. The others just raise the flag
  // picked above.
  if (id == bid::kMapAiHelpMapNew) {
    CAITerrainArray* help = map ? map->GetAIHelpMap() : nullptr;
    // Fills the colour and type held in the tool state and hands over an object which the tool
    // state owns until MapToolKey adds it to the help map or drops it.
    std::unique_ptr<CAITerrain> object = help ? help->CreateObject(&t.newAIColour, &t.newAIType) : nullptr;
    if (!object) return true;
    t.newAIObject = std::move(object);
    t.aiNew = true;
  } else if (id == bid::kMapTerrainNew) {
    CTerrainArray* terrain = TerrainOf(map);
    int colour = 0, type = -1;
    if (!terrain || !terrain->ChooseTypeForNewTerrain(&colour, &type)) return true;
    // The polygon starts without points. polygonStarted, not its existence, tells the move and
    // draw steps that the first click has been made.
    t.newPolygon =
        std::make_unique<CTerrain>(type, std::vector<CPoint>{}, CBreachArray(), CTerrainCapArray());
    t.newTerrain = true;
  } else {
    *flag = true;
  }
  Refresh();
  return true;
}

// --- the mouse -------------------------------------------------------------------------------------

bool BuilderInput::MapToolLeftStep(const MapPoint& p) {
  // Returns false when none of these tools is armed, so that the click can go to other handlers.
  // With a tool armed the click is used up, even if it hits nothing.
  BuilderToolState& t = m_tool;
  if (!(t.newTerrain || t.terrainCopy || t.terrainPaste || t.terrainDelete || t.aiNew || t.aiCopy ||
        t.aiPaste || t.aiDelete))
    return false;
  CQorGameMap* map = Map();
  CTerrainArray* terrain = TerrainOf(map);
  CAITerrainArray* help = map ? map->GetAIHelpMap() : nullptr;
  if (t.newTerrain && t.newPolygon) {
    // The first click places the polygon's first point and the point that
    // follows the mouse; later clicks fix the moving point.
    std::vector<CPoint> points = t.newPolygon->GetPoints();
    if (!t.polygonStarted || points.empty()) {
      // A click at (10,20) gives (10,20),(10,20). A second at (30,20) gives
      // (10,20),(30,20),(30,20). After n clicks there are n + 1 points, the last one still moving,
      // and ClosePolygon counts on that.
      points = {Rounded(p), Rounded(p)};
      t.polygonStarted = true;
    } else {
      points.back() = Rounded(p);
      points.push_back(Rounded(p));
    }
    t.newPolygon->SetPoints(std::move(points));
  } else if (t.terrainCopy && terrain) {
    // A click that copies nothing leaves the tool armed, so the user can try again.
    if (t.terrainClipboard->Copy(*terrain, p.fx, p.fy)) t.terrainCopy = false;
  } else if (t.terrainPaste && terrain) {
    if (t.terrainClipboard->Paste(*terrain, p.fx, p.fy)) {
      // The copy may name a type deleted since it was taken.
      terrain->ClampTypeIndexes();
      m_doc->SetModifiedFlag(true);
    }
    // One click ends the paste whether or not it succeeded. The kept copy stays in the clipboard
    // for another one.
    t.terrainPaste = false;
  } else if (t.terrainDelete && terrain) {
    // The tool stays while clicks delete; a miss or a No ends it.
    if (terrain->GetTerrainAt(p.fx, p.fy) && terrain->DeleteTerrainAt(p.fx, p.fy))
      m_doc->SetModifiedFlag(true);
    else
      t.terrainDelete = false;
  } else if (t.aiNew && t.newAIObject) {
    // aiPointAdded holds back MapToolMove and the drawing until the object has a point that can be
    // moved or shown.
    if (t.newAIObject->AddPoint(p.fx, p.fy)) t.aiPointAdded = true;
  } else if (t.aiCopy && help) {
    if (t.aiClipboard->Copy(*help, p.fx, p.fy)) t.aiCopy = false;
  } else if (t.aiPaste && help) {
    if (t.aiClipboard->Paste(*help, p.fx, p.fy)) m_doc->SetModifiedFlag(true);
    t.aiPaste = false;
  } else if (t.aiDelete && help) {
    // The hit test comes first so that a click on empty ground ends the tool without asking for a
    // deletion.
    if (help->FindTopmostAt(p.fx, p.fy) && help->DeleteObjectAt(p.fx, p.fy))
      m_doc->SetModifiedFlag(true);
    else
      t.aiDelete = false;
  }
  Refresh();
  return true;
}

// Only tools that show something under the cursor take the move; copy and delete leave it to
// others. The document is not marked modified, since what moves here is not yet part of the map.
bool BuilderInput::MapToolMove(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  if (!(t.newTerrain || t.terrainPaste || t.aiNew || t.aiPaste)) return false;
  if (t.newTerrain && t.polygonStarted && t.newPolygon && t.newPolygon->GetPointCount() > 0) {
    std::vector<CPoint> points = t.newPolygon->GetPoints();
    points.back() = Rounded(p);
    t.newPolygon->SetPoints(std::move(points));
  } else if (t.terrainPaste) {
    // Moves the clipboard's own copy, which is the object DrawMapToolObjects shows until the click
    // pastes it.
    t.terrainClipboard->MoveKeptTo(p.fx, p.fy);
  } else if (t.aiNew && t.aiPointAdded && t.newAIObject) {
    t.newAIObject->SetLastPoint(p.fx, p.fy);
  } else if (t.aiPaste) {
    t.aiClipboard->MoveKeptTo(p.fx, p.fy);
  }
  Refresh();
  return true;
}

void BuilderInput::ClosePolygon() {
  BuilderToolState& t = m_tool;
  // Taken out of the tool state first, so the drawing is gone from there whichever way this ends;
  // a polygon that is too short is freed on return.
  std::unique_ptr<CTerrain> polygon = std::move(t.newPolygon);
  CTerrainArray* terrain = TerrainOf(Map());
  // Three fixed points besides the one following the mouse make an area.
  if (polygon && terrain && t.polygonStarted && polygon->GetPointCount() >= 4) {
    std::vector<CPoint> points = polygon->GetPoints();
    // The last point merely followed the mouse. Three clicks leave four points, and three remain
    // after this; two clicks leave three, which fails the test above.
    points.pop_back();
    polygon->SetPoints(std::move(points));
    // Has to follow the removal of the moving point, so that the region matches the final outline.
    polygon->BuildRegion();
    terrain->m_areas.Add(std::move(polygon));
    m_doc->SetModifiedFlag(true);
  }
  t.newTerrain = t.polygonStarted = false;
}

// Terrain is tried before the help map, so a help object lying over terrain is not reached here.
// False means that neither was found at the point.
bool BuilderInput::EditMapObjectAt(const MapPoint& p) {
  CQorGameMap* map = Map();
  if (CTerrainArray* terrain = TerrainOf(map)) {
    const int type = terrain->GetTypeIndexAt(p.fx, p.fy);
    // Type index 0 is a valid type; a negative index means no terrain here. What is edited is the
    // type, not the single area that was clicked.
    if (type >= 0) {
      if (terrain->EditTerrainType(type)) m_doc->SetModifiedFlag(true);
      Refresh();
      return true;
    }
  }
  // Help objects that are not being displayed cannot be picked.
  if (!m_host.GetEchelons().showAIHelpMap) return false;
  CAITerrainArray* help = map ? map->GetAIHelpMap() : nullptr;
  CAITerrain* object = help ? help->FindTopmostAt(p.fx, p.fy) : nullptr;
  if (!object) return false;
  if (object->EditDialog(false)) m_doc->SetModifiedFlag(true);
  Refresh();
  return true;
}

// --- keys -------------------------------------------------------------------------------------------

bool BuilderInput::MapToolKey(ViewKey key) {
  // The caller must pass Tab or Space only: any key other than Tab is treated as Space below.
  BuilderToolState& t = m_tool;
  if (!t.aiNew) return false;
  if (key == ViewKey::kTab) {
    // A refused step (a region that cannot be finished, a cancelled route)
    // gives the object up.
    if (t.newAIObject && !t.newAIObject->TabStep()) CancelToolModes(false);
    Refresh();
    return true;
  }
  // Space: a complete object joins the help map, any other is dropped.
  std::unique_ptr<CAITerrain> object = std::move(t.newAIObject);
  CAITerrainArray* help = Map() ? Map()->GetAIHelpMap() : nullptr;
  // Takes off the point that followed the mouse; its result decides whether what is left is
  // complete enough to be added.
  if (object && help && object->RemoveLastPoint()) {
    help->Add(std::move(object));
    if (m_doc) m_doc->SetModifiedFlag(true);
  }
  // The object has already left the tool state, so this ends the mode without touching what was
  // just added.
  CancelToolModes(false);
  return true;
}

// --- drawing ----------------------------------------------------------------------------------------

void BuilderInput::DrawMapToolObjects() const {
  // Draws objects that are not in the map's arrays yet. Terrain shapes also need the array's type
  // list, so they are skipped without a terrain array, while help objects are drawn regardless.
  const BuilderToolState& t = m_tool;
  CQorGameMap* map = Map();
  if (!map) return;
  if (const CTerrainArray* terrain = TerrainOf(map)) {
    if (t.terrainPaste && t.terrainClipboard->Kept()) t.terrainClipboard->Kept()->Draw(map, terrain->m_types);
    if (t.newTerrain && t.polygonStarted && t.newPolygon) t.newPolygon->Draw(map, terrain->m_types);
  }
  if (t.aiPaste && t.aiClipboard->Kept()) t.aiClipboard->Kept()->Draw(map);
  if (t.aiNew && t.aiPointAdded && t.newAIObject) t.newAIObject->Draw(map);
}

}  // namespace qor
