// What a picture's followed writes note is a sure superset of the pixels
// they change: every drawing operation of the context, every blit and pixel
// write, over many shapes, pens and texts placed inside, across and outside
// the picture's edges. Writes that cannot be bounded count as written
// everywhere. The display's back buffer, made to hold a kept picture each
// frame, copies back only what was written since and still ends up with
// exactly the pixels a full copy gives, whether frames are copied out or
// handed over.
#include "display/written_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "display/bitmap_image.h"
#include "display/blit.h"
#include "display/dc.h"
#include "display/gdi_objects.h"
#include "display/safe_dc.h"
#include "display/screen.h"
#include "display/surface.h"
#include "tests/display/display_test_util.h"

namespace {

// Neither side is a multiple of the 8-pixel cells that the last checks of UnboundedWritesAndCopies
// show: 203 = 25 * 8 + 3 and 141 = 17 * 8 + 5. The right and bottom cells are therefore cut by the
// picture's edge.
constexpr int kW = 203;
constexpr int kH = 141;

// Every pixel of the picture a different value, so that any write shows.
void Scramble(qor::BitmapImage& image, uint32_t seed) {
  for (int y = 0; y < image.Height(); ++y) {
    uint32_t* row = image.Row(y);
    for (int x = 0; x < image.Width(); ++x)
      row[x] = 0xFF000000u | ((static_cast<uint32_t>(x * 7919 + y * 104729) + seed) * 2654435761u >> 8);
  }
}

// The pixels inside the noted cells.
std::vector<bool> Covered(const qor::WrittenCells& cells) {
  // When everything counts as written, the vector starts out true throughout and the walk over
  // rectangles is skipped.
  std::vector<bool> covered(static_cast<size_t>(cells.Width()) * cells.Height(), cells.All());
  if (cells.All()) return covered;
  cells.ForEachRect([&](int l, int t, int r, int b) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) covered[static_cast<size_t>(y) * cells.Width() + x] = true;
  });
  return covered;
}

using Op = std::function<void(CSurface& target, CSafeDC& dc, std::mt19937& rng)>;

// Both ends are included, so a table of six entries is indexed with 0 to 5. Each call advances the
// generator: adding or removing one changes the shapes that follow it.
int Pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
// Coordinates mostly in and around the picture, now and then far out.
int X(std::mt19937& rng) { return Pick(rng, 0, 9) == 0 ? Pick(rng, -40000, 40000) : Pick(rng, -60, kW + 60); }
int Y(std::mt19937& rng) { return Pick(rng, 0, 9) == 0 ? Pick(rng, -40000, 40000) : Pick(rng, -60, kH + 60); }
// The braces fix the order, x before y, which arguments of a function call would not.
CPoint P(std::mt19937& rng) { return {X(rng), Y(rng)}; }
// A small shape near a point inside the picture, as overlays mostly are.
CRect Near(std::mt19937& rng) {
  // The extents run from -30 to 40, so rectangles can be empty or have their sides swapped, and
  // the corner can lie outside the picture. Bounds taken from left and top alone would miss such
  // shapes.
  const int x = Pick(rng, -20, kW + 10), y = Pick(rng, -20, kH + 10);
  return CRect{x, y, x + Pick(rng, -30, 40), y + Pick(rng, -30, 40)};
}

// One pen object serves all rounds, so its old handle is deleted before a new one is made. The
// raster operations include some that depend on what is already there, and the widths go up to 23,
// where a line reaches well beyond its end points.
void SetPen(CSafeDC& dc, CPen& pen, std::mt19937& rng) {
  static const int kStyles[] = {PS_SOLID, PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_NULL};
  static const int kWidths[] = {0, 1, 2, 3, 5, 9, 16, 23};
  pen.DeleteObject();
  pen.CreatePen(kStyles[Pick(rng, 0, 5)], kWidths[Pick(rng, 0, 7)], RGB(Pick(rng, 0, 255), 40, 200));
  dc.SelectObject(&pen);
  static const int kRops[] = {R2_COPYPEN, R2_COPYPEN, R2_COPYPEN, R2_NOT, R2_XORPEN, R2_NOTXORPEN, R2_BLACK};
  dc.SetROP2(kRops[Pick(rng, 0, 6)]);
}

