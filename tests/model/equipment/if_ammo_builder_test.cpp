// The builder's indirect-fire ammunition editor: deep copies, the display
// name rule, the effect commands and each effect's dialog.
#include <gtest/gtest.h>

#include "model/equipment/if_ammo_array.h"
#include "model/equipment/if_ammo_dialogs.h"
#include "tests/model/equipment/builder_fixtures.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::DialogController;
using qor::MsgResult;
using qor::testing::FakeApp;
using qor::testing::JustCancel;
using qor::testing::JustOk;
using qor::testing::Store;
using qor::testing::TypeAndOk;
using Names = std::vector<std::string>;

// The default munition type 1 is the bit whose text is HE.
std::unique_ptr<CIFAmmo> Round(const std::string& name, const std::string& caliber, int munition = 1) {
  auto a = std::make_unique<CIFAmmo>();
  a->m_name = name;
  a->m_caliberName = caliber;
  a->m_munitionType = munition;
  return a;
}

Names DisplayNames(const CIFAmmoArray& list) {
  Names names;
  // The second argument names munition bits to leave out; 0 leaves none out.
  list.GetIFAmmoNames(&names, 0);
  return names;
}

TEST(IFAmmoCopy, EveryEffectKindIsCopiedAsItself) {
  auto round = Round("HE", "155mm");
  round->m_lethality = 1.5f;
  round->m_capabilities.Add(std::make_unique<CIFCapSmoke>());
  round->m_capabilities.Add(std::make_unique<CIFCapFASCAM>());
  round->m_capabilities.Add(std::make_unique<CIFCapIllum>());
  round->m_capabilities.Add(std::make_unique<CIFCapChem>());
  auto pgm = std::make_unique<CIFCapPGM>();
  pgm->m_maxAngle = 800;
  round->m_capabilities.Add(std::move(pgm));
  CIFAmmoArray list;
  list.Add(std::move(round));
  // The copy must hold new effect objects of the same dynamic type. Equal stored bytes alone would
  // not reveal a shared pointer, so the loop also compares addresses and typeid.
  CIFAmmoArray copy(list);
  EXPECT_EQ(Store(copy), Store(list));
  for (int i = 0; i < 5; ++i) {
    const CIFAmmoCapability* a = copy.GetAt(0)->m_capabilities.GetAt(i);
    const CIFAmmoCapability* b = list.GetAt(0)->m_capabilities.GetAt(i);
    EXPECT_NE(a, b);
    EXPECT_EQ(typeid(*a), typeid(*b));
  }
}

class IFAmmoList : public ::testing::Test {
 protected:
  // Index 0 is the HE round and index 1 the smoke round; the scripted choices and look-ups below
  // rely on this order.
  IFAmmoList() {
    m_list.Add(Round("HE", "155mm"));
    m_list.Add(Round("Smoke", "155mm", qor::kMunitionSmoke));
  }
  FakeApp m_app;
  CIFAmmoArray m_list;
};

TEST_F(IFAmmoList, SameNameWithAnotherCaliberIsAllowed) {
  m_app.AnswerDialogs(
      {TypeAndOk({{CIFAmmoDataDialog::kName, "HE"}, {CIFAmmoDataDialog::kCaliber, "120mm"}})});
  // Uniqueness is judged on the display name, which joins name and caliber, so HE (120mm) does not
  // clash with HE (155mm).
  ASSERT_TRUE(m_list.AddIFAmmo(nullptr));
  EXPECT_EQ(DisplayNames(m_list), (Names{"HE (155mm)", "Smoke (155mm)", "HE (120mm)"}));
}

TEST_F(IFAmmoList, UsedDisplayNameAsksAgainWithTheValuesEntered) {
  std::string shownAgain;
  // Both dialogs enter the taken name HE (155mm). After the first refusal, Ok reopens the dialog
  // with the text typed before, which shownAgain records; after the second, Cancel gives up and
  // the list keeps its two rounds.
  m_app.AnswerDialogs({TypeAndOk({{CIFAmmoDataDialog::kName, "HE"}, {CIFAmmoDataDialog::kCaliber, "155mm"}}),
                       [&](DialogController& d) {
                         shownAgain = d.ControlText(CIFAmmoDataDialog::kName);
                         d.SetControlText(CIFAmmoDataDialog::kName, "HE");
                         d.PressOK();
                       }});
  m_app.AnswerMessages({MsgResult::Ok, MsgResult::Cancel});
  EXPECT_FALSE(m_list.AddIFAmmo(nullptr));
  EXPECT_EQ(shownAgain, "HE");
  EXPECT_EQ(m_list.GetSize(), 2);
  EXPECT_EQ(m_app.messages.back().text, "This ammo name has been used.  Select another");
  EXPECT_EQ(m_app.messages.back().caption, "Error!");
  EXPECT_EQ(m_app.messages.back().icon, qor::MsgIcon::Error);
}

