// The text list of AI order scripts against hand-written golden files, and
// the labels the script dialogs show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/formation_order.h"
#include "model/orders/order_factory.h"
#include "model/orders/toggle_order.h"
#include "model/scenario/condition_area.h"

namespace {

// Reads a file from the golden folder beside this source, so the path in __FILE__ must still be
// reachable when the test runs. Binary mode keeps \r\n untranslated. A missing file is a non-fatal
// failure and yields an empty string, so the test goes on to its comparison.
std::string Golden(const char* name) {
  const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "golden" / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The reference stays usable for as long as the array keeps the datum, which it owns after the
// move. Other data and orders refer to a datum by this name, as the "Obj" and "Half" references
// below do.
template <class T>
T& AddDatum(CUOrdAIOrderDataArray& data, const char* name) {
  auto datum = std::make_unique<T>();
  datum->m_dataName = name;
  T& ref = *datum;
  data.Add(std::move(datum));
  return ref;
}

// Wraps an order for a receiver given by a mask of target bits, by a hierarchy name, or by neither
// when both defaults stand. The wrapper takes over the order.
std::unique_ptr<CUOrdAIHierarchyOrder> Carrying(std::unique_ptr<CUnitOrder> order, int target = 0,
                                                const std::string& name = "") {
  auto h = std::make_unique<CUOrdAIHierarchyOrder>();
  h->SetOrder(std::move(order));
  h->m_targetCode = target;
  h->m_hierarchyName = name;
  return h;
}

// Every kind of datum, order and hierarchy order, with the values the
// golden file spells out.
void FillRichOrder(CUOrdAIOrder& order) {
  order.m_orderName = "Assault Hill";
  order.m_longDescription = "Take the hill";
  order.m_graphicPiece = "Attack Arrow";
  order.m_c2Mask = 0x5;
  order.m_echelonMask = 0x6;
  order.m_bosMask = 0x3;
  order.m_excludeBosMask = 0x2000;
  order.Conditions().Add(std::make_unique<CConditionCompareEventBoxes>());

  CUOrdAIOrderDataArray& data = *order.Data();
  auto& objective = AddDatum<CUOrdAIOrderDataObjective>(data, "Obj");
  objective.m_playerInput = 1;
  objective.m_playerEditPageText = "Enter";
  objective.m_mouseInput = 1;
  objective.m_mouseInputText = "Click";
  objective.m_initialCalculate = 1;
  // The reference is only a name, so it can be set before the "Route" datum is added further down.
  objective.m_dataReferences = {"Route"};
  objective.m_objectiveName = "Hill 40";
  objective.m_maxWidth = 30;
  objective.m_maxLength = -5;
  auto& divide = AddDatum<CUOrdAIOrderDataDivideForce>(data, "Split");
  divide.m_division = 0x4 | 0x2;  // Breach at company level
  divide.m_noSupportOrCenter = 1;
  AddDatum<CUOrdAIOrderDataObstacleLine>(data, "Wire");
  AddDatum<CUOrdAIOrderDataModeOfTravel>(data, "Travel").m_forceDismounted = 1;
  AddDatum<CUOrdAIOrderDataRoute>(data, "Route").m_useCurrentPath = 1;
  AddDatum<CUOrdAIOrderDataFormation>(data, "Form").m_platoonFormation = "Wedge";
  AddDatum<CUOrdAIOrderDataORP>(data, "Rally").m_companyFormation = "Column";
  auto& half = AddDatum<CUOrdAIOrderDataForcePercentage>(data, "Half");
  half.m_referencedForce = 0x1 | 0x8 | 0x100;
  half.m_bosFilter = 0x400;
  half.m_hierarchyName = "1st Plt";
  half.m_percentage = 50;
  // Days, hours, minutes and seconds, all different, so that two swapped fields would change the
  // text.
  AddDatum<CUOrdAIOrderDataTime>(data, "H").m_executionTime = CTimeSpan(1, 2, 3, 4);
  AddDatum<CUOrdAIOrderDataSBFLocation>(data, "SBF").m_secondMousePrompt = "Face";
  AddDatum<CUOrdAIOrderDataIFPositionArea>(data, "IF").m_platoonFormation = "Line";
  auto& count = AddDatum<CUOrdAIOrderDataNumberOfVehicles>(data, "Count");
  count.m_referencedForce = 0x2;
  count.m_numberOfVehicles = 4;
  AddDatum<CUOrdAIOrderDataBreachLane>(data, "Lane");
  AddDatum<CUOrdAIOrderDataSpecifiedForce>(data, "Force").m_bosFilter = 0x1;
  auto& range = AddDatum<CUOrdAIOrderDataCommonWeaponRange>(data, "Range");
  range.m_referencedForce = 0x1 | 0x400;
  range.m_faction = 0x3;
  range.m_fraction = 0.5f;
  range.m_minimumPenetration = 12;

  auto move = std::make_unique<CUOrdAIOrderPhase>();
  move->m_phaseName = "Move";
  move->m_longDescription = "Advance";
  move->Conditions().Add(std::make_unique<CConditionCompareEventBoxes>());
  move->InitiateOrders().Add(Carrying(std::make_unique<CUOrdToggleOrder>(0x2 | 0x8), 0x1 | 0x1000));
  auto go = std::make_unique<CUOrdAIOrderPhaseOrder>();
  go->m_lastOrderText = "Go";
  go->m_deleteAfterExecution = 1;
  go->HierarchyOrders().Add(Carrying(std::make_unique<CUOrdPlatoonFormation>("Wedge"), 0, "1st Plt"));
  // An AI order carried inside an AI order, so writing and copying have to go down a second level.
  // Its target 0x7FFE sets bits 1 to 14, all of the low fifteen but 0x1.
  auto sub = std::make_unique<CUOrdAIOrder>();
  sub->m_orderName = "Sub";
  auto everyone = Carrying(std::move(sub), 0x7FFE);
  everyone->m_dataReferences = {"Obj", "Half"};
  go->HierarchyOrders().Add(std::move(everyone));
  move->SustainOrders().Add(std::move(go));
  order.Phases().Add(std::move(move));

  auto hold = std::make_unique<CUOrdAIOrderPhase>();
  hold->m_phaseName = "Hold";
  CUnitOrderArray& initiate = hold->InitiateOrders();
  initiate.Add(Carrying(std::make_unique<CUOrdCancelToggleOrder>(0x1 | 0x400000)));
  initiate.Add(Carrying(std::make_unique<CUOrdCompanyFormation>("Column")));
  initiate.Add(Carrying(std::make_unique<CUOrdConditionalStart>()));
  initiate.Add(Carrying(std::make_unique<CUOrdMount>()));
  initiate.Add(Carrying(std::make_unique<CUOrdDismount>()));
  initiate.Add(Carrying(
      std::make_unique<CUOrdOrientDirection>(static_cast<float>(std::numbers::pi / 2), 1, -99.0f, -99.0f)));
  auto detach = std::make_unique<CUOrdDetachUnits>();
  // One detach order has been through Edit and the next is left as constructed, so the list holds
  // both.
  detach->Edit(nullptr);
  initiate.Add(Carrying(std::move(detach)));
  initiate.Add(Carrying(std::make_unique<CUOrdDetachUnits>()));
  initiate.Add(Carrying(std::make_unique<CUOrdRecalculateData>()));
  initiate.Add(Carrying(std::make_unique<CUOrdAssignPath>()));
  initiate.Add(Carrying(std::make_unique<CUOrdSuppress>()));
  initiate.Add(Carrying(std::make_unique<CUnitOrder>()));
  order.Phases().Add(std::move(hold));

  order.AbortConditions().Add(std::make_unique<CConditionCompareEventBoxes>());
  order.AbortOrders().Add(Carrying(std::make_unique<CUOrdToggleOrder>(0), 0, "HQ"));
}

// AppendText adds to the string it is given, which is why text is cleared before the rich order is
// written. The rich text is checked against its golden file first and then serves as the reference
// for the copy.
TEST(AIOrderText, MinimalAndRichOrdersMatchTheGoldenFiles) {
  CUOrdAIOrder minimal;
  minimal.m_orderName = "Minimal";
  std::string text;
  minimal.AppendText(text);
  EXPECT_EQ(text, Golden("minimal_order.txt"));

  CUOrdAIOrder rich;
  FillRichOrder(rich);
  text.clear();
  rich.AppendText(text);
  EXPECT_EQ(text, Golden("rich_order.txt"));
  // A copy writes the same text: nothing the text shows is lost in copying.
  CUOrdAIOrder copy(rich);
  std::string copied;
  copy.AppendText(copied);
  EXPECT_EQ(copied, text);
}

// The fake app records each file dialog and hands out the answers queued for it; with none queued
// the call counts as cancelled. The Data folder is made here under a temporary base, so finding it
// empty shows that the first call wrote nothing there.
TEST(AIOrderText, WriteTextListAsksForTheFileAndWritesTheTextInOneGo) {
  qor::testing::FakeApp app;
  const std::filesystem::path data = app.UseTempBase() / "Data";
  std::filesystem::create_directories(data);
  CUOrdAIOrder order;
  order.m_orderName = "Minimal";

  // Cancel writes nothing; the dialog is always asked, for a text file.
  order.WriteTextList();
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_FALSE(app.fileDialogs[0].open);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "txt");
  EXPECT_TRUE(std::filesystem::is_empty(data));

  app.AnswerFileDialogs({(data / "minimal.txt").string()});
  order.WriteTextList();
  // Raw bytes are compared, so a changed line ending counts as a difference.
  const std::vector<uint8_t> bytes = qor::testing::ReadBytes(data / "minimal.txt");
  const std::string golden = Golden("minimal_order.txt");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), golden);
}

