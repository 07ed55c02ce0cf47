#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CArchive;
class CObject;

// Run-time class record of a persistent class: its stored name, its base,
// its schema number and how to make an empty one.
struct CRuntimeClass {
  const char* m_lpszClassName;
  const CRuntimeClass* m_pBaseClass;
  uint16_t m_wSchema;
  CObject* (*m_pfnCreateObject)();

  bool IsDerivedFrom(const CRuntimeClass* base) const;
  std::unique_ptr<CObject> CreateObject() const;

  // The registered class bearing exactly this name, or null.
  static const CRuntimeClass* FromName(std::string_view name);
  // Every registered class, in registration order.
  static const std::vector<const CRuntimeClass*>& All();
};

namespace qor {
// Adds a class to the registry; used by QOR_IMPLEMENT_SERIAL.
struct ClassRegistrar {
  explicit ClassRegistrar(const CRuntimeClass* cls);
};
}  // namespace qor

class CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual void Serialize(CArchive& ar);
  bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

  static const CRuntimeClass kClass;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define QOR_RUNTIME_CLASS(cls) (&cls::kClass)

// A persistent class: declare in the class body, implement once in its source.
#define QOR_DECLARE_SERIAL(cls)                                             \
 public:                                                                    \
  static const CRuntimeClass kClass;                                        \
  const CRuntimeClass* GetRuntimeClass() const override { return &kClass; } \
  static CObject* CreateObject();

#define QOR_IMPLEMENT_SERIAL(cls, base, schema)                                     \
  CObject* cls::CreateObject() { return new cls; }                                  \
  const CRuntimeClass cls::kClass{#cls, &base::kClass, schema, &cls::CreateObject}; \
  static const qor::ClassRegistrar qor_registrar_##cls(&cls::kClass);

// A class with a run-time record that is not stored by name (no creation).
#define QOR_DECLARE_DYNAMIC(cls)     \
 public:                             \
  static const CRuntimeClass kClass; \
  const CRuntimeClass* GetRuntimeClass() const override { return &kClass; }

#define QOR_IMPLEMENT_DYNAMIC(cls, base) \
  const CRuntimeClass cls::kClass{#cls, &base::kClass, 0xFFFF, nullptr};
