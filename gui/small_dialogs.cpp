/*
 * Implements the game's small dialogs and the helpers they share: passing shortcut keys to the
 * main window, placing windows and checking whole numbers. A dialog's public members are its
 * input; they go into the controls when it is shown or run, and for the dialogs with edits the
 * results come back on OK. The modal property dialogs are chosen by the request's caption and
 * write their results into that request. The two modeless windows delete themselves and tell the
 * hooks when they open and close, with a flag that keeps those calls paired.
 */
#include "gui/small_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cstdint>

#include "common/byte_string.h"
#include "common/ui/qt_text.h"
#include "model/battlefield/obstacle.h"

namespace qor {

namespace {

// Texts keep Windows line ends in the data; the widgets want plain ones.
QString PlainText(const std::string& s) {
  std::string t = s;
  ReplaceAll(t, "\r\n", "\n");
  return Text(t);
}

// Puts the middle of the window on the middle of the owner: with the owner's centre at (500, 400),
// a 200 by 100 window goes to (400, 350). Without an owner the window stays where it is.
void Centre(QWidget* window, QWidget* owner) {
  if (owner == nullptr) return;
  const QPoint centre = owner->mapToGlobal(owner->rect().center());
  window->move(centre - QPoint(window->width() / 2, window->height() / 2));
}

// The hook replaces the message box altogether. Without it the box is modal, so the call returns
// only once the player has dismissed it.
void ShowMessage(const DialogHooks& hooks, QWidget* parent, const std::string& text) {
  if (hooks.message) {
    hooks.message(text);
    return;
  }
  QMessageBox::warning(parent, QString(), Text(text));
}

// The filter that passes keys to the main window's shortcuts first.
class AcceleratorFilter : public QObject {
 public:
  // The filter is a child of the window it serves and goes with it. The main window may go first,
  // and the QPointer then turns null, after which keys pass through normally.
  AcceleratorFilter(QObject* parent, QWidget* mainWindow) : QObject(parent), m_main(mainWindow) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Answering true here stops the key from reaching the focused widget, so a shortcut wins over
    // typing in an edit.
    if (event->type() == QEvent::KeyPress && m_main)
      return TranslateMainAccelerators(m_main, static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> m_main;
};

}  // namespace

bool TranslateMainAccelerators(QWidget* mainWindow, QKeyEvent* event) {
  if (mainWindow == nullptr || event == nullptr) return false;
  const int key = event->key();
  // A modifier pressed alone is only the start of a combination, so it is left to the widget.
  if (key == Qt::Key_unknown || key == 0 || key == Qt::Key_Shift || key == Qt::Key_Control ||
      key == Qt::Key_Alt || key == Qt::Key_Meta) {
    return false;
  }
  // The event gives one key with its modifiers, so a shortcut made of several strokes does not
  // match. The first enabled action with an equal shortcut runs; a disabled one is passed over,
  // which lets the key go on to the widget.
  const QKeySequence pressed(event->keyCombination());
  for (QAction* action : mainWindow->findChildren<QAction*>()) {
    if (!action->isEnabled()) continue;
    for (const QKeySequence& shortcut : action->shortcuts()) {
      if (shortcut == pressed) {
        action->trigger();
        return true;
      }
    }
  }
  return false;
}

void InstallMainAccelerators(QWidget* window, QWidget* mainWindow) {
  if (window == nullptr || mainWindow == nullptr) return;
  auto* filter = new AcceleratorFilter(window, mainWindow);
  window->installEventFilter(filter);
  // Only the widgets that exist now get the filter. The dialogs therefore call this at the end of
  // building their controls; a child added later would keep its keys to itself.
  for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(filter);
}

QPoint PlaceNotice(QPoint point, QSize size, const QRect& screen) {
  int x = point.x();
  int y = point.y();
  const int w = size.width();
  const int h = size.height();
  // These edges lie one past the last pixel, unlike QRect::right() and QRect::bottom(), so a
  // window that ends exactly at the edge still fits.
  const int right = screen.x() + screen.width();
  const int bottom = screen.y() + screen.height();
  // First the window flips to the other side of the point. On a 1000 by 800 screen at the origin,
  // a 200 by 100 notice for (900, 750) goes to (700, 650).
  if (x + w > right) x -= w;
  if (y + h > bottom) y -= h;
  // A point far outside can still leave the window past the edge: x = 1300 flips to 1100 and is
  // then pulled back to 800. The left and top checks come last on each axis, so a window larger
  // than the screen keeps its top left corner visible.
  if (x + w > right) x = right - w;
  if (x < screen.x()) x = screen.x();
  if (y + h > bottom) y = bottom - h;
  if (y < screen.y()) y = screen.y();
  return {x, y};
}

// Works in two passes: the first checks every edit the player can change, the second stores. A
// failure therefore leaves all the target values as they were, even those of edits that passed.
bool ReadIntegerEdits(const IntegerEdit* edits, size_t count, const DialogHooks& hooks) {
  for (size_t i = 0; i < count; ++i) {
    const IntegerEdit& e = edits[i];
    // What the player cannot change is kept as it came, even when a loaded
    // value lies outside the range: it must not hold the dialog shut.
    if (e.edit == nullptr || !e.edit->isEnabled() || e.edit->isReadOnly()) continue;
    bool ok = false;
    // Reading into 64 bits lets a number too big for an int get the range message: 3000000000 in a
    // 0 to 59 edit is refused with the range, not as a non-integer. Empty text fails the
    // conversion.
    const long long v = e.edit->text().trimmed().toLongLong(&ok);
    std::string text;
    if (!ok) {
      text = "Please enter an integer.";
    } else if (v < e.minimum || v > e.maximum) {
      text = "Please enter an integer between " + std::to_string(e.minimum) + " and " +
             std::to_string(e.maximum) + ".";
    }
    if (!text.empty()) {
      ShowMessage(hooks, e.edit->window(), text);
      // The focus moves after the message, since a message box takes it while open. Selecting the
      // text lets the player type over the wrong value.
      e.edit->setFocus();
      e.edit->selectAll();
      return false;
    }
  }
  for (size_t i = 0; i < count; ++i) {
    const IntegerEdit& e = edits[i];
    // The same test as in the first pass, so that only checked texts are converted. The range has
    // int bounds, so the narrowing cast loses nothing.
    if (e.edit == nullptr || !e.edit->isEnabled() || e.edit->isReadOnly()) continue;
    *e.value = static_cast<int>(e.edit->text().trimmed().toLongLong());
  }
  return true;
}

}  // namespace qor

using qor::DialogHooks;

// --- Friend or Foe? ------------------------------------------------------------------------

CFriendOrFoeDialog::CFriendOrFoeDialog(QWidget* parent, DialogHooks hooks) : QDialog(parent) {
  setWindowTitle("Friend or Foe?");
  m_label = new QLabel(this);
  m_label->setWordWrap(true);
  m_friendly = new QPushButton("Friendly", this);
  m_friendly->setDefault(true);
  m_enemy = new QPushButton("Enemy", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_friendly);
  buttons->addWidget(m_enemy);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_label);
  layout->addLayout(buttons);
  // The result codes are the answer itself. Enemy's 2 is neither QDialog::Accepted nor
  // QDialog::Rejected, so callers must compare with 1 and 2.
  QObject::connect(m_friendly, &QPushButton::clicked, this, [this] { done(1); });
  QObject::connect(m_enemy, &QPushButton::clicked, this, [this] { done(2); });
  qor::InstallMainAccelerators(this, hooks.mainWindow);
}

