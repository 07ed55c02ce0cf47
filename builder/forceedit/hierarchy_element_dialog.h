#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"

class CHierarchyArray;
class CObject;
class CPieceArray;

// Dialog 289 "Hierarchy Element Data": the builder-side fields of one
// element. The caller sets the side, the pieces and the edited node, fills
// the fields, runs it and reads them back after OK. OK is refused while
// another node of the side bears the name.
class CHierarchyElementDialog : public qor::DialogController {
 public:
  enum : int {
    kName = 1087,
    kRank = 1249,
    kPlatoonLeaderCapable = 1247,
    kCompanyCommandCapable = 1248,
    kIsLeader = 1246,
    kNatoPiece = 1036,
    kGraphicPiece = 1037,
    kDestroyedNatoPiece = 1244,
    kDestroyedGraphicPiece = 1245,
    kLocked = 1315,
    kChooseNato = 1010,
    kChooseGraphic = 1011,
    kChooseDestroyedNato = 1242,
    kChooseDestroyedGraphic = 1243,
  };

  std::string Caption() const override { return "Hierarchy Element Data"; }
  // The capability boxes and the piece choosers.
  bool PressButton(int id) override;

  CHierarchyArray* m_side = nullptr;
  const CObject* m_node = nullptr;  // its own name is no clash
  const CPieceArray* m_pieces = nullptr;

  std::string m_name;
  int m_rank = 0;  // -99 none
  bool m_platoonLeaderCapable = false;
  bool m_companyCommandCapable = false;
  bool m_isLeader = false;
  std::string m_natoPiece;
  std::string m_graphicPiece;
  std::string m_destroyedNatoPiece;
  std::string m_destroyedGraphicPiece;
  bool m_locked = false;

  // "Is Leader" may be set only while one of the capability boxes is.
  bool IsLeaderEnabled() const { return m_isLeaderEnabled; }
  const std::vector<std::string>& PieceNames() const { return m_pieceNames; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  bool m_isLeaderEnabled = false;
  std::vector<std::string> m_pieceNames;
};

namespace qor {
// The refusal of a name another node of the side bears, with its message;
// true when the name is free.
bool CheckHierarchyNameFree(CHierarchyArray* side, const std::string& name, const CObject* node);
}  // namespace qor
