// A platoon on the map view: its symbol sprites, state, lock and
// task-organisation markers, the hull arrow of its leader and the hit tests
// of its symbol.
#include "model/forces/platoon_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "common/app_services.h"
#include "common/geometry.h"
#include "display/dc.h"
#include "display/gdi_objects.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/map_canvas.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace qor {

// Picks the frame cell by echelon, then side, then whether the symbols are swapped. An unswapped
// side 1 platoon gets "Enemy Company", a frame one step larger than that of side 0, and swapping
// hands each of the two sides the other's name. For side 2 the swap changes the neutral frame from
// friendly to enemy.
std::string DefaultForceFrameName(int unitSize, int side, bool swapped) {
  // Each cell: the name as is, and with the sides' symbols swapped.
  static const char* const kVehicle[3][2] = {{"Friendly Vehicle", "Enemy Vehicle"},
                                             {"Enemy Vehicle", "Friendly Vehicle"},
                                             {"Friendly Neutral Vehicle", "Enemy Neutral Vehicle"}};
  static const char* const kPlatoon[3][2] = {{"Friendly Platoon", "Enemy Company"},
                                             {"Enemy Company", "Friendly Platoon"},
                                             {"Friendly Neutral Platoon", "Enemy Neutral Company"}};
  static const char* const kCompany[3][2] = {{"Friendly Company", "Enemy Battalion"},
                                             {"Enemy Battalion", "Friendly Company"},
                                             {"Friendly Neutral Company", "Enemy Neutral Battalion"}};
  // The side indexes the tables directly, so anything outside 0 to 2 must leave here. An empty
  // name tells the caller that there is no frame, as it does for an unknown size below.
  if (side < 0 || side > 2) return {};
  const int column = swapped ? 1 : 0;
  if (unitSize == echelon::kElement) return kVehicle[side][column];
  if (unitSize == echelon::kPlatoon) return kPlatoon[side][column];
  if (unitSize == echelon::kCompany) return kCompany[side][column];
  return {};
}

float TaskOrgMarkerScale(int frameWidth, float symbolScale) {
  // A frame 50 pixels wide counts as full size: 50 * 0.02 = 1, so at a symbol scale of 0.5 the
  // marker gets 0.5, before the limits apply.
  const float scale = static_cast<float>(frameWidth) * 0.02f * symbolScale;
  // A scale out of range (or none at all) falls back to the smallest.
  if (!(scale >= kMinTaskOrgMarkerScale)) return kMinTaskOrgMarkerScale;
  return std::min(scale, kMaxTaskOrgMarkerScale);
}

// Heading is in radians, clockwise from straight up. Screen y grows downwards, so the cosine is
// subtracted: from (100, 100) at speed 12 and heading 0 the arrow ends at (100, 80), and after a
// quarter turn to the right at (120, 100).
void HullArrowEnd(int x, int y, float speed, float heading, int* endX, int* endY) {
  // A value that is not finite would reach the rounding to int below, so it is taken as 0.
  if (!std::isfinite(speed)) speed = 0.0f;
  if (!std::isfinite(heading)) heading = 0.0f;
  // The fixed 10 keeps the arrow visible on a unit that stands still; speed lengthens it, so a
  // speed of 12 gives 20.
  const double length = static_cast<double>(speed) * 0.833333 + 10.0;
  *endX = x + Round(std::sin(static_cast<double>(heading)) * length);
  *endY = y - Round(std::cos(static_cast<double>(heading)) * length);
}

int HullArrowFrame(float heading, int frameCount) {
  if (frameCount <= 0) return 0;
  constexpr float kFullCircle = 6.28319f;
  if (!std::isfinite(heading)) heading = 0.0f;
  // The arrow's frames start 5 degrees anticlockwise of north.
  float h = heading + 0.087266f;
  // Brings the angle into one turn. fmod keeps the sign of its input, so a negative rest needs a
  // full circle added: a heading of -1 becomes about -0.913 with the offset and then 5.370.
  h = std::fmod(h, kFullCircle);
  if (h < 0.0f) h += kFullCircle;
  // The last factor is one over a full circle, so h is spread over the frame indices. With 36
  // frames a heading of 0 gives about 0.49 and frame 0, and a quarter turn gives about 9.24 and
  // frame 9.
  const int frame = Round(static_cast<double>(frameCount - 1) * h * 0.15915483);
  // Keeps the index inside the sheet whatever the rounding at the end of the circle gives.
  return std::clamp(frame, 0, frameCount - 1);
}

}  // namespace qor