TEST_F(IFAmmoList, EditKeepsItsOwnDisplayNameAndRefusesAnother) {
  // Two choices for two edits, both picking index 1. The first edit leaves the name alone, and the
  // check must skip the round being edited, or Smoke (155mm) would clash with itself.
  m_app.AnswerChoices({1, 1});
  m_app.AnswerDialogs({TypeAndOk({{CIFAmmoDataDialog::kRange, "900"}})});
  ASSERT_TRUE(m_list.EditIFAmmo(nullptr));
  EXPECT_EQ(m_list.GetAt(1)->m_range, 900);

  CIFAmmo* before = m_list.GetAt(1);
  // HE (155mm) is the display name of round 0, so this edit is refused. Cancelling leaves the same
  // object in the list, with the range 900 from the first edit rather than the 1 typed here.
  m_app.AnswerDialogs({TypeAndOk({{CIFAmmoDataDialog::kName, "HE"}, {CIFAmmoDataDialog::kRange, "1"}})});
  m_app.AnswerMessages({MsgResult::Cancel});
  EXPECT_FALSE(m_list.EditIFAmmo(nullptr));
  EXPECT_EQ(m_list.GetAt(1), before);
  EXPECT_EQ(m_list.GetAt(1)->m_name, "Smoke");
  EXPECT_EQ(m_list.GetAt(1)->m_range, 900);
}

TEST_F(IFAmmoList, LookUps) {
  EXPECT_EQ(m_list.FindIFAmmoByName("Smoke (155mm)"), 1);
  // The match is case-sensitive, and a miss is -99 here but -1 from FindIFAmmo.
  EXPECT_EQ(m_list.FindIFAmmoByName("smoke (155mm)"), -99);
  // The second argument is an index to pass over: skipping 0 hides the one match, while -1 skips
  // nothing.
  EXPECT_EQ(m_list.FindIFAmmo(m_list.GetAt(0), 0), -1);
  EXPECT_EQ(m_list.FindIFAmmo(m_list.GetAt(0), -1), 0);
  Names noSmoke;
  m_list.GetIFAmmoNames(&noSmoke, qor::kMunitionSmoke);
  EXPECT_EQ(noSmoke, Names{"HE (155mm)"});
}

TEST_F(IFAmmoList, DeleteAsksWithTheDisplayName) {
  m_app.AnswerChoices({0, 0});
  // The first answer keeps the round and gives -1; the second removes it and gives 0, the index
  // chosen.
  m_app.AnswerMessages({MsgResult::No, MsgResult::Yes});
  EXPECT_EQ(m_list.DeleteIFAmmo(), -1);
  EXPECT_EQ(m_app.messages.back().text,
            "Are you sure you want to delete\r\nHE (155mm) from the IF ammo list?");
  EXPECT_EQ(m_list.DeleteIFAmmo(), 0);
  EXPECT_EQ(DisplayNames(m_list), Names{"Smoke (155mm)"});
}

TEST_F(IFAmmoList, CancelInTheDialogDiscardsEffectChanges) {
  m_list.GetAt(0)->m_capabilities.Add(std::make_unique<CIFCapChem>());
  // Cancel has to undo one effect added and another deleted inside the dialog, so the whole stored
  // list is compared rather than a single field.
  const std::vector<uint8_t> before = Store(m_list);
  m_app.AnswerChoices({0, 0});  // the round, then "Smoke" in the effect chooser
  m_app.AnswerMessages({MsgResult::Ok});
  // Scripts are used in the order dialogs open: this one drives the round's dialog, and the JustOk
  // after it answers the smoke editor that kAdd opens from within.
  m_app.AnswerDialogs({[](DialogController& d) {
                         auto& dlg = static_cast<CIFAmmoDataDialog&>(d);
                         EXPECT_TRUE(dlg.PressButton(CIFAmmoDataDialog::kAdd));
                         ASSERT_TRUE(dlg.SelectRowText("Chem"));
                         EXPECT_TRUE(dlg.PressButton(CIFAmmoDataDialog::kDelete));
                         EXPECT_EQ(dlg.Rows(), Names{"Smoke"});
                         d.PressCancel();
                       },
                       JustOk()});
  EXPECT_FALSE(m_list.EditIFAmmo(nullptr));
  EXPECT_EQ(Store(m_list), before);
}

class IFEffects : public ::testing::Test {
 protected:
  FakeApp m_app;
  CIFAmmoCapArray m_caps;
};

TEST_F(IFEffects, AllFiveKindsPresentLeaveAnEmptyChooser) {
  // The kind ids are single bits, and a kind already present is not offered again, so with five
  // present the choice of 0 has nothing to pick and the add fails.
  for (int id : {1, 2, 4, 8, 16}) m_caps.Add(CIFAmmoCapArray::MakeAttribute(id));
  m_app.AnswerChoices({0});
  EXPECT_FALSE(m_caps.AddAttribute());
  ASSERT_EQ(m_app.choiceItems.size(), 1u);
  EXPECT_TRUE(m_app.choiceItems[0].empty());
  EXPECT_EQ(m_app.messages.back().text, "Select an attribute to add to this ammo");
}

