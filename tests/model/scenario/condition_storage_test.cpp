/*
 * Checks the stored form of condition lists: the byte layout, that storing, loading and copying
 * keep the content, and how damaged input is refused. Tests take the shared sample conditions or
 * write records by hand with the Put helpers, load them into a CConditionArray, store that again
 * and compare bytes. Conditions travel inside a list because its record names each element's
 * class, which the loader needs to create the right object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "common/archive_error.h"
#include "common/testing/fake_app.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/scenario/condition_fixtures.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::LoadRecord;
using qor::testing::OneOfEveryCondition;
using qor::testing::PutClass;
using qor::testing::PutI32;
using qor::testing::PutStr;
using qor::testing::PutU16;
using qor::testing::StoreRecord;

// Consumes the condition, so a caller that still needs it passes a clone.
std::vector<uint8_t> ListOf(std::unique_ptr<CCondition> c) {
  CConditionArray list;
  list.Add(std::move(c));
  return StoreRecord(list);
}

std::string ClassOf(const CCondition& c) { return c.GetRuntimeClass()->m_lpszClassName; }

TEST(ConditionStorage, EveryClassRoundTripsInsideAList) {
  FakeApp app;
  app.UseTempBase();
  auto all = OneOfEveryCondition();
  std::set<int> codes;
  // The set drops duplicates, so 23 codes for 23 conditions means no two classes share one.
  for (const auto& c : all) codes.insert(c->GetTypeCode());
  EXPECT_EQ(all.size(), 23u);  // the plain condition and the 22 classes
  EXPECT_EQ(codes.size(), 23u);

  CConditionArray list;
  // The list owns the conditions from here on, and the entries of all are null.
  for (auto& c : all) list.Add(std::move(c));
  const std::vector<uint8_t> bytes = StoreRecord(list);
  CConditionArray read;
  LoadRecord(read, bytes);
  ASSERT_EQ(read.GetSize(), list.GetSize());
  for (int i = 0; i < list.GetSize(); ++i) {
    EXPECT_EQ(ClassOf(*read.GetAt(i)), ClassOf(*list.GetAt(i)));
    EXPECT_EQ(read.GetAt(i)->m_deleteWhenMet, i % 2);
  }
  EXPECT_EQ(StoreRecord(read), bytes);
}

TEST(ConditionStorage, CopiesWriteTheSourcesBytesAndShareNothing) {
  FakeApp app;
  app.UseTempBase();
  for (auto& c : OneOfEveryCondition()) {
    SCOPED_TRACE(ClassOf(*c));
    const std::unique_ptr<CCondition> copy = c->Clone();
    EXPECT_EQ(ClassOf(*copy), ClassOf(*c));
    // Both sides pass a further clone because ListOf consumes what it is given.
    EXPECT_EQ(ListOf(copy->Clone()), ListOf(c->Clone()));
  }
  // The list's copy: element by element, into objects of their own.
  CConditionArray list;
  for (auto& c : OneOfEveryCondition()) list.Add(std::move(c));
  CConditionArray copy(list);
  ASSERT_EQ(copy.GetSize(), list.GetSize());
  for (int i = 0; i < list.GetSize(); ++i) EXPECT_NE(copy.GetAt(i), list.GetAt(i));
  EXPECT_EQ(StoreRecord(copy), StoreRecord(list));

  // In the samples' order, index 20 is the box comparison and 8 the plain call-back. Both own
  // nested objects, which a shallow copy would share with the source.
  auto* compare = dynamic_cast<CConditionCompareEventBoxes*>(copy.GetAt(20));
  auto* source = dynamic_cast<CConditionCompareEventBoxes*>(list.GetAt(20));
  ASSERT_TRUE(compare && source);
  ASSERT_EQ(compare->m_working->GetSize(), 1);
  EXPECT_NE(compare->m_working->GetAt(0), source->m_working->GetAt(0));
  auto* callBack = dynamic_cast<CConditionCallBack*>(copy.GetAt(8));
  ASSERT_TRUE(callBack);
  EXPECT_NE(callBack->m_units->GetAt(0), dynamic_cast<CConditionCallBack*>(list.GetAt(8))->m_units->GetAt(0));
  EXPECT_EQ(callBack->m_units->GetAt(1)->m_reported, 1);
}

TEST(ConditionStorage, RecordsAreLaidOutFieldByField) {
  FakeApp app;
  // A time limit of 3600 s whose delete-when-met value is 3: read as set,
  // written back as 1.
  std::vector<uint8_t> bytes;
  PutU16(bytes, 1);
  PutClass(bytes, "CConditionTimeLimit");
  PutU16(bytes, 3);
  PutI32(bytes, 3600);
  CConditionArray list;
  LoadRecord(list, bytes);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list.GetAt(0)->m_deleteWhenMet, 1);
  EXPECT_EQ(dynamic_cast<CConditionTimeLimit*>(list.GetAt(0))->m_limit.GetTotalSeconds(), 3600);
  // The last four bytes are the limit and the two before them the flag, low byte first, so size -
  // 6 is the flag's low byte. Turning 3 into 1 there gives the bytes expected back.
  bytes[bytes.size() - 6] = 1;
  EXPECT_EQ(StoreRecord(list), bytes);

  // An event box keeps its box as four raw 32-bit values between its data
  // references and its name.
  auto box = std::make_unique<CConditionEventBox>();
  box->m_dataReferences = {"Obj"};
  box->m_box = CRect{1, -2, 70000, 4};
  box->m_name = "B";
  box->m_threshold = 5;
  std::vector<uint8_t> expected;
  PutU16(expected, 1);
  PutClass(expected, "CConditionEventBox");
  PutU16(expected, 0);
  PutU16(expected, 1);
  PutStr(expected, "Obj");
  for (int v : {1, -2, 70000, 4}) PutI32(expected, v);
  PutStr(expected, "B");
  // The threshold 5 is the second of the five 16-bit values after the name.
  for (int v : {0, 5, 0, 0, 0}) PutU16(expected, static_cast<uint16_t>(v));
  PutStr(expected, "");
  PutU16(expected, 0);
  PutU16(expected, 0);
  EXPECT_EQ(ListOf(std::move(box)), expected);
}

// Every prefix of every class's record, and the damaged forms the loaders
// meet, fail with the archive's error and leave the list as it was.
TEST(ConditionStorage, DamagedListsFailCleanly) {
  FakeApp app;
  app.UseTempBase();
  for (auto& c : OneOfEveryCondition()) {
    SCOPED_TRACE(ClassOf(*c));
    // The class name had to be read before this move, which leaves c null.
    const std::vector<uint8_t> good = ListOf(std::move(c));
    // Stops one byte short of the full record, which would load. The shortest case is no bytes at
    // all.
    for (size_t n = 0; n < good.size(); ++n) {
      CConditionArray list;
      // Starting with one element, a size still at 1 shows that no partly read element was added
      // and the old one was not lost.
      list.Add(std::make_unique<CConditionEnemyNumbers>());
      EXPECT_THROW(LoadRecord(list, std::vector<uint8_t>(good.begin(), good.begin() + n)), qor::ArchiveError)
          << n;
      EXPECT_EQ(list.GetSize(), 1);
    }
  }

  // Passes when loading throws the given kind. The return inside the handler keeps that case from
  // reaching ADD_FAILURE, which marks a load that wrongly succeeded.
  auto fails = [](const std::vector<uint8_t>& bytes, qor::ArchiveError::Kind kind) {
    CConditionArray list;
    try {
      LoadRecord(list, bytes);
    } catch (const qor::ArchiveError& e) {
      EXPECT_EQ(e.kind(), kind) << e.what();
      return;
    }
    ADD_FAILURE() << "loaded";
  };
  std::vector<uint8_t> unknown, stranger, null, strings, references;
  PutU16(unknown, 1);
  PutClass(unknown, "CConditionNoSuchThing");
  PutU16(unknown, 0);
  fails(unknown, qor::ArchiveError::Kind::UnknownClass);
  PutU16(stranger, 1);
  // A known class that is not a condition: the name resolves, and the type check has to refuse it.
  PutClass(stranger, "CNodeArray");
  PutU16(stranger, 0);
  fails(stranger, qor::ArchiveError::Kind::WrongClass);
  PutU16(null, 2);
  PutClass(null, "CConditionEnemyNumbers");
  // Completes the first element with its delete flag, count and maneuver, all 0.
  for (int i = 0; i < 3; ++i) PutU16(null, 0);
  PutU16(null, 0);  // the null element, dropped as it is read
  {
    CConditionArray list;
    LoadRecord(list, null);
    EXPECT_EQ(list.GetSize(), 1);
  }
  PutU16(strings, 1);
  PutClass(strings, "CConditionVehicleCount");
  PutU16(strings, 0);
  // Announces 16384 names where one follows. The expected kind is BadCount, so the count itself
  // has to be refused.
  PutU16(strings, 0x4000);  // names beyond the bytes
  PutStr(strings, "a");
  fails(strings, qor::ArchiveError::Kind::BadCount);
  PutU16(references, 1);
  PutClass(references, "CConditionCallBack");
  PutU16(references, 0);
  PutU16(references, 0x7000);  // unit references beyond the bytes
  fails(references, qor::ArchiveError::Kind::BadCount);

  // Compare conditions nested in each other's working lists beyond the
  // archive's depth limit (no program writes such a file).
  std::vector<uint8_t> nested;
  PutU16(nested, 1);
  const int levels = CArchive::kMaxDepth + 2;
  // Opens the levels from the outside in: class, flag, no box names, and a working list whose one
  // element is the next level; the innermost list is empty. The second loop closes the levels with
  // the two fields stored after the working list.
  for (int i = 0; i < levels; ++i) {
    if (i == 0) {
      PutClass(nested, "CConditionCompareEventBoxes");
    } else {
      PutU16(nested, 0x8001);  // the class record read first
    }
    PutU16(nested, 0);  // delete-when-met
    PutU16(nested, 0);  // box names
    PutU16(nested, i + 1 < levels ? 1 : 0);
  }
  for (int i = 0; i < levels; ++i) {
    PutStr(nested, "");
    PutU16(nested, 0);
  }
  fails(nested, qor::ArchiveError::Kind::TooDeep);
}

// A null entry in a call-back's unit list could never report: it is dropped
// as it is read, and the wait ends when the real units have reported.
TEST(ConditionStorage, ACallBacksNullUnitIsDroppedOnReading) {
  FakeApp app;
  auto wait = std::make_unique<CConditionCallBack>();
  wait->m_eventMask = 0x1;
  wait->m_units->Add(std::make_unique<CConditionCallBackUnit>(3, 0, 1));
  wait->m_units->Add(nullptr);
  CConditionArray read;
  LoadRecord(read, ListOf(std::move(wait)));
  auto* callBack = dynamic_cast<CConditionCallBack*>(read.GetAt(0));
  ASSERT_NE(callBack, nullptr);
  ASSERT_EQ(callBack->m_units->GetSize(), 1);
  EXPECT_EQ(callBack->OnUnitEvent(0x1, 3, 0, 1, nullptr, 0, 0), 1);
  // The arguments are null or empty, so the answer comes from the reports already recorded in the
  // unit list.
  EXPECT_EQ(callBack->IsMetForOrder(nullptr, nullptr, nullptr, qor::OrderServices()), 1);
}

TEST(ConditionStorage, APlainConditionIsKeptAndSilent) {
  FakeApp app;
  std::vector<uint8_t> bytes;
  PutU16(bytes, 1);
  PutClass(bytes, "CCondition");
  PutU16(bytes, 0);
  CConditionArray list;
  LoadRecord(list, bytes);
  ASSERT_EQ(list.GetSize(), 1);
  CCondition& c = *list.GetAt(0);
  EXPECT_EQ(c.GetTypeCode(), 0);
  EXPECT_EQ(c.GetUsage(), 0);
  const qor::VictoryContext context;
  EXPECT_EQ(c.IsMet(context), 0);
  // Filled beforehand to show that IsImpossible leaves the caller's string untouched when it
  // answers 0.
  std::string text = "kept";
  EXPECT_EQ(c.IsImpossible(context, 1, &text), 0);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(c.GetStatusText(context, CTime(), 0), "");
  EXPECT_EQ(c.GetBriefingText(0, CTime()), "");
  EXPECT_EQ(c.GetName(), "");
  EXPECT_EQ(c.IsMetForOrder(nullptr, &list, nullptr, {}), 0);
  EXPECT_EQ(c.GetOrderText(nullptr, {}), "");
  EXPECT_EQ(StoreRecord(list), bytes);
}

}  // namespace
