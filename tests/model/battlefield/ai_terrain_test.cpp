#include "model/battlefield/ai_terrain.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "common/testing/fake_app.h"
#include "model/battlefield/ai_terrain_array.h"

namespace {

using qor::ArchiveError;
using qor::testing::FakeApp;

std::vector<uint8_t> Store(CAITerrainArray& array) {
  std::vector<uint8_t> bytes;
  CArchive ar(&bytes, "test.aim");
  array.Serialize(ar);
  ar.Flush();
  return bytes;
}

void Load(CAITerrainArray& array, const std::vector<uint8_t>& bytes) {
  CArchive ar(bytes.data(), bytes.size(), "test.aim");
  array.Serialize(ar);
}

std::unique_ptr<CAITerrainRegion> MakeRegion(std::vector<CPoint> points, int flags, bool second = false) {
  auto r = std::make_unique<CAITerrainRegion>();
  r->m_points = std::move(points);
  r->m_flags = flags;
  r->m_secondFlag = second;
  r->Recompute();
  return r;
}

std::unique_ptr<CAITerrainRoute> MakeRoute(std::vector<AIRoutePoint> points, int flags, bool wide = false) {
  auto r = std::make_unique<CAITerrainRoute>();
  r->m_points = std::move(points);
  r->m_flags = flags;
  r->m_wideAlignment = wide;
  r->Recompute();
  return r;
}

// One object of every kind, a region nested in a region, and a route inside it.
CAITerrainArray MakeEveryKind() {
  CAITerrainArray array;
  auto outer = MakeRegion({{100, 100}, {300, 100}, {300, 300}, {100, 300}}, 0x11, true);
  auto inner = MakeRegion({{150, 150}, {200, 150}, {200, 200}}, 0x02);
  inner->m_subObjects->Add(MakeRoute({{160, 160, 1, 2}, {170, 170, 3, -4}}, 0x3));
  outer->m_subObjects->Add(std::move(inner));
  outer->m_subObjects->SetName("inner list");
  array.Add(std::move(outer));
  array.Add(MakeRoute({{0, 0, 0, 0}, {0, 500, 7, 0}, {-20, 800, 9, 1}}, 0xF, true));
  auto sbf = std::make_unique<CAITerrainSBF>();
  sbf->m_x = {400.5f, 410.25f};
  sbf->m_y = {200.0f, 220.0f};
  sbf->m_angle = {1.5f, -0.25f};
  sbf->m_bos = {0x2, 0x1001};
  sbf->Recompute();
  array.Add(std::move(sbf));
  auto grid = std::make_unique<CAITerrainImpassibleMap>();
  grid->SetSize(3, 2);
  grid->SetCell(0, 0, 1);
  grid->SetCell(2, 0, -5);
  grid->SetCell(1, 1, 0x10);
  array.Add(std::move(grid));
  array.SetName("test.aim");
  return array;
}

TEST(AITerrainFile, EveryKindRoundTripsByteForByte) {
  CAITerrainArray original = MakeEveryKind();
  std::vector<uint8_t> bytes = Store(original);
  CAITerrainArray loaded;
  Load(loaded, bytes);
  EXPECT_EQ(Store(loaded), bytes);

  ASSERT_EQ(loaded.GetSize(), 4);
  EXPECT_EQ(loaded.GetName(), "test.aim");
  auto* outer = dynamic_cast<CAITerrainRegion*>(loaded.GetAt(0));
  ASSERT_NE(outer, nullptr);
  EXPECT_TRUE(outer->m_secondFlag);
  EXPECT_EQ(outer->m_bounds, (CRect{100, 300, 300, 100}));
  ASSERT_EQ(outer->m_subObjects->GetSize(), 1);
  EXPECT_EQ(outer->m_subObjects->GetName(), "inner list");
  auto* inner = dynamic_cast<CAITerrainRegion*>(outer->m_subObjects->GetAt(0));
  ASSERT_NE(inner, nullptr);
  auto* innerRoute = dynamic_cast<CAITerrainRoute*>(inner->m_subObjects->GetAt(0));
  ASSERT_NE(innerRoute, nullptr);
  EXPECT_EQ(innerRoute->m_points[1], (AIRoutePoint{170, 170, 3, -4}));
  auto* route = dynamic_cast<CAITerrainRoute*>(loaded.GetAt(1));
  ASSERT_NE(route, nullptr);
  EXPECT_TRUE(route->m_wideAlignment);
  EXPECT_EQ(route->m_direction, 6400 - 24);  // atan2(-20, 800) = -25.46 mils, rounded up
  auto* sbf = dynamic_cast<CAITerrainSBF*>(loaded.GetAt(2));
  ASSERT_NE(sbf, nullptr);
  EXPECT_EQ(sbf->GetBosFlags(), 0x1003);
  EXPECT_FLOAT_EQ(sbf->m_centreX, 405.375f);
  auto* grid = dynamic_cast<CAITerrainImpassibleMap*>(loaded.GetAt(3));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetCell(2, 0), -5);
  EXPECT_EQ(grid->GetCell(1, 1), 0x10);

