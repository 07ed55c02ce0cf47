/*
 * Checks the byte layout of force hierarchy records and what copies of the nodes carry over. Small
 * field structs feed two routes: one writes the expected bytes by hand, the other sets the same
 * values on real objects. Storing an object must give the hand-written bytes, and loading those
 * bytes must give the values back. A fixture tree and its byte image are built separately and have
 * to be changed together. Damaged variants of that image, along with two short hand-made records,
 * must fail with the archive error, and the last test compares structure-only copies with full
 * ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::ArchiveError;
using qor::testing::LoadRecord;
using qor::testing::PutClass;
using qor::testing::PutStr;
using qor::testing::PutU16;
using qor::testing::StoreRecord;

// Filled by position in the tests as unit, array, name, key, rank, leader, so a reordered member
// would silently change what those braces mean.
struct ElementFields {
  int unit = 0;
  int array = 0;
  std::string name;
  int key = 0;
  int rank = -99;
  int leader = 0;
};

// An element's record (without its class record), flags written as `flagWord`.
void PutElement(std::vector<uint8_t>& b, const ElementFields& f, uint16_t flagWord = 1) {
  // Negative values go out as their low 16 bits, so an array index of -99 becomes 0xFF9D and the
  // reader has to sign-extend it.
  PutU16(b, static_cast<uint16_t>(f.unit));
  PutU16(b, static_cast<uint16_t>(f.array));
  // The first two strings must match the pieces MakeElement sets; the two empty ones stand for
  // strings it leaves at their defaults.
  PutStr(b, "Tank");
  PutStr(b, "G");
  PutStr(b, "");
  PutStr(b, "");
  PutStr(b, f.name);
  // A cleared flag is 0 whatever flagWord is, so a test that passes 2 changes the set flags alone.
  PutU16(b, f.leader ? flagWord : 0);  // is leader
  PutU16(b, flagWord);                 // platoon leader capable
  PutU16(b, 0);                        // company command capable
  PutU16(b, static_cast<uint16_t>(f.key));
  PutU16(b, static_cast<uint16_t>(f.rank));
  PutU16(b, 0);         // destroyed
  PutU16(b, flagWord);  // mounted
  PutU16(b, 0);         // detached
  PutU16(b, flagWord);  // locked
}

// Gives the object whose stored record should equal PutElement with a flag word of 1. The flags
// written there as a constant 0 are not set here, so the match relies on a new element having them
// clear.
CHierarchyElement MakeElement(const ElementFields& f) {
  CHierarchyElement e;
  e.m_unitIndex = f.unit;
  e.m_unitArrayIndex = f.array;
  e.m_natoPiece = "Tank";
  e.m_graphicPiece = "G";
  e.m_name = f.name;
  e.m_isLeader = f.leader;
  e.m_platoonLeaderCapable = 1;
  e.m_key = f.key;
  e.m_rank = f.rank;
  e.m_mounted = 1;
  e.m_locked = 1;
  return e;
}

// Also filled by position. In {11, "P1", "", 10, 1, 4, 1, 1, 2, 0, 0} the numbers after the
// strings are spacing 10, c2 1, maxUnits 4, bos 1, hasLeader 1, side 2, radius 0 and locked 0.
struct NodeFields {
  int key = 11;
  std::string name;
  std::string lock;
  int spacing = 0;
  int c2 = 0;
  int maxUnits = 0;
  int bos = 0;
  uint16_t hasLeader = 0;
  int side = 0;
  int radius = 0;
  uint16_t locked = 0;
};

// What follows a node's children: key, empty path and order lists, the
// strings and the 16-bit values.
void PutNodeTail(std::vector<uint8_t>& b, const NodeFields& f) {
  PutU16(b, static_cast<uint16_t>(f.key));
  PutU16(b, 0);  // path
  PutU16(b, 0);  // orders
  PutU16(b, 0);  // AI order store
  PutStr(b, "NATO");
  PutStr(b, "");
  PutStr(b, "Label");
  PutStr(b, "");
  PutStr(b, f.lock);
  PutStr(b, f.name);
  // The order in this list is the order in the record, not just a set of values to write.
  for (int v : {f.spacing, f.c2, f.maxUnits, f.bos}) PutU16(b, static_cast<uint16_t>(v));
  PutU16(b, f.hasLeader);
  PutU16(b, static_cast<uint16_t>(f.side));
  PutU16(b, static_cast<uint16_t>(f.radius));
  PutU16(b, f.locked);
}

// Serves the array, company and platoon alike, as the tests call it on all three. Path and order
// lists are left alone, so they must be empty in a new node to match the three zero counts in
// PutNodeTail.
template <class T>
void SetNode(T& node, const NodeFields& f) {
  node.m_key = f.key;
  node.m_name = f.name;
  node.m_lockText = f.lock;
  node.m_natoPiece = "NATO";
  node.m_graphicLabelPiece = "Label";
  node.m_spacing = f.spacing;
  node.m_c2Mask = f.c2;
  node.m_maxUnits = f.maxUnits;
  node.m_bosFlags = f.bos;
  node.m_hasLeader = f.hasLeader != 0;
  node.m_side = f.side;
  node.m_commandRadius = f.radius;
  node.m_locked = f.locked != 0;
}

// Flags are compared with exactly 1 after reading a 2, so a reader that kept the raw word would
// fail here.
TEST(HierarchyRecords, ElementKeepsRankKeyAndReadsAnyFlagWordAsSet) {
  const ElementFields fields{3, -99, "Alpha 1", 0, -99, 1};
  CHierarchyElement e = MakeElement(fields);
  std::vector<uint8_t> expected;
  PutElement(expected, fields);
  EXPECT_EQ(StoreRecord(e), expected);

  std::vector<uint8_t> twos;
  // Key 7 and rank 100 differ from the first record, so values that were never read cannot pass by
  // chance.
  PutElement(twos, ElementFields{3, -99, "Alpha 1", 7, 100, 1}, 2);
  CHierarchyElement read;
  LoadRecord(read, twos);
  EXPECT_EQ(read.m_unitArrayIndex, -99);
  EXPECT_EQ(read.m_rank, 100);
  EXPECT_EQ(read.m_key, 7);
  EXPECT_EQ(read.m_isLeader, 1);
  EXPECT_EQ(read.m_mounted, 1);
  EXPECT_EQ(read.m_locked, 1);
  EXPECT_EQ(read.m_destroyed, 0);

  CHierarchyElement back;
  // Here the rank word is 0xFF9D; read without its sign it would come back as 65437 instead of
  // -99.
  LoadRecord(back, expected);
  EXPECT_EQ(back.m_rank, -99);
  EXPECT_EQ(back.m_key, 0);
  EXPECT_EQ(back.GetKey(), 0);
}

TEST(HierarchyRecords, PlatoonNegativeValuesAndFlagWordsReadBack) {
  // By position: spacing -5, c2 -1, maxUnits -99, bos 0x21, hasLeader 2, side 1, radius -30,
  // locked 0. The c2 mask is stored as 0xFFFF and must come back as -1, not 65535.
  const NodeFields fields{11, "1st Plt", "Locked Setup", -5, -1, -99, 0x21, 2, 1, -30, 0};
  std::vector<uint8_t> bytes;
  PutU16(bytes, 0);  // no children
  PutNodeTail(bytes, fields);
  CHierarchyPlatoon read;
  LoadRecord(read, bytes);
  EXPECT_EQ(read.m_spacing, -5);
  EXPECT_EQ(read.m_c2Mask, -1);
  EXPECT_EQ(read.m_maxUnits, -99);
  EXPECT_EQ(read.m_commandRadius, -30);
  EXPECT_EQ(read.m_hasLeader, 1) << "a word of 2 reads as set";
  EXPECT_EQ(read.m_locked, 0);
  EXPECT_EQ(read.m_side, 1);
  EXPECT_EQ(read.m_lockText, "Locked Setup");
  EXPECT_EQ(read.m_graphicLabelPiece, "Label");

  // Written back, the flag is the 1 of a set flag.
  std::vector<uint8_t> again;
  // The record stored back is not the one that was read: hasLeader went in as 2 and comes out as
  // 1, so the expected bytes are built anew from a changed copy of the fields.
  PutU16(again, 0);
  NodeFields one = fields;
  one.hasLeader = 1;
  PutNodeTail(again, one);
  EXPECT_EQ(StoreRecord(read), again);
}

// 32768 is 0x8000 in 16 bits, which a signed read turns into -32768. Storing has to clamp to 32767
// instead of cutting off the high bits.
TEST(HierarchyRecords, MaxUnitsBeyondSixteenBitsStoresTheMost) {
  CHierarchyPlatoon platoon;
  platoon.m_maxUnits = 32768;
  CHierarchyPlatoon read;
  LoadRecord(read, StoreRecord(platoon));
  EXPECT_EQ(read.m_maxUnits, 32767) << "not -32768, which would make the platoon always full";
}

// The array of the fixture: a company holding platoon P1 (one element) and
// an empty platoon P2, and an element directly under the array.
std::unique_ptr<CHierarchyArray> MakeTree() {
  // Each node is filled before it is moved into its parent, because the local pointer is empty
  // afterwards. The order of the calls is the child order TreeBytes expects: P1 before P2, and the
  // company before E2.
  auto array = std::make_unique<CHierarchyArray>();
  SetNode(*array, NodeFields{-99, "Force", "", 0, 0, -99, 0, 1, 2, 0, 0});
  auto company = std::make_unique<CHierarchyCompany>();
  SetNode(*company, NodeFields{11, "A Co", "Locked Invisible", 50, 4, 0, 0x1000, 0, 2, 12, 1});
  auto p1 = std::make_unique<CHierarchyPlatoon>();
  SetNode(*p1, NodeFields{11, "P1", "", 10, 1, 4, 1, 1, 2, 0, 0});
  p1->AddChild(std::make_unique<CHierarchyElement>(MakeElement({0, 1, "E1", 0, 2, 1})));
  auto p2 = std::make_unique<CHierarchyPlatoon>();
  SetNode(*p2, NodeFields{11, "P2", "", 0, 0, 0, 0, 0, 2, 0, 0});
  company->AdoptChild(std::move(p1));
  company->AdoptChild(std::move(p2));
  array->AdoptCompany(std::move(company));
  array->AddChild(std::make_unique<CHierarchyElement>(MakeElement({5, 2, "E2", 3, -99, 0})));
  return array;
}

// Classes and objects share one running number, which is why the platoon class is 3 and not 2. A
// class met again is written as 0x8000 plus its number, so adding an object or class ahead of
// these shifts the later references.
std::vector<uint8_t> TreeBytes() {
  std::vector<uint8_t> b;
  PutU16(b, 2);                      // the array's children
  PutClass(b, "CHierarchyCompany");  // class 1, object 2
  PutU16(b, 2);
  PutClass(b, "CHierarchyPlatoon");  // class 3, object 4
  PutU16(b, 1);
  PutClass(b, "CHierarchyElement");  // class 5, object 6
  PutElement(b, {0, 1, "E1", 0, 2, 1});
  // A node's own values follow its children, so P1's tail comes right after E1, the company's
  // after both platoons, and the array's at the very end.
  PutNodeTail(b, {11, "P1", "", 10, 1, 4, 1, 1, 2, 0, 0});
  PutU16(b, 0x8003);  // the platoon class again
  PutU16(b, 0);
  PutNodeTail(b, {11, "P2", "", 0, 0, 0, 0, 0, 2, 0, 0});
  PutNodeTail(b, {11, "A Co", "Locked Invisible", 50, 4, 0, 0x1000, 0, 2, 12, 1});
  PutU16(b, 0x8005);  // the element class again
  PutElement(b, {5, 2, "E2", 3, -99, 0});
  PutNodeTail(b, {-99, "Force", "", 0, 0, -99, 0, 1, 2, 0, 0});
  return b;
}

TEST(HierarchyRecords, ArrayOfACompanyAndAnElementRoundTripsByteForByte) {
  qor::testing::FakeApp app;
  auto array = MakeTree();
  const std::vector<uint8_t> expected = TreeBytes();
  EXPECT_EQ(StoreRecord(*array), expected);

  CHierarchyArray read;
  LoadRecord(read, expected);
  // Storing what was loaded catches a field that is skipped or dropped on reading, even where no
  // check below looks at it.
  EXPECT_EQ(StoreRecord(read), expected);
  ASSERT_EQ(read.GetChildCount(), 2);
  const CHierarchyCompany* company = read.GetCompany(0);
  ASSERT_NE(company, nullptr);
  ASSERT_NE(company->GetPlatoon(1), nullptr);
  EXPECT_EQ(company->GetPlatoon(0)->GetChild(0)->m_name, "E1");
  EXPECT_EQ(read.GetChild(1)->m_key, 3);
  EXPECT_EQ(read.m_key, -99);
  EXPECT_EQ(read.m_maxUnits, -99);
}

TEST(HierarchyRecords, DamagedRecordsFailWithTheArchiveError) {
  qor::testing::FakeApp app;
  const std::vector<uint8_t> good = TreeBytes();
  // Cuts the record at each length from 0 to one byte short of whole, so the end of data is met
  // inside counts, class names, strings and values in turn.
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    CHierarchyArray read;
    EXPECT_THROW(LoadRecord(read, cut), ArchiveError) << "cut at " << n;
  }

  // Overwrites the name in place, so the replacement must be as long as the original; otherwise
  // the length stored before it would no longer fit and the test would meet a different error.
  auto renamed = [&](const std::string& from, const std::string& to) {
    std::vector<uint8_t> b = good;
    auto at = std::search(b.begin(), b.end(), from.begin(), from.end());
    std::copy(to.begin(), to.end(), at);
    return b;
  };
  // The first two bytes are the array's child count. Read low byte first they become 0xFFFE, or
  // 65534 children, where the bytes hold two.
  std::vector<uint8_t> tooMany = good;
  tooMany[0] = 0xFE;
  tooMany[1] = 0xFF;
  // An order list holding an order of a class no program knows.
  std::vector<uint8_t> withOrder;
  // No children, key 11, an empty path and then an order count of 1, which brings the reader
  // straight to the class name.
  PutU16(withOrder, 0);
  PutU16(withOrder, 11);
  PutU16(withOrder, 0);
  PutU16(withOrder, 1);
  PutClass(withOrder, "CUOrdToggleOrdeX");
  // A task-organisation entry where a node's child belongs.
  std::vector<uint8_t> entry;
  PutU16(entry, 1);
  PutClass(entry, "CTaskOrg");
  PutU16(entry, 1);
  PutU16(entry, 0);
  PutNodeTail(entry, {});

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    ArchiveError::Kind kind;
  };
  const std::vector<Case> cases = {
      {"unknown class", renamed("CHierarchyElement", "CHierarchyElemenX"), ArchiveError::Kind::UnknownClass},
      {"count beyond the bytes", tooMany, ArchiveError::Kind::BadCount},
      {"an order of an unknown class", withOrder, ArchiveError::Kind::UnknownClass},
      {"a child of the wrong class", entry, ArchiveError::Kind::WrongClass},
  };
  // Each case loads into a new array, so a half-read tree from one failure cannot affect the next.
  // Checking the kind makes sure the record failed for the intended reason.
  for (const Case& c : cases) {
    CHierarchyArray read;
    try {
      LoadRecord(read, c.bytes);
      ADD_FAILURE() << c.what << " was read";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.Describe();
    }
  }
}

TEST(HierarchyRecords, StructureOnlyCopiesKeepTheShapeNotTheOrders) {
  qor::testing::FakeApp app;
  auto array = MakeTree();
  CHierarchyCompany* company = array->GetCompany(0);
  CHierarchyPlatoon* p1 = company->GetPlatoon(0);
  // Moves the key away from 11, so the copies can be told apart: the structure-only one has 11
  // again, the full one keeps 5.
  p1->m_key = 5;
  p1->m_path->ResetToPoint(10, 20, false);

  CHierarchyPlatoon shape(*p1, true);
  EXPECT_EQ(shape.m_name, "P1");
  EXPECT_EQ(shape.m_spacing, 10);
  EXPECT_EQ(shape.m_c2Mask, 1);
  EXPECT_EQ(shape.m_side, 2);
  EXPECT_EQ(shape.m_key, 11);
  EXPECT_EQ(shape.m_natoPiece, "");
  EXPECT_EQ(shape.m_graphicLabelPiece, "");
  EXPECT_EQ(shape.m_maxUnits, 0);
  EXPECT_EQ(shape.m_hasLeader, 0);
  EXPECT_TRUE(shape.m_path->IsEmpty());
  EXPECT_TRUE(shape.m_orders->IsEmpty());
  EXPECT_TRUE(shape.m_aiOrders->IsEmpty());
  ASSERT_EQ(shape.GetChildCount(), 1);
  // The elements are copies too, not shared pointers: the child differs in address but keeps its
  // name and rank.
  EXPECT_NE(shape.GetChild(0), p1->GetChild(0));
  EXPECT_EQ(shape.GetChild(0)->m_name, "E1");
  EXPECT_EQ(shape.GetChild(0)->m_rank, 2);

  CHierarchyPlatoon full(*p1, false);
  EXPECT_EQ(full.m_key, 5);
  EXPECT_EQ(full.m_natoPiece, "NATO");
  EXPECT_EQ(full.m_maxUnits, 4);
  ASSERT_EQ(full.m_path->GetSize(), 1);
  // One path point in each, at different addresses, shows that the points were copied along with
  // the list.
  EXPECT_NE(full.m_path->GetAt(0), p1->m_path->GetAt(0));

  // A platoon copied from a company takes only the company's own elements.
  company->AddChild(std::make_unique<CHierarchyElement>(MakeElement({9, 1, "E9", 0, 1, 0})));
  CHierarchyPlatoon flat(*company, false);
  ASSERT_EQ(flat.GetChildCount(), 1);
  EXPECT_EQ(flat.GetChild(0)->m_name, "E9");

  CHierarchyArray copy(*array, true);
  EXPECT_EQ(copy.GetTree(), nullptr);
  ASSERT_NE(copy.GetCompany(0), nullptr);
  // Platoons P1 and P2 and the element E9 added above: unlike the flat platoon, a copied company
  // keeps its platoons.
  EXPECT_EQ(copy.GetCompany(0)->GetChildCount(), 3);
  EXPECT_EQ(copy.GetCompany(0)->GetPlatoon(1)->m_name, "P2");
  EXPECT_NE(copy.GetChild(1), nullptr);
  CHierarchyArray fullCopy(*array, false);
  EXPECT_NE(fullCopy.GetTree(), nullptr);
  EXPECT_EQ(fullCopy.m_key, -99);
}

}  // namespace
