// The builder's weapon editor: deep copies, the name rule of Weapon Data and
// the attribute commands with their editors.
#include <gtest/gtest.h>

#include "common/dialogs/entry_dialogs.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/weapon_array.h"
#include "model/equipment/weapon_dialogs.h"
#include "tests/model/equipment/builder_fixtures.h"
#include "tests/model/equipment/equipment_files.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::DialogController;
using qor::testing::FakeApp;
using qor::testing::JustCancel;
using qor::testing::JustOk;
using qor::testing::NamedWeapon;
using qor::testing::Store;
using qor::testing::TypeAndOk;

// A weapon with every attribute kind, the burst with effects of its own.
std::unique_ptr<CWeapon> FullyEquipped() {
  // The order of the attributes matters to the tests, which reach them by index: 0 time of flight,
  // 1 minimum range, 2 ADA, 3 burst radius. Inside the burst, the chemical effect is at 0 and the
  // illumination at 1.
  auto w = NamedWeapon("M284", 40);
  w->m_firingSound = "howitzer.wav";
  w->m_flashGraphic = "flash";
  auto tof = std::make_unique<CWCapTimeOfFlight>();
  tof->m_speed = 800;
  tof->m_red = 200;
  w->m_capabilities.Add(std::move(tof));
  auto minRange = std::make_unique<CWCapMinRange>();
  minRange->m_minRange = 50;
  w->m_capabilities.Add(std::move(minRange));
  auto ada = std::make_unique<CWCapADA>();
  ada->m_fixedWingBonus = 7;
  w->m_capabilities.Add(std::move(ada));
  auto burst = std::make_unique<CWCapBurstRadius>();
  burst->m_blastRadius = 5;
  burst->m_lethality = 0.5f;
  burst->m_munitionType = qor::kMunitionDPICM;
  auto chem = std::make_unique<CIFCapChem>();
  chem->m_duration = 600;
  burst->m_ammoCaps.Add(std::move(chem));
  burst->m_ammoCaps.Add(std::make_unique<CIFCapIllum>());
  w->m_capabilities.Add(std::move(burst));
  return w;
}