  // The copy is deep and keeps the list names, so it stores the same bytes.
  CAITerrainArray copy(loaded);
  auto* copiedOuter = static_cast<CAITerrainRegion*>(copy.GetAt(0));
  EXPECT_NE(copiedOuter->m_subObjects->GetAt(0), inner);
  EXPECT_EQ(copiedOuter->m_subObjects->GetName(), "inner list");
  EXPECT_EQ(Store(copy), bytes);
}

TEST(AITerrainFile, RouteAndGridBytesFollowTheLayout) {
  CAITerrainArray array;
  array.Add(MakeRoute({{1, 2, 3, 4}, {-1, 6, 7, 8}}, 0x5, true));
  auto grid = std::make_unique<CAITerrainImpassibleMap>();
  grid->SetSize(2, 2);
  grid->SetCell(1, 0, 7);  // column 1, row 0: the third cell stored
  array.Add(std::move(grid));
  array.SetName("a");
  std::vector<uint8_t> expected = {
      0x02, 0x00,                          // element count
      0xFF, 0xFF, 0x01, 0x00, 0x0F, 0x00,  // new class, schema 1, name length
      'C',  'A',  'I',  'T',  'e',  'r',  'r',  'a',  'i', 'n',  'R',  'o',  'u',  't',
      'e',  0x05, 0x00, 0x02, 0x00, 0x01, 0x00,        // flags, count, wide alignment
      0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00,  // point 0
      0xFF, 0xFF, 0x06, 0x00, 0x07, 0x00, 0x08, 0x00,  // point 1
      0xFF, 0xFF, 0x01, 0x00, 0x17, 0x00,              // new class
      'C',  'A',  'I',  'T',  'e',  'r',  'r',  'a',  'i', 'n',  'I',  'm',  'p',  'a',
      's',  's',  'i',  'b',  'l',  'e',  'M',  'a',  'p', 0x02, 0x00, 0x02, 0x00,  // width, height
      0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,  // column 0 rows 0-1, column 1 rows 0-1
      0x01, 'a'};                                      // the array's name
  EXPECT_EQ(Store(array), expected);
}

