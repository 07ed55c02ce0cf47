// Obstacle markers: the pictures drawn for each obstacle at the view's zoom
// or taken from the marker pieces, and their drawing on the map view.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/app_services.h"
#include "common/geometry.h"
#include "display/dc.h"
#include "display/safe_dc.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/contact.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/obstacle.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"

namespace {

using qor::Round;
using qor::TruncToInt;

// Map-bitmap pixels beyond which nothing can be in view at any zoom.
constexpr int64_t kFarOff = int64_t{1} << 24;

// Margin around a drawn picture's footprint, in pixels.
constexpr int64_t kMarkerMargin = 10;

// The bevel's colours: dark for the upper left half of the rim, light for the lower right half,
// face for the area inside.
struct ColourSet {
  COLORREF dark, light, face;
};
constexpr ColourSet kRedSet{RGB(64, 0, 0), RGB(255, 196, 196), RGB(255, 0, 0)};
constexpr ColourSet kGreenSet{RGB(0, 64, 0), RGB(196, 255, 196), RGB(0, 255, 0)};
constexpr ColourSet kGreySet{RGB(64, 64, 64), RGB(196, 196, 196), RGB(128, 128, 128)};

float ZoomOf(const CQorGameMap* map) { return map != nullptr ? map->GetZoomFactor() : 1.0f; }

// Pixel sums are made in 64 bits and brought back to int only here, so that large extents or
// positions do not overflow on the way.
int SaturateInt(int64_t v) { return TruncToInt(double(v)); }

// A one-frame picture on the application's display, filled with the key
// colour. Both sides are capped at the display's widest surface, so that no
// extent from a file asks for a huge picture. Null without a display or for
// an empty size.
std::unique_ptr<CSpriteSheet> NewPicture(int64_t width, int64_t height) {
  CScreen* screen = qor::App().GetScreen();
  if (screen == nullptr || !screen->IsCreated()) return nullptr;
  // A capped picture is smaller than the rectangle asked for, so callers must take the centre and
  // size from the sheet and not from their own bounds.
  const int64_t cap = screen->GetMaxSurfaceWidth();
  width = std::min(width, cap);
  height = std::min(height, cap);
  if (width <= 0 || height <= 0) return nullptr;
  auto sheet = std::make_unique<CSpriteSheet>();
  if (!sheet->CreateFrame(screen, int(width), int(height))) return nullptr;
  sheet->Fill(kColorKeyMagenta);
  return sheet;
}

// Last step of a drawn picture: what is still magenta becomes transparent and the sprite takes
// over the sheet. The key has to be set before the move, while the pointer is still held here.
std::unique_ptr<CSprite> OwnedSprite(std::unique_ptr<CSpriteSheet> sheet) {
  sheet->SetColorKey(MatchSurfaceColor(sheet.get(), kColorKeyMagenta));
  auto sprite = std::make_unique<CSprite>();
  sprite->SetOwnedSheet(std::move(sheet));
  return sprite;
}

// A map position as a map-bitmap pixel; without an elevation map the
// position is taken as one.
void ToMapPixel(const CQorGameMap* map, float x, float y, int* px, int* py) {
  // The map is used without a null test; Draw and UpdateCraterMarker check it before they call.
  if (const CElevationMap* emp = map->GetElevationMap()) {
    emp->MapToPixel(x, y, px, py);
  } else {
    *px = TruncToInt(x);
    *py = TruncToInt(y);
  }
}

// Puts back the pen and brush a picture's context had.
class SavedTools {
 public:
  explicit SavedTools(CDC* dc) : m_dc(dc), m_pen(dc->GetCurrentPen()), m_brush(dc->GetCurrentBrush()) {}
  ~SavedTools() {
    if (m_pen != nullptr) m_dc->SelectObject(m_pen);
    if (m_brush != nullptr) m_dc->SelectObject(m_brush);
  }
  // Not copyable: a second object would put the old tools back again at a moment of its own.
  SavedTools(const SavedTools&) = delete;
  SavedTools& operator=(const SavedTools&) = delete;

