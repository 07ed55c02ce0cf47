#include "model/forces/task_org_array.h"

#include <gtest/gtest.h>

#include "tests/model/archive_bytes.h"

namespace {

using qor::testing::LoadRecord;
using qor::testing::PutClass;
using qor::testing::PutStr;
using qor::testing::PutU16;
using qor::testing::StoreRecord;

// An entry of a class derived from the plain entry, as a hierarchy element is.
class DerivedEntry : public CTaskOrg {
 public:
  DerivedEntry(int u, int a) : CTaskOrg(u, a) {}
};

// Added directly: AddUnique would refuse the second entry of unit 5.
void FillSample(CTaskOrgArray& list) {
  list.Add(std::make_unique<CTaskOrg>(5, 2));
  list.Add(std::make_unique<CTaskOrg>(5, -99));
  list.Add(std::make_unique<CHierarchyTaskOrg>(7, 3, "Alpha"));
  list.Add(std::make_unique<CTaskOrg>(7, 3));
  list.Add(std::make_unique<CTaskOrg>(8, -1));
}

TEST(TaskOrgArray, FindUnitAndFindNameTable) {
  CTaskOrgArray list;
  FillSample(list);
  struct Case {
    int unit, array, expected;
  } cases[] = {
      {5, -99, 0},   // a wildcard request takes the first entry of the unit
      {5, 2, 0},     // exact
      {5, 9, 1},     // the entry stored with -99 matches any unit-array index
      {7, 3, 3},     // the named hierarchy entry with the same indices is skipped
      {8, 4, 4},     // any negative stored index is a wildcard
      {7, 4, -99},   // unit-array index differs
      {6, -99, -99}  // no such unit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.FindUnit(c.unit, c.array), c.expected) << c.unit << "/" << c.array;
  }
  EXPECT_EQ(list.FindName("Alpha"), 2);
  EXPECT_EQ(list.FindName("alpha"), -99);  // exact, case-sensitive
  EXPECT_EQ(list.FindName(""), -99);
}

TEST(TaskOrgArray, AddUniqueRejectsEqualEntriesOnly) {
  CTaskOrgArray list;
  FillSample(list);
  const int before = list.GetSize();
  EXPECT_EQ(list.AddUnique(std::make_unique<CTaskOrg>(5, 2)), -99);
  EXPECT_EQ(list.AddUnique(std::make_unique<CTaskOrg>(8, 0)), -99);  // matches the wildcard entry
  EXPECT_EQ(list.AddUnique(std::make_unique<CHierarchyTaskOrg>(1, 1, "Alpha")), -99);
  EXPECT_EQ(list.GetSize(), before);

  // A hierarchy entry and a unit entry are never equal, whatever their indices.
  EXPECT_EQ(list.AddUnique(std::make_unique<CHierarchyTaskOrg>(5, 2, "Bravo")), before);
  CTaskOrgArray units;
  units.Add(std::make_unique<CHierarchyTaskOrg>(9, 0, "Charlie"));
  EXPECT_EQ(units.AddUnique(std::make_unique<CTaskOrg>(9, 0)), 1);
}

TEST(TaskOrgArray, CopyMakesPlainEntriesAndKeepsNamedOnes) {
  CTaskOrgArray source;
  source.m_key = 4;
  source.m_side = 1;
  source.Add(std::make_unique<DerivedEntry>(1, 0));
  source.Add(std::make_unique<DerivedEntry>(2, 0));
  source.Add(std::make_unique<DerivedEntry>(1, 0));  // a duplicate is dropped by the copy
  source.Add(std::make_unique<CHierarchyTaskOrg>(0, 0, "1st Plt"));

  CTaskOrgArray copy(source);
  EXPECT_EQ(copy.m_key, 4);
  EXPECT_EQ(copy.m_side, 1);
  ASSERT_EQ(copy.GetSize(), 3);
  EXPECT_EQ(copy[0]->GetRuntimeClass(), &CTaskOrg::kClass);
  EXPECT_EQ(copy[1]->GetRuntimeClass(), &CTaskOrg::kClass);
  EXPECT_EQ(copy[1]->m_unitIndex, 2);
  ASSERT_EQ(copy[2]->GetRuntimeClass(), &CHierarchyTaskOrg::kClass);
  EXPECT_EQ(static_cast<CHierarchyTaskOrg*>(copy[2])->m_name, "1st Plt");
  EXPECT_NE(copy[0], source[0]);  // copies, not shared entries
}

TEST(TaskOrgArray, StoredBytesAndSignExtension) {
  CTaskOrgArray list;
  list.m_side = 2;
  list.Add(std::make_unique<CTaskOrg>(-99, 3));
  list.Add(std::make_unique<CHierarchyTaskOrg>(1, -99, "A"));
  list.Add(std::make_unique<CTaskOrg>(4, 0));

  std::vector<uint8_t> expected;
  PutU16(expected, 3);
  PutClass(expected, "CTaskOrg");
  PutU16(expected, 0xFF9D);
  PutU16(expected, 3);
  PutClass(expected, "CHierarchyTaskOrg");
  PutU16(expected, 1);
  PutU16(expected, 0xFF9D);
  PutStr(expected, "A");
  PutU16(expected, 0x8001);  // the class stored first, by reference
  PutU16(expected, 4);
  PutU16(expected, 0);
  PutU16(expected, 11);  // the key; the side is not stored
  EXPECT_EQ(StoreRecord(list), expected);

  CTaskOrgArray back;
  back.m_side = 1;
  LoadRecord(back, expected);
  ASSERT_EQ(back.GetSize(), 3);
  EXPECT_EQ(back[0]->m_unitIndex, -99);
  EXPECT_EQ(back[1]->m_unitArrayIndex, -99);
  EXPECT_EQ(back.m_key, 11);
  EXPECT_EQ(StoreRecord(back), expected);
}

TEST(TaskOrgArrayArray, ReplaceOrAddKeepsOneListPerKeyAtTheEnd) {
  CTaskOrgArrayArray lists;
  for (int key : {1, 2, 3}) {
    auto l = std::make_unique<CTaskOrgArray>();
    l->m_key = key;
    lists.Add(std::move(l));
  }
  auto replacement = std::make_unique<CTaskOrgArray>();
  replacement->m_key = 1;
  replacement->Add(std::make_unique<CTaskOrg>(6, 0));
  CTaskOrgArray* added = replacement.get();
  EXPECT_EQ(lists.ReplaceOrAdd(std::move(replacement)), 2);
  ASSERT_EQ(lists.GetSize(), 3);
  EXPECT_EQ(lists.FindKey(1), 2);
  EXPECT_EQ(lists[2], added);
  EXPECT_EQ(lists.FindKey(2), 0);
  EXPECT_EQ(lists.FindKey(9), -99);
}

TEST(TaskOrgArrayArray, StoringDropsListsOfOtherSides) {
  CTaskOrgArrayArray lists;
  for (int side : {1, 0, 2, 2, 0}) {
    auto l = std::make_unique<CTaskOrgArray>();
    l->m_side = side;
    l->m_key = lists.GetSize();
    lists.Add(std::move(l));
  }
  std::vector<uint8_t> bytes = StoreRecord(lists);
  ASSERT_EQ(lists.GetSize(), 2);  // deleted from memory too
  EXPECT_EQ(lists[0]->m_key, 1);
  EXPECT_EQ(lists[1]->m_key, 4);

  CTaskOrgArrayArray back;
  LoadRecord(back, bytes);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[0]->m_key, 1);
  EXPECT_EQ(back[1]->m_key, 4);
}

