/*
 * Checks the scenario document as a whole: reading and writing its records, opening files from
 * disk, refusing damaged ones and clearing everything again. Store and Load run the same Serialize
 * in both directions on byte buffers, so a round trip can be compared byte for byte without
 * touching the named files. OnOpenDocument goes further: it reads the records, then resolves the
 * files they name and updates the clock and state held by the application. The tests therefore
 * look at both the document and the fake application, which records messages and file dialogs.
 */
#include "model/scenario/qor_doc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "tests/model/scenario/kzn_fixture.h"

namespace {

using qor::MsgResult;

using qor::testing::FullScenario;
using qor::testing::KznWriter;
const CTime& kBase = qor::testing::kKznBase;

// An archive built on a vector pointer stores, and Serialize follows the direction of the archive.
// Flush has to come before the return, otherwise buffered bytes could be absent from the result.
std::vector<uint8_t> Store(CQorDoc& doc) {
  std::vector<uint8_t> out;
  CArchive ar(&out);
  doc.Serialize(ar);
  ar.Flush();
  return out;
}

// Reading through Serialize alone fills the records but does not resolve them, so the scenario may
// name files that do not exist.
void Load(CQorDoc& doc, const std::vector<uint8_t>& bytes) {
  CArchive ar(bytes.data(), bytes.size(), "test.kzn");
  doc.Serialize(ar);
}

// The order of the members matters. The data path is initialised by a call on app, and doc comes
// last, so it is destroyed while the application still exists.
class Document : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    qor::testing::WriteBytes(data / name, bytes);
    return (data / name).string();
  }
  qor::testing::FakeApp app;
  std::filesystem::path data = app.UseTempBase() / "Data";
  CQorDoc doc;
};

TEST_F(Document, EmptyScenarioOpensWithNoComponent) {
  const auto bytes = KznWriter({0, 0, 0, 0, 0, 0, 0, 0}, kBase).Done();
  // Eight 16-bit presence flags take 16 bytes and the base time takes 4, which makes 20 for a
  // scenario without records.
  ASSERT_EQ(bytes.size(), 20u);
  // Stale values from an earlier game: opening has to set the elapsed time back to 0 and turn the
  // clock display on.
  app.SetElapsed(CTimeSpan(77));
  app.HideClockWindow();
  EXPECT_TRUE(doc.OnOpenDocument(Write("empty.kzn", bytes)));
  for (int c = 0; c < CQorDoc::kCount; ++c) EXPECT_FALSE(doc.IsPresent(CQorDoc::Component(c)));
  EXPECT_EQ(doc.GetGameMap(), nullptr);
  EXPECT_EQ(app.GetScenarioClock().GetBaseTime(), kBase);
  EXPECT_EQ(app.GetElapsedGameTime().GetTotalSeconds(), 0);
  EXPECT_TRUE(app.IsClockDisplayOn());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(app.messages.empty());
  EXPECT_EQ(Store(doc), bytes);
}

