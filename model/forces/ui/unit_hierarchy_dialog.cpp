/*
 * Shows a force's hierarchy as a tree in a modeless window and turns clicks, drags, label edits
 * and menu choices into changes of the hierarchy. The hierarchy's own HierarchyTree is the model;
 * the Qt items are a throwaway copy that SyncNow rebuilds, tied to the model by the handle each
 * item carries. Model changes reach the window through a change hook, and ScheduleSync gathers
 * them into one rebuild. A rebuild is put off while a label is edited or an item dragged. During a
 * rebuild m_syncing keeps the tree's signals from being taken for user actions.
 */
#include "model/forces/ui/unit_hierarchy_dialog.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "display/image_list.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/popup_menu.h"
#include "model/forces/task_org_array.h"
#include "model/forces/ui/command_menu.h"
#include "model/forces/ui/main_shortcuts.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_obstacles.h"
#include "model/units/ui/unit_pages.h"

namespace {

// Data kept on each item: its model handle, and whether it is the force's own item. The second is
// needed because the force's item carries kNoTreeItem, the same handle that stands for no item.
constexpr int kHandleRole = Qt::UserRole;
constexpr int kForceRole = Qt::UserRole + 1;
// A node's menu id that stands for no menu.
constexpr int kNoMenu = 999;
// The longest name a label edit may give (the names the builder's dialogs take).
constexpr int kMaxLabelLength = 63;
// Auto-scrolling: the band along each edge, and how often it steps.
constexpr int kScrollBand = 10;
constexpr int kScrollIntervalMs = 60;

void PlayPick() {
  if (CSoundManager* sounds = qor::GetSoundManager()) sounds->PlayPickSound();
}

// The window: closing it by its close box tells the controller.
class HierarchyWindow : public QDialog {
 public:
  HierarchyWindow(QWidget* parent, std::function<void()> onClose)
      : QDialog(parent), m_onClose(std::move(onClose)) {
    setModal(false);
    setWindowTitle("Unit Hierarchy");
  }
  void Detach() { m_onClose = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    // The callback is moved into a local because it leads to CUnitHierarchyDialog::Close, which
    // calls Detach and clears m_onClose while the callback is still running.
    if (auto onClose = std::move(m_onClose)) onClose();
  }
  // Escape calls reject(), which in QDialog would hide the window without a close event; going
  // through close() makes the controller hear of it.
  void reject() override { close(); }

 private:
  std::function<void()> m_onClose;
};

}  // namespace

// --- the tree control ----------------------------------------------------------------------------

CHierarchyTreeCtrl::CHierarchyTreeCtrl(CUnitHierarchyDialog* owner, QWidget* parent)
    : QTreeWidget(parent), m_owner(owner) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Qt's own item dragging stays off: the mouse handlers below do the dragging, since a drop must
  // change the hierarchy and not just the items.
  setDragEnabled(false);
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // The single column grows with its longest label instead of being cut to the window, which gives
  // the horizontal scroll bar something to scroll.
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  m_scrollTimer = new QTimer(this);
  m_scrollTimer->setInterval(kScrollIntervalMs);
  // A timer and not the mouse moves drives the scrolling, so it continues while the cursor rests
  // in the edge band.
  connect(m_scrollTimer, &QTimer::timeout, this, [this] {
    if (m_owner && m_dragging) m_owner->AutoScrollTree(QCursor::pos());
  });
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    // The user's choice is passed to the model. A rebuild must not do so: clearing the items would
    // wipe the model's selection before SyncNow reads it.
    if (m_syncing || !m_owner) return;
    if (qor::HierarchyTree* tree = m_owner->m_hierarchy->GetTree()) tree->SelectItem(HandleOf(current));
  });
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    // Collapsed nodes are remembered by label, because the items themselves are replaced at each
    // rebuild.
    if (!m_syncing && m_owner) m_owner->m_collapsed.erase(qor::FromQt(item->text(0)));
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (!m_syncing && m_owner) m_owner->m_collapsed.insert(qor::FromQt(item->text(0)));
  });
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { OnItemChanged(item); });
  connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { OnEditorClosed(); });
}

