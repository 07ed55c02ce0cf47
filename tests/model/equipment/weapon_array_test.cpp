/*
 * Pins down the bytes in which a weapon list is stored and how a list behaves when it is read
 * back, from memory or from a file. The in-memory tests store objects, compare the bytes and load
 * them into fresh objects. The byte list of one default weapon serves as the common reference: it
 * is the expected output, the content of good files, and the base from which many of the damaged
 * lists are made by cutting or changing bytes. The file tests write such bytes into a temporary
 * data folder and call LoadFile, which either replaces the whole list or leaves it untouched. A
 * change to the stored format therefore shows up in the exact byte tests first and also shifts the
 * offsets used for the damage.
 */
#include "model/equipment/weapon_array.h"

#include <gtest/gtest.h>

#include "common/testing/fake_app.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::testing::Bytes;
using qor::testing::FakeApp;
using qor::testing::Load;
using qor::testing::Store;

// Sets only the name and the penetration; everything else keeps the default of CWeapon.
std::unique_ptr<CWeapon> MakeWeapon(const std::string& name, int penetration) {
  auto w = std::make_unique<CWeapon>();
  w->m_name = name;
  w->m_penetration = penetration;
  return w;
}

// The one weapon of every default value, as the list writes it.
const std::vector<uint8_t> kDefaultList = Bytes({0x01,
                                                 0x00,
                                                 0xFF,
                                                 0xFF,
                                                 0x01,
                                                 0x00,
                                                 0x07,
                                                 0x00,
                                                 "CWeapon",
                                                 0xC8,
                                                 0x00,
                                                 0x01,
                                                 0x00,
                                                 0x0A,
                                                 0x00,
                                                 0x01,
                                                 0x00,
                                                 0x11,
                                                 "120mm smooth bore",
                                                 0x0B,
                                                 0x00,
                                                 0x05,
                                                 0x00,
                                                 0x01,
                                                 0x00,
                                                 0x00,
                                                 0x00,
                                                 0x00,
                                                 0x00,
                                                 0x05,
                                                 "*.wep",
                                                 0x01,
                                                 0x00});

TEST(WeaponList, DefaultWeaponWritesExactBytes) {
  CWeaponArray list;
  // The expected bytes depend on the constructor defaults of CWeapon as much as on the storing
  // code, so changing a default breaks this test and the offsets used in DamagedLists too.
  list.Add(std::make_unique<CWeapon>());
  EXPECT_EQ(Store(list), kDefaultList);
}

TEST(WeaponList, EmptyListStoresLargestPenetrationZero) {
  CWeaponArray list;
  list.m_largestPenetration = 42;  // stale: recomputed on storing
  // The ten bytes are a count of 0, the length 5 with the five characters of the name, and a
  // largest penetration of 0. The stale 42 must not reach them.
  EXPECT_EQ(Store(list), Bytes({0x00, 0x00, 0x05, "*.wep", 0x00, 0x00}));
}

