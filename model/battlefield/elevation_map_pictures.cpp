// The builder's pictures of an elevation map: the shaded-relief colour
// picture and the contour picture, cut into tiles later.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "common/app_services.h"
#include "common/dialogs/entry_dialogs.h"
#include "common/dialogs/progress_slice.h"
#include "common/geometry.h"
#include "display/dc.h"
#include "display/dib.h"
#include "display/gdi_objects.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_dialogs.h"

using qor::Round;
using qor::TruncToInt;

namespace {

// The largest picture drawn whole; a zoom that would give more is refused.
constexpr long long kMostPicturePixels = 100'000'000;

}  // namespace

// Takes the posts only when their count fits the grid, so the grid must be sized first, as the
// Harrow import does with CreateGrid. A wrong count leaves the old posts in place.
bool CElevationMap::SetPosts(std::vector<int16_t> posts) {
  if (posts.size() != m_grid.size()) return false;
  m_grid = std::move(posts);
  TouchPosts();
  return true;
}

// A pixel spans 2 * a map units, so a smaller a makes a larger picture: a map 5000 units wide
// gives 2500 pixels at a = 1 and 10000 at a = 0.25. A fraction of a pixel is cut off.
CSize CElevationMap::PictureSize(float a) const {
  return CSize{TruncToInt(m_width / (2.0 * a)), TruncToInt(m_height / (2.0 * a))};
}

COLORREF CElevationMap::AppearanceColour(int appearance) {
  switch (appearance) {
    case 2: return RGB(255, 140, 25);
    case 3: return RGB(150, 220, 100);
    case 4: return RGB(255, 255, 255);
    default: return RGB(255, 255, 170);
  }
}

// Splits the cell along its north-west to south-east diagonal and returns the light on the
// north-eastern half, with the south-western one in lowerLeft. Each value mirrors the vertical in
// the triangle's normal and projects it on (east 1, north -1, up 1), so ground falling to the east
// or south is lighter. Level ground gives exactly 1.
float CElevationMap::CellShading(int i, int j, float* lowerLeft) const {
  const double zSW = ElevationAt(10.0f * i, 10.0f * j);
  const double zSE = ElevationAt(10.0f * i + 10.0f, 10.0f * j);
  const double zNW = ElevationAt(10.0f * i, 10.0f * j + 10.0f);
  const double zNE = ElevationAt(10.0f * i + 10.0f, 10.0f * j + 10.0f);
  const double uA = 100.0 * (zNW - zNE);
  const double uB = 100.0 * (zNE - zSE);
  const double upper = 20000.0 * (uB + uA + 10000.0) / (uA * uA + uB * uB + 1e8) - 1.0;
  const double lA = 100.0 * (zSE - zSW);
  const double lB = 100.0 * (zNW - zSW);
  *lowerLeft = static_cast<float>(-20000.0 * (lA - lB - 10000.0) / (lA * lA + lB * lB + 1e8) - 1.0);
  return static_cast<float>(upper);
}

// Spreads the shading's span, the square root of 3 either way, over the 200 brushes; the clamp
// catches rounding at the ends. Level ground lands on brush 157, a fall of 10 metres from west to
// east across the cell on 167.
int CElevationMap::ShadingBrush(float s) {
  return std::clamp(TruncToInt((s + 1.73205) * 199 * 0.28867528 + 0.5), 0, 199);
}

bool CElevationMap::PaintColorPicture(CDC* dc, float a, qor::ProgressSlice* progress) {
  const COLORREF base = AppearanceColour(m_appearance);
  std::vector<std::unique_ptr<CBrush>> brushes(200);
  for (int k = 0; k < 200; ++k) {
    brushes[k] = std::make_unique<CBrush>();
    brushes[k]->CreateSolidBrush(
        RGB(GetRValue(base) * k / 199, GetGValue(base) * k / 199, GetBValue(base) * k / 199));
  }
  const CSize size = PictureSize(a);
  // Brush 0 is black, and it stays wherever no cell is painted, as along the north and east edges.
  dc->FillRect(CRect{0, 0, size.cx, size.cy}, brushes[0].get());
  CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
  CBrush* oldBrush = dc->GetCurrentBrush();
  bool finished = true;
  const int side = Round(5.0 / a);
  // One post short of the east and north edges: the last cells' corners
  // would lie off the map.
  const int cellColumns = m_columns - 1;
  const int cellRows = m_rows - 1;
  for (int i = 0; i < cellColumns; ++i) {
    for (int j = 0; j < cellRows; ++j) {
      float lower = 0.0f;
      const float upper = CellShading(i, j, &lower);
      const int x = Round(5.0 * i / a);
      // Rows count from the south but pixels from the top: with 500 rows and a = 1, row 0 spans y
      // 2495 to 2500.
      const int y = Round((5.0 * m_rows - 5.0 - 5.0 * j) / a);
      // The whole square takes the upper half's shade first; painted after the triangle, it would
      // cover the lower half.
      dc->FillRect(CRect{x, y, x + side, y + side}, brushes[ShadingBrush(upper)].get());
      const int bottom = Round(5.0 * (m_rows - j) / a);
      const CPoint triangle[3] = {CPoint{x, y}, CPoint{x, bottom},
                                  CPoint{Round((5.0 * i + 5.0) / a), bottom}};
      dc->SelectObject(brushes[ShadingBrush(lower)].get());
      dc->Polygon(triangle, 3);
    }
    if (progress != nullptr && !progress->Step(100 * i / std::max(1, m_columns))) {
      finished = false;
      break;
    }
  }
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  return finished;
}