TEST(AITerrainFile, RegionAndSupportByFireBytesFollowTheLayout) {
  // A region holding one support-by-fire position: the sub-object list comes
  // before the region's own fields.
  auto sbf = std::make_unique<CAITerrainSBF>();
  sbf->m_x = {1.5f};
  sbf->m_y = {-2.0f};
  sbf->m_angle = {0.5f};
  sbf->m_bos = {0x1001};
  sbf->Recompute();
  auto region = MakeRegion({{10, -20}, {30, 40}, {300, 5}}, 0x11, true);
  region->m_subObjects->Add(std::move(sbf));
  region->m_subObjects->SetName("s");
  CAITerrainArray array;
  array.Add(std::move(region));
  array.SetName("r");
  const std::vector<uint8_t> expected = {
      0x01, 0x00,                          // element count
      0xFF, 0xFF, 0x01, 0x00, 0x10, 0x00,  // new class, schema 1, name length
      'C',  'A',  'I',  'T',  'e',  'r',  'r',  'a',  'i',  'n',  'R',  'e',  'g', 'i',  'o',
      'n',  0x01, 0x00,                    // the sub-objects: element count
      0xFF, 0xFF, 0x01, 0x00, 0x0D, 0x00,  // new class
      'C',  'A',  'I',  'T',  'e',  'r',  'r',  'a',  'i',  'n',  'S',  'B',  'F', 0x01, 0x00,  // point count
      0x00, 0x00, 0xC0, 0x3F,                                                                   // x 1.5
      0x00, 0x00, 0x00, 0xC0,                                                                   // y -2.0
      0x00, 0x00, 0x00, 0x3F,                                                                   // angle 0.5
      0x01, 0x10,                                                                               // BOS flags
      0x01, 's',                           // the sub-object list's name
      0x11, 0x00, 0x03, 0x00, 0x01, 0x00,  // flags, point count, second flag
      0x0A, 0x00, 0xEC, 0xFF, 0x1E, 0x00, 0x28, 0x00, 0x2C, 0x01, 0x05, 0x00,  // points
      0x01, 'r'};                                                              // the array's name
  EXPECT_EQ(Store(array), expected);

  CAITerrainArray loaded;
  Load(loaded, expected);
  auto* r = dynamic_cast<CAITerrainRegion*>(loaded.GetAt(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->m_flags, 0x11);
  EXPECT_TRUE(r->m_secondFlag);
  EXPECT_EQ(r->m_points, (std::vector<CPoint>{{10, -20}, {30, 40}, {300, 5}}));
  auto* s = dynamic_cast<CAITerrainSBF*>(r->m_subObjects->GetAt(0));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_x[0], 1.5f);
  EXPECT_EQ(s->m_y[0], -2.0f);
  EXPECT_EQ(s->m_angle[0], 0.5f);
  EXPECT_EQ(s->m_bos[0], 0x1001);
}

// Floats a damaged file may hold: the derived bounds and direction stay
// defined, and a direction below 0 is brought up by whole turns.
TEST(AITerrainFile, SupportByFireWithWildFloatsStaysSane) {
  const float kNaN = std::nanf("");
  const float kHuge = 3.0e38f;
  const struct {
    float x, y, angle;
    int below;  // the direction lies in [0, below)
  } cases[] = {{kNaN, 10, kNaN, 6400},
               {kHuge, -kHuge, kHuge, INT_MAX},
               {-kHuge, kHuge, -kHuge, 6400},
               {10, kNaN, 1.0f, 6400}};
  for (const auto& c : cases) {
    CAITerrainSBF sbf;
    sbf.m_x = {c.x, 5.0f};
    sbf.m_y = {c.y, 5.0f};
    sbf.m_angle = {c.angle, 0.0f};
    sbf.m_bos = {1, 2};
    CAITerrainArray array;
    array.Add(sbf.Clone());
    CAITerrainArray loaded;
    Load(loaded, Store(array));
    auto* s = static_cast<CAITerrainSBF*>(loaded.GetAt(0));
    EXPECT_GE(s->m_direction, 0) << c.x << " " << c.angle;
    EXPECT_LT(s->m_direction, c.below) << c.x << " " << c.angle;
  }
}

