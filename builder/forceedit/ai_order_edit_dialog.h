#pragma once

#include <array>
#include <string>
#include <vector>

#include "builder/forceedit/order_list_rows.h"
#include "builder/mapedit/condition_dialog_groups.h"
#include "common/dialogs/dialog_controller.h"
#include "model/orders/ai_order_dialog_members.h"

// AI Order Edit: one AI order script (the caller's copy) with its name,
// description, piece, the four force masks and its five lists. The list
// buttons change the copy at once; the caller keeps or drops the copy by
// the dialog's result. Template 334, the Scenario Builder mode's, has only
// the name and the lists of data, phases, abort conditions and abort
// orders; the masks then stay as they were.
class CAIOrderEditDialog : public qor::DialogController,
                           public qor::AIOrderEditMembers,
                           public qor::OrderListRows {
 public:
  enum : int {
    kName = 1317,
    kDescription = 1319,
    kPiece = 1320,
    kPieceButton = 1330,
    kFillAll = 1321,
    kConditions = 1223,
    kConditionAdd = 1058,
    kConditionEdit = 1052,
    kConditionDelete = 1053,
    kData = 1224,
    kDataAdd = 1059,
    kDataEdit = 1060,
    kDataDelete = 1061,
    kPhases = 1225,
    kPhaseAdd = 1062,
    kPhaseEdit = 1063,
    kPhaseDelete = 1064,
    kAbortConditions = 1322,
    kAbortConditionAdd = 1323,
    kAbortConditionEdit = 1324,
    kAbortConditionDelete = 1325,
    kAbortOrders = 1326,
    kAbortOrderAdd = 1327,
    kAbortOrderEdit = 1328,
    kAbortOrderDelete = 1329,
  };
  // The list boxes with their Add, Edit and Delete buttons, in template order.
  struct ListButtons {
    int list, add, edit, remove;
    const char* title;
  };
  static const std::array<ListButtons, 5> kLists;
  static const std::array<qor::MaskBox, 3> kC2Boxes;
  static const std::array<qor::MaskBox, 4> kEchelonBoxes;
  static const std::array<qor::MaskBox, 14> kExcludeBosBoxes;

  std::string Caption() const override { return "AI Order Edit"; }
  bool PressButton(int id) override;
  bool IsReduced() const { return templateId == kWizardTemplate; }

  std::string m_orderName;
  std::string m_description;
  std::string m_pieceName;
  std::vector<std::string> m_pieceNames;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  bool Add(int id);
  bool Edit(int id, int row);
  bool Delete(int id, int row);
  void RefillLists();
  void StoreMasks();

  qor::MaskBoxes<3> m_c2{kC2Boxes};
  qor::MaskBoxes<4> m_echelon{kEchelonBoxes};
  qor::BosBoxes m_bos{qor::kBosBoxes};
  qor::MaskBoxes<14> m_excludeBos{kExcludeBosBoxes};
};
