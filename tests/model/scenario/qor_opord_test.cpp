/*
 * Checks how CQorOpord loads, replaces, stores and swaps one order and two overlays, which it
 * keeps together with their file names. The tests run on a fake application: answers to message
 * boxes and file dialogs are queued before the call that asks, and what was asked is read back
 * from lists the fake keeps. The fixture first writes real files into a temporary data folder, so
 * the loads read from disk.
 */
#include "model/scenario/qor_opord.h"

#include <gtest/gtest.h>

#include "common/testing/fake_app.h"
#include "model/battlefield/graphic_array.h"
#include "model/orders/order.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/equipment/equipment_files.h"

namespace {

using qor::MsgButtons;
using qor::MsgIcon;
using qor::MsgResult;

const char kReplaceGraphics[] =
    "This operation will erase the currently loaded Graphics.\nDo you wish to continue?";
const char kReplaceOrder[] =
    "This operation will erase the currently loaded Order.\nDo you wish to continue?";

// An order, its page and three overlay files in the data folder.
class Opord : public ::testing::Test {
 protected:
  // The member initialisers run before this body, so the data folder's path is already set when
  // the files are written.
  Opord() {
    for (const char* name : {"maneuver.gra", "sittemp.gra", "second.gra"}) {
      CGraphicArray g;
      qor::testing::WriteFile(data / name, g);
    }
    for (const char* name : {"first.ord", "second.ord"}) {
      COrder order;
      // Each order carries its file name as mission name, so a test can tell from a loaded order
      // which file it came from.
      order.m_missionName = name;
      order.m_documentName = "opord.htm";
      qor::testing::WriteFile(data / name, order);
    }
    qor::testing::WriteBytes(data / "opord.htm", {'<', 'p', '>'});
  }
  // Checks the look of each question and returns the texts asked since app.messages was last
  // cleared; it clears nothing itself.
  std::vector<std::string> Asked() const {
    std::vector<std::string> texts;
    for (const auto& m : app.messages) {
      EXPECT_EQ(m.caption, "Warning!");
      EXPECT_EQ(m.buttons, MsgButtons::YesNo);
      EXPECT_EQ(m.icon, MsgIcon::Warning);
      texts.push_back(m.text);
    }
    return texts;
  }
  qor::testing::FakeApp app;
  // Must stay below app: members are initialised in order of declaration, and this one calls app.
  std::filesystem::path data = app.UseTempBase() / "Data";
};

TEST_F(Opord, RecordRoundTripsItsFourNames) {
  CQorOpord o;
  EXPECT_EQ(o.m_fileName, "*.opd");
  o.m_orderFile = "a.ord";
  o.m_overlayFile[0] = "m.gra";
  o.m_overlayFile[1] = "s.gra";
  std::vector<uint8_t> expected;
  for (const char* s : {"*.opd", "a.ord", "m.gra", "s.gra"}) qor::testing::PutStr(expected, s);
  EXPECT_EQ(qor::testing::StoreRecord(o), expected);
  CQorOpord back;
  back.m_orderPresent = 1;  // flags are no part of the record
  qor::testing::LoadRecord(back, expected);
  EXPECT_EQ(back.m_overlayFile[1], "s.gra");
  EXPECT_EQ(back.m_orderPresent, 1);
}

TEST_F(Opord, OverlayOneAskedOnlyWhenLoaded) {
  CQorOpord o;
  EXPECT_EQ(o.LoadOverlay(1, "sittemp.gra"), 1);
  EXPECT_TRUE(app.messages.empty());
  app.AnswerMessages({MsgResult::Yes});
  EXPECT_EQ(o.LoadOverlay(1, "second.gra"), 1);
  EXPECT_EQ(Asked(), std::vector<std::string>{kReplaceGraphics});
  EXPECT_EQ(o.m_overlayFile[1], "second.gra");
  // Overlay 0 is taken silently while empty, then asked for.
  app.messages.clear();
  EXPECT_EQ(o.LoadOverlay(0, "maneuver.gra"), 1);
  EXPECT_TRUE(app.messages.empty());
  app.AnswerMessages({MsgResult::No});
  // Taken before the refused load, so the comparison shows that the very same object stays in the
  // slot.
  CGraphicArray* kept = o.GetOverlay(0);
  EXPECT_EQ(o.LoadOverlay(0, "second.gra"), 0);
  EXPECT_EQ(o.GetOverlay(0), kept);
  EXPECT_EQ(o.m_overlayFile[0], "maneuver.gra");
  // The slots are 0 and 1; index 2 is refused with 0.
  EXPECT_EQ(o.LoadOverlay(2, "second.gra"), 0);
}

TEST_F(Opord, SecondOrderRefusedOnNoKeepsTheFirst) {
  CQorOpord o;
  EXPECT_EQ(o.LoadOrder("first.ord"), 1);
  COrder* first = o.GetOrder();
  app.AnswerMessages({MsgResult::No});
  EXPECT_EQ(o.LoadOrder("second.ord"), 0);
  // A single text also shows that the first load, into an empty slot, asked nothing.
  EXPECT_EQ(Asked(), std::vector<std::string>{kReplaceOrder});
  EXPECT_EQ(o.GetOrder(), first);
  EXPECT_EQ(o.m_orderFile, "first.ord");
  app.AnswerMessages({MsgResult::Yes});
  EXPECT_EQ(o.LoadOrder("second.ord"), 1);
  EXPECT_EQ(o.GetOrder()->m_missionName, "second.ord");
}

TEST_F(Opord, ResolveInOrderAndStopAtTheFirstFailure) {
  CQorOpord o;
  // No such file was written, so resolving falls back on a file dialog. Overlay 0 has its file but
  // comes after the order, so it stays unloaded.
  o.m_orderFile = "missing.ord";
  o.m_overlayFile[0] = "maneuver.gra";
  EXPECT_EQ(o.ResolveOpord(), 0);  // the dialog is cancelled
  EXPECT_EQ(o.GetOverlay(0), nullptr);
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "ord");