 private:
  CDC* m_dc;
  CPen* m_pen;
  CBrush* m_brush;
};

// A picture's surface context for the length of a drawing step.
class PictureDC {
 public:
  // The sheet is only borrowed and must outlive this object. Its context can be null, so users
  // test get() before drawing; in that case nothing is released either.
  explicit PictureDC(CSpriteSheet* sheet) : m_sheet(sheet), m_dc(sheet->GetDC()) {}
  ~PictureDC() {
    if (m_dc != nullptr) m_sheet->ReleaseDC();
  }
  PictureDC(const PictureDC&) = delete;
  PictureDC& operator=(const PictureDC&) = delete;
  CSafeDC* get() const { return m_dc; }

 private:
  CSpriteSheet* m_sheet;
  CSafeDC* m_dc;
};

// The picture centre of a context's target.
CPoint CentreOf(const CDC* dc) {
  // Integer halves, as BuildBevelPicture takes them from the sheet, so symbol and bevel share one
  // centre: a width of 101 gives 50 in both.
  const CSize size = dc->GetTargetSize();
  return {size.cx / 2, size.cy / 2};
}

// A point u map units along the length axis and v across it, already scaled
// to pixels, as a picture offset (picture y grows downward).
struct Turn {
  // At attitude 0 the across axis points right and the length axis down. At 1600 mils s is 1 and c
  // is 0, so X is -u and Y is v: the shape has turned a quarter clockwise on the screen.
  float s, c;
  explicit Turn(int attitude) {
    const float theta = qor::MilsToRadians(float(attitude));
    s = std::sin(theta);
    c = std::cos(theta);
  }
  float X(float v, float u) const { return v * c - u * s; }
  float Y(float v, float u) const { return v * s + u * c; }
};

// The slot (0 top-left, then clockwise) of a corner with the unturned signs
// (across, along), by the quarter turn nearest the attitude.
int CornerSlot(int attitude, int across, int along) {
  // Brings the attitude into 1..6400, negative ones included: -1600 becomes 4800, and 0 becomes
  // 6400, which falls through the three ranges below and keeps the signs as they are.
  int n = attitude % 6400;
  if (n <= 0) n += 6400;
  int a = across;
  int b = along;
  // Each range reaches 800 mils to both sides of its quarter turn. At 1600 the corner (-1, -1)
  // becomes a = 1, b = -1, which is slot 1, top right, just where Turn puts it. The four corners
  // get four different slots at any attitude, so a caller's array is filled completely.
  if (n > 800 && n <= 2400) {
    a = -along;
    b = across;
  } else if (n > 2400 && n <= 4000) {
    a = -across;
    b = -along;
  } else if (n > 4000 && n <= 5600) {
    a = along;
    b = -across;
  }
  if (a < 0) return b < 0 ? 0 : 3;
  return b < 0 ? 1 : 2;
}

// The symbol pens: heavy 3 pixels, light 1 pixel.
struct SymbolPens {
  CPen heavy, light;
};
// The red palette overrides the colours the caller passes; they count only for the normal one.
SymbolPens MakeSymbolPens(bool red, COLORREF heavy, COLORREF light) {
  if (red) return {CPen(PS_SOLID, 3, RGB(128, 0, 0)), CPen(PS_SOLID, 1, RGB(255, 128, 128))};
  return {CPen(PS_SOLID, 3, heavy), CPen(PS_SOLID, 1, light)};
}

// Draws a shape twice, heavy pen first, without fill.
template <class Shape>
void DrawTwice(CDC* dc, SymbolPens& pens, Shape shape) {
  // The light line runs along the middle of the heavy one and leaves a dark edge on both sides.
  // The pens belong to the caller, so they still exist when the old tools are put back.
  SavedTools saved(dc);
  dc->SelectStockObject(NULL_BRUSH);
  dc->SelectObject(&pens.heavy);
  shape();
  dc->SelectObject(&pens.light);
  shape();
}

const char* ContactPieceName(int type) {
  switch (type) {
    case CObstacle::kMineField: return "Mine Contact Green";
    case CObstacle::kTankDitch: return "Tank Ditch Contact Green";
    case CObstacle::kRoadCrater: return "Road Crater Contact Grey";
    case CObstacle::kWire: return "Wire Contact Grey";
    case CObstacle::kChemical: return "Chem Contact Purple";
    // For a type without a piece BuildContactPicture leaves out the contacts but still makes the
    // marker.
    default: return nullptr;
  }
}

}  // namespace

