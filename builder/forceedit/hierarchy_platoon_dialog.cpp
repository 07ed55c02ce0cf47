/*
 * Edits the fields of a platoon or company node. The symbol set and the flags word are held in the
 * node's form outside the dialog, and as a radio index and an array of boxes while it is open.
 * OnInitDialog unpacks them and OnOK packs them again before the shared name check decides whether
 * the dialog may close.
 */
#include "builder/forceedit/hierarchy_platoon_dialog.h"

#include <climits>

#include "builder/forceedit/hierarchy_element_dialog.h"
#include "builder/forceedit/piece_choice.h"

// The values are bits and the indexes are positions, so they part at the end: 4 is index 3. The
// two functions must be changed together.
int CHierarchyPlatoonDialog::SymbolSetToIndex(int value) {
  switch (value) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    default: return 0;
  }
}

int CHierarchyPlatoonDialog::IndexToSymbolSet(int index) {
  switch (index) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    default: return 0;
  }
}

void CHierarchyPlatoonDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kName, m_name);
  dx.Int(kMaxUnits, m_maxUnits, -99, 32768);
  dx.Int(kSpacing, m_spacing, 0, 5000);
  dx.Int(kCommandRadius, m_commandRadius, INT_MIN, INT_MAX);
  dx.Text(kNatoPiece, m_natoPiece);
  dx.Text(kGraphicPiece, m_graphicPiece);
  dx.Text(kGraphicLabelPiece, m_graphicLabelPiece);
  dx.Text(kDestroyedNatoPiece, m_destroyedNatoPiece);
  dx.Radio(kSymbolSet, m_symbolIndex);
  // Box i stands for bit i, so the order of kBosIds fixes the meaning of the flags word.
  for (int i = 0; i < kBosCount; ++i) dx.Check(kBosIds[i], m_bos[i]);
  dx.Check(kLocked, m_locked);
}

void CHierarchyPlatoonDialog::OnInitDialog() {
  if (m_pieces && m_side) m_pieceNames = qor::ListChoosablePieceNames(m_pieces);
  m_symbolIndex = SymbolSetToIndex(m_symbolSet);
  // A word of 0x5 ticks boxes 0 and 2.
  for (int i = 0; i < kBosCount; ++i) m_bos[i] = (m_bosFlags & (1 << i)) != 0;
  UpdateData(false);
}

void CHierarchyPlatoonDialog::PackBosFlags() {
  // Starting from zero lets an unticked box clear its bit. Boxes 0 and 13 give 0x1 | 0x2000 =
  // 0x2001.
  m_bosFlags = 0;
  for (int i = 0; i < kBosCount; ++i) {
    if (m_bos[i]) m_bosFlags |= 1 << i;
  }
}

bool CHierarchyPlatoonDialog::PressButton(int id) {
  if (id == kFillAll) {
    // Reads the other controls first, so the refresh below does not undo what was typed in them.
    UpdateData(true);
    for (bool& box : m_bos) box = true;
    UpdateData(false);
    // Brings the flags word up to date at once; a box ticked by hand reaches it only at the next
    // packing.
    PackBosFlags();
    return true;
  }
  std::string* field = id == kChooseNato            ? &m_natoPiece
                       : id == kChooseGraphic       ? &m_graphicPiece
                       : id == kChooseGraphicLabel  ? &m_graphicLabelPiece
                       : id == kChooseDestroyedNato ? &m_destroyedNatoPiece
                                                    : nullptr;
  if (!field || !UpdateData(true)) return false;
  if (!qor::ChoosePieceName(m_pieceNames, *field)) return false;
  UpdateData(false);
  return true;
}

bool CHierarchyPlatoonDialog::OnOK() {
  if (!UpdateData(true)) return false;
  // Packing has to follow the exchange, which fills m_bos and m_symbolIndex from the controls.
  PackBosFlags();
  m_symbolSet = IndexToSymbolSet(m_symbolIndex);
  return qor::CheckHierarchyNameFree(m_side, m_name, m_node);
}
