// The builder's attribute-list operations of vehicle capability lists, the
// editor step every capability shares and the copies of every kind.
#include <istream>

#include "common/app_services.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_capability.h"
#include "model/units/unit_cap_array.h"

namespace qor {

namespace {

// Copies through T's own copy constructor. The static_cast is unchecked, so T must be the real
// class of the source or one of its bases; CopyVehicleCapability ensures this by choosing T from
// the source's type bit. Two classes answering the same bit would make the cast undefined.
template <class T>
std::unique_ptr<CVehicleCapability> CopyAs(const CVehicleCapability& source) {
  // The type bit names the class: every kind answers its own.
  return std::make_unique<T>(static_cast<const T&>(source));
}

// The shown names with their type bits, in the order of the bits.
struct KindEntry {
  // Compared exactly, case included, by GetAttributeType. A changed spelling here must also be
  // changed wherever the name is listed or shown, or the lookup gives 0.
  const char* name;
  int bit;
};
// GetAttributeType searches this table from the top. A new kind needs a row here and a case in
// both CreateOfKind and CopyVehicleCapability; without them it cannot be added by name or loses
// its class when copied.
constexpr KindEntry kKinds[] = {
    {"Turret", vcap::kTurret},
    {"Dismount", vcap::kDismount},
    {"Personnel Carrier", vcap::kPersonnelCarrier},
    {"Indirect Fire", vcap::kIndirectFire},
    {"Emplace", vcap::kEmplace},
    {"Breacher", vcap::kBreacher},
    {"Engineer", vcap::kEngineer},
    {"Observer", vcap::kObserver},
    {"Fire Direction Center", vcap::kFDC},
    {"DF Ammo Carrier", vcap::kDFAmmoCarrier},
    {"IF Ammo Carrier", vcap::kIFAmmoCarrier},
    {"Smoker", vcap::kSmoker},
    {"Fixed Wing", vcap::kFixedWing},
    {"Rotary Wing", vcap::kRotaryWing},
    {"Mine Layer", vcap::kMineLayer},
    {"Amphibious", vcap::kAmphibious},
    {"Vehicle Carrier", vcap::kVehicleCarrier},
    {"Limited Mobility", vcap::kLimitedMobility},
    {"Moving Indirect Fire", vcap::kMovingIndirectFire},
    {"Radar", vcap::kRadar},
    {"Dismount Radar", vcap::kDismountRadar},
    {"Water Radar", vcap::kWaterRadar},
    {"Counterfire Radar", vcap::kCounterfireRadar},
    {"Air Radar", vcap::kAirRadar},
    {"Radar Detector", vcap::kRadarDetector},
};

// Expects exactly one type bit. An OR of several, such as 0x3 for Turret and Dismount, matches no
// case and gives null.
std::unique_ptr<CVehicleCapability> CreateOfKind(int bit) {
  switch (bit) {
    case vcap::kTurret: return std::make_unique<CVCapTurret>();
    case vcap::kDismount: return std::make_unique<CVCapDismount>();
    case vcap::kPersonnelCarrier: return std::make_unique<CVCapPersonnelCarrier>();
    case vcap::kIndirectFire: return std::make_unique<CVCapIndirectFire>();
    case vcap::kEmplace: return std::make_unique<CVCapEmplace>();
    case vcap::kBreacher: return std::make_unique<CVCapBreacher>();
    case vcap::kEngineer: return std::make_unique<CVCapEngineer>();
    case vcap::kObserver: return std::make_unique<CVCapObserver>();
    case vcap::kFDC: return std::make_unique<CVCapFDC>();
    case vcap::kDFAmmoCarrier: return std::make_unique<CVCapDFAmmoCarrier>();
    case vcap::kIFAmmoCarrier: return std::make_unique<CVCapIFAmmoCarrier>();
    case vcap::kSmoker: return std::make_unique<CVCapSmoker>();
    case vcap::kFixedWing: return std::make_unique<CVCapFixedWing>();
    case vcap::kRotaryWing: return std::make_unique<CVCapRotaryWing>();
    case vcap::kMineLayer: return std::make_unique<CVCapMineLayer>();
    case vcap::kAmphibious: return std::make_unique<CVCapAmphibious>();
    case vcap::kVehicleCarrier: return std::make_unique<CVCapVehicleCarrier>();
    case vcap::kLimitedMobility: return std::make_unique<CVCapLimitedMobility>();
    case vcap::kMovingIndirectFire: return std::make_unique<CVCapMovingIndirectFire>();
    case vcap::kRadar: return std::make_unique<CVCapRadar>();
    case vcap::kDismountRadar: return std::make_unique<CVCapDismountRadar>();
    case vcap::kWaterRadar: return std::make_unique<CVCapWaterRadar>();
    case vcap::kCounterfireRadar: return std::make_unique<CVCapCounterfireRadar>();
    case vcap::kAirRadar: return std::make_unique<CVCapAirRadar>();
    case vcap::kRadarDetector: return std::make_unique<CVCapRadarDetector>();
    // The 0 that GetAttributeType returns for an unknown name ends up here, and AddAttribute then
    // gives up without touching the list.
    default: return nullptr;
  }
}

}  // namespace

// Dispatches on the virtual type bit because a copy constructor cannot be virtual. The copy is
// deep as far as the kind's own copy constructor makes it so; a turret's, for example, comes back
// through CVehicleCapArray for its nested list.
std::unique_ptr<CVehicleCapability> CopyVehicleCapability(const CVehicleCapability& source) {
  switch (source.GetTypeBit()) {
    case vcap::kTurret: return CopyAs<CVCapTurret>(source);
    case vcap::kDismount: return CopyAs<CVCapDismount>(source);
    case vcap::kPersonnelCarrier: return CopyAs<CVCapPersonnelCarrier>(source);
    case vcap::kIndirectFire: return CopyAs<CVCapIndirectFire>(source);
    case vcap::kEmplace: return CopyAs<CVCapEmplace>(source);
    case vcap::kBreacher: return CopyAs<CVCapBreacher>(source);
    case vcap::kEngineer: return CopyAs<CVCapEngineer>(source);
    case vcap::kObserver: return CopyAs<CVCapObserver>(source);
    case vcap::kFDC: return CopyAs<CVCapFDC>(source);
    case vcap::kDFAmmoCarrier: return CopyAs<CVCapDFAmmoCarrier>(source);
    case vcap::kIFAmmoCarrier: return CopyAs<CVCapIFAmmoCarrier>(source);
    case vcap::kSmoker: return CopyAs<CVCapSmoker>(source);
    case vcap::kFixedWing: return CopyAs<CVCapFixedWing>(source);
    case vcap::kRotaryWing: return CopyAs<CVCapRotaryWing>(source);
    case vcap::kMineLayer: return CopyAs<CVCapMineLayer>(source);
    case vcap::kAmphibious: return CopyAs<CVCapAmphibious>(source);
    case vcap::kVehicleCarrier: return CopyAs<CVCapVehicleCarrier>(source);
    case vcap::kLimitedMobility: return CopyAs<CVCapLimitedMobility>(source);
    case vcap::kMovingIndirectFire: return CopyAs<CVCapMovingIndirectFire>(source);
    case vcap::kRadar: return CopyAs<CVCapRadar>(source);
    case vcap::kDismountRadar: return CopyAs<CVCapDismountRadar>(source);
    case vcap::kWaterRadar: return CopyAs<CVCapWaterRadar>(source);
    case vcap::kCounterfireRadar: return CopyAs<CVCapCounterfireRadar>(source);
    case vcap::kAirRadar: return CopyAs<CVCapAirRadar>(source);
    case vcap::kRadarDetector: return CopyAs<CVCapRadarDetector>(source);
    // Bit 0 belongs to the base class, which has no fields of its own, so a fresh object is as
    // good as a copy. A derived kind without a case above would be reduced to a plain capability
    // here.
    default: return std::make_unique<CVehicleCapability>();
  }
}

// Tells whether the kind needs an editor at all, not whether the running program has one; the
// latter is asked of the application in GetMissingKindNames.
bool HasCapabilityEditor(int typeBit) { return typeBit != 0 && typeBit != vcap::kDismount; }

}  // namespace qor