TEST(WeaponCopy, DeepCopyStoresTheSameBytesAndSharesNothing) {
  auto original = FullyEquipped();
  CWeapon copy(*original);
  // Equal bytes show that every stored value was copied, but not that the objects are separate;
  // the pointer checks below cover that.
  EXPECT_EQ(Store(copy), Store(*original));
  ASSERT_EQ(copy.m_capabilities.GetSize(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(copy.m_capabilities.GetAt(i), original->m_capabilities.GetAt(i));
    // typeid on the dereferenced pointer gives the actual class, so an attribute copied only as
    // its base class would fail here.
    EXPECT_EQ(typeid(*copy.m_capabilities.GetAt(i)), typeid(*original->m_capabilities.GetAt(i)));
  }
  auto* burst = dynamic_cast<CWCapBurstRadius*>(copy.m_capabilities.GetAt(3));
  ASSERT_NE(burst, nullptr);
  EXPECT_NE(dynamic_cast<CIFCapIllum*>(burst->m_ammoCaps.GetAt(1)), nullptr);
  // Changes the innermost level of the copy, an effect inside an attribute. The original must
  // still say 600, which it would not if only the outer lists had been copied.
  static_cast<CIFCapChem*>(burst->m_ammoCaps.GetAt(0))->m_duration = 1;
  EXPECT_EQ(static_cast<CIFCapChem*>(
                static_cast<CWCapBurstRadius*>(original->m_capabilities.GetAt(3))->m_ammoCaps.GetAt(0))
                ->m_duration,
            600);
}

TEST(WeaponCopy, ListCopyLeavesOutEmptyEntries) {
  CWeaponArray list;
  list.Add(NamedWeapon("A", 3));
  list.Add(nullptr);
  list.Add(NamedWeapon("B", 9));
  list.m_fileName = "guns.wep";
  // Copying closes the gap, so B moves from index 2 to 1. Storing behaves differently and keeps
  // null entries, so an index into the old list may not fit the copy.
  CWeaponArray copy(list);
  EXPECT_EQ(qor::testing::WeaponNames(copy), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(copy.GetSize(), 2);
  EXPECT_EQ(copy.m_fileName, "guns.wep");
}

TEST(WeaponNames, FindIsExactAndRefusesTheEmptyName) {
  CWeaponArray list;
  list.Add(NamedWeapon("M256"));
  list.Add(NamedWeapon("m256"));
  struct Case {
    const char* name;
    int found;
  };
  // There are two negative results: -99 for an empty name and -1 for a name that isn't there. Case
  // and a trailing space both count, so "M256 " is not found.
  for (const Case& c : {Case{"", -99}, Case{"M256", 0}, Case{"m256", 1}, Case{"M256 ", -1}, Case{"X", -1}}) {
    EXPECT_EQ(list.FindWeaponByName(c.name), c.found) << c.name;
  }
}

// The last argument of Edit is the weapon's own index in the list, or -1 for a weapon that isn't
// in it yet. The tests use M256 at 0 and KPV at 1.
class WeaponEdit : public ::testing::Test {
 protected:
  WeaponEdit() {
    m_list.Add(NamedWeapon("M256"));
    m_list.Add(NamedWeapon("KPV"));
  }
  FakeApp m_app;
  CWeaponArray m_list;
};

TEST_F(WeaponEdit, OwnUnchangedNameIsAccepted) {
  // The name field is left alone, so OK confirms M256 while the list already holds that name.
  // Index 0 tells the check that this entry is the weapon itself.
  m_app.AnswerDialogs({TypeAndOk({{CWeaponDataDialog::kRange, "420"}})});
  ASSERT_TRUE(m_list.GetAt(0)->Edit(nullptr, &m_list, 0));
  EXPECT_EQ(m_list.GetAt(0)->m_range, 420);
  EXPECT_FALSE(qor::testing::WasAsked(m_app, "This weapon name has been used."));
}

TEST_F(WeaponEdit, UsedNameIsRefusedAndTheDialogComesBackWithTheValuesEntered) {
  CWeapon fresh;
  // Filled by the second answer while Edit is running and checked afterwards, hence declared
  // outside and captured by reference.
  std::vector<std::string> shownAgain;
  m_app.AnswerDialogs(
      {TypeAndOk({{CWeaponDataDialog::kName, "KPV"}, {CWeaponDataDialog::kRange, "77"}}),
       [&](DialogController& d) {
         // The dialog must come back with what was typed, not with the values of the weapon, so
         // that a refused name doesn't cost the other entries.
         shownAgain = {d.ControlText(CWeaponDataDialog::kName), d.ControlText(CWeaponDataDialog::kRange)};
         d.PressCancel();
       }});
  EXPECT_FALSE(fresh.Edit(nullptr, &m_list, -1));
  EXPECT_EQ(shownAgain, (std::vector<std::string>{"KPV", "77"}));
  ASSERT_FALSE(m_app.messages.empty());
  const FakeApp::Message& refusal = m_app.messages.back();
  EXPECT_EQ(refusal.text, "This weapon name has been used.");
  EXPECT_EQ(refusal.caption, "Name Invalid!");
  EXPECT_EQ(refusal.icon, qor::MsgIcon::Warning);
  // The refused OK must not have written to the weapon: name and range still equal those of a
  // default one.
  EXPECT_EQ(fresh.m_name, CWeapon().m_name);
  EXPECT_EQ(fresh.m_range, CWeapon().m_range);
}

TEST_F(WeaponEdit, NamesAreRefusedOrTakenByTheirExactLetters) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  // "kpv" differs from the listed KPV in case and is accepted. The empty name and the exact M256
  // are refused.
  for (const Case& c : {Case{"kpv", true}, Case{"", false}, Case{"M256", false}, Case{"T-72 gun", true}}) {
    CWeapon fresh;
    // A refused name brings the dialog back: cancelled then.
    m_app.AnswerDialogs({TypeAndOk({{CWeaponDataDialog::kName, c.typed}})});
    // Queued only for refused names. After an accepted one the cancel would remain in the queue
    // and be taken by the next case.
    if (!c.accepted) m_app.AnswerDialogs({JustCancel()});
    EXPECT_EQ(fresh.Edit(nullptr, &m_list, -1), c.accepted) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(fresh.m_name, c.typed);
    }
  }
}

