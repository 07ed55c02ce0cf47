/*
 * Supplies one filled-in example of each vehicle capability, for tests that have to run through
 * all the kinds. The result is a list of functions, not of objects: each call makes a new
 * capability that the caller owns, so a test can build the same one twice and change either
 * freely. The position in the list follows the type bits, so a new kind has to be inserted at its
 * place and not simply appended.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_weapon.h"

namespace qor::testing {

// One capability of every kind, in the order of their type bits, each with
// values away from its defaults.
inline std::vector<std::function<std::unique_ptr<CVehicleCapability>()>> EveryCapabilityKind() {
  // A braced list copies its elements and a unique_ptr cannot be copied, which rules out a list of
  // finished objects. Each function returns its own derived pointer, which std::function converts
  // to the base type.
  return {
      [] {
        auto t = std::make_unique<CVCapTurret>();
        t->m_turnSpeed = 400;
        t->m_rightLimit = 1600;
        t->m_leftLimit = -1600;
        // This fraction, like the others in the list, is exact in binary (1.25, 0.75, 2.5, 12.5,
        // 3.5), so a stored and reloaded value can be compared for equality.
        t->m_height = 1.25f;
        t->m_pieceName = "T72 Turret";
        t->m_viewDirection = 1;
        auto w = std::make_unique<CVehicleWeapon>();
        w->m_weaponIndex = 2;
        w->m_ammunition = 40;
        t->m_turretWeapons->Add(std::move(w));
        t->m_killTable->Add(std::make_unique<CWeaponPercentages>(10, 20, 30, 40, 50));
        // A capability inside a capability: the turret has a list of its own, so code that walks a
        // vehicle has to descend into it.
        t->m_capabilities->Add(std::make_unique<CVCapObserver>());
        return t;
      },
      [] { return std::make_unique<CVCapDismount>(); },
      [] {
        auto c = std::make_unique<CVCapPersonnelCarrier>();
        c->m_timeToMount = 12;
        c->m_numberOfDismounts = 3;
        c->m_openPieceName = "Ramp";
        return c;
      },
      [] {
        auto f = std::make_unique<CVCapIndirectFire>();
        f->m_leftLimit = -800;
        f->m_rightLimit = 800;
        // Only the name at index 1 is set, which shows whether names keep their positions when the
        // one before them is left at its default.
        f->m_muzzleFlashPieceNames[1] = "Flash 2";
        f->m_fireSoundName = "Boom";
        f->m_accuracy = 0.75f;
        f->m_highAngle = 1;
        f->m_ifAmmo.push_back(std::make_unique<AmmoEntry>(AmmoEntry{1, 30}));
        return f;
      },
      [] {
        auto e = std::make_unique<CVCapEmplace>();
        e->m_timeToEmplace = 300;
        e->m_directFireRestrict = 1;
        e->m_emplacePieceName = "Dug in";
        return e;
      },
      [] {
        auto b = std::make_unique<CVCapBreacher>();
        b->m_breachSpeed = 2.5f;
        // Sets the four lowest bits together, so a mask cut down to a single bit would be noticed.
        b->m_obstacleTypes = 0xF;
        b->m_disableOdds = 35;
        return b;
      },
      [] {
        auto e = std::make_unique<CVCapEngineer>();
        e->m_breachLength = 15;
        e->m_numberBreaches = 2;
        e->m_breachSoundName = "Bang";
        e->m_noBreachesPieceName = "Empty";
        return e;
      },
      [] {
        auto o = std::make_unique<CVCapObserver>();
        o->m_range = 500;
        o->m_percentIR = 70;
        o->m_laserSpotPieceName = "Spot";
        o->m_spotOffsetY = -3;
        return o;
      },
      [] {
        auto f = std::make_unique<CVCapFDC>();
        f->m_highAngle = 1;
        f->m_maxNumberOfGuns = 6;
        // Two names of different text, so that both their number and their order can be checked.
        f->m_gunTypes = {"M109", "M198"};
        return f;
      },
      [] {
        auto c = std::make_unique<CVCapDFAmmoCarrier>();
        c->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{0, 120}));
        return c;
      },
      [] {
        auto c = std::make_unique<CVCapIFAmmoCarrier>();
        c->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{2, 90}));
        // A second entry with a negative first number: it must keep its sign and its place behind
        // the entry (2, 90).
        c->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{-1, 5}));
        return c;
      },
      [] {
        auto s = std::make_unique<CVCapSmoker>();
        s->m_radius = 12.5f;
        s->m_numberOfSmoke = 3;
        s->m_burstRelease = 1;
        return s;
      },
      [] {
        auto f = std::make_unique<CVCapFixedWing>();
        f->m_altitude = 300;
        f->m_VTOL = 1;
        f->m_leftTurnPieceName = "Bank left";
        return f;
      },
      [] {
        auto r = std::make_unique<CVCapRotaryWing>();
        r->m_defiladeAltitude = 15;
        r->m_landWhenStopped = 1;
        r->m_propellerPieceName = "Rotor";
        return r;
      },
      [] {
        auto m = std::make_unique<CVCapMineLayer>();
        m->m_timeToDeploy = 60;
        m->m_density = 80;
        m->m_numberOfMines = 4;
        m->m_reservedValue = 7;
        return m;
      },
      [] {
        auto a = std::make_unique<CVCapAmphibious>();
        a->m_waterOnly = 1;
        a->m_deepWaterSpeed = 3.5f;
        return a;
      },
      [] {
        auto c = std::make_unique<CVCapVehicleCarrier>();
        c->m_numberOfDismounts = 2;
        // Two separate flags combined, 0x8 | 0x10 = 0x18; the carrier's other fields are set
        // independently of them.
        c->m_carrierFlags = 0x8 | 0x10;
        c->m_areaLimit = 40.0f;
        c->m_loadedPieceName = "Loaded";
        c->m_canFireLeftLimit = -400;
        c->m_mountMoving = 1;
        return c;
      },
      [] {
        auto l = std::make_unique<CVCapLimitedMobility>();
        l->m_slopeRestriction = 1;
        l->m_maxSlope = 20.0f;
        l->m_maxTerrainHeight = 4.0f;
        return l;
      },
      [] {
        auto f = std::make_unique<CVCapMovingIndirectFire>();
        f->m_traverseTime = 5;
        f->m_noTraverse = 1;
        f->m_shootMovingOnly = 1;
        return f;
      },
      [] {
        auto r = std::make_unique<CVCapRadar>();
        r->m_isDetectible = 1;
        r->m_range = 800.0f;
        r->m_leftLimit = -1000;
        return r;
      },
      [] {
        auto r = std::make_unique<CVCapDismountRadar>();
        r->m_detectMovingOnly = 1;
        return r;
      },
      [] {
        auto r = std::make_unique<CVCapWaterRadar>();
        // Sets fields from the group whose names end in 2, so a mix-up with the range of
        // CVCapRadar would show.
        r->m_range2 = 600.0f;
        r->m_ignoreLOS2 = 1;
        return r;
      },
      [] {
        auto r = std::make_unique<CVCapCounterfireRadar>();
        r->m_rightLimit2 = 900;
        return r;
      },
      [] {
        auto r = std::make_unique<CVCapAirRadar>();
        // One value is taken from each group, the lower altitude from the first and the upper from
        // the second, so a swap of the groups is visible.
        r->m_minDetectAltitude = 10;
        r->m_maxDetectAltitude2 = 3000;
        return r;
      },
      [] {
        auto r = std::make_unique<CVCapRadarDetector>();
        // Bits 19 and 23 give 0x880000, a value that does not fit into 16 bits and would become 0
        // if it were cut to that width.
        r->m_detectedKinds = 0x80000 | 0x800000;
        return r;
      },
  };
}

}  // namespace qor::testing