qor::TreeItem CHierarchyTreeCtrl::HandleOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kHandleRole).toInt() : qor::kNoTreeItem;
}

bool CHierarchyTreeCtrl::IsForceItem(const QTreeWidgetItem* item) {
  return item && item->data(0, kForceRole).toBool();
}

QTreeWidgetItem* CHierarchyTreeCtrl::ItemOf(qor::TreeItem handle) const {
  // The force's item also carries kNoTreeItem but is not returned for it; m_forceItem is the way
  // to reach that one.
  if (handle == qor::kNoTreeItem) return nullptr;
  for (QTreeWidgetItemIterator it(const_cast<CHierarchyTreeCtrl*>(this)); *it; ++it) {
    if (HandleOf(*it) == handle) return *it;
  }
  return nullptr;
}

QTreeWidgetItem* CHierarchyTreeCtrl::ItemNamed(const std::string& name) const {
  for (QTreeWidgetItemIterator it(const_cast<CHierarchyTreeCtrl*>(this)); *it; ++it) {
    // The force's item is skipped, as the force may bear the same name as one of its nodes.
    if (!IsForceItem(*it) && qor::FromQt((*it)->text(0)) == name) return *it;
  }
  return nullptr;
}

bool CHierarchyTreeCtrl::OnItemBody(const QTreeWidgetItem* item, const QPoint& point) const {
  // The item's rectangle starts after the indentation, so a point on the branch lines or the
  // expand mark does not count as the item.
  return item && point.x() >= visualItemRect(item).left();
}

void CHierarchyTreeCtrl::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  // The base class goes first: it moves the current item, which the tests below compare with the
  // hit one.
  QTreeWidget::mousePressEvent(event);
  if (!m_owner) return;
  QTreeWidgetItem* hit = itemAt(point);
  if (event->button() == Qt::RightButton) {
    // The menu's commands run on the current node, so a right click makes its item current before
    // the menu opens.
    if (hit) setCurrentItem(hit);
    // A hit outside the item's picture and label counts as no item.
    m_owner->ShowContextMenu(OnItemBody(hit, point) ? hit : nullptr, event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  m_leftDown = true;
  m_pressPoint = point;
  // The handle is kept and not the item, because a rebuild between the press and the drag would
  // delete the item.
  m_pressItem = OnItemBody(hit, point) ? HandleOf(hit) : qor::kNoTreeItem;
  m_pressOnForce = OnItemBody(hit, point) && IsForceItem(hit);
  // Only a click that made the hit item the selected one selects units.
  if (hit && hit == currentItem() && OnItemBody(hit, point) && !IsForceItem(hit))
    m_owner->SelectInView(false);
}

void CHierarchyTreeCtrl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (m_dragging) {
    TrackDrag(point);
    return;
  }
  // The distance is the sum of both axes: with a start distance of 10, a move of 6 across and 4
  // down begins a drag.
  if (m_leftDown && m_owner && m_pressItem != qor::kNoTreeItem &&
      (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
    // BeginDrag may decline, for a locked node or a company; the move then goes on to the base
    // class as usual.
    BeginDrag(ItemOf(m_pressItem));
    if (m_dragging) {
      TrackDrag(point);
      return;
    }
  }
  QTreeWidget::mouseMoveEvent(event);
}

void CHierarchyTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
  // Cleared for a release of whichever button; a running drag, however, ends only with the left
  // one.
  m_leftDown = false;
  if (m_dragging && event->button() == Qt::LeftButton) {
    EndDrag(event->position().toPoint());
    return;
  }
  QTreeWidget::mouseReleaseEvent(event);
}

void CHierarchyTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  QTreeWidget::mouseDoubleClickEvent(event);
  if (!m_owner || event->button() != Qt::LeftButton) return;
  QTreeWidgetItem* hit = itemAt(point);
  // The first click has already selected the units; the double click repeats that with centring,
  // which can also give the group an order.
  if (hit && hit == currentItem() && OnItemBody(hit, point) && !IsForceItem(hit)) m_owner->SelectInView(true);
}