namespace {

constexpr COLORREF kArrowShadow = RGB(0, 0, 0);
constexpr COLORREF kArrowLine = RGB(255, 255, 255);

// A named cell of a piece list, else the first cell of a piece of that name.
std::unique_ptr<CSprite> PieceSprite(const CPieceArray* pieces, const std::string& name) {
  // An empty name or a missing piece list gives no sprite; the callers read null as nothing to
  // show.
  if (!pieces || name.empty()) return nullptr;
  auto sprite = qor::MakeCellSprite(*pieces, name);
  return sprite ? std::move(sprite) : qor::MakeNamedPieceSprite(*pieces, name);
}

std::unique_ptr<CSprite> MarkerSprite(const std::string& name, float scale) {
  // Markers come from the application's marker pieces, not from the list a caller loads its
  // symbols from. Without an application the piece list is null and so is the sprite.
  auto sprite = PieceSprite(qor::HasApp() ? qor::GetMarkerPieces() : nullptr, name);
  if (sprite) sprite->m_scale = scale;
  return sprite;
}

// Centres the sprite on the map position at the map's zoom and scroll.
void PlaceAt(CSprite* sprite, float x, float y, CQorGameMap* map) {
  if (!sprite) return;
  int px = 0;
  int py = 0;
  qor::MapPositionToPixel(map, x, y, &px, &py);
  sprite->PlaceAtMapPoint(&px, &py, map->GetTileMap());
}

// Tests whether the scaled sprite and the view overlap by at least a pixel. A sprite at x = -20
// with a width of 20 ends at 0 and is out; with a width of 21 it is in. The last two comparisons
// turn away sprites without any width or height.
bool MeetsView(const CSprite& sprite, const CQorGameMap& map) {
  const int right = sprite.m_x + sprite.GetScaledWidth();
  const int bottom = sprite.m_y + sprite.GetScaledHeight();
  return right > 0 && bottom > 0 && sprite.m_x < map.GetViewWidth() && sprite.m_y < map.GetViewHeight() &&
         right > sprite.m_x && bottom > sprite.m_y;
}

CSurface* BackBuffer() {
  // Null without an application or a screen; the drawing code checks for that before it draws.
  CScreen* screen = qor::HasApp() ? qor::App().GetScreen() : nullptr;
  return screen ? screen->GetBackBuffer() : nullptr;
}

// The tile map counts as part of the view because PlaceAt hands it on when it places a sprite.
bool HasView(const CQorGameMap* map) { return map && map->GetTileMap(); }

}  // namespace

bool CHierarchyPlatoon::IsLevelShown(bool platoonFlag, bool companyFlag) const {
  // Any size other than a platoon follows the company flag.
  return GetUnitSize() == qor::echelon::kPlatoon ? platoonFlag : companyFlag;
}

int CHierarchyPlatoon::LoadSymbolSprites(const CPieceArray* pieces, int side, float scale) {
  // NATO symbols and unit graphics share these two slots, so loading one set throws the other
  // away. Both flags are cleared with them, and at most one of the two is set afterwards.
  m_mainSprite.reset();
  m_secondSprite.reset();
  m_symbolsLoaded = 0;
  m_graphicsLoaded = 0;
  std::string frame = qor::App().GetForceSymbolName(side, GetUnitSize());
  // The application's own name for the frame has priority; the built-in table is asked only when
  // that is empty.
  if (frame.empty()) {
    // The builder has no side swap of symbols.
    const bool swapped = !qor::App().IsBuilder() && qor::App().State().enemyEquipped;
    frame = qor::DefaultForceFrameName(GetUnitSize(), side, swapped);
    if (frame.empty()) return 0;
  }
  m_mainSprite = PieceSprite(pieces, m_natoPiece);
  // The main sprite is required, while a missing frame is tolerated: m_secondSprite may be null
  // even when the symbols count as loaded.
  if (!m_mainSprite) return 0;
  m_mainSprite->m_scale = scale;
  m_secondSprite = MarkerSprite(frame, scale);
  m_symbolsLoaded = 1;
  return 1;
}

