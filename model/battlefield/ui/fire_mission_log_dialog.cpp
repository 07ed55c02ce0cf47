/*
 * Shows fire mission lines in a modeless window and reports keys, closing and double-clicks
 * through the caller's hooks. The dialog object owns the lines, their records and the side, while
 * the window is only a view that Refill fills from them, so lines set before CreateModeless appear
 * once it opens. A closed window may still exist as an object: closedByUser marks it, and IsOpen,
 * GetWindow and GetList then treat it as absent.
 */
#include "model/battlefield/ui/fire_mission_log_dialog.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

#include "common/byte_string.h"

namespace qor {

namespace {

constexpr int kTabWidth = 8;
constexpr int kLineRole = Qt::UserRole;

// A line as shown: tabs expanded to the list's tab stops, the bytes
// decoded for display.
QString DisplayText(const std::string& line) {
  std::string shown;
  for (char c : line) {
    if (c == '\t') {
      // At least one space is added, then more up to the next multiple of 8: after "ab" a tab adds
      // six, after eight characters it adds eight. Columns are counted in bytes, before the
      // conversion to UTF-8.
      do {
        shown += ' ';
      } while (shown.size() % kTabWidth != 0);
    } else {
      shown += c;
    }
  }
  return QString::fromStdString(ToUtf8(shown));
}

}  // namespace

// The window: the column labels over the list. Keys go to the map view;
// the list itself does nothing with them.
class FireMissionLogWindow : public QDialog {
 public:
  FireMissionLogWindow(QWidget* parent, FireMissionLogHooks* hooks) : QDialog(parent), m_hooks(hooks) {
    setWindowTitle("Fire Mission Log");
    setModal(false);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* columns = new QHBoxLayout;
    for (const char* text : {"Unit", "Grid", "##", "Ammo", "Time to Splash"}) {
      auto* label = new QLabel(text, this);
      label->setFont(fixed);
      columns->addWidget(label);
    }
    list = new QListWidget(this);
    list->setFont(fixed);
    list->setSortingEnabled(false);
    // The list holds the focus and would use keys for its own navigation, so they are caught
    // before it sees them.
    list->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(list, 1);
    resize(560, 220);
  }

  QListWidget* list;
  bool closedByUser = false;
  std::function<void()> onDoubleClick;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == list && event->type() == QEvent::KeyPress) {
      ForwardKey(static_cast<QKeyEvent*>(event));
      return true;
    }
    return QDialog::eventFilter(watched, event);
  }
  void keyPressEvent(QKeyEvent* event) override { ForwardKey(event); }
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    Closing();
  }
  // Hiding sends no close event, so this path has to report the closing itself.
  void reject() override {
    Closing();
    hide();
  }

 private:
  void ForwardKey(QKeyEvent* event) {
    if (m_hooks && m_hooks->forwardKey) m_hooks->forwardKey(event);
  }
  void Closing() {
    if (closedByUser) return;
    // Set before the hook runs, so that a hook asking IsOpen already gets false and the closing is
    // reported once.
    closedByUser = true;
    if (m_hooks && m_hooks->closed) m_hooks->closed();
  }

  // Points into the owning dialog object, which must outlive the window.
  FireMissionLogHooks* m_hooks;
};

std::unique_ptr<LineListWindow> MakeFireMissionLog(QWidget* parent, FireMissionLogHooks hooks) {
  auto log = std::make_unique<CFireMissionLogDialog>(std::move(hooks));
  log->CreateModeless(parent);
  return log;
}

std::unique_ptr<CFireMissionLogDialog> MakeBuilderFireMissionLog(const QWidget* view,
                                                                 FireMissionLogHooks hooks) {
  auto log = std::make_unique<CFireMissionLogDialog>(std::move(hooks));
  log->CreateModeless(nullptr);
  // Needs the window created first, since placing does nothing without an open one.
  log->PlaceAtScreenLeft(view);
  return log;
}

}  // namespace qor

CFireMissionLogDialog::CFireMissionLogDialog(qor::FireMissionLogHooks hooks) : m_hooks(std::move(hooks)) {}