// --- marker state -------------------------------------------------------------------------

void CObstacle::ResetMarker(int highlight) {
  m_marker.reset();
  m_markerValid = false;
  // Zero means "keep the highlight", not "clear it"; a caller that wants it off has to set
  // m_highlight itself. Until a build step reaches SetMarker the obstacle has no marker and Draw
  // passes over it.
  if (highlight != 0) m_highlight = highlight;
}

void CObstacle::SetMarker(std::unique_ptr<CSprite> sprite) {
  m_marker = std::move(sprite);
  // A null sprite, as from a piece that could not be made, leaves the marker invalid instead of
  // failing.
  m_markerValid = m_marker != nullptr;
}

// In the builder the obstacle's own side decides; in the game one application-wide switch decides
// for both sides alike.
bool CObstacle::UsesRedPalette() const {
  if (qor::App().IsBuilder()) return IsEnemy() != 0;
  return qor::App().State().paletteSwap;
}

// Two map units make one pixel at zoom 1. Corners are summed at double scale and halved at the
// end. With position (200, 300), width 40, length 100, attitude 0 and zoom 1, x runs 160..240 and
// y 200..400; halved and widened by the margin this gives 70..130 by 90..210. The 60 by 120
// picture leaves ample room for the bevel, which covers 20 by 50.
void CObstacle::GetMarkerRect(CRect* rect, CQorGameMap* map) const {
  const double z = ZoomOf(map);
  int64_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  // A crater's rectangle has a fixed size: zoom, width and length play no part in it.
  if (GetType() == kRoadCrater) {
    xmin = TruncToInt(double(m_x) - 20.0);
    xmax = TruncToInt(double(m_x) + 20.0);
    ymax = TruncToInt(double(m_y) + 20.0);
    ymin = TruncToInt(double(m_y) - 20.0);
  } else {
    double e1 = m_width;
    double e2 = m_length;
    // A chemical area's width is its radius, so both sides of the square become twice that value.
    if (GetType() == kChemical) e1 = e2 = 2.0 * m_width;
    const Turn turn(m_attitude);
    bool first = true;
    for (int sa : {-1, 1}) {
      for (int sb : {-1, 1}) {
        const double a = sa * e1 * z / 2.0;
        const double b = sb * e2 * z / 2.0;
        const double cx = a * turn.c - b * turn.s;
        const double cy = a * turn.s + b * turn.c;
        const int64_t X = Round(double(m_x) + 2.0 * cx);
        const int64_t Y = Round(double(m_y) + 2.0 * cy);
        // The first corner sets the bounds; starting from the zeros would stretch the rectangle to
        // the map's origin.
        xmin = first ? X : std::min(xmin, X);
        xmax = first ? X : std::max(xmax, X);
        ymin = first ? Y : std::min(ymin, Y);
        ymax = first ? Y : std::max(ymax, Y);
        first = false;
      }
    }
  }
  // Not cut at 0: a marker near the west or south edge keeps its size.
  int64_t left = Round(double(xmin) / 2.0) - kMarkerMargin;
  // The margin is added after halving, so it stays 10 pixels at any zoom.
  int64_t right = Round(double(xmax) / 2.0) + kMarkerMargin;
  int64_t bottom = Round(double(ymax) / 2.0) + kMarkerMargin;
  int64_t top = Round(double(ymin) / 2.0) - kMarkerMargin;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  *rect = {SaturateInt(left), SaturateInt(top), SaturateInt(right), SaturateInt(bottom)};
}

