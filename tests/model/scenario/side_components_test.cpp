// The obstacles and holes components' shared parts: the record of file
// names, the side slots, resolving on open and the saved-game part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/obstacle.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::LoadRecord;
using qor::testing::StoreRecord;

// Adds nothing of its own before, between or after the strings, so an equality check against a
// stored record also proves that the record holds no further field.
std::vector<uint8_t> Strings(std::initializer_list<std::string> strings) {
  std::vector<uint8_t> b;
  for (const std::string& s : strings) qor::testing::PutStr(b, s);
  return b;
}

// Works for obstacle and hole arrays alike: the bytes StoreRecord returns become the whole file,
// with no header added here.
template <class Array>
void WriteArray(const std::filesystem::path& path, Array& array) {
  qor::testing::WriteBytes(path, StoreRecord(array));
}

// A data folder holding "f.fob" (one mine field), "e.eob" (two enemy
// obstacles), "n.eob" (one enemy obstacle) and "own.hoa" (three holes).
class SideFiles : public ::testing::Test {
 protected:
  SideFiles() : data(app.UseTempBase() / "Data") {
    CObstacleArray friendly;
    friendly.Add(
        std::make_unique<CObstacle>(10, 10, 1600, 10, 40, 100, CObstacle::kMineField, CTimeSpan(), nullptr));
    friendly.m_name = "f.fob";
    WriteArray(data / "f.fob", friendly);
    CObstacleArray enemy;
    for (int i = 0; i < 2; ++i) {
      enemy.Add(std::make_unique<CEnemyObstacle>(20.0f + float(i), 20, 1600, 10, 40, 100, CObstacle::kWire,
                                                 CTimeSpan(), nullptr, nullptr));
    }
    enemy.m_name = "e.eob";
    WriteArray(data / "e.eob", enemy);
    // The same array is cut from two obstacles to one and written again under the other name, so
    // the two files differ in count and a test can tell by size which one was loaded.
    enemy.RemoveAt(1);
    enemy.m_name = "n.eob";
    WriteArray(data / "n.eob", enemy);
    CHoleArray holes;
    for (int i = 0; i < 3; ++i) holes.Add(std::make_unique<CHole>());
    holes.m_name = "own.hoa";
    WriteArray(data / "own.hoa", holes);
  }

  // Must stay declared before data: members are built in declaration order, and the constructor
  // asks app for the temporary base folder to form the data path.
  FakeApp app;
  std::filesystem::path data;
};

// The record is four strings in a fixed order: the component's own file name, then the names of
// sides 2, 1 and 0. An unused component still stores its default pattern and three empty names.
TEST(SideComponentRecord, FourNamesNeutralEnemyFriendlyAndNothingElse) {
  CQorObstacles obstacles;
  EXPECT_EQ(StoreRecord(obstacles), Strings({"*.obs", "", "", ""}));
  CQorHoles holes;
  EXPECT_EQ(StoreRecord(holes), Strings({"*.hol", "", "", ""}));

  *obstacles.SideFileName(2) = "n.eob";
  *obstacles.SideFileName(1) = "e.eob";
  *obstacles.SideFileName(0) = "f.fob";
  obstacles.m_ownFileName = "Scen.obs";
  const std::vector<uint8_t> bytes = Strings({"Scen.obs", "n.eob", "e.eob", "f.fob"});
  EXPECT_EQ(StoreRecord(obstacles), bytes);

  // Read back into a component with a loaded side: names replaced, flags
  // and arrays untouched, nothing loaded.
  CQorObstacles read;
  // Side 1 gets one obstacle before the load, so the checks below can tell a load that leaves
  // arrays alone (size still 1) from one that clears or reloads them.
  read.CreateSideArray(1)->Add(std::make_unique<CEnemyObstacle>());
  LoadRecord(read, bytes);
  EXPECT_EQ(read.m_ownFileName, "Scen.obs");
  EXPECT_EQ(*read.SideFileName(2), "n.eob");
  EXPECT_EQ(*read.SideFileName(1), "e.eob");
  EXPECT_EQ(*read.SideFileName(0), "f.fob");
  EXPECT_FALSE(read.IsPresent(0));
  ASSERT_TRUE(read.IsPresent(1));
  EXPECT_EQ(read.GetSideArray(1)->GetSize(), 1);
  EXPECT_EQ(StoreRecord(read), bytes);

  // A cut record changes no name.
  for (size_t n = 0; n < bytes.size(); ++n) {
    // The length n runs from 0 to one byte short of the full record, so cuts inside a string and
    // between strings are both tried. A fresh component for each cut shows that names read before
    // the failure are not kept either.
    CQorHoles cut;
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(n));
    EXPECT_THROW(LoadRecord(cut, part), qor::ArchiveError) << n;
    EXPECT_EQ(StoreRecord(cut), Strings({"*.hol", "", "", ""})) << n;
  }
}

// The valid sides are 0, 1 and 2. Outside them the pointer calls answer null and LoadSideArray
// answers 0, even though the file name passed is a plausible one.
TEST(SideComponentRecord, SideSelectionRefusesOtherSides) {
  CQorHoles holes;
  for (int side : {-1, 3, 99}) {
    EXPECT_EQ(holes.CreateSideArray(side), nullptr);
    EXPECT_EQ(holes.SideFileName(side), nullptr);
    // A non-null start value that is not dereferenced: the later null check then proves that the
    // refused call reset the pointer, not that it left it alone.
    int* flag = reinterpret_cast<int*>(1);
    EXPECT_EQ(holes.GetSideArray(side, &flag), nullptr);
    EXPECT_EQ(flag, nullptr);
    EXPECT_EQ(holes.LoadSideArray(side, "own.hoa", nullptr), 0);
  }
  // A stored array whose flag is clear is handed out with its flag; the
  // interface's look-up gives it only while present.
  *holes.SideFileName(2) = "x.hoa";
  CHoleArray* made = holes.CreateSideArray(2);
  // Creating an array for a side drops the file name held in its slot, since the new array did not
  // come from that file.
  EXPECT_EQ(*holes.SideFileName(2), "");
  int* flag = nullptr;
  EXPECT_EQ(holes.GetSideArray(2, &flag), made);
  ASSERT_NE(flag, nullptr);
  *flag = 0;
  EXPECT_EQ(holes.GetSideArray(2), nullptr);
  EXPECT_EQ(holes.GetSideArray(2, &flag), made);
}

