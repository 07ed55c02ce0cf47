// The builder's map view over the bundled demo, offscreen: a copy of the
// demo's base folder, a display, the fake application holding the builder's
// document, and a shown view with the demo open at its stored zoom.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <functional>
#include <memory>

#include "builder/app/qorsmith_doc.h"
#include "builder/view/ui/qorsmith_view.h"
#include "display/screen.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/widget_test_support.h"

namespace qor::testing {

class BuilderViewApp : public FakeApp {
 public:
  CQorDoc* GetDocument() override { return doc.get(); }
  std::unique_ptr<CQorsmithDoc> doc = std::make_unique<CQorsmithDoc>();
};

class BuilderViewTest : public ::testing::Test {
 protected:
  // The demo opened under a 640 x 480 view; `afterOpen` runs between the
  // open and the view's first update.
  void OpenDemoInView(const std::function<void()>& afterOpen = {}) {
    EnsureWidgetsApp();
    std::filesystem::copy(BundledDemoBase(), m_base.path(), std::filesystem::copy_options::recursive);
    app.GetFolders().SetBase(m_base.path());
    app.GetFolders().SetCurrentToData();
    app.State().builder = true;
    ASSERT_TRUE(m_screen.Create(640, 480));
    app.SetScreen(&m_screen);
    app.State().displayReady = true;
    view = std::make_unique<CQorsmithView>();
    view->resize(640, 480);
    view->show();
    QApplication::processEvents();
    ASSERT_TRUE(app.doc->OnOpenDocument((m_base.path() / "Data" / "Demo.kzn").string()));
    if (afterOpen) afterOpen();
    view->OnUpdate();
    view->RestoreZoomLevel();
    view->ApplyViewProperties();
  }
  void TearDown() override {
    view.reset();
    app.doc.reset();
    app.SetScreen(nullptr);
  }

  TempDir m_base;
  CScreen m_screen;

 public:
  BuilderViewApp app;
  FakeBuilderHost host;
  std::unique_ptr<CQorsmithView> view;
};

}  // namespace qor::testing