int CHierarchyPlatoon::LoadGraphicSprites(const CPieceArray* pieces, float scale) {
  m_mainSprite.reset();
  m_secondSprite.reset();
  m_symbolsLoaded = 0;
  m_graphicsLoaded = 0;
  m_mainSprite = PieceSprite(pieces, m_graphicPiece);
  if (!m_mainSprite) return 0;
  m_mainSprite->m_scale = scale;
  // Unlike the NATO frame, the label comes from the same list as the main sprite. It is optional
  // too.
  m_secondSprite = PieceSprite(pieces, m_graphicLabelPiece);
  if (m_secondSprite) m_secondSprite->m_scale = scale;
  m_graphicsLoaded = 1;
  return 1;
}

void CHierarchyPlatoon::LoadGraphics(const CPieceArray* pieces, float scale, bool nato) {
  if (!pieces) return;
  // Only one set can be held at a time, so this choice also drops whatever the other mode had
  // loaded.
  if (nato) {
    LoadSymbolSprites(pieces, m_side, scale);
  } else {
    LoadGraphicSprites(pieces, scale);
  }
}

void CHierarchyPlatoon::LoadStateMarker(float scale, int bit) {
  // The same bit with a sprite at hand needs only the new scale. A bit whose sprite could not be
  // made is tried again on the next call, since the sprite is tested as well.
  if (bit == m_stateMarkerBit && m_stateMarker) {
    m_stateMarker->m_scale = scale;
    return;
  }
  // The standing orders show the markers their path nodes show.
  m_stateMarker = MarkerSprite(GetToggleMarkerName(bit), scale);
  m_stateMarkerBit = bit;
}

// Returns 1 only when a new sprite was made. Reuse of the present one gives 0, just like a
// failure, so the result does not tell whether there is a sprite.
int CHierarchyPlatoon::LoadFormationSprite(float scale, qor::UnitsComponent* units) {
  if (!m_orders || !units || !units->GetFormationTemplates()) {
    m_formationSprite.reset();
    m_formationSpriteName.clear();
    return 0;
  }
  const std::string name = m_orders->GetFormationPieceName(units, GetUnitSize());
  // The piece name is the key of the cached sprite: as long as the orders name the same formation,
  // only the scale is renewed.
  if (name == m_formationSpriteName && m_formationSprite) {
    m_formationSprite->m_scale = scale;
    return 0;
  }
  // Sprite and name are cleared together before the load, so a failure leaves neither an old
  // formation on show nor a name without a sprite.
  m_formationSprite.reset();
  m_formationSpriteName.clear();
  m_formationSprite = MarkerSprite(name, scale);
  if (!m_formationSprite) return 0;
  m_formationSpriteName = name;
  return 1;
}

void CHierarchyPlatoon::LoadLockMarkers() {
  if (!m_mainSprite) return;
  // The markers start at the main sprite's scale, which is why nothing is loaded before there is
  // one.
  const float scale = m_mainSprite->m_scale;
  // Markers are loaded whichever lock is set and are kept afterwards; DrawLockMarkers decides by
  // the lock bits which of them show.
  if (!m_fmLockMarker) m_fmLockMarker = MarkerSprite("Locked FM Red", scale);
  if (!m_inputLockMarker) m_inputLockMarker = MarkerSprite("Locked Input Red", scale);
  if (!m_setupLockMarker) m_setupLockMarker = MarkerSprite("Locked Setup Red", scale);
  // Only the builder shows what the game hides.
  if (!m_invisibleLockMarker && qor::HasApp() && qor::App().IsBuilder()) {
    m_invisibleLockMarker = MarkerSprite("Locked Invisible Red", scale);
  }
}

// Gives all sprites the same scale and the same map position, so the markers sit on the symbol. A
// result of 0 means nothing was moved, and DrawSymbolSprites then draws nothing.
int CHierarchyPlatoon::UpdateSpritePlacement(bool graphicMode, float scale, CQorGameMap* map,
                                             qor::UnitsComponent* units) {
  if (!HasView(map) || !units || !m_mainSprite) return 0;
  // Unit graphics are shown at twice the scale passed in; the doubled value goes to each sprite in
  // the loop below.
  if (graphicMode) scale *= 2.0f;
  float x = 0.0f;
  float y = 0.0f;
  if (!GetPosition(units, &x, &y, true)) return 0;
  for (CSprite* sprite : {m_mainSprite.get(), m_secondSprite.get(), m_stateMarker.get(),
                          m_formationSprite.get(), m_fmLockMarker.get(), m_inputLockMarker.get(),
                          m_setupLockMarker.get(), m_invisibleLockMarker.get()}) {
    if (!sprite) continue;
    // Set before the placing, which centres the sprite and so needs its final size.
    sprite->m_scale = scale;
    PlaceAt(sprite, x, y, map);
  }
  return 1;
}

