// The map input of an AI order's data through the running builder,
// offscreen: a mission chosen from the hierarchy tree's or the platoon's map
// menu asks its datum on the map with the notice's prompt, clicks on the map
// view set it, the view draws it, and the notice's OK gives the order to the
// platoon, through the order's data sheet where a datum has a page (kept
// with the scenario), while Cancel leaves the platoon as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "display/gdi_objects.h"
#include "gui/command_table.h"
#include "gui/small_dialogs.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/ui/command_menu.h"
#include "model/forces/ui/unit_hierarchy_dialog.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/ui/ai_order_sheet.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"
#include "tests/builder/view/ui/running_builder.h"
#include "tests/builder/widget_test_support.h"

namespace {

namespace bid = qor::bid;

QString Artefact(const std::string& name) {
  return QString::fromStdString((qor::testing::ArtefactDir("view") / name).string());
}

QAction* ActionOf(const QMenu& menu, int id) {
  for (QAction* a : qor::CommandActions(menu))
    if (a->data().toInt() == id) return a;
  return nullptr;
}

class BuilderMapInput : public qor::testing::RunningBuilder {
 protected:
  void SetUp() override {
    RunningBuilder::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(Platoon(), nullptr);
    AddOrders();
  }
  CHierarchyPlatoon* Platoon() { return Units()->GetHierarchy(0)->FindPlatoon("1 Platoon"); }
  CMessageBoxDialog* Notice() { return m_app->MapInputWindow(); }

  // Two missions of the scenario's order list that the platoon may take:
  // "Rally" asks a point, "Breach" a line, both on the map.
  void AddOrders() {
    CHierarchyPlatoon* p = Platoon();
    auto order = [p](const std::string& name) {
      auto o = std::make_unique<CUOrdAIOrder>();
      o->m_orderName = name;
      o->m_echelonMask = p->GetUnitSize();
      o->m_c2Mask = p->m_c2Mask;
      return o;
    };
    auto rally = order("Rally");
    auto orp = std::make_unique<CUOrdAIOrderDataORP>();
    orp->m_dataName = "ORP";
    orp->m_mouseInput = 1;
    orp->m_mouseInputText = "Click the rally point";
    rally->Data()->Add(std::move(orp));
    auto breach = order("Breach");
    auto line = std::make_unique<CUOrdAIOrderDataObstacleLine>();
    line->m_dataName = "Obstacle Line";
    line->m_mouseInput = 1;
    line->m_mouseInputText = "Drag along the obstacle";
    line->m_playerInput = 1;
    breach->Data()->Add(std::move(line));
    CUnitOrderArray* sop = Units()->GetOrderSOPList();
    ASSERT_NE(sop, nullptr);
    sop->Add(std::move(rally));
    sop->Add(std::move(breach));
  }
  // The mission's place in the platoon's Mission list.
  int MissionIndex(const std::string& name) {
    std::vector<std::string> names;
    Units()->GetOrderSOPList()->ListAIOrderNames(&names, Platoon()->m_c2Mask, Platoon()->GetUnitSize(),
                                                 Platoon()->m_bosFlags);
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return int(i);
    return -1;
  }
  // The mission chosen from the platoon's map menu.
  void MapMission(const std::string& name) {
    const int index = MissionIndex(name);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, bid::kContextListSize);
    bool opened = false;
    View()->SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
      opened = true;
      return ActionOf(menu, bid::kMapMenuMission1 + index);
    });
    View()->Input().ShowHierarchyMenu(Platoon(), 40, 30);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(opened);
  }
  // The mission chosen from the platoon's item in the friendly tree window.
  void TreeMission(const std::string& name) {
    const int index = MissionIndex(name);
    ASSERT_GE(index, 0);
    CHierarchyArray* force = Units()->GetHierarchy(0);
    m_app->MainFrame()->Commands().Run(bid::kViewHierarchyTreeFriendly);
    QApplication::processEvents();
    auto* window = dynamic_cast<CUnitHierarchyDialog*>(force->GetTreeWindow());
    ASSERT_TRUE(window);
    bool opened = false;
    window->SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
      opened = true;
      return ActionOf(menu, bid::kTreeMenuMission1 + index);
    });
    window->SyncNow();
    CHierarchyTreeCtrl* tree = window->GetTree();
    QTreeWidgetItem* item = tree->ItemNamed("1 Platoon");
    ASSERT_TRUE(item);
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // The chosen command runs once the menu has gone.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(opened);
  }
  void Press(float x, float y) {
    QTest::mousePress(View()->viewport(), Qt::LeftButton, Qt::NoModifier, Client(x, y));
  }
  void Release(float x, float y) {
    QTest::mouseRelease(View()->viewport(), Qt::LeftButton, Qt::NoModifier, Client(x, y));
  }
  // The notice shown for the datum, with its prompt under the datum's name.
  void ExpectNotice(const std::string& caption, const std::string& prompt) {
    ASSERT_TRUE(m_app->IsInMapInputState());
    ASSERT_NE(Notice(), nullptr);
    EXPECT_TRUE(Notice()->isVisible());
    EXPECT_EQ(Notice()->windowTitle().toStdString(), caption);
    EXPECT_EQ(Notice()->findChild<QLabel*>()->text().toStdString(), prompt);
    EXPECT_FALSE(Notice()->OkButton()->isEnabled()) << "nothing entered yet";
    EXPECT_TRUE(Units()->IsAIOrderBeingPlaced());
  }
  static CUOrdAIOrderSheet* OpenSheet() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* sheet = dynamic_cast<CUOrdAIOrderSheet*>(w); sheet && sheet->isVisible()) return sheet;
    return nullptr;
  }
  void ExpectEnded() {
    EXPECT_FALSE(m_app->IsInMapInputState());
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_FALSE(Units()->IsAIOrderBeingPlaced());
  }
  static const CUOrdAIOrder* Given(CHierarchyPlatoon* p, const std::string& name) {
    return p->m_aiOrders->FindNamedAIOrder(name);
  }
  template <typename Datum>
  static const Datum* DatumOf(const CUOrdAIOrder* order) {
    return order ? dynamic_cast<const Datum*>(order->Data()->FindByKind(Datum().GetKindBit())) : nullptr;
  }
  // The frame's pixels in the input's pen along the row between two map
  // points.
  int InputPenPixels(float x1, float x2, float y) {
    View()->RenderNow();
    const QImage frame = View()->LastFrame();
    CQorGameMap* map = Doc().GetGameMap();
    int ax = 0, ay = 0, bx = 0, by = 0;
    map->MapToView(x1, y, &ax, &ay);
    map->MapToView(x2, y, &bx, &by);
    const COLORREF pen = map->GetPen(CQorGameMap::kPenYellow2)->GetColor();
    const QRgb want = qRgb(GetRValue(pen), GetGValue(pen), GetBValue(pen)) & 0xFFFFFF;
    int hits = 0;
    for (int x = ax + 2; x < bx - 2; ++x)
      for (int y = ay - 2; y <= ay + 2; ++y)
        if (frame.valid(x, y)) hits += (frame.pixel(x, y) & 0xFFFFFF) == want ? 1 : 0;
    return hits;
  }
  // The row's length in view pixels.
  int ViewLength(float x1, float x2, float y) {
    int ax = 0, ay = 0, bx = 0, by = 0;
    Doc().GetGameMap()->MapToView(x1, y, &ax, &ay);
    Doc().GetGameMap()->MapToView(x2, y, &bx, &by);
    return bx - ax - 4;
  }
};