bool CVehicleCapability::Edit(const std::vector<std::string>* weaponNames, CQorDatabase* db) {
  // Having nothing to edit counts as confirmed. A false here would stop AddAttribute from ever
  // appending a Dismount.
  if (!qor::HasCapabilityEditor(GetTypeBit())) return true;
  return qor::App().EditVehicleCapability(*this, weaponNames, db);
}

// Replaces the application's dialog with one three-way question. Cancel is an answer here, not a
// way out: the method returns true on every path, so AddAttribute appends the capability whichever
// button is pressed.
bool CVCapFDC::Edit(const std::vector<std::string>* weaponNames, CQorDatabase* db) {
  switch (qor::App().MessageBox(
      "Is this a mortar FDC (choose cancel\nfor an FDC which can direct low- or high-angle fire).",
      "Method Of Fire", qor::MsgButtons::YesNoCancel, qor::MsgIcon::Question)) {
    // The three values are 1 for a mortar FDC, 0 for one that is not, and -1 for one that can
    // direct both low- and high-angle fire.
    case qor::MsgResult::Yes: m_highAngle = 1; break;
    case qor::MsgResult::No: m_highAngle = 0; break;
    default: m_highAngle = -1; break;
  }
  return true;
}

// The array base starts empty because the elements are owned through pointers and must be cloned
// one by one; sharing them would leave two lists owning the same capability.
CVehicleCapArray::CVehicleCapArray(const CVehicleCapArray& other)
    : CObject(other), ObArray(), FromSmallObjectPool(other) {
  m_items.reserve(other.m_items.size());
  for (const auto& cap : other.m_items) {
    // A null element stays one, so the copy keeps the source's positions.
    m_items.push_back(cap ? qor::CopyVehicleCapability(*cap) : nullptr);
  }
}