void CHierarchyTreeCtrl::keyPressEvent(QKeyEvent* event) {
  // The tree keeps its own keys; the others are the map's.
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F2:
    case Qt::Key_Escape: QTreeWidget::keyPressEvent(event); return;
    default: break;
  }
  if (qor::HasApp() && !qor::App().State().labelEditing)
    qor::App().ForwardKeyToView(event->key(), static_cast<int>(event->modifiers()));
  // Accepted even when nothing was forwarded, so that the key does not climb on to the parent
  // widgets.
  event->accept();
}

// --- dragging -----------------------------------------------------------------------------------

void CHierarchyTreeCtrl::BeginDrag(QTreeWidgetItem* item) {
  // The force's item cannot be dragged. For the others the label is looked up as an element, then
  // as a platoon; a name that is neither, such as a company's, ends at the return below.
  if (!m_owner || !item || IsForceItem(item)) return;
  CHierarchyArray* hierarchy = m_owner->m_hierarchy;
  const std::string name = qor::FromQt(item->text(0));
  // A company never moves; nor does a locked platoon or element.
  if (const CHierarchyElement* e = hierarchy->FindElementByLabel(name)) {
    if (e->m_locked) return;
  } else if (const CHierarchyPlatoon* p = hierarchy->FindPlatoon(name)) {
    if (p->m_locked) return;
  } else {
    return;
  }
  m_dragging = true;
  m_dragged = HandleOf(item);
  m_dropTarget = qor::kNoTreeItem;
  m_dropOnForce = false;
  viewport()->setCursor(Qt::DragMoveCursor);
  m_scrollTimer->start();
}

void CHierarchyTreeCtrl::SetDropTarget(QTreeWidgetItem* item) {
  // The old highlight is removed before the new target is stored. The force needs its own case,
  // since ItemOf finds nothing for its handle.
  if (QTreeWidgetItem* old = m_dropOnForce ? m_forceItem : ItemOf(m_dropTarget))
    old->setBackground(0, QBrush());
  m_dropTarget = HandleOf(item);
  m_dropOnForce = IsForceItem(item);
  if (item) item->setBackground(0, palette().highlight().color().lighter(150));
}

void CHierarchyTreeCtrl::TrackDrag(const QPoint& point) {
  QTreeWidgetItem* hit = itemAt(point);
  SetDropTarget(OnItemBody(hit, point) ? hit : nullptr);
}

void CHierarchyTreeCtrl::CancelDrag() {
  // Must come while m_dropTarget still names the highlighted item. Close calls this without a
  // running drag too, where the resets change nothing.
  SetDropTarget(nullptr);
  m_dragging = false;
  m_dragged = qor::kNoTreeItem;
  m_scrollTimer->stop();
  viewport()->unsetCursor();
  // A rebuild that was put off during the drag is queued now. It runs from the event loop, after
  // EndDrag has finished with its handles.
  if (m_owner && m_owner->m_syncAfterEdit) m_owner->ScheduleSync();
}

void CHierarchyTreeCtrl::EndDrag(const QPoint& point) {
  TrackDrag(point);
  // Copied out first, because CancelDrag resets these fields. The drag has to be over before
  // MoveDragged, whose SyncNow would otherwise be put off.
  const qor::TreeItem dragged = m_dragged;
  const qor::TreeItem target = m_dropTarget;
  const bool onForce = m_dropOnForce;
  CancelDrag();
  if (!m_owner) return;
  const qor::HierarchyTree* tree = m_owner->m_hierarchy->GetTree();
  const qor::HierarchyTree::Item* item = tree ? tree->GetItem(dragged) : nullptr;
  if (!item) return;
  // Onto itself, into its own branch or onto its own parent (the force's
  // item, or no item, for a node at the top) only beeps.
  bool refused = target == dragged || item->parent == target;
  // Climbs from the target to the top in search of the dragged node. When platoon P is dropped on
  // its own element E, the parent of E is P, so the move is refused; it would hang P below itself.
  for (qor::TreeItem up = target; !refused && up != qor::kNoTreeItem;) {
    const qor::HierarchyTree::Item* above = tree->GetItem(up);
    if (!above) break;
    up = above->parent;
    refused = up == dragged;
  }
  // MoveDragged is not called for a move refused above. When the hierarchy itself turns the move
  // down, the user hears the same beep.
  if (refused || !m_owner->MoveDragged(dragged, target, onForce)) Refuse();
}

