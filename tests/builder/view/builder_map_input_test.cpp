// The shared map input of AI order data over the builder's document and
// view input, without windows: a mission given to a platoon of the demo
// opens the prompt at the platoon, the view's left button sets the datum,
// the prompt's OK gives the order and Cancel drops it, and the view counts
// the input as busy while it waits or drags.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builder/app/builder_host.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/map_input.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/view/fake_input_host.h"

namespace {

using qor::MapPoint;

// The application's map-input services answered by the shared controller,
// its notice recorded; the rest is the scripted fake.
class ControllerApp : public qor::testing::FakeApp, public qor::testing::FakeBuilderHost {
 public:
  explicit ControllerApp(CQorsmithDoc& doc) : m_doc(doc) {
    qor::MapInputHooks hooks;
    hooks.document = [this]() -> CQorDoc* { return &m_doc; };
    hooks.openNotice = [this](const std::string& prompt, const std::string& caption, int x, int y) {
      notices.push_back({prompt, caption, x, y});
      noticeOpen = true;
    };
    hooks.closeNotice = [this] { noticeOpen = false; };
    hooks.enableNoticeOk = [this](bool enable) { noticeOk = enable; };
    control = std::make_unique<qor::MapInputController>(MapInput(), std::move(hooks));
  }
  CQorDoc* GetDocument() override { return &m_doc; }
  bool BeginMapInput(const std::string& dataName, const std::string& prompt, int kind, float limitX,
                     float limitY, float noticeX, float noticeY) override {
    return control->Begin(dataName, prompt, kind, limitX, limitY, noticeX, noticeY);
  }
  bool IsInMapInputState() const override { return control->IsActive(); }
  void HandleMapInputMouse(int kind, float x, float y) override { control->OnMouse(kind, x, y); }
  void EnableMapInputOK(bool enable) override { control->EnableOK(enable); }
  void EndMapInput() override { control->End(); }
  void FinishDataInput(const std::string& dataName) override { m_doc.TakeAIOrderMapInput(dataName); }
  bool AssignAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node, bool start) override {
    return (start ? m_doc.AssignAndStartAIOrder(order, node) : m_doc.AssignAIOrder(order, node)) != 0;
  }
  bool IsMapInputDragging() const override { return control->IsDragging(); }
  bool IsMapInputPending() const override { return control->IsAwaitingClick(); }

  struct Notice {
    std::string prompt, caption;
    int x, y;
  };
  std::vector<Notice> notices;
  bool noticeOpen = false;
  bool noticeOk = false;
  std::unique_ptr<qor::MapInputController> control;

 private:
  CQorsmithDoc& m_doc;
};

class BuilderMapInputHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    // This application stands in for the demo's fake over the same folders
    // and display.
    app.GetFolders().SetBase(demo.Data().parent_path());
    app.GetFolders().SetCurrentToData();
    app.State() = demo.app.State();
    app.SetScreen(demo.app.GetScreen());
    // The order asks nothing on a sheet: its OK gives it at once.
    app.aiOrderSheetOpens = false;
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    input.SetDocument(&doc);
    app.database = doc.GetDatabase();
    app.gameMap = doc.GetGameMap();
    app.unitsComponent = doc.GetUnits();
    app.documentServices = &doc;
    platoon = doc.GetUnits()->GetHierarchy(0)->FindPlatoon("1 Platoon");
    ASSERT_NE(platoon, nullptr);
    auto order = std::make_unique<CUOrdAIOrder>();
    order->m_orderName = "Breach";
    order->m_echelonMask = platoon->GetUnitSize();
    order->m_c2Mask = platoon->m_c2Mask;
    auto line = std::make_unique<CUOrdAIOrderDataObstacleLine>();
    line->m_dataName = "Obstacle Line";
    line->m_mouseInput = 1;
    line->m_mouseInputText = "Drag along the obstacle";
    order->Data()->Add(std::move(line));
    doc.GetUnits()->GetOrderSOPList()->Add(std::move(order));
  }
  // The platoon's Mission entry of "Breach", as its menu gives it.
  bool GiveBreach() {
    std::vector<std::string> names;
    doc.GetUnits()->GetOrderSOPList()->ListAIOrderNames(&names, platoon->m_c2Mask, platoon->GetUnitSize(),
                                                        platoon->m_bosFlags);
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] != "Breach") continue;
      auto list = std::make_unique<CTaskOrgArray>();
      return doc.ApplyMissionToNodePlatoon(int(i), list.get(), platoon) != 0;
    }
    return false;
  }
  MapPoint At(float x, float y) {
    MapPoint p;
    EXPECT_TRUE(qor::MakeMapPointAt(doc.GetGameMap(), x, y, &p));
    return p;
  }
  const CUOrdAIOrderDataObstacleLine* Given() {
    const CUOrdAIOrder* order = platoon->m_aiOrders->FindNamedAIOrder("Breach");
    return order ? dynamic_cast<const CUOrdAIOrderDataObstacleLine*>(
                       order->Data()->FindByKind(CUOrdAIOrderDataObstacleLine().GetKindBit()))
                 : nullptr;
  }

  void TearDown() override { app.SetScreen(nullptr); }

  qor::testing::BuilderOnDemo demo;
  CQorsmithDoc doc;
  ControllerApp app{doc};
  qor::BuilderToolState tool;
  qor::testing::FakeInputHost host;
  qor::BuilderInput input{tool, host};
  CHierarchyPlatoon* platoon = nullptr;
};