TEST(WeaponList, RoundTripKeepsEveryFieldAndAttribute) {
  CWeaponArray list;
  auto w = MakeWeapon("M256", 700);
  // The numeric fields of the weapon all get different values, so two fields swapped between
  // storing and loading can't cancel out unnoticed.
  w->m_range = 350;
  w->m_timeToFire = 7;
  w->m_roundsPerFire = 2;
  w->m_magnification = 10;
  w->m_timeToReload = 6;
  w->m_roundsToReload = 3;
  w->m_firingSound = "tank.wav";
  w->m_flashGraphic = "flash";
  auto tof = std::make_unique<CWCapTimeOfFlight>();
  tof->m_speed = 300;
  tof->m_seeking = true;
  tof->m_roundLength = 2;
  tof->m_red = 255;
  tof->m_green = 128;
  tof->m_blue = 7;
  w->m_capabilities.Add(std::move(tof));
  auto minRange = std::make_unique<CWCapMinRange>();
  minRange->m_minRange = 5;
  w->m_capabilities.Add(std::move(minRange));
  auto ada = std::make_unique<CWCapADA>();
  ada->m_rotaryWingBonus = 10;
  // A negative bonus checks that the stored two-byte value is read back with its sign.
  ada->m_fixedWingBonus = -20;
  w->m_capabilities.Add(std::move(ada));
  auto burst = std::make_unique<CWCapBurstRadius>();
  burst->m_impactSound = "boom.wav";
  burst->m_burstGraphic = "burst";
  burst->m_blastRadius = 4;
  burst->m_lethality = 0.75f;
  burst->m_munitionType = 0x4;
  auto smoke = std::make_unique<CIFCapSmoke>();
  smoke->m_radius = 12.5f;
  // The smoke effect sits in a list inside the burst radius, which is itself in the list of the
  // weapon, so the round trip covers nested object lists.
  burst->m_ammoCaps.Add(std::move(smoke));
  w->m_capabilities.Add(std::move(burst));
  list.Add(std::move(w));
  list.Add(MakeWeapon("7.62mm", 30));
  list.Add(nullptr);  // a null element survives as null

  std::vector<uint8_t> bytes = Store(list);
  CWeaponArray back;
  Load(back, bytes);
  ASSERT_EQ(back.GetSize(), 3);
  // The maximum is taken over 700 and 30, and the null element has to be passed over.
  EXPECT_EQ(back.m_largestPenetration, 700);
  const CWeapon& r = *back[0];
  EXPECT_EQ(r.m_name, "M256");
  EXPECT_EQ(r.m_range, 350);
  EXPECT_EQ(r.m_timeToFire, 7);
  EXPECT_EQ(r.m_roundsPerFire, 2);
  EXPECT_EQ(r.m_magnification, 10);
  EXPECT_EQ(r.m_timeToReload, 6);
  EXPECT_EQ(r.m_roundsToReload, 3);
  EXPECT_EQ(r.m_firingSound, "tank.wav");
  EXPECT_EQ(r.m_flashGraphic, "flash");
  ASSERT_EQ(r.m_capabilities.GetSize(), 4);
  // Time of flight, minimum range, ADA and burst radius give the bits 1, 2, 4 and 8, which
  // together make 0xF.
  EXPECT_EQ(r.m_capabilities.GetTypeBits(), 0xF);
  EXPECT_TRUE(r.HasBurstRadius());
  EXPECT_FALSE(back[1]->HasBurstRadius());
  // The cast succeeds only if loading created the right class at this position, so it checks the
  // order of the attributes as well as their kinds.
  auto* t = dynamic_cast<CWCapTimeOfFlight*>(r.m_capabilities[0]);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::tie(t->m_speed, t->m_seeking, t->m_roundLength, t->m_red, t->m_green, t->m_blue),
            std::make_tuple(300, true, 2, 255, 128, 7));
  auto* a = dynamic_cast<CWCapADA*>(r.m_capabilities[2]);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_fixedWingBonus, -20);
  auto* b = dynamic_cast<CWCapBurstRadius*>(r.m_capabilities[3]);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_impactSound, "boom.wav");
  EXPECT_EQ(b->m_burstGraphic, "burst");
  EXPECT_EQ(b->m_blastRadius, 4);
  EXPECT_FLOAT_EQ(b->m_lethality, 0.75f);
  EXPECT_EQ(b->m_munitionType, 0x4);
  ASSERT_EQ(b->m_ammoCaps.GetSize(), 1);
  EXPECT_FLOAT_EQ(static_cast<CIFCapSmoke*>(b->m_ammoCaps[0])->m_radius, 12.5f);
  EXPECT_EQ(back[2], nullptr);
  // And it writes the same bytes again.
  EXPECT_EQ(Store(back), bytes);
}

TEST(WeaponCapabilities, RecordsHaveTheirStoredLayout) {
  CWCapTimeOfFlight tof;
  // 0x102 has two different bytes, so the expected 02 01 proves that the low byte comes first.
  tof.m_speed = 0x102;
  tof.m_seeking = true;
  tof.m_roundLength = 3;
  tof.m_red = 4;
  tof.m_green = 5;
  tof.m_blue = 6;
  // The stored order is not the order of the assignments above: the seeking flag comes last, after
  // the speed, the round length and the three colours.
  EXPECT_EQ(Store(tof), Bytes({0x02, 0x01, 3, 0, 4, 0, 5, 0, 6, 0, 1, 0}));

  CWCapBurstRadius burst;
  burst.m_impactSound = "i";
  burst.m_burstGraphic = "g";
  // -2 is stored in two's complement as FE FF, low byte first.
  burst.m_blastRadius = -2;
  burst.m_lethality = 1.0f;
  burst.m_munitionType = 0x200;
  EXPECT_EQ(Store(burst), Bytes({0, 0, 1, "i", 1, "g", 0xFE, 0xFF, 0, 0, 0x80, 0x3F, 0x00, 0x02}));
}