void CHierarchyPlatoon::DrawSymbol(bool graphicMode, bool platoonFlag, bool companyFlag, float scale,
                                   int stateBit, int drawFlags, CQorGameMap* map, const CPieceArray* pieces,
                                   qor::UnitsComponent* units) {
  // The level test covers the orders below as well: a hidden level shows neither symbol nor order
  // graphics.
  if (!HasView(map) || !pieces || !IsLevelShown(platoonFlag, companyFlag)) return;
  DrawSymbolSprites(graphicMode, scale, stateBit, drawFlags, map, pieces, units);
  // The orders' graphics show whether or not the symbol did; the AI order
  // markers take their pieces from the document's database.
  qor::OrderServices services;
  services.units = units;
  services.map = map;
  services.db = qor::HasApp() ? qor::App().GetDatabase() : nullptr;
  m_orders->DrawAll(this, services, scale, stateBit, graphicMode ? 1 : 0, platoonFlag ? 1 : 0,
                    companyFlag ? 1 : 0);
}

// Loads what is missing, places everything, then draws from back to front. Loading has to come
// first, because UpdateSpritePlacement only reaches sprites that already exist.
void CHierarchyPlatoon::DrawSymbolSprites(bool graphicMode, float scale, int stateBit, int drawFlags,
                                          CQorGameMap* map, const CPieceArray* pieces,
                                          qor::UnitsComponent* units) {
  // The two modes share their sprite slots, so a change of mode finds its flag cleared and loads
  // again.
  const bool loaded = graphicMode ? m_graphicsLoaded != 0 : m_symbolsLoaded != 0;
  if (!loaded) {
    const int made =
        graphicMode ? LoadGraphicSprites(pieces, scale) : LoadSymbolSprites(pieces, m_side, scale);
    if (!made) return;
  }
  // A state bit of 0 asks for no new marker but leaves the last one in place, and it can still be
  // drawn below.
  if (stateBit != 0 && (stateBit != m_stateMarkerBit || !m_stateMarker)) LoadStateMarker(scale, stateBit);
  if (GetLockBits() != 0) LoadLockMarkers();
  if (!graphicMode) LoadFormationSprite(scale, units);
  if (!UpdateSpritePlacement(graphicMode, scale, map, units)) return;
  CSurface* back = BackBuffer();
  // The main sprite decides for all the others: when it lies outside the view, the frame, the
  // markers and the hull arrow are skipped too.
  if (!back || !MeetsView(*m_mainSprite, *map)) return;
  m_mainSprite->Draw(back);
  if (m_secondSprite) m_secondSprite->Draw(back);
  // Unit graphics consist of the main sprite and its label; state, lock, arrow and formation
  // belong to the NATO symbol.
  if (graphicMode) return;
  // Tested with the bit the marker was loaded for, not with stateBit, since the two differ when
  // stateBit is 0.
  if (m_stateMarker && IsOrderAllowed(m_stateMarkerBit, false, nullptr)) m_stateMarker->Draw(back);
  DrawLockMarkers(back);
  if (drawFlags & 1) DrawHullArrow(map, units);
  // Drawn after the hull arrow, so it lies on top where they cross.
  if (m_formationSprite) m_formationSprite->Draw(back);
}

void CHierarchyPlatoon::DrawLockMarkers(CSurface* target) {
  if (!target) return;
  // The sprite alone is not enough: it stays loaded after a lock is lifted, so the lock is asked
  // for at each drawing.
  if (m_fmLockMarker && IsLocked(qor::lock::kFireMissionsOnly)) m_fmLockMarker->Draw(target);
  if (m_inputLockMarker && IsLocked(qor::lock::kNoInput)) m_inputLockMarker->Draw(target);
  if (m_setupLockMarker && IsLocked(qor::lock::kSetup)) m_setupLockMarker->Draw(target);
  if (m_invisibleLockMarker && IsLocked(qor::lock::kInvisible)) m_invisibleLockMarker->Draw(target);
}