bool CElevationMap::DrawColorBitmap(CDC* dc, float a) {
  qor::ProgressSlice progress("Drawing Map's Bitmap...");
  return PaintColorPicture(dc, a, &progress);
}

// Finds where the level cuts one cell edge, by straight-line interpolation between its posts. The
// edge must be 10 units long and run east or north from its first point, since the offset is added
// there. From 40 to 60 metres, level 45 gives 2.5 units.
bool CElevationMap::ContourCrossing(float* x, float* y, bool horizontal, int x1, int y1, int x2, int y2,
                                    int level) const {
  const int e1 = ElevationAt(static_cast<float>(x1), static_cast<float>(y1));
  const int e2 = ElevationAt(static_cast<float>(x2), static_cast<float>(y2));
  if (e1 == e2) return false;
  const int low = std::min(e1, e2);
  const int high = std::max(e1, e2);
  // The higher end belongs to the crossing and the lower does not. Each post thus counts as either
  // below the level or not, so the cell's four edges together hold 0, 2 or 4 crossings, never an
  // odd number.
  if (!((level > low && level < high) || level == high)) return false;
  const float d = static_cast<float>(std::abs(level - e1)) / static_cast<float>(std::abs(e2 - e1)) * 10.0f;
  if (horizontal) {
    *x = static_cast<float>(x1) + d;
    *y = static_cast<float>(y1);
  } else {
    *x = static_cast<float>(x1);
    *y = static_cast<float>(y1) + d;
  }
  return true;
}

// Joins the first two crossings met in the order south, east, north, west, so a cell yields at
// most one segment, even where all four edges are cut.
bool CElevationMap::ContourSegmentInCell(int x, int y, int level, int* x1, int* y1, int* x2, int* y2) const {
  struct Edge {
    bool horizontal;
    int ax, ay, bx, by;
  };
  const Edge edges[4] = {{true, x, y, x + 10, y},
                         {false, x + 10, y, x + 10, y + 10},
                         {true, x, y + 10, x + 10, y + 10},
                         {false, x, y, x, y + 10}};
  int found = 0;
  for (int k = 0; k < 4 && found < 2; ++k) {
    // Three edges without a crossing leave none for the fourth to pair with.
    if (k == 3 && found == 0) break;
    float cx = 0.0f, cy = 0.0f;
    if (!ContourCrossing(&cx, &cy, edges[k].horizontal, edges[k].ax, edges[k].ay, edges[k].bx, edges[k].by,
                         level)) {
      continue;
    }
    if (found == 0) {
      MapToPixel(cx, cy, x1, y1);
    } else {
      MapToPixel(cx, cy, x2, y2);
    }
    ++found;
  }
  return found == 2;
}

bool CElevationMap::PaintContourPicture(CDC* dc, float a, int interval, int thickness, COLORREF foreground,
                                        COLORREF background, qor::ProgressSlice* progress) {
  const CSize size = PictureSize(a);
  dc->FillSolidRect(0, 0, size.cx, size.cy, background);
  // Also keeps the loop below from running with a step of 0, which would never end.
  if (interval < 1) return true;
  CPen pen;
  pen.CreatePen(PS_SOLID, thickness, foreground);
  CPen* oldPen = dc->SelectObject(&pen);
  const int step = 10 * interval;
  const int first = FirstContourLevel(interval);
  bool finished = true;
  // Levels lie 10 * interval metres apart, so an interval of 2 draws every 20. The wide type lets
  // the last step pass the highest elevation without overflow.
  for (long long level = first; level <= m_maxElevation; level += step) {
    for (int i = 0; i + 1 < m_columns; ++i) {
      for (int j = 0; j + 1 < m_rows; ++j) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!ContourSegmentInCell(10 * i, 10 * j, static_cast<int>(level), &x1, &y1, &x2, &y2)) continue;
        dc->MoveTo(Round(x1 / a), Round(y1 / a));
        dc->LineTo(Round(x2 / a), Round(y2 / a));
      }
    }
    const int range = m_maxElevation - m_minElevation;
    if (progress != nullptr &&
        !progress->Step(range == 0 ? 0 : static_cast<int>((level - first) * 100 / range))) {
      finished = false;
      break;
    }
  }
  dc->SelectObject(oldPen);
  return finished;
}