TEST(WeaponCapabilities, SeekingValueTwoReadsTrueAndIsWrittenBackAsOne) {
  std::vector<uint8_t> stored = Bytes({1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0});
  CWCapTimeOfFlight tof;
  Load(tof, stored);
  EXPECT_TRUE(tof.m_seeking);
  // Five two-byte fields come before the flag, so its low byte is at offset 10. The expected bytes
  // change from 2 to 1 there and nowhere else, since the flag is held as a bool.
  stored[10] = 1;
  EXPECT_EQ(Store(tof), stored);
}

TEST(WeaponCapabilities, KindsAnswerTheirBitsAndNames) {
  CWeaponCapArray caps;
  EXPECT_EQ(caps.GetKindNames(),
            (std::vector<std::string>{"Discreet Time Of Flight", "Minimum Range", "ADA", "Burst Radius"}));
  caps.Add(std::make_unique<CWCapTimeOfFlight>());
  caps.Add(std::make_unique<CWCapMinRange>());
  caps.Add(std::make_unique<CWCapADA>());
  caps.Add(std::make_unique<CWCapBurstRadius>());
  std::vector<std::string> names;
  for (const auto& c : caps) names.push_back(c->GetName());
  EXPECT_EQ(names, caps.GetKindNames());
  // The position of a kind in the name table is also its bit number, giving 1, 2, 4 and 8.
  // Reordering the table or the bits alone would break this link.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(caps[i]->GetTypeBit(), 1 << i);
  // The base class answers neutrally, with no bit and no name, so it can't be mistaken for one of
  // the four kinds.
  CWeaponCapability base;
  EXPECT_EQ(base.GetTypeBit(), 0);
  EXPECT_EQ(base.GetName(), "");
  std::string report = "x";
  // None of the four attributes as built here has something to report: the result is false and the
  // text passed in stays exactly as it was.
  EXPECT_FALSE(caps.ValidatePieces(report, nullptr));
  EXPECT_EQ(report, "x");
}

// Up to ten characters are kept whole. From eleven on, the label is the first eight plus three
// dots, so a cut label has eleven characters, one more than the longest uncut one.
TEST(WeaponList, RangeLabelIsCutPastTenCharacters) {
  struct Case {
    const char* name;
    const char* label;
  } cases[] = {
      {"", ""},
      {"1234567890", "1234567890"},
      {"12345678901", "12345678..."},
      {"120mm smooth bore", "120mm sm..."},
  };
  for (const Case& c : cases) {
    CWeapon w;
    w.m_name = c.name;
    EXPECT_EQ(w.GetRangeLabel(), c.label) << c.name;
  }
}

// Damaged lists: each is reported and leaves the list as it was.
struct Damaged {
  // Printed when an expectation fails, as many cases run through the same loop.
  const char* what;
  std::vector<uint8_t> bytes;
};

