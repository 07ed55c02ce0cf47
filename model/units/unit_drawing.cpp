// The unit's marker on the map: its picture by state, placing, the drawing
// of the marker with its state markers, the standing-order marker and the
// hit test.
#include <string>

#include "common/app_services.h"
#include "common/geometry.h"
#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_sprite.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vehicle.h"
#include "model/forces/task_org.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/unit.h"
#include "model/units/unit_drawing_support.h"

namespace qor::unit_drawing {

// Keeps the picture that stands for a unit on the map in step with the unit's state, then places
// it, paints it and answers whether a point hits it. The loaders replace m_marker and set a shown
// flag for the special state it depicts. Draw compares those flags with the unit's capabilities,
// loads another picture where needed, builds the attached markers, places the marker and paints
// the layers in order. A load can fail and leave no marker, so m_marker and m_markerValid are
// tested together before use, and HitTest also needs a successful placing. The free helpers make
// sprites from the application's marker pieces, which are null without an application.
CPieceArray* MarkerPieces() { return HasApp() ? GetMarkerPieces() : nullptr; }

// Gives null without an application or its marker pieces, so callers test the result before they
// use the sprite.
std::unique_ptr<CSprite> MarkerCellSprite(const std::string& name) {
  CPieceArray* pieces = MarkerPieces();
  return pieces != nullptr ? MakeCellSprite(*pieces, name) : nullptr;
}

std::unique_ptr<CSprite> MarkerPieceSprite(const std::string& name) {
  CPieceArray* pieces = MarkerPieces();
  return pieces != nullptr ? MakeNamedPieceSprite(*pieces, name) : nullptr;
}

int HeadingFrame(float heading, int frames) {
  // The float turn of the original arithmetic, not 2 pi.
  constexpr float kTurn = 6.28319f;
  // The heading is in radians and is shifted by about 5 degrees before it is turned into a frame.
  float h = heading + 0.087266f;
  // Only NaN differs from itself. It is caught here because converting it to int below would be
  // undefined, and a single picture has no frame to choose.
  if (!(h == h) || frames <= 1) return 0;
  h = qor::WrapAngle(h, {0.0f, kTurn, kTurn, false, false, true});
  // 0.15915483 is 1 / (2 pi), so h becomes a share of a turn, spread over frames - 1 steps and
  // rounded. With 25 frames and a heading of 1.5708, h is 1.658, the share 0.2639, the product
  // 6.33, and the result frame 6.
  return int(float(frames - 1) * h * 0.15915483f + 0.5f);
}

int FrameCount(const CSprite& sprite) {
  const CSpriteSheet* sheet = sprite.GetSheet();
  return sheet != nullptr ? sheet->GetCount() : 0;
}

float Clamp(float v, float low, float high) { return v < low ? low : v > high ? high : v; }

// Sizes an attached marker by the cell width of the vehicle's own picture. The result is -1 when
// there is no picture; the bounds used by the callers are positive, so a negative scale can only
// mean failure and must be tested for.
float AttachedMarkerScale(CQorDatabase* db, int vehicleIndex, float markerScale, float low, float high) {
  const CPiece* piece = db != nullptr ? db->GetVehiclePiece(vehicleIndex) : nullptr;
  const CSpriteSheet* sheet = piece != nullptr ? piece->GetSheet() : nullptr;
  if (sheet == nullptr) return -1.0f;
  // The factor is 1 / 150. At marker scale 1, a cell 120 wide gives 0.8, while one 300 wide gives
  // 2.0 and is cut to a high bound of 1.25.
  return Clamp(float(sheet->GetCellWidth()) * 0.006666667f * markerScale, low, high);
}

// The marker's scale is changed only once a usable one is known, so a false result from the
// earlier checks leaves the sprite as it was.
bool PlaceAttachedMarker(CSprite& marker, int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x,
                         float y, float markerScale) {
  if (db == nullptr || db->GetVehicleList() == nullptr || !db->ArePiecesLoaded()) return false;
  const float scale = AttachedMarkerScale(db, vehicleIndex, markerScale, 0.5f, 1.25f);
  if (scale < 0.0f) return false;
  marker.m_scale = scale;
  return PlaceSpriteAtMapPoint(marker, map, x, y);
}

}  // namespace qor::unit_drawing

using namespace qor::unit_drawing;

