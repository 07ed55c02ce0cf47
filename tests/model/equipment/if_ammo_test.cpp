/*
 * Checks indirect-fire rounds and their effects as data: the names and ids they answer with, and
 * the bytes they store and load. A round owns a list of effects, written ahead of its own fields
 * and tagged by class, so that loading can rebuild the right type. Store and Load carry records to
 * and from byte vectors, and a damaged or foreign record ends in ArchiveError.
 */
#include "model/equipment/if_ammo.h"

#include <gtest/gtest.h>

#include "model/equipment/if_ammo_array.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::testing::Bytes;
using qor::testing::Load;
using qor::testing::Store;

TEST(IFAmmo, MunitionTexts) {
  // A text exists for one bit at a time from 0x1 to 0x200. A mixture such as 0x3, a bit beyond the
  // range and -1, which has all its bits set, give an empty text.
  struct Case {
    int bits;
    const char* text;
  } cases[] = {{0x1, "HE"},       {0x2, "HERAP"},  {0x4, "DPICM"},
               {0x8, "BBDPICM"},  {0x10, "Smoke"}, {0x20, "Chemical"},
               {0x40, "Nuclear"}, {0x80, "Illum"}, {0x100, "FASCAM"},
               {0x200, "PGM"},    {0, ""},         {0x3, ""},
               {0x400, ""},       {-1, ""}};
  for (const Case& c : cases) {
    CIFAmmo ammo;
    ammo.m_munitionType = c.bits;
    EXPECT_EQ(ammo.GetMunitionText(), c.text) << c.bits;
  }
}

TEST(IFAmmo, DisplayNameAndPGMFootprint) {
  CIFAmmo ammo;
  ammo.m_name = "M795";
  ammo.m_caliberName = "155mm";
  EXPECT_EQ(ammo.GetDisplayName(), "M795 (155mm)");
  // The 7 shows that a failed query overwrites the argument with -99 instead of leaving it.
  int footprint = 7;
  EXPECT_FALSE(ammo.GetPGMFootprint(footprint));
  EXPECT_EQ(footprint, -99);

  ammo.m_capabilities.Add(std::make_unique<CIFCapSmoke>());
  // The search has to step over a null entry and an effect of another kind before it meets the
  // first PGM.
  ammo.m_capabilities.Add(nullptr);
  auto pgm = std::make_unique<CIFCapPGM>();
  pgm->m_footprint = 3;
  ammo.m_capabilities.Add(std::move(pgm));
  auto second = std::make_unique<CIFCapPGM>();
  second->m_footprint = 9;
  ammo.m_capabilities.Add(std::move(second));
  EXPECT_TRUE(ammo.GetPGMFootprint(footprint));
  EXPECT_EQ(footprint, 3);  // the first one
}

TEST(IFAmmo, EffectKindsAnswerTheirIdsNamesAndFlag) {
  CIFAmmoCapArray caps;
  EXPECT_EQ(caps.GetKindNames(),
            (std::vector<std::string>{"Smoke", "FASCAM", "Illum", "Chem", "Precision Guided Munition"}));
  caps.Add(std::make_unique<CIFCapSmoke>());
  caps.Add(std::make_unique<CIFCapFASCAM>());
  caps.Add(std::make_unique<CIFCapIllum>());
  caps.Add(std::make_unique<CIFCapChem>());
  caps.Add(std::make_unique<CIFCapPGM>());
  // Ids are successive bits in the order of GetKindNames: 1, 2, 4, 8, 16.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(caps[i]->GetTypeId(), 1 << i);
    EXPECT_EQ(caps[i]->GetName(), caps.GetKindNames()[static_cast<size_t>(i)]);
    EXPECT_EQ(caps[i]->GetFlag(), 1);
    EXPECT_EQ(caps.FindByType(1 << i), caps[i]);  // illumination is no smoke for the look-up
  }
  EXPECT_EQ(caps.FindByType(32), nullptr);
  CIFAmmoCapability base;
  EXPECT_EQ(base.GetTypeId(), 0);
  EXPECT_EQ(base.GetFlag(), 1);
}

TEST(IFAmmo, RecordsHaveTheirStoredLayout) {
  CIFCapFASCAM fascam;
  fascam.m_length = 1;
  fascam.m_width = 2;
  fascam.m_density = 3;
  fascam.m_limitedDuration = true;
  fascam.m_duration = 4;
  // Five little-endian 16-bit values in the order density, duration, length, width, limited flag,
  // which differs from the order set above.
  EXPECT_EQ(Store(fascam), Bytes({3, 0, 4, 0, 1, 0, 2, 0, 1, 0}));

  CIFCapIllum illum;
  illum.m_radius = 2.0f;
  illum.m_duration = -1;
  illum.m_percentIR = 50;
  // The radius is a 4-byte float, 2.0f being 0x40000000 with its low byte first; duration and
  // percentage take two bytes each, so -1 is FF FF.
  EXPECT_EQ(Store(illum), Bytes({0, 0, 0, 0x40, 0xFF, 0xFF, 50, 0}));

  CIFAmmo ammo;
  ammo.m_name = "n";
  ammo.m_caliberName = "c";
  ammo.m_impactSound = "s";
  ammo.m_burstGraphic = "g";
  ammo.m_range = 1000;
  ammo.m_blastRadius = 5;
  ammo.m_lethality = 0.5f;
  ammo.m_munitionType = 0x100;
  auto chem = std::make_unique<CIFCapChem>();
  chem->m_radius = 1;
  chem->m_density = 2;
  chem->m_duration = 3;
  ammo.m_capabilities.Add(std::move(chem));
  // The effects come first: a count of 1, the new-class tag FF FF, schema 1, the name length 10
  // and the name, then the chem's radius, density and duration. Four strings with a length byte
  // follow, then the range 1000 as E8 03, the blast radius 5, 0.5f as 0x3F000000 and the munition
  // type 0x100.
  EXPECT_EQ(Store(ammo), Bytes({1, 0, 0xFF, 0xFF, 1,   0, 10,  0, "CIFCapChem", 1,    0,    2, 0, 3,
                                0, 1, "n",  1,    "c", 1, "s", 1, "g",          0xE8, 0x03, 5, 0, 0,
                                0, 0, 0x3F, 0,    1}));
}