TEST_F(Document, EveryComponentRoundTripsByteForByte) {
  const auto bytes = FullScenario();
  Load(doc, bytes);
  for (int c = 0; c < CQorDoc::kCount; ++c) EXPECT_TRUE(doc.IsPresent(CQorDoc::Component(c))) << c;
  EXPECT_EQ(doc.m_baseTime, kBase);
  EXPECT_EQ(Store(doc), bytes);
  EXPECT_EQ(doc.GetOpord()->m_orderFile, "plan.ord");
  EXPECT_EQ(doc.GetOpord()->m_overlayFile[1], "sittemp.gra");
  EXPECT_EQ(doc.GetMissions()->m_friendlyFile, "friend.msn");
  EXPECT_EQ(doc.GetMissions()->m_neutralFile, "neutral.msn");
  EXPECT_EQ(doc.GetMissions()->m_enemyFile, "enemy.msn");
  EXPECT_EQ(doc.GetEnvironmentComponent()->m_name, "desert.env");
  // The units record's ten values in order.
  const CQorUnits* units = doc.GetUnits();
  EXPECT_EQ(units->GetPlanFiles(2), std::vector<std::string>{"n1.unt"});
  EXPECT_EQ(units->GetPlanFiles(1), (std::vector<std::string>{"e1.unt", "e2.unt"}));
  EXPECT_EQ(units->GetFriendlyUnitFile(), "friend.unt");
  EXPECT_EQ(units->GetFormationTemplateFile(), "forms.frm");
  EXPECT_EQ(units->GetOrderSOPFile(), "orders.sop");
  EXPECT_EQ(units->GetOwnFileName(), "scen.unl");
  EXPECT_EQ(units->GetHierarchyFile(0), "f.hra");
  EXPECT_EQ(units->GetHierarchyFile(1), "e.hra");
  EXPECT_EQ(units->GetHierarchyFile(2), "n.hra");
  // The per-side records: neutral, enemy, friendly.
  EXPECT_EQ(*doc.GetObstacles()->SideFileName(2), "neutral.eob");
  EXPECT_EQ(*doc.GetObstacles()->SideFileName(1), "enemy.eob");
  EXPECT_EQ(*doc.GetObstacles()->SideFileName(0), "friend.fob");
  EXPECT_EQ(*doc.GetHoles()->SideFileName(2), "neutral.hoa");
  EXPECT_EQ(*doc.GetHoles()->SideFileName(0), "friend.hoa");

  // Flags stored as 2 or -1 read as present and are written back as 1.
  const auto odd = FullScenario({2, -1, 1, 1, 1, 1, 1, 1});
  CQorDoc other;
  Load(other, odd);
  EXPECT_EQ(Store(other), bytes);
}

TEST_F(Document, DamagedScenarioFilesFailCleanly) {
  const auto bytes = FullScenario();
  std::vector<std::vector<uint8_t>> damaged;
  // Each shorter beginning of the file is tried, from 0 bytes up to one byte less than the whole.
  // The complete file is left out because it is valid.
  for (size_t n = 0; n < bytes.size(); ++n) damaged.emplace_back(bytes.begin(), bytes.begin() + n);
  // A flag set for a record that is not there.
  damaged.push_back(KznWriter({0, 0, 0, 0, 0, 1, 0, 0}, kBase).Done());
  // A string longer than the bytes left.
  {
    auto b = KznWriter({0, 0, 0, 0, 0, 0, 0, 1}, kBase).Done();
    // Only the last flag is set, so reading goes straight to these bytes as the start of that
    // record. The file ends right behind them, with no text to follow.
    b.push_back(0xFF);
    b.push_back(0xFF);
    b.push_back(0x7F);
    damaged.push_back(b);
  }
  // An unknown class inside the units record's task organisation.
  {
    KznWriter w({0, 0, 1, 0, 0, 0, 0, 0}, kBase);
    // A units record written by hand in its stored order: two string arrays, the task organisation
    // and seven strings, ten values in all. The one list inside the task organisation is needed to
    // get its class name into the bytes.
    std::vector<std::string> none;
    w.ar.StringArray(none);
    w.ar.StringArray(none);
    CTaskOrgArrayArray t;
    t.ReplaceOrAdd(std::make_unique<CTaskOrgArray>());
    t.Serialize(w.ar);
    w.Strings({"", "", "", "", "", "", ""});
    auto b = w.Done();
    const std::string name = "CTaskOrgArray";
    auto at = std::search(b.begin(), b.end(), name.begin(), name.end());
    ASSERT_NE(at, b.end());
    // Only the last letter changes, so the name keeps its length and the bytes around it stay
    // intact. The reader meets CTaskOrgArraX, a class it cannot create.
    at[name.size() - 1] = 'X';
    damaged.push_back(b);
  }
  for (size_t i = 0; i < damaged.size(); ++i) {
    app.messages.clear();
    // The same document is used for all the damaged files, so each failure must also leave it
    // empty and ready for the next attempt.
    EXPECT_FALSE(doc.OnOpenDocument(Write("bad.kzn", damaged[i]))) << i;
    for (int c = 0; c < CQorDoc::kCount; ++c) EXPECT_FALSE(doc.IsPresent(CQorDoc::Component(c)));
    ASSERT_EQ(app.messages.size(), 1u) << i;
    EXPECT_NE(app.messages[0].text.find("bad.kzn"), std::string::npos);
    EXPECT_EQ(app.messages[0].caption, "Error!");
    EXPECT_EQ(doc.m_setUp, 1);
  }
  app.messages.clear();
  // A file that does not exist is reported like a damaged one, with a single message.
  EXPECT_FALSE(doc.OnOpenDocument((data / "absent.kzn").string()));
  EXPECT_EQ(app.messages.size(), 1u);
}