namespace {

bool HasUnitLists(const CQorDatabase* db) {
  return db != nullptr && db->GetVehicleList() != nullptr && db->GetWeaponList() != nullptr &&
         db->ArePiecesLoaded();
}

template <class T>
T* Cap(const CUnitCapArray& caps, int bit) {
  // The cast gives null both for an absent capability and for one of another type, so callers need
  // a single null test.
  return dynamic_cast<T*>(caps.FindCapability(bit));
}

template <class T>
T* VCap(const CVehicle* vehicle, int bit) {
  return vehicle != nullptr ? dynamic_cast<T*>(vehicle->FindCapability(bit)) : nullptr;
}

}  // namespace

// --- pictures ------------------------------------------------------------------

bool CUnit::LoadStatePicture(CQorDatabase* db, const std::string& pieceName, bool CUnit::*shownFlag) {
  // Read before the old marker is released, so the new sprite carries on at the scale in force
  // when the call began.
  const float scale = GetMarkerScale();
  m_marker.reset();
  m_markerValid = false;
  m_markerPlaced = false;
  CVehicle* vehicle = GetVehicle(db);
  if (HasUnitLists(db) && vehicle != nullptr && !pieceName.empty()) {
    if (auto sprite = qor::MakeNamedPieceSprite(*db->GetPieceList(), pieceName)) {
      m_marker = std::move(sprite);
      m_marker->m_scale = scale;
      // The flags are cleared first and the chosen one set afterwards; in the other order the new
      // flag would be lost.
      ClearShownFlags();
      this->*shownFlag = true;
      m_markerValid = true;
      // The result is that of the capabilities' graphics. By now the marker is already in place
      // and valid, so false here does not mean that the unit has no marker.
      return m_capabilities->LoadPieceGraphics(vehicle, db, false);
    }
  }
  // Reached for an empty piece name, a missing vehicle or list, or a picture that cannot be made:
  // the unit then gets its ordinary marker at the old scale.
  return LoadMarkerGraphics(db, scale);
}

bool CUnit::LoadOpenCarrierMarker(CQorDatabase* db) {
  const CVehicle* vehicle = GetVehicle(db);
  std::string name;
  if (auto* pc = VCap<CVCapPersonnelCarrier>(vehicle, qor::vcap::kPersonnelCarrier)) {
    name = pc->m_openPieceName;
  } else if (auto* vc = VCap<CVCapPersonnelCarrier>(vehicle, qor::vcap::kVehicleCarrier)) {
    name = vc->m_openPieceName;
  }
  return LoadStatePicture(db, name, &CUnit::m_openCarrierMarkerShown);
}

bool CUnit::LoadLoadedCarrierMarker(CQorDatabase* db) {
  // Leaves before LoadStatePicture, so a destroyed unit keeps the marker it has.
  if (m_destroyed) return false;
  auto* vc = VCap<CVCapVehicleCarrier>(GetVehicle(db), qor::vcap::kVehicleCarrier);
  // Without the capability the name is empty, which sends LoadStatePicture to the ordinary marker.
  return LoadStatePicture(db, vc != nullptr ? vc->m_loadedPieceName : "", &CUnit::m_loadedCarrierMarkerShown);
}

bool CUnit::LoadEmplacedMarker(CQorDatabase* db) {
  auto* emplace = VCap<CVCapEmplace>(GetVehicle(db), qor::vcap::kEmplace);
  return LoadStatePicture(db, emplace != nullptr ? emplace->m_emplacePieceName : "",
                          &CUnit::m_emplacedMarkerShown);
}

bool CUnit::LoadNoBreachesMarker(CQorDatabase* db) {
  auto* engineer = VCap<CVCapEngineer>(GetVehicle(db), qor::vcap::kEngineer);
  return LoadStatePicture(db, engineer != nullptr ? engineer->m_noBreachesPieceName : "",
                          &CUnit::m_noBreachesMarkerShown);
}

bool CUnit::LoadUnidentifiedMarker(CQorDatabase* db) {
  const float scale = GetMarkerScale();
  m_marker.reset();
  m_markerValid = false;
  m_markerPlaced = false;
  // Symbol mode takes a cell sprite, picture mode a named piece. The vehicle plays no part in
  // either, so it need not be known here.
  std::unique_ptr<CSprite> sprite = m_symbolMode ? MarkerCellSprite(m_capabilities->GetUnidentifiedName())
                                                 : MarkerPieceSprite(m_capabilities->GetUnknownMarkerName());
  if (!sprite) return LoadMarkerGraphics(db, scale);
  m_marker = std::move(sprite);
  m_marker->m_scale = scale;
  ClearShownFlags();
  m_unidentifiedMarkerShown = true;
  m_markerValid = true;
  return true;
}

