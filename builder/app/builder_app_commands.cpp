/*
 * Decides when certain tree and sound commands are available, and saves the sound list. The update
 * rules only read the document and its units, while saving also changes the document.
 */
#include "builder/app/builder_app_commands.h"

#include "builder/app/qorsmith_doc.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/forces/hierarchy_array.h"
#include "model/scenario/qor_units.h"

namespace qor {

bool IsTacSopEnabled(const CQorsmithDoc& doc, int index) {
  const CQorUnits* units = doc.GetUnits();
  if (!units || index < 0 || index >= 20) return false;
  const CHierarchyArray* tree = units->GetTreeHierarchy();
  CObject* node = nullptr;
  // Stays 0 unless GetSelectedItem sets it; kind 1 is an element and is refused below.
  int kind = 0;
  // An element is no node: the orders go to platoons and companies.
  if (!tree || !tree->GetSelectedItem(&node, &kind) || !node || kind == 1) return false;
  return units->HasOrderSOPList() && !units->IsBusy();
}

bool IsRecallDetachedEnabled(const CQorsmithDoc& doc) { return doc.CanRecallDetachedFromTree(); }

bool HasSounds(const CSoundManager* sounds) { return sounds && !sounds->IsEmpty(); }

bool SaveSoundList(CQorsmithDoc& doc, CSoundManager& sounds, bool saveAs) {
  if (!sounds.SaveAs(saveAs ? std::string() : sounds.GetFileName())) return false;
  if (CQorDatabase* db = doc.GetDatabase()) {
    // The name is read back after SaveAs, because with an empty argument the caller does not know
    // it beforehand.
    db->m_soundListName = sounds.GetFileName();
    doc.SetModifiedFlag(true);
  }
  return true;
}

}  // namespace qor
