#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "model/forces/ui/info_window.h"
#include "model/orders/ui/ai_order_mission_page.h"

class QListWidget;
class QTabWidget;
class CHierarchyArray;
class CHierarchyPlatoon;
class CQorDatabase;

namespace qor {
class UnitsComponent;

// Rewrites the list only when its content changed: lines as many as it
// holds, each already standing somewhere in it, leave it alone (a list whose
// lines only changed order is not rewritten). True when rewritten.
bool UpdateListIfContentChanged(QListWidget* list, const std::vector<std::string>& lines);

}  // namespace qor

// The hierarchy sheet's first page: the node's subordinate units and the
// status lines of its orders.
class CHierarchyInfoPage : public QWidget {
 public:
  explicit CHierarchyInfoPage(QWidget* parent = nullptr);
  // Finds the node (a platoon, else a company of the array) and fills both
  // lists; nothing without the array or the node.
  void Refresh(const std::string& name, CHierarchyArray* array, CQorDatabase* db, qor::UnitsComponent* units,
               bool shift);

  QListWidget* m_subordinates;
  QListWidget* m_status;
};

// "Hierarchy": the sheet about a platoon or company, named by its name: its
// units and status, and its AI order when it follows one.
class CHierarchyInfoSheet : public qor::InfoWindowBase {
 public:
  explicit CHierarchyInfoSheet(QWidget* parent = nullptr) : InfoWindowBase(parent) {}

  // Makes the window when it is closed and takes the node's name.
  void Show(const std::string& name);
  // Closes itself when no side holds the node any more; else names the
  // tabs, adds or removes the Mission page and refreshes the active page.
  void Refresh(CQorDatabase* db, qor::UnitsComponent* units);

  const std::string& GetName() const { return m_name; }
  // No side holds a platoon or company of its name.
  bool ShowsNothing(qor::UnitsComponent* units) const { return !FindNode(units, nullptr, nullptr); }
  QTabWidget* GetTabs() const { return m_tabs; }
  std::vector<std::string> TabTexts() const;
  CHierarchyInfoPage* GetInfoPage() const { return m_infoPage; }
  CUOrdAIOrderPage* GetOrderPage() const { return m_orderPage; }

 private:
  void OnClosed() override;
  CHierarchyPlatoon* FindNode(qor::UnitsComponent* units, CHierarchyArray** array, int* side) const;

  std::string m_name;
  QTabWidget* m_tabs = nullptr;
  CHierarchyInfoPage* m_infoPage = nullptr;
  CUOrdAIOrderPage* m_orderPage = nullptr;
};