bool CUnit::LoadSymbolMarker(CQorDatabase* db, const std::string& symbolName) {
  const float scale = GetMarkerScale();
  m_marker.reset();
  m_markerValid = false;
  m_markerPlaced = false;
  CVehicle* vehicle = GetVehicle(db);
  // Unlike the other loaders this one has no fallback: after a false return the old marker is gone
  // and m_markerValid is false. Draw tests for that before it goes on.
  if (!HasUnitLists(db) || m_vehicleIndex == -99 || vehicle == nullptr) return false;
  std::string symbol = vehicle->m_natoPiece;
  // A name given by the caller takes the place of the vehicle's own symbol; an empty one leaves
  // it.
  if (!symbolName.empty() && symbolName != symbol) symbol = symbolName;
  auto sprite = qor::MakeCellSprite(*db->GetPieceList(), symbol);
  if (!sprite) return false;
  m_marker = std::move(sprite);
  m_marker->m_scale = scale;
  ClearShownFlags();
  m_markerValid = true;

  std::string side = qor::HasApp() ? qor::App().GetForceSymbolName(m_side, 1) : std::string();
  // Without a name from the application, the side's picture follows from two facts: side 2 adds
  // "Neutral", and the piece's enemy flag chooses the first word. Side 2 with a flagged piece
  // gives "Enemy Neutral Vehicle".
  if (side.empty()) {
    const CPiece* piece = db->GetVehiclePiece(m_vehicleIndex);
    const bool flagged = piece != nullptr && piece->IsEnemyPiece();
    if (m_side == 2) {
      side = flagged ? "Enemy Neutral Vehicle" : "Friendly Neutral Vehicle";
    } else {
      side = flagged ? "Enemy Vehicle" : "Friendly Vehicle";
    }
  }
  m_symbolSprite = MarkerCellSprite(side);
  if (m_symbolSprite) m_symbolSprite->m_scale = scale;
  // A missing side sprite does not fail the load; the symbol is then drawn alone.
  m_symbolSpriteValid = m_symbolSprite != nullptr;
  m_capabilities->LoadPieceGraphics(vehicle, db, false);
  return true;
}

void CUnit::SetSymbolMode(bool symbols, CQorDatabase* db, const std::string& symbolName) {
  if (db == nullptr || db->GetVehicleList() == nullptr || !db->ArePiecesLoaded()) return;
  // The mode is set first so that the symbol picture finds the side's sprite
  // built for the mode it will be drawn in.
  if (symbols) {
    LoadSymbolMarker(db, symbolName);
  } else {
    LoadMarkerGraphics(db, 1.0f);
  }
  m_symbolMode = symbols;
}

// --- placing and drawing ---------------------------------------------------------

void CUnit::PlaceMarker(CQorGameMap* map) {
  // HitTest relies on this result, so a failed placing also makes the marker impossible to hit.
  m_markerPlaced = m_marker && qor::PlaceSpriteAtMapPoint(*m_marker, map, m_x, m_y);
  if (!m_markerPlaced) return;
  if (m_symbolMode) {
    if (m_symbolSprite) qor::PlaceSpriteAtMapPoint(*m_symbolSprite, map, m_x, m_y);
    if (m_toggleSpriteValid && m_toggleSprite && m_toggleBit != 0) {
      qor::PlaceSpriteAtMapPoint(*m_toggleSprite, map, m_x, m_y);
    }
    // Symbols do not turn with the heading, so the frame is chosen only for pictures, below.
    return;
  }
  m_marker->m_frame = HeadingFrame(m_heading, FrameCount(*m_marker));
}