void CFriendOrFoeDialog::showEvent(QShowEvent* event) {
  // The question is read at show time, so a caller can replace m_question after construction.
  m_label->setText(qor::Text(m_question));
  QDialog::showEvent(event);
}

// --- the map notice ------------------------------------------------------------------------

CMessageBoxDialog::CMessageBoxDialog(QWidget* owner, DialogHooks hooks, InputHooks input)
    : QDialog(owner), m_owner(owner), m_hooks(std::move(hooks)), m_input(std::move(input)) {
  // The window deletes itself after closing, so it must be created with new and not be used once
  // it has closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle("Message Box");
  m_text = new QLabel(this);
  m_text->setWordWrap(true);
  m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_text->setMinimumWidth(220);
  m_ok = new QPushButton("OK", this);
  m_ok->setDefault(true);
  m_cancel = new QPushButton("Cancel", this);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_text, 1);
  layout->addLayout(buttons);
  QObject::connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  QObject::connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  qor::InstallMainAccelerators(this, m_hooks.mainWindow);
}

CMessageBoxDialog::~CMessageBoxDialog() {
  // Deleted with its owner while still open: it no longer counts.
  if (m_counted && m_hooks.windowClosed) m_hooks.windowClosed();
}

void CMessageBoxDialog::ShowModeless() {
  if (m_shown) return;
  // Set before anything appears, because OnCancel ignores calls until then. The message is copied
  // into the label here once; later changes to m_message do not show.
  m_shown = true;
  m_text->setText(qor::PlainText(m_message));
  OnInitDialog();
}