TEST_F(BuilderMapInput, MissionsFromTheMenusTakeTheirDataOnTheMapAndTheNoticeGivesOrDropsThem) {
  const CQorGameMap* map = Doc().GetGameMap();
  const float cx = float(map->GetElevationMap()->m_width) / 2,
              cy = float(map->GetElevationMap()->m_height) / 2;
  ASSERT_TRUE(View()->CenterOnMapPoint(cx, cy));
  View()->RenderNow();

  // A point from the tree's menu: the click sets it, OK gives the order.
  TreeMission("Rally");
  ExpectNotice("ORP", "Click the rally point");
  ASSERT_TRUE(View()->CenterOnMapPoint(cx, cy));
  Press(cx + 40, cy - 30);
  Release(cx + 40, cy - 30);
  EXPECT_TRUE(Notice()->OkButton()->isEnabled());
  EXPECT_TRUE(View()->IsViewBusy()) << "the input waits for its OK";
  QTest::mouseClick(Notice()->OkButton(), Qt::LeftButton);
  QApplication::processEvents();
  ExpectEnded();
  const auto* orp = DatumOf<CUOrdAIOrderDataORP>(Given(Platoon(), "Rally"));
  ASSERT_NE(orp, nullptr) << "the platoon holds the order";
  EXPECT_NEAR(orp->m_orpX, cx + 40, 3.0f);
  EXPECT_NEAR(orp->m_orpY, cy - 30, 3.0f);
  EXPECT_TRUE(Doc().IsModified());

  // A line from the map menu, dragged and drawn in the view, then cancelled.
  const int length = ViewLength(cx - 60, cx + 60, cy);
  ASSERT_GT(length, 10);
  for (const bool give : {false, true}) {
    SCOPED_TRACE(give ? "OK" : "Cancel");
    const int held = Platoon()->m_aiOrders->GetSize();
    MapMission("Breach");
    ExpectNotice("Obstacle Line", "Drag along the obstacle");
    ASSERT_TRUE(View()->CenterOnMapPoint(cx, cy));
    const int before = InputPenPixels(cx - 60, cx + 60, cy);
    Press(cx - 60, cy);
    EXPECT_TRUE(m_app->IsMapInputDragging());
    EXPECT_FALSE(Notice()->OkButton()->isEnabled());
    Release(cx + 60, cy);
    EXPECT_TRUE(m_app->MapInputStatus().complete);
    EXPECT_TRUE(Notice()->OkButton()->isEnabled());
    EXPECT_GE(InputPenPixels(cx - 60, cx + 60, cy) - before, length / 2) << "the line in the input pen";
    if (!give) View()->LastFrame().save(Artefact("map_input_line.png"));
    QTest::mouseClick(give ? Notice()->OkButton() : Notice()->CancelButton(), Qt::LeftButton);
    QApplication::processEvents();
    if (give) {
      // The datum's page asks the rest on the order's sheet, whose OK gives it.
      EXPECT_FALSE(m_app->IsInMapInputState());
      CUOrdAIOrderSheet* sheet = OpenSheet();
      ASSERT_NE(sheet, nullptr);
      EXPECT_EQ(Given(Platoon(), "Breach"), nullptr) << "not before the sheet's OK";
      QTest::mouseClick(sheet->GetOKButton(), Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_EQ(OpenSheet(), nullptr);
    }
    ExpectEnded();
    EXPECT_EQ(OpenSheet(), nullptr);
    EXPECT_LT(InputPenPixels(cx - 60, cx + 60, cy) - before, length / 4) << "nothing drawn once ended";
    const auto* line = DatumOf<CUOrdAIOrderDataObstacleLine>(Given(Platoon(), "Breach"));
    ASSERT_EQ(line != nullptr, give);
    EXPECT_EQ(Platoon()->m_aiOrders->GetSize(), held + (give ? 1 : 0));
    if (line) {
      EXPECT_NEAR(float(line->m_x1), cx - 60, 3.0f);
      EXPECT_NEAR(float(line->m_x2), cx + 60, 3.0f);
      EXPECT_NEAR(float(line->m_y1), cy, 3.0f);
    }
    EXPECT_NE(Given(Platoon(), "Rally"), nullptr) << "the earlier order stays";
  }

  // Both orders go with the scenario.
  ASSERT_TRUE(Doc().OnSaveDocument(Scenario()));
  ASSERT_TRUE(m_app->OpenDocumentFile(Scenario()));
  QApplication::processEvents();
  const auto* savedOrp = DatumOf<CUOrdAIOrderDataORP>(Given(Platoon(), "Rally"));
  const auto* savedLine = DatumOf<CUOrdAIOrderDataObstacleLine>(Given(Platoon(), "Breach"));
  ASSERT_NE(savedOrp, nullptr);
  ASSERT_NE(savedLine, nullptr);
  EXPECT_NEAR(savedOrp->m_orpX, cx + 40, 3.0f);
  EXPECT_NEAR(float(savedLine->m_x2), cx + 60, 3.0f);
}

// A report at a map point is a notice of its own beside the input's: it has
// no Cancel and leaves the input running.
TEST_F(BuilderMapInput, AReportAtAMapPointIsANoticeBesideTheInput) {
  MapMission("Rally");
  ASSERT_TRUE(m_app->IsInMapInputState());
  CMessageBoxDialog* prompt = Notice();
  const CQorGameMap* map = Doc().GetGameMap();
  m_app->ShowMessageAtMapPoint("Report", "Objective taken.", float(map->GetElevationMap()->m_width) / 2,
                               float(map->GetElevationMap()->m_height) / 2);
  CMessageBoxDialog* report = m_app->MapNotice();
  ASSERT_NE(report, nullptr);
  EXPECT_NE(report, prompt);
  EXPECT_TRUE(report->isVisible());
  EXPECT_EQ(report->windowTitle().toStdString(), "Report");
  EXPECT_EQ(report->findChild<QLabel*>()->text().toStdString(), "Objective taken.");
  EXPECT_TRUE(report->CancelButton()->isHidden());
  QTest::mouseClick(report->OkButton(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(m_app->IsInMapInputState());
  EXPECT_EQ(Notice(), prompt);
  EXPECT_TRUE(Units()->IsAIOrderBeingPlaced());
  QTest::mouseClick(Notice()->CancelButton(), Qt::LeftButton);
  QApplication::processEvents();
  ExpectEnded();
}

}  // namespace