void CUnit::Draw(CQorDatabase* db, CQorGameMap* map, int toggleBit, int flags, const std::string& symbolName,
                 bool asUnidentified) {
  if (!m_marker || !m_markerValid || IsMounted() || m_destroyed || m_lockedInvisible) return;
  if (!qor::CanPlaceOnMap(map)) return;

  // 1. The picture for the unit's state.
  if (asUnidentified) {
    if (!m_unidentifiedMarkerShown) LoadUnidentifiedMarker(db);
  } else if (m_symbolMode) {
    // In symbol mode the carrier, emplacement and breach states do not change the picture; a
    // reload is needed only to leave the unidentified marker.
    if (m_unidentifiedMarkerShown) LoadSymbolMarker(db, symbolName);
  } else {
    auto* pc = Cap<CUCapPersonnelCarrier>(*m_capabilities, qor::vcap::kPersonnelCarrier);
    auto* vc = Cap<CUCapVehicleCarrier>(*m_capabilities, qor::vcap::kVehicleCarrier);
    // When the unit has the personnel carrier capability, that one alone decides whether it is
    // open; the vehicle carrier is asked only in its absence.
    const bool open = pc != nullptr ? pc->m_open != 0 : vc != nullptr && vc->m_open != 0;
    const bool loaded = vc != nullptr && !vc->m_carried.IsEmpty();
    auto* emplace = Cap<CUCapEmplace>(*m_capabilities, qor::vcap::kEmplace);
    const bool emplaced = emplace != nullptr && emplace->m_isEmplaced != 0;
    auto* engineer = Cap<CUCapEngineer>(*m_capabilities, qor::vcap::kEngineer);
    const bool exhausted = engineer != nullptr && engineer->m_breachesRemaining == 0;
    // An open picture already on show blocks the loaded, emplaced and no-breaches branches, so the
    // open state takes precedence over them.
    const bool openShown = open && m_openCarrierMarkerShown;
    if (open && !m_openCarrierMarkerShown) {
      LoadOpenCarrierMarker(db);
    } else if (loaded && !m_loadedCarrierMarkerShown && !openShown) {
      LoadLoadedCarrierMarker(db);
    } else if (emplaced && !openShown) {
      if (!m_emplacedMarkerShown) LoadEmplacedMarker(db);
    } else if (exhausted && !openShown) {
      if (!m_noBreachesMarkerShown) LoadNoBreachesMarker(db);
    } else if ((m_unidentifiedMarkerShown || m_openCarrierMarkerShown || m_loadedCarrierMarkerShown ||
                m_emplacedMarkerShown || m_noBreachesMarkerShown) &&
               !exhausted && !emplaced && !loaded && !open) {
      // The unit is back to its ordinary state but still wears a special picture. All four states
      // are tested again because a branch above is also passed over when its picture is already
      // up.
      LoadMarkerGraphics(db, 1.0f);
    }
  }
  // A state picture that did not load leaves the unit without a marker.
  if (!m_marker || !m_markerValid) return;

  // 2. The attached markers this drawing needs.
  bool toggleShown = false;
  if (!asUnidentified) {
    // Standing-order markers are shown for side 0 only.
    if (toggleBit != 0 && m_side == 0) toggleShown = ShowToggleMarker(toggleBit);
    if (IsLocked(0) && !m_destroyed) BuildLockMarkers();
    if (m_carrierUnit != -99 && m_mountPending) BuildMountingMarker();
  }

  // 3. The marker and what goes with it.
  PlaceMarker(map);
  // Tested after PlaceMarker, since the answer depends on where the marker now lies.
  const bool visible = qor::SpriteMeetsView(*m_marker, map);
  if (visible) {
    // Painted before the marker so that the disk lies beneath it.
    if (!asUnidentified && m_side == 2 && !m_symbolMode) DrawUnitDisk(db, map);
    qor::DrawPlacedSprite(*m_marker, map);
    if (m_symbolMode && m_symbolSpriteValid && m_symbolSprite && !asUnidentified) {
      qor::DrawPlacedSprite(*m_symbolSprite, map);
    }
  }
  if (!asUnidentified) {
    // Called even when the unit is out of view; the visible argument tells the capabilities which
    // case it is.
    m_capabilities->DrawMarker(m_vehicleIndex, db, map, m_x, m_y, GetMarkerScale(), visible, m_symbolMode,
                               m_heading);
  }
  if (!visible) {
    // The area to suppress may be in view while the unit is not.
    if (toggleBit == 0x10000 && toggleShown) DrawSuppressArea(toggleBit, map);
    return;
  }
  if (m_dugIn) DrawDugInMarker(map);
  if (m_suppression != 0) DrawSuppressionMarker(db, map);
  if (toggleShown && m_toggleSprite) {
    qor::DrawSpriteAtMapPoint(*m_toggleSprite, map, m_x, m_y);
    DrawSuppressArea(toggleBit, map);
  }
  if (m_mopp4 && m_moppDegradation != 0.0f) DrawMoppMarker(db, map);
  if (!asUnidentified && !IsUnavailable(0)) {
    if (flags & kDrawHullArrow) DrawHullArrow(map);
    m_capabilities->DrawDirectionMarker(map, flags, m_x, m_y);
  }
  if (m_carrierUnit != -99 && m_mountPending && !m_destroyed) DrawMountingMarker(map);
  if (IsLocked(0) && !m_destroyed) DrawLockMarkers(map);
}