void SetBrush(CSafeDC& dc, CBrush& brush, std::mt19937& rng) {
  brush.DeleteObject();
  if (Pick(rng, 0, 2) == 0) {
    brush.CreateHatchBrush(Pick(rng, 0, 5), RGB(10, Pick(rng, 0, 255), 90));
  } else {
    brush.CreateSolidBrush(RGB(200, Pick(rng, 0, 255), 9));
  }
  dc.SelectObject(&brush);
}

// The alignment decides on which side of the given point the text lies, and OPAQUE also paints the
// box behind the letters. Bounds worked out from the point and the glyph shapes alone would be too
// small.
void SetFont(CSafeDC& dc, CFont& font, std::mt19937& rng) {
  font.DeleteObject();
  font.CreateFont(-Pick(rng, 6, 40), 0, 0, 0, Pick(rng, 0, 1) ? FW_BOLD : FW_NORMAL, BYTE(Pick(rng, 0, 1)),
                  BYTE(Pick(rng, 0, 1)), 0, 0, 0, 0, 0, 0, Pick(rng, 0, 1) ? "Arial" : "Courier New");
  dc.SelectObject(&font);
  static const unsigned kAligns[] = {TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BOTTOM,
                                     TA_CENTER | TA_TOP};
  dc.SetTextAlign(kAligns[Pick(rng, 0, 3)]);
  dc.SetBkMode(Pick(rng, 0, 1) ? OPAQUE : TRANSPARENT);
  dc.SetBkColor(RGB(1, 2, Pick(rng, 0, 255)));
  dc.SetTextColor(RGB(Pick(rng, 0, 255), 250, 3));
}

// The samples include letters that hang below the baseline, a very wide run, bytes above 0x7F and
// a line break, which stretch the drawn area in different directions.
std::string Text(std::mt19937& rng) {
  static const char* const kTexts[] = {
      "A", "1/2 Pl", "Wgjy|_", "WWWWWWWWWWWW", "\xC5\xE9\x80 \xDF", "two words\nand a line"};
  return kTexts[Pick(rng, 0, 5)];
}

// An operation has to take its randomness from the generator it is given: the frame test runs it
// twice with equal seeds and expects equal pixels.
struct Case {
  const char* name;
  Op op;
  bool bounded;  // small shapes leave most of the picture unnoted
};