void CHierarchyPlatoon::DrawMarkers(CQorGameMap* map, qor::UnitsComponent* units, bool platoonFlag,
                                    bool companyFlag) {
  if (!units || !HasView(map) || !m_mainSprite || !IsLevelShown(platoonFlag, companyFlag)) return;
  const CHierarchyElement* leader = GetLeaderElement();
  const CUnit* unit = leader ? GetUnitOf(*leader, units) : nullptr;
  // The marker stands on the leader's unit, so a platoon without an available leader shows none.
  if (!unit || unit->IsUnavailable(0)) return;
  const char* piece =
      GetUnitSize() == qor::echelon::kCompany ? "NATO TaskOrg Marker Blue" : "NATO TaskOrg Marker Yellow";
  const CSpriteSheet* sheet = m_mainSprite->GetSheet();
  // The size follows the cell width of the symbol's sheet. Without a sheet the width is 0, which
  // TaskOrgMarkerScale lifts to the smallest scale.
  auto marker =
      MarkerSprite(piece, qor::TaskOrgMarkerScale(sheet ? sheet->GetCellWidth() : 0, m_mainSprite->m_scale));
  if (!marker) return;
  float dx = 0.0f;
  float dy = 0.0f;
  // The marker is shifted by the formation offset from the leader's position. It is made afresh
  // for each call and freed on return.
  GetFormationOffset(&dx, &dy);
  PlaceAt(marker.get(), unit->m_x + dx, unit->m_y + dy, map);
  CSurface* back = BackBuffer();
  if (back && MeetsView(*marker, *map)) marker->Draw(back);
}

void CHierarchyPlatoon::DrawHullArrow(CQorGameMap* map, qor::UnitsComponent* units) {
  if (!units || !HasView(map) || !map->GetElevationMap()) return;
  const CHierarchyElement* leader = GetLeaderElement();
  CUnit* unit = leader ? GetUnitOf(*leader, units) : nullptr;
  if (!unit || unit->IsUnavailable(0)) return;
  // The arrow sprite is kept on the unit, so later drawings reuse it. The flag is set only if the
  // load succeeded, and a failed load is tried again next time.
  if (!unit->m_hullArrowValid) {
    unit->m_hullArrowSprite = MarkerSprite("Hull Direction Arrow Blue", 1.0f);
    unit->m_hullArrowValid = unit->m_hullArrowSprite != nullptr;
  }
  if (!unit->m_hullArrowSprite) return;
  float dx = 0.0f;
  float dy = 0.0f;
  GetFormationOffset(&dx, &dy);
  int x = 0;
  int y = 0;
  if (!map->MapToView(unit->m_x + dx, unit->m_y + dy, &x, &y)) return;
  int endX = 0;
  int endY = 0;
  qor::HullArrowEnd(x, y, unit->m_speed, unit->m_heading, &endX, &endY);
  {
    // The braces end the device context's life before the arrowhead is drawn on the back buffer.
    qor::CanvasDC dc(map);
    if (CDC* d = dc.get()) {
      CPen* old = d->GetCurrentPen();
      CPen shadow(PS_SOLID, 3, kArrowShadow);
      CPen line(PS_SOLID, 1, kArrowLine);
      // The wide black pen goes first and the thin white one over it, which leaves a black edge of
      // one pixel along both sides of the line.
      for (CPen* pen : {&shadow, &line}) {
        d->SelectObject(pen);
        d->MoveTo(x, y);
        d->LineTo(endX, endY);
      }
      // The old pen goes back before the two local pens are destroyed; a GDI pen must not be
      // deleted while it is selected.
      d->SelectObject(old);
    }
  }
  CSprite& arrow = *unit->m_hullArrowSprite;
  const CSpriteSheet* sheet = arrow.GetSheet();
  // The sprite belongs to the unit and is reused, so its frame is set at each drawing. Without a
  // sheet the count is 0 and the frame is 0.
  arrow.m_frame = qor::HullArrowFrame(unit->m_heading, sheet ? sheet->GetCount() : 0);
  // The end point back on the map: view to map pixel.
  int px = 0;
  int py = 0;
  map->ViewToMapPixel(endX, endY, &px, &py);
  arrow.PlaceAtMapPoint(&px, &py, map->GetTileMap());
  CSurface* back = BackBuffer();
  if (back && MeetsView(arrow, *map)) arrow.Draw(back);
}