void CHierarchyTreeCtrl::Refuse() {
  ++m_refusals;
  QApplication::beep();
}

// --- label editing ---------------------------------------------------------------------------------

bool CHierarchyTreeCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // While a drag or another edit runs, the base class decides alone and the state of the running
  // edit is left as it is.
  if (!m_owner || m_dragging || m_editing) return QTreeWidget::edit(index, trigger, event);
  QTreeWidgetItem* item = itemFromIndex(index);
  if (!item || IsForceItem(item) || !(item->flags() & Qt::ItemIsEditable)) return false;
  // The base class answers false for a trigger that starts no edit; the editing state is then not
  // taken, as no closing editor would give it back.
  if (!QTreeWidget::edit(index, trigger, event)) return false;
  m_editing = true;
  m_editedItem = HandleOf(item);
  m_labelBefore = qor::FromQt(item->text(0));
  // While the label is edited the map takes no keys.
  if (qor::HasApp()) {
    // Paired with the decrement in OnEditorClosed. Close and the destructor call that method
    // themselves when they interrupt an edit, so the count comes out even.
    ++qor::App().State().openWindowCount;
    qor::App().State().labelEditing = true;
  }
  return true;
}

void CHierarchyTreeCtrl::OnItemChanged(QTreeWidgetItem* item) {
  // itemChanged also fires for the drop highlight and during rebuilds; these guards let through
  // just the text of the item being edited. The editor commits its text before it closes, so
  // m_editing still holds here.
  if (m_syncing || !m_owner || !m_editing || HandleOf(item) != m_editedItem) return;
  const std::string after = qor::FromQt(item->text(0));
  if (after == m_labelBefore) return;
  if (!m_owner->Rename(m_editedItem, m_labelBefore, after)) {
    // Putting the old label back changes the item again; m_syncing stops that second signal at the
    // guard above.
    m_syncing = true;
    item->setText(0, qor::ToQt(m_labelBefore));
    m_syncing = false;
    Refuse();
  }
}

void CHierarchyTreeCtrl::OnEditorClosed() {
  // Makes a second call harmless to the counts, for instance when the editor's signal follows a
  // call made by Close.
  if (!m_editing) return;
  m_editing = false;
  m_editedItem = qor::kNoTreeItem;
  if (qor::HasApp()) {
    qor::App().State().labelEditing = false;
    --qor::App().State().openWindowCount;
  }
  // A successful rename can change the model while the editor is open; the rebuild put off for
  // that is queued here.
  if (m_owner && m_owner->m_syncAfterEdit) m_owner->ScheduleSync();
}

// --- the window ------------------------------------------------------------------------------------

CUnitHierarchyDialog::CUnitHierarchyDialog(CHierarchyArray* hierarchy, QWidget* parent, ViewArea viewArea,
                                           qor::MainWindowLink mainWindow)
    : m_hierarchy(hierarchy),
      m_parent(parent),
      m_viewArea(std::move(viewArea)),
      m_mainWindow(std::move(mainWindow)) {}

CUnitHierarchyDialog::~CUnitHierarchyDialog() {
  // The hook holds `this` while the model belongs to the hierarchy, which may live longer.
  if (m_hierarchy && m_hierarchy->GetTree()) m_hierarchy->GetTree()->SetChangeHook(nullptr);
  if (!m_window) return;
  if (m_tree) {
    // Ended before Detach, since the application's editing flag and window count have to be given
    // back.
    if (m_tree->m_editing) m_tree->OnEditorClosed();
    m_tree->Detach();
  }
  static_cast<HierarchyWindow*>(m_window.data())->Detach();
  m_window->hide();
  m_window->deleteLater();
}