TEST_F(IFEffects, NameToKindMapping) {
  struct Case {
    const char* name;
    int id;
  };
  for (const Case& c : {Case{"Smoke", 1}, Case{"FASCAM", 2}, Case{"Illum", 4}, Case{"Chem", 8},
                        Case{"Precision Guided Munition", 16}, Case{"PGM", 0}, Case{"smoke", 0}}) {
    EXPECT_EQ(m_caps.GetAttributeType(c.name), c.id) << c.name;
  }
}

TEST_F(IFEffects, ChemDurationIsShownInMinutesAndStoredBack) {
  auto chem = std::make_unique<CIFCapChem>();
  // The dialog works in whole minutes: 150 / 60 is shown as 2, and OK stores 2 * 60 = 120, so the
  // odd 30 seconds are lost even when nothing is typed.
  chem->m_duration = 150;
  m_caps.Add(std::move(chem));
  std::string shown;
  m_app.AnswerDialogs({[&](DialogController& d) {
    shown = d.ControlText(CIFChemDialog::kMinutes);
    d.PressOK();
  }});
  ASSERT_TRUE(m_caps.EditAttribute("Chem"));
  EXPECT_EQ(shown, "2");
  EXPECT_EQ(static_cast<CIFCapChem*>(m_caps.GetAt(0))->m_duration, 120);
}

TEST_F(IFEffects, IllumOpensTheSmokeDialogInItsIlluminationForm) {
  m_caps.Add(std::make_unique<CIFCapIllum>());
  m_caps.Add(std::make_unique<CIFCapSmoke>());
  Names seen;
  auto look = [&](DialogController& d) {
    seen.push_back(d.Caption());
    seen.push_back(d.ControlText(CIFSmokeDialog::kPercentLabel));
    d.SetControlText(CIFSmokeDialog::kPercent, "200");
    d.PressOK();
  };
  m_app.AnswerDialogs({look, look});
  ASSERT_TRUE(m_caps.EditAttribute("Illum"));
  ASSERT_TRUE(m_caps.EditAttribute("Smoke"));
  EXPECT_EQ(seen,
            (Names{"Indirect Fire Illum", "Illumination %", "Indirect Fire Smoke", "Infrared Opacity (%)"}));
  // Index 0 is the illumination effect, so its percentage is kept in the field it shares with
  // smoke; a value over 100 is accepted.
  EXPECT_EQ(static_cast<CIFCapSmoke*>(m_caps.GetAt(0))->m_percentIR, 200);
}

TEST_F(IFEffects, PgmAngleBounds) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  // Both ends are included: -99 and 6400 pass, while 6401 and -100 are refused and Edit returns
  // false.
  for (const Case& c : {Case{"-99", true}, Case{"6400", true}, Case{"6401", false}, Case{"-100", false}}) {
    CIFCapPGM pgm;
    EXPECT_EQ(pgm.m_maxAngle, 0);
    m_app.AnswerDialogs({TypeAndOk({{CIFPGMDialog::kMaxAngle, c.typed}})});
    EXPECT_EQ(pgm.Edit(), c.accepted) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(pgm.m_maxAngle, std::stoi(c.typed));
    }
  }
}

TEST_F(IFEffects, CancelledEditorLeavesTheEffect) {
  auto fascam = std::make_unique<CIFCapFASCAM>();
  fascam->m_length = 40;
  m_caps.Add(std::move(fascam));
  m_app.AnswerDialogs({[](DialogController& d) {
    d.SetControlText(CIFFASCAMDialog::kLength, "99");
    d.PressCancel();
  }});
  EXPECT_FALSE(m_caps.EditAttribute("FASCAM"));
  EXPECT_EQ(static_cast<CIFCapFASCAM*>(m_caps.GetAt(0))->m_length, 40);
}

TEST(IFAmmoDialog, MunitionRadioFromBitsAndBack) {
  FakeApp app;
  CIFAmmo round;
  round.m_munitionType = qor::kMunitionIllum;
  app.AnswerDialogs({[](DialogController& d) {
    EXPECT_EQ(d.Caption(), "Indirect Fire Ammunition Data");
    // The button number is the position of the munition's bit: 0x80 is 1 << 7, so illumination
    // shows 7, and choosing 2 gives 1 << 2 = 4, DPICM.
    EXPECT_EQ(d.ControlText(CIFAmmoDataDialog::kMunition), "7");
    d.SetControlText(CIFAmmoDataDialog::kMunition, "2");
    d.PressOK();
  }});
  ASSERT_TRUE(round.Edit(nullptr));
  EXPECT_EQ(round.m_munitionType, qor::kMunitionDPICM);
}

}  // namespace
