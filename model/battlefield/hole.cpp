/*
 * Keeps the record of a dug position and shows it as two sprites on the map. CreateMarkers has to
 * run before Draw shows anything, and again when the side, highlight or kind changes, since these
 * choose the sprites. Draw places the markers anew each time, so they follow position and
 * direction by themselves. The helpers at the end convert map units to pixels and radians to mils.
 */
#include "model/battlefield/hole.h"

#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "display/tile_map.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"

QOR_IMPLEMENT_SERIAL(CHoleCapability, CObject, 1)
QOR_IMPLEMENT_SERIAL(CHoleCapArray, CObject, 1)
QOR_IMPLEMENT_SERIAL(CHole, CObject, 1)

namespace {

constexpr float kTwoPi = 2.0f * qor::kPi;

// The marker colour of a side: blue when highlighted; the builder colours by
// side alone, the game swaps the sides' colours with the palette flag.
const char* MarkerColour(int side, bool highlighted) {
  if (highlighted) return "Blue";
  if (qor::App().IsBuilder()) return side == 0 ? "Green" : "Orange";
  const bool palette = qor::App().State().paletteSwap;
  // With the flag clear, side 1 is orange and others green; with it set, the reverse.
  const bool orange = side == 1 ? !palette : palette;
  return orange ? "Orange" : "Green";
}

}  // namespace

CHoleCapability::~CHoleCapability() = default;
CHoleCapArray::~CHoleCapArray() = default;

CHole::CHole() = default;

CHole::CHole(const CHole& other)
    : CObject(other),
      m_x(other.m_x),
      m_y(other.m_y),
      m_kind(other.m_kind),
      m_direction(other.m_direction),
      m_reserved{other.m_reserved[0], other.m_reserved[1], other.m_reserved[2]},
      m_occupied(other.m_occupied),
      m_occupantIndex(other.m_occupantIndex),
      m_occupantArrayIndex(other.m_occupantArrayIndex) {
  // Only the number of capabilities carries over; each is a fresh default object.
  for (int i = 0; i < other.m_capabilities.GetSize(); ++i)
    m_capabilities.Add(std::make_unique<CHoleCapability>());
}

CHole::~CHole() = default;

void CHole::Serialize(CArchive& ar) {
  // Order and widths are the stored format, the same for reading and writing.
  ar.Float(m_x);
  ar.Float(m_y);
  ar.Short(m_kind);
  ar.Float(m_direction);
  for (int32_t& r : m_reserved) ar.Long(r);
}

void CHole::CreateMarkers(int side, CQorGameMap* map, bool highlighted) {
  // Old markers go first, so that without marker pieces none in a stale colour remain.
  m_holeMarker.reset();
  m_kindMarker.reset();
  const CPieceArray* pieces = qor::GetMarkerPieces();
  if (pieces == nullptr) return;
  const std::string colour = MarkerColour(side, highlighted);
  m_holeMarker = qor::MakeNamedPieceSprite(*pieces, "Hole Marker " + colour);
  const char* kind = m_kind == kDismount ? "Dismount" : "Vehicle";
  m_kindMarker = qor::MakeCellSprite(*pieces, std::string(kind) + " Hole Marker " + colour);
}

int CHole::DirectionFrame(float direction, int frames) {
  // Frames start 5 degrees before north, so a direction shows the nearest.
  float w = direction + 0.087266f;
  // One turn is added or taken off at most, so directions should lie within about a turn of the
  // range.
  if (w < 0.0f) w += kTwoPi;
  if (w > kTwoPi) w -= kTwoPi;
  // With 36 frames, a direction of pi/2 gives w = 1.658 and 35 * 1.658 / 6.283 + 0.5 = 9.74, so
  // frame 9.
  return qor::TruncToInt(float(frames - 1) * w / kTwoPi + 0.5f);
}