void CHierarchyPlatoon::DrawPath(CQorGameMap* map, qor::UnitsComponent* units) {
  float x = 0.0f;
  float y = 0.0f;
  // The position itself is not used: the call only finds out whether the node has one, and a node
  // without it shows no path.
  if (!map || !GetPosition(units, &x, &y, true)) return;
  m_path->Draw(map, IsGroundVehicleForce() != 0, false, true, GetUnitSize());
}

// Needs m_mainSprite, whose scale the marker takes over; both callers test it first. The result is
// true once the marker was made and placed, even if it lies outside the view and was not drawn.
bool CHierarchyPlatoon::DrawMarkerOnSymbol(const char* piece, CQorGameMap* map, qor::UnitsComponent* units) {
  float x = 0.0f;
  float y = 0.0f;
  if (!HasView(map) || !GetPosition(units, &x, &y, true)) return false;
  auto marker = MarkerSprite(piece, m_mainSprite->m_scale);
  if (!marker) return false;
  PlaceAt(marker.get(), x, y, map);
  CSurface* back = BackBuffer();
  if (back && MeetsView(*marker, *map)) marker->Draw(back);
  return true;
}

void CHierarchyPlatoon::DrawFunctionMarker(int functionFlags, int targetUnit, int targetArray, int targetSide,
                                           bool platoonFlag, bool companyFlag, CQorGameMap* map,
                                           const CPieceArray*, qor::UnitsComponent* units) {
  if (!IsLevelShown(platoonFlag, companyFlag) || !m_mainSprite || !units) return;
  // Mine laying (0x80) is no test of a node's marker.
  constexpr int kNodeTests = 0x1 | 0x2 | 0x4 | 0x8 | 0x20 | 0x40 | 0x100;
  CTaskOrgArray list;
  AddToTaskOrg(&list, false, false, false);
  // The mask keeps other bits from the units component: flags of 0x88 arrive as 0x8. If the
  // elements do not pass, neither the marker nor the fire ranges are drawn.
  if (!units->ApplySelectionOrders(functionFlags & kNodeTests, targetUnit, targetArray, targetSide, &list)) {
    return;
  }
  DrawMarkerOnSymbol("Function Unit Yellow", map, units);
  // The flag for the rings is 0x8 here but 0x10 in DrawFunctionCircle, so the two flag sets must
  // not be mixed.
  if (functionFlags & 0x8) DrawElementFireRanges(map, units);
}

void CHierarchyPlatoon::DrawFunctionCircle(bool platoonFlag, bool companyFlag, CQorGameMap* map,
                                           const CPieceArray*, qor::UnitsComponent* units, int flags) {
  if (!IsLevelShown(platoonFlag, companyFlag) || !m_mainSprite || !units) return;
  // The circle needs no test of the units: any node whose level is shown and whose main sprite is
  // loaded gets it.
  DrawMarkerOnSymbol("Function Circle Blue", map, units);
  if (flags & 0x10) DrawElementFireRanges(map, units);
}

void CHierarchyPlatoon::DrawElementFireRanges(CQorGameMap* map, qor::UnitsComponent* units) {
  CQorDatabase* db = qor::HasApp() ? qor::App().GetDatabase() : nullptr;
  if (!db) return;
  ForEachElement([&](const CHierarchyElement& e, int) {
    CUnit* unit = GetUnitOf(e, units);
    if (!unit) return;
    // Each gun rings the reach of the rounds the fire order asks for.
    const std::string ammoName = unit->GetCurrentIFAmmoName(db);
    // A unit without a current indirect fire round gives an empty name and gets no ring.
    if (!ammoName.empty()) unit->DrawIndirectFireAmmoRange(ammoName, db, map);
  });
}

bool CHierarchyPlatoon::IsSymbolHit(int x, int y, int side, qor::UnitsComponent* units) const {
  const CHierarchyElement* leader = GetLeaderElement();
  const CUnit* unit =
      leader && units ? units->GetUnit(leader->m_unitIndex, leader->m_unitArrayIndex, side) : nullptr;
  if (!unit || unit->IsUnavailable(0)) return false;
  // Tests the sprite where it was last placed, so the answer follows the last drawing.
  // m_mainSprite must exist here; HitTest and CollectHits make sure of it.
  return m_mainSprite->HitTest(x, y);
}