void CMessageBoxDialog::OnInitDialog() {
  // Without an owner there is nothing to place against: the window is just shown, and the caption
  // and the counting below are skipped.
  if (m_owner == nullptr) {
    show();
    return;
  }
  adjustSize();
  show();
  // Measured after show(), when the frame with its title bar can be known. The expansion keeps the
  // size from falling below the window's own if the frame is not reported yet.
  const QSize size = frameGeometry().size().expandedTo(this->size());
  QScreen* screen = m_owner->screen() ? m_owner->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 640, 480);
  // One coordinate at 0 or below is enough to centre, so a point such as (120, 0) is not used as a
  // position.
  if (m_x <= 0 || m_y <= 0) {
    qor::Centre(this, m_owner);
  } else {
    move(qor::PlaceNotice(m_owner->mapToGlobal(QPoint(m_x, m_y)), size, area));
  }
  raise();
  setWindowTitle(qor::Text(m_caption));
  // Marks that a windowClosed call is owed. OnCancel pays it and clears the flag; otherwise the
  // destructor does, so each opening is matched by one closing.
  m_counted = true;
  if (m_hooks.windowOpened) m_hooks.windowOpened();
}

void CMessageBoxDialog::OnOK() {
  if (m_closed) return;
  if (m_mapInput) {
    // The state must be 1 before OnCancel runs, as that is how OnCancel knows not to end the map
    // input. If the accept hook closes the notice itself, the OnCancel below finds it closed and
    // does nothing.
    m_state = 1;
    if (m_input.accept) m_input.accept(m_caption);
  }
  OnCancel();
}

// The common way out for OK, Cancel, Escape and the close box.
void CMessageBoxDialog::OnCancel() {
  if (m_closed || !m_shown) return;
  // Set before the hooks are called, so a hook that comes back to this window cannot close it
  // twice.
  m_closed = true;
  if (m_counted) {
    m_counted = false;
    if (m_hooks.windowClosed) m_hooks.windowClosed();
  }
  if (m_mapInput && m_state != 1 && m_input.end) m_input.end();
  hide();
  // Deletion waits for the event loop, because this often runs inside a click signal of one of the
  // window's own buttons.
  deleteLater();
}

void CMessageBoxDialog::closeEvent(QCloseEvent* event) {
  OnCancel();
  event->accept();
}

// --- the text window -----------------------------------------------------------------------

