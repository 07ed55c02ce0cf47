/*
 * Checks how an operations order is read from its file and how its document reaches a viewer
 * window or the browser. The fixture lays out a temporary data folder with one good page and
 * several names that must not open. Tests then call LoadOperationsOrderFile or COrder::Show and
 * read the results from the fake app, which records viewers, opened addresses and file dialogs.
 */
#include "model/orders/order.h"

#include <gtest/gtest.h>

#include "common/archive_error.h"
#include "common/testing/fake_app.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::testing::PutStr;

// Builds the stored form of an order: file name, mission, document, in that order. The round trip
// compares whole byte lists, so the order must match what COrder stores.
std::vector<uint8_t> OrderBytes(const std::string& file, const std::string& mission, const std::string& doc) {
  std::vector<uint8_t> b;
  PutStr(b, file);
  PutStr(b, mission);
  PutStr(b, doc);
  return b;
}

class OperationsOrder : public ::testing::Test {
 protected:
  OperationsOrder() {
    // One real page, a file of the wrong type, a folder named like a page, and a page one level
    // above the data folder.
    qor::testing::WriteBytes(data / "opord.htm", {'<', 'p', '>'});
    qor::testing::WriteBytes(data / "notes.exe", {1});
    std::filesystem::create_directory(data / "pages.htm");
    qor::testing::WriteBytes(app.GetFolders().Base() / "outside.htm", {1});
  }
  // Must stay declared before data, whose initializer calls it; members are built in declaration
  // order.
  qor::testing::FakeApp app;
  std::filesystem::path data = app.UseTempBase() / "Data";
};

TEST_F(OperationsOrder, FileRoundTripsAndKeepsTheNameOpened) {
  const auto bytes = OrderBytes("first.ord", "Seize Hill 402", "opord.htm");
  COrder order;
  qor::testing::LoadRecord(order, bytes);
  EXPECT_EQ(order.m_missionName, "Seize Hill 402");
  EXPECT_EQ(qor::testing::StoreRecord(order), bytes);

  qor::testing::WriteBytes(data / "second.ord", bytes);
  COrder loaded;
  // The record itself says "first.ord"; the name the file was opened under replaces it.
  EXPECT_EQ(LoadOperationsOrderFile(&loaded, "second.ord"), 1);
  EXPECT_EQ(loaded.m_fileName, "second.ord");
  EXPECT_EQ(loaded.m_documentName, "opord.htm");

  // With no such file a dialog asks for one; the empty answer cancels it, and the load returns 0.
  app.AnswerFileDialogs({std::nullopt});
  COrder cancelled;
  EXPECT_EQ(LoadOperationsOrderFile(&cancelled, "missing.ord"), 0);
  EXPECT_EQ(cancelled.m_fileName, "");
  EXPECT_EQ(app.fileDialogs.back().initialName, "*.ord");

  // Nothing, a cut inside the first fields and one byte short all throw. The order loaded earlier
  // keeps its file name, so a failed load does not rename it.
  for (size_t n : {size_t(0), size_t(5), bytes.size() - 1}) {
    qor::testing::WriteBytes(data / "cut.ord", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
    EXPECT_THROW(LoadOperationsOrderFile(&loaded, "cut.ord"), qor::ArchiveError) << n;
    EXPECT_EQ(loaded.m_fileName, "second.ord");
  }
}

TEST_F(OperationsOrder, ShowOpensOneWindowAndNavigatesAgain) {
  COrder order;
  order.m_missionName = "Seize Hill 402";
  order.m_documentName = "OPORD.HTM";  // names made on Windows match in any case
  order.Show();
  order.Show();
  // The second Show reuses the viewer and its window but still sends the page again, hence one
  // window and two entries shown.
  ASSERT_EQ(app.orderViewers.size(), 1u);
  EXPECT_EQ(app.orderViewers[0]->windowsOpened, 1);
  ASSERT_EQ(app.orderViewers[0]->shown.size(), 2u);
  EXPECT_EQ(app.orderViewers[0]->shown[1].first, "Seize Hill 402");
  EXPECT_EQ(app.orderViewers[0]->shown[1].second, (data / "opord.htm").string());
  EXPECT_TRUE(app.addressesOpened.empty());
}

TEST_F(OperationsOrder, InBrowserOpensTheFileAndNoWindow) {
  app.GetSettings().Set("[order in browser]", "TRUE");
  COrder order;
  order.m_documentName = "opord.htm";
  order.Show();
  EXPECT_TRUE(app.orderViewers.empty());
  ASSERT_EQ(app.addressesOpened.size(), 1u);
  EXPECT_EQ(app.addressesOpened[0], (data / "opord.htm").string());
}

TEST_F(OperationsOrder, OnlyDocumentsOfTheDataFolderOpen) {
  for (bool browser : {false, true}) {
    app.GetSettings().Set("[order in browser]", browser ? "TRUE" : "FALSE");
    // In turn: a real page outside the folder, an existing file of the wrong type, a missing one,
    // a folder, no name, and an absolute path.
    for (const char* name : {"../outside.htm", "notes.exe", "missing.exe", "pages.htm", "", "/etc/passwd"}) {
      COrder order;
      order.m_documentName = name;
      order.Show();
    }
  }
  EXPECT_TRUE(app.addressesOpened.empty());
  // A viewer may have been made, but no page may have reached it.
  for (const auto& viewer : app.orderViewers) EXPECT_TRUE(viewer->shown.empty());
}

// A page the order names that is not there goes to the viewer, which shows
// it as missing; the desktop is not asked to open it.
TEST_F(OperationsOrder, AMissingPageGoesToTheViewerOnly) {
  for (const char* name : {"missing.htm", "annex/missing.txt"}) {
    COrder order;
    order.m_missionName = "Ridge";
    order.m_documentName = name;
    order.Show();
    ASSERT_EQ(app.orderViewers.size(), 1u) << name;
    ASSERT_EQ(app.orderViewers[0]->shown.size(), 1u);
    EXPECT_EQ(app.orderViewers[0]->shown[0].second, (data / name).string());
    // Cleared so that the next name again starts without a viewer and the counts of one hold.
    app.orderViewers.clear();
  }
  app.GetSettings().Set("[order in browser]", "TRUE");
  COrder order;
  order.m_documentName = "missing.htm";
  order.Show();
  EXPECT_TRUE(app.addressesOpened.empty());
  EXPECT_TRUE(app.orderViewers.empty());
}

}  // namespace
