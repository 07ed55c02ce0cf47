/*
 * Turns a stored class name into its run-time record, and that record into an empty object,
 * through a registry filled by static registrars; kinship is answered by walking base pointers.
 */
#include "common/object.h"

#include <cassert>

#include "common/archive.h"

namespace {
// Built on first use, so static registrars in other sources may run in any order.
std::vector<const CRuntimeClass*>& Registry() {
  static std::vector<const CRuntimeClass*> classes;
  return classes;
}
}  // namespace

const CRuntimeClass CObject::kClass{"CObject", nullptr, 0xFFFF, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &kClass; }

void CObject::Serialize(CArchive&) {}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
    if (c == base) return true;
  }
  return false;
}

std::unique_ptr<CObject> CRuntimeClass::CreateObject() const {
  if (m_pfnCreateObject == nullptr) return nullptr;
  return std::unique_ptr<CObject>(m_pfnCreateObject());
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name) {
  for (const CRuntimeClass* c : Registry()) {
    if (name == c->m_lpszClassName) return c;
  }
  return nullptr;
}

const std::vector<const CRuntimeClass*>& CRuntimeClass::All() { return Registry(); }

qor::ClassRegistrar::ClassRegistrar(const CRuntimeClass* cls) {
  // With asserts off a duplicate name is still added, and FromName keeps giving the earlier class.
  assert(CRuntimeClass::FromName(cls->m_lpszClassName) == nullptr);
  Registry().push_back(cls);
}