CTextWindowDlg::CTextWindowDlg(const std::string& text, QWidget* parent, DialogHooks hooks)
    : QDialog(parent), m_hooks(std::move(hooks)), m_text(text) {
  // The constructor also shows the window, and closing deletes it, so it must be created with new
  // and needs no further call.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle("Qor Builder");
  setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
  m_edit = new QPlainTextEdit(this);
  m_edit->setReadOnly(true);
  m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_edit->setPlainText(qor::PlainText(text));
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_edit, 1);
  layout->addLayout(buttons);
  resize(600, 400);
  QObject::connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  QObject::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  qor::InstallMainAccelerators(this, m_hooks.mainWindow);
  show();
  qor::Centre(this, parent);
  m_counted = true;
  if (m_hooks.windowOpened) m_hooks.windowOpened();
}

CTextWindowDlg::~CTextWindowDlg() { Release(); }

// Reports the closing at most once. Several paths meet here for one closing, since QDialog's close
// event itself calls reject(); the destructor covers a window deleted with its parent while open.
void CTextWindowDlg::Release() {
  if (!m_counted) return;
  m_counted = false;
  if (m_hooks.windowClosed) m_hooks.windowClosed();
}

void CTextWindowDlg::accept() {
  Release();
  QDialog::accept();
}

void CTextWindowDlg::reject() {
  Release();
  QDialog::reject();
}

void CTextWindowDlg::closeEvent(QCloseEvent* event) {
  Release();
  QDialog::closeEvent(event);
}

// --- the obstacle dialog -------------------------------------------------------------------

CObstacleDialog::CObstacleDialog(QWidget* parent, DialogHooks hooks)
    : QDialog(parent), m_hooks(std::move(hooks)) {
  setWindowTitle("Obstacle");
  // The order of this table fixes the indices used everywhere else: 0 is the attitude, 1 to 4 the
  // time from days to seconds, 5 to 7 length, width and density. The header's accessors rely on it
  // too, and the ranges below must follow the same order.
  int* values[8] = {&m_attitude, &m_days, &m_hours, &m_minutes, &m_seconds, &m_length, &m_width, &m_density};
  const int ranges[8][2] = {{0, 6400}, {0, 100}, {0, 23}, {0, 59}, {0, 59}, {1, 32767}, {1, 32767}, {1, 100}};
  for (int i = 0; i < 8; ++i) {
    m_edits[i] = {new QLineEdit(this), values[i], ranges[i][0], ranges[i][1]};
    m_edits[i].edit->setMaximumWidth(70);
  }
  // Read-only edits are skipped by ReadIntegerEdits, so size and density come out of the dialog as
  // they went in.
  for (int i = 5; i < 8; ++i) m_edits[i].edit->setReadOnly(true);

  auto* size = new QGroupBox("Size", this);
  auto* sizeGrid = new QGridLayout(size);
  sizeGrid->addWidget(LengthEdit(), 0, 0);
  sizeGrid->addWidget(new QLabel("Length", size), 0, 1);
  sizeGrid->addWidget(new QLabel("(10's of m)", size), 0, 2, 2, 1);
  sizeGrid->addWidget(WidthEdit(), 1, 0);
  sizeGrid->addWidget(new QLabel("Width", size), 1, 1);
  sizeGrid->addWidget(AttitudeEdit(), 2, 0);
  sizeGrid->addWidget(new QLabel("Attitude", size), 2, 1);

  auto* density = new QHBoxLayout;
  density->addWidget(DensityEdit());
  density->addWidget(new QLabel("Density", this));

  auto* time = new QGroupBox("Time to Fire", this);
  auto* timeGrid = new QGridLayout(time);
  const char* timeNames[4] = {"DAY", "HR", "MIN", "SEC"};
  for (int i = 0; i < 4; ++i) {
    m_timeLabels[i] = new QLabel(timeNames[i], time);
    timeGrid->addWidget(m_timeLabels[i], 0, i);
    timeGrid->addWidget(m_edits[1 + i].edit, 1, i);
  }

  auto* kind = new QGroupBox("Obstacle Type", this);
  auto* kindLayout = new QVBoxLayout(kind);
  m_kindLabel = new QLabel("Road Crater", kind);
  kindLayout->addWidget(m_kindLabel);

  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  QObject::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

  auto* left = new QVBoxLayout;
  left->addWidget(size);
  left->addLayout(density);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* grid = new QGridLayout(this);
  grid->addLayout(left, 0, 0);
  grid->addLayout(buttons, 0, 1);
  grid->addWidget(kind, 1, 0);
  grid->addWidget(time, 1, 1);
  qor::InstallMainAccelerators(this, m_hooks.mainWindow);
}