TEST_F(WeaponEdit, FieldChecksKeepTheDialogOpen) {
  // Each refused value leaves the dialog open: the answer then cancels it.
  for (auto [id, text] :
       std::vector<std::pair<int, std::string>>{{CWeaponDataDialog::kPenetration, "101"},
                                                {CWeaponDataDialog::kRoundsToReload, "-2"},
                                                {CWeaponDataDialog::kTimeToReload, "x"},
                                                {CWeaponDataDialog::kName, std::string(33, 'a')}}) {
    m_app.AnswerDialogs({TypeAndOk({{id, text}})});
    EXPECT_FALSE(m_list.GetAt(1)->Edit(nullptr, &m_list, 1)) << text;
  }
  // -1 is accepted where -2 was refused above, so the check must not be tightened to zero or more.
  m_app.AnswerDialogs({TypeAndOk({{CWeaponDataDialog::kRoundsToReload, "-1"}})});
  EXPECT_TRUE(m_list.GetAt(1)->Edit(nullptr, &m_list, 1));
  EXPECT_EQ(m_list.GetAt(1)->m_roundsToReload, -1);
}

TEST_F(WeaponEdit, CancelAfterAttributeChangesLeavesTheAttributesAsTheyWere) {
  auto weapon = FullyEquipped();
  const std::vector<uint8_t> before = Store(*weapon);
  // Answers the question that the Delete button asks. Without an Ok there, the row would stay and
  // the test would prove nothing about Cancel.
  m_app.AnswerMessages({qor::MsgResult::Ok});
  m_app.AnswerDialogs({[](DialogController& d) {
    auto& dlg = static_cast<CWeaponDataDialog&>(d);
    // Selected by its text because the rows don't follow the order of the attributes: they are
    // shown alphabetically, while the weapon holds ADA in third place.
    ASSERT_TRUE(dlg.SelectRowText("ADA"));
    EXPECT_TRUE(dlg.PressButton(CWeaponDataDialog::kDelete));
    EXPECT_EQ(dlg.Rows(),
              (std::vector<std::string>{"Burst Radius", "Discreet Time Of Flight", "Minimum Range"}));
    d.PressCancel();
  }});
  EXPECT_FALSE(weapon->Edit(nullptr, &m_list, -1));
  // The deletion took place in the dialog's own copy of the attributes, so after Cancel the weapon
  // still stores the same bytes.
  EXPECT_EQ(Store(*weapon), before);
}

TEST_F(WeaponEdit, OkReplacesTheAttributesByTheDialogsCopy) {
  auto& weapon = *m_list.GetAt(0);
  m_app.AnswerChoices({1});  // "Minimum Range"
  m_app.AnswerDialogs({[](DialogController& d) {
                         EXPECT_TRUE(d.PressButton(CWeaponDataDialog::kAdd));
                         d.PressOK();
                       },
                       TypeAndOk({{CEnterNumberDialog::kValue, "30"}})});
  // The number entry runs inside the Weapon Data answer: queue order is
  // the order the dialogs open.
  ASSERT_TRUE(weapon.Edit(nullptr, &m_list, 0));
  // OK is what carries the attribute over from the dialog to the weapon, together with the value
  // entered in the inner dialog.
  ASSERT_EQ(weapon.m_capabilities.GetSize(), 1);
  EXPECT_EQ(static_cast<CWCapMinRange*>(weapon.m_capabilities.GetAt(0))->m_minRange, 30);
}

// Works on a bare attribute list without a weapon or its dialog, so the chooser and the attribute
// editors are the only prompts.
class Attributes : public ::testing::Test {
 protected:
  FakeApp m_app;
  CWeaponCapArray m_caps;
};

TEST_F(Attributes, KindsAreOfferedOnceInTableOrder) {
  m_caps.Add(std::make_unique<CWCapADA>());
  // With no choice queued the chooser is cancelled and nothing is added, but the offered names are
  // still recorded. ADA must be missing from them because the list already has one.
  EXPECT_FALSE(m_caps.AddAttribute());
  ASSERT_EQ(m_app.choiceItems.size(), 1u);
  EXPECT_EQ(m_app.choiceItems[0],
            (std::vector<std::string>{"Discreet Time Of Flight", "Minimum Range", "Burst Radius"}));

  auto equipped = FullyEquipped();
  CWeaponCapArray& full = equipped->m_capabilities;
  // With all four kinds present there is nothing to offer. The answer 0 then points at no entry
  // and must not add a second attribute of the first kind.
  m_app.AnswerChoices({0});
  EXPECT_FALSE(full.AddAttribute());
  EXPECT_TRUE(m_app.choiceItems.back().empty());
  EXPECT_EQ(full.GetSize(), 4);
}

