/*
 * Drives the dialogs that gather sets of data file names, with the file dialog's answers queued in
 * advance. A browse button opens a file dialog, and the chosen path is turned into a name within
 * the data folder and put in its field. The dialogs differ in what a browse does to text typed
 * elsewhere, in the extension they offer and in which names they refuse. Controls are mostly
 * addressed by number, and the results are read from the members after OK or from the controls
 * while the dialog is open.
 */
#include "common/dialogs/file_set_dialogs.h"

#include <gtest/gtest.h>

#include "common/testing/fake_app.h"

using qor::DialogController;
using qor::testing::FakeApp;

namespace {

class FileSetDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    app.GetFolders().SetBase(dir.path());
    data = app.GetFolders().Data();
  }
  // Gives the full path, the form in which a file dialog answers; the dialogs under test are
  // expected to shorten it to the bare name.
  std::string InData(const std::string& name) const { return (data / name).string(); }

  qor::testing::TempDir dir;
  FakeApp app;
  std::filesystem::path data;
};

TEST_F(FileSetDialogs, GameMapBrowseKeepsTypedNamesAndListsOldHelpMaps) {
  CEditGameMapDialog dialog;
  dialog.Open();
  EXPECT_EQ(dialog.ControlText(1009), "*.hmp");
  app.AnswerFileDialogs({InData("ridge.aim")});
  dialog.SetControlText(1006, "typed.map");
  ASSERT_TRUE(dialog.PressButton(1013));
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  // The default extension is "aim" while the list starts from "*.hmp", so both kinds of help map
  // can be chosen through this button.
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "aim");
  EXPECT_EQ(app.fileDialogs[0].initialName, InData("*.hmp"));
  EXPECT_EQ(app.fileDialogs[0].filter, "*.hmp");
  EXPECT_EQ(dialog.ControlText(1009), "ridge.aim");
  EXPECT_EQ(dialog.ControlText(1006), "typed.map");
  // Cancel in the file dialog changes nothing.
  dialog.SetControlText(1007, "typed.bmp");
  // The single queued answer is used up, so this file dialog is cancelled and the button reports
  // false.
  EXPECT_FALSE(dialog.PressButton(1011));
  EXPECT_EQ(dialog.ControlText(1007), "typed.bmp");
  ASSERT_TRUE(dialog.PressOK());
  EXPECT_EQ(dialog.m_tileMap, "typed.map");
  EXPECT_EQ(dialog.m_aiHelpMap, "ridge.aim");
  EXPECT_EQ(dialog.m_colorTiles, "typed.bmp");
}

TEST_F(FileSetDialogs, DatabaseBrowseReplacesTypedNames) {
  CEditDatabaseDialog dialog;
  dialog.Open();
  dialog.SetControlText(1004, "typed.wep");
  app.AnswerFileDialogs({InData("armour.veh")});
  ASSERT_TRUE(dialog.PressButton(1076));
  EXPECT_EQ(dialog.ControlText(1072), "armour.veh");
  // Unlike in the game map dialog, browsing for one file puts the other fields back to their
  // stored names, so the typed "typed.wep" is lost.
  EXPECT_EQ(dialog.ControlText(1004), "*.wep");
}

TEST_F(FileSetDialogs, SideFileSetKeepsItsExtensionsForHoles) {
  CEditObstacleListDialog dialog;
  dialog.m_prompt = "Specify file names for the Hole Arrays which make up this Hole List.";
  dialog.m_friendly = "a_friendly.hoa";
  dialog.Open();
  EXPECT_EQ(dialog.ControlText(CEditObstacleListDialog::kPrompt), dialog.m_prompt);
  // Used in order: the first button fills the friendly name and the second the neutral one.
  app.AnswerFileDialogs({InData("b.hoa"), InData("c.hoa")});
  ASSERT_TRUE(dialog.PressButton(1084));
  ASSERT_TRUE(dialog.PressButton(1101));
  // The offered extensions stay "fob" and "eob" whatever the prompt says, yet a chosen .hoa name
  // is kept as it is.
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "fob");
  EXPECT_EQ(app.fileDialogs[0].initialName, InData("a_friendly.hoa"));
  EXPECT_EQ(app.fileDialogs[1].defaultExt, "eob");
  EXPECT_EQ(app.fileDialogs[1].initialName, "");  // an empty field starts nowhere in particular
  ASSERT_TRUE(dialog.PressOK());
  EXPECT_EQ(dialog.m_friendly, "b.hoa");
  EXPECT_EQ(dialog.m_neutral, "c.hoa");
}

TEST_F(FileSetDialogs, OrderPageOffersPagesByName) {
  COrderPageDialog dialog;
  dialog.Open();
  dialog.SetControlText(COrderPageDialog::kMission, "Hold");
  app.AnswerFileDialogs({InData("orders.htm")});
  ASSERT_TRUE(dialog.PressButton(COrderPageDialog::kBrowse));
  EXPECT_EQ(app.fileDialogs[0].filter, COrderPageDialog::kFilter);
  // No extension is offered here; the filter alone decides which files are listed.
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "");
  EXPECT_EQ(dialog.ControlText(COrderPageDialog::kPage), "orders.htm");
  EXPECT_EQ(dialog.ControlText(COrderPageDialog::kMission), "Hold");
}

