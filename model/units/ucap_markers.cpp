// The markers that turrets, carriers, dismount teams and guns draw over
// their unit. None is placed without an elevation map in use: the map point
// has no pixel then.
#include <cmath>

#include "common/geometry.h"
#include "display/sprite.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_sprite.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vehicle.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit_drawing_support.h"

using qor::unit_drawing::FrameCount;
using qor::unit_drawing::HeadingFrame;

// --- dismount teams ------------------------------------------------------------

void CUCapDismount::PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                                float scale, float heading) {
  if (m_marker) qor::unit_drawing::PlaceAttachedMarker(*m_marker, vehicleIndex, db, map, x, y, scale);
}

// Shown only while the team is dismounted. The marker is placed again before each drawing, so it
// follows the current position and scale even if PlaceMarker was not called before.
bool CUCapDismount::DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                               float scale, bool visible, int display, float heading) {
  if (!visible || !m_dismounted || !m_markerLoaded || !m_marker) return false;
  if (!qor::unit_drawing::PlaceAttachedMarker(*m_marker, vehicleIndex, db, map, x, y, scale)) return false;
  return qor::DrawPlacedSprite(*m_marker, map);
}

bool CUCapDismount::HitTestMarker(int x, int y, bool skip) {
  // Repeats the dismounted and loaded tests of DrawMarker, so a team that is back on board cannot
  // be hit through its old marker position.
  return m_marker && m_markerLoaded && m_dismounted && m_marker->HitTest(x, y);
}

// --- carriers --------------------------------------------------------------------

void CUCapPersonnelCarrier::PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x,
                                        float y, float scale, float heading) {
  if (m_marker) qor::unit_drawing::PlaceAttachedMarker(*m_marker, vehicleIndex, db, map, x, y, scale);
}

bool CUCapPersonnelCarrier::DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                                       float scale, bool visible, int display, float heading) {
  // The marker exists for the transfer only. Outside mounting and disembarking nothing is built or
  // drawn.
  if (!visible || (!m_mounting && !m_disembarking)) return false;
  // The picture follows the transfer: mounting or dismounting.
  if (!BuildMarker() || !m_marker) return false;
  if (!qor::unit_drawing::PlaceAttachedMarker(*m_marker, vehicleIndex, db, map, x, y, scale)) return false;
  return qor::DrawPlacedSprite(*m_marker, map);
}

bool CUCapPersonnelCarrier::HitTestMarker(int x, int y, bool skip) {
  // A finished transfer leaves the sprite at its last place, so the hit test checks the transfer
  // flags first, as the drawing does.
  if (!m_mounting && !m_disembarking) return false;
  return m_marker && m_markerLoaded && m_marker->HitTest(x, y);
}

// --- turrets ---------------------------------------------------------------------

void CUCapTurret::PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                              float scale, float heading) {
  if (!m_marker) return;
  // The turret turns on its own: the unit's heading is not used.
  m_marker->m_frame = HeadingFrame(m_heading, FrameCount(*m_marker));
  qor::PlaceSpriteAtMapPoint(*m_marker, map, x, y);
}

bool CUCapTurret::DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                             float scale, bool visible, int display, float heading) {
  if (!m_marker) return false;
  bool drawn = false;
  // Only display 0 draws the turret's own picture. The capabilities nested in the turret are
  // called for every display value.
  if (display == 0) {
    m_marker->m_frame = HeadingFrame(m_heading, FrameCount(*m_marker));
    drawn = qor::PlaceSpriteAtMapPoint(*m_marker, map, x, y) && qor::DrawPlacedSprite(*m_marker, map);
  }
  // Nested capabilities get the turret's heading in place of the unit's, so a gun in the turret
  // flashes where the turret points. Their result is dropped: the return value speaks for the
  // turret picture alone.
  m_capabilities->DrawMarker(vehicleIndex, db, map, x, y, scale, visible, display, m_heading);
  return drawn;
}

