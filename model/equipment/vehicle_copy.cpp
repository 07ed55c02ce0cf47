// Deep copies of vehicle types and vehicle lists, and the copies of one
// vehicle's values onto another.
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"

namespace {

// A null source gives a default-made T, not null, so a copy can own a part its original lacks.
template <class T>
std::unique_ptr<T> CopyOrNew(const std::unique_ptr<T>& source) {
  return source ? std::make_unique<T>(*source) : std::make_unique<T>();
}

}  // namespace

// Copies the two owned parts and the name here and leaves the other values to CopySpecs, so a new
// field must be added to one of the two or copies lose it.
CVehicle::CVehicle(const CVehicle& other)
    : CObject(other),
      FromSmallObjectPool(other),
      m_weapons(CopyOrNew(other.m_weapons)),
      m_capabilities(CopyOrNew(other.m_capabilities)),
      m_name(other.m_name) {
  // The specs bring the kill list with them.
  CopySpecs(other);
}

void CVehicle::CopyKillValues(const CVehicle& source) {
  // A self-copy would otherwise replace the kill table with a fresh one and invalidate pointers to
  // the old.
  if (&source == this) return;
  m_killPercentages = CopyOrNew(source.m_killPercentages);
  m_pgmEffect = source.m_pgmEffect;
  m_dpicmEffect = source.m_dpicmEffect;
  m_heEffect = source.m_heEffect;
  m_nuclearEffect = source.m_nuclearEffect;
  m_chemicalEffect = source.m_chemicalEffect;
}

// Leaves name, weapons and capabilities alone, so one vehicle can take another's values and keep
// its own identity and mounts.
void CVehicle::CopySpecs(const CVehicle& source) {
  if (&source == this) return;
  m_speed = source.m_speed;
  m_sprintSpeed = source.m_sprintSpeed;
  m_reverseSpeed = source.m_reverseSpeed;
  m_turnSpeed = source.m_turnSpeed;
  m_turnRadius = source.m_turnRadius;
  m_viewRange = source.m_viewRange;
  m_timeToMove = source.m_timeToMove;
  m_height = source.m_height;
  m_width = source.m_width;
  m_length = source.m_length;
  m_weight = source.m_weight;
  m_towed = source.m_towed;
  m_timeToEnterDefilade = source.m_timeToEnterDefilade;
  m_natoPiece = source.m_natoPiece;
  m_pieceGraphic = source.m_pieceGraphic;
  m_hitGraphic = source.m_hitGraphic;
  m_destroyedGraphic = source.m_destroyedGraphic;
  m_vehicleSound = source.m_vehicleSound;
  m_destroyedSound = source.m_destroyedSound;
  m_targetValue = source.m_targetValue;
  m_threatValue = source.m_threatValue;
  m_protectionValue = source.m_protectionValue;
  CopyKillValues(source);
  m_helpPicture = source.m_helpPicture;
  m_nbcDetectFactor = source.m_nbcDetectFactor;
  m_bosFlags = source.m_bosFlags;
  m_reserved = source.m_reserved;
}

// The base list starts empty because its elements are owned one by one and have to be cloned in
// the body.
CVehicleArray::CVehicleArray(const CVehicleArray& other)
    : CObject(other),
      ObArray(),
      m_weaponListName(other.m_weaponListName),
      m_fileName(other.m_fileName),
      m_ifAmmo(CopyOrNew(other.m_ifAmmo)) {
  for (const auto& vehicle : other) {
    // Empty slots are dropped: a list of A, null, B copies as A, B, and B moves from index 2 to 1.
    if (vehicle) Add(std::make_unique<CVehicle>(*vehicle));
  }
}
