#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"

class CHierarchyArray;
class CObject;
class CPieceArray;

// Dialog 288 "Hierarchy Platoon Data": the builder-side fields of a platoon
// or company. The symbol set shows as a radio index (1 NATO, 2 Soviet, 4
// Insurgent; anything else None) and the BOS flags word as fourteen boxes.
class CHierarchyPlatoonDialog : public qor::DialogController {
 public:
  enum : int {
    kName = 1087,
    kMaxUnits = 1240,
    kSpacing = 1241,
    kCommandRadius = 1246,
    kNatoPiece = 1036,
    kGraphicPiece = 1037,
    kGraphicLabelPiece = 1038,
    kDestroyedNatoPiece = 1244,
    kSymbolSet = 1079,  // the radio group 1079-1082
    kLocked = 1315,
    kFillAll = 1321,
    kChooseNato = 1010,
    kChooseGraphic = 1011,
    kChooseGraphicLabel = 1012,
    kChooseDestroyedNato = 1242,
    kBosCount = 14,
  };
  // The BOS boxes in bit order (Attack 0x1 ... Observer 0x2000).
  static constexpr int kBosIds[kBosCount] = {1302, 1310, 1304, 1102, 1306, 1307, 1312,
                                             1308, 1309, 1303, 1311, 1313, 1314, 1316};

  std::string Caption() const override { return "Hierarchy Platoon Data"; }
  // Fill All and the piece choosers.
  bool PressButton(int id) override;

  CHierarchyArray* m_side = nullptr;
  const CObject* m_node = nullptr;
  const CPieceArray* m_pieces = nullptr;

  std::string m_name;
  int m_maxUnits = 0;  // -99 no limit
  int m_spacing = 1;   // m/10
  int m_commandRadius = 0;
  std::string m_natoPiece;
  std::string m_graphicPiece;
  std::string m_graphicLabelPiece;
  std::string m_destroyedNatoPiece;
  int m_symbolSet = 0;  // the node's value; the radio index while open
  int m_bosFlags = 0;
  bool m_bos[kBosCount] = {};
  bool m_locked = false;

  // The radio index of a symbol-set value and back.
  static int SymbolSetToIndex(int value);
  static int IndexToSymbolSet(int index);
  const std::vector<std::string>& PieceNames() const { return m_pieceNames; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  void PackBosFlags();
  int m_symbolIndex = 0;
  std::vector<std::string> m_pieceNames;
};