  // A file picked in the dialog names its slot afterwards.
  app.AnswerFileDialogs({(data / "second.ord").string()});
  EXPECT_EQ(o.ResolveOpord(), 1);
  // The dialog gave a full path; the slot keeps the bare name.
  EXPECT_EQ(o.m_orderFile, "second.ord");
  EXPECT_NE(o.GetOverlay(0), nullptr);
  EXPECT_EQ(o.GetOverlay(1), nullptr);

  CQorOpord empty;
  EXPECT_EQ(empty.ResolveOpord(), 1);
  EXPECT_EQ(empty.GetOrder(), nullptr);
}

TEST_F(Opord, ShowAndHideTheOrder) {
  CQorOpord o;
  o.ShowOrder();  // nothing loaded
  EXPECT_TRUE(app.orderViewers.empty());
  ASSERT_EQ(o.LoadOrder("first.ord"), 1);
  o.ShowOrder();
  ASSERT_EQ(app.orderViewers.size(), 1u);
  EXPECT_TRUE(app.orderViewers[0]->open);
  // Set by hand, so the first hide can bring it to 0 and a second decrement would show as -1.
  app.State().openWindowCount = 1;
  o.HideOrder();
  EXPECT_FALSE(app.orderViewers[0]->open);
  EXPECT_EQ(app.State().openWindowCount, 0);
  o.HideOrder();  // closed already: the count stays
  EXPECT_EQ(app.State().openWindowCount, 0);
}

TEST_F(Opord, OverlaysChangeSlotsForAnEnemyPlayer) {
  CQorOpord o;
  ASSERT_EQ(o.LoadOverlay(0, "maneuver.gra"), 1);
  CGraphicArray* maneuver = o.GetOverlay(0);
  EXPECT_EQ(o.SwapOverlaysForEnemy(), 0);  // not the enemy: nothing done
  EXPECT_EQ(o.GetOverlay(0), maneuver);

  app.State().multiplayerSetup = true;
  app.State().setupSide = 1;
  // This 0 does not mean that nothing was done: the slots are exchanged, and slot 0 ends empty
  // because slot 1 was. The next swap starts with an overlay in slot 1 and returns nonzero.
  EXPECT_EQ(o.SwapOverlaysForEnemy(), 0);  // overlay 1 was absent
  EXPECT_EQ(o.GetOverlay(0), nullptr);
  EXPECT_EQ(o.m_overlayPresent[0], 0);
  EXPECT_EQ(o.GetOverlay(1), maneuver);
  EXPECT_EQ(o.m_overlayFile[0], "maneuver.gra");  // names stay
  EXPECT_NE(o.SwapOverlaysForEnemy(), 0);
  EXPECT_EQ(o.GetOverlay(0), maneuver);
}

}  // namespace
