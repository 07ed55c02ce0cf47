#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/object.h"

namespace qor::testing {

// The bytes an object makes when written alone to a fresh archive.
std::vector<uint8_t> StoreObject(const CObject& obj);

// Creates an object of the class, stores it, loads it back and stores the
// copy: empty when both stores gave the same bytes and the load used them
// all, else what went wrong.
std::string RoundTripClass(const CRuntimeClass& cls);

// "Name: problem" for every registered class that does not round-trip.
std::vector<std::string> ClassesFailingRoundTrip();

}  // namespace qor::testing