// Pen, brush and font are static because the returned operations go on using them after this
// function has ended. Being static, they need no capture, and each call of Cases shares them.
std::vector<Case> Cases() {
  static CPen pen;
  static CBrush brush;
  static CFont font;
  // Wraps a drawing step so that it starts with a new random pen and brush. One time in four a
  // null brush is selected instead, which leaves shapes hollow; steps that pass the brush
  // themselves still fill with it.
  auto shape = [](auto draw) {
    return [draw](CSurface&, CSafeDC& dc, std::mt19937& rng) {
      SetPen(dc, pen, rng);
      SetBrush(dc, brush, rng);
      if (Pick(rng, 0, 3) == 0) dc.SelectStockObject(NULL_BRUSH);
      draw(dc, rng);
    };
  };
  std::vector<Case> cases = {
      {"lines, each drawn twice", shape([](CSafeDC& dc, std::mt19937& rng) {
         const CRect r = Near(rng);
         // With an inverting pen the second line can undo the first. The pixels are then noted yet
         // unchanged, which the test accepts.
         for (int i = 0; i < 2; ++i) {
           dc.MoveTo(r.left, r.top);
           dc.LineTo(r.right, r.bottom);
         }
         dc.MoveTo(P(rng));
         dc.LineTo(P(rng));
       }),
       true},
      {"polylines and polygons", shape([](CSafeDC& dc, std::mt19937& rng) {
         std::vector<CPoint> points;
         const CRect r = Near(rng);
         for (int i = Pick(rng, 2, 7); i > 0; --i)
           points.push_back({Pick(rng, r.left - 20, r.left + 20), Pick(rng, r.top - 20, r.top + 20)});
         dc.SetPolyFillMode(Pick(rng, 0, 1) ? WINDING : ALTERNATE);
         dc.Polyline(points);
         dc.Polygon(points);
       }),
       true},
      {"curves", shape([](CSafeDC& dc, std::mt19937& rng) {
         CPoint points[7];
         const CRect r = Near(rng);
         for (CPoint& p : points)
           p = {Pick(rng, r.left - 40, r.left + 40), Pick(rng, r.top - 40, r.top + 40)};
         // Seven points make two joined cubic curves: a start, then three points for each.
         dc.PolyBezier(points, 7);
       }),
       true},
      {"rectangles, ellipses, arcs, pies and chords", shape([](CSafeDC& dc, std::mt19937& rng) {
         const CRect r = Near(rng);
         switch (Pick(rng, 0, 4)) {
           case 0: dc.Rectangle(r); break;
           case 1: dc.Ellipse(r); break;
           // The last four numbers only give the directions in which the arc starts and ends, so
           // they may lie far outside while the curve stays on the ellipse within the rectangle.
           case 2: dc.Arc(r.left, r.top, r.right, r.bottom, X(rng), Y(rng), X(rng), Y(rng)); break;
           case 3: dc.Pie(r.left, r.top, r.right, r.bottom, X(rng), Y(rng), X(rng), Y(rng)); break;
           default: dc.Chord(r.left, r.top, r.right, r.bottom, X(rng), Y(rng), X(rng), Y(rng)); break;
         }
       }),
       true},
      {"ellipses beyond the coordinate range", shape([](CSafeDC& dc, std::mt19937& rng) {
         // The box is 80000 wide, past what 16-bit coordinates hold, but just 10 to 40 high, so
         // its left and right ends lie far outside the picture.
         const int x = Pick(rng, 0, kW), y = Pick(rng, 0, kH);
         dc.Ellipse(x - 40000, y - 10, x + 40000, y + Pick(rng, 0, 30));
       }),
       false},
      {"fills and frames", shape([](CSafeDC& dc, std::mt19937& rng) {
         const CRect r = Near(rng);
         switch (Pick(rng, 0, 3)) {
           case 0: dc.FillRect(r, &brush); break;
           case 1: dc.FillSolidRect(r, RGB(5, 6, 7)); break;
           case 2: dc.FrameRect(r, &brush); break;
           default: dc.DrawFocusRect(r); break;
         }
       }),
       true},
      {"regions", shape([](CSafeDC& dc, std::mt19937& rng) {
         const CRect r = Near(rng), s = Near(rng);
         CRgn a, b, both;
         a.CreateEllipticRgnIndirect(r);
         // The last corner may be thousands of pixels away, so a region's bounds can take in much
         // of the picture; hence this case is not marked as bounded.
         const CPoint points[4] = {{s.left, s.top}, {s.right, s.top + 3}, {s.left + 5, s.bottom}, P(rng)};
         b.CreatePolygonRgn(points, 4, Pick(rng, 0, 1) ? WINDING : ALTERNATE);
         // The combine modes from RGN_AND to RGN_DIFF are consecutive numbers, so this picks among
         // and, or, xor and difference.
         both.CombineRgn(&a, &b, Pick(rng, RGN_AND, RGN_DIFF));
         const CRgn* region = Pick(rng, 0, 1) ? &both : &a;
         switch (Pick(rng, 0, 3)) {
           case 0: dc.FillRgn(region, &brush); break;
           case 1: dc.PaintRgn(region); break;
           case 2: dc.FrameRgn(region, &brush, Pick(rng, 1, 6), Pick(rng, 1, 6)); break;
           default: dc.InvertRgn(region); break;
         }
       }),
       false},
      {"paths", shape([](CSafeDC& dc, std::mt19937& rng) {
         const CRect r = Near(rng);
         // The position is set before the path begins, and the first line in the path starts from
         // it.
         dc.MoveTo(r.left, r.top);
         dc.BeginPath();
         dc.LineTo(r.right, r.top);
         dc.LineTo(r.left + 3, r.bottom);
         dc.Rectangle(Near(rng));
         dc.EndPath();
         switch (Pick(rng, 0, 2)) {
           case 0: dc.StrokePath(); break;
           case 1: dc.FillPath(); break;
           default: dc.StrokeAndFillPath(); break;
         }
       }),
       true},
      {"text",
       [](CSurface&, CSafeDC& dc, std::mt19937& rng) {
         SetFont(dc, font, rng);
         const CRect r = Near(rng);
         const std::string text = Text(rng);
         if (Pick(rng, 0, 1)) {
           dc.TextOut(r.left, r.top, text);
         } else {
           CRect box = r;
           // With DT_NOCLIP the text may run out of its box, so the box is no bound for what gets
           // drawn.
           static const unsigned kFormats[] = {DT_LEFT, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                                               DT_RIGHT | DT_WORDBREAK, DT_NOCLIP | DT_CENTER,
                                               DT_NOCLIP | DT_WORDBREAK};
           dc.DrawText(text, &box, kFormats[Pick(rng, 0, 4)]);
         }
       },
       true},
      {"pixels and blits of a memory context",
       [](CSurface&, CSafeDC& dc, std::mt19937& rng) {
         dc.SetPixel(X(rng), Y(rng), RGB(1, 2, 3));
         CSafeDC memory;
         CBitmap bitmap;
         memory.CreateCompatibleDC(&dc);
         bitmap.CreateCompatibleBitmap(&memory, 37, 23);
         memory.SelectObject(&bitmap);
         memory.FillSolidRect(0, 0, 37, 23, RGB(9, 99, 199));
         // BLACKNESS and WHITENESS ignore the source and paint the destination whatever the memory
         // bitmap holds. The source rectangles below may also be negative or reach past its 37 x
         // 23 pixels.
         static const DWORD kRops[] = {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, BLACKNESS, WHITENESS};
         const CRect r = Near(rng);
         dc.StretchBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &memory, Pick(rng, -5, 10),
                       Pick(rng, -5, 10), Pick(rng, -20, 40), Pick(rng, -20, 30), kRops[Pick(rng, 0, 5)]);
         dc.BitBlt(X(rng), Y(rng), Pick(rng, 0, 50), Pick(rng, 0, 50), &memory, 0, 0, kRops[Pick(rng, 0, 5)]);
       },
       true},
      {"surface blits",
       [](CSurface& target, CSafeDC&, std::mt19937& rng) {
         CSurface sprite(nullptr, 31, 19);
         Scramble(*sprite.GetImage(), 5);
         // Plants a pixel whose lower 24 bits equal the colour key, so that the keyed blits meet
         // one to leave out.
         sprite.GetImage()->Row(3)[4] = 0xFF00FF00u;
         sprite.SetColorKey(0x0000FF00u);
         const CRect r = Near(rng);
         // The source may start at -3 and end at 40 x 25, beyond the 31 x 19 sprite, so the blits
         // have to clip at the source as well as at the target.
         sprite.m_srcRect = CRect{Pick(rng, -3, 5), Pick(rng, -3, 5), Pick(rng, 10, 40), Pick(rng, 8, 25)};
         sprite.m_destRect = r;
         switch (Pick(rng, 0, 5)) {
           case 0: sprite.BltFastAt(r.left, r.top, &target); break;
           case 1: sprite.BltFastKeyedAt(r.left, r.top, &target); break;
           case 2: sprite.StretchKeyedTo(&target); break;
           case 3: sprite.BltScaledKeyedAt(r.left, r.top, 0.25f * float(Pick(rng, 1, 9)), &target); break;
           case 4: sprite.BltTo(&target); break;
           default: {
             const CRect clip = Near(rng);
             sprite.BltFastKeyedClipped(r.left, r.top, &target, &clip);
           }
         }
       },
       true},
  };
  return cases;
}

