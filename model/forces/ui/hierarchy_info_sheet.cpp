/*
 * Shows one platoon or company in a tabbed window: its subordinate units, its order status and,
 * while it has one, its AI order. Show stores the node's name and makes the window; Refresh then
 * looks the node up by that name, so no node pointer is held between refreshes. When the name is
 * no longer found in the three hierarchies, Refresh closes the window. Switching tabs runs Refresh
 * again, because just the page in front is filled.
 */
#include "model/forces/ui/hierarchy_info_sheet.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/app_services.h"
#include "common/byte_string.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/unit_order_array.h"
#include "model/units/ui/unit_pages.h"
#include "model/units/units_component.h"

namespace qor {

bool UpdateListIfContentChanged(QListWidget* list, const std::vector<std::string>& lines) {
  if (!list) return false;
  const std::vector<std::string> held = ListLines(list);
  std::vector<std::string> shown;
  // Tabs become four spaces in a copy made for the comparison alone; RefillList still gets the
  // caller's lines. Held lines A, B against new lines B, A count as the same content.
  for (const std::string& line : lines) shown.push_back(FromQt(ToQt(line).replace('\t', "    ")));
  bool same = held.size() == shown.size();
  for (size_t i = 0; same && i < shown.size(); ++i) {
    same = std::find(held.begin(), held.end(), shown[i]) != held.end();
  }
  if (same) return false;
  RefillList(list, lines);
  return true;
}

namespace {

// One echelon up: companies first, so that no platoon becomes a battalion.
std::string ShiftEchelons(std::string text, bool lowerCaseToo) {
  // "1st Platoon, B Company" becomes "1st Company, B Battalion". With the two replacements
  // swapped, the platoon would be raised twice and read "1st Battalion".
  ReplaceAll(text, "Company", "Battalion");
  ReplaceAll(text, "Platoon", "Company");
  if (lowerCaseToo) {
    ReplaceAll(text, "company", "battalion");
    ReplaceAll(text, "platoon", "company");
  }
  return text;
}

// BOS flags that name a company otherwise.
constexpr int kArtilleryBos = 0x2;
constexpr int kReconBos = 0x20;

}  // namespace

}  // namespace qor

// --- the hierarchy page ------------------------------------------------------------------------

CHierarchyInfoPage::CHierarchyInfoPage(QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Subordinate Units", this), 0, 0);
  m_subordinates = new QListWidget(this);
  m_subordinates->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grid->addWidget(m_subordinates, 1, 0);
  grid->addWidget(new QLabel("Status", this), 0, 1);
  m_status = new QListWidget(this);
  grid->addWidget(m_status, 1, 1);
}

void CHierarchyInfoPage::Refresh(const std::string& name, CHierarchyArray* array, CQorDatabase* db,
                                 qor::UnitsComponent* units, bool shift) {
  if (!array) return;
  // Platoons are searched first, so a platoon wins over a company with the same name.
  CHierarchyPlatoon* node = array->FindPlatoon(name);
  if (!node) node = array->FindCompany(name);
  if (!node) return;
  std::vector<std::string> subordinates;
  node->ListElementDescriptions(units, db, &subordinates);
  qor::UpdateListIfContentChanged(m_subordinates, subordinates);
  std::vector<std::string> status;
  node->GetOrderStatusTexts(&status, 0, 0, shift);
  qor::UpdateListIfContentChanged(m_status, status);
}

// --- the sheet ---------------------------------------------------------------------------------------

void CHierarchyInfoSheet::Show(const std::string& name) {
  // With the window already open, Create does nothing and just the name changes; the next Refresh
  // then retitles and refills the window.
  m_name = name;
  Create("Hierarchy", [this](QDialog* window) {
    auto* layout = new QVBoxLayout(window);
    m_tabs = new QTabWidget(window);
    layout->addWidget(m_tabs);
    m_infoPage = new CHierarchyInfoPage(window);
    m_orderPage = new CUOrdAIOrderPage(window);
    // The order page is a child of the window but not yet a tab. Without the hide it would appear
    // loose over the layout when the window is shown.
    m_orderPage->hide();
    m_tabs->addTab(m_infoPage, "Platoon");
    // Connected after the first addTab, which itself changes the current tab and would otherwise
    // start a Refresh in the middle of building.
    QObject::connect(m_tabs, &QTabWidget::currentChanged, window, [this](int) {
      if (qor::HasApp()) Refresh(qor::App().GetDatabase(), qor::App().GetUnitsComponent());
    });
    window->resize(560, 240);
  });
  ShowInPlace();
}

