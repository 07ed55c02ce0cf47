/*
 * Keeps a table of kill percentages, one row per weapon index, in one of two forms. A loaded table
 * stays as packed bytes, either in the archive's shared block or in the array's own vector, and
 * row objects are made from them on first need. Once objects exist they are what the readers use,
 * and a change first goes through Owned, which drops the bytes. Const readers may race to make the
 * objects, while loading and changing need the table to themselves. The same rows also feed the
 * HTML table of percentages.
 */
#include "model/equipment/kill_percentage_array.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "common/app_services.h"
#include "common/byte_string.h"
#include "model/equipment/equipment_pages.h"
#include "model/equipment/html_document.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/weapon_array.h"

QOR_IMPLEMENT_SERIAL(CWeaponPercentages, CObject, 1)
QOR_IMPLEMENT_SERIAL(CKillPercentageArray, CObject, 1)

namespace {

// Holds the {F} font mark, so each use passes it through WithFont first.
const char* const kNoPercentages =
    "<P ALIGN=CENTER>\r\n<FONT FACE=\"{F}\"><FONT SIZE=\"2\"><B>No Direct Fire Percentages "
    "Available</B></FONT></FONT>\r\n</P>\r\n";

std::string WithFont(std::string text) { return qor::WithHtmlFont(std::move(text)); }

}  // namespace

int CWeaponPercentages::GetValue(qor::KillAspect aspect) const {
  switch (aspect) {
    case qor::KillAspect::Front: return m_front;
    case qor::KillAspect::Back: return m_back;
    case qor::KillAspect::Right: return m_right;
    case qor::KillAspect::Left: return m_left;
    case qor::KillAspect::Top: return m_top;
  }
  return 0;
}

// Knows the four sides only; the top value has no code here, and an unknown code gives 0.
int CWeaponPercentages::GetValueForAspectCode(int aspectCode) const {
  switch (aspectCode) {
    case qor::kAspectCodeFront: return m_front;
    case qor::kAspectCodeRight: return m_right;
    case qor::kAspectCodeBack: return m_back;
    case qor::kAspectCodeLeft: return m_left;
    default: return 0;
  }
}

bool CWeaponPercentages::IsAllZero() const {
  return m_front == 0 && m_back == 0 && m_right == 0 && m_left == 0 && m_top == 0;
}

// The row is first put together with marks, then loaded into a document that fills them in. The
// cells follow the order of kAspects, which has to match the column order of the table around
// them.
std::string CWeaponPercentages::BuildRow(const CWeapon& weapon) const {
  static const char* const kAspects[] = {"*front*", "*back*", "*right*", "*left*", "*top*"};
  std::string row = "<TR>\r\n<TD WIDTH=\"30%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<A HREF=\"" +
                    qor::EscapeHtml(qor::RecordPageFileName(qor::PageKind::kWeapon, weapon.m_name)) +
                    "\"><FONT FACE=\"{F}\"><FONT SIZE=\"2\">*name*</FONT></FONT></A></TD>\r\n";
  for (const char* aspect : kAspects) {
    row +=
        std::string(
            "<TD WIDTH=\"14%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"{F}\"><FONT SIZE=\"2\">") +
        aspect + "</FONT></FONT></TD>\r\n";
  }
  row += "</TR>\r\n";
  CHtmlDocument doc;
  doc.SetText(WithFont(row));
  // The values first, so that a weapon name holding a placeholder stays as named.
  doc.ReplaceInt("*front*", m_front);
  doc.ReplaceInt("*back*", m_back);
  doc.ReplaceInt("*right*", m_right);
  doc.ReplaceInt("*left*", m_left);
  doc.ReplaceInt("*top*", m_top);
  doc.ReplaceEscaped("*name*", weapon.m_name);
  return doc.GetText();
}

namespace {

// A stored entry starts with two mark bytes: the class tag in bytes taken from an archive, or 1
// and 0 in those written by Serialize. Both zero means an absent row.
bool StoredPresent(const uint8_t* entry) { return (entry[0] | entry[1]) != 0; }

}  // namespace

