/*
 * Checks that a class loads what it stores: an object is written, read back and written again, and
 * the two byte runs are compared, so a class needs no equality test.
 */
#include "common/testing/round_trip.h"

#include <exception>

#include "common/archive.h"

namespace qor::testing {

std::vector<uint8_t> StoreObject(const CObject& obj) {
  std::vector<uint8_t> bytes;
  CArchive ar(&bytes, "round trip");
  ar.WriteObject(&obj);
  return bytes;
}

std::string RoundTripClass(const CRuntimeClass& cls) {
  try {
    std::unique_ptr<CObject> original = cls.CreateObject();
    if (original == nullptr) return "cannot be created";
    // Compared by address, so a class must always hand out the same CRuntimeClass object.
    if (original->GetRuntimeClass() != &cls) return "creates an object of another class";
    std::vector<uint8_t> first = StoreObject(*original);
    CArchive in(first.data(), first.size(), "round trip");
    std::unique_ptr<CObject> copy = in.ReadObject(&cls);
    if (copy == nullptr) return "loads as null";
    // A load that reads too little could still give an equal copy, so leftover bytes are a failure
    // of their own.
    if (in.BytesLeft() != 0) return "leaves " + std::to_string(in.BytesLeft()) + " bytes unread";
    if (StoreObject(*copy) != first) return "stores other bytes after loading";
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

std::vector<std::string> ClassesFailingRoundTrip() {
  std::vector<std::string> failures;
  for (const CRuntimeClass* cls : CRuntimeClass::All()) {
    std::string problem = RoundTripClass(*cls);
    if (!problem.empty()) failures.push_back(std::string(cls->m_lpszClassName) + ": " + problem);
  }
  return failures;
}

}  // namespace qor::testing