TEST(IFAmmo, LimitedDurationFiveReadsTrueAndIsWrittenBackAsOne) {
  // The flag is the fifth value, at offset 8. Loading takes the 5 as true and storing writes 1, so
  // the original number does not survive a round trip.
  std::vector<uint8_t> stored = Bytes({0, 0, 0, 0, 0, 0, 0, 0, 5, 0});
  CIFCapFASCAM fascam;
  Load(fascam, stored);
  EXPECT_TRUE(fascam.m_limitedDuration);
  stored[8] = 1;
  EXPECT_EQ(Store(fascam), stored);
}

TEST(IFAmmo, ListRoundTripsEveryKind) {
  CIFAmmoArray list;
  auto ammo = std::make_unique<CIFAmmo>();
  ammo->m_name = "HE";
  ammo->m_range = -5;
  ammo->m_lethality = 1.5f;
  auto smoke = std::make_unique<CIFCapSmoke>();
  smoke->m_radius = 3.25f;
  smoke->m_duration = 600;
  smoke->m_percentIR = 80;
  ammo->m_capabilities.Add(std::move(smoke));
  auto fascam = std::make_unique<CIFCapFASCAM>();
  fascam->m_length = 40;
  fascam->m_width = 10;
  fascam->m_density = 100;
  fascam->m_duration = 14400;
  ammo->m_capabilities.Add(std::move(fascam));
  ammo->m_capabilities.Add(std::make_unique<CIFCapIllum>());
  ammo->m_capabilities.Add(std::make_unique<CIFCapChem>());
  auto pgm = std::make_unique<CIFCapPGM>();
  pgm->m_maxAngle = -1;
  ammo->m_capabilities.Add(std::move(pgm));
  list.Add(std::move(ammo));
  list.Add(std::make_unique<CIFAmmo>());

  std::vector<uint8_t> bytes = Store(list);
  CIFAmmoArray back;
  Load(back, bytes);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[0]->m_range, -5);
  EXPECT_FLOAT_EQ(back[0]->m_lethality, 1.5f);
  ASSERT_EQ(back[0]->m_capabilities.GetSize(), 5);
  auto* s = dynamic_cast<CIFCapSmoke*>(back[0]->m_capabilities[0]);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::make_tuple(s->m_radius, s->m_duration, s->m_percentIR), std::make_tuple(3.25f, 600, 80));
  auto* f = dynamic_cast<CIFCapFASCAM*>(back[0]->m_capabilities[1]);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::make_tuple(f->m_length, f->m_width, f->m_density, f->m_duration),
            std::make_tuple(40, 10, 100, 14400));
  EXPECT_EQ(back[0]->m_capabilities[2]->GetTypeId(), 4);
  EXPECT_EQ(static_cast<CIFCapPGM*>(back[0]->m_capabilities[4])->m_maxAngle, -1);
  EXPECT_EQ(Store(back), bytes);
}

TEST(IFAmmo, DamagedEffectRecordsFailCleanly) {
  CIFAmmoArray list;
  auto ammo = std::make_unique<CIFAmmo>();
  ammo->m_capabilities.Add(std::make_unique<CIFCapPGM>());
  list.Add(std::move(ammo));
  const std::vector<uint8_t> good = Store(list);
  std::string text(good.begin(), good.end());
  // The name is the anchor for the damage below: its length takes the two bytes before it and the
  // schema the two before that, hence pgm - 4. Index 8 is the final M of CIFCapPGM.
  size_t pgm = text.find("CIFCapPGM");

  // The hand-written case with a round among the effects ends in tag 0x8001, which points back to
  // class 1 of the stream, CIFAmmo itself.
  std::vector<std::vector<uint8_t>> cases;
  // The cut stays below the full size, so each of these cases lacks at least one byte.
  for (size_t cut = 1; cut < good.size(); cut += 3) cases.emplace_back(good.begin(), good.begin() + cut);
  auto bad = good;
  bad[pgm + 8] = 'X';  // unknown effect class
  cases.push_back(bad);
  bad = good;
  bad[pgm - 4] = 3;  // effect schema 3
  cases.push_back(bad);
  // A round where an effect belongs.
  cases.push_back(Bytes({1, 0, 0xFF, 0xFF, 1, 0, 7, 0, "CIFAmmo", 1, 0, 0x01, 0x80}));
  // A weapon attribute among the effects.
  cases.push_back(
      Bytes({1, 0, 0xFF, 0xFF, 1, 0, 7, 0, "CIFAmmo", 1, 0, 0xFF, 0xFF, 1, 0, 13, 0, "CWCapMinRange", 0, 0,
             0, 0, 0,    0,    0, 0, 0, 0, 0,         0, 0, 0,    0,    0, 0, 0,  0}));
  for (size_t i = 0; i < cases.size(); ++i) {
    CIFAmmoArray loaded;
    EXPECT_THROW(Load(loaded, cases[i]), qor::ArchiveError) << i;
  }
}

}  // namespace
