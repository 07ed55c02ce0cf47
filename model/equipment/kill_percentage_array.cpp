#include "model/equipment/kill_percentage_array.h"

#include <algorithm>
#include <cassert>

#include "common/app_services.h"
#include "common/byte_string.h"
#include "model/equipment/equipment_pages.h"
#include "model/equipment/html_document.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/weapon_array.h"

QOR_IMPLEMENT_SERIAL(CWeaponPercentages, CObject, 1)
QOR_IMPLEMENT_SERIAL(CKillPercentageArray, CObject, 1)

namespace {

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

void CKillPercentageArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<uint32_t>(m_entries.size()));
    for (int i = 0; i < GetSize(); ++i) ar.WriteObject(GetAt(i));
    return;
  }
  // Each entry takes at least its 16-bit tag. Nothing changes unless the
  // whole table was read.
  const uint32_t n = ar.ReadCount(2);
  // Room for as many entries as the bytes left can hold with their fields;
  // a count made of null entries grows the table as it is read.
  const size_t room = static_cast<size_t>(std::min<uint64_t>(n, ar.BytesLeft() / 12 + 1));
  std::vector<CWeaponPercentages> entries;
  std::vector<uint8_t> present;
  entries.reserve(room);
  present.reserve(room);
  for (uint32_t i = 0; i < n; ++i) {
    CWeaponPercentages& entry = entries.emplace_back();
    if (const uint8_t* fields =
            ar.TakeRecordInPlace(&CWeaponPercentages::kClass, CWeaponPercentages::kStoredSize)) {
      entry.ReadStored(fields);
      present.push_back(1);
    } else {
      present.push_back(ar.ReadObjectInto(entry) ? 1 : 0);
    }
  }
  m_entries = std::move(entries);
  m_present = std::move(present);
}

int CKillPercentageArray::Add(std::unique_ptr<CWeaponPercentages> entry) {
  m_present.push_back(entry != nullptr ? 1 : 0);
  m_entries.push_back(entry != nullptr ? *entry : CWeaponPercentages());
  return GetSize() - 1;
}

void CKillPercentageArray::RemoveAt(int i) {
  assert(i >= 0 && i < GetSize());
  m_entries.erase(m_entries.begin() + i);
  m_present.erase(m_present.begin() + i);
}

void CKillPercentageArray::RemoveAll() {
  m_entries.clear();
  m_present.clear();
}

bool CKillPercentageArray::TrimToWeaponCount(const CWeaponArray* weapons, std::string& note) {
  if (weapons == nullptr) return false;
  bool removed = false;
  while (GetSize() > weapons->GetSize()) {
    RemoveAt(GetSize() - 1);
    removed = true;
  }
  if (removed) note += "\to Excess weapons have been removed from pK list\r\n";
  return removed;
}

int CKillPercentageArray::GetKillPercentage(int weaponIndex, int aspectCode) const {
  const CWeaponPercentages* entry = GetEntry(weaponIndex);
  return entry != nullptr ? entry->GetValueForAspectCode(aspectCode) : 0;
}

std::string CKillPercentageArray::BuildTable(const CWeaponArray* weapons) const {
  if (weapons == nullptr || IsEmpty()) return WithFont(kNoPercentages);
  CHtmlDocument doc;
  if (!qor::LoadSection(doc, "percentKillArray.htm")) return WithFont(kNoPercentages);
  std::string rows;
  for (int i = 0; i < GetSize(); ++i) {
    const CWeaponPercentages* entry = GetAt(i);
    const CWeapon* weapon = weapons->GetAt(i);
    if (entry == nullptr || weapon == nullptr || entry->IsAllZero()) continue;
    rows += entry->BuildRow(*weapon);
  }
  if (rows.empty()) return WithFont(kNoPercentages);
  doc.Replace("*weapons*", rows);
  return doc.GetText();
}

std::string CKillPercentageArray::BuildTable(const CQorDatabase* database) const {
  return BuildTable(database != nullptr ? database->GetWeaponList() : nullptr);
}