bool CUCapTurret::HitTestMarker(int x, int y, bool skip) {
  // With skip set, the nested capabilities are not tested either. Otherwise a hit on the turret or
  // on something it carries counts.
  if (!m_marker || !m_markerLoaded || skip) return false;
  return m_marker->HitTest(x, y) || m_capabilities->HitTestMarker(x, y, false);
}

void CUCapTurret::DrawDirectionMarker(CQorGameMap* map, float x, float y) {
  if (!qor::CanPlaceOnMap(map)) return;
  // The arrow is loaded on first use and kept. The flag is set only on success, so a failed load
  // is tried again at the next drawing.
  if (!m_arrowLoaded) {
    m_arrow = qor::unit_drawing::MarkerPieceSprite("Turret Direction Arrow Green");
    m_arrowLoaded = m_arrow != nullptr;
  }
  if (!m_arrow) return;
  m_arrow->m_frame = HeadingFrame(m_heading, FrameCount(*m_arrow));
  if (qor::PlaceSpriteAtMapPoint(*m_arrow, map, x, y)) qor::DrawPlacedSprite(*m_arrow, map);
}

// --- the gun's muzzle flash -----------------------------------------------------

void CUCapIndirectFire::PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                                    float scale, float heading) {
  // Passes 1 to 3 of the ready state, counted by Update, select the pictures 0 to 2 of the record.
  // At any other time the marker is left as it is.
  const int second = m_cycle.ready ? m_cycle.readyPasses : 0;
  if (second < 1 || second > 3 || db == nullptr || db->GetPieceList() == nullptr) return;
  CVehicle* vehicle = db->GetVehicle(vehicleIndex);
  CVehicleCapability* found = vehicle ? vehicle->FindCapability(qor::vcap::kIndirectFire) : nullptr;
  if (found == nullptr && vehicle) found = vehicle->FindCapability(qor::vcap::kMovingIndirectFire);
  const auto* vcap = dynamic_cast<const CVCapIndirectFire*>(found);
  if (vcap == nullptr) return;
  std::unique_ptr<CSprite> flash =
      qor::MakeNamedPieceSprite(*db->GetPieceList(), vcap->m_muzzleFlashPieceNames[second - 1]);
  // The old marker is replaced only once the new picture has been made, so a failed load does not
  // leave the capability without one.
  if (!flash) return;
  m_marker = std::move(flash);
  m_marker->m_scale = scale;
  m_markerLoaded = true;
  int px = 0;
  int py = 0;
  if (!qor::MapPointToPixel(map, x, y, &px, &py)) return;
  // -99 stands for "no heading given"; the direction stored by Update for the current mission is
  // used then.
  if (heading == -99.0f) heading = m_fireDirection;
  // The flash stands off the unit by the graphic radius, in view pixels.
  const float zoom = map->GetZoomFactor();
  // Dividing by the zoom turns the radius into view pixels: radius 40 at scale 1 and zoom 2 gives
  // 20. A zoom of zero or less gives no offset instead of a division by zero.
  const float f = zoom > 0.0f ? float(vcap->m_graphicRadius) * scale / zoom : 0.0f;
  px += qor::Round(std::sin(heading) * f);
  // Pixel rows grow downwards, hence the minus. Heading 0 moves the flash straight up by the full
  // offset, and a quarter turn clockwise moves it to the right.
  py -= qor::Round(std::cos(heading) * f);
  m_marker->m_frame = HeadingFrame(heading, FrameCount(*m_marker));
  m_marker->PlaceAtMapPoint(&px, &py, map->GetTileMap());
}

bool CUCapIndirectFire::DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                                   float scale, bool visible, int display, float heading) {
  // A marker has to be loaded before this call, and pass 0 has no picture. PlaceMarker then swaps
  // in the picture for the current pass, so the sprite drawn can be a different object from the
  // one tested here.
  if (!m_cycle.ready || m_cycle.readyPasses == 0 || !m_markerLoaded || !m_marker) return false;
  if (!qor::CanPlaceOnMap(map)) return false;
  PlaceMarker(vehicleIndex, db, map, x, y, scale, heading);
  return qor::DrawPlacedSprite(*m_marker, map);
}