// Takes over the bytes together with whatever keeps them alive, the vector or the shared block,
// and leaves the source as an empty table.
CKillPercentageArray::CKillPercentageArray(CKillPercentageArray&& other) noexcept
    : CObject(other),
      m_bytes(std::exchange(other.m_bytes, nullptr)),
      m_count(std::exchange(other.m_count, 0)),
      m_stored(std::move(other.m_stored)),
      m_block(std::move(other.m_block)),
      m_objects(other.m_objects.exchange(nullptr)) {}

CKillPercentageArray& CKillPercentageArray::operator=(CKillPercentageArray&& other) noexcept {
  // Without this test a move onto itself would empty the table.
  if (this != &other) {
    // A moved vector keeps its elements where they are: m_bytes stays valid.
    m_bytes = std::exchange(other.m_bytes, nullptr);
    m_count = std::exchange(other.m_count, 0);
    m_stored = std::move(other.m_stored);
    m_block = std::move(other.m_block);
    // The inner exchange takes the source's objects, the outer one installs them and returns the
    // old ones for deletion.
    delete m_objects.exchange(other.m_objects.exchange(nullptr));
  }
  return *this;
}

// Only the objects are held by a raw pointer; the bytes are freed by the vector or the shared
// block.
CKillPercentageArray::~CKillPercentageArray() { delete m_objects.load(); }

// Forgets the packed form and leaves the objects alone. With no objects made, the table is empty
// after this.
void CKillPercentageArray::DropStored() {
  m_bytes = nullptr;
  m_count = 0;
  // The swap gives the memory back, where clear() would keep the capacity.
  std::vector<uint8_t>().swap(m_stored);
  m_block.reset();
}

void CKillPercentageArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Storing turns the table into objects and drops the bytes. An absent row is written as a null
    // object, so the indexes survive a reload.
    const Objects& objects = Owned();
    ar.WriteCount(static_cast<uint32_t>(objects.entries.size()));
    for (int i = 0; i < GetSize(); ++i) ar.WriteObject(GetAt(i));
    return;
  }
  // Each entry takes at least its 16-bit tag. Nothing changes unless the
  // whole table was read.
  const uint32_t n = ar.ReadCount(2);
  // A run of entries named by the class index read before is taken as it
  // stands: its class tags are the marks of present entries. A table that is
  // one such run in a block the archive shares is kept where it lies.
  const uint8_t* first = nullptr;
  // A run can be kept in place only if the archive shares the ownership of its bytes; otherwise
  // nothing is taken here and the loop below copies.
  const size_t firstTaken =
      ar.BytesOwner() != nullptr
          ? ar.TakeRecordRunInPlace(&CWeaponPercentages::kClass, CWeaponPercentages::kStoredSize, n, first)
          : 0;
  if (n > 0 && firstTaken == n) {
    // Must come first, as it would reset the block, pointer and count set next.
    DropStored();
    m_block = ar.BytesOwner();
    m_bytes = first;
    m_count = n;
  } else {
    // Room for as many entries as the bytes left can hold with their fields;
    // a count made of null entries grows the table as it is read.
    const size_t room =
        firstTaken + static_cast<size_t>(std::min<uint64_t>(n - firstTaken, ar.BytesLeft() / kStride + 1));
    std::vector<uint8_t> stored;
    // The cap keeps a wrong count from reserving huge memory. At 12 bytes an entry, a count of
    // 60000 with 120 bytes left and nothing taken yet reserves min(60000, 120 / 12 + 1) = 11
    // entries.
    stored.reserve(room * kStride);
    if (firstTaken > 0) stored.insert(stored.end(), first, first + firstTaken * kStride);
    // The step is left to the body, since a run advances i by as many entries as it took.
    for (uint32_t i = static_cast<uint32_t>(firstTaken); i < n;) {
      const uint8_t* run = nullptr;
      const size_t taken =
          ar.TakeRecordRunInPlace(&CWeaponPercentages::kClass, CWeaponPercentages::kStoredSize, n - i, run);
      if (taken > 0) {
        stored.insert(stored.end(), run, run + taken * kStride);
        i += static_cast<uint32_t>(taken);
        continue;
      }
      // Reached when no run starts here, such as at a null entry: one object is read and packed
      // into the form of a run.
      CWeaponPercentages entry;
      const bool present = ar.ReadObjectInto(entry);
      // Read as 16-bit values, so they fit their stored form again.
      const int values[] = {entry.m_front, entry.m_back, entry.m_right, entry.m_left, entry.m_top};
      // The mark that StoredPresent tests. An absent row still gets its value bytes, which keeps
      // every entry kStride long.
      stored.push_back(present ? 1 : 0);
      stored.push_back(0);
      // Low byte first: 300 is stored as 2C 01 and -2 as FE FF. The order of the values must stay
      // that of the runs, as ReadStored reads both.
      for (int v : values) {
        stored.push_back(static_cast<uint8_t>(v));
        stored.push_back(static_cast<uint8_t>(static_cast<unsigned>(v) >> 8));
      }
      ++i;
    }
    // The old table is dropped only now, after the last read that could fail. The pointer is taken
    // after the move, from the vector that now owns the bytes.
    DropStored();
    m_stored = std::move(stored);
    m_bytes = m_stored.data();
    m_count = n;
  }
  // Loading changes the table, which no other thread reads meanwhile: no
  // need to wait for the bytes just written with a full fence.
  if (Objects* made = m_objects.load(std::memory_order_relaxed)) {
    // GetSize and GetValues prefer objects to bytes, so objects left from before the load would
    // hide the new table.
    m_objects.store(nullptr, std::memory_order_relaxed);
    delete made;
  }
}