// Returns this node if its symbol lies under the point. A level that is hidden, a symbol not
// loaded or a lock the caller filters for counts as a miss, so the search goes on with other
// nodes.
CHierarchyPlatoon* CHierarchyPlatoon::HitTest(int x, int y, bool platoonFlag, bool companyFlag, int side,
                                              qor::UnitsComponent* units, bool inputFilter,
                                              bool setupFilter) {
  if (!IsLevelShown(platoonFlag, companyFlag) || !units || !m_mainSprite) return nullptr;
  if (inputFilter && IsLocked(qor::lock::kNoInput | qor::lock::kFireMissionsOnly)) return nullptr;
  if (setupFilter && IsLocked(qor::lock::kSetup)) return nullptr;
  return IsSymbolHit(x, y, side, units) ? this : nullptr;
}

// Gathers rather than chooses: it applies no lock filter and adds to what the list already holds.
void CHierarchyPlatoon::CollectHits(int x, int y, bool platoonFlag, bool companyFlag,
                                    std::vector<CHierarchyPlatoon*>* hits, qor::UnitsComponent* units) {
  if (!hits || !IsLevelShown(platoonFlag, companyFlag) || !units || !m_mainSprite) return;
  if (IsSymbolHit(x, y, m_side, units)) hits->push_back(this);
}

// --- company ------------------------------------------------------------------------

void CHierarchyCompany::DrawSymbol(bool graphicMode, bool platoonFlag, bool companyFlag, float scale,
                                   int stateBit, int drawFlags, CQorGameMap* map, const CPieceArray* pieces,
                                   qor::UnitsComponent* units) {
  // Platoons first, the company's own symbol last and so on top. Each node checks its own level
  // against the flags, so both can be passed on unchanged.
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) {
    p.DrawSymbol(graphicMode, platoonFlag, companyFlag, scale, stateBit, drawFlags, map, pieces, units);
  });
  CHierarchyPlatoon::DrawSymbol(graphicMode, platoonFlag, companyFlag, scale, stateBit, drawFlags, map,
                                pieces, units);
}

void CHierarchyCompany::DrawMarkers(CQorGameMap* map, qor::UnitsComponent* units, bool platoonFlag,
                                    bool companyFlag) {
  if (!platoonFlag && !companyFlag) return;
  if (platoonFlag) {
    ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.DrawMarkers(map, units, platoonFlag, companyFlag); });
  }
  // As with the symbols, the company's marker is drawn after those of its platoons.
  if (companyFlag) CHierarchyPlatoon::DrawMarkers(map, units, platoonFlag, companyFlag);
}

CHierarchyPlatoon* CHierarchyCompany::HitTest(int x, int y, bool platoonFlag, bool companyFlag, int side,
                                              qor::UnitsComponent* units, bool inputFilter,
                                              bool setupFilter) {
  if (!platoonFlag && !companyFlag) return nullptr;
  // The company's symbol is drawn last and lies over its platoons, so it gets the first chance at
  // the point.
  if (companyFlag) {
    if (CHierarchyPlatoon* hit = CHierarchyPlatoon::HitTest(x, y, platoonFlag, companyFlag, side, units,
                                                            inputFilter, setupFilter)) {
      return hit;
    }
  }
  if (!platoonFlag) return nullptr;
  // The platoon drawn last lies on top.
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    CHierarchyPlatoon* p = GetPlatoon(i);
    CHierarchyPlatoon* hit =
        p ? p->HitTest(x, y, platoonFlag, companyFlag, side, units, inputFilter, setupFilter) : nullptr;
    if (hit) return hit;
  }
  return nullptr;
}

void CHierarchyCompany::CollectHits(int x, int y, bool platoonFlag, bool companyFlag,
                                    std::vector<CHierarchyPlatoon*>* hits, qor::UnitsComponent* units) {
  // Collects in another order than HitTest: the platoons from the last drawn to the first, then
  // the company. The first entry is therefore not always the node HitTest would return.
  if (platoonFlag) {
    for (int i = GetChildCount() - 1; i >= 0; --i) {
      if (CHierarchyPlatoon* p = GetPlatoon(i)) p->CollectHits(x, y, platoonFlag, companyFlag, hits, units);
    }
  }
  if (companyFlag) CHierarchyPlatoon::CollectHits(x, y, platoonFlag, companyFlag, hits, units);
}