// RunObstacleRequest searches these names backwards to find the kind, so they must match the type
// names used in the request exactly.
std::string CObstacleDialog::KindName(int kind) {
  switch (kind) {
    case 1: return "Mine Field";
    case 2: return "Tank Ditch";
    case 4: return "Road Crater";
    case 8: return "Wire";
    default: return {};
  }
}

// Loads the controls on each run, so the members must be set before exec() and not after.
int CObstacleDialog::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CObstacleDialog::OnInitDialog() {
  qor::Centre(this, parentWidget());
  // The time edits start shut and open again only for a single road crater. Shut edits are not
  // checked or read on OK, so their members keep the values worked out below. The attitude stays
  // open in every case.
  for (int i = 0; i < 4; ++i) {
    m_timeLabels[i]->setEnabled(false);
    m_edits[1 + i].edit->setEnabled(false);
  }
  if (m_several) {
    m_kindLabel->setEnabled(false);
    for (int i = 5; i < 8; ++i) m_edits[i].edit->setEnabled(false);
    m_kindName.clear();
  } else {
    m_kindName = KindName(m_kind);
    if (m_kind == 4) {
      for (int i = 0; i < 4; ++i) {
        m_timeLabels[i]->setEnabled(true);
        m_edits[1 + i].edit->setEnabled(true);
      }
    }
  }
  // The total alone decides the time shown; earlier values in the four time members are
  // overwritten. For 93784 seconds: 1 day, 26 - 24 = 2 hours, 1563 - 1560 = 3 minutes and 4
  // seconds.
  const int t = m_activationTime;
  m_days = t / 86400;
  m_hours = t / 3600 - m_days * 24;
  m_minutes = t / 60 - (t / 3600) * 60;
  m_seconds = t % 60;
  // Must follow the split above, as the edits are filled through pointers to those members.
  for (const qor::IntegerEdit& e : m_edits) e.edit->setText(QString::number(*e.value));
  m_kindLabel->setText(qor::Text(m_kindName));
}

void CObstacleDialog::OnOK() {
  if (!qor::ReadIntegerEdits(m_edits, 8, m_hooks)) return;
  // The reverse of the split in OnInitDialog. The largest time that can be typed, 100 days
  // 23:59:59, makes 8726399 seconds and fits an int easily.
  m_activationTime = m_seconds + m_minutes * 60 + m_hours * 3600 + m_days * 86400;
  // Ends the dialog directly: accept() is overridden to call OnOK and would come straight back
  // here.
  done(QDialog::Accepted);
}

// --- the create-game dialog ----------------------------------------------------------------

