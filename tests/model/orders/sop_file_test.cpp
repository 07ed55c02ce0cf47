/*
 * Checks that order lists survive being stored as SOP bytes and read back. EveryOrder and FillData
 * build a wide nested list in memory, Store turns it into bytes, and LoadOrderSOPFile or
 * LoadRecord reads them again for comparison. A round trip alone would miss a mistake made alike
 * in storing and loading, so Fixture spells out a small list byte by byte with the Put helpers.
 * The damaged inputs are partly cut or altered from that fixture and partly written by hand. Tests
 * that go through the loader need a FakeApp with a temporary base first, because the file is
 * looked up by its bare name in Data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/archive_error.h"
#include "common/testing/fake_app.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/formation_order.h"
#include "model/orders/node_array.h"
#include "model/orders/toggle_order.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/orders/order_fixtures.h"

namespace {

using namespace qor::testing;
using qor::ArchiveError;

// Builds a force of one named platoon and hands its ownership to the caller. The side is set on
// the force and on the platoon separately, both to 1.
std::unique_ptr<CHierarchyArray> Force(const std::string& platoonName) {
  auto force = std::make_unique<CHierarchyArray>();
  force->m_side = 1;
  auto platoon = std::make_unique<CHierarchyPlatoon>();
  platoon->m_name = platoonName;
  platoon->m_side = 1;
  force->AddChild(std::move(platoon));
  return force;
}

// Appends two nodes without clearing what the path already holds. With x = 5 they stand at (5, 20)
// and (105, 40); the round-trip test counts on exactly two for the route.
void PathOf(CNodeArray& path, float x) {
  path.Add(std::make_unique<CNode>(x, 20.0f, nullptr));
  path.Add(std::make_unique<CNode>(x + 100.0f, 40.0f, nullptr));
}

// Adds a datum of kind T with the shared base fields filled, and returns it so that the caller can
// set the fields of its own kind. The reference is taken before the move, since the pointer is
// empty afterwards, and it is good as long as the list keeps the datum.
template <class T>
T& Named(CUOrdAIOrderDataArray& data, const char* name) {
  auto d = std::make_unique<T>();
  d->m_dataName = name;
  d->m_dataReferences = {"Objective"};
  d->m_playerInput = 1;
  d->m_mouseInputText = "Click";
  T& ref = *d;
  data.Add(std::move(d));
  return ref;
}

// Every datum kind with values away from its defaults.
void FillData(CUOrdAIOrderDataArray& data) {
  // A plain base-class datum goes in first, without a name. Together with the fifteen named ones
  // below it makes the 16 that the round-trip test counts, so a kind added here changes that
  // number.
  data.Add(std::make_unique<CUOrdAIOrderData>());
  auto& objective = Named<CUOrdAIOrderDataObjective>(data, "Objective");
  objective.m_rect = {10, 20, 30, 40};
  objective.m_maxLength = -5;
  objective.m_objectiveName = "Hill";
  auto& divide = Named<CUOrdAIOrderDataDivideForce>(data, "Division");
  divide.m_division = 0x4 | 0x2;
  divide.m_noSupportOrCenter = 1;
  // One slot of the force array is filled and the slots before it stay as constructed, so the
  // archive has to tell a filled slot from an untouched one.
  divide.m_forces[2] = Force("Assault Platoon");
  auto& line = Named<CUOrdAIOrderDataObstacleLine>(data, "Line");
  // 70000 lies above 65535, the largest value 16 bits can hold, so this coordinate needs a wider
  // field than the counts do.
  line.m_x2 = 70000;
  line.m_standOff = 150.5f;
  line.m_bosFilter = 0x400;
  Named<CUOrdAIOrderDataModeOfTravel>(data, "Travel").m_mode = 2;
  auto& route = Named<CUOrdAIOrderDataRoute>(data, "Route");
  PathOf(*route.m_path, 5.0f);
  route.m_formationNames = {"Wedge", "Line"};
  route.m_useCurrentPath = 1;
  route.m_orpFormationName = "Column";
  Named<CUOrdAIOrderDataFormation>(data, "Formation").m_companyFormation = "Vee";
  auto& orp = Named<CUOrdAIOrderDataORP>(data, "ORP");
  orp.m_platoonFormation = "Wedge";
  orp.m_defaultDistance = 100.0f;
  orp.m_travelWord = 3;
  auto& percent = Named<CUOrdAIOrderDataForcePercentage>(data, "Percent");
  percent.m_percentage = 50;
  percent.m_force.Set(Force("1st Platoon"));
  auto& vehicles = Named<CUOrdAIOrderDataNumberOfVehicles>(data, "Vehicles");
  vehicles.m_numberOfVehicles = 4;
  Named<CUOrdAIOrderDataTime>(data, "Time").m_executionTime = CTimeSpan(3600);
  auto& sbf = Named<CUOrdAIOrderDataSBFLocation>(data, "SBF");
  // Entries go with the platoon names, one for each: two names, two entries. The record holds no
  // count of its own for the entries, as the hand-written suppress datum in
  // DamagedFilesFailCleanly shows, so the two lists must be kept at the same length.
  sbf.m_platoonNames = {"1st Platoon", "2nd Platoon"};
  sbf.m_objectNames = {"Ridge", ""};
  sbf.m_entries = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
  sbf.m_secondMousePrompt = "Target";
  auto& area = Named<CUOrdAIOrderDataIFPositionArea>(data, "IF Area");
  area.m_platoonNames = {"Mortars"};
  area.m_objectNames = {""};
  area.m_entries = {{1, 1, 1, 1, 1, 1}};
  area.m_referenceX = 12.5f;
  auto& lanes = Named<CUOrdAIOrderDataBreachLane>(data, "Lanes");
  lanes.m_laneNames = {"Lane 1", "Lane 2"};
  lanes.m_lanes = {{1, 2, 3, 4, 1, 1}, {5, 6, 7, 8, 0, 0}};
  lanes.m_approachAngle = 1.5f;
  auto& specified = Named<CUOrdAIOrderDataSpecifiedForce>(data, "Specified");
  specified.m_hierarchyName = "Recon";
  specified.m_force.Set(Force("Recon"));
  auto& range = Named<CUOrdAIOrderDataCommonWeaponRange>(data, "Range");
  range.m_faction = 1;
  range.m_fraction = 0.75f;
}

// A list holding every order class, AI orders with every datum kind.
std::unique_ptr<CUnitOrderArray> EveryOrder() {
  // The position of each order matters to the test that reads the list back: toggle 0, cancel
  // toggle 1, platoon formation 2, company formation 3, conditional start 4, AI order 5. The
  // company formation is later fetched with GetAt(3).
  auto list = std::make_unique<CUnitOrderArray>();
  auto toggle = std::make_unique<CUOrdToggleOrder>(0x2);
  toggle->Conditions().Add(std::make_unique<TestCondition>(true, "always", 0x20));
  list->Add(std::move(toggle));
  list->Add(std::make_unique<CUOrdCancelToggleOrder>(0x40000));
  auto platoon = std::make_unique<CUOrdPlatoonFormation>("Wedge");
  platoon->m_offsetX = 1.5f;
  auto place = std::make_unique<CUOrdPlatoonFormationPlace>();
  place->m_leader = 1;
  place->m_x = -2.0f;
  place->m_elementName = "A11";
  platoon->m_places.Add(std::move(place));
  list->Add(std::move(platoon));
  auto company = std::make_unique<CUOrdCompanyFormation>("Company Vee");
  auto sub = std::make_unique<CUOrdCompanyFormationPlace>();
  sub->m_admin = 1;
  sub->m_subFormationName = "Line";
  sub->m_depth = 12.0f;
  company->m_places.Add(std::move(sub));
  list->Add(std::move(company));
  list->Add(std::make_unique<CUOrdConditionalStart>(-1, 1));

  auto ai = std::make_unique<CUOrdAIOrder>();
  ai->m_orderName = "Attack";
  ai->m_longDescription = "Seize the hill";
  ai->m_graphicPiece = "Attack Arrow";
  ai->m_echelonMask = 2;
  ai->m_c2Mask = 1;
  ai->m_bosMask = -1;
  ai->m_spareText = "spare";
  ai->m_excludeBosMask = 0x400;
  FillData(*ai->Data());
  ai->AbortConditions().Add(std::make_unique<TestCondition>(false, "lost"));
  ai->AbortOrders().Add(std::make_unique<CUOrdToggleOrder>(0x1));
  auto phase = std::make_unique<CUOrdAIOrderPhase>();
  phase->m_phaseName = "Move";
  auto phaseOrder = std::make_unique<CUOrdAIOrderPhaseOrder>();
  phaseOrder->m_deleteAfterExecution = 1;
  phaseOrder->m_lastOrderText = "go";
  // A hierarchy order of every action kind, each choosing its class by mask.
  auto mount = std::make_unique<CUOrdMount>();
  mount->m_dismountForce = Force("Infantry");
  mount->m_ownsDismountForce = 1;
  auto dismount = std::make_unique<CUOrdDismount>();
  PathOf(*dismount->m_nodePath, 1.0f);
  auto orient = std::make_unique<CUOrdOrientDirection>(1.25f, 1, 3.0f, 4.0f);
  auto detach = std::make_unique<CUOrdDetachUnits>();
  detach->m_kind = 1;
  detach->m_detach = 1;
  auto path = std::make_unique<CUOrdAssignPath>();
  PathOf(*path->m_path, 2.0f);
  auto suppress = std::make_unique<CUOrdSuppress>(10.0f, 20.0f, 5.0f);
  // The datum is optional for a suppress order. This one carries it, while the order in Fixture
  // goes without, so both forms are stored somewhere in these tests. One name needs one entry,
  // hence the resize to 1.
  suppress->m_datum = std::make_unique<CUOrdAIOrderDataSBFLocation>();
  suppress->m_datum->m_platoonNames = {"1st Platoon"};
  suppress->m_datum->m_entries.resize(1);
  suppress->m_ownsDatum = 1;
  // The order of these ten is the order of the class names expected by the round-trip test, so a
  // kind added or moved here must be added or moved there too.
  std::vector<std::unique_ptr<CUnitOrder>> carried;
  carried.push_back(std::move(mount));
  carried.push_back(std::move(dismount));
  carried.push_back(std::move(orient));
  carried.push_back(std::move(detach));
  carried.push_back(std::make_unique<CUOrdRecalculateData>());
  carried.push_back(std::move(path));
  carried.push_back(std::move(suppress));
  carried.push_back(std::make_unique<CUOrdToggleOrder>(0x800));
  carried.push_back(std::make_unique<CUOrdAIOrder>());
  carried.push_back(std::make_unique<CUnitOrder>());
  // Taken by reference because each order is moved out into its own hierarchy order; afterwards
  // the vector holds ten empty pointers.
  for (auto& order : carried) {
    auto hierarchy = std::make_unique<CUOrdAIHierarchyOrder>();
    hierarchy->m_hierarchyName = "A Co";
    // The target code takes two bytes in the record (see Fixture), where -2 is the bit pattern
    // 0xFFFE. A negative value therefore covers the sign.
    hierarchy->m_targetCode = -2;
    hierarchy->m_dataReferences = {"Objective", "Route"};
    hierarchy->SetOrder(std::move(order));
    phaseOrder->HierarchyOrders().Add(std::move(hierarchy));
  }
  phase->SustainOrders().Add(std::move(phaseOrder));
  phase->InitiateOrders().Add(std::make_unique<CUOrdToggleOrder>(0x4));
  ai->Phases().Add(std::move(phase));
  list->Add(std::move(ai));
  return list;
}

// The bytes begin with the list's own 16-bit count. No class name stands before it, unlike the
// elements, which each start with theirs.
std::vector<uint8_t> Store(CUnitOrderArray& list) { return StoreRecord(list); }

TEST(SopFiles, EveryOrderAndDatumKindRoundTripsByteForByte) {
  FakeApp app;
  const auto& base = app.UseTempBase();
  std::unique_ptr<CUnitOrderArray> list = EveryOrder();
  const std::vector<uint8_t> bytes = Store(*list);
  WriteBytes(base / "Data" / "orders.sop", bytes);

  CUnitOrderArray read;
  ASSERT_TRUE(LoadOrderSOPFile(&read, "orders.sop"));
  EXPECT_EQ(read.m_sopFileName, "orders.sop");
  // The bytes agree although the file name now differs: the built list has none and the loaded one
  // is called "orders.sop". The name comes from the loader and is not part of the record.
  EXPECT_EQ(Store(read), bytes);
  // The deep copy keeps every kind; what is gathered again at run time is
  // left out: a route's formation names, a company place's own fields.
  CUnitOrderArray copy(read);
  std::vector<std::string> copied, stored;
  for (const auto& o : copy) copied.push_back(o->GetRuntimeClass()->m_lpszClassName);
  for (const auto& o : read) stored.push_back(o->GetRuntimeClass()->m_lpszClassName);
  EXPECT_EQ(copied, stored);
  auto* route = static_cast<CUOrdAIOrderDataRoute*>(copy.FindAIOrder()->Data()->FindByName("Route"));
  EXPECT_TRUE(route->m_formationNames.empty());
  EXPECT_EQ(route->m_path->GetSize(), 2);
  auto* company = static_cast<CUOrdCompanyFormation*>(copy.GetAt(3));
  // The copied place has become a platoon place, although a company place was stored. Its m_admin
  // of 1 comes across, but fields that belong to the company place alone, such as the
  // sub-formation name, have nowhere to go. Code that uses a copied company formation must not
  // cast its places to the company kind.
  EXPECT_EQ(company->m_places.GetAt(0)->GetRuntimeClass(), &CUOrdPlatoonFormationPlace::kClass);
  EXPECT_EQ(company->m_places.GetAt(0)->m_admin, 1);

  // Classes chosen by the stored masks.
  auto* ai = read.FindAIOrder();
  ASSERT_NE(ai, nullptr);
  auto* phase = static_cast<CUOrdAIOrderPhase*>(ai->Phases().GetAt(0));
  auto* phaseOrder = static_cast<CUOrdAIOrderPhaseOrder*>(phase->SustainOrders().GetAt(0));
  std::vector<std::string> classes;
  for (const auto& o : phaseOrder->HierarchyOrders()) {
    classes.push_back(static_cast<CUOrdAIHierarchyOrder&>(*o).GetOrder()->GetRuntimeClass()->m_lpszClassName);
  }
  EXPECT_EQ(classes,
            (std::vector<std::string>{"CUOrdMount", "CUOrdDismount", "CUOrdOrientDirection",
                                      "CUOrdDetachUnits", "CUOrdRecalculateData", "CUOrdAssignPath",
                                      "CUOrdSuppress", "CUOrdToggleOrder", "CUOrdAIOrder", "CUnitOrder"}));
  EXPECT_EQ(ai->Data()->GetSize(), 16);
  EXPECT_EQ(
      static_cast<CUOrdAIOrderDataTime*>(ai->Data()->FindByName("Time"))->m_executionTime.GetTotalSeconds(),
      3600);
}

// A toggle, a suppress order without conditions and a hierarchy order that
// carries a toggle chosen by its stored mask.
std::vector<uint8_t> Fixture() {
  // Each element is its class name followed by its body. A toggle's body is a 16-bit condition
  // count and then its 32-bit mask.
  std::vector<uint8_t> b;
  PutU16(b, 3);
  PutClass(b, "CUOrdToggleOrder");
  PutU16(b, 0);
  PutI32(b, 2);
  PutClass(b, "CUOrdSuppress");
  PutF32(b, 10.0f);
  PutF32(b, 20.0f);
  PutF32(b, 5.0f);
  // Zero says that no datum follows the three floats. The suppress case in DamagedFilesFailCleanly
  // writes 1 here and then the datum's fields.
  PutU16(b, 0);
  PutClass(b, "CUOrdAIHierarchyOrder");
  PutU16(b, 0);
  PutU16(b, 1);
  PutStr(b, "Objective");
  PutStr(b, "1st Platoon");
  // The carried order has no class name in the record; this mask is what the reader chooses the
  // class by. A toggle made with 0x2 reports 0x4002, that is 0x4000 | 0x2, while its own body
  // below stores the plain 2.
  PutI32(b, 0x4002);
  PutU16(b, 0x1000);
  PutU16(b, 0);
  PutI32(b, 2);
  return b;
}

// Compares in both directions against the hand-written bytes, so neither storing nor loading can
// drift from the format without being noticed.
TEST(SopFiles, ByteExactFixture) {
  CUnitOrderArray list;
  list.Add(std::make_unique<CUOrdToggleOrder>(0x2));
  list.Add(std::make_unique<CUOrdSuppress>(10.0f, 20.0f, 5.0f));
  auto hierarchy = std::make_unique<CUOrdAIHierarchyOrder>();
  hierarchy->m_dataReferences = {"Objective"};
  hierarchy->m_hierarchyName = "1st Platoon";
  hierarchy->m_targetCode = 0x1000;
  hierarchy->SetOrder(std::make_unique<CUOrdToggleOrder>(0x2));
  list.Add(std::move(hierarchy));
  EXPECT_EQ(Store(list), Fixture());

  CUnitOrderArray read;
  LoadRecord(read, Fixture());
  auto* carried = static_cast<CUOrdAIHierarchyOrder*>(read.GetAt(2))->GetOrder();
  ASSERT_EQ(carried->GetRuntimeClass(), &CUOrdToggleOrder::kClass);
  EXPECT_EQ(carried->TypeMask(), 0x4002);
}

// Two zero bytes are a list with a count of 0. The list holds an order beforehand, so finding it
// empty afterwards shows that loading replaces the contents and does not append.
TEST(SopFiles, EmptyFileLoadsWithItsName) {
  FakeApp app;
  const auto& base = app.UseTempBase();
  WriteBytes(base / "Data" / "empty.sop", {0, 0});
  CUnitOrderArray list;
  list.Add(std::make_unique<CUnitOrder>());
  ASSERT_TRUE(LoadOrderSOPFile(&list, "empty.sop"));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.m_sopFileName, "empty.sop");
  // Cancel in the dialog gives up and leaves the list alone.
  EXPECT_FALSE(LoadOrderSOPFile(&list, "missing.sop"));
  // One dialog in all: the first load found its file and asked nothing, the second found none and
  // asked once.
  EXPECT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_EQ(list.m_sopFileName, "empty.sop");
}

TEST(SopFiles, DamagedFilesFailCleanly) {
  const std::vector<uint8_t> good = Fixture();
  // Overwrites the name in place, so both names must have the same length and the old one must
  // occur in the fixture. "CUOrdSuppress" and "CUOrdSuppresX" have 13 letters each, which leaves
  // the rest of the record where it was.
  auto renamed = [&](const std::string& from, const std::string& to) {
    std::vector<uint8_t> b = good;
    auto at = std::search(b.begin(), b.end(), from.begin(), from.end());
    std::copy(to.begin(), to.end(), at);
    return b;
  };
  std::vector<uint8_t> datumInList, condition, tooMany, sbf, phaseData;
  PutU16(datumInList, 1);
  PutClass(datumInList, "CUOrdAIOrderDataTime");
  PutU16(condition, 1);
  PutClass(condition, "CUnitOrder");
  PutU16(condition, 1);
  PutClass(condition, "CConditionNoSuchKind");
  // Only the first two bytes, the count, are changed. With the low byte first they read 0x4000, so
  // 16384 orders are announced where three follow.
  tooMany = good;
  tooMany[0] = 0x00;
  tooMany[1] = 0x40;
  // A suppress datum naming three platoons with the entries of one.
  PutU16(sbf, 1);
  PutClass(sbf, "CUOrdSuppress");
  for (int i = 0; i < 3; ++i) PutF32(sbf, 1.0f);
  PutU16(sbf, 1);
  PutU16(sbf, 0);  // references
  for (int i = 0; i < 4; ++i) PutU16(sbf, 0);
  for (int i = 0; i < 3; ++i) PutStr(sbf, "");
  PutU16(sbf, 3);
  for (const char* n : {"a", "b", "c"}) PutStr(sbf, n);
  PutU16(sbf, 0);  // object names
  for (int i = 0; i < 6; ++i) PutF32(sbf, 0.0f);
  PutI32(sbf, 0);
  PutStr(sbf, "");
  PutF32(sbf, 0.0f);
  PutF32(sbf, 0.0f);
  PutU16(sbf, 0);
  PutF32(sbf, 0.0f);
  PutF32(sbf, 0.0f);
  // Six floats, 24 bytes, are the entry of one platoon. Three names call for 18 floats, 72 bytes,
  // and the reader reports the shortfall as BadCount.
  for (int i = 0; i < 6; ++i) PutF32(sbf, 0.0f);
  // A datum where an AI order keeps its data list's elements is refused too.
  PutU16(phaseData, 1);
  PutClass(phaseData, "CUOrdAIOrderPhase");
  PutU16(phaseData, 0);
  PutU16(phaseData, 1);
  PutClass(phaseData, "CUOrdAIOrderDataRoute");

  struct Case {
    std::string what;
    std::vector<uint8_t> bytes;
    ArchiveError::Kind kind;
  };
  std::vector<Case> cases = {
      {"unknown class", renamed("CUOrdSuppress", "CUOrdSuppresX"), ArchiveError::Kind::UnknownClass},
      {"a datum where an order belongs", datumInList, ArchiveError::Kind::WrongClass},
      {"a datum in an order list of a phase", phaseData, ArchiveError::Kind::WrongClass},
      {"a condition class not known", condition, ArchiveError::Kind::UnknownClass},
      {"count beyond the bytes", tooMany, ArchiveError::Kind::BadCount},
      {"entries beyond their names", sbf, ArchiveError::Kind::BadCount},
  };
  // Every proper prefix of the fixture is tried, from no bytes at all, which lacks even the count,
  // to one byte short. The full length is left out because it loads.
  for (size_t n = 0; n < good.size(); ++n) {
    cases.push_back({"truncated at " + std::to_string(n),
                     std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)),
                     ArchiveError::Kind::EndOfFile});
  }
  // A case must end in an ArchiveError: reading through to the end is recorded as a failure, and
  // an exception of another type leaves the loop and fails the test.
  for (const Case& c : cases) {
    CUnitOrderArray read;
    try {
      LoadRecord(read, c.bytes);
      ADD_FAILURE() << c.what << " was read";
    } catch (const ArchiveError& e) {
      // A truncated file may end inside a count or a name, failing either way.
      if (c.kind != ArchiveError::Kind::EndOfFile) {
        EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.Describe();
      }
    }
    // A failed read leaves nothing behind. Even when the cut falls in the third order, the two
    // read whole before it are not kept.
    EXPECT_TRUE(read.IsEmpty()) << c.what;
  }

  // Through the loader: a message, and the list as it was.
  FakeApp app;
  const auto& base = app.UseTempBase();
  WriteBytes(base / "Data" / "bad.sop", tooMany);
  CUnitOrderArray list;
  EXPECT_FALSE(LoadOrderSOPFile(&list, "bad.sop"));
  // The loader turns the exception into one message and a false result, and does not give the list
  // the name of the file it could not read.
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].caption, "Error!");
  EXPECT_EQ(list.m_sopFileName, "");
}

}  // namespace
