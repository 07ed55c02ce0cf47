// The document's services for the unit clipboard and unit packages: they
// hand the units component the map and the database, create it for a
// package when absent, and keep the document consistent afterwards.
#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"

bool CQorsmithDoc::CutSelectedUnits(const CTaskOrgArray* selection, CUnitArray* clipUnits,
                                    CHierarchyArray* clipHierarchy, bool remove) {
  if (!GetUnits() || !selection || !clipUnits || !clipHierarchy) return false;
  if (!m_units->CopyUnitsToClipboard(selection, clipUnits, clipHierarchy, remove)) return false;
  // A plain copy ends here: the document has not changed, so there is nothing to prune, rebind or
  // mark as modified.
  if (!remove) return true;
  if (m_taskOrg) m_units->PruneTaskOrganisation(m_taskOrg.get());
  Rebind();
  SetModifiedFlag(true);
  if (qor::HasApp()) qor::App().RefreshActiveView();
  return true;
}

bool CQorsmithDoc::PasteUnits(const CUnitArray* clipUnits, const CHierarchyArray* clipHierarchy, int side,
                              CTaskOrgArray* selection) {
  // Only the units component is required here; map and database are passed on as they are and may
  // be null.
  if (!GetUnits() ||
      !m_units->PasteUnits(clipUnits, clipHierarchy, side, selection, GetGameMap(), GetDatabase()))
    return false;
  SetModifiedFlag(true);
  Rebind();
  return true;
}

bool CQorsmithDoc::AddUnitPackage(int side, CTaskOrgArray* selection) {
  if (!GetDatabase() || !GetGameMap() || !selection) return false;
  // The component is made only after the checks above, so those early returns have nothing to
  // undo. From here on a failure must go through DropIfMade, or a document without units would be
  // left with an empty units component.
  const bool made = MakeComponent(kUnits);
  if (!m_units->AddUnitPackage(side, selection, GetDatabase(), GetGameMap())) {
    DropIfMade(kUnits, made);
    return false;
  }
  SetModifiedFlag(true);
  Rebind();
  return true;
}

bool CQorsmithDoc::CreatePackageFromTree(const void* context) {
  // The database is required, but the map is passed on unchecked and may be null.
  return GetUnits() && GetDatabase() && m_units->CreatePackageFromTree(GetDatabase(), GetGameMap(), context);
}

bool CQorsmithDoc::CanCreatePackageFromTree(const void* context) const {
  return GetUnits() && GetDatabase() && m_units->CanCreatePackageFromTree(context);
}

bool CQorsmithDoc::CreateUnitPackage(CHierarchyPlatoon* node, const void* context) {
  // The node is not checked here; as in CreatePackageFromTree, the map may be null.
  return GetUnits() && GetDatabase() &&
         m_units->CreateUnitPackage(node, GetDatabase(), GetGameMap(), context);
}

void CQorsmithDoc::ReplaceUnitsWithEmpty() {
  // The drop has to come first, because MakeComponent does nothing while the component is marked
  // as present.
  DropComponent(kUnits);
  MakeComponent(kUnits);
  SetModifiedFlag(true);
}