CCreateGameDialog::CCreateGameDialog(QWidget* parent, DialogHooks hooks)
    : QDialog(parent), m_hooks(std::move(hooks)) {
  setWindowTitle("Create Multiplayer Game");
  m_mission = new QLabel("Mission Name", this);
  m_mission->setAlignment(Qt::AlignCenter);
  auto* group = new QGroupBox("Play as...", this);
  m_friendly = new QRadioButton("Friendly", group);
  m_enemy = new QRadioButton("Enemy", group);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(m_friendly);
  groupLayout->addWidget(m_enemy);
  m_check = new QCheckBox("Password Encrypted", this);
  m_passwordEdit = new QLineEdit(this);
  m_passwordEdit->setEchoMode(QLineEdit::Password);
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  QObject::connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  QObject::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  // The clicked signal comes from the player only, not from setChecked(). With toggled, loading
  // the box in showEvent would run ReadControls and overwrite m_values before the password and
  // side had been loaded.
  QObject::connect(m_check, &QCheckBox::clicked, this, [this] { OnPasswordCheck(); });

  auto* password = new QHBoxLayout;
  password->addWidget(m_check);
  password->addWidget(m_passwordEdit);
  auto* left = new QVBoxLayout;
  left->addWidget(m_mission);
  left->addWidget(group);
  left->addLayout(password);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);
  qor::InstallMainAccelerators(this, m_hooks.mainWindow);
}

CCreateGameDialog::~CCreateGameDialog() {
  // The password does not linger in the edit's memory.
  m_passwordEdit->clear();
}

// Loads the controls from m_values at each showing, so the caller fills m_values first. Any side
// other than 1 selects Friendly.
void CCreateGameDialog::showEvent(QShowEvent* event) {
  qor::Centre(this, parentWidget());
  m_mission->setText(qor::Text(m_values.missionName));
  m_check->setChecked(m_values.passwordProtected);
  m_passwordEdit->setText(QString::fromLatin1(m_values.password.data(), qsizetype(m_values.password.size())));
  (m_values.side == 1 ? m_enemy : m_friendly)->setChecked(true);
  m_passwordEdit->setEnabled(m_values.passwordProtected);
  QDialog::showEvent(event);
}

// The password is taken even when the box is not ticked, so passwordProtected decides whether it
// counts.
void CCreateGameDialog::ReadControls() {
  m_values.passwordProtected = m_check->isChecked();
  m_values.password = qor::Bytes(m_passwordEdit->text());
  m_values.side = m_enemy->isChecked() ? 1 : 0;
}

// This updates m_values before OK is pressed, so after Cancel they may already differ from what
// the caller put in.
void CCreateGameDialog::OnPasswordCheck() {
  ReadControls();
  m_passwordEdit->setEnabled(m_values.passwordProtected);
}

void CCreateGameDialog::accept() {
  ReadControls();
  QDialog::accept();
}

// --- property requests ---------------------------------------------------------------------

CPropertyFormDialog::CPropertyFormDialog(qor::PropertyDialogRequest& request, QWidget* parent,
                                         DialogHooks hooks)
    : QDialog(parent), m_request(request), m_hooks(std::move(hooks)) {
  setWindowTitle(qor::Text(request.caption));
  auto* grid = new QGridLayout;
  int row = 0;
  // One edit is added per field, so m_edits and the request's fields share their indices. The
  // dialog keeps a reference to the request, which must outlive it and keep its fields in place
  // while it is open.
  for (const qor::PropertyField& field : request.fields) {
    auto* edit = new QLineEdit(qor::Text(field.value), this);
    edit->setEnabled(field.enabled);
    grid->addWidget(new QLabel(qor::Text(field.name), this), row, 0);
    grid->addWidget(edit, row, 1);
    m_edits.push_back(edit);
    ++row;
  }
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  QObject::connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  QObject::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);
  qor::InstallMainAccelerators(this, m_hooks.mainWindow);
}

// Answers the edit of the first field with this name, or null when no field has it.
QLineEdit* CPropertyFormDialog::Edit(const std::string& field) const {
  for (size_t i = 0; i < m_request.fields.size(); ++i) {
    if (m_request.fields[i].name == field) return m_edits[i];
  }
  return nullptr;
}

