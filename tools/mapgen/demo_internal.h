#pragma once

// The demo generator's parts, shared by its source files.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/mapgen/demo_scenario.h"

class CObject;

namespace qor::mapgen {

// Stores the object through its class into the data folder's file `name`
// and lists it.
bool WriteArchive(CObject& object, const std::string& name, DemoFiles* files, std::string* error);
// Writes bytes as they stand into the data folder's file `name` and lists it.
bool WriteBytesFile(const std::vector<uint8_t>& bytes, const std::string& name, DemoFiles* files,
                    std::string* error);

// The bitmap file of a vehicle kind's silhouettes.
std::string VehiclePieceFile(const std::string& base, int kind);

// The weapon, vehicle, sound and piece lists.
bool WriteDemoDatabase(const std::string& base, DemoFiles* files, std::string* error);

// Opens the written demo in the builder's document and saves it, so that
// its files are what the builder writes.
bool SettleDemoForBuilder(const DemoOptions& options, std::string* error);

}  // namespace qor::mapgen