// Builds the bad inputs one by one, mostly from good bytes with a single thing wrong, so that each
// case reaches a different check of the loader.
std::vector<Damaged> DamagedLists() {
  std::vector<Damaged> cases;
  // The reference has 59 bytes. The cuts hit, among others, the count (1), the class name (14) and
  // the weapon name (40, one character short). The last two fall right after the length byte of
  // the file name (52) and inside the closing two-byte value (58).
  for (size_t cut : {size_t{0}, size_t{1}, size_t{3}, size_t{8}, size_t{14}, size_t{20}, size_t{30},
                     size_t{40}, kDefaultList.size() - 7, kDefaultList.size() - 1}) {
    cases.push_back({"truncated", std::vector<uint8_t>(kDefaultList.begin(), kDefaultList.begin() + cut)});
  }
  auto bad = kDefaultList;
  // The class name begins at offset 8, and its fourth letter is replaced. Its length stays 7, so
  // only the name lookup can fail.
  bad[8 + 3] = 'X';  // "CWeXpon"
  cases.push_back({"unknown class", bad});
  bad = kDefaultList;
  bad[4] = 2;  // schema 2
  cases.push_back({"wrong schema", bad});
  bad = kDefaultList;
  bad[0] = 0x10;  // sixteen weapons in the bytes of one
  cases.push_back({"count beyond the bytes", bad});
  cases.push_back({"a class that is no weapon",
                   Bytes({1, 0, 0xFF, 0xFF, 1, 0, 13, 0, "CWCapMinRange", 5, 0, 5, "*.wep", 1, 0})});
  // The element refers to object 5, although no object has been read before it.
  cases.push_back({"dangling reference", Bytes({1, 0, 0x05, 0x00, 0, 0, 0})});
  // A second element that refers back to the first weapon.
  std::vector<uint8_t> twice(kDefaultList.begin(), kDefaultList.end() - 8);
  twice[0] = 2;
  // 02 00 refers to object 2, because the class took number 1 and the weapon number 2. The 05 puts
  // back the length byte of the file name. The list owns its weapons through unique pointers, so
  // one weapon can't stand at two places.
  for (int b : {0x02, 0x00, 0x05}) twice.push_back(static_cast<uint8_t>(b));
  twice.insert(twice.end(), kDefaultList.end() - 7, kDefaultList.end());
  cases.push_back({"an object referenced twice", twice});
  // After a count of 0, the 0xFF says that a two-byte length follows: 00 10 is 0x1000, or 4096
  // characters, of which only two are there.
  cases.push_back({"string beyond the end", Bytes({0, 0, 0xFF, 0x00, 0x10, 'a', 'b'})});
  // A weapon whose attribute list holds a weapon.
  std::vector<uint8_t> nested = kDefaultList;
  // The ten bytes are the attribute count (2), the file name with its length (6) and the largest
  // penetration (2).
  nested.erase(nested.end() - 10, nested.end());  // drop the empty attribute count onwards
  // One attribute follows, whose tag 0x8001 means a new object of class number 1, already named
  // earlier in the data. That class is CWeapon.
  std::vector<uint8_t> tail = Bytes({1, 0, 0x01, 0x80});
  nested.insert(nested.end(), tail.begin(), tail.end());
  cases.push_back({"a weapon where an attribute belongs", nested});
  // A burst radius whose effect names a class nobody bears.
  CWeaponArray withEffect;
  auto weapon = std::make_unique<CWeapon>();
  auto burst = std::make_unique<CWCapBurstRadius>();
  burst->m_ammoCaps.Add(std::make_unique<CIFCapSmoke>());
  weapon->m_capabilities.Add(std::move(burst));
  withEffect.Add(std::move(weapon));
  std::vector<uint8_t> effect = Store(withEffect);
  std::string text(effect.begin(), effect.end());
  // Offset 10 is the last letter of the eleven, so the name becomes "CIFCapSmokX" with its length
  // unchanged, and the records around it still line up.
  effect[text.find("CIFCapSmoke") + 10] = 'X';
  cases.push_back({"an unknown effect class inside a burst radius", effect});
  // A weapon with every attribute kind, cut inside each record.
  CWeaponArray allKinds;
  auto full = std::make_unique<CWeapon>();
  full->m_capabilities.Add(std::make_unique<CWCapTimeOfFlight>());
  full->m_capabilities.Add(std::make_unique<CWCapMinRange>());
  full->m_capabilities.Add(std::make_unique<CWCapADA>());
  auto burstCap = std::make_unique<CWCapBurstRadius>();
  burstCap->m_ammoCaps.Add(std::make_unique<CIFCapFASCAM>());
  full->m_capabilities.Add(std::move(burstCap));
  allKinds.Add(std::move(full));
  std::vector<uint8_t> kinds = Store(allKinds);
  // The condition leaves at least two bytes missing at every cut, so the complete list never ends
  // up among the damaged ones.
  for (size_t cut = 36; cut + 1 < kinds.size(); cut += 5) {
    cases.push_back(
        {"truncated inside an attribute", std::vector<uint8_t>(kinds.begin(), kinds.begin() + cut)});
  }
  return cases;
}