void CHierarchyInfoSheet::OnClosed() {
  // The pages belong to the window and go with it, so these raw pointers must not outlive it.
  m_tabs = nullptr;
  m_infoPage = nullptr;
  m_orderPage = nullptr;
}

std::vector<std::string> CHierarchyInfoSheet::TabTexts() const {
  std::vector<std::string> texts;
  for (int i = 0; m_tabs && i < m_tabs->count(); ++i) texts.push_back(qor::FromQt(m_tabs->tabText(i)));
  return texts;
}

// The first side that holds the name wins. `array` and `side` may be null, and they are written
// only when a node is found.
CHierarchyPlatoon* CHierarchyInfoSheet::FindNode(qor::UnitsComponent* units, CHierarchyArray** array,
                                                 int* side) const {
  // In the friendly, enemy and neutral hierarchies, in that order.
  for (int s = 0; units && !m_name.empty() && s < 3; ++s) {
    CHierarchyArray* hierarchy = units->GetHierarchy(s);
    CHierarchyPlatoon* node = hierarchy ? hierarchy->FindUnitNamed(m_name) : nullptr;
    if (!node) continue;
    if (array) *array = hierarchy;
    if (side) *side = s;
    return node;
  }
  return nullptr;
}

void CHierarchyInfoSheet::Refresh(CQorDatabase* db, qor::UnitsComponent* units) {
  if (!IsOpen()) return;
  CHierarchyArray* array = nullptr;
  int side = -1;
  CHierarchyPlatoon* node = FindNode(units, &array, &side);
  if (!node) {
    // Close also clears the tab and page pointers through OnClosed, so nothing below may run after
    // it.
    Close();
    return;
  }
  const bool shift = qor::HasApp() && qor::App().GetForceEchelonSetting(side) > 0;
  GetWindow()->setWindowTitle(qor::ToQt(m_name));

  std::string echelon;
  if (node->GetUnitSize() == qor::echelon::kCompany) {
    echelon = shift ? "Battalion" : "Company";
  } else {
    echelon = shift ? "Company" : "Platoon";
  }
  // Tested on the shifted word: a shifted platoon reads "Company" and can still become "Troop" or
  // "Battery", while a shifted company stays "Battalion". With both flags set (0x22) the
  // reconnaissance test comes first and gives "Troop".
  if (echelon == "Company") {
    if (node->m_bosFlags & qor::kReconBos) {
      echelon = "Troop";
    } else if (node->m_bosFlags & qor::kArtilleryBos) {
      echelon = "Battery";
    }
  }
  // Adding or removing a tab can change the current one, whose signal would call Refresh again
  // from inside itself.
  const bool blocked = m_tabs->blockSignals(true);
  m_tabs->setTabText(0, qor::ToQt(echelon));

  // The order is looked up at every refresh: orders come and go as they run.
  const CUOrdAIOrder* order = node->m_orders->FindAIOrder();
  int at = m_tabs->indexOf(m_orderPage);
  if (order) {
    if (at < 0) at = m_tabs->addTab(m_orderPage, QString());
    std::string caption = order->m_orderName;
    if (shift) caption = qor::ShiftEchelons(caption, false);
    m_tabs->setTabText(at, qor::ToQt(caption));
  } else if (at >= 0) {
    // removeTab does not delete the page, so the same page can be added again when the node next
    // gets an order.
    m_tabs->removeTab(at);
    m_orderPage->hide();
  }
  m_tabs->blockSignals(blocked);

  if (m_tabs->currentWidget() == m_orderPage) {
    // The order page can be current only while it is a tab, and the code above keeps it there only
    // with an order, so `order` is not null here.
    m_orderPage->SetOrder(order);
    m_orderPage->OnInitDialog();
  } else {
    m_infoPage->Refresh(m_name, array, db, units, shift);
  }
}