TEST(WrittenCells, DrawingNotesEveryPixelItChanges) {
  qor::testing::EnsureGuiApp();
  for (const Case& c : Cases()) {
    // Each case starts from the same seed, so its shapes do not depend on how many cases ran
    // before it.
    std::mt19937 rng(7);
    int bounded = 0;
    for (int round = 0; round < 150; ++round) {
      CSurface target(nullptr, kW, kH);
      qor::BitmapImage& image = *target.GetImage();
      Scramble(image, static_cast<uint32_t>(round));
      // Picture and copy are finished before tracking starts; otherwise the scrambling would
      // itself count as a write everywhere and the test could not fail.
      const qor::BitmapImage before = image;
      qor::WrittenCells cells;
      cells.Reset(kW, kH);
      image.TrackWritesIn(&cells);
      CSafeDC* dc = target.GetDC();
      ASSERT_NE(dc, nullptr);
      c.op(target, *dc, rng);
      target.ReleaseDC();
      bounded += !cells.All();
      const std::vector<bool> covered = Covered(cells);
      // Read through a const reference, since asking a tracked picture for a writable row counts
      // as writing all of it.
      const qor::BitmapImage& after = image;
      int missed = 0;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x)
          missed += after.Row(y)[x] != before.Row(y)[x] && !covered[static_cast<size_t>(y) * kW + x];
      }
      EXPECT_EQ(missed, 0) << c.name << ", round " << round;
      if (missed) break;
    }
    // The bounds are not everything, or nothing would be gained.
    if (c.bounded) {
      // More than half of the 150 rounds must stay bounded. Without this, noting the whole picture
      // each time would pass the check above.
      EXPECT_GT(bounded, 75) << c.name;
    }
  }
}

