// The builder document's Environment > Edit: the environment's editor over
// the scenario's environment component.

#include "builder/app/qorsmith_doc.h"
#include "model/battlefield/environment.h"

bool CQorsmithDoc::OnEnvironmentEdit(CTaskOrgArray* group) {
  bool made = false;
  if (!GetEnvironmentComponent()) {
    m_environment = std::make_unique<CQorEnvironment>();
    m_present[kEnvironment] = 1;
    made = true;
  }
  if (!m_environment->Edit(this, group)) {
    if (made) DropComponent(kEnvironment);
    return false;
  }
  SetModifiedFlag(true);
  return true;
}
