// The builder's operations on kill tables: copies, padding to one entry per
// weapon, the blanket change and the exchange-file columns.
#include <algorithm>
#include <istream>

#include "model/equipment/kill_csv.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/weapon_array.h"

namespace qor::kill_csv {

// False means that not even an empty line could be read; a last line without a line break still
// counts as read. One '\r' before the break is dropped, so it does not end up in the row's last
// field.
bool ReadLine(std::istream& in, std::string& line) {
  line.clear();
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The text after the last comma is always a field of its own: "10,20," gives "10", "20" and "",
// and an empty line gives one empty field.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  // A row of a few hundred columns is split without growing the list.
  fields.reserve(static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1);
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    if (comma == std::string::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

bool ParseValue(const std::string& field, int minimum, int maximum, int& value) {
  size_t i = 0;
  bool negative = false;
  if (i < field.size() && field[i] == '-') {
    negative = true;
    ++i;
  }
  // An empty field and a lone "-" end here. The limit of nine digits, leading zeros included,
  // keeps the sum far inside a long long and the result inside a 32-bit int.
  if (i == field.size() || field.size() - i > 9) return false;
  long long number = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
    number = number * 10 + (field[i] - '0');
  }
  if (negative) number = -number;
  if (number < minimum || number > maximum) return false;
  value = static_cast<int>(number);
  return true;
}

bool HasValueCount(const std::vector<std::string>& fields, size_t first, size_t count) {
  // Checked first because the subtraction below is unsigned and would wrap round to a huge count.
  if (fields.size() < first) return false;
  const size_t left = fields.size() - first;
  // GetCsvRow ends every value with a comma, so its row for two entries, "10,20,", splits into
  // three fields. That one extra field is accepted only when it is empty.
  return left == count || (left == count + 1 && fields.back().empty());
}

}  // namespace qor::kill_csv

bool CWeaponPercentages::AddToAll(int change) {
  if (change == 0) return false;
  if (IsAllZero()) return true;
  // With a change of +10, 95 becomes 100 and 40 becomes 50. A cut that brings all five to 0 cannot
  // be reversed by a later rise, because the entry then counts as all zero.
  for (int* v : {&m_front, &m_back, &m_right, &m_left, &m_top}) *v = std::clamp(*v + change, 0, 100);
  return true;
}

int* CWeaponPercentages::AspectValue(int aspect) {
  // The files' order differs from the stored one: left before right.
  switch (aspect) {
    case 0: return &m_front;
    case 1: return &m_back;
    case 2: return &m_left;
    case 3: return &m_right;
    case 4: return &m_top;
    default: return nullptr;
  }
}

CKillPercentageArray::CKillPercentageArray(const CKillPercentageArray& other)
    : CObject(other), FromSmallObjectPool(other) {
  for (int i = 0; i < other.GetSize(); ++i) {
    CWeaponPercentages entry;
    // Null entries are added too, since an entry's position is what ties it to its weapon.
    Add(other.GetValues(i, entry) ? std::make_unique<CWeaponPercentages>(entry) : nullptr);
  }
}

void CKillPercentageArray::RemoveEntry(int index) {
  if (index >= 0 && index < GetSize()) RemoveAt(index);
}

void CKillPercentageArray::PadTo(int count) {
  while (GetSize() < count) Add(std::make_unique<CWeaponPercentages>());
}

// The result is the number of weapons, also for a null list or a table that is longer than the
// weapon list.
int CWeaponArray::PadKillPercentages(CKillPercentageArray* list) const {
  if (list != nullptr) list->PadTo(GetSize());
  return GetSize();
}

std::string CKillPercentageArray::GetCsvRow(int aspect) const {
  if (aspect < 0 || aspect > 4) return {};
  std::string row;
  for (int i = 0; i < GetSize(); ++i) {
    CWeaponPercentages entry;
    // AspectValue cannot give null here, as the aspect was checked above. Entries of 50, null and
    // 0 give "50,,0,".
    if (GetValues(i, entry)) row += std::to_string(*entry.AspectValue(aspect));
    row += ",";
  }
  return row;
}

bool CKillPercentageArray::ImportCsvRow(std::istream& in, int aspect) {
  std::string line;
  // The line is used up even when its values are then refused, so the stream stands at the next
  // row.
  if (!qor::kill_csv::ReadLine(in, line)) return false;
  return ImportCsvFields(qor::kill_csv::SplitFields(line), 0, aspect);
}

bool CKillPercentageArray::ImportCsvFields(const std::vector<std::string>& fields, size_t first, int aspect) {
  if (aspect < 0 || aspect > 4) return false;
  const auto n = static_cast<size_t>(GetSize());
  if (!qor::kill_csv::HasValueCount(fields, first, n)) return false;
  // Every field is checked before any value is stored.
  std::vector<int> values(n, 0);
  for (size_t i = 0; i < n; ++i) {
    CWeaponPercentages entry;
    const std::string& field = fields[first + i];
    if (!GetValues(static_cast<int>(i), entry)) {
      // A null entry's column is written empty.
      if (!field.empty()) return false;
      continue;
    }
    if (!qor::kill_csv::ParseValue(field, qor::kill_csv::kMinPercent, qor::kill_csv::kMaxPercent,
                                   values[i])) {
      return false;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    // Asking for an entry by address turns a loaded table into objects, so this waits until the
    // whole row has passed. Null entries are skipped.
    if (CWeaponPercentages* entry = GetAt(static_cast<int>(i))) *entry->AspectValue(aspect) = values[i];
  }
  return true;
}