TEST(WrittenCells, UnboundedWritesAndCopies) {
  qor::BitmapImage image(50, 40);
  qor::WrittenCells cells;
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"a writable row", [&] { image.Row(3)[1] = 0; }},
      {"the writable pixels", [&] { image.Data()[0] = 0; }},
      {"a fill", [&] { image.Fill(0xFF123456u); }},
      {"an assignment", [&] { image = qor::BitmapImage(50, 40); }},
      {"a write past half the picture",
       [&] {
         // 21 of 40 rows are 1050 of 2000 pixels, just past half, where the record gives up on
         // cells and counts the whole picture.
         qor::FillPixels(image, CRect{0, 0, 50, 21}, 0);
       }},
      {"small writes past half the picture",
       [&] {
         // Only 35 pixels change, but each lies in a cell of its own, and 7 x 5 = 35 cells are all
         // there are. The threshold thus goes by touched cells, not by changed pixels.
         for (int y = 0; y < 40; y += 8)
           for (int x = 0; x < 50; x += 8) qor::FillPixels(image, CRect{x, y, x + 1, y + 1}, 0);
       }},
  };
  for (const auto& [name, write] : writes) {
    // Reset and tracking are renewed for each write, so the full state left by one entry cannot
    // make the next one pass.
    cells.Reset(50, 40);
    image.TrackWritesIn(&cells);
    write();
    EXPECT_TRUE(cells.All()) << name;
  }
  // Reading, and a copy of the picture, write nothing where it is followed.
  cells.Reset(50, 40);
  image.TrackWritesIn(&cells);
  const qor::BitmapImage& constant = image;
  EXPECT_EQ(constant.Row(5)[5], constant.Data()[5 * 50 + 5]);
  // The copy is not followed, so filling it must leave the original's record alone.
  qor::BitmapImage copy = image;
  copy.Fill(0);
  EXPECT_EQ(copy.WritesTrackedIn(), nullptr);
  EXPECT_FALSE(cells.All());
  // A noted write is kept to its cells; a reset forgets it.
  qor::FillPixels(image, CRect{9, 17, 11, 18}, 0);
  std::vector<CRect> rects;
  cells.ForEachRect([&](int l, int t, int r, int b) { rects.push_back({l, t, r, b}); });
  ASSERT_EQ(rects.size(), 1u);
  // The write is widened to whole cells, with right and bottom excluded: x from 9 to 11 becomes 8
  // to 16, and y from 17 to 18 becomes 16 to 24.
  EXPECT_EQ(rects[0], (CRect{8, 16, 16, 24}));
  cells.Reset(50, 40);
  rects.clear();
  cells.ForEachRect([&](int l, int t, int r, int b) { rects.push_back({l, t, r, b}); });
  EXPECT_TRUE(rects.empty());
}