// --- pictures -----------------------------------------------------------------------------

void CObstacle::CreateMarkers(CQorGameMap* map, int highlight) {
  // The reset comes first because the build steps read m_highlight to choose the piece or draw the
  // outline.
  ResetMarker(highlight);
  BuildFriendlyPicture(map);
}

void CEnemyObstacle::CreateMarkers(CQorGameMap* map, int highlight) {
  ResetMarker(highlight);
  // The builder shows enemy obstacles as they are, not as they are known.
  if (qor::App().IsBuilder()) {
    BuildFriendlyPicture(map);
  } else {
    // In the game the player sees only the contacts made and the lanes, not the obstacle's
    // outline.
    BuildContactPicture(map, GetType(), true);
  }
}

void CChem::CreateMarkers(CQorGameMap* map, int highlight) {
  ResetMarker(highlight);
  BuildDisc(map);
}

void CEnemyChem::CreateMarkers(CQorGameMap* map, int highlight) {
  ResetMarker(highlight);
  if (qor::App().IsBuilder()) {
    BuildDisc(map);
  } else {
    // The type is given outright and lanes are switched off, so only the contact pieces appear.
    BuildContactPicture(map, kChemical, false);
  }
}

void CObstacle::BuildFriendlyPicture(CQorGameMap* map) {
  if (m_type == kRoadCrater) {
    BuildCraterPicture();
  } else {
    BuildBevelPicture(map);
  }
}

void CObstacle::BuildCraterPicture() {
  const CPieceArray* pieces = qor::GetMarkerPieces();
  if (pieces == nullptr) return;
  // Picks only between the unfired pieces; fired and red ones are put in by UpdateCraterMarker
  // when the crater is drawn.
  SetMarker(qor::MakeCellSprite(*pieces,
                                m_highlight != 0 ? "Road Crater Unfired Blue" : "Road Crater Unfired Grey"));
}