TEST(AITerrainFile, DamagedFilesFailCleanly) {
  CAITerrainArray original = MakeEveryKind();
  std::vector<uint8_t> bytes = Store(original);
  // Cut anywhere: an error, never a crash, and the array keeps what it had.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
    CAITerrainArray target;
    target.SetName("kept");
    EXPECT_THROW(Load(target, part), ArchiveError) << "cut at " << cut;
    EXPECT_EQ(target.GetName(), "kept");
    EXPECT_EQ(target.GetSize(), 0);
  }

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    ArchiveError::Kind kind;
  };
  auto route = [](std::vector<uint8_t> body) {
    std::vector<uint8_t> b = {0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x0F, 0x00, 'C', 'A', 'I', 'T',
                              'e',  'r',  'r',  'a',  'i',  'n',  'R',  'o',  'u', 't', 'e'};
    b.insert(b.end(), body.begin(), body.end());
    return b;
  };
  auto grid = [](std::vector<uint8_t> body) {
    std::vector<uint8_t> b = {0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x17, 0x00, 'C', 'A', 'I',
                              'T',  'e',  'r',  'r',  'a',  'i',  'n',  'I',  'm', 'p', 'a',
                              's',  's',  'i',  'b',  'l',  'e',  'M',  'a',  'p'};
    b.insert(b.end(), body.begin(), body.end());
    return b;
  };
  const Case cases[] = {
      {"negative point count", route({0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00}),
       ArchiveError::Kind::BadValue},
      {"count beyond the bytes", route({0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00}),
       ArchiveError::Kind::BadCount},
      {"negative grid", grid({0xFE, 0xFF, 0x01, 0x00, 0x00}), ArchiveError::Kind::BadValue},
      {"grid beyond the bytes", grid({0xFF, 0x7F, 0xFF, 0x7F, 0x00}), ArchiveError::Kind::BadCount},
      {"unknown class",
       {0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'C', 'X', 'Y', 0x00},
       ArchiveError::Kind::UnknownClass},
      {"wrong schema",
       {0x01, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x0F, 0x00, 'C', 'A', 'I', 'T',
        'e',  'r',  'r',  'a',  'i',  'n',  'R',  'o',  'u', 't', 'e'},
       ArchiveError::Kind::BadSchema},
      {"not a terrain object",
       {0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x0F, 0x00, 'C', 'A', 'I', 'T',
        'e',  'r',  'r',  'a',  'i',  'n',  'A',  'r',  'r', 'a', 'y'},
       ArchiveError::Kind::WrongClass},
  };
  for (const Case& c : cases) {
    CAITerrainArray target;
    try {
      Load(target, c.bytes);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.Describe();
    }
  }
}