TEST_F(Attributes, NameToKindMapping) {
  struct Case {
    const char* name;
    int bit;
  };
  // The lookup compares the full text, so "Discreet" is the spelling that counts: "Discrete" and
  // "ada" give 0. Correcting the spelling in one place only would break the link from name to
  // kind.
  for (const Case& c :
       {Case{"Discreet Time Of Flight", 1}, Case{"Minimum Range", 2}, Case{"ADA", 4}, Case{"Burst Radius", 8},
        Case{"Discrete Time Of Flight", 0}, Case{"ada", 0}, Case{"", 0}}) {
    EXPECT_EQ(m_caps.GetAttributeType(c.name), c.bit) << c.name;
  }
}

TEST_F(Attributes, BurstRadiusConfirmedUntouchedIsHE) {
  // Index 3 is Burst Radius only while the list is empty. Kinds already present drop out of the
  // offer and the later ones move up.
  m_app.AnswerChoices({3});
  m_app.AnswerDialogs({[](DialogController& d) {
    // A new burst radius shows the first radio button, and OK without a change must store that as
    // a real munition value.
    EXPECT_EQ(d.ControlText(CBurstRadiusDialog::kMunition), "0");
    d.PressOK();
  }});
  ASSERT_TRUE(m_caps.AddAttribute());
  EXPECT_EQ(static_cast<CWCapBurstRadius*>(m_caps.GetAt(0))->m_munitionType, qor::kMunitionHE);
}

TEST_F(Attributes, BurstRadiusMunitionBitFromTheRadioAndBack) {
  auto burst = std::make_unique<CWCapBurstRadius>();
  burst->m_munitionType = qor::kMunitionFASCAM;
  m_caps.Add(std::move(burst));
  m_app.AnswerDialogs({[](DialogController& d) {
    // The control holds the index of the radio button, not the munition bit. The two have to be
    // converted both ways: 8 is shown for the stored bit, and the 9 set next must come back as
    // another bit.
    EXPECT_EQ(d.ControlText(CBurstRadiusDialog::kMunition), "8");
    d.SetControlText(CBurstRadiusDialog::kMunition, "9");
    d.PressOK();
  }});
  ASSERT_TRUE(m_caps.EditAttribute("Burst Radius"));
  EXPECT_EQ(static_cast<CWCapBurstRadius*>(m_caps.GetAt(0))->m_munitionType, qor::kMunitionPGM);
}

TEST_F(Attributes, BurstGraphicChooserIsEmptyWithoutADatabase) {
  m_app.AnswerChoices({3});
  m_app.AnswerDialogs({[](DialogController& d) {
    // The single queued choice went to picking the attribute kind, so this chooser is cancelled
    // and the button reports false. The dialog itself goes on and can be confirmed without a
    // graphic.
    EXPECT_FALSE(d.PressButton(CBurstRadiusDialog::kChooseGraphic));
    d.PressOK();
  }});
  ASSERT_TRUE(m_caps.AddAttribute());
  ASSERT_EQ(m_app.choiceItems.size(), 2u);
  // Entry 0 holds the attribute kinds and entry 1 the pieces. With no database set, the chooser
  // still opens, but with nothing in it.
  EXPECT_TRUE(m_app.choiceItems[1].empty());
  EXPECT_EQ(m_app.messages.back().text, "Choose a Piece from the List");
}

TEST_F(Attributes, AdaCancelledOnTheSecondPromptAddsNothing) {
  m_app.AnswerChoices({2});
  // ADA asks for two numbers in turn. The first is confirmed and the second cancelled, which must
  // drop the whole attribute and not leave one with half its values.
  m_app.AnswerDialogs({TypeAndOk({{CEnterNumberDialog::kValue, "5"}}), JustCancel()});
  EXPECT_FALSE(m_caps.AddAttribute());
  EXPECT_EQ(m_caps.GetSize(), 0);
}

TEST_F(Attributes, NewMinimumRangeMustBeEntered) {
  m_app.AnswerChoices({1});
  m_app.AnswerDialogs({[](DialogController& d) {
    auto& entry = static_cast<CEnterNumberDialog&>(d);
    EXPECT_EQ(entry.m_prompt, "Enter the Minimum Range for this weapon in meters/10");
    EXPECT_FALSE(d.PressOK());  // 0 is below the lower limit of 1
    d.SetControlText(CEnterNumberDialog::kValue, "10000");
    d.PressOK();
  }});
  // The refused OK left the dialog open, so the same answer could enter 10000 and confirm it. An
  // attribute is added only after a valid number.
  ASSERT_TRUE(m_caps.AddAttribute());
  EXPECT_EQ(static_cast<CWCapMinRange*>(m_caps.GetAt(0))->m_minRange, 10000);
}