void CUnitHierarchyDialog::Open() {
  // Without a tree in the hierarchy nothing opens. When the window exists already, it is kept,
  // refilled and brought to the front.
  qor::HierarchyTree* model = m_hierarchy ? m_hierarchy->GetTree() : nullptr;
  if (!model) return;
  if (!m_window) {
    auto* window = new HierarchyWindow(m_parent, [this] { OnUserClose(); });
    m_window = window;
    m_tree = new CHierarchyTreeCtrl(this, window);
    // The game's keys work while the tree has the focus, but not into a label
    // being edited.
    qor::RouteKeysThroughMainShortcuts(window, m_mainWindow, [tree = QPointer<CHierarchyTreeCtrl>(m_tree)] {
      return !tree || !tree->IsEditingLabel();
    });
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    window->resize(260, 420);
  }
  // Set at every Open, because Close takes the hook away.
  model->SetChangeHook([this] { ScheduleSync(); });

  // The pictures afresh, then the items with them.
  CQorDatabase* db = qor::HasApp() ? qor::App().GetDatabase() : nullptr;
  std::vector<std::string> names;
  m_images = m_hierarchy->BuildSymbolImageList(db ? db->GetPieceList() : nullptr, &names);
  m_icons.clear();
  for (int i = 0; m_images && i < m_images->GetImageCount(); ++i) {
    const qor::BitmapImage* picture = m_images->GetImage(i);
    QImage image(picture->Width(), picture->Height(), QImage::Format_ARGB32);
    for (int y = 0; y < picture->Height(); ++y) {
      // Pixels are written as 32-bit ARGB: a transparent one becomes 0, another gets full alpha,
      // so 0x00336699 turns into 0xFF336699.
      auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
      for (int x = 0; x < picture->Width(); ++x)
        row[x] = m_images->IsTransparent(i, x, y) ? 0u : (picture->Row(y)[x] | 0xFF000000u);
    }
    m_icons.push_back(QIcon(QPixmap::fromImage(image)));
  }
  if (m_images) m_tree->setIconSize(QSize(m_images->GetWidth(), m_images->GetHeight()));
  if (m_images) m_hierarchy->FillTree(qor::HasApp() ? qor::App().GetUnitsComponent() : nullptr);
  // Called directly and not scheduled, so that the items are there before the window is shown.
  SyncNow();

  // Left screen edge, the frame's top on the top of the view's client area:
  // the menu bar and the toolbars above it stay in sight.
  QWidget* area = m_viewArea ? m_viewArea() : nullptr;
  // Falls back from the view area to the parent, and to the top of the screen when neither is
  // visible.
  if (!area || !area->isVisible()) area = m_parent;
  int top = 0;
  if (area && area->isVisible()) top = area->mapToGlobal(QPoint(0, 0)).y();
  m_window->move(0, top);
  m_window->show();
  m_window->raise();
}

void CUnitHierarchyDialog::Close() {
  if (!m_window) return;
  // The order counts: the hook goes first so that the steps below bring in no more model changes,
  // and the edit and the drag end while the tree still knows its owner.
  if (m_hierarchy && m_hierarchy->GetTree()) m_hierarchy->GetTree()->SetChangeHook(nullptr);
  if (m_tree) {
    if (m_tree->m_editing) m_tree->OnEditorClosed();
    m_tree->CancelDrag();
    m_tree->Detach();
  }
  static_cast<HierarchyWindow*>(m_window.data())->Detach();
  m_window->hide();
  // It may be inside one of its own handlers: it goes once that is over.
  m_window->deleteLater();
  // Cleared at once although the window is deleted later, so that a following Open makes a new
  // one.
  m_window = nullptr;
  m_tree = nullptr;
  // CancelDrag may just have queued a rebuild, whose callback returns early on a detached tree
  // without clearing this flag. Left set, it would make ScheduleSync refuse every request after
  // the next Open.
  m_syncPending = false;
  m_syncAfterEdit = false;
}

void CUnitHierarchyDialog::OnUserClose() {
  // Runs inside the window's closeEvent. Close has removed the hook by the time the tree is marked
  // hidden, so that change no longer asks for a rebuild here.
  Close();
  // The tree is hidden and the document hears of it.
  if (qor::HierarchyTree* model = m_hierarchy->GetTree()) model->SetShown(false);
  if (qor::HasApp()) {
    if (CQorDoc* doc = qor::App().GetDocument()) doc->OnHierarchyTreeClosed();
  }
}

