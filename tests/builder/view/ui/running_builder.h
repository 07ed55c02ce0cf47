// The real builder program offscreen over the bundled demo: a copy of the
// demo's base folder with the interface pictures, a settings store of the
// test's own, the application started in full mode with the demo open.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPoint>
#include <QSettings>
#include <QStandardPaths>
#include <filesystem>
#include <memory>
#include <string>

#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/builder_bitmaps.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/view/ui/qorsmith_view.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/widget_test_support.h"

namespace qor::testing {

class RunningBuilder : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetsApp();
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((m_dir.path() / "settings").string()));
    std::filesystem::copy(BundledDemoBase(), m_dir.path(), std::filesystem::copy_options::recursive);
    WriteBuilderInterfaceBitmaps(m_dir.path() / "Data");
    CQorsmithApp::Options options;
    options.scriptedAnswers = true;
    m_app = std::make_unique<CQorsmithApp>(m_dir.path(), options);
    ASSERT_TRUE(m_app->InitInstance({"qorsmith", "/rozorer"}));  // full mode
    QApplication::processEvents();
    ASSERT_TRUE(m_app->OpenDocumentFile(Scenario()));
    QApplication::processEvents();
  }
  void TearDown() override {
    m_app.reset();
    QApplication::processEvents();
  }
  std::string Scenario() const { return (m_dir.path() / "Data" / "Demo.kzn").string(); }
  CQorsmithDoc& Doc() { return m_app->BuilderDocument(); }
  CQorUnits* Units() { return Doc().GetUnits(); }
  CQorsmithView* View() { return m_app->MainFrame()->MapView(); }
  // A map point's place in the view's viewport.
  QPoint Client(float x, float y) {
    CQorGameMap* map = Doc().GetGameMap();
    int px = 0, py = 0, lx = 0, ly = 0;
    map->GetElevationMap()->MapToPixel(x, y, &px, &py);
    View()->MapPixelToScroll(px, py, &lx, &ly);
    return {lx - View()->GetScrollX(), ly - View()->GetScrollY()};
  }

  TempDir m_dir;
  std::unique_ptr<CQorsmithApp> m_app;
};

}  // namespace qor::testing