TEST_F(Document, UnitsWithoutAGameMapStopTheResolving) {
  // Units, obstacles, holes, order, environment and missions; no game map.
  const auto bytes = FullScenario({0, 1, 1, 1, 1, 1, 1, 1});
  // The database's lists do not exist: its dialogs are cancelled. Drop the
  // database too, so the units step is the one that fails.
  const auto noDb = [&] {
    KznWriter w({0, 0, 1, 1, 1, 1, 1, 0}, kBase);
    std::vector<std::string> none;
    w.ar.StringArray(none);
    w.ar.StringArray(none);
    CTaskOrgArrayArray t;
    t.Serialize(w.ar);
    w.Strings({"friend.unt", "", "", "", "", "", ""});
    w.Strings({"*.obs", "", "enemy.eob", ""});
    w.Strings({"*.hol", "", "", ""});
    w.Strings({"*.opd", "plan.ord", "", ""});
    CQorEnvironment env;
    env.m_name = "desert.env";
    env.Serialize(w.ar);
    return w.Done();
  }();
  (void)bytes;
  // The open fails without a message, unlike a damaged file. The records already read stay in the
  // document, but nothing behind the units step is resolved: the order file is named, yet GetOrder
  // is still null.
  EXPECT_FALSE(doc.OnOpenDocument(Write("nomap.kzn", noDb)));
  EXPECT_TRUE(app.fileDialogs.empty());  // nothing after the units was asked for
  EXPECT_TRUE(app.messages.empty());
  EXPECT_EQ(doc.GetOpord()->GetOrder(), nullptr);
  EXPECT_EQ(doc.GetObstacles()->GetSideArray(1), nullptr);
  EXPECT_EQ(doc.GetEnvironmentComponent()->m_name, "desert.env");
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(Document, ContentsDeletedTwiceAndNewDocument) {
  Load(doc, FullScenario());
  app.State().personnelDismountRadius = 99.0f;
  app.State().gameYear = "2035";
  app.GetScenarioClock().SetBaseTime(kBase);
  doc.DeleteContents();
  // The second call runs on a document that is already empty and must cope with components that
  // are gone.
  doc.DeleteContents();
  for (int c = 0; c < CQorDoc::kCount; ++c) EXPECT_FALSE(doc.IsPresent(CQorDoc::Component(c)));
  EXPECT_EQ(doc.GetSmoke(), nullptr);
  EXPECT_EQ(app.State().personnelDismountRadius, 30.0f);
  EXPECT_TRUE(app.State().gameYear.empty());

  Load(doc, FullScenario());
  app.State().mountRadius = 12.0f;
  app.GetScenarioClock().SetBaseTime(kBase);
  app.SetElapsed(CTimeSpan(50));
  EXPECT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.GetUnits(), nullptr);
  EXPECT_EQ(doc.GetEnvironment(), nullptr);
  EXPECT_EQ(app.GetScenarioClock().GetBaseTime(), CTime());
  EXPECT_EQ(app.GetElapsedGameTime().GetTotalSeconds(), 0);
  EXPECT_FALSE(app.IsClockDisplayOn());
  EXPECT_EQ(app.State().mountRadius, 60.0f);
  // DeleteContents leaves the smoke null, as checked above, while OnNewDocument creates it afresh
  // together with the rounds in flight and the copy of the task organisation.
  EXPECT_NE(doc.GetSmoke(), nullptr);
  EXPECT_NE(doc.GetRoundsInFlight(), nullptr);
  EXPECT_NE(doc.GetTaskOrganisationCopy(), nullptr);
}

}  // namespace