// The match is exact: "Turret" gives 0x1, while "turret" gives 0. Callers can use 0 as "unknown"
// because every kind has a non-zero bit.
int CVehicleCapArray::GetAttributeType(const std::string& name) {
  for (const auto& kind : qor::kKinds) {
    if (name == kind.name) return kind.bit;
  }
  return 0;
}

// Looks at the top level only, so a capability nested in a turret is not found. A capability
// without a kind has an empty name, and an empty search text therefore matches the first of those.
int CVehicleCapArray::FindAttribute(const std::string& name) const {
  for (int i = 0; i < GetSize(); ++i) {
    if (m_items[static_cast<size_t>(i)] && m_items[static_cast<size_t>(i)]->GetName() == name) return i;
  }
  return -99;
}

// Positions in the result can differ from those in the array, since null elements are left out:
// for a turret, a null and a smoker, the smoker is name 1 but element 2. Go back through
// FindAttribute to get an index.
void CVehicleCapArray::GetAttributeNames(std::vector<std::string>* names) const {
  if (!names) return;
  names->clear();
  for (const auto& cap : m_items) {
    if (cap) names->push_back(cap->GetName());
  }
}

std::vector<std::string> CVehicleCapArray::GetMissingKindNames() const {
  std::vector<std::string> offered;
  // The builder's lists are its copies, whose table names all 25 kinds.
  for (const std::string& name : CUnitCapArray::GetKindNames()) {
    // A kind is offered at most once per list. One that exists only inside a turret is still
    // offered, because FindAttribute does not look there.
    if (FindAttribute(name) != -99) continue;
    // Kinds whose editor the program lacks are not offered: the new
    // capability could never be confirmed.
    const int bit = GetAttributeType(name);
    // The FDC is let through without asking the application, since its Edit puts up a message box
    // and needs no installed dialog.
    if (qor::HasCapabilityEditor(bit) && bit != qor::vcap::kFDC &&
        !qor::App().HasVehicleCapabilityEditor(bit)) {
      continue;
    }
    offered.push_back(name);
  }
  return offered;
}