TEST_F(Attributes, DeleteAsksAndCancelKeeps) {
  m_caps.Add(std::make_unique<CWCapADA>());
  // Cancel goes to the first request and keeps ADA. The Ok is meant for the last one, with the
  // request for a missing attribute in between.
  m_app.AnswerMessages({qor::MsgResult::Cancel, qor::MsgResult::Ok});
  EXPECT_FALSE(m_caps.DeleteAttribute("ADA"));
  EXPECT_EQ(m_caps.GetSize(), 1);
  EXPECT_EQ(m_app.messages.back().text, "Are you sure you want to delete this attribute?");
  EXPECT_EQ(m_app.messages.back().caption, "Question");
  // No such attribute is in the list, so the result is false and ADA stays.
  EXPECT_FALSE(m_caps.DeleteAttribute("Burst Radius"));
  EXPECT_TRUE(m_caps.DeleteAttribute("ADA"));
  EXPECT_EQ(m_caps.GetSize(), 0);
}

class TimeOfFlight : public ::testing::Test {
 protected:
  FakeApp m_app;
  CWCapTimeOfFlight m_cap;
};

TEST_F(TimeOfFlight, SpeedAboveItsRangeIsRefused) {
  m_app.AnswerDialogs({[](DialogController& d) {
    // One above the accepted 9999. PressOK returns false and the dialog stays open with the failed
    // control recorded, so the same answer can correct the value and go on.
    d.SetControlText(CTimeOfFlightDialog::kSpeed, "10000");
    EXPECT_FALSE(d.PressOK());
    EXPECT_EQ(d.FailedControl(), CTimeOfFlightDialog::kSpeed);
    d.SetControlText(CTimeOfFlightDialog::kSpeed, "9999");
    d.SetControlText(CTimeOfFlightDialog::kSeeking, "1");
    EXPECT_TRUE(d.PressOK());
  }});
  ASSERT_TRUE(m_cap.Edit());
  EXPECT_EQ(m_cap.m_speed, 9999);
  EXPECT_TRUE(m_cap.m_seeking);
}

TEST_F(TimeOfFlight, ColourChooserCancelledKeepsTheColour) {
  m_cap.m_red = 10;
  m_cap.m_green = 20;
  m_cap.m_blue = 30;
  // The empty answer cancels the first chooser; the second returns a colour with red in the lowest
  // byte: 0x11 red, 0x22 green, 0x33 blue.
  m_app.AnswerColors({std::nullopt, 0x00332211u});
  std::vector<std::string> afterCancel;
  m_app.AnswerDialogs({[&](DialogController& d) {
    EXPECT_FALSE(d.PressButton(CTimeOfFlightDialog::kColors));
    // Read between the two chooser calls, because the second one overwrites the three fields.
    afterCancel = {d.ControlText(CTimeOfFlightDialog::kRed), d.ControlText(CTimeOfFlightDialog::kGreen),
                   d.ControlText(CTimeOfFlightDialog::kBlue)};
    EXPECT_TRUE(d.PressButton(CTimeOfFlightDialog::kColors));
    // 0x33 is 51 in decimal. Reading the bytes the other way round would show 17 here.
    EXPECT_EQ(d.ControlText(CTimeOfFlightDialog::kBlue), "51");
    d.PressOK();
  }});
  ASSERT_TRUE(m_cap.Edit());
  EXPECT_EQ(afterCancel, (std::vector<std::string>{"10", "20", "30"}));
  EXPECT_EQ(m_cap.m_red, 0x11);
  EXPECT_EQ(m_cap.m_green, 0x22);
  EXPECT_EQ(m_cap.m_blue, 0x33);
}

TEST(MunitionRadio, BitsAndIndexes) {
  struct Case {
    int bit;
    int index;
  };
  // Only a single bit among the lowest ten has an index of its own, such as 512 with 9. No bit
  // (0), two bits (3) and a bit beyond the last button (1024) all fall back to index 0.
  for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{512, 9}, Case{0, 0}, Case{3, 0}, Case{1024, 0}}) {
    EXPECT_EQ(qor::MunitionIndexOf(c.bit), c.index) << c.bit;
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(qor::MunitionBitOf(i), 1 << i);
  // Indexes outside 0 to 9 give no bit at all. The way back is not exact either: a stored 0 is
  // shown as index 0, which turns into bit 1 on confirming.
  EXPECT_EQ(qor::MunitionBitOf(-1), 0);
  EXPECT_EQ(qor::MunitionBitOf(10), 0);
}

}  // namespace