// Makes the objects from the bytes on first use. Several threads may build at once, but one result
// is published. The bytes are left in place, because another thread may still be reading them.
const CKillPercentageArray::Objects& CKillPercentageArray::Made() const {
  if (const Objects* made = m_objects.load(std::memory_order_acquire)) return *made;
  auto objects = std::make_unique<Objects>();
  const size_t n = m_count;
  objects->entries.resize(n);
  objects->present.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* e = m_bytes + i * kStride;
    // An absent row keeps a default entry and a present flag of 0, so both vectors stay aligned
    // with the row index.
    if (!StoredPresent(e)) continue;
    objects->entries[i].ReadStored(e + 2);
    objects->present[i] = 1;
  }
  Objects* expected = nullptr;
  // The winner gives up ownership to m_objects. A loser finds the published objects in expected,
  // and its own are freed on return.
  if (m_objects.compare_exchange_strong(expected, objects.get(), std::memory_order_acq_rel)) {
    return *objects.release();
  }
  return *expected;  // made by another thread meanwhile
}

// Call before any change. The objects are made before the bytes go, as the other order would give
// an empty table. No other thread may be reading the table meanwhile.
CKillPercentageArray::Objects& CKillPercentageArray::Owned() {
  auto& objects = const_cast<Objects&>(Made());
  if (m_bytes != nullptr) DropStored();
  return objects;
}

int CKillPercentageArray::GetSize() const {
  if (const Objects* made = m_objects.load(std::memory_order_acquire)) {
    return static_cast<int>(made->entries.size());
  }
  return static_cast<int>(m_count);
}

// Returns null for a bad index and for an absent row alike. The pointer leads into a vector, so do
// not keep it across Add or RemoveAt. The first call makes objects for the whole table; GetValues
// avoids that.
const CWeaponPercentages* CKillPercentageArray::GetAt(int i) const {
  if (i < 0 || i >= GetSize()) return nullptr;
  const Objects& objects = Made();
  const auto at = static_cast<size_t>(i);
  return objects.present[at] ? &objects.entries[at] : nullptr;
}

CWeaponPercentages* CKillPercentageArray::GetAt(int i) {
  if (i < 0 || i >= GetSize()) return nullptr;
  Objects& objects = Owned();
  const auto at = static_cast<size_t>(i);
  return objects.present[at] ? &objects.entries[at] : nullptr;
}

