// The demo's equipment database: weapons with kill tables by aspect,
// vehicles with their capabilities, indirect-fire rounds, pieces and
// sounds, each list written through its class.
#include <memory>
#include <string>

#include "model/equipment/if_ammo.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/sound.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/vehicle_weapon.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"
#include "tools/mapgen/demo_internal.h"

namespace qor::mapgen {

namespace {

// Builds four linked equipment lists in memory and writes each one to its own file, named from a
// shared base. Weapons go first, then vehicles together with the indirect-fire rounds, then
// sounds, then picture pieces. The lists refer to each other in two ways: by position, as with
// weapon and round numbers, and by exact text, as with picture and sound names. Reordering a table
// or renaming a string on one side therefore breaks the link on the other. The first write that
// fails ends the run, and the later lists are not built.
enum Weapon { kMainGun, kAutoCannon, kMissile, kMachineGun, kRifles, kAirDefenceGun, kWeaponCount };

// Holds just the values that differ from weapon to weapon; the firing sound and flash picture are
// the same for all and are set in the loop that copies these rows.
struct WeaponSpec {
  const char* name;
  int range, penetration, timeToFire, reload;
};
// Rows must follow the order of Weapon, because mounts and kill tables refer to a weapon by its
// position here: kMissile is 2, so the missile is the third row. An enumerator added without a row
// would leave a zeroed entry with a null name.
constexpr WeaponSpec kWeapons[kWeaponCount] = {
    {"125mm Gun", 250, 60, 8, 6},  {"30mm Cannon", 180, 20, 4, 10}, {"Antitank Missile", 350, 80, 20, 30},
    {"Machine Gun", 90, 2, 3, 10}, {"Rifles", 50, 1, 2, 5},         {"23mm Twin Gun", 200, 8, 3, 8},
};

// Percent odds of a kill from the front, back, right, left and top, by the
// target's armour: 0 heavy, 1 medium, 2 light, 3 none, 4 the plough's
// extra armour.
CWeaponPercentages Odds(int weapon, int armour) {
  // One row per weapon in enum order, one column per armour class 0 to 4. Neither index is
  // checked, so a new weapon or armour class needs its row or column here first.
  static constexpr int kBase[kWeaponCount][5] = {{12, 20, 30, 35, 2}, {1, 8, 20, 30, 0}, {15, 25, 35, 35, 3},
                                                 {0, 1, 5, 15, 0},    {0, 0, 2, 12, 0},  {0, 3, 15, 25, 0}};
  const int f = kBase[weapon][armour];
  // Caps a derived aspect at 95 percent. The largest base today is 35, which gives 80 from the
  // back, so the cap only starts to act on the back once a base reaches 43.
  auto clamp = [](int v) { return v > 95 ? 95 : v; };
  // The other aspects grow from the frontal value. The main gun against medium armour has f = 20,
  // giving 50 back, 35 on each side and 45 top. A base of 0 still yields 10 back, 5 on each side
  // and 5 top, so a zero in the table doesn't mean immunity.
  return CWeaponPercentages(f, clamp(f * 2 + 10), clamp(f + f / 2 + 5), clamp(f + f / 2 + 5),
                            clamp(f * 2 + 5));
}

// The weapon number is stored as given, so it must be a position in the weapon list. The caller
// receives ownership and hands it on to a vehicle.
std::unique_ptr<CVehicleWeapon> Mount(int weapon, int rounds) {
  auto mount = std::make_unique<CVehicleWeapon>();
  mount->m_weaponIndex = weapon;
  mount->m_ammunition = rounds;
  mount->m_shootMoving = 1;  // stabilised: fires on the move
  return mount;
}

// Makes a fresh object on each call, since a list takes ownership of what it is given; a sound
// that belongs in two lists is created twice.
std::unique_ptr<CSound> Sound(const std::string& name) {
  auto sound = std::make_unique<CSound>();
  sound->SetName(name);
  return sound;
}

// Fills the whole grid: the third SetGrid value is the number of cells, so 6 by 6 gives 36. Sheets
// whose cells need names of their own are built as CPieceList instead.
std::unique_ptr<CPiece> Piece(const std::string& file, const std::string& name, int rows, int columns) {
  auto piece = std::make_unique<CPiece>();
  piece->SetBitmapFile(file);
  piece->SetPieceName(name);
  piece->SetGrid(rows, columns, rows * columns);
  return piece;
}

}  // namespace

// Gives the picture file name for one vehicle kind. Code that needs that file should call this
// rather than join the parts itself, because of the replacement below.
std::string VehiclePieceFile(const std::string& base, int kind) {
  std::string name = base + "_" + DemoVehicleName(kind) + ".bmp";
  // Runs over the finished string, so spaces in base become underscores as well as those in the
  // vehicle name.
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

bool WriteDemoDatabase(const std::string& base, DemoFiles* files, std::string* error) {
  const std::string gunSound = base + "_gun.wav", impactSound = base + "_impact.wav",
                    engineSound = base + "_engine.wav";
  CWeaponArray weapons;
  // Adds weapons in table order, which keeps list positions equal to the Weapon values.
  for (const WeaponSpec& spec : kWeapons) {
    auto w = std::make_unique<CWeapon>();
    w->m_name = spec.name;
    w->m_range = spec.range;
    w->m_penetration = spec.penetration;
    w->m_timeToFire = spec.timeToFire;
    w->m_timeToReload = spec.reload;
    w->m_firingSound = gunSound;
    w->m_flashGraphic = "Muzzle Flash";
    weapons.Add(std::move(w));
  }
  // Each list carries its own name, as the builder writes it back.
  weapons.m_fileName = base + ".wep";
  if (!WriteArchive(weapons, base + ".wep", files, error)) return false;

  CVehicleArray vehicles;
  // Ties the vehicles to the weapon file just written; their mounts hold only numbers, which have
  // meaning against that list.
  vehicles.SetWeaponListName(base + ".wep");
  struct Round {
    const char* name;
    int type, range, blast;
    float lethality;
  };
  // Order matters: the indirect-fire vehicles below pick rounds by position, 0 to 5 for the guns
  // and 6 for the mortar. Insert a row and those bounds must change too.
  static const Round kRounds[] = {
      {"HE", kMunitionHE, 1800, 5, 1.0f},          {"DPICM", kMunitionDPICM, 1600, 8, 1.2f},
      {"Smoke", kMunitionSmoke, 1800, 3, 0.0f},    {"Illumination", kMunitionIllum, 1800, 0, 0.0f},
      {"FASCAM", kMunitionFASCAM, 1500, 10, 0.0f}, {"PGM", kMunitionPGM, 1600, 2, 3.0f},
      {"Mortar HE", kMunitionHE, 700, 3, 0.4f}};
  for (const Round& r : kRounds) {
    auto round = std::make_unique<CIFAmmo>();
    round->m_name = r.name;
    // Calibre is derived from range: the mortar round at 700 becomes 120mm, while the shortest gun
    // round at 1500 stays 152mm.
    round->m_caliberName = r.range > 1000 ? "152mm" : "120mm";
    round->m_munitionType = r.type;
    round->m_range = r.range;
    round->m_blastRadius = r.blast;
    round->m_lethality = r.lethality;
    round->m_impactSound = impactSound;
    round->m_burstGraphic = "Burst";
    vehicles.GetIFAmmo()->Add(std::move(round));
  }

  for (int kind = 0; kind < kDemoVehicleCount; ++kind) {
    auto v = std::make_unique<CVehicle>();
    v->m_name = DemoVehicleName(kind);
    v->m_natoPiece = DemoSymbolName(kind);
    // Must equal the name of a piece added further down, where the same DemoVehicleName call
    // supplies it; m_natoPiece likewise matches a cell name on the symbol sheet.
    v->m_pieceGraphic = DemoVehicleName(kind);
    v->m_hitGraphic = "Hit";
    v->m_destroyedGraphic = "Wreck";
    v->m_vehicleSound = engineSound;
    v->m_destroyedSound = impactSound;
    // From here to the switch are defaults for every kind; a case overrides only what differs, so
    // changing one of these affects all kinds that don't set it.
    v->m_speed = 9.0f;
    v->m_sprintSpeed = 12.0f;
    v->m_reverseSpeed = 3.0f;
    v->m_turnSpeed = 800;
    v->m_timeToMove = 5;
    v->m_viewRange = 320;
    v->m_length = 7.0f;
    v->m_width = 3.5f;
    v->m_height = 2.4f;
    v->m_weight = 4000;
    v->m_targetValue = 40;
    v->m_threatValue = 30;
    v->m_protectionValue = 50;
    v->m_heEffect = 10;
    v->m_dpicmEffect = 20;
    v->m_pgmEffect = 60;
    // Column of the kill table used after the switch. Kinds that leave it alone, such as the
    // carrier and the engineer, count as medium armour.
    int armour = 1;
    switch (kind) {
      case kDemoTank:
        armour = 0;
        v->m_weapons->Add(Mount(kMainGun, 40));
        v->m_weapons->Add(Mount(kMachineGun, 2000));
        v->m_targetValue = 80;
        v->m_threatValue = 80;
        v->m_protectionValue = 100;
        v->m_weight = 9000;
        v->m_bosFlags = 0x1;
        break;
      case kDemoCarrier: {
        v->m_weapons->Add(Mount(kAutoCannon, 300));
        v->m_weapons->Add(Mount(kMissile, 4));
        auto carrier = std::make_unique<CVCapPersonnelCarrier>();
        carrier->m_timeToMount = 20;
        carrier->m_timeToDismount = 15;
        carrier->m_numberOfDismounts = 2;
        v->m_capabilities->Add(std::move(carrier));
        v->m_bosFlags = 0x1;
        break;
      }
      case kDemoRifleTeam:
        armour = 3;
        v->m_speed = 1.5f;
        v->m_sprintSpeed = 3.0f;
        v->m_viewRange = 200;
        v->m_length = v->m_width = 1.0f;
        v->m_height = 1.8f;
        v->m_weight = 100;
        v->m_weapons->Add(Mount(kRifles, 600));
        v->m_weapons->Add(Mount(kMissile, 2));
        v->m_capabilities->Add(std::make_unique<CVCapDismount>());
        v->m_bosFlags = 0x8;
        break;
      case kDemoScout: {
        armour = 2;
        v->m_speed = 12.0f;
        v->m_viewRange = 420;
        v->m_weapons->Add(Mount(kMachineGun, 1500));
        break;
      }
      // Three kinds share this setup, and the conditionals inside pick out the differences: only
      // the howitzer has medium armour, only the towed gun takes 120 to move, and the mortar has
      // its own timings and round.
      case kDemoHowitzer:
      case kDemoTowedGun:
      case kDemoMortar: {
        armour = kind == kDemoHowitzer ? 1 : 2;
        v->m_viewRange = 80;
        v->m_timeToMove = kind == kDemoTowedGun ? 120 : 30;
        v->m_towed = kind == kDemoTowedGun ? 1 : 0;
        auto fire = std::make_unique<CVCapIndirectFire>();
        fire->m_traverseTime = 2;
        fire->m_computeTime = 10;
        fire->m_shotTime = kind == kDemoMortar ? 4 : 8;
        fire->m_timeOfFlight = kind == kDemoMortar ? 15 : 25;
        fire->m_fireSoundName = gunSound;
        fire->m_muzzleFlashPieceNames[0] = "Muzzle Flash";
        // Inclusive bounds into the round list: the mortar gets entry 6 alone, the other two get 0
        // to 5.
        const int first = kind == kDemoMortar ? 6 : 0, last = kind == kDemoMortar ? 6 : 5;
        for (int r = first; r <= last; ++r) {
          auto rounds = std::make_unique<AmmoEntry>();
          rounds->index = r;
          // Both high-explosive rounds, 0 and 6, get 60 and the rest 12, so a howitzer carries 60
          // + 5 * 12 = 120 rounds and a mortar 60.
          rounds->number = r == 0 || r == 6 ? 60 : 12;
          fire->m_ifAmmo.push_back(std::move(rounds));
        }
        v->m_capabilities->Add(std::move(fire));
        v->m_capabilities->Add(std::make_unique<CVCapFDC>());
        v->m_bosFlags = 0x4;
        break;
      }
      case kDemoPlough: {
        armour = 4;
        v->m_weapons->Add(Mount(kMachineGun, 1000));
        auto plough = std::make_unique<CVCapBreacher>();
        plough->m_breachSpeed = 2.0f;
        plough->m_breachWidth = 5;
        v->m_capabilities->Add(std::move(plough));
        v->m_protectionValue = 100;
        v->m_bosFlags = 0x10;
        break;
      }
      case kDemoEngineer: {
        auto sapper = std::make_unique<CVCapEngineer>();
        sapper->m_breachLength = 20;
        sapper->m_breachWidth = 5;
        sapper->m_timeToBreach = 240;
        sapper->m_numberBreaches = 2;
        sapper->m_breachSoundName = impactSound;
        v->m_capabilities->Add(std::move(sapper));
        v->m_weapons->Add(Mount(kMachineGun, 1000));
        v->m_bosFlags = 0x10;
        break;
      }
      case kDemoMineLayer: {
        auto layer = std::make_unique<CVCapMineLayer>();
        layer->m_timeToDeploy = 120;
        layer->m_maxRange = 30;
        layer->m_length = 40;
        layer->m_width = 10;
        layer->m_density = 60;
        layer->m_numberOfMines = 2;
        v->m_capabilities->Add(std::move(layer));
        v->m_bosFlags = 0x10;
        break;
      }
      case kDemoAirDefence:
        v->m_weapons->Add(Mount(kAirDefenceGun, 2000));
        v->m_bosFlags = 0x20;
        break;
      case kDemoRadar: {
        armour = 2;
        auto radar = std::make_unique<CVCapRadar>();
        radar->m_range = 800.0f;
        radar->m_isAlwaysOn = 1;
        v->m_capabilities->Add(std::move(radar));
        v->m_bosFlags = 0x20;
        break;
      }
      case kDemoHelicopter: {
        armour = 2;
        v->m_speed = 50.0f;
        v->m_sprintSpeed = 70.0f;
        v->m_viewRange = 500;
        v->m_weapons->Add(Mount(kMissile, 8));
        auto wings = std::make_unique<CVCapRotaryWing>();
        wings->m_altitude = 50;
        wings->m_sprintAltitude = 20;
        v->m_capabilities->Add(std::move(wings));
        v->m_bosFlags = 0x100;
        break;
      }
      case kDemoObserver: {
        armour = 2;
        v->m_viewRange = 450;
        auto eye = std::make_unique<CVCapObserver>();
        eye->m_range = 450;
        eye->m_movingRange = 200;
        v->m_capabilities->Add(std::move(eye));
        v->m_weapons->Add(Mount(kMachineGun, 500));
        v->m_bosFlags = 0x4;
        break;
      }
      default: break;
    }
    // Has to follow the switch, where armour gets its final value. One entry is added per weapon
    // in enum order, so entry w answers for weapon w, whether or not this vehicle carries it.
    for (int w = 0; w < kWeaponCount; ++w)
      v->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(Odds(w, armour)));
    vehicles.Add(std::move(v));
  }
  vehicles.SetFileName(base + ".veh");
  if (!WriteArchive(vehicles, base + ".veh", files, error)) return false;

  CSoundManager sounds;
  sounds.GetWeaponSounds().Add(Sound(gunSound));
  sounds.GetArtillerySounds().Add(Sound(impactSound));
  // The gun sound is listed again here because the indirect-fire capability names it as its firing
  // sound.
  sounds.GetArtillerySounds().Add(Sound(gunSound));
  sounds.GetVehicleSounds().Add(Sound(engineSound));
  // Vehicles use the impact sound when destroyed, so it is listed with theirs too.
  sounds.GetVehicleSounds().Add(Sound(impactSound));
  sounds.SetFileName(base + ".smg");
  if (!WriteArchive(sounds, base + ".smg", files, error)) return false;

  CPieceArray pieces;
  for (int kind = 0; kind < kDemoVehicleCount; ++kind)
    pieces.Add(Piece(VehiclePieceFile(base, kind), DemoVehicleName(kind), 6, 6));
  auto symbols = std::make_unique<CPieceList>();
  symbols->SetBitmapFile(base + EquipmentPictureNames::kSymbolSheet);
  symbols->SetPieceName(EquipmentPictureNames::kSymbolList);
  // The sheet has 3 * 5 = 15 cells but only as many are used as there are vehicle kinds; more than
  // 15 kinds would need a larger grid.
  symbols->SetGrid(3, 5, kDemoVehicleCount);
  // Cell names are added in kind order, so the pictures on the sheet must be laid out in that
  // order too.
  for (int kind = 0; kind < kDemoVehicleCount; ++kind) symbols->CellNames().push_back(DemoSymbolName(kind));
  pieces.Add(std::move(symbols));
  pieces.Add(Piece(base + "_flash.bmp", "Muzzle Flash", 1, 4));
  auto burst = std::make_unique<CPieceList>();
  burst->SetBitmapFile(base + "_burst.bmp");
  // Matches m_burstGraphic of the rounds; the first cell carries the same name as the list.
  burst->SetPieceName("Burst");
  burst->SetGrid(1, 4, 4);
  for (const char* cell : {"Burst", "Burst 2", "Burst 3", "Burst 4"}) burst->CellNames().push_back(cell);
  pieces.Add(std::move(burst));
  // This name and "Wreck" below are the ones each vehicle stores for its hit and destroyed
  // pictures.
  pieces.Add(Piece(base + "_hit.bmp", "Hit", 1, 4));
  pieces.Add(Piece(base + "_wreck.bmp", "Wreck", 1, 4));
  pieces.SetFileName(base + ".pca");
  return WriteArchive(pieces, base + ".pca", files, error);
}

}  // namespace qor::mapgen
