/*
 * Tests the list that pairs local index numbers with global ones. A record holds an index, a sub
 * and an owner for both sides, and -99 marks a value that was not set. The tests fill a map by
 * hand or with AddIdentity, look records up from either side, then renumber or rebind the global
 * side and read the fields back. The last two compare the stored bytes with a hand-built array and
 * check that a failed load leaves the map as it was.
 */
#include "model/battlefield/global_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/archive_error.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::ArchiveError;
using namespace qor::testing;

std::unique_ptr<CGlobalIndex> Record(int li, int ls, int lo, int gi, int gs, int go) {
  auto r = std::make_unique<CGlobalIndex>();
  r->m_localIndex = li;
  r->m_localSub = ls;
  r->m_localOwner = lo;
  r->m_globalIndex = gi;
  r->m_globalSub = gs;
  r->m_globalOwner = go;
  return r;
}

TEST(GlobalMap, AFreshRecordMatchesNoOwner) {
  CGlobalMap map;
  map.Add(std::make_unique<CGlobalIndex>());
  for (int owner : {0, 1, 2}) {
    // Sub -1 matches any sub, so the owner alone rules the record out here; owner 0 is compared
    // like the others and is no wildcard.
    EXPECT_EQ(map.FindByLocal(-99, -1, owner), nullptr) << owner;
    EXPECT_EQ(map.FindByGlobal(-99, 5, owner), nullptr) << owner;
  }
  // Only the unset values themselves find it.
  EXPECT_EQ(map.FindByLocal(-99, -99, -99), map.GetAt(0));
}

// Index and owner must be equal, and the first match in list order wins. Asking for (3, 5, 2)
// therefore gives record 1, whose sub is unset, before the exact record 2. With owner 0 the subs 7
// and 5 are not compared.
TEST(GlobalMap, SubsMatchWhenEitherIsNegativeOrTheOwnerIsZero) {
  CGlobalMap map;
  map.Add(Record(3, 4, 2, 10, 0, 1));    // 0
  map.Add(Record(3, -99, 2, 11, 0, 1));  // 1
  map.Add(Record(3, 5, 2, 12, 0, 1));    // 2
  map.Add(Record(3, 7, 0, 13, 0, 1));    // 3
  EXPECT_EQ(map.FindByLocal(3, -1, 2), map.GetAt(0));
  EXPECT_EQ(map.FindByLocal(3, 5, 2), map.GetAt(1));
  EXPECT_EQ(map.FindByLocal(3, 4, 2), map.GetAt(0));
  EXPECT_EQ(map.FindByLocal(3, 5, 0), map.GetAt(3));
  EXPECT_EQ(map.FindByLocal(3, 5, 1), nullptr);
  EXPECT_EQ(map.FindByLocal(4, 5, 2), nullptr);
  // The global side has its own numbers.
  EXPECT_EQ(map.FindByGlobal(12, 9, 1), nullptr);
  EXPECT_EQ(map.FindByGlobal(12, 0, 1), map.GetAt(2));
  EXPECT_EQ(map.FindByGlobal(3, 4, 2), nullptr);
}

// Numbers from the given one upwards drop by one, so 0 1 2 3 4 becomes 0 1 1 2 3 and the record at
// 2 itself moves too. The unset sub counts as a match and its record goes from 6 to 5.
TEST(GlobalMap, ClosingAGapMovesOnlyTheLaterNumbersOfTheOwnerAndSub) {
  CGlobalMap map;
  map.AddIdentity(5, 0, 1, 3, 1);
  map.Add(Record(5, 0, 1, 6, -99, 1));  // any global sub
  map.Add(Record(6, 0, 1, 6, 4, 1));    // another sub
  map.Add(Record(7, 0, 1, 6, 3, 2));    // another owner
  map.CloseGlobalGap(2, 3, 1);
  std::vector<int> global;
  for (const auto& r : map) global.push_back(r->m_globalIndex);
  EXPECT_EQ(global, (std::vector<int>{0, 1, 1, 2, 3, 5, 6, 6}));

  // With owner 0 every sub moves.
  CGlobalMap any;
  any.Add(Record(0, 0, 0, 4, 8, 0));
  any.Add(Record(1, 0, 0, 4, 9, 0));
  any.CloseGlobalGap(4, 1, 0);
  EXPECT_EQ(any.GetAt(0)->m_globalIndex, 3);
  EXPECT_EQ(any.GetAt(1)->m_globalIndex, 3);
}