void CUnitHierarchyDialog::ScheduleSync() {
  // Several model changes in a row give one rebuild: the first queues it, the rest find it
  // pending, and it runs once control is back in the event loop.
  if (m_syncPending || !m_window || !m_tree) return;
  m_syncPending = true;
  // Through the tree, which forgets this window when it closes or goes: the
  // window itself may still wait for its deletion then.
  QTimer::singleShot(0, m_tree, [tree = QPointer<CHierarchyTreeCtrl>(m_tree)] {
    if (!tree || !tree->m_owner) return;
    tree->m_owner->m_syncPending = false;
    tree->m_owner->SyncNow();
  });
}

QIcon CUnitHierarchyDialog::IconAt(int index) const {
  // An index outside the list, such as -1, gives an empty icon, so the item shows its label alone.
  return index >= 0 && index < static_cast<int>(m_icons.size()) ? m_icons[static_cast<size_t>(index)]
                                                                : QIcon();
}

void CUnitHierarchyDialog::AddItems(QTreeWidgetItem* parent, qor::TreeItem handle) {
  const qor::HierarchyTree* model = m_hierarchy->GetTree();
  // Works down the branch recursively and keeps the model's order of children. Called with
  // kNoTreeItem it adds the nodes at the top.
  for (qor::TreeItem child : model->GetChildren(handle)) {
    const qor::HierarchyTree::Item* data = model->GetItem(child);
    if (!data) continue;
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, qor::ToQt(data->text));
    item->setIcon(0, IconAt(data->image));
    item->setData(0, kHandleRole, child);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the builder's tree lets labels be edited.
    if (qor::HasApp() && qor::App().IsBuilder()) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    AddItems(item, child);
  }
}

void CUnitHierarchyDialog::SyncNow() {
  const qor::HierarchyTree* model = m_hierarchy ? m_hierarchy->GetTree() : nullptr;
  if (!m_tree || !model) return;
  // Never under an open editor or a drag: they hold items. Their end draws.
  if (m_tree->m_editing || m_tree->m_dragging) {
    m_syncAfterEdit = true;
    return;
  }
  m_syncAfterEdit = false;
  // Covers everything up to the end of the method: clearing, expanding and selecting all send
  // signals that would otherwise change the model's selection or m_collapsed.
  m_tree->m_syncing = true;
  const int scroll = m_tree->verticalScrollBar()->value();
  m_tree->clear();
  // clear() has deleted the force's item, so the pointer must not survive it, even when no new
  // item is made below.
  m_tree->m_forceItem = nullptr;
  // Without pictures the window stays empty.
  if (m_images && !model->GetChildren(qor::kNoTreeItem).empty()) {
    auto* force = new QTreeWidgetItem(m_tree);
    force->setText(0, m_hierarchy->m_name.empty() ? QString("Force") : qor::ToQt(m_hierarchy->m_name));
    force->setData(0, kHandleRole, qor::kNoTreeItem);
    force->setData(0, kForceRole, true);
    force->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_tree->m_forceItem = force;
    AddItems(force, qor::kNoTreeItem);
  }
  for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
    // Nodes start expanded unless their label was remembered as collapsed, so a new node shows
    // open. The force's item is opened at each rebuild.
    const bool closed =
        !CHierarchyTreeCtrl::IsForceItem(*it) && m_collapsed.count(qor::FromQt((*it)->text(0)));
    (*it)->setExpanded(!closed);
  }
  m_tree->setCurrentItem(m_tree->ItemOf(model->GetSelectedItem()));
  // Restored last: the scroll range depends on which rows are expanded, and selecting an item can
  // scroll the tree.
  m_tree->verticalScrollBar()->setValue(scroll);
  m_tree->m_syncing = false;
}

