/*
 * Lets the player edit the data of an order being given to a node in a tabbed window, then has the
 * application assign the order or end the map input. Values go from the order's data into pages
 * and from those into widgets; FromControls and ReadPages bring them back. The order is not owned,
 * so OK, Cancel, closing and a timer ask IsOrderStillPlaced first. The ways of closing meet in
 * Finish, which m_created lets run once. The order, save mode and position must be set before
 * Show, which reads them.
 */
#include "model/orders/ui/ai_order_sheet.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/app_services.h"
#include "common/byte_string.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_pages.h"
#include "model/orders/ui/ai_order_data_page_widgets.h"
#include "model/scenario/qor_units.h"

namespace qor {

// On a 1024 wide screen a 300 wide sheet at 900 would end at 1200, so it opens at 600. A point at
// 2000 gives 1700 after the shift, still outside, and the second test puts it at 724. The clamp to
// 0 comes last, so a sheet larger than the screen shows its left and top edges.
QPoint PlaceSheet(int px, int py, int w, int h, int sw, int sh) {
  if (px + w > sw) px -= w;
  if (py + h > sh) py -= h;
  if (px + w > sw) px = sw - w;
  px = std::max(px, 0);
  if (py + h > sh) py = sh - h;
  py = std::max(py, 0);
  return QPoint(px, py);
}

namespace {

// The one data sheet open: the document places one order at a time.
QPointer<CUOrdAIOrderSheet>& OpenSheet() {
  // A QPointer turns null by itself when the sheet is destroyed, so no closing path has to reset
  // it.
  static QPointer<CUOrdAIOrderSheet> sheet;
  return sheet;
}

// How often the sheet looks whether its order is still being placed.
constexpr int kWatchMs = 250;

}  // namespace

CUOrdAIOrderSheet* OpenAIOrderSheet(QWidget* parent, QWidget* view, CUOrdAIOrder* order,
                                    CHierarchyPlatoon* node, int x, int y, bool saveMode) {
  if (!order || !HasApp()) return nullptr;
  // Dismiss leaves the map input running, since that now belongs to the order being opened. The
  // earlier sheet is deleted later from the event loop.
  if (CUOrdAIOrderSheet* earlier = OpenSheet().data()) earlier->Dismiss();
  auto* sheet = new CUOrdAIOrderSheet(order->m_orderName, parent, 0);
  sheet->SetOrder(order);
  sheet->SetNode(node);
  sheet->SetSaveMode(saveMode);
  sheet->SetPosition(x, y, view);
  // A failed Show has already scheduled the sheet's deletion, so it must not be deleted here as
  // well.
  if (!sheet->Show(App().GetUnitsComponent(), node)) return nullptr;
  OpenSheet() = sheet;
  return sheet;
}

}  // namespace qor

CUOrdAIOrderSheet::CUOrdAIOrderSheet(const std::string& title, QWidget* parent, int selectedPage)
    : QDialog(parent), m_selectedPage(selectedPage) {
  setWindowTitle(QString::fromStdString(qor::ToUtf8(title)));
  setModal(false);
  m_tabs = new QTabWidget(this);
  m_tabs->setUsesScrollButtons(true);
  m_ok = new QPushButton("OK", this);
  m_cancel = new QPushButton("Cancel", this);
  m_ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs, 1);
  layout->addLayout(buttons);
  QObject::connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  QObject::connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  m_watch = new QTimer(this);
  m_watch->setInterval(qor::kWatchMs);
  QObject::connect(m_watch, &QTimer::timeout, this, [this] { CheckOrder(); });
}

// Finish clears m_created, so the count of open dialogs is lowered once, whether the sheet was
// closed or is destroyed while open.
CUOrdAIOrderSheet::~CUOrdAIOrderSheet() {
  // Destroyed with its parent while still open.
  if (m_created && qor::HasApp()) --qor::App().State().openDialogCount;
  // The tabs own the page widgets; they go before the pages they show.
  delete m_tabs;
  m_tabs = nullptr;
}

void CUOrdAIOrderSheet::SetPosition(int x, int y, QWidget* view) {
  m_x = x;
  m_y = y;
  m_view = view;
}

CUOrdAIOrderDataPage* CUOrdAIOrderSheet::GetPage(int i) const {
  return i >= 0 && i < GetPageCount() ? m_pages[static_cast<size_t>(i)].get() : nullptr;
}

// The index is that of a tab, which can differ from the page index when a page got no widget.
qor::DataPageWidget* CUOrdAIOrderSheet::GetPageWidget(int i) const {
  return i >= 0 && i < static_cast<int>(m_widgets.size()) ? m_widgets[static_cast<size_t>(i)] : nullptr;
}