TEST(GlobalMap, IdentityAndRebinding) {
  CGlobalMap map;
  map.AddIdentity(3, 1, 2, 4, 5);
  ASSERT_EQ(map.GetSize(), 3);
  for (int i = 0; i < 3; ++i) {
    const CGlobalIndex* r = map.GetAt(i);
    EXPECT_EQ(r->m_localIndex, i);
    EXPECT_EQ(r->m_globalIndex, i);
    EXPECT_EQ(r->m_localSub, 1);
    EXPECT_EQ(r->m_localOwner, 2);
    EXPECT_EQ(r->m_globalSub, 4);
    EXPECT_EQ(r->m_globalOwner, 5);
  }

  // By global: records 0 and 1 of global (sub 4, owner 5) go to owner 7.
  map.RebindGlobal(2, 4, 5, 6, 7, 1);
  // The count 2 covers global numbers 0 and 1, so record 2 keeps owner 5.
  EXPECT_EQ(map.GetAt(0)->m_globalOwner, 7);
  EXPECT_EQ(map.GetAt(1)->m_globalOwner, 7);
  EXPECT_EQ(map.GetAt(1)->m_globalSub, 6);
  EXPECT_EQ(map.GetAt(2)->m_globalOwner, 5);

  // By local: the local numbers find them; the global index is set to the
  // local one even where it differed.
  map.GetAt(2)->m_globalIndex = 9;
  map.RebindGlobal(3, -1, 2, 0, 8, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(map.GetAt(i)->m_globalIndex, i);
    EXPECT_EQ(map.GetAt(i)->m_globalOwner, 8);
    EXPECT_EQ(map.GetAt(i)->m_globalSub, 0);
  }
  // A number that no record has changes nothing.
  map.RebindGlobal(5, -1, 3, 1, 1, 0);
  EXPECT_EQ(map.GetAt(0)->m_globalOwner, 8);
}

// Hand-built archive: a 16-bit count, then six 16-bit fields per record, local side first, with
// -99 stored as 0xFF9D. The first record spells out its class name and the second refers back to
// class 1 with 0x8001.
std::vector<uint8_t> MapBytes() {
  std::vector<uint8_t> b;
  PutU16(b, 2);
  PutClass(b, "CGlobalIndex");
  for (int v : {0, -99, 1, 3, -99, 2}) PutU16(b, static_cast<uint16_t>(v));
  PutU16(b, 0x8001);
  for (int v : {1, 4, 0, -99, -99, -99}) PutU16(b, static_cast<uint16_t>(v));
  return b;
}

TEST(GlobalMap, StoredFormKeepsTheUnsetValues) {
  CGlobalMap map;
  map.Add(Record(0, -99, 1, 3, -99, 2));
  map.Add(Record(1, 4, 0, -99, -99, -99));
  EXPECT_EQ(StoreRecord(map), MapBytes());

  CGlobalMap loaded;
  LoadRecord(loaded, MapBytes());
  ASSERT_EQ(loaded.GetSize(), 2);
  EXPECT_EQ(loaded.GetAt(0)->m_localSub, -99);
  EXPECT_EQ(loaded.GetAt(1)->m_globalOwner, -99);
  EXPECT_EQ(StoreRecord(loaded), MapBytes());
}

TEST(GlobalMap, DamagedBytesFailAndKeepTheMap) {
  const std::vector<uint8_t> good = MapBytes();
  std::vector<uint8_t> wrongClass;
  PutU16(wrongClass, 1);
  PutClass(wrongClass, "CGlobalMap");
  PutU16(wrongClass, 0);
  std::vector<uint8_t> unknown;
  PutU16(unknown, 1);
  PutClass(unknown, "CGlobalThing");
  std::vector<uint8_t> tooMany;
  PutU16(tooMany, 900);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {{"wrong class", wrongClass}, {"unknown class", unknown}, {"count beyond the bytes", tooMany}};
  auto check = [](const char* what, const std::vector<uint8_t>& bytes) {
    CGlobalMap map;
    map.AddIdentity(1, 0, 0, 0, 0);
    EXPECT_THROW(LoadRecord(map, bytes), ArchiveError) << what;
    EXPECT_EQ(map.GetSize(), 1) << what;
  };
  for (const auto& c : cases) check(c.what, c.bytes);
  // Each proper prefix must throw, from no bytes at all up to one byte short.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    check("cut", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut)));
  }
}

}  // namespace