// Edit Unit List's refusals: which boxes a duplicate brings.
TEST_F(FileSetDialogs, UnitListRefusesNamesInUse) {
  // Both texts are compared letter for letter with the boxes shown, so they have to change
  // together with the dialog's.
  const std::string kAdded = "This file name has already been added";
  const std::string kInUse = "You have already selected this unit arry for use\nin the current unit list";
  struct Case {
    const char* what;
    int button;
    const char* chosen;
    std::vector<std::string> messages;
    std::vector<std::string> enemy;  // afterwards
    std::string friendly;
  };
  // A name already on a side list brings two boxes, first kAdded and then kInUse; the friendly
  // file's name offered as an enemy brings only kInUse. Either way the lists and the friendly
  // field stay as they were.
  const Case cases[] = {
      {"the friendly file as an enemy file",
       CEditUnitListDialog::kEnemyAdd,
       "f.unt",
       {kInUse},
       {"e.unt", "e.unt"},
       "f.unt"},
      {"an enemy file twice",
       CEditUnitListDialog::kEnemyAdd,
       "e.unt",
       {kAdded, kInUse},
       {"e.unt", "e.unt"},
       "f.unt"},
      {"a neutral file as enemy",
       CEditUnitListDialog::kEnemyAdd,
       "n.unt",
       {kAdded, kInUse},
       {"e.unt", "e.unt"},
       "f.unt"},
      {"a new enemy file", CEditUnitListDialog::kEnemyAdd, "x.unt", {}, {"e.unt", "e.unt", "x.unt"}, "f.unt"},
      {"the friendly browse refuses a side file",
       1084,
       "n.unt",
       {kAdded, kInUse},
       {"e.unt", "e.unt"},
       "f.unt"},
      {"the friendly browse takes a free one", 1084, "g.unt", {}, {"e.unt", "e.unt"}, "g.unt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.messages.clear();
    app.fileDialogs.clear();
    // Built anew for each case, so a name added in one is not in use in the next. The repeated
    // "e.unt" shows that names passed in are not checked against each other, only those chosen
    // later.
    CEditUnitListDialog dialog("f.unt", {"e.unt", "e.unt"}, {"n.unt"}, "a.frm", "a.sop");
    dialog.Open();
    app.AnswerFileDialogs({InData(c.chosen)});
    dialog.PressButton(c.button);
    ASSERT_EQ(app.messages.size(), c.messages.size());
    for (size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(app.messages[i].text, c.messages[i]);
      // The last box is the error that ends the attempt; one before it is a warning with a
      // different caption.
      EXPECT_EQ(app.messages[i].caption, i + 1 == c.messages.size() ? "Error!" : "Error");
      EXPECT_EQ(app.messages[i].icon,
                i + 1 == c.messages.size() ? qor::MsgIcon::Error : qor::MsgIcon::Warning);
    }
    // An added name is in the member at once, without waiting for OK.
    EXPECT_EQ(dialog.m_enemy, c.enemy);
    EXPECT_EQ(dialog.ControlText(1083), c.friendly);
    if (c.button == CEditUnitListDialog::kEnemyAdd) {
      EXPECT_EQ(app.fileDialogs[0].initialName, InData("*.unt"));
      EXPECT_EQ(app.fileDialogs[0].defaultExt, "unt");
    }
  }
}

TEST_F(FileSetDialogs, UnitListDeletesTheFirstEqualEntry) {
  CEditUnitListDialog dialog("f.unt", {"b.unt", "a.unt", "b.unt"}, {}, "", "");
  dialog.Open();
  EXPECT_EQ(dialog.Rows(CEditUnitListDialog::kEnemyList),
            (std::vector<std::string>{"a.unt", "b.unt", "b.unt"}));
  dialog.PressButton(CEditUnitListDialog::kEnemyDelete);  // nothing selected
  EXPECT_EQ(dialog.m_enemy.size(), 3u);
  // Setting the list's text selects the row that shows it.
  dialog.SetControlText(CEditUnitListDialog::kEnemyList, "b.unt");
  dialog.PressButton(CEditUnitListDialog::kEnemyDelete);
  // Removing the first "b.unt" from b, a, b leaves a, b; removing the last would have left b, a.
  EXPECT_EQ(dialog.m_enemy, (std::vector<std::string>{"a.unt", "b.unt"}));
  EXPECT_TRUE(app.messages.empty());
  // Cancel: the caller keeps its names (it reads the dialog's only after OK).
  dialog.PressCancel();
  EXPECT_FALSE(dialog.IsOk());
}

}  // namespace