int CUOrdAIOrderSheet::Show(void* value, CHierarchyPlatoon* node) {
  std::vector<CObject*> made;
  if (m_order) m_order->CreateDataPages(&made, value, node);
  for (CObject* object : made) {
    // CreateDataPages hands over raw objects. Each is owned from here on, so one that is not a
    // data page is deleted at the end of its pass.
    std::unique_ptr<CObject> owned(object);
    if (auto* page = dynamic_cast<CUOrdAIOrderDataPage*>(owned.get())) {
      owned.release();
      m_pages.emplace_back(page);
    }
  }
  if (!m_order || m_pages.empty()) {
    deleteLater();
    return 0;
  }
  for (const auto& page : m_pages) {
    std::unique_ptr<qor::DataPageWidget> widget = qor::MakeDataPageWidget(page.get(), m_tabs);
    // A page without a widget gets no tab but stays in m_pages, so ReadPages still returns its
    // values.
    if (!widget) continue;
    page->m_hasWindow = true;
    widget->OnInitDialog();
    // The pointer is noted before release() hands the widget to the tabs; both lists grow
    // together, which keeps m_widgets in tab order.
    m_widgets.push_back(widget.get());
    m_tabs->addTab(widget.release(), QString::fromStdString(qor::ToUtf8(page->m_title)));
  }
  if (m_selectedPage >= 0 && m_selectedPage < m_tabs->count()) m_tabs->setCurrentIndex(m_selectedPage);
  m_currentTab = m_tabs->currentIndex();
  // Connected only after the tabs are filled and selected, so that the changes made above do not
  // reach OnTabChanged.
  QObject::connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });

  // The order's name one echelon up where the node's side says so.
  std::string name = m_order->m_orderName;
  if (node && qor::HasApp() && qor::App().GetForceEchelonSetting(node->m_side) > 0) {
    // Company goes first: the other way round a platoon would become a company and then a
    // battalion.
    qor::ReplaceAll(name, "Company", "Battalion");
    qor::ReplaceAll(name, "Platoon", "Company");
  }
  if (!m_created) {
    m_created = true;
    if (qor::HasApp()) ++qor::App().State().openDialogCount;
    show();
    m_watch->start();
  }
  // The size must be settled before PlaceSheet is given the frame's width and height.
  adjustSize();
  // Beside the node, kept on the screen.
  const QPoint at = m_view ? m_view->mapToGlobal(QPoint(m_x, m_y)) : QPoint(m_x, m_y);
  QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
  move(qor::PlaceSheet(at.x(), at.y(), frameGeometry().width(), frameGeometry().height(), size.width(),
                       size.height()));
  raise();

  std::string title = node ? node->m_name : std::string();
  title += "- " + name;
  setWindowTitle(QString::fromStdString(qor::ToUtf8(title)));
  m_ok->setText(m_saveMode ? "Save" : "Execute");
  return 1;
}

void CUOrdAIOrderSheet::OnTabChanged(int index) {
  // A page whose values are refused keeps the player on it.
  qor::DataPageWidget* left = GetPageWidget(m_currentTab);
  if (left && index != m_currentTab && !left->FromControls()) {
    // Without the blocker, going back to the old tab would call OnTabChanged again.
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(m_currentTab);
    return;
  }
  m_currentTab = index;
}

// Only the active page needs its controls read here, because OnTabChanged has read the others as
// the player left them. Pages are matched to data by name, and a page whose name is not found is
// passed over.
void CUOrdAIOrderSheet::ReadPages() {
  // The active page's controls first; a refused value does not stop it.
  if (qor::DataPageWidget* active = GetPageWidget(m_tabs->currentIndex())) active->FromControls();
  if (!m_order) return;
  CUOrdAIOrderDataArray* data = m_order->Data();
  for (const auto& page : m_pages) {
    CUOrdAIOrderData* datum = data ? data->FindByName(page->m_dataName) : nullptr;
    if (datum) datum->ReadPage(page.get());
  }
}

// Compares pointers without reading through m_order or m_node, so the question can be asked after
// either has been deleted.
bool CUOrdAIOrderSheet::IsOrderStillPlaced() const {
  if (!m_order || !m_node || !qor::HasApp()) return false;
  CQorUnits* units = qor::App().GetUnits();
  return units && units->GetPendingAIOrder() == m_order && units->GetPendingAIOrderNode() == m_node;
}

void CUOrdAIOrderSheet::OnOK() {
  m_lastButton = 1;
  if (!m_created) return;
  // Must come before ReadPages, which reads through m_order.
  if (!IsOrderStillPlaced()) {
    Finish();
    return;
  }
  ReadPages();
  // Kept in locals because the members are cleared before the call. A close or timer tick during
  // AssignAIOrder then finds no order and cannot end the map input.
  CUOrdAIOrder* order = m_order;
  CHierarchyPlatoon* node = m_node;
  const bool start = !m_saveMode;
  // The document gives the order and drops it: the sheet holds it no more.
  m_order = nullptr;
  m_node = nullptr;
  qor::App().AssignAIOrder(order, node, start);
  Finish();
}

void CUOrdAIOrderSheet::OnCancel() {
  m_lastButton = 2;
  if (!m_created) return;
  // If another order is being placed by now, its map input is left alone.
  if (IsOrderStillPlaced()) qor::App().EndMapInput();
  Finish();
}

void CUOrdAIOrderSheet::Dismiss() {
  if (m_created) Finish();
}

void CUOrdAIOrderSheet::closeEvent(QCloseEvent* event) {
  event->accept();
  if (!m_created) return;
  // Closing keeps the last button: the order is not given.
  if (IsOrderStillPlaced()) qor::App().EndMapInput();
  Finish();
}

void CUOrdAIOrderSheet::CheckOrder() {
  if (m_created && !IsOrderStillPlaced()) Finish();
}

void CUOrdAIOrderSheet::Finish() {
  if (!m_created) return;
  m_created = false;
  m_watch->stop();
  if (qor::HasApp()) --qor::App().State().openDialogCount;
  hide();
  // Deferred because Finish runs inside signals of the sheet's own buttons and timer, which must
  // outlive the call.
  deleteLater();
}
