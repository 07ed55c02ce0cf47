#include "game/windows/spot_report_log_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/byte_string.h"
#include "game/view/qor_view.h"
#include "game/windows/tool_windows.h"

namespace qor {

// The window: the list alone. Its close box and its keys go back to the
// dialog object.
class SpotReportLogWindow : public QDialog {
 public:
  SpotReportLogWindow(QWidget* parent, std::function<void()> onClose)
      : QDialog(parent,
                Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
        m_onClose(std::move(onClose)) {
    setWindowTitle("Spot Report Log");
    setModal(false);
    list = new QListWidget(this);
    list->setObjectName("spotReportList");
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setSortingEnabled(false);
    // The list is as wide as its widest line and scrolls sideways to it: a
    // long report is never cut short. (Items of one size would take the
    // first line's width for all of them.)
    list->setUniformItemSizes(false);
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(list);
    // 284 x 80 dialog units.
    resize(426, 130);
    list->installEventFilter(this);
  }

  QListWidget* list;

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    if (m_onClose) m_onClose();
  }
  void reject() override { close(); }
  // Keys typed in the log act on the map, which takes the focus.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && ForwardKey(static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (!ForwardKey(event)) QDialog::keyPressEvent(event);
  }

 private:
  static bool ForwardKey(QKeyEvent* event) {
    CQorView* view = ActiveMapView();
    if (!view) return false;
    view->viewport()->setFocus();
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    QCoreApplication::sendEvent(view, &copy);
    return true;
  }

  std::function<void()> m_onClose;
};

}  // namespace qor

CSpotReportLogDialog::CSpotReportLogDialog(QWidget* parent, std::function<void(const std::string&)> choose)
    : m_parent(parent), m_choose(std::move(choose)) {}

CSpotReportLogDialog::~CSpotReportLogDialog() { Close(); }

QDialog* CSpotReportLogDialog::GetWindow() const { return m_window.data(); }
QListWidget* CSpotReportLogDialog::GetList() const { return m_window ? m_window->list : nullptr; }

void CSpotReportLogDialog::Open() {
  if (m_open) return;
  m_open = true;
  m_window = new qor::SpotReportLogWindow(m_parent, [this] { OnClose(); });
  QObject::connect(m_window->list, &QListWidget::itemDoubleClicked, m_window, [this] { OnDblclkList(); });
  // At the left edge, level with the top of the map view's client area.
  int y = 0;
  if (CQorView* view = qor::ActiveMapView()) y = view->viewport()->mapToGlobal(QPoint(0, 0)).y();
  m_window->move(0, y);
  m_window->show();
  m_window->raise();
  FillList();
}

void CSpotReportLogDialog::Close() {
  if (!m_open) return;
  m_open = false;
  if (m_window) {
    m_window->hide();
    m_window->deleteLater();
  }
  m_window = nullptr;
}

void CSpotReportLogDialog::SetLines(const std::vector<std::string>& lines) {
  m_lines = lines;
  FillList();
}

void CSpotReportLogDialog::FillList() {
  if (!m_open || !m_window) return;
  QListWidget* list = m_window->list;
  auto topIndex = [list] {
    if (list->count() == 0) return -1;
    const QModelIndex top = list->indexAt(QPoint(0, 0));
    return top.isValid() ? top.row() : 0;
  };
  const bool focused = list->hasFocus();
  const int remembered = focused ? topIndex() : -1;
  const int second = topIndex();
  list->clear();
  for (const std::string& line : m_lines) list->addItem(QString::fromStdString(qor::ToUtf8(line)));
  if (list->count() == 0) return;
  if (second == -1 || !focused) {
    list->scrollToBottom();
  } else if (QListWidgetItem* item = list->item(std::min(remembered, list->count() - 1))) {
    list->scrollToItem(item, QAbstractItemView::PositionAtTop);
  }
}

void CSpotReportLogDialog::OnDblclkList() {
  if (!m_open || !m_window || !m_choose) return;
  const int row = m_window->list->currentRow();
  if (row < 0 || row >= static_cast<int>(m_lines.size())) return;
  // The line as the report list makes it, not as shown.
  m_choose(m_lines[static_cast<size_t>(row)]);
}

void CSpotReportLogDialog::OnClose() {
  if (!m_open) return;
  m_open = false;
  qor::OnToolWindowClosed(qor::kSpotReportLogWindow);
  // The window is inside its own close event: it goes once that is over.
  if (m_window) m_window->deleteLater();
  m_window = nullptr;
}
