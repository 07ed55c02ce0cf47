#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"

class CQorDatabase;
class CWeapon;
class CWeaponArray;

namespace qor {
// The columns of a kill entry, in stored order.
enum class KillAspect { Front = 0, Back = 1, Right = 2, Left = 3, Top = 4 };

// The aspect codes of direct fire: the side of the target the shot strikes.
constexpr int kAspectCodeFront = 1;
constexpr int kAspectCodeRight = 2;
constexpr int kAspectCodeBack = 3;
constexpr int kAspectCodeLeft = 4;
}  // namespace qor

// The percent chance that a hit by one weapon kills a vehicle, by aspect.
class CWeaponPercentages : public CObject {
  QOR_DECLARE_SERIAL(CWeaponPercentages)
 public:
  CWeaponPercentages() = default;
  CWeaponPercentages(int front, int back, int right, int left, int top)
      : m_front(front), m_back(back), m_right(right), m_left(left), m_top(top) {}
  // Here, so that a table's load reads the fields in place.
  void Serialize(CArchive& ar) override {
    ar.Short(m_front);
    ar.Short(m_back);
    ar.Short(m_right);
    ar.Short(m_left);
    ar.Short(m_top);
  }
  // The stored fields as Serialize reads them: five 16-bit values, sign-extended.
  static constexpr size_t kStoredSize = 10;
  void ReadStored(const uint8_t* b) {
    auto at = [b](int i) { return static_cast<int>(static_cast<int16_t>(b[2 * i] | (b[2 * i + 1] << 8))); };
    m_front = at(0);
    m_back = at(1);
    m_right = at(2);
    m_left = at(3);
    m_top = at(4);
  }

  int GetValue(qor::KillAspect aspect) const;
  // The column an aspect code of direct fire reads; 0 for any other code.
  int GetValueForAspectCode(int aspectCode) const;
  bool IsAllZero() const;
  // Adds the change to all five values, each kept to 0..100; an entry of
  // five zeros (a weapon that cannot kill) stays so. False for a change of 0.
  bool AddToAll(int change);
  // The value of an exchange-file aspect (0 front, 1 rear, 2 left, 3 right,
  // 4 top); null for another aspect.
  int* AspectValue(int aspect);

  // The entry's row of the vehicle page's kill table.
  std::string BuildRow(const CWeapon& weapon) const;

  int m_front = 0;
  int m_back = 0;
  int m_right = 0;
  int m_left = 0;
  int m_top = 0;
};

// A vehicle's (or turret's) kill table: entry i belongs to the weapon at
// position i of the weapon list; a missing or null entry defines no chance.
// Stored as an object array of CWeaponPercentages. A full database holds one
// entry for every weapon of every vehicle, so a loaded table keeps its
// entries as the bytes they were stored in, side by side (where the file was
// read whole, in place in its block), and makes objects of them only when one
// is asked for by address (to be shown or changed).
class CKillPercentageArray : public CObject, public qor::FromSmallObjectPool {
  QOR_DECLARE_SERIAL(CKillPercentageArray)
 public:
  CKillPercentageArray() = default;
  // A deep copy: a new entry with the same values for every entry.
  CKillPercentageArray(const CKillPercentageArray& other);
  CKillPercentageArray(CKillPercentageArray&& other) noexcept;
  CKillPercentageArray& operator=(CKillPercentageArray&& other) noexcept;
  ~CKillPercentageArray() override;
  void Serialize(CArchive& ar) override;

  int GetSize() const;
  bool IsEmpty() const { return GetSize() == 0; }
  // Null for an index outside the table or a null entry. Adding entries may
  // move the others.
  const CWeaponPercentages* GetAt(int i) const;
  CWeaponPercentages* GetAt(int i);
  const CWeaponPercentages* operator[](int i) const { return GetAt(i); }
  CWeaponPercentages* operator[](int i) { return GetAt(i); }
  // The entry at i by value: false for an index outside the table or a null
  // entry. Reads a loaded table without making objects of it.
  bool GetValues(int i, CWeaponPercentages& out) const;
  // Appends a copy of the entry (a null entry stays null); its index.
  int Add(std::unique_ptr<CWeaponPercentages> entry);
  void RemoveAt(int i);
  void RemoveAll();
  // Destroys and removes the entry; an index outside the list does nothing.
  void RemoveEntry(int index);
  // Appends blank entries until the table has `count` of them; a longer
  // table keeps all its entries.
  void PadTo(int count);
  // The aspect's column for an exchange file: every entry's value followed
  // by "," (a null entry adds only the ","); empty for another aspect.
  std::string GetCsvRow(int aspect) const;
  // Reads the aspect's column back: per present entry a decimal integer
  // 0..100 and one separator. False (and the table unchanged) for a field
  // that is not such a number, a row that ends early or another aspect.
  bool ImportCsvRow(std::istream& in, int aspect);
  // The same over a row already split, its values from `first` on.
  bool ImportCsvFields(const std::vector<std::string>& fields, size_t first, int aspect);

  // Drops entries beyond the weapon list's count, noting it once. False
  // without a weapon list.
  bool TrimToWeaponCount(const CWeaponArray* weapons, std::string& note);

  // The entry of a weapon, null for an index outside the table or a null entry.
  const CWeaponPercentages* GetEntry(int weaponIndex) const { return GetAt(weaponIndex); }
  // The kill percentage of a weapon at an aspect code of direct fire; 0
  // (cannot kill) for a missing entry or another code.
  int GetKillPercentage(int weaponIndex, int aspectCode) const;

  // The vehicle page's kill table. `weapons` is the database's weapon list,
  // null when there is no database or no weapon list is loaded.
  std::string BuildTable(const CWeaponArray* weapons) const;
  // The same for the weapon list the database has loaded.
  std::string BuildTable(const CQorDatabase* database) const;

 private:
  struct Objects {
    std::vector<CWeaponPercentages> entries;
    std::vector<uint8_t> present;  // 0 for a null entry
  };
  // Each loaded entry takes the bytes of one stored element: a 16-bit mark,
  // 0 for a null entry, then the five stored fields.
  static constexpr size_t kStride = 2 + CWeaponPercentages::kStoredSize;

  // The entries as objects, made from the stored bytes at the first request
  // by address. From then on they are the table. A const request may come
  // from more than one thread, so the objects are published atomically.
  const Objects& Made() const;
  // The same, for a change: the stored bytes are dropped.
  Objects& Owned();

  // Drops the stored entries, owned or viewed.
  void DropStored();

  // The stored entries: m_count of them at m_bytes, either in m_stored or,
  // for a table read whole from a file's block, in that block, held by m_block.
  const uint8_t* m_bytes = nullptr;
  size_t m_count = 0;
  std::vector<uint8_t> m_stored;
  std::shared_ptr<const uint8_t[]> m_block;
  mutable std::atomic<Objects*> m_objects{nullptr};
};
