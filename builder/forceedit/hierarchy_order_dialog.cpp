/*
 * Edits orders in three dialogs: the order given to a hierarchy, the toggle bits and an orient
 * direction. Each one turns the caller's values into what its controls show in OnInitDialog and
 * turns them back in OnOK. In the hierarchy order dialog the name and the target code wait for OK,
 * but the type button works on the carried order at once, editing it or putting a new one in its
 * place.
 */
#include "builder/forceedit/hierarchy_order_dialog.h"

#include <climits>
#include <memory>
#include <vector>

#include "common/app_services.h"
#include "model/orders/ai_order.h"
#include "model/orders/order_factory.h"

namespace t = qor::order_type;

const std::array<qor::MaskBox, 11> CHierarchyOrderDialog::kTargetBoxes = {{
    {1335, 0x1, "One"},
    {1336, 0x2, "All"},
    {1337, 0x80, "Center"},
    {1338, 0x100, "Right Flank"},
    {1339, 0x200, "Left Flank"},
    {1340, 0x4, "Support"},
    {1341, 0x8, "Breach"},
    {1342, 0x10, "Assault"},
    {1343, 0x20, "Indirect Fire"},
    {1344, 0x40, "Main Battle Area"},
    {1345, 0x400, "Reserve"},
}};

// These bits must stay apart from those in kTargetBoxes, because both groups share one target
// code: the targets fill 0x1 to 0x400, the echelons 0x800 to 0x4000.
const std::array<qor::MaskBox, 4> CHierarchyOrderDialog::kEchelonBoxes = {{
    {1083, 0x800, "Element"},
    {1260, 0x1000, "Platoon"},
    {1291, 0x2000, "Company"},
    {1292, 0x4000, "Array"},
}};

int OrderClassMask(const CUnitOrder& order) {
  const int mask = order.TypeMask();
  // Toggle is tested first, so a mask with both kind bits counts as a toggle.
  if (mask & t::kToggle) return t::kToggle;
  if (mask & t::kCancelToggle) return t::kCancelToggle;
  return mask;
}

void CHierarchyOrderDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kOrderType, m_orderType);
  dx.Text(kHierarchyName, m_hierarchyName);
  m_target.Exchange(dx);
  m_echelon.Exchange(dx);
}

void CHierarchyOrderDialog::OnInitDialog() {
  if (order) {
    m_hierarchyName = order->m_hierarchyName;
    if (order->GetOrder()) m_orderType = order->GetOrder()->TypeName();
    // Both groups are loaded from the same code; OnOK joins them again.
    m_target.FromMask(order->m_targetCode);
    m_echelon.FromMask(order->m_targetCode);
  }
  UpdateData(false);
}

bool CHierarchyOrderDialog::PressButton(int id) {
  if (id == kOrderTypeButton) return ChooseOrderType();
  if (id == kHierarchyButton) {
    // Typed text is read in before the chooser opens, or the refresh after it would lose it.
    if (!document || !UpdateData(true)) return false;
    if (!qor::ChooseHierarchyName(document, m_hierarchyName)) return false;
    UpdateData(false);
    return true;
  }
  return false;
}

bool CHierarchyOrderDialog::ChooseOrderType() {
  if (!order || !UpdateData(true)) return false;
  const std::vector<std::string>& names = CUnitOrderArray::TypeNames();
  const int chosen = qor::App().Choose("Select the type of order you wish to add from the list", names, -1);
  // A cancelled choice ends here, before the carried order is touched.
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return false;
  const int mask = OrderTypeFromName(names[chosen]);
  CUnitOrder* previous = order->GetOrder();
  // One common bit is enough to count as the same kind. The carried order goes through
  // OrderClassMask first, so that a toggle's extra bits cannot match another type.
  if (previous && (OrderClassMask(*previous) & mask) != 0) {
    // The same kind: its values are edited in place, Cancel keeping them.
    previous->Edit(document);
  } else {
    std::unique_ptr<CUnitOrder> made = qor::NewOrderForMask(mask);
    const bool accepted = made->Edit(document);
    // A refused new order gives way to the one there was; without one it
    // stays, with its defaults.
    if (accepted || !previous) order->SetOrder(std::move(made));
  }
  // Read from the order and not from the chosen name: after a refused new order the previous one,
  // of another type, is still there.
  m_orderType = order->GetOrder() ? order->GetOrder()->TypeName() : std::string();
  UpdateData(false);
  return true;
}

