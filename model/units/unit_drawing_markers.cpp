// The unit's combat and order markers: shot lines, the destroyed look,
// suppression and chemical-protection markers, the hull arrow, the unit
// disk, the suppress area, the standing-order, lock and mounting markers.
#include <cmath>
#include <string>

#include "common/app_services.h"
#include "common/geometry.h"
#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_canvas.h"
#include "model/battlefield/map_sprite.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vehicle.h"
#include "model/units/unit.h"
#include "model/units/unit_drawing_support.h"
#include "model/units/units_component.h"

using namespace qor::unit_drawing;

namespace {

// Draws the combat and order markers that lie on or around a unit, and replaces the unit's own
// marker once it is destroyed. Most methods check the unit's state, obtain a sprite by name, scale
// it to the symbol or to the vehicle's picture, pick a frame and draw at the unit's map point;
// lines and ellipses are drawn in view coordinates instead. Lock and mounting markers work in two
// steps: the build method must run first, and the draw method passes over a sprite that is not
// valid. The destroyed look shares m_marker, the shown flags and the symbol mode with the ordinary
// marker.
struct ToggleMarker {
  int bit;
  const char* name;
};
// "Obastacles" is the picture's name as the bitmap set spells it.
constexpr ToggleMarker kToggleMarkers[] = {
    {0x1, "Stop Red"},
    {0x2, "Hold Fire Red"},
    {0x4, "Defilade Grey"},
    {0x8, "Sprint Purple"},
    {0x20, "Smoke Grey"},
    {0x40, "Radiate Red"},
    {0x80, "Max Range Blue"},
    {0x100, "Field Of Fire Blue"},
    {0x200, "March Speed Green"},
    {0x400, "Hide On Contact Grey"},
    {0x800, "Engage On Contact Black"},
    {0x1000, "Bypass Obastacles Green"},
    {0x2000, "Dismount On Contact Grey"},
    {0x4000, "Do Not Emplace Blue"},
    {0x10000, "Suppress Yellow"},
};

// The order must match the locks array in DrawLockMarkers, since one index serves the names, the
// sprites and the flags.
constexpr const char* kLockPictures[3] = {"Locked FM Red", "Locked Input Red", "Locked Setup Red"};

// The frame of a filling marker for a share of 0 .. 1 over n frames.
int ShareFrame(float share, int n) {
  if (share > 1.0f) share = 1.0f;
  // Rounds to a count of filled steps and takes one off for the frame index. Over 10 frames, 0.4
  // gives 4 - 1 = 3 and 1.0 gives 9; a share of 0.04 gives -1, which is raised to 0 below. An
  // empty sheet also ends at 0.
  int frame = int(share * float(n) + 0.5f) - 1;
  if (frame > n - 1) frame = n - 1;
  return frame < 0 ? 0 : frame;
}

}  // namespace

// Two failures are told apart: -1 for a bit that is not in the table, -99 for a known bit whose
// picture is not found. The position is written only on success.
int CUnit::GetToggleMarkerPiece(int bit, int* position) {
  for (const ToggleMarker& m : kToggleMarkers) {
    if (m.bit != bit) continue;
    CPieceArray* pieces = MarkerPieces();
    int cell = 0;
    const int list = pieces != nullptr ? pieces->FindPieceInLists(m.name, &cell) : -99;
    if (list < 0) return -99;
    if (position != nullptr) *position = cell;
    return list;
  }
  return -1;
}

