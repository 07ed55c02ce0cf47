// The pictures and sounds the demo's data folder holds, drawn and
// synthesised here: the game's marker sheets and pieces, its interface
// pictures, the equipment's silhouettes, symbols and effects, and short
// sounds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "common/random.h"
#include "display/bitmap_image.h"
#include "display/dc.h"
#include "display/dib.h"
#include "display/gdi_objects.h"
#include "display/gdi_types.h"
#include "model/equipment/marker_set.h"
#include "tools/mapgen/demo_internal.h"

namespace qor::mapgen {

namespace {

// Draws the demo's bitmaps from simple shapes and computes its sounds sample by sample, then
// stores them in the data folder. A Canvas holds one bitmap with its drawing context: callers set
// a style, draw, and call Write, which saves the picture and lists it in the DemoFiles. Most
// sheets are grids of square cells of this size, filled row by row, and marker shapes and colours
// are chosen by words found in the frame's name. WriteGamePictures and WriteEquipmentPictures run
// through their sets and stop at the first failure, leaving the files already written in place.
constexpr int kCell = 32;

// A picture being drawn through the drawing layer, magenta where nothing
// is drawn (the key colour of sprites).
class Canvas {
 public:
  // Fills the image before the bitmap adopts it, then selects the bitmap so that drawing lands in
  // it. The bitmap selected before is kept for the destructor.
  Canvas(int width, int height, COLORREF background = kColorKeyMagenta) {
    auto image = std::make_unique<BitmapImage>(width, height);
    image->Fill(PixelOf(background));
    m_bitmap.Adopt(std::move(image));
    m_dc.CreateCompatibleDC(nullptr);
    m_old = m_dc.SelectObject(&m_bitmap);
  }
  // Puts the earlier bitmap back while both objects still exist. Members go in reverse order of
  // declaration, so m_dc is destroyed before m_bitmap.
  ~Canvas() { m_dc.SelectObject(m_old); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  CDC& Dc() { return m_dc; }
  // Outline in `pen` (width) and fill in `fill`; -1 for none.
  void Style(long pen, int width, long fill) {
    // The pen and brush are members because they must outlive this call: they stay selected, and
    // the style holds for all drawing until the next call. The arguments are signed so that -1 can
    // mean none, which no RGB value equals.
    m_pen = std::make_unique<CPen>();
    if (pen < 0) {
      m_pen->CreateStockObject(NULL_PEN);
    } else {
      m_pen->CreatePen(PS_SOLID, width, COLORREF(pen));
    }
    m_brush = std::make_unique<CBrush>();
    if (fill < 0) {
      m_brush->CreateStockObject(NULL_BRUSH);
    } else {
      m_brush->CreateSolidBrush(COLORREF(fill));
    }
    m_dc.SelectObject(m_pen.get());
    m_dc.SelectObject(m_brush.get());
  }
  void Polygon(const std::vector<CPoint>& points) { m_dc.Polygon(points.data(), int(points.size())); }
  bool Write(const std::string& name, DemoFiles* files, std::string* error) {
    const auto path = App().GetFolders().Data() / name;
    // Saves what the context has drawn as a 24-bit bitmap; the name is listed only once that has
    // worked.
    if (!CDib(&m_dc, 24, false).WritePath(path.string())) {
      if (error) *error = "cannot write " + path.string();
      return false;
    }
    files->Add(name);
    return true;
  }

 private:
  CBitmap m_bitmap;
  CDC m_dc;
  CBitmap* m_old = nullptr;
  std::unique_ptr<CPen> m_pen;
  std::unique_ptr<CBrush> m_brush;
};

// The colour a marker's name ends in.
COLORREF NamedColour(const std::string& name, COLORREF fallback) {
  struct Word {
    const char* word;
    COLORREF colour;
  };
  // The first word found anywhere in the name wins, so the order matters: "Light Blue" has to
  // stand before "Blue" and "Light Yellow" before "Yellow", or the light shades would never be
  // chosen. The match is case-sensitive.
  static const Word kWords[] = {{"Light Blue", RGB(120, 200, 255)},
                                {"Light Yellow", RGB(255, 255, 160)},
                                {"Green", RGB(0, 170, 0)},
                                {"Blue", RGB(0, 80, 255)},
                                {"Red", RGB(220, 0, 0)},
                                {"Grey", RGB(128, 128, 128)},
                                {"Yellow", RGB(240, 220, 0)},
                                {"Orange", RGB(255, 140, 0)},
                                {"Purple", RGB(160, 50, 200)},
                                {"Black", RGB(0, 0, 0)}};
  for (const Word& w : kWords) {
    if (name.find(w.word) != std::string::npos) return w.colour;
  }
  return fallback;
}

bool Contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// One marker frame at (x, y): a shape told by the name, in its colour.
void DrawMarker(Canvas& c, int x, int y, const std::string& name) {
  // The tests below run from top to bottom and the first match decides the shape: a name holding
  // both "Hole" and "Circle" becomes an open box, not a disk.
  const COLORREF colour = NamedColour(name, RGB(60, 60, 60));
  const int m = kCell / 2;
  if (Contains(name, "Stop") || Contains(name, "Hole")) {
    c.Style(colour, 2, -1);
    c.Dc().Rectangle(x + 8, y + 8, x + kCell - 8, y + kCell - 8);
  } else if (Contains(name, "Go Node") || Contains(name, "Disk") || Contains(name, "Circle")) {
    c.Style(colour, 1, colour);
    c.Dc().Ellipse(x + 10, y + 10, x + kCell - 10, y + kCell - 10);
  } else if (Contains(name, "Destroyed")) {
    c.Style(colour, 3, -1);
    c.Dc().MoveTo(x + 6, y + 6);
    c.Dc().LineTo(x + kCell - 6, y + kCell - 6);
    c.Dc().MoveTo(x + kCell - 6, y + 6);
    c.Dc().LineTo(x + 6, y + kCell - 6);
  } else if (Contains(name, "Formation")) {
    // Three dots 8 pixels apart, the middle one 5 pixels higher, which makes a wedge.
    c.Style(colour, 1, colour);
    for (int k = 0; k < 3; ++k)
      c.Dc().Ellipse(x + 6 + 8 * k, y + 12 + (k == 1 ? -5 : 0), x + 11 + 8 * k, y + 17 + (k == 1 ? -5 : 0));
  } else if (Contains(name, "Crater") || Contains(name, "Contact") || Contains(name, "Mines")) {
    c.Style(colour, 2, -1);
    c.Polygon({{x + m, y + 6}, {x + kCell - 6, y + kCell - 8}, {x + 6, y + kCell - 8}});
  } else if (Contains(name, "Locked")) {
    c.Style(colour, 2, -1);
    c.Dc().Rectangle(x + 10, y + 14, x + kCell - 10, y + kCell - 6);
    // The shackle overlaps the lock's body by 4 pixels; neither is filled, so both outlines show.
    c.Dc().Ellipse(x + 12, y + 6, x + kCell - 12, y + 18);
  } else {
    // Order and state icons: a diamond.
    c.Style(colour, 1, colour);
    c.Polygon({{x + m, y + 7}, {x + kCell - 7, y + m}, {x + m, y + kCell - 7}, {x + 7, y + m}});
  }
}

// An echelon frame: the side's box with the echelon's marks over it; the
// inside stays magenta so the symbol shows through.
void DrawEchelonFrame(Canvas& c, int x, int y, const std::string& name) {
  // Blue is the default and each later match overrides the earlier ones. "Enemy" alone gives red,
  // "Neutral" alone green and both together orange; a colour word beats all of these.
  COLORREF colour = RGB(0, 90, 255);
  if (Contains(name, "Enemy")) colour = RGB(230, 0, 0);
  if (Contains(name, "Neutral")) colour = Contains(name, "Enemy") ? RGB(255, 140, 0) : RGB(0, 170, 0);
  if (Contains(name, "Purple")) colour = RGB(160, 50, 200);
  if (Contains(name, "Yellow")) colour = RGB(240, 220, 0);
  if (Contains(name, "Grey")) colour = RGB(128, 128, 128);
  c.Style(colour, 2, -1);
  // The box starts 9 pixels down to leave a strip for the echelon marks. Its inside matches the
  // white ground of the unit symbols, which begins one pixel further in.
  c.Dc().Rectangle(x + 3, y + 9, x + kCell - 3, y + kCell - 3);
  int marks = 0;
  if (Contains(name, "Platoon")) marks = 3;
  if (Contains(name, "Company")) marks = 1;
  if (Contains(name, "Battalion")) marks = 2;
  c.Style(colour, 1, colour);
  for (int k = 0; k < marks; ++k) {
    // Centres the marks over the box, 5 pixels apart. Three marks sit at -5, 0 and 5 from the
    // middle; two sit at -2 and 3, the extra 2 making up for the halved count being rounded down.
    const int mx = x + kCell / 2 + (k - (marks - 1) / 2) * 5 - ((marks % 2) ? 0 : 2);
    if (Contains(name, "Platoon")) {
      c.Dc().Ellipse(mx - 2, y + 2, mx + 2, y + 6);
    } else {
      c.Dc().Rectangle(mx - 1, y + 1, mx + 1, y + 7);
    }
  }
  if (Contains(name, "Destroyed")) {
    c.Dc().MoveTo(x + 3, y + 9);
    c.Dc().LineTo(x + kCell - 3, y + kCell - 3);
  }
}

// Lays the frames out five to a row, in the order of the list, so a frame's index gives its cell.
bool WriteSheet(const MarkerSheetSpec& sheet, DemoFiles* files, std::string* error) {
  const std::vector<std::string>& frames = *sheet.frames;
  const int n = int(frames.size());
  // A short list narrows the sheet: 3 frames make 3 columns and 1 row, while 12 make 5 columns and
  // 3 rows.
  const int columns = std::min(n, 5), rows = (n + 4) / 5;
  Canvas c(columns * kCell, rows * kCell);
  for (int i = 0; i < n; ++i) {
    const int x = (i % 5) * kCell, y = (i / 5) * kCell;
    if (std::string(sheet.name) == "Nato Markers") {
      DrawEchelonFrame(c, x, y, frames[size_t(i)]);
    } else {
      DrawMarker(c, x, y, frames[size_t(i)]);
    }
  }
  return c.Write(sheet.file, files, error);
}

// A plain piece of rows x columns frames: a ring, an arrow or a blob turning
// or growing from frame to frame.
bool WritePiece(const char* file, const std::string& name, int rows, int columns, DemoFiles* files,
                std::string* error) {
  Canvas c(columns * kCell, rows * kCell);
  const COLORREF colour = NamedColour(name, RGB(0, 170, 0));
  const int frames = rows * columns;
  for (int f = 0; f < frames; ++f) {
    const int x = (f % columns) * kCell, y = (f / columns) * kCell;
    // One full turn is shared out over all the frames, across rows: with 36 frames each step is 10
    // degrees.
    const float a = float(f) * 6.2831853f / float(frames);
    const int cx = x + kCell / 2, cy = y + kCell / 2;
    if (Contains(name, "Arrow")) {
      c.Style(colour, 2, -1);
      // Screen y grows downwards, so the cosine is subtracted: frame 0 points up and later ones
      // turn clockwise. With 8 frames, frame 2 puts the tip 12 pixels to the right.
      const int tx = cx + int(12.0f * std::sin(a)), ty = cy - int(12.0f * std::cos(a));
      c.Dc().MoveTo(cx, cy);
      c.Dc().LineTo(tx, ty);
      c.Dc().Ellipse(tx - 2, ty - 2, tx + 2, ty + 2);
    } else if (Contains(name, "Smoke") || Contains(name, "Illum") || Contains(name, "Chem")) {
      // The angle plays no part here, so all frames of such a piece are alike.
      c.Style(colour, 1, colour);
      c.Dc().Ellipse(x + 4, y + 4, x + kCell - 4, y + kCell - 4);
    } else if (Contains(name, "Unknown")) {
      c.Style(colour, 2, -1);
      c.Polygon({{cx, y + 4}, {x + kCell - 4, cy}, {cx, y + kCell - 4}, {x + 4, cy}});
      c.Dc().MoveTo(cx, cy);
      c.Dc().LineTo(cx + int(10.0f * std::sin(a)), cy - int(10.0f * std::cos(a)));
    } else {
      // Rings growing with the frame (suppression, MOPP, holes).
      c.Style(colour, 2, -1);
      // The ring grows along a row and starts again on the next: with 4 columns the radii are 4,
      // 7, 10 and 13. It stays below 16, half a cell, and so inside its frame.
      const int r = 4 + (f % std::max(columns, 1)) * 12 / std::max(columns, 1);
      c.Dc().Ellipse(cx - r, cy - r, cx + r, cy + r);
    }
  }
  return c.Write(file, files, error);
}

// Puts the lowest byte first whatever the machine's own byte order: 11025 in 4 bytes becomes 11 2B
// 00 00 in hexadecimal. `bytes` may be at most 4, as a shift by 32 bits is undefined.
void WriteLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

// Writes the marker sheets and pieces listed by the marker set, then the interface pictures and
// two interface sounds.
bool WriteGamePictures(DemoFiles* files, std::string* error) {
  for (const MarkerSheetSpec& sheet : MarkerSheets()) {
    if (!WriteSheet(sheet, files, error)) return false;
  }
  for (const MarkerPieceSpec& p : MarkerSinglePieces()) {
    if (!WritePiece(p.file, p.name, p.rows, p.columns, files, error)) return false;
  }

  // The interface pictures the settings name by default: a title, the four
  // toolbars (one 16 x 15 image per button) and seven illumination icons.
  {
    Canvas title(400, 100, RGB(0, 0, 0));
    title.Style(RGB(200, 170, 60), 3, RGB(40, 60, 40));
    title.Dc().Rectangle(10, 10, 390, 90);
    title.Style(RGB(200, 170, 60), 2, -1);
    // A stylised crest: a chevron over two crossed lines.
    title.Dc().MoveTo(40, 75);
    title.Dc().LineTo(70, 25);
    title.Dc().LineTo(100, 75);
    title.Dc().MoveTo(130, 30);
    title.Dc().LineTo(370, 70);
    title.Dc().MoveTo(130, 70);
    title.Dc().LineTo(370, 30);
    if (!title.Write("admin_mod_title.bmp", files, error)) return false;
  }
  struct Bar {
    const char* file;
    int buttons;
  };
  static const Bar kBars[] = {{"admin_mod_toolbar_base.bmp", 26},
                              {"admin_mod_toolbar_path.bmp", 31},
                              {"admin_mod_toolbar_fm.bmp", 28},
                              {"admin_mod_toolbar_orders.bmp", 34}};
  for (const Bar& bar : kBars) {
    Canvas c(bar.buttons * 16, 15, RGB(192, 192, 192));
    for (int b = 0; b < bar.buttons; ++b) {
      // The multipliers only spread the colours, so that neighbouring buttons differ; button 3
      // gets (1, 183, 191). The shape cycles through disc, box and triangle.
      const COLORREF colour = RGB((b * 67) % 200, (b * 41 + 60) % 200, (b * 97 + 120) % 220);
      c.Style(RGB(0, 0, 0), 1, colour);
      if (b % 3 == 0) {
        c.Dc().Ellipse(b * 16 + 3, 2, b * 16 + 13, 12);
      } else if (b % 3 == 1) {
        c.Dc().Rectangle(b * 16 + 3, 3, b * 16 + 13, 12);
      } else {
        c.Polygon({{b * 16 + 8, 2}, {b * 16 + 14, 12}, {b * 16 + 2, 12}});
      }
    }
    if (!c.Write(bar.file, files, error)) return false;
  }
  {
    // Day, twilight, then night ever darker.
    Canvas c(7 * 16, 16, RGB(192, 192, 192));
    for (int i = 0; i < 7; ++i) {
      // The brightness is 255 for day and 200 for twilight, then drops from 150 to 70 in steps of
      // 20 over the five night icons.
      const int v = i == 0 ? 255 : i == 1 ? 200 : 150 - 20 * (i - 2);
      c.Style(RGB(0, 0, 0), 1, RGB(v, v, i == 0 ? 0 : v / 2));
      c.Dc().Ellipse(i * 16 + 2, 2, i * 16 + 14, 14);
    }
    if (!c.Write("admin_mod_illumination_icons.bmp", files, error)) return false;
  }
  // The `&&` skips the second sound when the first fails, so `error` keeps the first message.
  return WriteSound("pick.wav", 3, 1, files, error) && WriteSound("notify.wav", 4, 2, files, error);
}

// Looks the name up by kind and gives an empty string for a kind out of range. The table has 14
// entries, so kDemoVehicleCount must not exceed that. The text is static and need not be freed.
const char* DemoVehicleName(int kind) {
  static const char* kNames[] = {"Tank",      "Carrier",    "Rifle Team",  "Scout",   "Howitzer",
                                 "Towed Gun", "Mortar",     "Mine Plough", "Sapper",  "Mine Layer",
                                 "Air Guard", "Radar Post", "Helicopter",  "Observer"};
  return kind >= 0 && kind < kDemoVehicleCount ? kNames[kind] : "";
}

// Runs parallel to DemoVehicleName, kind by kind. Three kinds share "Engineer", so a symbol name
// does not lead back to one kind.
const char* DemoSymbolName(int kind) {
  static const char* kNames[] = {"Armor",       "Mechanized", "Infantry", "Cavalry",          "SP Artillery",
                                 "Artillery",   "Mortar",     "Engineer", "Engineer",         "Engineer",
                                 "Air Defence", "Radar",      "Aviation", "Fire Support Team"};
  return kind >= 0 && kind < kDemoVehicleCount ? kNames[kind] : "";
}

bool WriteEquipmentPictures(const std::string& base, DemoFiles* files, std::string* error) {
  // Silhouettes by heading: 36 frames, one every 10 degrees, north first.
  for (int kind = 0; kind < kDemoVehicleCount; ++kind) {
    Canvas c(6 * kCell, 6 * kCell);
    // Length and width are half sizes measured from the cell's middle: the usual 12 and 7 make a
    // body of 24 x 14 pixels, the rifle team's 6 and 6 a square.
    const float length = kind == kDemoRifleTeam ? 6.0f : kind == kDemoHelicopter ? 14.0f : 12.0f;
    const float width = kind == kDemoRifleTeam ? 6.0f : kind == kDemoTowedGun ? 5.0f : 7.0f;
    for (int f = 0; f < 36; ++f) {
      const float a = float(f) * 6.2831853f / 36.0f;
      const float s = std::sin(a), co = std::cos(a);
      const int cx = (f % 6) * kCell + kCell / 2, cy = (f / 6) * kCell + kCell / 2;
      // Turns a point given along and to the right of the heading into picture coordinates. In
      // frame 9, heading east, 12 along lands 12 pixels right of the middle and 7 across lands 7
      // pixels below it.
      auto at = [&](float along, float across) {
        return CPoint{cx + int(std::lround(along * s + across * co)),
                      cy - int(std::lround(along * co - across * s))};
      };
      c.Style(RGB(20, 20, 20), 1, RGB(70, 80, 60));
      c.Polygon({at(length, -width), at(length, width), at(-length, width), at(-length, -width)});
      // A gun or a mast along the heading.
      c.Style(RGB(20, 20, 20), 2, -1);
      const CPoint root = at(0, 0), tip = at(kind == kDemoTank ? length + 8.0f : length + 2.0f, 0);
      c.Dc().MoveTo(root.x, root.y);
      c.Dc().LineTo(tip.x, tip.y);
    }
    if (!c.Write(VehiclePieceFile(base, kind), files, error)) return false;
  }
  // Unit symbols, one cell each: white ground, the branch's sign in black.
  {
    // The 15 cells hold the 14 kinds in order, five to a row; kind 7 stands in column 2 of row 1.
    Canvas c(5 * kCell, 3 * kCell);
    for (int kind = 0; kind < kDemoVehicleCount; ++kind) {
      const int x = (kind % 5) * kCell, y = (kind / 5) * kCell;
      // The white ground has no outline and keeps one pixel clear of the box drawn by
      // DrawEchelonFrame, so a frame laid over the symbol does not cover it.
      c.Style(-1, 0, RGB(255, 255, 255));
      c.Dc().Rectangle(x + 4, y + 10, x + kCell - 4, y + kCell - 4);
      c.Style(RGB(0, 0, 0), 2, -1);
      const int l = x + 6, r = x + kCell - 6, t = y + 12, b = y + kCell - 6;
      switch (kind) {
        case kDemoTank: c.Dc().Ellipse(l + 2, t + 2, r - 2, b - 2); break;
        // Falls through on purpose: a carrier's sign is the tank's oval with the rifle team's
        // cross over it.
        case kDemoCarrier: c.Dc().Ellipse(l + 2, t + 2, r - 2, b - 2); [[fallthrough]];
        case kDemoRifleTeam:
          c.Dc().MoveTo(l, t);
          c.Dc().LineTo(r, b);
          c.Dc().MoveTo(r, t);
          c.Dc().LineTo(l, b);
          break;
        case kDemoScout:
          c.Dc().MoveTo(l, b);
          c.Dc().LineTo(r, t);
          break;
        case kDemoHowitzer:
        case kDemoTowedGun:
        case kDemoMortar:
          // A dot of 6 pixels in the middle of the sign, shared by the three gun kinds.
          c.Dc().Ellipse((l + r) / 2 - 3, (t + b) / 2 - 3, (l + r) / 2 + 3, (t + b) / 2 + 3);
          break;
        case kDemoPlough:
        case kDemoEngineer:
        case kDemoMineLayer:
          c.Dc().MoveTo(l + 2, b - 2);
          c.Dc().LineTo(l + 2, t + 3);
          c.Dc().LineTo(r - 2, t + 3);
          c.Dc().LineTo(r - 2, b - 2);
          c.Dc().MoveTo((l + r) / 2, t + 3);
          c.Dc().LineTo((l + r) / 2, b - 2);
          break;
        // The kinds without a case of their own share a triangle.
        default: c.Polygon({{(l + r) / 2, t + 1}, {r - 1, b - 1}, {l + 1, b - 1}}); break;
      }
    }
    if (!c.Write(base + EquipmentPictureNames::kSymbolSheet, files, error)) return false;
  }
  // Effects, four frames each: a muzzle flash, a burst, a hit and a wreck.
  static const char* kEffects[] = {"_flash.bmp", "_burst.bmp", "_hit.bmp", "_wreck.bmp"};
  for (int row = 0; row < 4; ++row) {
    Canvas c(4 * kCell, kCell);
    for (int f = 0; f < 4; ++f) {
      // The radius grows by 3 a frame, 4, 7, 10 and 13, and stays inside the half cell of 16.
      const int x = f * kCell, r = 4 + 3 * f;
      const int cx = x + kCell / 2, cy = kCell / 2;
      switch (row) {
        case 0: c.Style(RGB(255, 230, 80), 1, RGB(255, 200, 0)); break;
        case 1: c.Style(RGB(90, 60, 40), 1, RGB(150, 110, 70)); break;
        case 2: c.Style(RGB(255, 80, 0), 1, RGB(255, 140, 0)); break;
        default: c.Style(RGB(30, 30, 30), 1, RGB(60, 60, 60)); break;
      }
      // A star with four points at the full radius and four notches a third of it out on both
      // axes, listed clockwise from the top.
      c.Polygon({{cx, cy - r},
                 {cx + r / 3, cy - r / 3},
                 {cx + r, cy},
                 {cx + r / 3, cy + r / 3},
                 {cx, cy + r},
                 {cx - r / 3, cy + r / 3},
                 {cx - r, cy},
                 {cx - r / 3, cy - r / 3}});
    }
    if (!c.Write(base + kEffects[row], files, error)) return false;
  }
  return WriteSound(base + "_gun.wav", 0, 11, files, error) &&
         WriteSound(base + "_impact.wav", 1, 12, files, error) &&
         WriteSound(base + "_engine.wav", 2, 13, files, error);
}

// Computes a short mono sound of the given kind, wraps it in a WAV header and stores it. The seed
// starts the noise generator.
bool WriteSound(const std::string& name, int kind, uint32_t seed, DemoFiles* files, std::string* error) {
  constexpr int kRate = 11025;
  // A click (3) lasts a twentieth of a second, 551 samples; the notification (4) a third, 3675;
  // the others half a second, 5512.
  const int count = kind == 3 ? kRate / 20 : kind == 4 ? kRate / 3 : kRate / 2;
  Random noise(seed);
  std::vector<int16_t> samples(size_t(count), 0);
  // Kept outside the loop because the rumble's filter carries its value from one sample to the
  // next.
  float low = 0.0f;
  for (int i = 0; i < count; ++i) {
    const float t = float(i) / float(kRate);
    const float fade = 1.0f - float(i) / float(count);
    // Noise from -1 to 1 in steps of a thousandth. The remainder is made an int before 1000 is
    // taken off, so the lower half comes out negative.
    const float white = float(int(noise.Rand() % 2001) - 1000) / 1000.0f;
    float v = 0.0f;
    switch (kind) {
      case 0: v = white * fade * fade * fade; break;  // a sharp crack
      case 1:
        // Moving only 5 % of the way towards each new noise value smooths out the high
        // frequencies. That also makes the sound quieter, which the factor 3 below offsets.
        low += (white - low) * 0.05f;  // a low rumble
        v = 3.0f * low * fade * fade;
        break;
      case 2: v = 0.4f * std::sin(6.2831853f * 55.0f * t) + 0.15f * white; break;  // an engine's hum
      case 3: v = std::sin(6.2831853f * 1800.0f * t) * fade; break;                // a click
      // Two notes, the lower one from 0.15 s on. Both frequencies have completed whole cycles by
      // then, 132 and 99, so the wave passes from one to the other without a jump.
      default: v = 0.6f * std::sin(6.2831853f * (t < 0.15f ? 880.0f : 660.0f) * t) * fade; break;
    }
    // Clamping before scaling keeps the sample within 20000 either way, well inside 16 bits;
    // without it a loud rumble could overflow.
    samples[size_t(i)] = int16_t(std::clamp(v, -1.0f, 1.0f) * 20000.0f);
  }
  std::vector<uint8_t> bytes{'R', 'I', 'F', 'F'};
  const uint32_t dataBytes = uint32_t(count) * 2u;
  // The RIFF size leaves out its own first 8 bytes, so it is the data plus 36 of the 44 header
  // bytes. For a click, 1102 data bytes give 1138.
  WriteLittleEndian(bytes, 36u + dataBytes, 4);
  for (char ch : std::string("WAVEfmt ")) bytes.push_back(uint8_t(ch));
  WriteLittleEndian(bytes, 16, 4);
  WriteLittleEndian(bytes, 1, 2);  // PCM
  WriteLittleEndian(bytes, 1, 2);  // mono
  WriteLittleEndian(bytes, kRate, 4);
  // Bytes per second: 11025 samples of 2 bytes each. The next two fields are the 2 bytes per
  // sample frame and the 16 bits per sample.
  WriteLittleEndian(bytes, kRate * 2, 4);
  WriteLittleEndian(bytes, 2, 2);
  WriteLittleEndian(bytes, 16, 2);
  for (char ch : std::string("data")) bytes.push_back(uint8_t(ch));
  WriteLittleEndian(bytes, dataBytes, 4);
  for (int16_t s : samples) WriteLittleEndian(bytes, uint16_t(s), 2);
  const auto path = App().GetFolders().Data() / name;
  // Binary mode matters, as text mode on Windows would insert a byte before each sample byte equal
  // to a line feed.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // A short write counts as a failure too. The file is closed if it was opened, and its name is
  // not listed.
  if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    if (f) std::fclose(f);
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  std::fclose(f);
  files->Add(name);
  return true;
}

}  // namespace qor::mapgen
