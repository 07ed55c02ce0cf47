#pragma once

#include <QDialog>
#include <QPointer>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "model/forces/hierarchy_tree.h"
#include "model/forces/ui/main_shortcuts.h"

class QMenu;
class QTimer;
class CHierarchyArray;
class CUnitHierarchyDialog;

namespace qor {
class ImageList;
class PopupMenu;
}  // namespace qor

// The tree of the Unit Hierarchy window: it draws the hierarchy's tree
// model (items, texts, pictures) and turns clicks, drags, right clicks and
// label edits into the hierarchy's operations. Items carry the model's item
// handles; the force's own item stands at the top as the parent of the rest
// (a drop on it moves a node to the top level).
class CHierarchyTreeCtrl : public QTreeWidget {
 public:
  CHierarchyTreeCtrl(CUnitHierarchyDialog* owner, QWidget* parent);

  // The model handle of an item; kNoTreeItem for the force's own item.
  static qor::TreeItem HandleOf(const QTreeWidgetItem* item);
  static bool IsForceItem(const QTreeWidgetItem* item);
  // The item of a handle; null when none shows it.
  QTreeWidgetItem* ItemOf(qor::TreeItem handle) const;
  // The item whose text is the name; null.
  QTreeWidgetItem* ItemNamed(const std::string& name) const;
  QTreeWidgetItem* ForceItem() const { return m_forceItem; }

  bool IsDragging() const { return m_dragging; }
  qor::TreeItem GetDropTarget() const { return m_dropTarget; }
  // Drops and renames refused (each beeps).
  int GetRefusals() const { return m_refusals; }
  // While a label is being edited.
  bool IsEditingLabel() const { return m_editing; }

  // The owner let go: the tree does nothing more.
  void Detach() { m_owner = nullptr; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

 private:
  friend class CUnitHierarchyDialog;
  // Whether the point lies on the item's picture or label, not in its indent.
  bool OnItemBody(const QTreeWidgetItem* item, const QPoint& point) const;
  void BeginDrag(QTreeWidgetItem* item);
  void TrackDrag(const QPoint& point);
  void EndDrag(const QPoint& point);
  void CancelDrag();
  void SetDropTarget(QTreeWidgetItem* item);
  void OnItemChanged(QTreeWidgetItem* item);
  void OnEditorClosed();
  void Refuse();

  CUnitHierarchyDialog* m_owner;
  QTreeWidgetItem* m_forceItem = nullptr;
  bool m_leftDown = false;
  QPoint m_pressPoint;
  qor::TreeItem m_pressItem = qor::kNoTreeItem;
  bool m_pressOnForce = false;
  bool m_dragging = false;
  qor::TreeItem m_dragged = qor::kNoTreeItem;
  qor::TreeItem m_dropTarget = qor::kNoTreeItem;
  bool m_dropOnForce = false;
  QTimer* m_scrollTimer = nullptr;
  bool m_editing = false;
  qor::TreeItem m_editedItem = qor::kNoTreeItem;
  std::string m_labelBefore;
  bool m_syncing = false;
  int m_refusals = 0;
};

// "Unit Hierarchy": the modeless window showing one side's force as a tree.
// The hierarchy owns it and opens and closes it as its tree is shown and
// hidden; its close box hides the tree and tells the document.
class CUnitHierarchyDialog : public qor::HierarchyTreeWindow {
 public:
  // `viewArea` answers the map view's client area, whose top the window's
  // frame stands on (null: the parent's top); keys typed in the tree go
  // first through `mainWindow`'s shortcuts, and its menus' items are that
  // window's commands.
  using ViewArea = std::function<QWidget*()>;
  CUnitHierarchyDialog(CHierarchyArray* hierarchy, QWidget* parent, ViewArea viewArea = nullptr,
                       qor::MainWindowLink mainWindow = {});
  ~CUnitHierarchyDialog() override;
  CUnitHierarchyDialog(const CUnitHierarchyDialog&) = delete;
  CUnitHierarchyDialog& operator=(const CUnitHierarchyDialog&) = delete;

  // Builds the pictures from the database's pieces and the items from the
  // hierarchy, and shows the window at the left edge, the top of its frame
  // on the top of the view's client area.
  void Open() override;
  void Close() override;
  bool IsOpen() const override { return !m_window.isNull(); }

  QDialog* GetWindow() const { return m_window.data(); }
  CHierarchyTreeCtrl* GetTree() const { return m_tree; }
  const qor::ImageList* GetImageList() const { return m_images.get(); }
  CHierarchyArray* GetHierarchy() const { return m_hierarchy; }
  // Draws the tree from the model now (it does so by itself once the event
  // loop runs after the model changed).
  void SyncNow();
  // Scrolls the tree a line when the cursor (screen co-ordinates) is near
  // or beyond an edge, while a drag is under way.
  void AutoScrollTree(const QPoint& cursor);

  // How a context menu is shown and a command chosen: by default the menu
  // runs at the point; a test may choose instead. The chosen action, or null.
  using MenuRunner = std::function<QAction*(QMenu&, const QPoint&)>;
  void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }
  // Which menu a right click opens, by the hit item's text (empty for no
  // item); unset, or answering null, leaves the window's own menus. The
  // builder's menus differ from the game's.
  using MenuProvider = std::function<std::unique_ptr<qor::PopupMenu>(const std::string& itemText)>;
  void SetMenuProvider(MenuProvider provider) { m_menuProvider = std::move(provider); }

 private:
  friend class CHierarchyTreeCtrl;
  void OnUserClose();
  void ScheduleSync();
  void AddItems(QTreeWidgetItem* parent, qor::TreeItem handle);
  QIcon IconAt(int index) const;
  // The selected node's units become the view's selection (see the source).
  void SelectInView(bool centre);
  void ShowContextMenu(QTreeWidgetItem* hit, const QPoint& global);
  // Asks the hierarchy to move the dragged node under the target; true when
  // it moved.
  bool MoveDragged(qor::TreeItem dragged, qor::TreeItem target, bool onForce);
  bool Rename(qor::TreeItem item, const std::string& before, const std::string& after);

  CHierarchyArray* m_hierarchy;
  QPointer<QWidget> m_parent;
  ViewArea m_viewArea;
  qor::MainWindowLink m_mainWindow;
  QPointer<QDialog> m_window;
  CHierarchyTreeCtrl* m_tree = nullptr;
  std::unique_ptr<qor::ImageList> m_images;
  std::vector<QIcon> m_icons;
  std::set<std::string> m_collapsed;  // items the user closed, by their text
  bool m_syncPending = false;
  bool m_syncAfterEdit = false;  // the model changed under an edit or a drag
  MenuRunner m_menuRunner;
  MenuProvider m_menuProvider;
};

namespace qor {
// The game's window factory for a side's Unit Hierarchy window (what
// AppServices::CreateHierarchyTreeWindow answers); `parent` is the main window,
// `viewArea` the map view's client area.
std::unique_ptr<HierarchyTreeWindow> CreateUnitHierarchyWindow(
    CHierarchyArray* hierarchy, QWidget* parent, CUnitHierarchyDialog::ViewArea viewArea = nullptr,
    MainWindowLink mainWindow = {});
}  // namespace qor