TEST_F(SideFiles, ResolvingLoadsEachNamedSideAndKeepsTheNameRead) {
  CQorObstacles obstacles;
  *obstacles.SideFileName(0) = "F.FOB";  // another letter case finds the file
  *obstacles.SideFileName(1) = "e.eob";
  *obstacles.SideFileName(2) = "n.eob";
  ASSERT_EQ(obstacles.ResolveObstacleArrays(nullptr), 1);
  ASSERT_TRUE(obstacles.IsPresent(0) && obstacles.IsPresent(1) && obstacles.IsPresent(2));
  EXPECT_EQ(obstacles.GetSideArray(0)->GetSize(), 1);
  EXPECT_EQ(obstacles.GetSideArray(1)->GetSize(), 2);
  EXPECT_EQ(obstacles.GetSideArray(2)->GetSize(), 1);
  EXPECT_TRUE(app.messages.empty());

  // A second load replaces the side's array without asking.
  CObstacleArray* before = obstacles.GetSideArray(1);
  ASSERT_EQ(obstacles.LoadSideArray(1, "n.eob", nullptr), 1);
  EXPECT_NE(obstacles.GetSideArray(1), before);
  EXPECT_EQ(obstacles.GetSideArray(1)->GetSize(), 1);
  EXPECT_EQ(*obstacles.SideFileName(1), "n.eob");

  CQorHoles holes;
  *holes.SideFileName(1) = "own.hoa";
  ASSERT_EQ(holes.ResolveHoleArrays(nullptr), 1);
  EXPECT_EQ(holes.GetSideArray(1)->GetSize(), 3);
  EXPECT_FALSE(holes.IsPresent(0));
  EXPECT_FALSE(holes.IsPresent(2));
  // Nothing named: nothing loaded, and success.
  CQorHoles empty;
  EXPECT_EQ(empty.ResolveHoleArrays(nullptr), 1);
  EXPECT_FALSE(empty.IsPresent(0) || empty.IsPresent(1) || empty.IsPresent(2));
}

// Sides are resolved in the order enemy (1), friendly (0), neutral (2), and the first failure
// stops the rest. The neutral slot names a file that exists, so finding it not loaded shows the
// early stop and not a second failure.
TEST_F(SideFiles, AMissingEnemyFileEndsTheResolveBeforeTheOtherSides) {
  CQorObstacles obstacles;
  *obstacles.SideFileName(1) = "gone.eob";
  *obstacles.SideFileName(2) = "n.eob";
  app.AnswerFileDialogs({std::nullopt});  // the user gives up
  EXPECT_EQ(obstacles.ResolveObstacleArrays(nullptr), 0);
  EXPECT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_FALSE(obstacles.IsPresent(0) || obstacles.IsPresent(1) || obstacles.IsPresent(2));
  // The name that could not be found stays in the slot after the user cancels.
  EXPECT_EQ(*obstacles.SideFileName(1), "gone.eob");

  // Enemy loaded, then the friendly file fails: the enemy side stays.
  CQorHoles holes;
  *holes.SideFileName(1) = "own.hoa";
  *holes.SideFileName(0) = "gone.hoa";
  *holes.SideFileName(2) = "own.hoa";
  app.AnswerFileDialogs({std::nullopt});
  EXPECT_EQ(holes.ResolveHoleArrays(nullptr), 0);
  // What was loaded before the failure is not rolled back, so a caller that gets 0 may hold a
  // partly resolved component.
  EXPECT_TRUE(holes.IsPresent(1));
  EXPECT_FALSE(holes.IsPresent(0));
  EXPECT_FALSE(holes.IsPresent(2));
}

TEST_F(SideFiles, AFilePickedInTheDialogIsWhatTheRecordAndTheSavedGameName) {
  CQorObstacles obstacles;
  *obstacles.SideFileName(1) = "gone.eob";
  app.AnswerFileDialogs({(data / "e.eob").string()});
  app.AnswerMessages({qor::MsgResult::No});  // "neutral?": the slot still decides
  ASSERT_EQ(obstacles.ResolveObstacleArrays(nullptr), 1);
  // The slot takes the picked file's bare name, without the folder of the path the dialog
  // returned.
  EXPECT_EQ(*obstacles.SideFileName(1), "e.eob");
  ASSERT_TRUE(obstacles.IsPresent(1));
  EXPECT_FALSE(obstacles.IsPresent(2));

  // A round trip through the saved-game part. The inner blocks end each archive's life, and the
  // writer is flushed first, so that saved holds the complete bytes before its address and size
  // are handed to the reader.
  std::vector<uint8_t> saved;
  {
    CArchive ar(&saved);
    obstacles.SerializeSavedArrays(ar);
    ar.Flush();
  }
  CQorObstacles back;
  {
    CArchive ar(saved.data(), saved.size());
    back.SerializeSavedArrays(ar);
  }
  EXPECT_EQ(*back.SideFileName(1), "e.eob");
}

}  // namespace
