#pragma once

#include <string>
#include <vector>

class CQorDatabase;
class CVehicleCapability;

namespace qor {

// The builder's answer to a capability's Edit: the kind's dialog preset
// from the capability, run through the application, and the capability
// written back only after OK. False for a kind without a dialog here.
bool EditCapabilityInDialog(CVehicleCapability& capability, const std::vector<std::string>* weaponNames,
                            CQorDatabase* db);
// The kinds EditCapabilityInDialog has a dialog for.
bool HasCapabilityDialog(int typeBit);

}  // namespace qor