// The window goes first, while the hooks it points to still exist.
CFireMissionLogDialog::~CFireMissionLogDialog() { delete m_window.data(); }

void CFireMissionLogDialog::CreateModeless(QWidget* parent) {
  if (IsOpen()) return;
  // A window closed earlier is replaced, not shown again, because its closedByUser never returns
  // to false.
  delete m_window.data();
  m_window = new qor::FireMissionLogWindow(parent, &m_hooks);
  QObject::connect(m_window->list, &QListWidget::itemDoubleClicked, m_window.data(),
                   [this](QListWidgetItem*) { OnDoubleClick(); });
  Refill();
  m_window->show();
  m_window->raise();
}

bool CFireMissionLogDialog::IsOpen() const { return m_window && !m_window->closedByUser; }

QDialog* CFireMissionLogDialog::GetWindow() const { return IsOpen() ? m_window.data() : nullptr; }

QListWidget* CFireMissionLogDialog::GetList() const { return IsOpen() ? m_window->list : nullptr; }

// Puts the window at the left edge of the view's screen, level with the top of the view. Without a
// view it keeps its height and uses its own screen.
void CFireMissionLogDialog::PlaceAtScreenLeft(const QWidget* view) {
  QDialog* window = GetWindow();
  if (window == nullptr) return;
  const QScreen* screen = view ? view->screen() : window->screen();
  const int left = screen ? screen->geometry().left() : 0;
  const int top = view ? view->mapToGlobal(QPoint(0, 0)).y() : window->y();
  window->move(left, top);
}

void CFireMissionLogDialog::Close() {
  if (IsOpen()) m_window->close();
}

void CFireMissionLogDialog::SetLines(const std::vector<std::string>& lines) {
  // Passing no records means a double-click on these lines shows nothing; the side stays as last
  // set.
  SetRecordLines(lines, {}, m_side);
}

void CFireMissionLogDialog::SetRecordLines(const std::vector<std::string>& lines,
                                           const std::vector<LineRecord>& records, int side) {
  m_lines = lines;
  m_records = records;
  m_side = side;
  Refill();
}

void CFireMissionLogDialog::Refill() {
  QListWidget* list = GetList();
  if (!list) return;
  // A refresh while the player reads the list keeps it where it was.
  int top = 0;
  // Without the focus, top stays 0 and the refilled list is not scrolled.
  if (list->hasFocus()) {
    const QModelIndex first = list->indexAt(QPoint(0, 0));
    top = first.isValid() ? first.row() : 0;
  }
  list->clear();
  for (const std::string& line : m_lines) {
    auto* item = new QListWidgetItem(qor::DisplayText(line));
    // The item keeps the original bytes, because the shown text has lost its tabs and cannot be
    // matched with m_lines.
    item->setData(qor::kLineRole, QByteArray(line.data(), static_cast<qsizetype>(line.size())));
    list->addItem(item);
  }
  // A list that shrank past the old position is left unscrolled: with top at 5 and four new lines
  // there is no such row.
  if (top > 0 && top < list->count()) list->scrollToItem(list->item(top), QAbstractItemView::PositionAtTop);
  static const char* const kSides[] = {"Friendly", "Enemy", "Neutral"};
  const std::string side = m_side >= 0 && m_side <= 2 ? kSides[m_side] : "";
  m_window->setWindowTitle(QString::fromStdString(side + " Fire Mission Log"));
}

void CFireMissionLogDialog::OnDoubleClick() {
  QListWidget* list = GetList();
  QListWidgetItem* item = list ? list->currentItem() : nullptr;
  if (!item || !m_hooks.showEntry) return;
  const QByteArray bytes = item->data(qor::kLineRole).toByteArray();
  const std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
  // The first kept line of that text names the point; a line without a
  // record centres nowhere.
  for (size_t i = 0; i < m_lines.size(); ++i) {
    if (m_lines[i] != text) continue;
    // There may be fewer records than lines, none at all after SetLines, so the index is checked
    // first.
    if (i < m_records.size()) m_hooks.showEntry(m_records[i]);
    return;
  }
}