TEST(AITerrainSearch, PointTestFollowsClassesAndRoutes) {
  CAITerrainArray array;
  array.Add(MakeRegion({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0x10));
  auto grid = std::make_unique<CAITerrainImpassibleMap>();
  grid->SetSize(30, 3);  // 300 x 30 map units
  grid->SetCell(20, 1, 0x02);
  grid->SetCell(29, 2, 0x01);
  array.Add(std::move(grid));
  CAITerrain* region = array.GetAt(0);

  struct Case {
    float x, y;
    int mask;
    bool blocked;
    bool byRegion;
  };
  const Case cases[] = {
      {50, 50, 1, true, true},    // flag 0x10 blocks ground vehicles
      {50, 50, 2, false, false},  // ... and nothing else
      {50, 50, 4, false, false},
      {99.4f, 50, 1, true, true},    // rounds to 99, inside
      {99.6f, 50, 1, false, false},  // rounds to 100: the largest x lies outside
      {205, 15, 2, true, false},     // grid cell (20, 1) blocks dismounts
      {205, 15, 1, false, false},
      {305, 25, 1, true, false},   // one cell beyond the grid takes the edge cell
      {315, 25, 1, true, false},   // two cells beyond
      {325, 25, 1, false, false},  // three: off the grid
      {-5, 25, 1, false, false},
  };
  for (const Case& c : cases) {
    CAITerrain* found = reinterpret_cast<CAITerrain*>(1);
    EXPECT_EQ(array.FindBlockingAt(c.x, c.y, &found, c.mask), c.blocked)
        << c.x << "," << c.y << " mask " << c.mask;
    EXPECT_EQ(found, c.byRegion ? region : nullptr) << c.x << "," << c.y;
  }

  // A route open to every class clears the point even after a region blocked it.
  array.Add(MakeRoute({{0, 50}, {200, 50}}, 0xF));
  CAITerrain* found = nullptr;
  EXPECT_FALSE(array.FindBlockingAt(50, 51, &found, 0xF));
  EXPECT_TRUE(array.FindBlockingAt(50, 53, &found, 0xF));  // 3 units off the route
  EXPECT_TRUE(array.FindBlockingAt(50, 51, &found, 0x1));  // not every class asked
}

TEST(AITerrainSearch, LineTest) {
  CAITerrainArray array;
  array.Add(MakeRegion({{100, 0}, {200, 0}, {200, 200}, {100, 200}}, 0x01, true));
  float hx = 0, hy = 0;
  CAITerrain* found = nullptr;
  int second = -1;
  // Steps of 10 from x = 0: the first inside is x = 100.
  EXPECT_TRUE(
      array.FindLineObstruction(0, 50, 300, 50, &hx, &hy, &found, &second, nullptr, nullptr, 1, 0, 0));
  EXPECT_NEAR(hx, 100.0f, 1e-3);
  EXPECT_NEAR(hy, 50.0f, 1e-3);
  EXPECT_EQ(found, array.GetAt(0));
  EXPECT_EQ(second, 1);
  // Aircraft and short lines are never obstructed.
  EXPECT_FALSE(
      array.FindLineObstruction(0, 50, 300, 50, &hx, &hy, &found, &second, nullptr, nullptr, 4, 0, 0));
  EXPECT_FALSE(
      array.FindLineObstruction(95, 50, 104, 59, &hx, &hy, &found, &second, nullptr, nullptr, 1, 0, 0));
  // Dismounts pass this region.
  EXPECT_FALSE(
      array.FindLineObstruction(0, 50, 300, 50, &hx, &hy, &found, &second, nullptr, nullptr, 2, 0, 0));
  EXPECT_EQ(hx, -99.0f);
}

TEST(AITerrainFile, LoadFileAsksAndCancelGivesUp) {
  FakeApp app;
  auto base = app.UseTempBase();
  CAITerrainArray original = MakeEveryKind();
  ASSERT_TRUE(original.StoreFile((app.GetFolders().Data() / "Found.aim").string()));

  CAITerrainArray direct;
  EXPECT_TRUE(direct.LoadFile("found.AIM"));  // names from Windows match in any case
  EXPECT_EQ(direct.GetSize(), 4);
  EXPECT_TRUE(app.fileDialogs.empty());

  CAITerrainArray asked;
  app.AnswerFileDialogs({(base / "Data" / "Found.aim").string()});
  EXPECT_TRUE(asked.LoadFile("missing.aim"));
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "aim");
  EXPECT_EQ(app.fileDialogs[0].initialName, "*.aim");
  EXPECT_EQ(asked.GetName(), "Found.aim");

  CAITerrainArray cancelled;
  app.AnswerFileDialogs({std::nullopt});
  EXPECT_FALSE(cancelled.LoadFile("missing.aim"));
  EXPECT_EQ(cancelled.GetSize(), 0);
  // A chosen file that does not open asks again; Cancel then gives up too.
  app.AnswerFileDialogs({"/nowhere/else.aim", std::nullopt});
  EXPECT_FALSE(cancelled.LoadFile("missing.aim"));
  EXPECT_EQ(app.fileDialogs.size(), 4u);
}

constexpr float kDeg = 3.14159265f / 180.0f;

TEST(AITerrainSearch, RouteEntryFollowsTheHeading) {
  // A route running north from (100, 100) to (100, 300); the unit stands at (90, 100).
  struct Case {
    float headingDeg;
    bool wide;
    int longSearch;
    bool found;
    int index;
    int reverse;
  };
  const Case cases[] = {
      {0, false, 0, true, 0, 0},    // along it: its first point
      {50, false, 0, false, 0, 0},  // 50 degrees off: only with the wide alignment
      {50, true, 0, true, 0, 0},
      {130, false, 0, false, 0, 0},  // 130 degrees off: backwards only with the wide alignment
      {130, true, 0, true, 1, 1},
      {180, false, 0, true, 1, 1},  // against it: entered at its far end, reversed
      {90, true, 0, false, 0, 0},   // across it: never
      {90, true, 1, false, 0, 0},
      {180, false, 1, true, 0, 1},  // long search tries forwards too; a backwards route reports 1
  };
  for (const Case& c : cases) {
    CAITerrainArray array;
    array.Add(MakeRoute({{100, 100, 0, 0}, {100, 200, 0, 0}, {100, 300, 0, 0}}, 0xF, c.wide));
    float ex, ey;
    CAITerrainRoute* route = nullptr;
    int index = 7, reverse = 7;
    bool found = array.FindRouteEntry(90, 100, c.headingDeg * kDeg, 1, nullptr, 0, nullptr, &ex, &ey, &route,
                                      &index, &reverse, c.longSearch);
    SCOPED_TRACE(::testing::Message() << c.headingDeg << " wide " << c.wide << " long " << c.longSearch);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(route != nullptr, c.found);
    if (c.found) {
      EXPECT_EQ(index, c.index);
      EXPECT_EQ(reverse, c.reverse);
    } else {
      EXPECT_EQ(ex, -99.0f);
    }
  }
}