// Frames as a view makes them: the kept picture of the frame's view, then
// overlays; some frames change the picture, some draw on the back buffer
// in ways that cannot be bounded. Each frame's back buffer, made through the
// display's copy of only what was written, is checked against the picture
// copied whole with the same overlays; presented by a copy, or handed over
// to a holder that keeps the last two frames.
TEST(WrittenCells, BackBufferFramesEqualFullCopies) {
  qor::testing::EnsureGuiApp();
  for (const bool handOver : {false, true}) {
    CScreen screen;
    ASSERT_TRUE(screen.Create(kW, kH));
    std::vector<uint32_t> shown;
    screen.SetPresentHook([&](const qor::PixelView& f) { shown.assign(f.bits, f.bits + size_t(kW) * kH); });
    std::vector<CScreen::FramePixels> held;
    if (handOver) {
      screen.SetFrameHook([&](const CScreen::FramePixels& pixels, int, int) {
        shown = *pixels;
        held.push_back(pixels);
        // Two frames stay referenced while the next is drawn, so a display that drew into a frame
        // still held would change pixels its holder relies on.
        if (held.size() > 2) held.erase(held.begin());
      });
    }
    // Three kept pictures; one is redrawn now and then.
    std::vector<std::unique_ptr<CSurface>> pictures;
    for (int i = 0; i < 3; ++i) {
      pictures.push_back(std::make_unique<CSurface>(&screen, kW, kH));
      Scramble(*pictures.back()->GetImage(), static_cast<uint32_t>(100 + i));
    }
    CSurface reference(nullptr, kW, kH);
    int partial = 0;
    std::mt19937 rng(11);
    // Overlays as a frame has them: a few small shapes.
    std::vector<Case> cases = Cases();
    // Cases that may note the whole picture are left out, as they would turn too many frames into
    // full copies for the count at the end.
    std::erase_if(cases, [](const Case& c) { return !c.bounded; });
    for (int frame = 0; frame < 120; ++frame) {
      // Seven times in ten the picture stays the same for ten frames in a row, which lets the
      // display copy back a part. The other frames pick at random, so it also has to notice a
      // switch and a return to an earlier picture.
      const int which = Pick(rng, 0, 9) < 7 ? frame / 10 % 3 : Pick(rng, 0, 2);
      // Now and then the kept picture itself changes. Restoring just what was drawn on the back
      // buffer would then show old pixels, so the display has to take this change into account
      // too.
      if (Pick(rng, 0, 15) == 0) qor::FillPixels(*pictures[which]->GetImage(), Near(rng), 0xFF010203u);
      const qor::BitmapImage& picture = *pictures[which]->GetImage();
      const uint64_t copied = screen.PicturePixelsCopied();
      ASSERT_TRUE(screen.CopyPictureToBackBuffer(picture));
      // Counts the frames that copied fewer than 203 * 141 = 28623 pixels.
      partial += screen.PicturePixelsCopied() - copied < uint64_t(kW) * kH;
      *reference.GetImage() = picture;
      // The same overlays on both.
      const uint32_t seed = rng();
      const int overlays = Pick(rng, 0, 3);
      for (CSurface* target : {screen.GetBackBuffer(), &reference}) {
        // Each target gets its own generator with the same seed, so both receive the same cases,
        // shapes and extra writes below.
        std::mt19937 drawing(seed);
        CSafeDC* dc = target == &reference ? reference.GetDC() : screen.GetBackBufferDC();
        for (int i = 0; i < overlays; ++i)
          cases[Pick(drawing, 0, int(cases.size()) - 1)].op(*target, *dc, drawing);
        // A writable row and a mirrored picture cannot be bounded, so the next frame must restore
        // everything. They are rare enough to leave most copies partial.
        if (Pick(drawing, 0, 19) == 0) target->GetImage()->Row(Pick(drawing, 0, kH - 1))[7] = 0xFFFFFFFFu;
        if (Pick(drawing, 0, 29) == 0) target->MirrorUpDown();
        if (target == &reference) {
          reference.ReleaseDC();
        } else {
          screen.ReleaseBackBufferDC();
        }
      }
      // Read as presented: taking the back buffer would put a frame handed
      // over back into it.
      shown.clear();
      screen.Present();
      const qor::BitmapImage& want = *reference.GetImage();
      // The pixels were cleared before presenting, so an empty vector here means that no hook
      // delivered the frame.
      ASSERT_EQ(shown.size(), size_t(kW) * kH);
      int differ = 0;
      for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != want.Data()[i];
      // Stops at the first difference, since later frames build on the same back buffer and would
      // repeat the error.
      ASSERT_EQ(differ, 0) << (handOver ? "handed over" : "copied") << ", frame " << frame;
    }
    // Many frames copied back only part of the picture.
    EXPECT_GT(partial, 30);
  }
}

}  // namespace