void CObstacle::BuildBevelPicture(CQorGameMap* map) {
  if (map == nullptr) return;
  const float z = map->GetZoomFactor();
  CRect bounds;
  GetMarkerRect(&bounds, map);
  // The sides are subtracted in 64 bits, since the bounds may lie at the ends of the int range.
  auto sheet = NewPicture(int64_t{bounds.right} - bounds.left, int64_t{bounds.bottom} - bounds.top);
  if (!sheet) return;
  const int cx = sheet->GetWidth() / 2;
  const int cy = sheet->GetHeight() / 2;
  // Keeps the rim from growing with the zoom. A side's rim is inset * z / 4 pixels: at zoom 2 the
  // inset is 6 and at zoom 4 it is 3, giving 3 pixels both times. At zoom 1 and below the inset
  // stays 6 units and the rim shrinks with the picture, 1.5 pixels at zoom 1.
  const float inset = z > 1.0f ? 6.0f / (z / 2.0f) : 6.0f;
  const Turn turn(m_attitude);
  // Turns an offset in map units from the obstacle's centre into a picture pixel, at half the zoom
  // per unit: 20 units across at zoom 2 and attitude 0 land 20 pixels right of the centre.
  auto place = [&](float across, float along) {
    const float v = across * z / 2.0f;
    const float u = along * z / 2.0f;
    return CPoint{SaturateInt(int64_t{cx} + Round(turn.X(v, u))),
                  SaturateInt(int64_t{cy} + Round(turn.Y(v, u)))};
  };
  std::array<CPoint, 4> outer;
  std::array<CPoint, 4> inner;
  for (int sa : {-1, 1}) {
    for (int sb : {-1, 1}) {
      // Corners are stored by where they appear on the screen, so the shading below keeps its dark
      // side at the upper left however the obstacle is turned.
      const auto slot = size_t(CornerSlot(m_attitude, sa, sb));
      outer[slot] = place(float(sa) * float(m_width) / 2.0f, float(sb) * float(m_length) / 2.0f);
      inner[slot] =
          place(float(sa) * (float(m_width) - inset) / 2.0f, float(sb) * (float(m_length) - inset) / 2.0f);
    }
  }

  const bool red = UsesRedPalette();
  const ColourSet& colours = red ? kRedSet : m_type == kWire ? kGreySet : kGreenSet;
  {
    PictureDC picture(sheet.get());
    CDC* dc = picture.get();
    // Without a context the sheet is dropped and the obstacle stays without a marker.
    if (dc == nullptr) return;
    {
      SavedTools saved(dc);
      auto fill = [&](std::vector<CPoint> points, COLORREF colour) {
        CBrush brush(colour);
        CPen pen(PS_SOLID, 1, colour);
        dc->SelectObject(&brush);
        dc->SelectObject(&pen);
        dc->Polygon(points);
      };
      // The two triangles meet on the diagonal from top right to bottom left and fill the whole
      // outline. The face must come last: it covers their middle and leaves only the rim showing.
      fill({outer[3], outer[0], outer[1]}, colours.dark);
      fill({outer[1], outer[2], outer[3]}, colours.light);
      fill({inner[0], inner[1], inner[2], inner[3]}, colours.face);
    }
    switch (m_type) {
      case kMineField: DrawMineSymbol(dc, map); break;
      case kTankDitch: DrawTankDitchSymbol(dc, map); break;
      case kWire: DrawWireSymbol(dc, map); break;
      default: break;
    }
    // Lanes go over the face and the symbol, otherwise these would hide them.
    for (const auto& lane : *m_breaches) {
      if (lane != nullptr) lane->DrawInPicture(dc, sheet->GetWidth(), sheet->GetHeight(), m_x, m_y, z);
    }
    if (m_highlight != 0 && map->GetPen(CQorGameMap::kPenHeavyNavy) != nullptr) {
      SavedTools saved(dc);
      dc->SelectStockObject(NULL_BRUSH);
      dc->SelectObject(map->GetPen(CQorGameMap::kPenHeavyNavy));
      // The first corner is repeated to close the line. The outline comes last so that nothing
      // covers it.
      dc->Polyline({outer[0], outer[1], outer[2], outer[3], outer[0]});
    }
  }
  SetMarker(OwnedSprite(std::move(sheet)));
}

// Starts from an empty, fully transparent picture centred on the obstacle. With no contacts and no
// lanes the marker is still valid, it just shows nothing.
void CObstacle::BuildContactPicture(CQorGameMap* map, int type, bool lanes) {
  if (map == nullptr) return;
  const float z = map->GetZoomFactor();
  CRect bounds;
  GetMarkerRect(&bounds, map);
  auto sheet = NewPicture(int64_t{bounds.right} - bounds.left, int64_t{bounds.bottom} - bounds.top);
  if (!sheet) return;
  const int w = sheet->GetWidth();
  const int h = sheet->GetHeight();
  const CPieceArray* pieces = qor::GetMarkerPieces();
  const char* pieceName = ContactPieceName(type);
  const CContactArray* contacts = GetContacts();
  if (pieces != nullptr && pieceName != nullptr && contacts != nullptr) {
    for (const auto& contact : *contacts) {
      if (contact == nullptr) continue;
      std::unique_ptr<CSprite> sprite = qor::MakeCellSprite(*pieces, pieceName);
      // The piece name is the same for all contacts, so if one sprite cannot be made the rest are
      // not tried.
      if (!sprite) break;
      const int fw = sprite->GetSheet()->GetCellWidth();
      const int fh = sprite->GetSheet()->GetCellHeight();
      const int64_t px = int64_t{Round(double(z) * (double(contact->m_x) - m_x) / 2.0)} + w / 2 - fw / 2;
      // The y difference is reversed because map y grows northward and picture y downward. For an
      // obstacle at (200, 300), a contact at (220, 310), zoom 1, a 60 by 120 picture and a 16 by
      // 16 piece, px is 10 + 30 - 8 = 32 and py is -5 + 60 - 8 = 47.
      const int64_t py = int64_t{Round((double(m_y) - contact->m_y) * z / 2.0)} + h / 2 - fh / 2;
      // A contact whose piece falls wholly outside the picture adds nothing.
      if (px <= -fw || px >= w || py <= -fh || py >= h) continue;
      sprite->m_x = int(px);
      sprite->m_y = int(py);
      sprite->DrawOnto(sheet.get());
    }
  }
  if (lanes && !m_breaches->IsEmpty()) {
    // The context is taken only after the contact sprites have been drawn onto the sheet. If there
    // is none, the marker is kept without its lanes.
    PictureDC picture(sheet.get());
    if (picture.get() != nullptr) {
      for (const auto& lane : *m_breaches) {
        if (lane != nullptr) lane->DrawInPicture(picture.get(), w, h, m_x, m_y, z);
      }
    }
  }
  SetMarker(OwnedSprite(std::move(sheet)));
}