// Marker pictures by piece name, recording where they are drawn.
class FakeMarkers : public qor::MarkerPictureSource {
 public:
  struct Draw {
    std::string piece;
    float x, y, scale;
  };
  class Picture : public qor::MarkerPicture {
   public:
    Picture(FakeMarkers& owner, std::string piece) : m_owner(owner), m_piece(std::move(piece)) {}
    void DrawAt(float x, float y, CQorGameMap*, float scale) override {
      m_owner.draws.push_back({m_piece, x, y, scale});
    }

   private:
    FakeMarkers& m_owner;
    std::string m_piece;
  };

  std::unique_ptr<qor::MarkerPicture> MakeMarker(const std::string& piece) override {
    asked.push_back(piece);
    if (piece != available) return nullptr;
    return std::make_unique<Picture>(*this, piece);
  }

  std::string available = "TaskOrg Marker Green";
  std::vector<std::string> asked;
  std::vector<Draw> draws;
};

class TaskOrgMarker : public ::testing::Test {
 protected:
  void SetUp() override { qor::SetMarkerPictureSource(&m_markers); }
  void TearDown() override { qor::SetMarkerPictureSource(nullptr); }
  FakeMarkers m_markers;
};

TEST_F(TaskOrgMarker, LoadsPlainMarkerAndDrawsAtScale) {
  CTaskOrg entry(1, 0);
  ASSERT_TRUE(entry.IsMarkerLoaded());
  EXPECT_FALSE(entry.IsNatoMarker());
  entry.DrawMarker(10.0f, 20.0f, nullptr, false, 0.0f);
  entry.DrawMarker(11.0f, 21.0f, nullptr, false, 2.5f);
  ASSERT_EQ(m_markers.draws.size(), 2u);
  EXPECT_EQ(m_markers.draws[0].scale, 1.0f);  // a scale not above 0 draws at 1
  EXPECT_EQ(m_markers.draws[1].scale, 2.5f);
  EXPECT_EQ(m_markers.draws[1].x, 11.0f);
}

TEST_F(TaskOrgMarker, MissingPieceKeepsEntryWithoutMarker) {
  CTaskOrg entry(1, 0);
  // Asking for the NATO variant, whose piece is missing, leaves no marker.
  entry.DrawMarker(1.0f, 1.0f, nullptr, true, 1.0f);
  EXPECT_EQ(m_markers.asked.back(), "NATO TaskOrg Marker Green");
  EXPECT_FALSE(entry.IsMarkerLoaded());
  EXPECT_TRUE(m_markers.draws.empty());

  m_markers.available.clear();
  CTaskOrgArray list;
  EXPECT_EQ(list.AddUnique(std::make_unique<CTaskOrg>(2, 0)), 0);
  EXPECT_FALSE(list[0]->IsMarkerLoaded());
  list[0]->DrawMarker(1.0f, 1.0f, nullptr, false, 1.0f);
  EXPECT_TRUE(m_markers.draws.empty());
}

}  // namespace