void CUnit::DrawShotLine(CQorGameMap* map, qor::UnitsComponent* units) {
  // A negative target unit means there is no shot to show.
  if (m_destroyed || m_lockedInvisible || m_lastTargetUnit < 0 || units == nullptr) return;
  if (!qor::CanPlaceOnMap(map)) return;
  CUnit* target = units->GetUnit(m_lastTargetUnit, m_lastTargetArray, m_lastTargetSide);
  if (target == nullptr) return;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  qor::MapPointToView(map, m_x, m_y, &x1, &y1);
  qor::MapPointToView(map, target->m_x, target->m_y, &x2, &y2);
  // Skips the shot when both ends lie beyond the same edge of the view, as no part of the line
  // could then be seen. An end outside the view is not enough by itself, because the line may
  // still cross it.
  if (qor::BothBeyondOneEdge(x1, y1, x2, y2, map->GetViewWidth(), map->GetViewHeight())) return;
  if (auto sprite = MarkerCellSprite("Shot Target Red")) {
    qor::DrawSpriteAtMapPoint(*sprite, map, target->m_x, target->m_y);
  }
  qor::CanvasDC dc(map);
  qor::DrawLinePair(dc.get(), map->GetPen(CQorGameMap::kPenHeavyRed),
                    map->GetPen(CQorGameMap::kPenThinYellow), x1, y1, x2, y2);
}

void CUnit::DrawDestroyedMarker(int mode, float scale, CQorDatabase* db, CQorGameMap* map) {
  if (!m_destroyed || IsMounted() || m_lockedInvisible) return;
  if (db == nullptr || !db->ArePiecesLoaded() || !qor::CanPlaceOnMap(map)) return;
  // The marker is reused while it already shows the destroyed look in the same mode; otherwise it
  // is built anew.
  if (!(m_destroyedMarkerShown && m_marker && int(m_symbolMode) == mode)) {
    m_marker.reset();
    m_markerValid = false;
    m_markerPlaced = false;
    if (mode == 0) {
      if (const CVehicle* vehicle = GetVehicle(db)) {
        m_marker = qor::MakeNamedPieceSprite(*db->GetPieceList(), vehicle->m_destroyedGraphic);
      }
    }
    // Must be set before the fallback below fills m_marker: only the vehicle's own destroyed
    // picture has frames for the heading.
    m_destroyedLookTurns = m_marker != nullptr;
    if (!m_marker) {
      static constexpr const char* kBySide[3][2] = {{"Destroyed Unit Blue", "Destroyed Unit Red"},
                                                    {"Destroyed Unit Red", "Destroyed Unit Blue"},
                                                    {"Destroyed Unit Green", "Destroyed Unit Orange"}};
      // A side outside 0 .. 2 uses the first row. With the palette swapped, side 1 takes
      // "Destroyed Unit Blue" in place of "Destroyed Unit Red".
      const int side = m_side >= 0 && m_side < 3 ? m_side : 0;
      const bool swapped = qor::HasApp() && qor::App().State().paletteSwap;
      m_marker = MarkerCellSprite(kBySide[side][swapped ? 1 : 0]);
      if (!m_marker) return;
    }
    ClearShownFlags();
    m_destroyedMarkerShown = true;
    m_markerValid = true;
    // Stored so that the next call with this mode passes the test above and keeps the sprite.
    m_symbolMode = mode != 0;
  }
  if (mode == 0) {
    m_marker->m_scale = scale;
    // A side's picture from the bitmap set keeps its frame: its list's
    // other frames are other pictures.
    if (m_destroyedLookTurns) m_marker->m_frame = HeadingFrame(m_heading, FrameCount(*m_marker));
  }
  m_markerPlaced = qor::PlaceSpriteAtMapPoint(*m_marker, map, m_x, m_y);
  qor::DrawPlacedSprite(*m_marker, map);
}

void CUnit::DrawSuppressionMarker(CQorDatabase* db, CQorGameMap* map) {
  if (IsUnavailable(0) || m_suppression == 0 || !m_marker || !m_markerValid || db == nullptr) return;
  auto sprite = MarkerPieceSprite("Suppression Marker Yellow");
  const float scale = GetSizeScale(db, m_symbolMode);
  if (!sprite || scale < 0.0f) return;
  sprite->m_scale = scale;
  const int n = FrameCount(*sprite);
  // Side 0 sees the real amount, taken as a percentage: 40 over 10 frames gives frame 3. Other
  // sides get a fixed frame, whatever the amount.
  sprite->m_frame = m_side == 0 ? ShareFrame(float(m_suppression) / 100.0f, n) : 9;
  qor::DrawSpriteAtMapPoint(*sprite, map, m_x, m_y);
}