void CObstacle::BuildDisc(CQorGameMap* map) {
  const CPieceArray* pieces = qor::GetMarkerPieces();
  if (pieces == nullptr) return;
  CPiece* piece = pieces->GetPiece(pieces->FindPiece("Chem Purple"));
  CSpriteSheet* art = piece != nullptr ? piece->GetSheet() : nullptr;
  if (art == nullptr) return;
  // The disc's diameter in pixels. The width is a radius in map units and a pixel is two units at
  // zoom 1, so 60 at zoom 2 gives 2 * 60 * 2 / 2 = 120.
  const int64_t d = Round(double(m_width) * ZoomOf(map));
  auto sheet = NewPicture(d, d);
  if (!sheet) return;
  const int w = sheet->GetWidth();
  const int h = sheet->GetHeight();
  // The art belongs to the piece and is shared, so its source rectangle is set afresh here, cut to
  // whichever is smaller, the picture or the art.
  art->m_srcRect = CRect{0, 0, std::min(w, art->GetWidth()), std::min(h, art->GetHeight())};
  art->BltFastAt(0, 0, sheet.get());

  // A black disc on a key-coloured mask, keyed on black: the corners of the
  // mask, outside the disc, turn the picture's corners transparent.
  CSpriteSheet mask;
  if (!mask.CreateFrame(sheet->GetScreen(), w, h)) return;
  mask.Fill(kColorKeyMagenta);
  {
    PictureDC picture(&mask);
    if (CDC* dc = picture.get()) {
      SavedTools saved(dc);
      dc->SelectStockObject(BLACK_BRUSH);
      // The rim needs a black pen too; in another colour it would not match the mask's key and
      // would be copied onto the picture as a ring.
      CPen black(PS_SOLID, 1, RGB(0, 0, 0));
      dc->SelectObject(&black);
      dc->Ellipse(0, 0, w, h);
    }
  }
  mask.SetColorKey(MatchSurfaceColor(&mask, RGB(0, 0, 0)));
  mask.m_srcRect = CRect{0, 0, w, h};
  mask.BltFastKeyedAt(0, 0, sheet.get());
  SetMarker(OwnedSprite(std::move(sheet)));
}

// --- symbols -------------------------------------------------------------------------------

void CObstacle::DrawMineSymbol(CDC* dc, CQorGameMap* map) const {
  const double z = ZoomOf(map);
  const CPoint centre = CentreOf(dc);
  const Turn turn(m_attitude);
  // Three circles along the length axis. With length 100 and zoom 1, s is 10 and r is 5, the
  // centres lie at -15, 0 and 15 pixels, and the circles reach 20 of the 25 pixels to the
  // obstacle's end.
  const double s = 0.1 * m_length * z;
  const double r = Round(s / 2.0);
  SymbolPens pens = MakeSymbolPens(UsesRedPalette(), RGB(0, 128, 0), RGB(128, 255, 128));
  for (double u : {-3.0 * s, 0.0, 3.0 * s}) {
    const double cx = centre.x + turn.X(0.0f, float(u / 2.0));
    const double cy = centre.y + turn.Y(0.0f, float(u / 2.0));
    DrawTwice(dc, pens, [&] {
      dc->Ellipse(TruncToInt(cx - r), TruncToInt(cy - r), TruncToInt(cx + r), TruncToInt(cy + r));
    });
  }
}