// A label is the carried order's own text, then the receiver in brackets. A hierarchy name
// replaces the description of the target bits. In that description "or" joins words of one group
// and a plain space parts the groups: 0x1 | 0x2 gives "One or All ", but 0x1 | 0x1000 gives "One
// Platoon ". The space after the last word stays, hence "(One Platoon )" against "(1st Plt)".
TEST(HierarchyOrderLabel, SummaryOrTypeNameThenTheReceiver) {
  const struct {
    int toggleBits;  // -1: a mount order instead
    int target;
    const char* name;
    const char* label;
  } cases[] = {
      {0x2 | 0x8, 0x1 | 0x1000, "", "Toggle Order (Hold Fire, Sprint) (One Platoon )"},
      {0x2 | 0x8, 0x1 | 0x1000, "1st Plt", "Toggle Order (Hold Fire, Sprint) (1st Plt)"},
      {0, 0x1 | 0x2, "", "Toggle Order () (One or All )"},
      {-1, 0x80 | 0x200 | 0x4 | 0x40 | 0x2000 | 0x4000, "",
       "Mount (Center or Left Flank Support Force or Main Battle Area Company or Array )"},
      {-1, 0, "", "Mount ()"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CUnitOrder> carried;
    if (c.toggleBits >= 0) {
      carried = std::make_unique<CUOrdToggleOrder>(c.toggleBits);
    } else {
      carried = std::make_unique<CUOrdMount>();
    }
    EXPECT_EQ(Carrying(std::move(carried), c.target, c.name)->GetLabel(), c.label);
  }
  // After Clear the label is wholly empty, whereas a mount without a receiver still shows its
  // brackets, as "Mount ()".
  CUOrdAIHierarchyOrder empty;
  empty.Clear();
  EXPECT_EQ(empty.GetLabel(), "");
  EXPECT_EQ(CUOrdAIHierarchyOrder::DescribeTargetCode(0), "");
  EXPECT_EQ(CUOrdAIHierarchyOrder::DescribeTargetCode(0x8 | 0x10 | 0x20 | 0x400),
            "Breach Force or Assault Force or Indirect Fire or Reserve ");
}

// The three listings differ in the kind they single out: phases show their names in the first,
// phase orders their text in the second, hierarchy orders their label in the third. The other
// entries fall back to their type name, as the plain mount does in all three.
TEST(OrderLists, LabelsByKindAndTheNoneLine) {
  CUnitOrderArray list;
  std::string text;
  list.AppendOrdersText(text);
  EXPECT_EQ(text, "\t\tNone\r\n");

  auto phase = std::make_unique<CUOrdAIOrderPhase>();
  phase->m_phaseName = "Move";
  list.Add(std::move(phase));
  auto sustain = std::make_unique<CUOrdAIOrderPhaseOrder>();
  sustain->m_lastOrderText = "Go";
  list.Add(std::move(sustain));
  list.Add(Carrying(std::make_unique<CUOrdSuppress>(), 0x2));
  list.Add(std::make_unique<CUOrdMount>());
  // The old entry has to vanish: a listing replaces what the vector held, and the two later calls
  // on the same vector rely on that as well.
  std::vector<std::string> labels = {"stale"};
  list.ListPhaseNames(&labels);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Move", "AI Order Phase Order", "AI Hierarchy Order", "Mount"}));
  list.ListPhaseOrderTexts(&labels);
  EXPECT_EQ(labels, (std::vector<std::string>{"AI Order Phase", "Go", "AI Hierarchy Order", "Mount"}));
  list.ListOrderLabels(&labels);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"AI Order Phase", "AI Order Phase Order", "Suppress (All )", "Mount"}));
}

TEST(OrderTypeNames, EveryChooserNameHasItsMask) {
  // Bits already met gather here, so two names that shared a bit would fail at the second one.
  int seen = 0;
  for (const std::string& name : CUnitOrderArray::TypeNames()) {
    const int mask = OrderTypeFromName(name);
    EXPECT_NE(mask, 0) << name;
    EXPECT_EQ(mask & (mask - 1), 0) << name << " names one bit";
    EXPECT_EQ(seen & mask, 0) << name;
    seen |= mask;
    // The default order of the mask is of the named kind.
    EXPECT_EQ(qor::NewOrderForMask(mask)->TypeName() == name || name == "Conditional Start", true) << name;
  }
  // The top bit does not fit a positive int, so the expected mask is cast to the negative value
  // that OrderTypeFromName returns.
  EXPECT_EQ(OrderTypeFromName("Move To"), static_cast<int>(0x80000000u));
  // Matching depends on case, and an unknown name gives 0 just as an empty one does.
  EXPECT_EQ(OrderTypeFromName("toggle order"), 0);
  EXPECT_EQ(OrderTypeFromName(""), 0);
}

}  // namespace