bool CHierarchyOrderDialog::OnOK() {
  if (!UpdateData(true)) return false;
  if (!order) return true;
  order->m_hierarchyName = m_hierarchyName;
  // Taken at OK so that the mask matches the order as last edited; with no carried order it keeps
  // its value.
  if (order->GetOrder()) order->m_orderMask = order->GetOrder()->TypeMask();
  // All with Platoon gives 0x2 | 0x1000 = 0x1002; no box ticked gives 0.
  order->m_targetCode = m_target.ToMask() | m_echelon.ToMask();
  // A name or a single ticked box is enough to pass. The values are already in the order at this
  // point; returning false only refuses the OK.
  if (m_orderType == "AI Order" && m_hierarchyName.empty() && order->m_targetCode == 0) {
    qor::AfxMessageBox(
        "AI Orders with out specified hierarchy targets will not be executed!\r\nEither change the order "
        "type or "
        "designate a hierarchy or hierarchy type\r\nto accept the order.",
        "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return false;
  }
  return true;
}

// --- Toggle Order Edit -------------------------------------------------------------

const std::array<qor::MaskBox, 20> CToggleOrderDialog::kBoxes = {{
    {1346, 0x1, "Stop"},
    {1347, 0x2, "Hold Fire"},
    {1348, 0x4, "Defilade"},
    {1032, 0x8, "Sprint"},
    {1349, 0x10, "Creep"},
    {1044, 0x20, "Smoke"},
    {1350, 0x40, "Radiate"},
    {1351, 0x80, "Max Range"},
    {1352, 0x100, "Field of Fire"},
    {1353, 0x200, "March Speed"},
    {1354, 0x400, "Hide On Contact"},
    {1355, 0x800, "Engage On Contact"},
    {1356, 0x1000, "Bypass Obstacles"},
    {1357, 0x2000, "Dismount On Contact"},
    {1358, 0x40000, "Do Not Emplace"},
    {1359, 0x40000000, "Suppress (Cancel)"},
    {1360, 0x80000, "Locked: Can't Move At Setup"},
    {1361, 0x100000, "Locked: No Player Input"},
    {1362, 0x200000, "Locked: Fire Missions Only"},
    {1363, 0x400000, "Locked: Invisible"},
}};

void CToggleOrderDialog::OnInitDialog() {
  m_boxes.FromMask(bits);
  UpdateData(false);
}

bool CToggleOrderDialog::OnOK() {
  if (!UpdateData(true)) return false;
  // bits changes only here, so Cancel leaves the caller's value alone.
  bits = m_boxes.ToMask();
  return true;
}

// --- Orient Direction ----------------------------------------------------------------

void COrientDirectionDialog::DoDataExchange(qor::DataExchange& dx) {
  // The full int range means that no limit is set on the mils typed.
  dx.Int(kMils, m_mils, INT_MIN, INT_MAX);
  dx.Check(kCommon, common);
}

void COrientDirectionDialog::OnInitDialog() {
  // Adding 0.5 before the cast cuts off the fraction rounds a direction of zero or more to the
  // nearest mil: 1570.8 becomes 1571.3, then 1571.
  m_mils = static_cast<int>(static_cast<double>(direction) * kMilsPerRadian + 0.5);
  UpdateData(false);
}

bool COrientDirectionDialog::OnOK() {
  if (!UpdateData(true)) return false;
  // OK rebuilds the direction from whole mils, so a fraction lost in the rounding is gone even if
  // nothing was edited.
  direction = static_cast<float>(m_mils / kMilsPerRadian);
  return true;
}