// Copies one row without making objects. On false, out is left as it was.
bool CKillPercentageArray::GetValues(int i, CWeaponPercentages& out) const {
  if (i < 0 || i >= GetSize()) return false;
  const auto at = static_cast<size_t>(i);
  if (const Objects* made = m_objects.load(std::memory_order_acquire)) {
    if (!made->present[at]) return false;
    out = made->entries[at];
    return true;
  }
  // Row 3 starts at byte 36: its mark is in bytes 36 and 37, its values from 38 on.
  const uint8_t* e = m_bytes + at * kStride;
  if (!StoredPresent(e)) return false;
  out.ReadStored(e + 2);
  return true;
}

// A null entry is added as an absent row, which still takes an index. The values are copied and
// the passed object is freed; the new row's index is returned.
int CKillPercentageArray::Add(std::unique_ptr<CWeaponPercentages> entry) {
  Objects& objects = Owned();
  objects.present.push_back(entry != nullptr ? 1 : 0);
  objects.entries.push_back(entry != nullptr ? *entry : CWeaponPercentages());
  return GetSize() - 1;
}

// The index must be valid. Later rows move down by one, so the weapon of the same index has to be
// removed as well to keep the two lists in step.
void CKillPercentageArray::RemoveAt(int i) {
  assert(i >= 0 && i < GetSize());
  Objects& objects = Owned();
  objects.entries.erase(objects.entries.begin() + i);
  objects.present.erase(objects.present.begin() + i);
}

// Does not go through Owned, which would make objects only to delete them.
void CKillPercentageArray::RemoveAll() {
  DropStored();
  delete m_objects.exchange(nullptr);
}

// Cuts the rows beyond the last weapon: 12 rows against 10 weapons keep rows 0 to 9. The note is
// extended and true returned only if something was cut; without a weapon list nothing changes.
bool CKillPercentageArray::TrimToWeaponCount(const CWeaponArray* weapons, std::string& note) {
  if (weapons == nullptr) return false;
  const int keep = std::max(weapons->GetSize(), 0);
  if (GetSize() <= keep) return false;
  if (Objects* made = m_objects.load(std::memory_order_acquire)) {
    made->entries.resize(static_cast<size_t>(keep));
    made->present.resize(static_cast<size_t>(keep));
  } else {
    // The entries kept stay where they are.
    m_count = static_cast<size_t>(keep);
  }
  note += "\to Excess weapons have been removed from pK list\r\n";
  return true;
}

// A bad index, an absent row and an unknown aspect code all give 0, the same as a stored zero.
int CKillPercentageArray::GetKillPercentage(int weaponIndex, int aspectCode) const {
  CWeaponPercentages entry;
  return GetValues(weaponIndex, entry) ? entry.GetValueForAspectCode(aspectCode) : 0;
}

// Row i belongs to weapon i. The "none available" text stands in when there is no list, no row, no
// template or no row worth showing.
std::string CKillPercentageArray::BuildTable(const CWeaponArray* weapons) const {
  if (weapons == nullptr || IsEmpty()) return WithFont(kNoPercentages);
  CHtmlDocument doc;
  if (!qor::LoadSection(doc, "percentKillArray.htm")) return WithFont(kNoPercentages);
  std::string rows;
  for (int i = 0; i < GetSize(); ++i) {
    CWeaponPercentages entry;
    const CWeapon* weapon = weapons->GetAt(i);
    // Left out are absent rows, rows without a weapon and rows whose five values are all 0.
    if (!GetValues(i, entry) || weapon == nullptr || entry.IsAllZero()) continue;
    rows += entry.BuildRow(*weapon);
  }
  if (rows.empty()) return WithFont(kNoPercentages);
  doc.Replace("*weapons*", rows);
  return doc.GetText();
}

std::string CKillPercentageArray::BuildTable(const CQorDatabase* database) const {
  return BuildTable(database != nullptr ? database->GetWeaponList() : nullptr);
}