// Runs in a fixed order: offer the missing kinds, create the chosen one, prepare it, edit it, and
// append it last. A failure or refusal at any step leaves the list as it was.
bool CVehicleCapArray::AddAttribute(const std::vector<std::string>* weaponNames, CQorDatabase* db,
                                    int killEntries) {
  // The same vector is shown and then indexed with the answer, so the choice cannot drift from the
  // name the user saw.
  const std::vector<std::string> offered = GetMissingKindNames();
  const int chosen = qor::App().Choose("Select an attribute to add to this Vehicle", offered, -1);
  // Any answer outside the list, negative ones included, counts as no choice; this also covers an
  // empty offer.
  if (chosen < 0 || chosen >= static_cast<int>(offered.size())) return false;
  const int bit = GetAttributeType(offered[static_cast<size_t>(chosen)]);
  std::unique_ptr<CVehicleCapability> cap = qor::CreateOfKind(bit);
  if (!cap) return false;
  // A new turret gets one blank kill entry per weapon before its dialog.
  if (auto* turret = dynamic_cast<CVCapTurret*>(cap.get())) turret->m_killTable->PadTo(killEntries);
  // The capability is still owned by this function, so a refused edit destroys it on return.
  if (!cap->Edit(weaponNames, db)) return false;
  Add(std::move(cap));
  return true;
}

// Searches by type bit and also inside the elements, unlike DeleteAttribute. An Observer found
// only within a turret can be edited through this list but not deleted through it.
bool CVehicleCapArray::EditAttribute(const std::string& name, const std::vector<std::string>* weaponNames,
                                     CQorDatabase* db) {
  const int bit = GetAttributeType(name);
  if (bit == 0) return false;
  for (const auto& cap : m_items) {
    if (!cap) continue;
    // Elements are taken in order, each one's own bit before its nested ones. A match nested in
    // element 0 is therefore edited before a top-level match in element 1.
    CVehicleCapability* found = cap->GetTypeBit() == bit ? cap.get() : cap->FindNested(bit);
    if (found) return found->Edit(weaponNames, db);
  }
  return false;
}

// An unknown name returns before the question is asked. Deleting an element destroys everything
// nested in it as well.
bool CVehicleCapArray::DeleteAttribute(const std::string& name) {
  const int at = FindAttribute(name);
  if (at == -99) return false;
  if (qor::App().MessageBox("Are you sure you want to delete this attribute?", "Question",
                            qor::MsgButtons::OkCancel, qor::MsgIcon::Question) != qor::MsgResult::Ok) {
    return false;
  }
  RemoveAt(at);
  return true;
}

// Call this exactly once for each deleted weapon, with its index before the deletion. Every call
// shifts the later indices again: after weapon 2 goes, a stored 5 becomes 4, and a repeated call
// would make it 3.
void CVehicleCapArray::OnWeaponDeleted(int weaponIndex) {
  for (const auto& cap : m_items) {
    if (cap) cap->OnWeaponDeleted(weaponIndex);
  }
}

void CVehicleCapArray::OnIFAmmoDeleted(int ammoIndex) {
  for (const auto& cap : m_items) {
    if (cap) cap->OnIFAmmoDeleted(ammoIndex);
  }
}

void CVehicleCapArray::OnWeaponsAdded(const CWeaponArray* weapons) {
  for (const auto& cap : m_items) {
    if (cap) cap->OnWeaponsAdded(weapons);
  }
}

// Rows are joined in list order with nothing added between them. ImportKillPercentages reads them
// back by position, so both must walk the list the same way.
std::string CVehicleCapArray::DescribeKillPercentages(int aspect) {
  std::string text;
  for (const auto& cap : m_items) {
    if (cap) text += cap->DescribeKillPercentages(aspect);
  }
  return text;
}

// Each capability takes its own rows from the shared stream, so the file must come from a list
// with the same capabilities in the same order. On a failure the import stops there, and the
// values already read by earlier capabilities stay changed.
bool CVehicleCapArray::ImportKillPercentages(std::istream& in, int aspect) {
  for (const auto& cap : m_items) {
    if (cap && !cap->ImportKillPercentages(in, aspect)) return false;
  }
  return true;
}
