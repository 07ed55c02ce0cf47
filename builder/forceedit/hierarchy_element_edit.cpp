// The builder's edits of tree nodes through dialogs 289 and 288: a copy of
// the node's fields goes into the dialog and comes back only on OK.

#include <algorithm>

#include "builder/forceedit/hierarchy_element_dialog.h"
#include "builder/forceedit/hierarchy_platoon_dialog.h"
#include "common/app_services.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_name_index.h"

bool CHierarchyElement::Edit(CHierarchyArray* side, const CPieceArray* pieces) {
  if (!qor::HasApp()) return false;
  CHierarchyElementDialog dlg;
  dlg.m_side = side;
  dlg.m_node = this;
  dlg.m_pieces = pieces;
  dlg.m_name = m_name;
  dlg.m_rank = m_rank;
  dlg.m_platoonLeaderCapable = m_platoonLeaderCapable != 0;
  dlg.m_companyCommandCapable = m_companyCommandCapable != 0;
  dlg.m_isLeader = m_isLeader != 0;
  dlg.m_natoPiece = m_natoPiece;
  dlg.m_graphicPiece = m_graphicPiece;
  dlg.m_destroyedNatoPiece = m_destroyedNatoPiece;
  dlg.m_destroyedGraphicPiece = m_destroyedGraphicPiece;
  dlg.m_locked = m_locked != 0;
  if (!qor::App().RunDialog(dlg)) return false;
  m_name = dlg.m_name;
  m_rank = dlg.m_rank;
  // The node keeps its flags as numbers and the dialog as bools: any nonzero value went in as
  // true, and an accepted edit writes it back as 1.
  m_platoonLeaderCapable = dlg.m_platoonLeaderCapable ? 1 : 0;
  m_companyCommandCapable = dlg.m_companyCommandCapable ? 1 : 0;
  m_isLeader = dlg.m_isLeader ? 1 : 0;
  m_natoPiece = dlg.m_natoPiece;
  m_graphicPiece = dlg.m_graphicPiece;
  m_destroyedNatoPiece = dlg.m_destroyedNatoPiece;
  m_destroyedGraphicPiece = dlg.m_destroyedGraphicPiece;
  m_locked = dlg.m_locked ? 1 : 0;
  // Reached only after OK and once all fields are stored, so a cancelled dialog reports no change.
  qor::NoteHierarchyChange();
  return true;
}

// Works as the element's Edit does, with the platoon's own fields, and ends by reloading the
// graphics because the piece names may have changed.
bool CHierarchyPlatoon::Edit(CHierarchyArray* side, const CPieceArray* pieces) {
  if (!qor::HasApp()) return false;
  CHierarchyPlatoonDialog dlg;
  dlg.m_side = side;
  dlg.m_node = this;
  dlg.m_pieces = pieces;
  dlg.m_name = m_name;
  dlg.m_maxUnits = m_maxUnits;
  dlg.m_spacing = m_spacing;
  dlg.m_commandRadius = m_commandRadius;
  dlg.m_natoPiece = m_natoPiece;
  dlg.m_graphicPiece = m_graphicPiece;
  dlg.m_graphicLabelPiece = m_graphicLabelPiece;
  dlg.m_destroyedNatoPiece = m_destroyedNatoPiece;
  // Handed over as the raw value; the dialog turns it into a radio index while open.
  dlg.m_symbolSet = m_c2Mask;
  dlg.m_bosFlags = m_bosFlags;
  dlg.m_locked = m_locked != 0;
  if (!qor::App().RunDialog(dlg)) return false;
  m_name = dlg.m_name;
  // The record keeps max units in 16 bits: the dialog's top value is held
  // to the most it can store.
  m_maxUnits = std::min(dlg.m_maxUnits, kMaxStoredUnits);
  m_spacing = dlg.m_spacing;
  m_commandRadius = dlg.m_commandRadius;
  m_natoPiece = dlg.m_natoPiece;
  m_graphicPiece = dlg.m_graphicPiece;
  m_graphicLabelPiece = dlg.m_graphicLabelPiece;
  m_destroyedNatoPiece = dlg.m_destroyedNatoPiece;
  // The dialog can return only 0, 1, 2 or 4. A node that held 3 shows as None, and OK stores 0.
  m_c2Mask = dlg.m_symbolSet;
  m_bosFlags = dlg.m_bosFlags;
  m_locked = dlg.m_locked ? 1 : 0;
  qor::NoteHierarchyChange();
  // Comes after the piece names are stored, so the node already carries the new ones when its
  // graphics are loaded.
  LoadGraphics(pieces, 1.0f, false);
  return true;
}

// Edits the selected node in place and returns true only when its dialog was accepted. No
// selection, or a null node, gives false.
bool CHierarchyArray::EditSelected(const CPieceArray* pieces, qor::UnitsComponent* units) {
  CObject* node = nullptr;
  int kind = 0;
  if (!GetSelectedItem(&node, &kind) || !node) return false;
  bool edited = false;
  // The casts are unchecked, so kind alone decides the type: everything but an element is taken
  // for a CHierarchyPlatoon. A kind of node with another class would need its own branch here.
  // Passing this array as the side makes the name check run against it.
  if (kind == qor::echelon::kElement) {
    edited = static_cast<CHierarchyElement*>(node)->Edit(this, pieces);
  } else {
    edited = static_cast<CHierarchyPlatoon*>(node)->Edit(this, pieces);
  }
  // The tree is rebuilt only for an accepted edit, so Cancel leaves it as it was.
  if (edited) ReopenTree(units);
  return edited;
}
