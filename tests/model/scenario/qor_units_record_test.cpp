/*
 * Checks the three ways CQorUnits gets or gives up its contents: a record that holds only file
 * names, a saved part that holds the record, six flags and the loaded lists, and ResolveUnits,
 * which loads the files the record names. RecordBytes writes the record layout by hand, so the
 * reader and the writer are each compared with a fixed layout and not just with each other. The
 * later tests take their data folder and application from a shared fixture. Failed loads are
 * checked for what they leave behind as well as for the error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/orders/formation_template.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/scenario/units_fixtures.h"

namespace {

using qor::ArchiveError;
using qor::testing::LoadRecord;
using qor::testing::PutStr;
using qor::testing::PutU16;
using qor::testing::StoreRecord;

// The bytes of a saved-game part.
std::vector<uint8_t> StoreSavedPart(CQorUnits& units) {
  std::vector<uint8_t> bytes;
  {
    // The archive writes through a pointer to the vector, so it is flushed and destroyed in its
    // own block before the vector is returned.
    CArchive ar(&bytes);
    units.SerializeUnitArrays(ar);
    ar.Flush();
  }
  return bytes;
}

// Bytes left over count as a failure, so a reader that stops early is caught even when every field
// it did read is right.
void LoadSavedPart(CQorUnits& units, const std::vector<uint8_t>& bytes) {
  CArchive ar(bytes.data(), bytes.size());
  units.SerializeUnitArrays(ar);
  if (ar.BytesLeft() != 0) ar.Fail(ArchiveError::Kind::BadValue, "bytes left after the part");
}

// A record naming two neutral plans, one enemy plan and every other file.
std::vector<uint8_t> RecordBytes() {
  std::vector<uint8_t> b;
  // Neutral names (side 2) come before enemy names (side 1), each list led by its 16-bit count.
  PutU16(b, 2);
  PutStr(b, "n0.unt");
  PutStr(b, "n1.unt");
  PutU16(b, 1);
  PutStr(b, "e0.unt");
  PutU16(b, 0);  // no task organisation lists
  PutStr(b, "friends.unt");
  PutStr(b, "shapes.frm");
  PutStr(b, "orders.sop");
  PutStr(b, "scenario.unl");
  // The hierarchy files follow in side order: 0 friendly, 1 enemy, 2 neutral.
  PutStr(b, "f.hra");
  PutStr(b, "e.hra");
  PutStr(b, "n.hra");
  return b;
}

// Every name in the record is different, so two fields read in the wrong order cannot pass
// unnoticed.
TEST(UnitsRecord, FieldsInTheirStoredOrder) {
  CQorUnits units;
  LoadRecord(units, RecordBytes());
  EXPECT_EQ(units.GetPlanFiles(2), (std::vector<std::string>{"n0.unt", "n1.unt"}));
  EXPECT_EQ(units.GetPlanFiles(1), (std::vector<std::string>{"e0.unt"}));
  EXPECT_EQ(units.GetFriendlyUnitFile(), "friends.unt");
  EXPECT_EQ(units.GetFormationTemplateFile(), "shapes.frm");
  EXPECT_EQ(units.GetOrderSOPFile(), "orders.sop");
  EXPECT_EQ(units.GetOwnFileName(), "scenario.unl");
  EXPECT_EQ(units.GetHierarchyFile(0), "f.hra");
  EXPECT_EQ(units.GetHierarchyFile(1), "e.hra");
  EXPECT_EQ(units.GetHierarchyFile(2), "n.hra");
  // Nothing is loaded by reading the record.
  for (int side = 0; side < 3; ++side) {
    EXPECT_FALSE(units.HasUnitsLoaded(side));
    EXPECT_FALSE(units.HasHierarchy(side));
  }
  EXPECT_EQ(StoreRecord(units), RecordBytes());
}

TEST(UnitsRecord, TaskOrganisationRoundTripsInPlace) {
  CQorUnits units;
  auto lists = std::make_unique<CTaskOrgArrayArray>();
  auto group = std::make_unique<CTaskOrgArray>();
  group->m_key = 3;
  group->Add(std::make_unique<CTaskOrg>(4, 0));
  // The group mixes a plain entry with a named one, so the archive has to keep the type of each
  // entry as well as its order.
  group->Add(std::make_unique<CHierarchyTaskOrg>(0, 0, "1st Platoon"));
  lists->Add(std::move(group));
  units.SetTaskOrganisation(std::move(lists));
  units.SetOwnFileName("x.unl");
  const std::vector<uint8_t> bytes = StoreRecord(units);

  CQorUnits read;
  LoadRecord(read, bytes);
  ASSERT_EQ(read.GetTaskOrganisation()->GetSize(), 1);
  const CTaskOrgArray* list = read.GetTaskOrganisation()->GetAt(0);
  EXPECT_EQ(list->m_key, 3);
  ASSERT_EQ(list->GetSize(), 2);
  EXPECT_EQ(list->GetAt(0)->m_unitIndex, 4);
  // The cast is unchecked and relies on the second entry having been rebuilt as a
  // CHierarchyTaskOrg.
  EXPECT_EQ(static_cast<const CHierarchyTaskOrg*>(list->GetAt(1))->m_name, "1st Platoon");
  EXPECT_EQ(StoreRecord(read), bytes);
}

TEST(UnitsRecord, DamagedRecordsFailAndChangeNothing) {
  const std::vector<uint8_t> good = RecordBytes();
  std::vector<std::vector<uint8_t>> damaged;
  // Cut at every byte.
  for (size_t n = 0; n < good.size(); ++n)
    damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(n));
  // A plan count beyond the bytes left.
  std::vector<uint8_t> count = good;
  // Read low byte first, the count becomes 0x7FFE, or 32766 names, far more than the rest of the
  // record can hold.
  count[0] = 0xFE;
  count[1] = 0x7F;
  damaged.push_back(count);
  for (const auto& bytes : damaged) {
    CQorUnits units;
    // The longer cuts fail only after the record's own friendly name has gone by. Finding the old
    // name afterwards shows that a failed read leaves no partial result.
    units.SetFriendlyUnitFile("kept.unt");
    EXPECT_THROW(LoadRecord(units, bytes), ArchiveError) << bytes.size();
    EXPECT_EQ(units.GetFriendlyUnitFile(), "kept.unt");
    EXPECT_TRUE(units.GetPlanFiles(2).empty());
  }
}

TEST(UnitsSavedPart, NeverResolvedWritesSixClearFlags) {
  CQorUnits units;
  LoadRecord(units, RecordBytes());
  std::vector<uint8_t> expected = RecordBytes();
  for (int i = 0; i < 6; ++i) PutU16(expected, 0);
  EXPECT_EQ(StoreSavedPart(units), expected);

  // Read back: the names return and nothing is loaded.
  CQorUnits read;
  LoadSavedPart(read, expected);
  EXPECT_EQ(read.GetPlanFiles(2).size(), 2u);
  // GetPlanFiles gives the names and GetPlanCount the loaded plans, so two names with a count of 0
  // is the normal state before resolving.
  EXPECT_EQ(read.GetPlanCount(2), 0);
  EXPECT_FALSE(read.HasUnitsLoaded(2));
}

TEST(UnitsSavedPart, PlansFlagOverNoNamesIsDamage) {
  std::vector<uint8_t> bytes;
  PutU16(bytes, 0);  // no neutral plan files
  PutU16(bytes, 0);  // no enemy plan files
  PutU16(bytes, 0);
  // The seven remaining names: friendly list, templates, SOP list, own file and three hierarchies.
  for (int i = 0; i < 7; ++i) PutStr(bytes, "");
  // The second and third flags claim loaded plans for the enemy and neutral sides, while both name
  // lists above are empty.
  for (int flag : {0, 1, 1, 0, 0, 0}) PutU16(bytes, static_cast<uint16_t>(flag));
  CQorUnits units;
  EXPECT_THROW(LoadSavedPart(units, bytes), qor::ArchiveError);
  EXPECT_FALSE(units.HasUnitsLoaded(1));
  EXPECT_FALSE(units.HasUnitsLoaded(2));
  // The arguments are unit, plan and side. A side without plans gives null.
  EXPECT_EQ(units.GetUnit(0, 0, 1), nullptr);
}

class ResolvedUnits : public qor::testing::UnitsScenario {};

TEST_F(ResolvedUnits, LoadsEveryNamedFileWithItsSide) {
  CQorUnits units;
  NameAll(units);
  ASSERT_EQ(units.ResolveUnits(), 1);
  ASSERT_TRUE(units.HasUnitsLoaded(0));
  EXPECT_EQ(units.GetFriendlyUnits()->GetSize(), 2);
  ASSERT_EQ(units.GetPlanCount(1), 2);
  ASSERT_EQ(units.GetPlanCount(2), 1);
  // Plans keep the order of their files, and every unit its list's side.
  EXPECT_EQ(units.GetUnit(0, 0, 1)->m_name, "E0-0");
  // Unit 2 of plan 1 is the third unit of the second enemy file, hence E1-2.
  EXPECT_EQ(units.GetUnit(2, 1, 1)->m_name, "E1-2");
  EXPECT_EQ(units.GetUnit(0, 0, 2)->m_name, "N0-0");
  EXPECT_EQ(units.GetUnit(1, 0, 0)->m_side, 0);
  EXPECT_EQ(units.GetUnit(2, 1, 1)->m_side, 1);
  EXPECT_EQ(units.GetUnit(0, 0, 2)->m_side, 2);
  for (int side = 0; side < 3; ++side) EXPECT_TRUE(units.HasHierarchy(side)) << side;
  EXPECT_EQ(units.GetHierarchy(1)->m_name, "Enemy force");
  ASSERT_NE(units.GetFormationTemplates(), nullptr);
  EXPECT_NE(units.GetFormationTemplates()->FindByName("Wedge"), nullptr);
  ASSERT_NE(units.GetOrderSOPList(), nullptr);
  EXPECT_TRUE(app.messages.empty());
}

TEST_F(ResolvedUnits, EmptyNamesLoadNothing) {
  CQorUnits units;
  // Having nothing to load counts as success.
  ASSERT_EQ(units.ResolveUnits(), 1);
  for (int side = 0; side < 3; ++side) {
    EXPECT_FALSE(units.HasUnitsLoaded(side));
    EXPECT_FALSE(units.HasHierarchy(side));
  }
  EXPECT_EQ(units.GetUnit(0, 0, 1), nullptr);
  EXPECT_EQ(units.GetFormationTemplates(), nullptr);
  EXPECT_EQ(units.GetOrderSOPList(), nullptr);
}

TEST_F(ResolvedUnits, PickedFileNameGoesBackIntoTheRecord) {
  CQorUnits units;
  units.SetFriendlyUnitFile("moved.unt");
  units.SetPlanFiles(1, {"gone.unt"});
  // Neither name is found, so a file is asked for each time. The answers are used in resolving
  // order, the friendly list before the enemy plan.
  app.AnswerFileDialogs({(data / "friends.unt").string(), (data / "e1.unt").string()});
  ASSERT_EQ(units.ResolveUnits(), 1);
  // Only the bare file name goes into the record, though the dialog returned a full path.
  EXPECT_EQ(units.GetFriendlyUnitFile(), "friends.unt");
  EXPECT_EQ(units.GetPlanFiles(1), (std::vector<std::string>{"e1.unt"}));
  EXPECT_EQ(units.GetUnit(0, 0, 1)->m_name, "E1-0");
}

TEST_F(ResolvedUnits, FailedThirdPlanDropsTheSidesPlans) {
  CQorUnits units;
  units.SetFriendlyUnitFile("friends.unt");
  units.SetPlanFiles(1, {"e0.unt", "e1.unt", "missing.unt"});
  units.SetPlanFiles(2, {"n0.unt"});
  // The empty answer is a dialog closed without a choice, which makes ResolveUnits return 0.
  app.AnswerFileDialogs({std::nullopt});
  EXPECT_EQ(units.ResolveUnits(), 0);
  // The friendly list loaded before stays; the enemy has no plans and the
  // neutral plans were never reached.
  EXPECT_TRUE(units.HasUnitsLoaded(0));
  EXPECT_FALSE(units.HasUnitsLoaded(1));
  // Two enemy files came before the missing one, so keeping a partial side would give 2 here.
  EXPECT_EQ(units.GetPlanCount(1), 0);
  EXPECT_EQ(units.GetUnit(0, 0, 1), nullptr);
  EXPECT_FALSE(units.HasUnitsLoaded(2));
  // The names stay as the record had them.
  EXPECT_EQ(units.GetPlanFiles(1).size(), 3u);
}

TEST_F(ResolvedUnits, DamagedHierarchyThrowsAfterTheListsLoaded) {
  qor::testing::WriteBytes(data / "torn.hra", {1, 2, 3});
  CQorUnits units;
  units.SetFriendlyUnitFile("friends.unt");
  units.SetHierarchyFile(1, "torn.hra");
  // A file that is found but cannot be read throws, unlike a missing one, which ends in a return
  // of 0.
  EXPECT_THROW(units.ResolveUnits(), ArchiveError);
  EXPECT_TRUE(units.HasUnitsLoaded(0));
  EXPECT_FALSE(units.HasHierarchy(1));
}

TEST_F(ResolvedUnits, SavedPartRoundTripsByteForByte) {
  CQorUnits units;
  NameAll(units);
  ASSERT_EQ(units.ResolveUnits(), 1);
  const std::vector<uint8_t> bytes = StoreSavedPart(units);

  CQorUnits read;
  // This object never resolves anything, so its lists can come only from the saved bytes.
  LoadSavedPart(read, bytes);
  for (int side = 0; side < 3; ++side) {
    EXPECT_TRUE(read.HasUnitsLoaded(side)) << side;
    EXPECT_TRUE(read.HasHierarchy(side)) << side;
  }
  ASSERT_EQ(read.GetPlanCount(1), 2);
  EXPECT_EQ(read.GetUnit(0, 0, 1)->m_name, "E0-0");
  EXPECT_EQ(read.GetUnit(2, 1, 1)->m_name, "E1-2");
  EXPECT_EQ(read.GetUnit(0, 0, 2)->m_name, "N0-0");
  EXPECT_EQ(read.GetHierarchy(2)->m_name, "Neutral force");
  // Templates and SOP list are not part of a saved game.
  EXPECT_EQ(read.GetFormationTemplates(), nullptr);
  // Storing again also covers the fields not compared one by one above.
  EXPECT_EQ(StoreSavedPart(read), bytes);
}

TEST_F(ResolvedUnits, DamagedSavedPartFailsAndKeepsWhatWasLoaded) {
  CQorUnits units;
  NameAll(units);
  ASSERT_EQ(units.ResolveUnits(), 1);
  const std::vector<uint8_t> bytes = StoreSavedPart(units);
  CQorUnits target;
  target.SetFriendlyUnitFile("friends.unt");
  ASSERT_EQ(target.ResolveUnits(), 1);
  // Cut inside the flags, inside the friendly list, inside the last hierarchy.
  const size_t record = StoreRecord(units).size();
  // The six flags take 12 bytes after the record, so record + 3 falls in the second flag and
  // record + 20 lies 8 bytes past the flags. The same target takes all three failures in turn.
  for (size_t cut : {record + 3, record + 20, bytes.size() - 1}) {
    EXPECT_THROW(
        LoadSavedPart(target, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut))),
        ArchiveError)
        << cut;
    EXPECT_TRUE(target.HasUnitsLoaded(0));
    EXPECT_FALSE(target.HasUnitsLoaded(1));
    // The record itself is whole in each cut, yet its enemy plan names must not be taken over when
    // a later piece fails.
    EXPECT_EQ(target.GetPlanFiles(1).size(), 0u);
  }
}

}  // namespace
