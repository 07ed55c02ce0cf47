/*
 * Creates smoke and flare clouds from a position or a fire mission, ages and drifts them, and
 * answers which lie over a point or along a bearing. A cloud's sprite is sized from its radius and
 * the map's zoom, while its position is read only at drawing, so drifting needs no new sprite.
 * Sprites are not stored, so after loading or a zoom change CreateAllMarkers has to run before
 * Draw. Bearings and wind share one convention: zero along +y, growing towards +x.
 */
#include "model/battlefield/smoke.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/app_services.h"
#include "display/bitmap_image.h"
#include "display/gdi_objects.h"
#include "display/safe_dc.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_marker.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"

QOR_IMPLEMENT_SERIAL(CSmoke, CObject, 1)
QOR_IMPLEMENT_SERIAL(CIllum, CSmoke, 1)
QOR_IMPLEMENT_SERIAL(CSmokeArray, CObject, 1)

CSmoke::CSmoke() = default;

CSmoke::CSmoke(float x, float y, float radius, int timeToLive, int value)
    : m_x(x), m_y(y), m_radius(radius), m_timeToLive(timeToLive), m_value(value) {}

CSmoke::~CSmoke() = default;

// The order and widths are the stored format. The time left goes out as a short, and Update drops
// any cloud whose time would exceed 32767.
void CSmoke::Serialize(CArchive& ar) {
  ar.Float(m_x);
  ar.Float(m_y);
  ar.Float(m_radius);
  ar.Short(m_timeToLive);
  ar.Short(m_value);
}

namespace {

// The one-cell sheet a disc is drawn from.
class DiscSheet : public CSpriteSheet {
 public:
  DiscSheet() {
    m_a = 1;
    m_b = 1;
    m_count = 1;
  }
};

}  // namespace

// The old marker goes first, and the new one is stored only at the very end, so every early return
// leaves the cloud with no marker rather than a stale or half-made one.
void CSmoke::CreateMarker(CQorGameMap* map) {
  m_marker.reset();
  m_sheet.reset();
  CScreen* screen = qor::HasApp() ? qor::App().GetScreen() : nullptr;
  const CPieceArray* pieces = qor::GetMarkerPieces();
  if (map == nullptr || screen == nullptr || pieces == nullptr) return;
  const int index = pieces->FindPiece(GetTypeId() == kIllum ? "Illum Yellow" : "Smoke Grey");
  const CPiece* piece = pieces->GetPiece(index);
  const CSpriteSheet* picture = piece ? piece->GetSheet() : nullptr;
  if (picture == nullptr || !picture->HasImage()) return;

  // Adding 0.5 before the cast below rounds to the nearest pixel: radius 12.4 at zoom 2 gives
  // 25.3, so 25. The range test is written negated so that a NaN fails it too.
  const double scaled = static_cast<double>(m_radius) * map->GetZoomFactor() + 0.5;
  // A disc too small to see, or beyond what a number holds, gets no marker.
  if (!(scaled >= 1.0 && scaled < 1e6)) return;
  const int d = static_cast<int>(scaled);
  // Width and height are limited separately, so a disc larger than the screen in one direction
  // becomes an ellipse.
  const int w = std::min(d, screen->GetMaxSurfaceWidth());
  const int h = std::min(d, screen->GetHeight());
  if (w <= 0 || h <= 0) return;

  auto sheet = std::make_unique<DiscSheet>();
  CSurface mask;
  if (!sheet->Create(screen, w, h) || !mask.Create(screen, w, h)) return;
  qor::BitmapImage* out = sheet->GetImage();
  const qor::BitmapImage* in = picture->GetImage();
  // The top-left of the picture, copied as it is, not scaled.
  for (int y = 0; y < std::min(h, in->Height()); ++y) {
    std::copy_n(in->Row(y), std::min(w, in->Width()), out->Row(y));
  }
  // A black disc on magenta; where the mask is not black the picture turns
  // magenta, so that only its corners are keyed out.
  mask.Fill(kColorKeyMagenta);
  if (CSafeDC* dc = mask.GetDC()) {
    // The stock brush and pen are only borrowed; the previous ones are selected back before the
    // context is released.
    CBrush* oldBrush = dc->SelectObject(static_cast<CBrush*>(CGdiObject::GetStockObject(BLACK_BRUSH)));
    CPen* oldPen = dc->SelectObject(static_cast<CPen*>(CGdiObject::GetStockObject(BLACK_PEN)));
    dc->Ellipse(0, 0, w, h);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    mask.ReleaseDC();
  }
  // Pixels are copied from the mask's own image, where the magenta is already in surface format,
  // so the key matched below finds them.
  const qor::BitmapImage* keyed = mask.GetImage();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (mask.GetPixel(x, y) != RGB(0, 0, 0)) out->Row(y)[x] = keyed->Row(y)[x];
    }
  }
  sheet->SetColorKey(MatchSurfaceColor(sheet.get(), kColorKeyMagenta));
  // Moving the sheet into m_sheet changes its owner but not its address, so the pointer handed to
  // the sprite stays valid.
  m_marker = std::make_unique<CSprite>(sheet.get());
  m_sheet = std::move(sheet);
}

void CSmoke::Draw(CQorGameMap* map) {
  if (!m_marker || map == nullptr || map->GetTileMap() == nullptr) return;
  qor::DrawMarkerAtMapPoint(*m_marker, m_x, m_y, map);
}

int CSmokeArray::AddCloud(float x, float y, float radius, int timeToLive, int value, CQorGameMap* map) {
  auto cloud = std::make_unique<CSmoke>(x, y, radius, timeToLive, value);
  cloud->CreateMarker(map);
  return Add(std::move(cloud));
}

