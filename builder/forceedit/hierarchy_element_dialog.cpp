/*
 * Moves the fields of one hierarchy element between the dialog's members and its controls, and
 * refuses a name that is already taken. DoDataExchange serves both directions: UpdateData(true)
 * reads the controls into the members, UpdateData(false) shows the members. A press or OK
 * therefore reads first and acts on the members afterwards. The name check is a free function
 * because the platoon dialog ends its OK with it too.
 */
#include "builder/forceedit/hierarchy_element_dialog.h"

#include "builder/forceedit/piece_choice.h"
#include "common/app_services.h"
#include "model/forces/hierarchy_array.h"

namespace qor {

bool CheckHierarchyNameFree(CHierarchyArray* side, const std::string& name, const CObject* node) {
  // Without a side there is nothing to clash with, so the name passes. A clash is refused even
  // when no app is there to show the message.
  if (!side || !side->IsNameUsed(name, node)) return true;
  if (HasApp())
    App().MessageBox("The name, " + name + ", has already been used", "Error!", MsgButtons::Ok,
                     MsgIcon::Error);
  return false;
}

}  // namespace qor

void CHierarchyElementDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kName, m_name);
  dx.Int(kRank, m_rank, -99, 100);
  dx.Check(kPlatoonLeaderCapable, m_platoonLeaderCapable);
  dx.Check(kCompanyCommandCapable, m_companyCommandCapable);
  // A leader must be capable of leading something.
  m_isLeaderEnabled = m_platoonLeaderCapable || m_companyCommandCapable;
  // Must stand between the capability boxes and the Is Leader box: it needs their new values, and
  // it clears the control so that the exchange below cannot read an old tick back.
  if (!m_isLeaderEnabled) {
    m_isLeader = false;
    SetControlText(kIsLeader, "0");
  }
  dx.Check(kIsLeader, m_isLeader);
  dx.Text(kNatoPiece, m_natoPiece);
  dx.Text(kGraphicPiece, m_graphicPiece);
  dx.Text(kDestroyedNatoPiece, m_destroyedNatoPiece);
  dx.Text(kDestroyedGraphicPiece, m_destroyedGraphicPiece);
  dx.Check(kLocked, m_locked);
}

void CHierarchyElementDialog::OnInitDialog() {
  if (m_pieces && m_side) m_pieceNames = qor::ListChoosablePieceNames(m_pieces);
}

bool CHierarchyElementDialog::PressButton(int id) {
  std::string* field = id == kChooseNato               ? &m_natoPiece
                       : id == kChooseGraphic          ? &m_graphicPiece
                       : id == kChooseDestroyedNato    ? &m_destroyedNatoPiece
                       : id == kChooseDestroyedGraphic ? &m_destroyedGraphicPiece
                                                       : nullptr;
  // The exchange itself does the work here: it recomputes whether Is Leader is allowed and clears
  // it if not.
  if (id == kPlatoonLeaderCapable || id == kCompanyCommandCapable) {
    UpdateData(true);
    return true;
  }
  // Reads the controls before the chooser opens; otherwise the refresh after it would overwrite
  // what was typed in the other fields.
  if (!field || !UpdateData(true)) return false;
  if (!qor::ChoosePieceName(m_pieceNames, *field)) return false;
  UpdateData(false);
  return true;
}

bool CHierarchyElementDialog::OnOK() {
  if (!UpdateData(true)) return false;
  return qor::CheckHierarchyNameFree(m_side, m_name, m_node);
}