void CUnit::DrawMoppMarker(CQorDatabase* db, CQorGameMap* map) {
  if (m_side != 0 || IsUnavailable(0) || !m_mopp4 || m_moppDegradation == 0.0f || !m_marker ||
      !m_markerValid || db == nullptr) {
    return;
  }
  auto sprite = MarkerPieceSprite("MOPP Marker Purple");
  const float scale = GetSizeScale(db, m_symbolMode);
  if (!sprite || scale < 0.0f) return;
  sprite->m_scale = scale;
  // The degradation is already a share of 0 .. 1, so it is not divided by 100 as the suppression
  // is.
  sprite->m_frame = ShareFrame(m_moppDegradation, FrameCount(*sprite));
  qor::DrawSpriteAtMapPoint(*sprite, map, m_x, m_y);
}

void CUnit::DrawHullArrow(CQorGameMap* map) {
  if (IsUnavailable(0) || !qor::CanPlaceOnMap(map)) return;
  if (!m_hullArrowValid) {
    m_hullArrowSprite = MarkerPieceSprite("Hull Direction Arrow Blue");
    // Once made, the arrow is kept for later drawings; after a failure the next call tries again.
    m_hullArrowValid = m_hullArrowSprite != nullptr;
  }
  // The arrow grows with speed from a least length of 10: a speed of 12 gives about 20 view
  // pixels.
  const float length = m_speed * 0.833333f + 10.0f;
  int vx = 0, vy = 0;
  qor::MapPointToView(map, m_x, m_y, &vx, &vy);
  const int ex = vx + qor::Round(std::sin(m_heading) * length);
  // Heading 0 points up the view and grows clockwise. View y runs downwards, hence the minus: at
  // heading 0 and length 20 the tip is 20 pixels above the unit.
  const int ey = vy - qor::Round(std::cos(m_heading) * length);
  {
    qor::CanvasDC dc(map);
    qor::DrawLinePair(dc.get(), map->GetPen(CQorGameMap::kPenHeavyNavy),
                      map->GetPen(CQorGameMap::kPenLightBlue), vx, vy, ex, ey);
  }
  // The shaft is drawn even when there is no arrowhead. The braces above end the CanvasDC before
  // the sprite is drawn.
  if (!m_hullArrowValid) return;
  m_hullArrowSprite->m_frame = HeadingFrame(m_heading, FrameCount(*m_hullArrowSprite));
  int px = 0, py = 0;
  // The tip was worked out in view pixels, but the sprite is placed in map pixels.
  map->ViewToMapPixel(ex, ey, &px, &py);
  m_hullArrowSprite->PlaceAtMapPoint(&px, &py, map->GetTileMap());
  qor::DrawPlacedSprite(*m_hullArrowSprite, map);
}

void CUnit::DrawUnitDisk(CQorDatabase* db, CQorGameMap* map) {
  if (!m_markerValid || db == nullptr || !db->ArePiecesLoaded()) return;
  // Sized for the picture, not the symbol, as Draw asks for the disk only outside symbol mode.
  const float scale = GetSizeScale(db, false);
  if (scale < 0.0f) return;
  auto sprite =
      MarkerCellSprite(IsAlternatePiece(db) ? "Graphic Unit Disk Orange" : "Graphic Unit Disk Green");
  if (!sprite) return;
  sprite->m_scale = scale;
  qor::DrawSpriteAtMapPoint(*sprite, map, m_x, m_y);
}

