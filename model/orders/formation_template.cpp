/*
 * Stores named platoon and company formation layouts and finds them by name, kind and doctrine.
 * One Serialize per class serves both loading and saving, so the order of its calls is the file
 * format. A company layout builds on the platoon one, both when stored and when copied. The list
 * mixes both kinds, and its look-ups walk it in file order, so the first of two equal names wins.
 */
#include "model/orders/formation_template.h"

#include <memory>

#include "common/data_file.h"
#include "common/geometry.h"
#include "common/stored_values.h"
#include "model/equipment/list_file.h"

QOR_IMPLEMENT_SERIAL(CFormationPlatoonTemplate, CObject, 1)
QOR_IMPLEMENT_SERIAL(CFormationCompanyTemplate, CFormationPlatoonTemplate, 1)
QOR_IMPLEMENT_SERIAL(CFormationTemplateArray, CObject, 1)

namespace {

// Negative, so it can't be a list position, and distinct from the -1 that GetListIndex gives for
// an unlisted name.
constexpr int kSupportByFireIndex = -99;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` isn't
  // replaced again. `from` must not be empty, since an empty string is found at every position.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

CFormationPlatoonTemplate::~CFormationPlatoonTemplate() = default;

void CFormationPlatoonTemplate::Serialize(CArchive& ar) {
  for (int i = 0; i < kPlaces; ++i) {
    ar.Float(m_adminX[i]);
    ar.Float(m_adminY[i]);
    ar.Float(m_adminDirection[i]);
    ar.Float(m_combatX[i]);
    ar.Float(m_combatY[i]);
    ar.Float(m_combatDirection[i]);
  }
  // The loop goes over pointers, so the arrays are checked in place and not copied.
  for (const auto* values :
       {&m_adminX, &m_adminY, &m_adminDirection, &m_combatX, &m_combatY, &m_combatDirection}) {
    qor::RequireStoredReach(ar, *values, "A formation place");
  }
  ar.String(m_name);
  ar.Short(m_commandAndControl);
  ar.String(m_markerPieceName);
}

void CFormationPlatoonTemplate::CopyFrom(const CFormationPlatoonTemplate* src) {
  if (!src || src == this) return;
  m_adminX = src->m_adminX;
  m_adminY = src->m_adminY;
  m_adminDirection = src->m_adminDirection;
  m_combatX = src->m_combatX;
  m_combatY = src->m_combatY;
  m_combatDirection = src->m_combatDirection;
  m_name = src->m_name;
  m_commandAndControl = src->m_commandAndControl;
  m_markerPieceName = src->m_markerPieceName;
}

CFormationCompanyTemplate::~CFormationCompanyTemplate() = default;

void CFormationCompanyTemplate::Serialize(CArchive& ar) {
  // The platoon fields come first, so a company record starts with the same layout as a platoon
  // record.
  CFormationPlatoonTemplate::Serialize(ar);
  for (int l = 0; l < kLines; ++l) {
    ar.Float(m_adminLineX[l]);
    ar.Float(m_adminLineY[l]);
    ar.Float(m_adminLineDirection[l]);
    ar.Float(m_adminLineMaxLength[l]);
    ar.Flag(m_adminLineStackOpposite[l]);
    ar.Float(m_combatLineX[l]);
    ar.Float(m_combatLineY[l]);
    ar.Float(m_combatLineDirection[l]);
    ar.Float(m_combatLineMaxLength[l]);
    ar.Flag(m_combatLineStackOpposite[l]);
  }
  for (const auto* values :
       {&m_adminLineX, &m_adminLineY, &m_adminLineDirection, &m_adminLineMaxLength, &m_combatLineX,
        &m_combatLineY, &m_combatLineDirection, &m_combatLineMaxLength}) {
    qor::RequireStoredReach(ar, *values, "A formation line");
  }
  for (int i = 0; i < kSlots; ++i) {
    ar.Short(m_adminSlotLine[i]);
    ar.String(m_adminSlotFormation[i]);
    ar.Short(m_combatSlotLine[i]);
    ar.String(m_combatSlotFormation[i]);
  }
}

void CFormationCompanyTemplate::CopyFrom(const CFormationPlatoonTemplate* src) {
  CFormationPlatoonTemplate::CopyFrom(src);
  // A platoon or null source gives null here, and this object then keeps its own lines and slots.
  const auto* company = dynamic_cast<const CFormationCompanyTemplate*>(src);
  if (!company || company == this) return;
  m_adminLineX = company->m_adminLineX;
  m_adminLineY = company->m_adminLineY;
  m_adminLineDirection = company->m_adminLineDirection;
  m_adminLineMaxLength = company->m_adminLineMaxLength;
  m_adminLineStackOpposite = company->m_adminLineStackOpposite;
  m_combatLineX = company->m_combatLineX;
  m_combatLineY = company->m_combatLineY;
  m_combatLineDirection = company->m_combatLineDirection;
  m_combatLineMaxLength = company->m_combatLineMaxLength;
  m_combatLineStackOpposite = company->m_combatLineStackOpposite;
  m_adminSlotLine = company->m_adminSlotLine;
  m_adminSlotFormation = company->m_adminSlotFormation;
  m_combatSlotLine = company->m_combatSlotLine;
  m_combatSlotFormation = company->m_combatSlotFormation;
}

CFormationTemplateArray::~CFormationTemplateArray() = default;

int CFormationTemplateArray::FindIndexByName(const std::string& name, int* kind) const {
  // Both this return and the -1 below leave *kind unwritten, so the caller must test the result
  // before using it.
  if (name.empty()) return qor::kNotSet;
  for (int i = 0; i < GetSize(); ++i) {
    const CFormationPlatoonTemplate* t = GetAt(i);
    if (t && t->m_name == name) {
      if (kind) *kind = t->GetKind();
      return i;
    }
  }
  return -1;
}

CFormationPlatoonTemplate* CFormationTemplateArray::FindByName(const std::string& name) const {
  for (const auto& t : m_items) {
    // The list keeps ownership; the pointer is good only while the template stays in it.
    if (t && t->m_name == name) return t.get();
  }
  return nullptr;
}

int CFormationTemplateArray::ListNames(int kind, std::vector<std::string>* out, int commandAndControl,
                                       bool rename) const {
  if (!out) return 1;
  const int f = commandAndControl;
  for (const auto& t : m_items) {
    if (!t || t->GetKind() != kind) continue;
    const int c = t->m_commandAndControl;
    // With filter 3, doctrine 2 is listed (3 & 2 = 2) but 4 and 0 are not. With -1, 0 passes the
    // first test and 4 the second, as -1 has every bit set.
    if (!((f <= 0 && c <= 0) || (f & c) != 0)) continue;
    std::string name = t->m_name;
    if (rename) {
      // This order matters: "Platoon Column" becomes "Company Column", while the reverse order
      // would carry it on to "Battalion Column".
      ReplaceAll(name, "Company", "Battalion");
      ReplaceAll(name, "Platoon", "Company");
    }
    // Names are added behind whatever `out` already holds; it isn't cleared.
    out->push_back(std::move(name));
  }
  return 1;
}

int CFormationTemplateArray::GetListIndex(const std::string& name, int kind, int commandAndControl) const {
  if (name.empty()) return -1;
  // Tested before the list is built, so the answer is the same for every kind and filter, even if
  // a template bears this name.
  if (name == "Support By Fire") return kSupportByFireIndex;
  std::vector<std::string> names;
  // Names stay unrenamed to match the stored ones. The position counts listed templates only: for
  // platoon A, company B, platoon C, all without doctrine, C is 1 with kind 2 and filter 0, but 2
  // in FindIndexByName.
  ListNames(kind, &names, commandAndControl, false);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

int LoadFormationTemplateFile(CFormationTemplateArray* list, const std::string& fileName) {
  if (!list) return 0;
  // Reading goes into a separate list, so a failed or throwing read leaves the caller's templates
  // and file name untouched.
  auto read = std::make_unique<CFormationTemplateArray>();
  std::string opened;
  if (!qor::ReadListFile(
          fileName, "frm", [&](CArchive& ar) { read->Serialize(ar); }, opened))
    return 0;
  // The former templates are replaced, so pointers taken from FindByName earlier must be fetched
  // again.
  list->Elements() = std::move(read->Elements());
  // The name opened, not the one stored.
  list->m_fileName = opened;
  return 1;
}

bool CFormationTemplateArray::SaveAs(const std::string& name) {
  // The list stores its own file name: the file holds the name it is
  // written under, so that it reads back as it was written.
  return qor::SaveDataRecord(m_fileName, name, "frm", *this);
}