bool CElevationMap::DrawContourBitmap(CDC* dc, float a) {
  CContourIntervalDialog intervalDialog;
  if (!qor::App().RunDialog(intervalDialog) || intervalDialog.m_interval < 1) return false;
  const int interval = intervalDialog.m_interval;
  qor::Settings& settings = qor::App().GetSettings();
  CEnterFloatDialog thickness;
  thickness.m_prompt = "At what thickness would you like to draw contour lines";
  thickness.m_value = static_cast<float>(settings.GetInt("[create contour map line thickness]", 0));
  thickness.m_minimum = 1;
  thickness.m_maximum = 10000;
  if (!qor::App().RunDialog(thickness)) return false;
  const COLORREF foreground = RGB(settings.GetInt("[create contour map foreground red]", 82),
                                  settings.GetInt("[create contour map foreground green]", 82),
                                  settings.GetInt("[create contour map foreground blue]", 8));
  const COLORREF background = RGB(settings.GetInt("[create contour map background red]", 165),
                                  settings.GetInt("[create contour map background green]", 165),
                                  settings.GetInt("[create contour map background blue]", 115));
  qor::ProgressSlice progress("Drawing Map's Contour Bitmap...");
  return PaintContourPicture(dc, a, interval, TruncToInt(thickness.m_value), foreground, background,
                             &progress);
}

namespace {

// Asks a name and writes the picture there as an uncompressed 24-bit
// bitmap; a file that cannot be written is reported and the dialog shown
// again. False on Cancel.
bool SavePicture(CDC* memory, const std::string& question) {
  qor::AppServices& app = qor::App();
  app.MessageBox(question, "Question", qor::MsgButtons::Ok, qor::MsgIcon::Question);
  qor::Folders& folders = app.GetFolders();
  folders.SetCurrentToData();
  qor::FileDialogRequest request;
  request.open = false;
  request.defaultExt = "bmp";
  request.initialName = (folders.Data() / "*.bmp").string();
  // Taken once before the loop, so each new try writes the same picture.
  const CDib dib(memory, 24, false);
  for (;;) {
    std::string path;
    if (!app.FileDialog(request, path)) return false;
    // A file that does not open is reported here; a failed write by the
    // bitmap itself.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      qor::AfxMessageBox("The picture could not be written to " + path + ".", "Error", qor::MsgButtons::Ok,
                         qor::MsgIcon::Error);
      continue;
    }
    const bool written = dib.Write(file);
    // Closing comes first so that the file is closed even after a failed write; its result counts
    // because buffered bytes may fail to be written only then.
    if (std::fclose(file) == 0 && written) return true;
  }
}

}  // namespace

// Makes and saves two pictures, colour then contour, and succeeds only when both are written.
// Cancelling the second leaves the first file on disk.
bool CElevationMap::SaveContourBitmap(CDC* dc) {
  double zoom = 1.0;
  if (qor::App().GetSettings().GetBool("[magnify map drawing]", false)) {
    CEnterFloatDialog ask;
    ask.m_prompt = "Enter the map zoom factor for drawing";
    ask.m_value = 1.0f;
    ask.m_minimum = 1;
    ask.m_maximum = 10;
    for (;;) {
      if (!qor::App().RunDialog(ask)) return false;
      zoom = ask.m_value;
      const CSize size = PictureSize(static_cast<float>(1.0 / zoom));
      // Multiplied in 64 bits, as the product of two int sides could overflow. A map 5000 units
      // square at zoom 4 gives 10000 * 10000, exactly the limit, and passes.
      if (static_cast<long long>(size.cx) * size.cy <= kMostPicturePixels) break;
      qor::AfxMessageBox("At this zoom factor the map's pictures would be " + std::to_string(size.cx) +
                             " by " + std::to_string(size.cy) +
                             " pixels, more than can be drawn. Choose a smaller one.",
                         "Error", qor::MsgButtons::Ok, qor::MsgIcon::Error);
    }
  }
  const float a = static_cast<float>(1.0 / zoom);
  const CSize size = PictureSize(a);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  {
    CBitmap colour;
    // Made from dc, not from memory: a new memory context holds a monochrome bitmap, and one
    // compatible with it would be monochrome too. The lower bound of 1 serves maps whose size
    // truncates to 0.
    if (!colour.CreateCompatibleBitmap(dc, std::max(1, size.cx), std::max(1, size.cy))) return false;
    CBitmap* old = memory.SelectObject(&colour);
    const bool ok = DrawColorBitmap(&memory, a) && SavePicture(&memory, "Choose a name to save color bitmap");
    // Deselected before the test, so that the bitmap can be deleted on either path; leaving the
    // block frees it before the contour's is made.
    memory.SelectObject(old);
    if (!ok) return false;
  }
  CBitmap contour;
  if (!contour.CreateCompatibleBitmap(dc, std::max(1, size.cx), std::max(1, size.cy))) return false;
  CBitmap* old = memory.SelectObject(&contour);
  const bool ok =
      DrawContourBitmap(&memory, a) && SavePicture(&memory, "Choose a name to save the contour bitmap");
  memory.SelectObject(old);
  return ok;
}

// Cancel keeps the present value, which an import has just set to 1.
void CElevationMap::AskAppearance() {
  CTerrainTypeDialog dialog;
  if (qor::App().RunDialog(dialog)) m_appearance = dialog.Appearance();
}
