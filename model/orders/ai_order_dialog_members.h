#pragma once

#include "common/dialog_members.h"
#include "model/orders/toggle_bits.h"

class CQorDatabase;
class CQorDoc;
class CUOrdAIHierarchyOrder;
class CUOrdAIOrder;
class CUOrdAIOrderDataArray;
class CUOrdAIOrderPhase;
class CUOrdAIOrderPhaseOrder;

// The members of the AI order script dialogs. The list dialogs edit the
// object they are handed (the caller's copy) at once through their list
// buttons; the caller keeps or drops that copy by the dialog's result.
// `document` and `data` are passed on unchanged to nested edits.
namespace qor {

// 290 "AI Order Edit", or 334, its reduced form in the Scenario Builder mode.
struct AIOrderEditMembers : DialogMembers {
  static constexpr int kFullTemplate = 290;
  static constexpr int kWizardTemplate = 334;
  int TemplateId() const override { return templateId; }
  int templateId = kFullTemplate;
  CQorDoc* document = nullptr;
  CQorDatabase* database = nullptr;
  CUOrdAIOrder* order = nullptr;
};

// 291 "Hierarchy Order Dialog"
struct HierarchyOrderMembers : DialogMembers {
  static constexpr int kTemplate = 291;
  int TemplateId() const override { return kTemplate; }
  CQorDoc* document = nullptr;
  CUOrdAIOrderDataArray* data = nullptr;
  CUOrdAIHierarchyOrder* order = nullptr;
};

// 292 "Toggle Order Edit": the toggle bits.
struct ToggleOrderMembers : DialogMembers {
  static constexpr int kTemplate = 292;
  int TemplateId() const override { return kTemplate; }
  int bits = 0;
};

// 293 "AI Order Phase Edit"
struct AIOrderPhaseMembers : DialogMembers {
  static constexpr int kTemplate = 293;
  int TemplateId() const override { return kTemplate; }
  CQorDoc* document = nullptr;
  CUOrdAIOrderDataArray* data = nullptr;
  CUOrdAIOrderPhase* phase = nullptr;
};

// 294 "AI Phase Order Edit"
struct AIPhaseOrderMembers : DialogMembers {
  static constexpr int kTemplate = 294;
  int TemplateId() const override { return kTemplate; }
  CQorDoc* document = nullptr;
  CUOrdAIOrderDataArray* data = nullptr;
  CUOrdAIOrderPhaseOrder* order = nullptr;
};

// 310 "Unit Order Orient Direction Properties": the direction in radians
// and the common-direction flag.
struct OrientDirectionMembers : DialogMembers {
  static constexpr int kTemplate = 310;
  int TemplateId() const override { return kTemplate; }
  float direction = 0.0f;
  int common = 0;
};

}  // namespace qor