void CObstacle::DrawWireSymbol(CDC* dc, CQorGameMap* map) const {
  const double z = ZoomOf(map);
  const CPoint centre = CentreOf(dc);
  const Turn turn(m_attitude);
  // Seven circles of diameter s, set half a diameter apart so that they overlap like a coil. With
  // length 160 and zoom 1, s is 20, the centres run from -30 to 30 in steps of 10, and the outer
  // circles just touch the ends at 40 pixels.
  const double s = m_length * z / 8.0;
  SymbolPens pens = MakeSymbolPens(UsesRedPalette(), RGB(64, 64, 64), RGB(196, 196, 196));
  for (int k = 1; k <= 7; ++k) {
    const double along = (-m_length * z / 2.0 + k * s) / 2.0;
    const double cx = centre.x + turn.X(0.0f, float(along));
    const double cy = centre.y + turn.Y(0.0f, float(along));
    DrawTwice(dc, pens, [&] {
      dc->Ellipse(Round(cx - s / 2.0), Round(cy - s / 2.0), Round(cx + s / 2.0), Round(cy + s / 2.0));
    });
  }
}

void CObstacle::DrawTankDitchSymbol(CDC* dc, CQorGameMap* map) const {
  const double z = ZoomOf(map);
  const CPoint centre = CentreOf(dc);
  const Turn turn(m_attitude);
  // An eighth of the width, so 2a is the distance from centre to edge in pixels. The strokes run
  // from each edge halfway inward: width 80 at zoom 1 gives -20 to -10 and 10 to 20, with the
  // middle left open.
  const double a = m_width * z / 8.0;
  SymbolPens pens = MakeSymbolPens(UsesRedPalette(), RGB(0, 128, 0), RGB(128, 255, 128));
  for (int k : {1, 5, 9, 13}) {
    // Four rows at equal steps of a tenth of the length: length 240 at zoom 1 puts them at 34, 10,
    // -14 and -38 pixels, within the 60 to each end.
    const double u = m_length * z * (1.0 / 6.0 - k / 40.0);
    CPoint p[4];
    int i = 0;
    for (double v : {-2.0 * a, -a, a, 2.0 * a}) {
      p[i++] = {SaturateInt(int64_t{centre.x} + TruncToInt(turn.X(float(v), float(u)))),
                SaturateInt(int64_t{centre.y} + TruncToInt(turn.Y(float(v), float(u))))};
    }
    DrawTwice(dc, pens, [&] {
      dc->MoveTo(p[0]);
      dc->LineTo(p[1]);
      dc->MoveTo(p[2]);
      dc->LineTo(p[3]);
    });
  }
}

// --- drawing on the view -------------------------------------------------------------------