void CHole::PlaceMarkers(CQorGameMap* map) {
  if (map == nullptr) return;
  int px = 0, py = 0;
  qor::MapPositionToPixel(map, m_x, m_y, &px, &py);
  for (CSprite* sprite : {m_holeMarker.get(), m_kindMarker.get()}) {
    if (sprite == nullptr) continue;
    // Each sprite gets its own copy, as the call can write through the pointers.
    int x = px, y = py;
    sprite->PlaceAtMapPoint(&x, &y, map->GetTileMap());
  }
  if (m_holeMarker && m_holeMarker->GetSheet()) {
    const int frames = m_holeMarker->GetSheet()->GetCount();
    // The clamp catches directions that DirectionFrame's single wrap leaves out of range.
    if (frames > 0) m_holeMarker->m_frame = std::clamp(DirectionFrame(m_direction, frames), 0, frames - 1);
  }
}

void CHole::Draw(CQorGameMap* map) {
  if (!HasMarkers() || map == nullptr || !qor::App().GetScreen()) return;
  PlaceMarkers(map);
  const CSprite& m = *m_holeMarker;
  const int right = m.m_x + m.GetScaledWidth(), bottom = m.m_y + m.GetScaledHeight();
  // Only the hole marker is tested, using the place just set; the kind marker is drawn or skipped
  // with it.
  if (right <= 0 || bottom <= 0 || m.m_x >= map->GetViewWidth() || m.m_y >= map->GetViewHeight()) return;
  CSurface* back = qor::App().GetScreen()->GetBackBuffer();
  m_holeMarker->Draw(back);
  m_kindMarker->Draw(back);
}

void CHole::SetPosition(float x, float y, CQorGameMap* map) {
  m_x = x;
  m_y = y;
  float w = 0.0f, h = 0.0f;
  // Without an extent there is nothing to clamp to, and the position stays as given.
  if (!qor::GetMapExtent(map, &w, &h)) return;
  m_x = std::clamp(m_x, 0.0f, w);
  m_y = std::clamp(m_y, 0.0f, h);
}

int CHole::EditProperties() {
  // Editing a copy keeps the hole unchanged on Cancel.
  float direction = m_direction;
  if (!qor::hole_properties::Ask(m_kind, false, &direction)) return 0;
  m_direction = direction;
  return 1;
}

namespace qor {

bool GetMapExtent(const CQorGameMap* map, float* width, float* height) {
  return map != nullptr && map->GetMapExtent(width, height);
}

void MapPositionToPixel(const CQorGameMap* map, float x, float y, int* px, int* py) {
  if (const CElevationMap* elevation = map->GetElevationMap()) {
    elevation->MapToPixel(x, y, px, py);
    return;
  }
  // Here a pixel spans two map units and y is flipped. With a height of 1000, (100, 300) becomes
  // pixel (50, 350).
  float w = 0.0f, h = 0.0f;
  if (!GetMapExtent(map, &w, &h)) h = 0.0f;
  *px = TruncToInt(x * 0.5 + 0.5);
  *py = TruncToInt(h * 0.5 - y * 0.5 + 0.5);
}

namespace hole_properties {

// A quarter turn, 1.5708, gives 1600. Negative directions show as 0, not wrapped.
int ToMils(float direction) { return std::clamp(TruncToInt(double(direction) * 1018.5916 + 0.5), 0, 6400); }

float ToRadians(int mils) { return float(mils) * 0.0009817478f; }

bool Ask(int kind, bool several, float* direction) {
  PropertyDialogRequest request;
  request.caption = kCaption;
  PropertyField kindField{kKindField, kind == CHole::kVehicle ? "Vehicle" : "Dismount"};
  if (several) {
    kindField.value = "********";
    kindField.enabled = false;
  }
  request.fields.push_back(kindField);
  // OK stores whole mils even when nothing was edited: 1.0 radian shows as 1019 and comes back as
  // about 1.0004.
  const int mils = ToMils(*direction);
  request.fields.push_back({kDirectionField, std::to_string(mils), true, true, 0, 6400});
  if (!App().PropertyDialog(request)) return false;
  // Anything but a whole number keeps the direction shown.
  *direction = ToRadians(request.IntegerValue(kDirectionField, mils));
  return true;
}

}  // namespace hole_properties

}  // namespace qor