class WeaponListFile : public ::testing::Test {
 protected:
  // The temporary base has to be in place before Write or LoadFile asks for the data folder.
  void SetUp() override { app.UseTempBase(); }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    qor::testing::WriteBytes(app.GetFolders().Data() / name, bytes);
  }
  FakeApp app;
};

TEST_F(WeaponListFile, LoadsAndTakesTheNameThatOpened) {
  Write("Tanks.WEP", kDefaultList);
  CWeaponArray list;
  ASSERT_TRUE(list.LoadFile("tanks.wep"));  // files made on Windows come in any case
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0]->m_name, "120mm smooth bore");
  // The list takes the spelling it was asked for, neither the "Tanks.WEP" on the disk nor the
  // "*.wep" stored inside the file.
  EXPECT_EQ(list.m_fileName, "tanks.wep");
  EXPECT_TRUE(app.fileDialogs.empty());
  EXPECT_EQ(app.GetFolders().Current(), app.GetFolders().Data());
}

TEST_F(WeaponListFile, MissingFileAsksAndCancelGivesUp) {
  CWeaponArray list;
  list.Add(MakeWeapon("kept", 3));
  // No dialog answer is queued, so the dialog is cancelled. The weapon added before must still be
  // there afterwards.
  EXPECT_FALSE(list.LoadFile("missing.wep"));
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_TRUE(app.fileDialogs[0].open);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "wep");
  EXPECT_EQ(app.fileDialogs[0].initialName, "*.wep");
  EXPECT_EQ(list.GetSize(), 1);
}

TEST_F(WeaponListFile, ChosenFileIsLookedForInTheDataFolder) {
  Write("other.wep", kDefaultList);
  std::string outside = (app.GetFolders().Base() / "Savegame" / "nowhere.wep").string();
  std::string inside = (app.GetFolders().Data() / "other.wep").string();
  // Two dialogs are needed: the first opens because "../escape.wep" isn't loaded, the second
  // because "nowhere.wep" isn't found in the data folder. The name finally kept is the bare file
  // name without its folder.
  app.AnswerFileDialogs({outside, inside});
  CWeaponArray list;
  ASSERT_TRUE(list.LoadFile("../escape.wep"));  // never leaves the data folder
  EXPECT_EQ(app.fileDialogs.size(), 2u);
  EXPECT_EQ(list.m_fileName, "other.wep");
  EXPECT_EQ(list.GetSize(), 1);
}

TEST_F(WeaponListFile, CancelAfterAChoiceGivesUpToo) {
  // The first choice can't be found and asks again; the empty answer then ends the loop instead of
  // asking a third time.
  app.AnswerFileDialogs({std::string("/nowhere/x.wep"), std::nullopt});
  CWeaponArray list;
  EXPECT_FALSE(list.LoadFile("missing.wep"));
  EXPECT_EQ(app.fileDialogs.size(), 2u);
}

TEST_F(WeaponListFile, BuilderStartsTheDialogInTheDataFolder) {
  // In the builder the dialog starts with the full path of the data folder plus the pattern, where
  // otherwise it gets the bare "*.wep". The flag has to be set before LoadFile builds that name.
  app.State().builder = true;
  CWeaponArray list;
  EXPECT_FALSE(list.LoadFile(""));
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_EQ(app.fileDialogs[0].initialName, (app.GetFolders().Data() / "*.wep").string());
}

TEST_F(WeaponListFile, DamagedListsFailCleanlyAndKeepTheList) {
  for (const Damaged& c : DamagedLists()) {
    Write("bad.wep", c.bytes);
    // A new list for every case, so damage done by one case can't hide or cause a failure in the
    // next.
    CWeaponArray list;
    list.Add(MakeWeapon("kept", 3));
    list.m_fileName = "kept.wep";
    // Emptied per case, because the check below counts exactly one message for each load.
    app.messages.clear();
    EXPECT_FALSE(list.LoadFile("bad.wep")) << c.what;
    EXPECT_EQ(app.messages.size(), 1u) << c.what;  // the user is told, once
    // Stops the test before list[0] is read if a failed load has emptied the list.
    ASSERT_EQ(list.GetSize(), 1) << c.what;
    EXPECT_EQ(list[0]->m_name, "kept");
    EXPECT_EQ(list.m_fileName, "kept.wep");
  }
}

}  // namespace