void CHierarchyCompany::DrawFunctionMarker(int functionFlags, int targetUnit, int targetArray, int targetSide,
                                           bool platoonFlag, bool companyFlag, CQorGameMap* map,
                                           const CPieceArray* pieces, qor::UnitsComponent* units) {
  // The company's own marker goes first, then those of the platoons. Each node tests its own level
  // and its own units, so a company can stay unmarked while one of its platoons is marked.
  CHierarchyPlatoon::DrawFunctionMarker(functionFlags, targetUnit, targetArray, targetSide, platoonFlag,
                                        companyFlag, map, pieces, units);
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) {
    p.DrawFunctionMarker(functionFlags, targetUnit, targetArray, targetSide, platoonFlag, companyFlag, map,
                         pieces, units);
  });
}

void CHierarchyCompany::DrawFunctionCircle(bool platoonFlag, bool companyFlag, CQorGameMap* map,
                                           const CPieceArray* pieces, qor::UnitsComponent* units, int flags) {
  // Same order as the function markers: the company, then its platoons, each deciding by its own
  // level.
  CHierarchyPlatoon::DrawFunctionCircle(platoonFlag, companyFlag, map, pieces, units, flags);
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) {
    p.DrawFunctionCircle(platoonFlag, companyFlag, map, pieces, units, flags);
  });
}

// --- array --------------------------------------------------------------------------

void CHierarchyArray::DrawSymbol(bool graphicMode, bool platoonFlag, bool companyFlag, float scale,
                                 int stateBit, int drawFlags, CQorGameMap* map, const CPieceArray* pieces,
                                 qor::UnitsComponent* units) {
  // The array's direct platoons are drawn before the companies, so companies cover them; HitTest
  // relies on this order.
  if (platoonFlag) {
    ForEachPlatoon([&](CHierarchyPlatoon& p, int) {
      p.DrawSymbol(graphicMode, platoonFlag, companyFlag, scale, stateBit, drawFlags, map, pieces, units);
    });
  }
  if (!platoonFlag && !companyFlag) return;
  ForEachCompany([&](CHierarchyCompany& c, int) {
    c.DrawSymbol(graphicMode, platoonFlag, companyFlag, scale, stateBit, drawFlags, map, pieces, units);
  });
}

void CHierarchyArray::DrawFunctionMarker(int functionFlags, int targetUnit, int targetArray, int targetSide,
                                         bool platoonFlag, bool companyFlag, CQorGameMap* map,
                                         const CPieceArray* pieces, qor::UnitsComponent* units) {
  // The array draws no marker of its own. A direct platoon needs platoonFlag and a company
  // companyFlag, and a company then applies both flags to itself and its platoons.
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CHierarchyPlatoon* p = GetPlatoon(i)) {
      if (platoonFlag) {
        p->DrawFunctionMarker(functionFlags, targetUnit, targetArray, targetSide, platoonFlag, companyFlag,
                              map, pieces, units);
      }
    } else if (CHierarchyCompany* c = GetCompany(i)) {
      if (companyFlag) {
        c->DrawFunctionMarker(functionFlags, targetUnit, targetArray, targetSide, platoonFlag, companyFlag,
                              map, pieces, units);
      }
    }
  }
}

CHierarchyPlatoon* CHierarchyArray::HitTest(int x, int y, bool platoonFlag, bool companyFlag, int side,
                                            qor::UnitsComponent* units, bool inputFilter, bool setupFilter) {
  if (!platoonFlag && !companyFlag) return nullptr;
  // Companies are drawn after the direct platoons, so all of them are asked first, from the last
  // child back to the first: the topmost symbol wins. They are asked with the array's own side.
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    CHierarchyCompany* c = GetCompany(i);
    CHierarchyPlatoon* hit =
        c ? c->HitTest(x, y, platoonFlag, companyFlag, m_side, units, inputFilter, setupFilter) : nullptr;
    if (hit) return hit;
  }
  // Direct platoons lie beneath the companies and are reached only when no company was hit and
  // platoons are shown.
  if (!platoonFlag) return nullptr;
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    CHierarchyPlatoon* p = GetPlatoon(i);
    CHierarchyPlatoon* hit =
        p ? p->HitTest(x, y, platoonFlag, companyFlag, m_side, units, inputFilter, setupFilter) : nullptr;
    if (hit) return hit;
  }
  return nullptr;
}