void CUnitHierarchyDialog::AutoScrollTree(const QPoint& cursor) {
  if (!m_tree || !m_tree->isEnabled()) return;
  // The cursor may lie outside the tree; a negative y, for example, still counts as the top band,
  // so scrolling goes on there.
  const QPoint p = m_tree->viewport()->mapFromGlobal(cursor);
  const QSize size = m_tree->viewport()->size();
  auto step = [](QScrollBar* bar, bool towardStart, bool towardEnd) {
    // Toward the end wins when both hold.
    if (towardEnd && bar->value() < bar->maximum()) {
      bar->setValue(bar->value() + bar->singleStep());
    } else if (towardStart && bar->value() > bar->minimum()) {
      bar->setValue(bar->value() - bar->singleStep());
    }
  };
  step(m_tree->verticalScrollBar(), p.y() <= kScrollBand, p.y() >= size.height() - kScrollBand);
  step(m_tree->horizontalScrollBar(), p.x() <= kScrollBand, p.x() >= size.width() - kScrollBand);
}

// --- clicks and menus -----------------------------------------------------------------------------

void CUnitHierarchyDialog::SelectInView(bool centre) {
  auto group = std::make_unique<CTaskOrgArray>();
  group->m_side = m_hierarchy->m_side;
  CHierarchyPlatoon* node = nullptr;
  // Returns without a sound when the selection yields no units.
  if (!m_hierarchy->AddSelectedToTaskOrg(group.get(), &node, true) || group->IsEmpty()) return;
  PlayPick();
  if (!qor::HasApp()) return;
  // Counted now, because the group is handed over to the view below and cannot be asked
  // afterwards.
  const int entries = group->GetSize();
  // The view keeps the group; the order goes to a copy of it.
  auto forOrder = std::make_unique<CTaskOrgArray>(*group);
  forOrder->m_side = group->m_side;
  const int mode = qor::App().SelectTaskOrgInView(node, std::move(group), centre);
  // An order follows only from a double click, with a mode other than 0 from the view and more
  // than one entry; a group of one is just selected.
  if (!centre || mode == 0 || entries <= 1) return;
  int state = 0;
  CTaskOrgArray scratch;
  CHierarchyPlatoon* toggled = nullptr;
  // The call needs places for its results, but nothing here reads them; the order for the group
  // itself is the next call.
  m_hierarchy->ToggleOrderOnSelection(mode, &state, &scratch, &toggled);
  qor::App().ApplyOrderToGroup(mode, forOrder.get());
}

void CUnitHierarchyDialog::ShowContextMenu(QTreeWidgetItem* hit, const QPoint& global) {
  qor::HierarchyTree* model = m_hierarchy->GetTree();
  if (!model) return;
  qor::UnitsComponent* units = qor::HasApp() ? qor::App().GetUnitsComponent() : nullptr;
  std::unique_ptr<qor::PopupMenu> menu;
  const bool onItem = hit && !CHierarchyTreeCtrl::IsForceItem(hit);
  // The provider is asked first, with an empty name off the nodes. The built-in menus below serve
  // when there is no provider or it returns no menu.
  if (m_menuProvider) {
    const std::string name = onItem ? qor::FromQt(hit->text(0)) : std::string();
    model->SetContextText(name);
    menu = m_menuProvider(name);
  }
  if (!menu && onItem) {
    const std::string name = qor::FromQt(hit->text(0));
    model->SetContextText(name);
    if (m_hierarchy->FindElementByLabel(name)) {
      menu = std::make_unique<qor::PopupMenu>();
      // The commands sit in a nameless first submenu, because that is the part taken from
      // whichever menu was built.
      qor::PopupMenu* popup = menu->AppendPopup("");
      popup->AppendItem("&Info...", 33216);
      popup->AppendItem("&Rejoin", 33212);
      popup->AppendItem("&Detach", 33329);
    } else {
      CHierarchyPlatoon* node = m_hierarchy->FindPlatoon(name);
      if (!node) node = m_hierarchy->FindCompany(name);
      // A label without a platoon or company behind it, or a node whose id stands for no menu,
      // opens nothing.
      if (!node || node->GetHierarchyMenuId() == kNoMenu) return;
      menu = qor::LoadHierarchyMenu(node->GetHierarchyMenuId());
      if (menu) node->BuildHierarchyMenu(menu.get(), units);
    }
  } else if (!menu) {
    // No node (empty space or the force's own item): recall every detached element.
    model->SetContextText("");
    menu = std::make_unique<qor::PopupMenu>();
    // Carries the same command id as "Rejoin" above; what differs is the context text, empty here
    // and the element's name there.
    menu->AppendPopup("")->AppendItem("&Recall Detached", 33212);
  }
  const qor::PopupMenu* popup = menu ? menu->GetSubMenu(0) : nullptr;
  if (!popup) return;
  QMenu shown(m_tree);
  qor::FillQMenu(shown, *popup, nullptr);
  // Enabled and ticked by the main window's update handlers: the commands
  // run there, on the node this click made the tree's current item.
  qor::UpdateCommandActions(shown, [this](int id) { return m_mainWindow.CommandState(id); });
  // A runner, when set, stands in for exec and returns the chosen action. That action may belong
  // to the local menu, so its id is read before the method ends.
  QAction* chosen = m_menuRunner ? m_menuRunner(shown, global) : shown.exec(global);
  // An id of 0 means nothing was chosen. The command is posted to the application and not handled
  // here.
  if (const int id = qor::ChosenCommand(chosen); id != 0 && qor::HasApp()) qor::App().PostMenuCommand(id);
}