namespace {

// The choosers of Weapon Data and Burst Radius over a loaded database.
class WeaponChoosers : public ::testing::Test {
 protected:
  // Sets up one single piece and one piece list with two frames, as the two choosers draw on
  // different kinds. The pieces go through a file in the data folder because the database loads
  // them by name.
  WeaponChoosers() : m_data(m_app.UseTempBase() / "Data") {
    CPieceArray pieces;
    auto flash = std::make_unique<CPiece>();
    flash->SetPieceName("muzzle flash");
    pieces.Add(std::move(flash));
    auto bursts = std::make_unique<CPieceList>();
    bursts->SetPieceName("bursts");
    bursts->CellNames() = {"burst small", "burst large"};
    pieces.Add(std::move(bursts));
    qor::testing::WriteFile(m_data / "pieces.pca", pieces);
    // EXPECT rather than ASSERT, since a fatal assertion returns from the function with a value
    // and so can't be used in a constructor.
    EXPECT_TRUE(m_database.LoadPieceList("pieces.pca"));
    // CWCapBurstRadius::Edit takes no database argument, so its dialog depends on the one set on
    // the application.
    m_app.database = &m_database;
    auto sounds = std::make_unique<CSoundManager>();
    // Each array gets one sound with a different name, so a chooser that reads the wrong array is
    // noticed.
    sounds->GetWeaponSounds().Add(std::make_unique<CSound>("gun.wav"));
    sounds->GetArtillerySounds().Add(std::make_unique<CSound>("boom.wav"));
    qor::SetSoundManager(std::move(sounds));
  }
  FakeApp m_app;
  std::filesystem::path m_data;
  CQorDatabase m_database;
};

TEST_F(WeaponChoosers, FlashGraphicFromSinglePiecesAndSoundFromTheWeaponList) {
  CWeapon weapon;
  // The first 0 answers the flash chooser and the second the sound chooser, in the order in which
  // the buttons are pressed below.
  m_app.AnswerChoices({0, 0});
  m_app.AnswerDialogs({[](DialogController& d) {
    auto& dlg = static_cast<CWeaponDataDialog&>(d);
    // Only the single piece is offered for a flash; neither the piece list nor its frames may
    // appear.
    EXPECT_EQ(dlg.PieceNames(), std::vector<std::string>{"muzzle flash"});
    EXPECT_TRUE(d.PressButton(CWeaponDataDialog::kChooseFlash));
    EXPECT_TRUE(d.PressButton(CWeaponDataDialog::kChangeSound));
    EXPECT_EQ(d.ControlText(CWeaponDataDialog::kFiringSound), "gun.wav");
    d.PressOK();
  }});
  // Without a list there are no names to compare with, so the default name passes on OK.
  ASSERT_TRUE(weapon.Edit(&m_database, nullptr, -1));
  EXPECT_EQ(weapon.m_flashGraphic, "muzzle flash");
  EXPECT_EQ(weapon.m_firingSound, "gun.wav");
  EXPECT_TRUE(qor::testing::WasAsked(m_app, "Choose a sound from the Weapon Sound Array"));
}

TEST_F(WeaponChoosers, BurstGraphicFromTheFramesOfPieceListsAndImpactSoundFromArtillery) {
  CWCapBurstRadius burst;
  // Index 1 picks the second frame and index 0 the only artillery sound. Choosing the second entry
  // shows that the index is really used.
  m_app.AnswerChoices({1, 0});
  m_app.AnswerDialogs({[](DialogController& d) {
    // The frames of the piece list are offered by their own names. Neither "bursts", the name of
    // the list, nor the single piece is among them.
    EXPECT_EQ(static_cast<CBurstRadiusDialog&>(d).PieceNames(),
              (std::vector<std::string>{"burst small", "burst large"}));
    EXPECT_TRUE(d.PressButton(CBurstRadiusDialog::kChooseGraphic));
    EXPECT_TRUE(d.PressButton(CBurstRadiusDialog::kChooseSound));
    d.PressOK();
  }});
  ASSERT_TRUE(burst.Edit());
  EXPECT_EQ(burst.m_burstGraphic, "burst large");
  EXPECT_EQ(burst.m_impactSound, "boom.wav");
}

}  // namespace
