#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class CHierarchyPlatoon;
class CUOrdAIOrder;
class CUOrdAIOrderDataPage;
class QPushButton;
class QTabWidget;
class QTimer;

namespace qor {
class DataPageWidget;

// Where a sheet of width w and height h opens for the point (px, py) of a
// screen of width sw and height sh: shifted left or up by its own size past
// the right or bottom edge, then kept on the screen, never at a negative
// coordinate.
QPoint PlaceSheet(int px, int py, int w, int h, int sw, int sh);
}  // namespace qor

// The data sheet of an AI order being given to a node: a modeless window
// with one page per datum flagged for player input, OK reading "Save" (the
// node keeps the order for later) or "Execute" (the node starts it), and
// Cancel, which ends the map input without giving the order. The order is
// the one the document is placing (not owned); a sheet whose order, node or
// document goes away closes without applying anything. The sheet deletes
// itself, with its pages, once closed.
class CUOrdAIOrderSheet : public QDialog {
 public:
  CUOrdAIOrderSheet(const std::string& title, QWidget* parent, int selectedPage);
  ~CUOrdAIOrderSheet() override;

  void SetOrder(CUOrdAIOrder* order) { m_order = order; }
  void SetNode(CHierarchyPlatoon* node) { m_node = node; }
  void SetSaveMode(bool save) { m_saveMode = save; }
  // The node's map point in view pixels, and the widget those are of (the
  // map view; null: the screen).
  void SetPosition(int x, int y, QWidget* view);

  // Builds the pages (`value` is the units component) and shows the sheet;
  // 0 when there is no page, and the sheet has then deleted itself.
  int Show(void* value, CHierarchyPlatoon* node);
  // Every page's values go back to its datum (the active page's controls
  // first).
  void ReadPages();

  // OK and Cancel as the buttons give them.
  void OnOK();
  void OnCancel();
  // Closes the sheet without giving the order or ending the map input (its
  // order was replaced or went away).
  void Dismiss();

  bool IsCreated() const { return m_created; }
  int GetLastButton() const { return m_lastButton; }
  QPushButton* GetOKButton() const { return m_ok; }
  QPushButton* GetCancelButton() const { return m_cancel; }
  QTabWidget* GetTabs() const { return m_tabs; }
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CUOrdAIOrderDataPage* GetPage(int i) const;
  qor::DataPageWidget* GetPageWidget(int i) const;
  // Whether the document still places this sheet's order for its node.
  bool IsOrderStillPlaced() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override { OnCancel(); }

 private:
  // Closes the window: not created, the count of open dialogs lowered.
  void Finish();
  // The order, node or document went away: close, give nothing.
  void CheckOrder();
  void OnTabChanged(int index);

  int m_lastButton = 2;
  int m_x = 0, m_y = 0;
  QWidget* m_view = nullptr;
  CUOrdAIOrder* m_order = nullptr;
  CHierarchyPlatoon* m_node = nullptr;
  bool m_created = false;
  bool m_saveMode = false;
  int m_selectedPage = 0;
  int m_currentTab = 0;
  std::vector<std::unique_ptr<CUOrdAIOrderDataPage>> m_pages;
  std::vector<qor::DataPageWidget*> m_widgets;  // owned by the tabs
  QTabWidget* m_tabs = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QTimer* m_watch = nullptr;
};

namespace qor {
// The game's AppServices::ShowAIOrderSheet: opens the order's data sheet
// for the node beside view pixels (x, y) of `view`, under `parent` (the main
// window); an open sheet of an earlier order closes first. Null when the
// order has no page to ask (the caller then gives the order at once). The
// caller ends the view's tool modes first.
CUOrdAIOrderSheet* OpenAIOrderSheet(QWidget* parent, QWidget* view, CUOrdAIOrder* order,
                                    CHierarchyPlatoon* node, int x, int y, bool saveMode);
}  // namespace qor