TEST(AITerrainSearch, ASinglePointPositionFacesItsPointsAngle) {
  CAITerrainSBF s;
  s.m_x = {10, 20};
  s.m_y = {10, 10};
  s.m_angle = {1.0f, 2.0f};
  s.m_bos = {2, 2};
  s.Recompute();
  EXPECT_FLOAT_EQ(s.m_facing, 1.5f);
  s.RemoveLastPoint();
  EXPECT_FLOAT_EQ(s.m_facing, 1.0f) << "not the stale mean";
  s.RemoveLastPoint();
  EXPECT_FLOAT_EQ(s.m_facing, 0.0f);

  // Read back from its stored form.
  CAITerrainArray stored;
  auto one = std::make_unique<CAITerrainSBF>();
  one->m_x = {10};
  one->m_y = {10};
  one->m_angle = {2.5f};
  one->m_bos = {2};
  stored.Add(std::move(one));
  CAITerrainArray read;
  Load(read, Store(stored));
  ASSERT_EQ(read.GetSize(), 1);
  EXPECT_FLOAT_EQ(static_cast<CAITerrainSBF*>(read.GetAt(0))->m_facing, 2.5f) << "not north";
}

TEST(AITerrainSearch, SupportByFireSelections) {
  auto makeSbf = [](float x, float y, float facing, int bos) {
    auto s = std::make_unique<CAITerrainSBF>();
    s->m_x = {x};
    s->m_y = {y};
    s->m_angle = {facing};
    s->m_bos = {bos};
    s->Recompute();
    return s;
  };
  CAITerrainArray array;
  array.Add(makeSbf(0, -100, 0, 2));  // due south of the origin at 100
  array.Add(makeSbf(100 * std::sin(175 * kDeg), 100 * std::cos(175 * kDeg), 0, 2));    // bearing 175
  array.Add(makeSbf(100 * std::sin(-175 * kDeg), 100 * std::cos(-175 * kDeg), 0, 2));  // bearing -175
  array.Add(makeSbf(0, 100, 0, 1));                                                    // north, no artillery
  array.Add(makeSbf(0, -100, 0.2f, 4));  // as far as the first, later in the list

  // A sector from 170 to -170 degrees wraps through south.
  auto sector = array.SelectSBFInSector(0, 0, 170 * kDeg, -170 * kDeg, 50, 150);
  ASSERT_EQ(sector.size(), 3u);
  EXPECT_EQ(sector[1], array.GetAt(1));
  EXPECT_EQ(sector[2], array.GetAt(2));
  EXPECT_TRUE(array.SelectSBFInSector(0, 0, 170 * kDeg, -170 * kDeg, 101, 150).empty());

  // Facing north within 23 degrees, nearest first; of equal distance the later first.
  auto facing = array.SelectSBFFacingDirection(0, 0, 150, 0, 0);
  ASSERT_EQ(facing.size(), 5u);
  EXPECT_EQ(facing[0], array.GetAt(4));
  EXPECT_EQ(facing[1], array.GetAt(3));
  // A mask sharing no bit excludes positions with flags.
  EXPECT_EQ(array.SelectSBFFacingDirection(0, 0, 150, 0, 8).size(), 0u);
  EXPECT_EQ(array.SelectSBFFacingDirection(0, 0, 150, 0, 4).size(), 1u);

  // Facing a target: the position at (0, -100) faces north to a target at (0, 0).
  auto target = array.SelectSBFFacingTarget(0, -100, 5, 0, 0);
  EXPECT_EQ(target.size(), 2u);
  EXPECT_TRUE(array.SelectSBFFacingTarget(0, -100, 5, 0, -300).empty());
}

}  // namespace
