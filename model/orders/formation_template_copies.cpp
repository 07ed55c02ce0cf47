// Template copies, counts and the formation-name chooser the builder's
// editors share.
#include <memory>

#include "common/app_services.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"

// The state comes over through CopyFrom alone, so a member that CopyFrom leaves out keeps its
// default in the copy.
CFormationPlatoonTemplate::CFormationPlatoonTemplate(const CFormationPlatoonTemplate& src) : CObject() {
  CFormationPlatoonTemplate::CopyFrom(&src);
}

// The base is default-constructed rather than copied, so the company's CopyFrom has to bring over
// the platoon fields as well.
CFormationCompanyTemplate::CFormationCompanyTemplate(const CFormationCompanyTemplate& src)
    : CFormationPlatoonTemplate() {
  CFormationCompanyTemplate::CopyFrom(&src);
}

// Makes a deep copy, each template rebuilt by its kind. Null entries and templates of another kind
// are left out, so the copy can be shorter than the source and its indices can differ.
CFormationTemplateArray::CFormationTemplateArray(const CFormationTemplateArray& src)
    : CObject(), m_fileName(src.m_fileName) {
  for (const auto& t : src) {
    if (!t) continue;
    if (t->GetKind() == CFormationPlatoonTemplate::kCompanyKind) {
      // A template that reports the company kind but is not of the company class is left out too.
      if (const auto* company = dynamic_cast<const CFormationCompanyTemplate*>(t.get()))
        Add(std::make_unique<CFormationCompanyTemplate>(*company));
    } else if (t->GetKind() == CFormationPlatoonTemplate::kPlatoonKind) {
      Add(std::make_unique<CFormationPlatoonTemplate>(*t));
    }
  }
}

int CFormationTemplateArray::CountOfKind(int kind) const {
  int count = 0;
  for (const auto& t : m_items) {
    if (t && t->GetKind() == kind) ++count;
  }
  return count;
}

const std::vector<std::string>& FixedFormationNames() {
  static const std::vector<std::string> names = {".None.", qor::area_formation::kSupportByFire,
                                                 qor::area_formation::kPositionArea};
  return names;
}

// The chosen index counts through the listed names first and then the fixed ones. A cancelled
// choice and a missing application both give an empty string, while picking ".None." returns that
// text.
std::string CFormationTemplateArray::ChooseFormationName(int kind, int commandAndControl) const {
  if (!qor::HasApp()) return std::string();
  std::vector<std::string> names;
  ListNames(kind, &names, commandAndControl, false);
  names.insert(names.end(), FixedFormationNames().begin(), FixedFormationNames().end());
  const int chosen = qor::App().Choose("Select the formation.", names, -1);
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return std::string();
  return names[static_cast<size_t>(chosen)];
}