void CPropertyFormDialog::accept() {
  // Sized in full at the start because the checks below hold pointers into it, which growing the
  // vector would break. It has a place for text fields too, so that the index stays the field's
  // own.
  std::vector<int> numbers(m_request.fields.size(), 0);
  std::vector<qor::IntegerEdit> integers;
  for (size_t i = 0; i < m_request.fields.size(); ++i) {
    const qor::PropertyField& f = m_request.fields[i];
    if (f.integer) integers.push_back({m_edits[i], &numbers[i], f.minimum, f.maximum});
  }
  // Nothing has been written to the request yet, so a refused number leaves it unchanged and the
  // dialog open.
  if (!qor::ReadIntegerEdits(integers.data(), integers.size(), m_hooks)) return;
  for (size_t i = 0; i < m_request.fields.size(); ++i) {
    qor::PropertyField& f = m_request.fields[i];
    // A shut field must keep its text: ReadIntegerEdits skipped it, so its entry in numbers is
    // still 0 and would replace the real value.
    if (!f.enabled) continue;
    f.value = f.integer ? std::to_string(numbers[i]) : qor::Bytes(m_edits[i]->text());
  }
  QDialog::accept();
}

namespace qor {

namespace {

// The obstacle request in the obstacle dialog: the time to fire goes in as
// one number of seconds and comes back as days, hours, minutes and seconds.
bool RunObstacleRequest(PropertyDialogRequest& request, QWidget* parent, const DialogHooks& hooks) {
  namespace op = obstacle_properties;
  CObstacleDialog dialog(parent, hooks);
  const PropertyField* type = request.Field(op::kTypeField);
  const std::string typeName = type ? type->value : std::string();
  dialog.m_kind = 0;
  // Finds the kind by its name. A name that matches none leaves 0, which shows no kind and keeps
  // the time edits shut.
  for (int kind : {1, 2, 4, 8}) {
    if (CObstacleDialog::KindName(kind) == typeName) dialog.m_kind = kind;
  }
  // No type name: the values go to a whole selection.
  dialog.m_several = typeName.empty();
  dialog.m_attitude = request.IntegerValue(op::kAttitudeField, 1600);
  dialog.m_length = request.IntegerValue(op::kLengthField, 40);
  dialog.m_width = request.IntegerValue(op::kWidthField, 10);
  dialog.m_density = request.IntegerValue(op::kDensityField, 100);
  // Summed in 64 bits because the request's values may exceed the dialog's ranges: 30000 days are
  // 2592000000 seconds, more than an int holds. The clamp then brings the total into 0 to
  // INT32_MAX.
  const int64_t seconds = int64_t{request.IntegerValue(op::kSecondsField, 0)} +
                          60 * int64_t{request.IntegerValue(op::kMinutesField, 0)} +
                          3600 * int64_t{request.IntegerValue(op::kHoursField, 4)} +
                          86400 * int64_t{request.IntegerValue(op::kDaysField, 0)};
  dialog.m_activationTime = static_cast<int>(std::clamp<int64_t>(seconds, 0, INT32_MAX));
  if (dialog.exec() != QDialog::Accepted) return false;
  // Writes only to fields the request has. Length, width and density are not written back, as the
  // dialog cannot change them. The time returns in split form even if untouched: 90 minutes come
  // back as 1 hour and 30 minutes.
  auto set = [&request](const char* name, int value) {
    if (PropertyField* f = request.Field(name)) f->value = std::to_string(value);
  };
  set(op::kAttitudeField, dialog.m_attitude);
  set(op::kDaysField, dialog.m_days);
  set(op::kHoursField, dialog.m_hours);
  set(op::kMinutesField, dialog.m_minutes);
  set(op::kSecondsField, dialog.m_seconds);
  return true;
}

}  // namespace

bool RunPropertyDialog(PropertyDialogRequest& request, QWidget* parent, const DialogHooks& hooks) {
  // The caption alone chooses the dialog. Either way the request changes only when the dialog is
  // accepted.
  if (request.caption == obstacle_properties::kCaption) return RunObstacleRequest(request, parent, hooks);
  CPropertyFormDialog dialog(request, parent, hooks);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace qor
