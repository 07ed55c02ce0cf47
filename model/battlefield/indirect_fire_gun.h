#pragma once

class CIFAmmo;
class CQorDatabase;

namespace qor {

// The firing cycle of an indirect-fire gun: four phases, each a flag with
// whole game seconds left that the gun counts down itself (ready counts its
// passes instead). Resetting clears every phase.
struct FiringCycle {
  bool traversing = false;
  int traverseSeconds = 0;
  bool computing = false;
  int computeSeconds = 0;
  bool firing = false;
  int fireSeconds = 0;
  bool ready = false;
  int readyPasses = 0;

  void Reset() { *this = FiringCycle(); }
  bool IsBusy() const { return traversing || computing || firing; }
};

// What a planned mission asks of the indirect-fire capability that steps its
// queue and of that capability's unit. The unit's indirect-fire capability
// implements it.
class IndirectFireGun {
 public:
  virtual ~IndirectFireGun() = default;
  // The capability's cycle state; null when it has none (the mission drops).
  virtual FiringCycle* GetFiringCycle() = 0;
  // Index of the stock entry whose ammunition has the round type; -1 when none.
  virtual int FindAmmoForMission(int roundType, CQorDatabase* db) = 0;
  // Rounds left in a stock entry; 0 for an invalid index.
  virtual int GetAmmoCount(int stockIndex) = 0;
  // Takes one round of the ammunition and plays the gun's firing sound.
  virtual void SpendRound(int ammoIndex, const CIFAmmo& ammo) = 0;
  // The unit's readiness test for a volley of the round type (its own state,
  // its side's fire direction).
  virtual bool IsReadyToFire(int roundType, CQorDatabase* db) = 0;
  // The application's training factor of the unit for indirect fire; positive.
  virtual float GetTrainingFactor() = 0;
};

}  // namespace qor
