/*
 * Checks that an elevation data file becomes a map with the right heights, that the production
 * dialog refuses bad input in a fixed order, and that the region chooser draws and moves its
 * outline. The map tests share one path: the fixture writes a data file holding a plane and opens
 * it in an importer, a test sets the dialog texts, and the script is queued before the importer
 * runs. Because height is a known function of position, a shifted corner, a wrong angle or swapped
 * axes shows up as a wrong number. The dialog tests drive their controllers directly, with no
 * importer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "builder/mapedit/dem_importer.h"
#include "builder/mapedit/map_production_dialog.h"
#include "builder/mapedit/region_chooser_dialog.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/elevation_map.h"
#include "tests/builder/mapedit/dem_fixture.h"
#include "tests/builder/mapedit/import_script.h"
#include "tests/model/battlefield/map_authoring_fixture.h"

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

// The south-west corner of the data in arc-seconds: 100 degrees west and 30 degrees north, at 3600
// seconds to a degree.
constexpr int kLon = -360000;
constexpr int kLat = 108000;

// The data holds the plane 2 c + 3 r (metres) over column c, row r.
class CreateMap : public ::testing::Test {
 protected:
  // The file dialog's answer must be queued before the importer is built, because the constructor
  // itself asks for the file and reports 1 through its argument once the data is loaded. The
  // stored maximum of 6000 is the plane's height at its far corner, 2 * 1200 + 3 * 1200.
  void SetUp() override {
    m_folder = m_app.UseTempBase();
    const std::vector<uint8_t> xdm = MakeXdm(kLon, kLat, 0, 6000, [](int c, int r) { return 2 * c + 3 * r; });
    WriteText(m_folder / "plane.xdm", std::string(xdm.begin(), xdm.end()));
    m_app.AnswerFileDialogs({(m_folder / "plane.xdm").string()});
    int result = 0;
    m_importer = std::make_unique<CDemImporter>(&result);
    ASSERT_EQ(result, 1);
  }
  // The dialog's texts, the rest at their defaults.
  void Texts(std::function<void(DialogController&)> edit) { m_dialogs.edit = std::move(edit); }
  // CreateElevationMap with the script's answers.
  bool Create(CElevationMap* map) {
    // The answers are queued again for each call, so a test can change the script between two maps
    // made from the same importer.
    m_dialogs.Queue(m_app);
    return m_importer->CreateElevationMap(map);
  }
  // The plane where a post lies, by the map's geometry.
  static double PlaneAt(double xMetres, double yMetres, double s) {
    // Columns are 3 arc-seconds apart, so at s = 25 metres per second of longitude one column is
    // 75 m. The factor 0.010808473 is rows per metre, one row to about 92.52 m.
    return 2.0 * (xMetres / (3.0 * s)) + 3.0 * (yMetres * 0.010808473);
  }

  MapAuthoringApp m_app;
  fs::path m_folder;
  ImportScript m_dialogs;
  std::unique_ptr<CDemImporter> m_importer;
  CElevationMap m_map;
};

TEST_F(CreateMap, PostsFollowThePlaneWithAndWithoutTheAngle) {
  for (const char* alpha : {"0", "100", "-250"}) {
    SCOPED_TRACE(alpha);
    Texts([&](DialogController& d) {
      d.SetControlText(CMapProductionDialog::kAlpha, alpha);
      d.SetControlText(CMapProductionDialog::kWidth, "500");
      d.SetControlText(CMapProductionDialog::kHeight, "400");
      d.SetControlText(CMapProductionDialog::kLongitude, std::to_string(kLon + 600));
      d.SetControlText(CMapProductionDialog::kLatitude, std::to_string(kLat + 900));
    });
    CElevationMap map;
    ASSERT_TRUE(Create(&map));
    EXPECT_EQ(map.m_width, 500);
    EXPECT_EQ(map.m_height, 400);
    // The angle is typed in mils, 6400 to a full turn, so one mil is about 0.00098174706 radians.
    // An angle of exactly zero is expected to be replaced by 0.0001 radians, which shifts the
    // furthest post here by about half a metre.
    double a = std::atof(alpha) * 0.00098174706;
    if (a == 0.0) a = 0.0001;
    // 447 -> 450 and 8025 -> 8030: the corner moves 30 m east, 50 m north.
    const double x0 = 600 * 25.0 + 30.0;
    const double y0 = 900 * 31.0 + 50.0;
    // Sizes are in units of 10 m and posts lie 100 m apart, so 500 by 400 gives 50 by 40 posts and
    // (49, 39) is the last one. The off-diagonal posts tell the two axes apart.
    for (auto [i, j] : {std::pair{0, 0}, {1, 0}, {0, 1}, {17, 23}, {49, 39}}) {
      const double X = x0 + 100.0 * (i * std::cos(a) + j * std::sin(a));
      const double Y = y0 + 100.0 * (j * std::cos(a) - i * std::sin(a));
      // Post (0, 0) lies at X = 15030 and Y = 27950, which the plane puts at 400.8 + 906.3 =
      // 1307.1 m. The tolerance of just over one metre leaves room for whole-metre heights in the
      // data and the map.
      EXPECT_NEAR(map.PostAt(i, j), PlaneAt(X, Y, 25.0), 1.01) << i << " " << j;
    }
  }
  EXPECT_EQ(m_dialogs.presetLongitude, std::to_string(kLon));
  EXPECT_EQ(m_dialogs.presetLatitude, std::to_string(kLat));
}

// The step is strictly upward: 4470 is already a multiple of ten and still becomes 4480, and 0
// becomes 10. The corner moves with it at 10 m a unit, so 4475 to 4480 is 50 m. Post (0, 0) is the
// pivot of the rotation, so the default angle does not affect the check.
TEST_F(CreateMap, TheOriginMovesToTheNextMultipleOfTen) {
  struct Case {
    const char* east;
    int snapped;
    double offset;  // metres east of the data corner
  };
  for (const Case c : {Case{"4470", 4480, 100.0}, Case{"4475", 4480, 50.0}, Case{"0", 10, 100.0}}) {
    SCOPED_TRACE(c.east);
    Texts([&](DialogController& d) {
      d.SetControlText(CMapProductionDialog::kOriginEast, c.east);
      d.SetControlText(CMapProductionDialog::kOriginNorth, "8020");
      d.SetControlText(CMapProductionDialog::kWidth, "100");
      d.SetControlText(CMapProductionDialog::kHeight, "100");
    });
    CElevationMap map;
    ASSERT_TRUE(Create(&map));
    EXPECT_EQ(map.m_originEasting, c.snapped);
    EXPECT_EQ(map.m_originNorthing, 8030);
    EXPECT_NEAR(map.PostAt(0, 0), PlaneAt(c.offset, 100.0, 25.0), 1.01);
  }
}

// Posts west of the data take its first column, posts beyond its last row
// its last row; nothing is read outside the grid.
TEST_F(CreateMap, PostsOffTheDataTakeTheEdgeValues) {
  Texts([&](DialogController& d) {
    d.SetControlText(CMapProductionDialog::kLongitude, std::to_string(kLon - 120));
    d.SetControlText(CMapProductionDialog::kLatitude, std::to_string(kLat + 3000));
    d.SetControlText(CMapProductionDialog::kWidth, "5000");
    d.SetControlText(CMapProductionDialog::kHeight, "5000");
  });
  ASSERT_TRUE(Create(&m_map));
  // 120 seconds at 25 m put the corner 3000 m west of the data, less the 30 m of the origin's
  // step. The map is 50 km wide, so it begins off the data and then runs onto it.
  const double x0 = -120 * 25.0 + 30.0;
  const double y0 = 3000 * 31.0 + 50.0;
  for (int j : {0, 10, 100}) {
    // West of the data: column 0.
    EXPECT_NEAR(m_map.PostAt(0, j), 3.0 * ((y0 + 100.0 * j) * 0.010808473), 1.01) << j;
  }
  for (int i : {100, 300, 499}) {
    // North of row 1200: the last row.
    const double a = 4.0 * 0.00098174706;  // the dialog's default angle
    const double X = x0 + 100.0 * i * std::cos(a) + 100.0 * 499 * std::sin(a);
    EXPECT_NEAR(m_map.PostAt(i, 499), 2.0 * std::min(1200.0, X / 75.0) + 3600.0, 1.01) << i;
  }
  // The plane rises to the north and east, so the far corner holds the maximum. The minimum need
  // not be at (0, 0): the angle carries posts a little further east slightly south while they
  // still take column 0, hence the weaker comparison.
  EXPECT_EQ(m_map.m_maxElevation, m_map.PostAt(499, 499));
  EXPECT_LE(m_map.m_minElevation, m_map.PostAt(0, 0));
}

TEST_F(CreateMap, CancelInTheChooserKeepsTheTypedCornerAndAClickMovesIt) {
  Texts([&](DialogController& d) {
    d.SetControlText(CMapProductionDialog::kLongitude, std::to_string(kLon + 1200));
    d.SetControlText(CMapProductionDialog::kWidth, "100");
    d.SetControlText(CMapProductionDialog::kHeight, "100");
  });
  ASSERT_TRUE(Create(&m_map));
  EXPECT_EQ(m_importer->m_longitude, kLon + 1200);
  EXPECT_EQ(m_dialogs.chooserShown, 1);

  // With the chooser accepted, the click replaces the corner. The corner is not the clicked point
  // itself, since the outline is centred there; a map of 1 km is only a few pixels wide, so the
  // offset stays inside the tolerance of 4 pixels, or 48 seconds.
  m_dialogs.cancelChooser = false;
  m_dialogs.click = std::pair{150, 150};
  CElevationMap moved;
  ASSERT_TRUE(Create(&moved));
  // The outline's centre at the click: about 150 pixels of 12 seconds east
  // and north of the data corner.
  EXPECT_NEAR(m_importer->m_longitude, kLon + 12 * 150, 12 * 4);
  EXPECT_NEAR(m_importer->m_latitude, kLat + 12 * 150, 12 * 4);
}

TEST_F(CreateMap, ACancelledDialogOrWaitGivesNoMap) {
  m_dialogs.accept = false;
  EXPECT_FALSE(Create(&m_map));
  m_dialogs.accept = true;
  // The dialog is accepted this time, so the failure comes from the wait window, and the last
  // wait's text confirms which one was cancelled.
  m_app.cancelProgressAt = 2;
  EXPECT_FALSE(Create(&m_map));
  EXPECT_EQ(m_app.waits.back(), "Creating CElevationMap object from data file...");
}

// A width of 5 passes the dialog's lower limit of 1 but is cut down to a multiple of ten, which
// gives 0. Creation still reports success, so a caller has to ask HasGrid before reading posts.
TEST_F(CreateMap, AWidthBelowTenGivesAMapWithoutPosts) {
  Texts([](DialogController& d) { d.SetControlText(CMapProductionDialog::kWidth, "5"); });
  ASSERT_TRUE(Create(&m_map));
  EXPECT_EQ(m_map.m_width, 0);
  EXPECT_FALSE(m_map.HasGrid());
}

TEST_F(CreateMap, TheNewMapLoadsInTheGameAndStoresBackByteForByte) {
  Texts([](DialogController& d) {
    d.SetControlText(CMapProductionDialog::kWidth, "300");
    d.SetControlText(CMapProductionDialog::kHeight, "200");
    d.SetControlText(CMapProductionDialog::kAppearance, std::to_string(2 - 1));
  });
  ASSERT_TRUE(Create(&m_map));
  m_map.m_name = "new.emp";
  // Saving goes through the application's data folder, so the base is pointed at the temporary
  // folder and the data folder created before the first save.
  m_app.GetFolders().SetBase(m_folder);
  fs::create_directories(m_app.GetFolders().Data());
  ASSERT_EQ(m_map.SaveFile("new.emp"), 1);
  CElevationMap loaded;
  ASSERT_EQ(loaded.LoadFile("new.emp"), 1);
  EXPECT_EQ(loaded.m_northSquare, "NK");
  EXPECT_EQ(loaded.m_eastSquare, "ZZ");
  EXPECT_EQ(loaded.PostAt(12, 7), m_map.PostAt(12, 7));
  // Saving the loaded map again and comparing whole files catches a field that is dropped or
  // altered on the way in, even one that has no check of its own here.
  ASSERT_EQ(loaded.SaveFile("again.emp"), 1);
  EXPECT_EQ(ReadBytes(m_app.GetFolders().Data() / "again.emp"),
            ReadBytes(m_app.GetFolders().Data() / "new.emp"));
}

TEST(MapProductionDialog, ChecksInTheDialogsOrder) {
  struct Case {
    std::function<void(DialogController&)> edit;
    int control;
    std::string message;
  };
  const Case cases[] = {
      {[](DialogController& d) { d.SetControlText(CMapProductionDialog::kLongitude, "east"); }, 1005,
       "Please enter an integer."},
      {[](DialogController& d) {
         // Two controls are wrong at once, and the one checked first must be reported: the easting
         // before the width. The next case sets the width against the angle in the same way.
         d.SetControlText(CMapProductionDialog::kOriginEast, "10000");
         d.SetControlText(CMapProductionDialog::kWidth, "0");
       },
       1007, "Please enter an integer between 0 and 9999."},
      {[](DialogController& d) {
         d.SetControlText(CMapProductionDialog::kWidth, "0");
         d.SetControlText(CMapProductionDialog::kAlpha, "x");
       },
       1015, "Please enter an integer between 1 and 5000."},
      {[](DialogController& d) { d.SetControlText(CMapProductionDialog::kHeight, "5001"); }, 1016,
       "Please enter an integer between 1 and 5000."},
      {[](DialogController& d) { d.SetControlText(CMapProductionDialog::kAlpha, "3200.5"); }, 1013,
       "Please enter a number between -3200 and 3200."},
      {[](DialogController& d) { d.SetControlText(CMapProductionDialog::kMetresPerSecond, "201"); }, 1014,
       "Please enter an integer between 0 and 200."},
      {[](DialogController& d) { d.SetControlText(CMapProductionDialog::kMetresPerSecond, "0"); }, 1014,
       "Please enter a number above 0."},
      {[](DialogController& d) { d.SetControlText(CMapProductionDialog::kLowerRight, "ZZZ"); }, 1011,
       qor::LengthLimitText(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A fresh application for each case keeps the messages of earlier cases out of the
    // last-message check.
    FakeApp app;
    CMapProductionDialog dialog;
    dialog.Preset(-360000, 108000);
    int failed = 0;
    app.AnswerDialogs({[&](DialogController& d) {
      c.edit(d);
      EXPECT_FALSE(d.PressOK());
      failed = d.FailedControl();
    }});
    EXPECT_FALSE(app.RunDialog(dialog));
    EXPECT_EQ(failed, c.control);
    ASSERT_FALSE(app.messages.empty());
    EXPECT_EQ(app.messages.back().text, c.message);
  }
  FakeApp app;
  CMapProductionDialog dialog;
  dialog.Preset(-360000, 108000);
  app.AnswerDialogs({[](DialogController& d) {
    // 4999 is cut down to 4990, since map sizes are kept as multiples of ten. 200.9 is accepted
    // although 201 is refused above, in line with a check on the whole number.
    d.SetControlText(CMapProductionDialog::kWidth, "4999");
    d.SetControlText(CMapProductionDialog::kMetresPerSecond, "200.9");
    d.PressOK();
  }});
  ASSERT_TRUE(app.RunDialog(dialog));
  EXPECT_EQ(dialog.m_width, 4990);
  EXPECT_EQ(dialog.m_longitude, -360000);
  EXPECT_FLOAT_EQ(dialog.m_alpha, 4.0f);
  EXPECT_EQ(dialog.Appearance(), 1);
}

TEST(RegionChooser, TheOutlineFollowsItsFormulasAndAClickKeepsItInside) {
  FakeApp app;
  std::vector<int16_t> data(1201 * 1201, 0);
  CRegionChooserDialog chooser;
  chooser.m_data = data.data();
  chooser.m_dataLongitude = -360000;
  chooser.m_dataLatitude = 108000;
  chooser.m_alpha = 100.0f;
  chooser.m_metresPerSecond = 25.0f;
  chooser.m_width = 5000;
  chooser.m_height = 4000;
  chooser.m_longitude = -360000 + 1200;
  chooser.m_latitude = 108000 + 600;
  ASSERT_TRUE(chooser.DrawOverview());
  const double a = 100.0 * 0.000981748;
  // One pixel covers 4 data posts, or 12 seconds, and one size unit is 10 m, hence the factor 10 /
  // 4 = 2.5. With these inputs m is about 13.07, q 133.33, t 1.04 and r 135.11, so the four
  // corners are (100, 50), (113, 182), (247, 170) and (234, 37).
  const double l = 2.5 * 4000 * std::sin(a);
  const double m = l / 75.0;
  const double q = 2.5 * 4000 / 75.0;
  const double t = l * std::tan(a) * 0.010808473;
  const double r = 2.5 * 5000 * 0.010808473;
  const CPoint* c = chooser.Outline();
  EXPECT_EQ(c[0], (CPoint{100, 50}));
  EXPECT_EQ(c[1], (CPoint{static_cast<int>(100 + m + 0.5), static_cast<int>(50 + q - t + 0.5)}));
  // This corner adds rounded steps to the already rounded second corner. The cast cuts toward
  // zero, so -13.07 + 0.5 becomes -12 and not -13.
  EXPECT_EQ(c[2], (CPoint{c[1].x + static_cast<int>(r - t + 0.5), c[1].y + static_cast<int>(-m + 0.5)}));
  EXPECT_EQ(c[3], (CPoint{static_cast<int>(100 + r - t + 0.5), static_cast<int>(50 - m + 0.5)}));

  // The outline pointer is read again after the click and then shows the moved corners, so the old
  // ones have to be copied first.
  const CPoint before[4] = {c[0], c[1], c[2], c[3]};
  chooser.Click(295, 5);  // near the top right corner: pushed back inside
  int maxX = 0, maxY = 0;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(c[k].x - c[0].x, before[k].x - before[0].x);
    EXPECT_EQ(c[k].y - c[0].y, before[k].y - before[0].y);
    maxX = std::max(maxX, c[k].x);
    maxY = std::max(maxY, c[k].y);
  }
  // The outline is pushed back just far enough to touch both edges. It reaches 147 pixels east and
  // 132 north of its first corner, which therefore ends at (153, 168), and OK turns that into 1836
  // and 2016 seconds from the data corner.
  EXPECT_EQ(maxX, 300);
  EXPECT_EQ(maxY, 300);
  EXPECT_TRUE(chooser.PressOK());
  EXPECT_EQ(chooser.m_longitude, -360000 + 12 * c[0].x);
  EXPECT_EQ(chooser.m_latitude, 108000 + 12 * c[0].y);
}

TEST(RegionChooser, TheOverviewShadesTheDataInFifths) {
  std::vector<int16_t> data(1201 * 1201);
  for (int col = 0; col < 1201; ++col) {
    // The data is stored column by column, 1201 rows to a column, so this surface rises from west
    // to east and is level from south to north.
    for (int row = 0; row < 1201; ++row) data[1201 * col + row] = static_cast<int16_t>(col);
  }
  FakeApp app;
  CRegionChooserDialog chooser;
  chooser.m_data = data.data();
  chooser.m_minimum = 0;
  chooser.m_maximum = 1000;
  ASSERT_TRUE(chooser.DrawOverview());
  const auto& px = chooser.Overview();
  EXPECT_EQ(px[0], RGB(0, 0, 0));          // column 0
  EXPECT_EQ(px[60], RGB(128, 128, 128));   // data column 240
  EXPECT_EQ(px[110], RGB(160, 160, 164));  // 440
  EXPECT_EQ(px[160], RGB(192, 192, 192));  // 640
  // This pixel stands for data column 1196, above the stated maximum of 1000, and still takes the
  // brightest shade.
  EXPECT_EQ(px[299 * 300 + 299], RGB(255, 255, 255));
}

}  // namespace
}  // namespace qor::testing