int CObstacle::UpdateCraterMarker(CQorGameMap* map) {
  // Runs at each drawing of a crater, so a change of fired state, highlight or palette shows
  // without CreateMarkers. Gives 0 when no piece or sprite is to be had, and then leaves the
  // present marker in place.
  const CPieceArray* pieces = qor::GetMarkerPieces();
  if (pieces == nullptr || map == nullptr) return 0;
  const bool red = UsesRedPalette();
  const char* name = nullptr;
  // The highlight goes before the palette: a selected crater is blue on either side.
  if (m_highlight != 0) {
    name = m_fired ? "Road Crater Fired Blue" : "Road Crater Unfired Blue";
  } else if (red) {
    name = m_fired ? "Road Crater Fired Red" : "Road Crater Unfired Red";
  } else {
    name = m_fired ? "Road Crater Fired Grey" : "Road Crater Unfired Grey";
  }
  int cell = 0;
  CPiece* piece = pieces->GetPiece(pieces->FindPieceInLists(name, &cell));
  if (piece == nullptr || piece->GetSheet() == nullptr) return 0;
  // A new sprite is made only when the sheet or the cell differs, so a crater whose state has not
  // changed costs just the lookup.
  if (!m_marker || m_marker->GetSheet() != piece->GetSheet() || m_marker->m_frame != cell) {
    std::unique_ptr<CSprite> sprite = qor::MakePieceSprite(piece, cell);
    if (!sprite) return 0;
    SetMarker(std::move(sprite));
  }
  // Only a fired crater gets the ring drawn below.
  if (!m_fired) return 1;

  int px1, py1, px2, py2, left, top, right, bottom;
  // The north-west and south-east corners of a square of 10 map units around the crater. The
  // larger y is the top, since map y grows northward.
  ToMapPixel(map, m_x - 5.0f, m_y + 5.0f, &px1, &py1);
  ToMapPixel(map, m_x + 5.0f, m_y - 5.0f, &px2, &py2);
  map->MapPixelToView(px1, py1, &left, &top);
  map->MapPixelToView(px2, py2, &right, &bottom);
  CScreen* screen = qor::App().GetScreen();
  // An unseen ring is left out before the back buffer's context is asked for; the marker itself is
  // up to date, hence 1.
  if (screen == nullptr || !screen->IsRectOnScreen(left, top, right, bottom)) return 1;
  CDC* dc = map->GetBackBufferDC();
  if (dc == nullptr) return 1;
  {
    // This block must end before the context is released, because its end puts the old pen and
    // brush back into it.
    SavedTools saved(dc);
    dc->SelectStockObject(NULL_BRUSH);
    dc->SelectObject(map->GetPen(red ? CQorGameMap::kPenHeavyRed : CQorGameMap::kPenHeavyBlack));
    dc->Ellipse(left, top, right, bottom);
    dc->SelectObject(map->GetPen(red ? CQorGameMap::kPenLightRed : CQorGameMap::kPenLightGrey));
    dc->Ellipse(left, top, right, bottom);
  }
  map->ReleaseBackBufferDC(dc);
  return 1;
}

void CObstacle::Draw(CQorGameMap* map) {
  if (!m_markerValid || !m_marker || map == nullptr) return;
  // The builder shows the blown state of every crater, the game of its own.
  if (m_type == kRoadCrater && (IsEnemy() == 0 || qor::App().IsBuilder())) UpdateCraterMarker(map);
  // Tested again because the crater step may have replaced the marker.
  if (!m_markerValid || !m_marker) return;
  int px = 0;
  int py = 0;
  ToMapPixel(map, m_x, m_y, &px, &py);
  // A position far off the map (a damaged file) is never in view.
  if (std::abs(int64_t{px}) > kFarOff || std::abs(int64_t{py}) > kFarOff) return;
  m_marker->PlaceAtMapPoint(&px, &py, map->GetTileMap());
  // The far edges are summed in 64 bits, so a large position plus the scaled size cannot overflow
  // and pass as visible.
  const int64_t right = int64_t{m_marker->m_x} + m_marker->GetScaledWidth();
  const int64_t bottom = int64_t{m_marker->m_y} + m_marker->GetScaledHeight();
  if (right <= 0 || bottom <= 0 || m_marker->m_x >= map->GetViewWidth() ||
      m_marker->m_y >= map->GetViewHeight()) {
    return;
  }
  // Only a marker in view is rebuilt after its surface was lost. Passing the present highlight
  // keeps a selected obstacle selected.
  if (m_marker->GetSheet() != nullptr && m_marker->GetSheet()->IsLost()) CreateMarkers(map, m_highlight);
  CScreen* screen = qor::App().GetScreen();
  // The marker is tested once more, as the rebuild above resets it first and may end without a new
  // one. Drawn here, it lies over a fired crater's ring.
  if (screen == nullptr || screen->GetBackBuffer() == nullptr || !m_marker) return;
  m_marker->Draw(screen->GetBackBuffer());
}
