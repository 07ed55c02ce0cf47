#pragma once

// What the map view's tests stand on: a widgets application, the game's
// marker pictures written with one colour per frame, and a generated
// scenario opened in a headless application with the view over it.
#include <QApplication>
#include <QImage>
#include <QStyle>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "common/testing/fake_app.h"
#include "display/gdi_types.h"
#include "game/view/qor_view.h"
#include "gui/marker_bitmaps.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/headless_app.h"
#include "tests/game/app/game_fixture.h"
#include "tools/mapgen/small_scenario.h"

namespace qor::testing {

// The test program's one application object (kept until the process ends:
// destroying it at exit would outlive the platform it was made on).
inline void EnsureWidgetsApp() { qor::gametest::Application(); }

constexpr int kMarkerCell = 8;

// The colour of frame f of marker picture p (sheets 0-3, then the single
// pieces 4-19); never magenta, never the map's colours.
inline COLORREF MarkerColour(int picture, int frame) {
  return RGB(30 + (picture * 11) % 200, 250 - (frame * 3) % 120, 7 + picture);
}

// Writes a marker picture of rows x columns frames of kMarkerCell pixels,
// each frame its colour with a magenta top-left pixel.
inline void WriteMarkerPicture(const std::filesystem::path& path, int picture, int rows, int columns) {
  QImage image(columns * kMarkerCell, rows * kMarkerCell, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int frame = (y / kMarkerCell) * columns + x / kMarkerCell;
      COLORREF c =
          (x % kMarkerCell == 0 && y % kMarkerCell == 0) ? RGB(255, 0, 255) : MarkerColour(picture, frame);
      image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  }
  image.save(QString::fromStdString(path.string()), "BMP");
}

// Every marker picture of the game into the folder, but `skip`.
inline void WriteMarkerPictures(const std::filesystem::path& data, const std::string& skip = "") {
  int picture = 0;
  for (const MarkerSheetSpec& sheet : MarkerSheets()) {
    const int n = static_cast<int>(sheet.frames->size());
    if (sheet.file != skip) WriteMarkerPicture(data / sheet.file, picture, (n + 4) / 5, n < 5 ? n : 5);
    ++picture;
  }
  for (const MarkerPieceSpec& piece : MarkerSinglePieces()) {
    if (piece.file != skip) WriteMarkerPicture(data / piece.file, picture, piece.rows, piece.columns);
    ++picture;
  }
}

// Every colour a marker frame can have.
inline const std::set<COLORREF>& MarkerPalette() {
  static const std::set<COLORREF> palette = [] {
    std::set<COLORREF> p;
    for (int picture = 0; picture < 20; ++picture) {
      for (int frame = 0; frame < 65; ++frame) p.insert(MarkerColour(picture, frame));
    }
    return p;
  }();
  return palette;
}

// A generated scenario (two forces whose platoons meet mid-map) opened in a
// headless application, its marker set loaded, and the map view over it at
// a client of 640 x 480.
class ViewScene {
 public:
  // `vehiclePictures`: the vehicles have picture icons and NATO symbols, so
  // that units draw; `platoonMarkers`: the platoons have a marker picture too.
  explicit ViewScene(int units = 4, bool vehiclePictures = false, bool platoonMarkers = false) {
    EnsureWidgetsApp();
    options.unitsPerSide = units;
    options.vehiclePictures = vehiclePictures;
    options.platoonMarkers = platoonMarkers;
    std::filesystem::create_directories(base.path() / "Data");
    std::filesystem::create_directories(base.path() / "Savegame");
    {
      FakeApp writer;
      writer.GetFolders().SetBase(base.path());
      writer.GetFolders().SetCurrentToData();
      std::string error;
      written = mapgen::WriteSmallScenario(options, &error);
    }
    app = std::make_unique<HeadlessApp>(base.path(), 640, 480);
    WriteMarkerPictures(app->GetFolders().Data());
    markers = LoadBitmapSet();
    view = std::make_unique<CQorView>();
    view->setFixedSize(640 + Bars().width(), 480 + Bars().height());
    view->show();
    QApplication::processEvents();
    opened = written && markers &&
             app->Document().OnOpenDocument(
                 (app->GetFolders().Data() / mapgen::ScenarioFileName(options)).string());
  }
  ~ViewScene() {
    view.reset();
    app.reset();
  }
  // The room the two scroll bars take.
  static QSize Bars() {
    const int extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return QSize(extent, extent);
  }
  CQorDoc& Doc() { return app->Document(); }

  TempDir base;
  mapgen::ScenarioOptions options;
  bool written = false;
  bool markers = false;
  bool opened = false;
  std::unique_ptr<HeadlessApp> app;
  std::unique_ptr<CQorView> view;
};

// Makes the given friendly units the view's selection.
inline void SelectFriendly(CQorView& view, std::initializer_list<int> units) {
  view.ClearSelection();
  auto list = std::make_unique<CTaskOrgArray>();
  list->m_side = 0;
  for (int i : units) list->Add(std::make_unique<CTaskOrg>(i, 0));
  view.m_tool.selection = std::move(list);
  view.m_tool.unitsSelected = true;
}

}  // namespace qor::testing