TEST_F(BuilderMapInputHeadless, TheViewsButtonSetsTheDatumAndThePromptGivesOrDropsTheOrder) {
  const float x = float(doc.GetGameMap()->GetElevationMap()->m_width) / 2;
  const float y = float(doc.GetGameMap()->GetElevationMap()->m_height) / 2;
  for (const bool give : {false, true}) {
    SCOPED_TRACE(give ? "OK" : "Cancel");
    const size_t shown = app.notices.size();
    ASSERT_TRUE(GiveBreach());
    ASSERT_TRUE(app.IsInMapInputState());
    ASSERT_EQ(app.notices.size(), shown + 1);
    EXPECT_EQ(app.notices.back().caption, "Obstacle Line");
    EXPECT_EQ(app.notices.back().prompt, "Drag along the obstacle");
    EXPECT_TRUE(doc.GetUnits()->IsAIOrderBeingPlaced());
    // Waiting for the press, then dragging: the view is busy either way.
    EXPECT_TRUE(input.IsViewBusy());
    EXPECT_TRUE(app.IsMapInputPending());
    input.OnLButtonDown(At(x - 50, y));
    EXPECT_TRUE(app.IsMapInputDragging());
    EXPECT_TRUE(input.IsViewBusy());
    EXPECT_FALSE(app.noticeOk);
    input.OnLButtonUp(At(x + 50, y + 20));
    EXPECT_FALSE(app.IsMapInputDragging());
    EXPECT_TRUE(app.noticeOk);
    if (give) {
      app.control->Accept("Obstacle Line");
    } else {
      app.EndMapInput();
    }
    EXPECT_FALSE(app.IsInMapInputState());
    EXPECT_FALSE(app.noticeOpen);
    EXPECT_FALSE(doc.GetUnits()->IsAIOrderBeingPlaced());
    EXPECT_FALSE(app.IsMapInputPending());
    const CUOrdAIOrderDataObstacleLine* line = Given();
    ASSERT_EQ(line != nullptr, give);
    if (line) {
      EXPECT_NEAR(float(line->m_x1), x - 50, 2.0f);
      EXPECT_NEAR(float(line->m_x2), x + 50, 2.0f);
      EXPECT_NEAR(float(line->m_y2), y + 20, 2.0f);
    }
  }
  // Out of map-input state the press is the view's own again.
  EXPECT_FALSE(app.control->OnMouse(qor::kInputPress, x, y));
}

// A drag datum keeps its end within the limits; a negative kind or a
// document without a map starts nothing.
TEST_F(BuilderMapInputHeadless, LimitsAndRefusals) {
  struct Case {
    int kind;
    float limitX, limitY, dx, dy, wantDx, wantDy;
  };
  const Case cases[] = {
      {qor::kInputLine, 30, 20, 80, -50, 30, -20},
      {qor::kInputEllipse, 0, 0, 80, -50, 80, -50},
      {qor::kInputCircle, 25, 0, 10, -40, 25, -25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(app.BeginMapInput("Area", "Drag", c.kind, c.limitX, c.limitY, 500, 500));
    app.control->OnMouse(qor::kInputPress, 500, 500);
    app.control->OnMouse(qor::kInputRelease, 500 + c.dx, 500 + c.dy);
    EXPECT_FLOAT_EQ(app.MapInput().x2 - 500, c.wantDx);
    EXPECT_FLOAT_EQ(app.MapInput().y2 - 500, c.wantDy);
    app.EndMapInput();
  }
  EXPECT_FALSE(app.BeginMapInput("Area", "Drag", -1, 0, 0, 500, 500));
  CQorsmithDoc empty;
  qor::MapInputHooks hooks;
  hooks.document = [&]() -> CQorDoc* { return &empty; };
  qor::MapInputController bare(app.MapInput(), hooks);
  EXPECT_FALSE(bare.Begin("Area", "Drag", qor::kInputPoint, 0, 0, 500, 500));
  EXPECT_FALSE(bare.IsActive());
}

}  // namespace