// Keeps one sprite, tagged with its bit, and rebuilds it when another bit is asked for: with 0x2
// kept, a call for 0x10000 makes a new one. True means that the order is on and its picture was
// found, not that a sprite exists, so Draw tests m_toggleSprite as well.
bool CUnit::ShowToggleMarker(int bit) {
  int position = 0;
  const int list = GetActiveToggleMarkerPiece(bit, &position);
  if (list < 0) return false;
  if (m_toggleSpriteValid && m_toggleSprite && m_toggleBit == bit) {
    m_toggleSprite->m_scale = GetMarkerScale();
    return true;
  }
  m_toggleSprite.reset();
  m_toggleSpriteValid = false;
  CPieceArray* pieces = MarkerPieces();
  if (m_marker && m_markerValid && pieces != nullptr) {
    m_toggleSprite = qor::MakePieceSprite(pieces->GetPiece(list), position);
    if (m_toggleSprite) {
      m_toggleSprite->m_scale = GetMarkerScale();
      m_toggleSpriteValid = true;
      m_toggleBit = bit;
    }
  }
  return true;
}

int CUnit::GetActiveToggleMarkerPiece(int bit, int* position) const {
  // An order that is off gives -1. GetToggleMarkerPiece also reports failure with negative values,
  // so callers test for less than zero, not for one value.
  if (!IsToggleOn(bit)) return -1;
  return GetToggleMarkerPiece(bit, position);
}

bool CUnit::HitTest(int x, int y) const {
  // A marker never placed on a map with its elevation map is hit nowhere.
  if (!m_marker || !m_markerValid || !m_markerPlaced) return false;
  if (m_marker->HitTest(x, y)) return true;
  // A miss on the marker itself may still hit one that the capabilities draw for the unit.
  return m_capabilities->HitTestMarker(x, y, m_symbolMode);
}

// --- markers scaled to the vehicle's picture ----------------------------------------

float CUnit::GetAttachedMarkerScale(CQorDatabase* db, float low, float high) const {
  return AttachedMarkerScale(db, m_vehicleIndex, GetMarkerScale(), low, high);
}

float CUnit::GetSizeScale(CQorDatabase* db, bool symbolDisplay) const {
  // Symbols do not depend on the vehicle's picture, so this path needs no sheet and skips the -1
  // result.
  if (symbolDisplay) return GetMarkerScale();
  return GetAttachedMarkerScale(db, 0.25f, 1.25f);
}

void CUnit::DrawTaskOrgMarker(CQorDatabase* db, CQorGameMap* map, CTaskOrg* entry) {
  if (entry == nullptr || !m_marker || !m_markerValid || !HasUnitLists(db) || IsUnavailable(0)) return;
  if (!qor::CanPlaceOnMap(map)) return;
  const float scale = GetAttachedMarkerScale(db, 0.25f, 1.25f);
  // Tested in both modes, so a vehicle without a picture sheet gets no task organisation marker
  // even when symbols are shown.
  if (scale < 0.0f) return;
  entry->DrawMarker(m_x, m_y, map, m_symbolMode, m_symbolMode ? GetMarkerScale() : scale);
}

void CUnit::DrawFunctionMarker(CQorDatabase* db, CQorGameMap* map, CSprite* sprite) {
  if (sprite == nullptr || !HasUnitLists(db)) return;
  const float scale = GetAttachedMarkerScale(db, 0.5f, 1.25f);
  if (scale < 0.0f) return;
  // Overwrites whatever scale the caller gave. The sprite is only borrowed for this drawing and
  // stays the caller's.
  sprite->m_scale = scale;
  qor::DrawSpriteAtMapPoint(*sprite, map, m_x, m_y);
}
