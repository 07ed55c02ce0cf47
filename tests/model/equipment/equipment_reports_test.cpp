/*
 * Checks the reports that weapon and ammunition lists give about sounds and burst graphics nobody
 * has defined. Sounds are looked up in the global sound manager, which the fixture installs for
 * each test, while pieces are passed in as an argument. A report call returns true when it found
 * something. The two lists treat the caller's text differently: the weapon list replaces it, the
 * ammunition list appends to it.
 */
#include <gtest/gtest.h>

#include "common/testing/fake_app.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/weapon_array.h"

namespace {

using qor::testing::FakeApp;

// An application whose sound manager knows "gun.wav" among its weapon sounds
// and "boom.wav" among its artillery sounds (and the other way round nothing).
class EquipmentReports : public ::testing::Test {
 protected:
  void SetUp() override {
    app.UseTempBase();
    auto sounds = std::make_unique<CSoundManager>();
    sounds->GetWeaponSounds().Add(std::make_unique<CSound>("gun.wav"));
    sounds->GetArtillerySounds().Add(std::make_unique<CSound>("boom.wav"));
    // The manager is handed over to a global place, so TearDown has to clear it or the next test
    // would find these sounds.
    qor::SetSoundManager(std::move(sounds));

    auto list = std::make_unique<CPieceList>();
    list->SetPieceName("bursts");
    // Only these two cell names count as burst graphics; the list's own name and the plain piece
    // below serve as names that must not match.
    list->CellNames() = {"burst small", "burst large"};
    pieces.Add(std::move(list));
    auto plain = std::make_unique<CPiece>();
    plain->SetPieceName("plain burst");
    pieces.Add(std::move(plain));
  }
  void TearDown() override { qor::SetSoundManager(nullptr); }

  static std::unique_ptr<CWeapon> Weapon(const std::string& name, const std::string& sound) {
    auto w = std::make_unique<CWeapon>();
    w->m_name = name;
    w->m_firingSound = sound;
    return w;
  }
  static std::unique_ptr<CIFAmmo> Ammo(const std::string& name, const std::string& sound,
                                       const std::string& burst) {
    auto a = std::make_unique<CIFAmmo>();
    a->m_name = name;
    // The fixed caliber appears in the piece report behind the name, as in "B (155mm)".
    a->m_caliberName = "155mm";
    a->m_impactSound = sound;
    a->m_burstGraphic = burst;
    return a;
  }

  FakeApp app;
  CPieceArray pieces;
};

// An empty sound name is not reported, and names must match in case: "GUN.wav" is undefined
// although "gun.wav" exists. The old text is replaced, even by an empty report.
TEST_F(EquipmentReports, WeaponSounds) {
  CWeaponArray weapons;
  weapons.Add(Weapon("Silent", ""));
  weapons.Add(Weapon("Known", "gun.wav"));
  weapons.Add(Weapon("Artillery sound", "boom.wav"));  // not among the weapon sounds
  weapons.Add(Weapon("Wrong case", "GUN.wav"));
  std::string report = "old";
  EXPECT_TRUE(weapons.ReportUndefinedSounds(report));
  EXPECT_EQ(report,
            "UNDEFINED SOUNDS FOUND IN WEAPON ARRAY!\r\n\r\n"
            "The Weapon Sound for the weapon, Artillery sound, is undefined\r\n"
            "The Weapon Sound for the weapon, Wrong case, is undefined\r\n"
            "\r\n");

  // The higher index goes first, since removing 2 would move the last weapon down from 3 to 2.
  weapons.RemoveAt(3);
  weapons.RemoveAt(2);
  EXPECT_FALSE(weapons.ReportUndefinedSounds(report));
  EXPECT_EQ(report, "");
}

// The burst graphic "nowhere" is in no piece list, yet the weapon list reports nothing and still
// clears the text.
TEST_F(EquipmentReports, WeaponPiecesReportNothing) {
  CWeaponArray weapons;
  auto w = Weapon("Mortar", "");
  auto burst = std::make_unique<CWCapBurstRadius>();
  burst->m_burstGraphic = "nowhere";
  w->m_capabilities.Add(std::move(burst));
  weapons.Add(std::move(w));
  std::string report = "old";
  EXPECT_FALSE(weapons.ReportUndefinedPieces(report, &pieces));
  EXPECT_EQ(report, "");
}

// The new lines follow the earlier text without a heading, and they name the sound rather than the
// round that uses it.
TEST_F(EquipmentReports, AmmunitionSoundsAppend) {
  CIFAmmoArray ammo;
  ammo.Add(Ammo("HE", "boom.wav", ""));
  ammo.Add(Ammo("Smoke", "gun.wav", ""));  // a weapon sound, not an artillery sound
  ammo.Add(Ammo("Quiet", "", ""));
  ammo.Add(Ammo("Illum", "pop.wav", ""));
  std::string report = "before\r\n";
  EXPECT_TRUE(ammo.ReportUndefinedSounds(report));
  EXPECT_EQ(report,
            "before\r\n"
            "The Indirect Fire Ammo Splash Sound, gun.wav, is undefined\r\n"
            "The Indirect Fire Ammo Splash Sound, pop.wav, is undefined\r\n");

  CIFAmmoArray fine;
  fine.Add(Ammo("HE", "boom.wav", ""));
  std::string unchanged = "x";
  EXPECT_FALSE(fine.ReportUndefinedSounds(unchanged));
  EXPECT_EQ(unchanged, "x");
}

// Unlike the sound report, this one puts a heading before its lines and an empty line after them,
// both only when something was found.
TEST_F(EquipmentReports, AmmunitionBurstGraphicsAreCellsOfPieceLists) {
  CIFAmmoArray ammo;
  ammo.Add(Ammo("A", "", "burst large"));
  ammo.Add(Ammo("B", "", "plain burst"));  // a plain piece is no cell
  ammo.Add(Ammo("C", "", ""));
  ammo.Add(Ammo("D", "", "bursts"));  // nor is a piece list's own name
  std::string report = "before\r\n";
  EXPECT_TRUE(ammo.ReportUndefinedPieces(report, &pieces));
  EXPECT_EQ(report,
            "before\r\n"
            "UNDEFINED PIECES FOUND IN INDIRECT FIRE AMMO ARRAY!\r\n\r\n"
            "The burstGraphic for the ammunition, B (155mm), is undefined\r\n"
            "The burstGraphic for the ammunition, D (155mm), is undefined\r\n"
            "\r\n");

  CIFAmmoArray fine;
  fine.Add(Ammo("A", "", "burst small"));
  fine.Add(Ammo("C", "", ""));
  std::string unchanged = "x";
  EXPECT_FALSE(fine.ReportUndefinedPieces(unchanged, &pieces));
  EXPECT_EQ(unchanged, "x");
}

}  // namespace