int CSmokeArray::AddIllumCloud(float x, float y, float radius, int timeToLive, int value, CQorGameMap* map) {
  auto cloud = std::make_unique<CIllum>(x, y, radius, timeToLive, value);
  cloud->CreateMarker(map);
  return Add(std::move(cloud));
}

namespace {

// The first effect of the kind of the round's ammunition, when the database
// and the map are loaded.
const CIFCapSmoke* ShellEffect(const CFireMission* round, CQorDatabase* db, CQorGameMap* map, int kind) {
  // A null at any step, or a capability of another class, ends in a null result, which the callers
  // turn into -99.
  if (round == nullptr || db == nullptr || db->GetVehicleList() == nullptr || map == nullptr ||
      map->GetElevationMap() == nullptr) {
    return nullptr;
  }
  const CIFAmmo* ammo = db->GetIFAmmo(round->m_ammoIndex);
  return ammo ? dynamic_cast<const CIFCapSmoke*>(ammo->m_capabilities.FindByType(kind)) : nullptr;
}

}  // namespace

int CSmokeArray::AddSmokeFromShell(const CFireMission* round, CQorDatabase* db, CQorGameMap* map) {
  const CIFCapSmoke* smoke = ShellEffect(round, db, map, 1);
  if (smoke == nullptr) return -99;
  return AddCloud(round->m_targetX, round->m_targetY, smoke->m_radius, smoke->m_duration, smoke->m_percentIR,
                  map);
}

int CSmokeArray::AddIllumFromShell(const CFireMission* round, CQorDatabase* db, CQorGameMap* map) {
  const CIFCapSmoke* illum = ShellEffect(round, db, map, 4);
  if (illum == nullptr) return -99;
  // One shell, one flare.
  return AddIllumCloud(round->m_targetX, round->m_targetY, illum->m_radius, illum->m_duration,
                       illum->m_percentIR, map);
}

void CSmokeArray::Update(float windDirection, float windSpeed) {
  CTimeSpan elapsed;
  uint32_t scaled = 0;
  int seconds = 0;
  // The list passes its own carry and last tick, so its reading is separate from other users of
  // the clock. Drift uses the scaled milliseconds, ageing the whole seconds.
  qor::App().ReadClock(&elapsed, &scaled, &m_carry, &m_lastTick, &seconds);
  const double dt = scaled * 0.001;
  // A wind of 5 m/s over 2000 ms moves a cloud 2 * 5 * 0.1 = 1 map unit.
  const double dx = std::sin(windDirection) * dt * windSpeed * 0.1;
  const double dy = std::cos(windDirection) * dt * windSpeed * 0.1;
  for (int i = 0; i < GetSize();) {
    CSmoke* cloud = GetAt(i);
    // The subtraction is done in 64 bits so that it cannot overflow. A null entry counts as 0 left
    // and is removed like an expired cloud; 30 seconds left with 31 elapsed gives -1 and goes too.
    const int64_t left = cloud ? static_cast<int64_t>(cloud->m_timeToLive) - seconds : 0;
    if (left <= 0 || left > 32767) {
      // The index stays put, because the next cloud has moved into this slot.
      RemoveAt(i);
      continue;
    }
    cloud->m_timeToLive = static_cast<int>(left);
    cloud->m_x = static_cast<float>(cloud->m_x + dx);
    cloud->m_y = static_cast<float>(cloud->m_y + dy);
    ++i;
  }
}

// The rim counts as inside, and where flares overlap the lowest index wins, not the brightest. The
// value pointer is written on every path, so it must not be null.
int CSmokeArray::FindIllumAt(float x, float y, int* value) const {
  for (int i = 0; i < GetSize(); ++i) {
    const CSmoke* c = GetAt(i);
    if (c == nullptr || c->GetTypeId() != CSmoke::kIllum) continue;
    if (std::hypot(c->m_x - x, c->m_y - y) <= c->m_radius) {
      *value = c->m_value;
      return i;
    }
  }
  *value = -99;
  return -99;
}

// Values are added without a cap, so overlapping clouds can total more than 100.
int CSmokeArray::SmokeOnBearing(float x, float y, float bearing, int /*ignored*/) const {
  int sum = 0;
  for (const auto& c : *this) {
    if (c == nullptr || c->GetTypeId() == CSmoke::kIllum) continue;
    const double ex = static_cast<double>(c->m_x) - x;
    const double ey = static_cast<double>(c->m_y) - y;
    const double distance = std::sqrt(ex * ex + ey * ey);
    // Standing at the centre, the cloud is all around.
    if (distance == 0.0) {
      sum += c->m_value;
      continue;
    }
    // Half the angle the disc covers, in radians, taken as radius over distance: radius 10 at
    // distance 100 gives 0.1. Closer than radius / pi it exceeds pi, and every bearing matches.
    const double half = c->m_radius / distance;
    // Bearings compare by their difference, so a cloud due south is found
    // from either side of the wrap at +-pi.
    double diff = std::remainder(static_cast<double>(bearing) - std::atan2(ex, ey), 2.0 * std::numbers::pi);
    // The remainder lies within -pi to pi: bearing 3.1 against a cloud at -3.1 differs by 6.2 -
    // 6.283, about -0.083, not 6.2.
    if (std::fabs(diff) <= half) sum += c->m_value;
  }
  return sum;
}

void CSmokeArray::Draw(CQorGameMap* map) {
  for (const auto& c : *this) {
    if (c) c->Draw(map);
  }
}

void CSmokeArray::CreateAllMarkers(CQorGameMap* map) {
  for (const auto& c : *this) {
    if (c) c->CreateMarker(map);
  }
}