void CUnit::DrawSuppressArea(int toggleBit, CQorGameMap* map) {
  if (toggleBit != 0x10000 || !m_suppressAreaSet || m_suppressX < 0.0f || m_suppressY < 0.0f ||
      m_suppressRadius < 0.0f) {
    return;
  }
  const float r = m_suppressRadius;
  int left = 0, top = 0, right = 0, bottom = 0;
  // Map y grows upwards, so the top left corner adds the radius to y: centre (1000, 2000) with
  // radius 100 gives (900, 2100) here and (1100, 1900) for the opposite corner.
  if (!qor::MapPointToView(map, m_suppressX - r, m_suppressY + r, &left, &top)) return;
  qor::MapPointToView(map, m_suppressX + r, m_suppressY - r, &right, &bottom);
  // An ellipse whose box lies wholly outside the view is dropped before a drawing context is
  // opened.
  if (right < 0 || bottom < 0 || left >= map->GetViewWidth() || top >= map->GetViewHeight()) return;
  qor::CanvasDC dc(map);
  qor::DrawEllipsePair(dc.get(), map->GetPen(CQorGameMap::kPenHeavyGreen),
                       map->GetPen(CQorGameMap::kPenLightGreen), left, top, right, bottom);
}

void CUnit::BuildLockMarkers() {
  if (!m_markerValid) return;
  for (int i = 0; i < 3; ++i) {
    // All three sprites are prepared, whichever lock is set, and one that is already valid is
    // kept. This makes the call cheap to repeat at each drawing, while a failed one is tried
    // again.
    if (m_lockSpriteValid[i]) continue;
    m_lockSprites[i] = MarkerCellSprite(kLockPictures[i]);
    m_lockSpriteValid[i] = m_lockSprites[i] != nullptr;
  }
}

void CUnit::DrawLockMarkers(CQorGameMap* map) {
  const bool locks[3] = {m_lockedFireMissionsOnly != 0, m_lockedNoPlayerInput != 0,
                         m_lockedCantMoveAtSetup != 0};
  for (int i = 0; i < 3; ++i) {
    // Several locks may be set at once; their markers are then drawn at the same point in array
    // order, the last on top.
    if (!locks[i] || !m_lockSpriteValid[i]) continue;
    m_lockSprites[i]->m_scale = GetMarkerScale();
    qor::DrawSpriteAtMapPoint(*m_lockSprites[i], map, m_x, m_y);
  }
}

void CUnit::BuildMountingMarker() {
  if (!m_markerValid) return;
  m_mountingSprite = MarkerCellSprite("Vehicle Mounting Grey");
  // The flag follows the pointer, so DrawMountingMarker can use the sprite after testing the flag
  // alone.
  m_mountingSpriteValid = m_mountingSprite != nullptr;
}

void CUnit::DrawMountingMarker(CQorGameMap* map) {
  if (!m_mountingSpriteValid) return;
  m_mountingSprite->m_scale = GetMarkerScale();
  qor::DrawSpriteAtMapPoint(*m_mountingSprite, map, m_x, m_y);
}

void CUnit::RebuildMarker(CQorDatabase* db) {
  const float scale = GetMarkerScale();
  CVehicle* vehicle = GetVehicle(db);
  auto* carrier =
      vehicle != nullptr && db->ArePiecesLoaded() && !m_destroyed
          ? dynamic_cast<CVCapVehicleCarrier*>(vehicle->FindCapability(qor::vcap::kVehicleCarrier))
          : nullptr;
  if (carrier != nullptr) {
    // The old marker is replaced only once the new sprite exists; without one, control falls
    // through to the ordinary graphics.
    if (auto sprite = qor::MakeNamedPieceSprite(*db->GetPieceList(), carrier->m_loadedPieceName)) {
      m_marker = std::move(sprite);
      // The new sprite has no place on the map yet, so HitTest must refuse it until it has been
      // placed.
      m_markerPlaced = false;
      m_marker->m_scale = scale;
      ClearShownFlags();
      m_loadedCarrierMarkerShown = true;
      m_markerValid = true;
      m_capabilities->LoadPieceGraphics(vehicle, db, false);
      return;
    }
  }
  LoadMarkerGraphics(db, scale);
}