// --- moves and renames -------------------------------------------------------------------------------

bool CUnitHierarchyDialog::MoveDragged(qor::TreeItem dragged, qor::TreeItem target, bool onForce) {
  qor::HierarchyTree* model = m_hierarchy->GetTree();
  // The move goes by label and not by handle, so the texts are taken before FillTree fills the
  // model anew.
  const std::string draggedText = model->GetItemText(dragged);
  // The force's own item and empty space both let the hierarchy decide.
  const std::string targetText = onForce ? m_hierarchy->m_name : model->GetItemText(target);
  if (!qor::HasApp()) return false;
  qor::AppServices& app = qor::App();
  CQorDoc* doc = app.GetDocument();
  qor::MapObstacles* obstacles = doc ? static_cast<qor::MapObstacles*>(doc->GetObstacles()) : nullptr;
  int toTop = 0;
  if (!m_hierarchy->MoveNode(draggedText, targetText, &toTop, app.GetDatabase(), obstacles,
                             app.GetHolesComponent(), app.GetUnitsComponent()))
    return false;
  // The items afresh from the hierarchy: the move also elected leaders anew,
  // whose pictures change with it.
  m_hierarchy->FillTree(app.GetUnitsComponent());
  // The dragged node is looked up by its label again, as its old handle need not hold after the
  // refill.
  model->SelectItem(model->FindItemByText(draggedText));
  SyncNow();
  return true;
}

bool CUnitHierarchyDialog::Rename(qor::TreeItem item, const std::string& before, const std::string& after) {
  qor::HierarchyTree* model = m_hierarchy->GetTree();
  // 63 bytes are accepted and 64 refused; size() counts bytes, not characters.
  if (!model || after.empty() || static_cast<int>(after.size()) > kMaxLabelLength) return false;
  // Names have to stay unique, because drags, menus and renames find their node by its label.
  if (m_hierarchy->IsNameTaken(after, nullptr)) return false;
  // Searched in the same order as elsewhere: element, platoon, company. The first match alone
  // takes the new name.
  if (CHierarchyElement* e = m_hierarchy->FindElementByLabel(before)) {
    e->m_name = after;
  } else if (CHierarchyPlatoon* p = m_hierarchy->FindPlatoon(before)) {
    p->m_name = after;
  } else if (CHierarchyCompany* c = m_hierarchy->FindCompany(before)) {
    c->m_name = after;
  } else {
    return false;
  }
  qor::NoteHierarchyChange();
  // The model's text has to follow the name: the next rebuild takes its labels from the model, and
  // a label that differs from the name would find no node.
  model->SetItemText(item, after);
  return true;
}

namespace qor {

std::unique_ptr<HierarchyTreeWindow> CreateUnitHierarchyWindow(CHierarchyArray* hierarchy, QWidget* parent,
                                                               CUnitHierarchyDialog::ViewArea viewArea,
                                                               MainWindowLink mainWindow) {
  // Without a hierarchy there is no window object. With one, the object is made but nothing is
  // shown until Open is called.
  if (!hierarchy) return nullptr;
  return std::make_unique<CUnitHierarchyDialog>(hierarchy, parent, std::move(viewArea),
                                                std::move(mainWindow));
}

}  // namespace qor
