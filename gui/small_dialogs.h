#pragma once

// The game's small dialogs: the "Friend or Foe?" question, the map notice,
// the text window, the "Obstacle" and other property dialogs, the "Create
// Multiplayer Game" dialog, and the rule that lets the main window's
// shortcut keys work while one of the game's windows has the focus.

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <string>
#include <vector>

#include "common/app_services.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QWidget;

namespace qor {

// What the game's dialogs need of the application.
struct DialogHooks {
  // The main window, whose shortcut keys keep working in the dialog.
  QWidget* mainWindow = nullptr;
  // A modeless game window opened or closed (the open game-window counter).
  std::function<void()> windowOpened;
  std::function<void()> windowClosed;
  // A validation message ("Please enter an integer between 0 and 59.");
  // a message box when not set.
  std::function<void(const std::string&)> message;
};

// The main window's shortcut keys see every key pressed in the window first:
// a key that is the shortcut of one of the main window's enabled actions
// runs that action and goes no further. True when it did.
bool TranslateMainAccelerators(QWidget* mainWindow, QKeyEvent* event);
// Lets the main window's shortcuts through from `window` and every widget in
// it (TranslateMainAccelerators on each key press).
void InstallMainAccelerators(QWidget* window, QWidget* mainWindow);

// An edit holding a whole number within a range; shared by the property
// dialogs.
struct IntegerEdit {
  QLineEdit* edit = nullptr;
  int* value = nullptr;
  int minimum = 0;
  int maximum = 0;
};

// Where the notice goes: at the point (screen coordinates), moved to its
// left or above it when it would pass the screen's right or bottom edge,
// and then kept inside the screen, never at negative coordinates.
QPoint PlaceNotice(QPoint point, QSize size, const QRect& screen);

}  // namespace qor

// "Friend or Foe?": which side's forces a set-up or a join is for. Exec()
// answers 1 for Friendly and 2 for Enemy (also Escape and the close box).
class CFriendOrFoeDialog : public QDialog {
 public:
  explicit CFriendOrFoeDialog(QWidget* parent, qor::DialogHooks hooks = {});
  void showEvent(QShowEvent* event) override;
  void reject() override { done(2); }
  void accept() override { done(1); }

  std::string m_question = "Do you wish to set up friendly or enemy forces for this scenario?";
  QPushButton* FriendlyButton() const { return m_friendly; }
  QPushButton* EnemyButton() const { return m_enemy; }

 private:
  QLabel* m_label = nullptr;
  QPushButton* m_friendly = nullptr;
  QPushButton* m_enemy = nullptr;
};

// The map notice ("Message Box"): a modeless window beside a point of its
// owner's client area. It counts itself as an open game window from when it
// is shown until it closes, and deletes itself once closed. As the prompt of
// the map input, OK hands its caption on and Cancel (or the close box) ends
// the input.
class CMessageBoxDialog : public QDialog {
 public:
  struct InputHooks {
    std::function<void(const std::string& caption)> accept;
    std::function<void()> end;
  };
  CMessageBoxDialog(QWidget* owner, qor::DialogHooks hooks = {}, InputHooks input = {});
  ~CMessageBoxDialog() override;

  // Shows the window once, placed as the fields say.
  void ShowModeless();
  QPushButton* OkButton() const { return m_ok; }
  QPushButton* CancelButton() const { return m_cancel; }

  void OnOK();
  void OnCancel();
  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }

  int m_state = 2;
  bool m_mapInput = false;
  QWidget* m_owner = nullptr;
  bool m_shown = false;
  int m_y = -99;  // owner client coordinates; 0 or less: centred on the owner
  int m_x = -99;
  std::string m_caption;
  std::string m_message;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnInitDialog();

  qor::DialogHooks m_hooks;
  InputHooks m_input;
  QLabel* m_text = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  bool m_counted = false;
  bool m_closed = false;
};

// The text window: a modeless read-only report, shown at once and counted as
// an open game window until it closes; it deletes itself once closed.
class CTextWindowDlg : public QDialog {
 public:
  CTextWindowDlg(const std::string& text, QWidget* parent, qor::DialogHooks hooks = {});
  ~CTextWindowDlg() override;

  QPlainTextEdit* TextEdit() const { return m_edit; }
  const std::string& Text() const { return m_text; }
  void accept() override;
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The window no longer counts as open.
  void Release();

  qor::DialogHooks m_hooks;
  bool m_counted = false;
  std::string m_text;
  QPlainTextEdit* m_edit = nullptr;
};

// "Obstacle": the attitude in mils and, for a single road crater, the time to
// fire as days, hours, minutes and seconds; size and density shown. OK
// checks each value the player can change against its range.
class CObstacleDialog : public QDialog {
 public:
  explicit CObstacleDialog(QWidget* parent, qor::DialogHooks hooks = {});

  bool m_several = false;
  int m_attitude = 1600;
  int m_days = 0;
  int m_hours = 4;
  int m_minutes = 0;
  int m_seconds = 0;
  int m_length = 40;
  int m_width = 10;
  int m_density = 100;
  std::string m_kindName;
  int m_kind = 1;
  int m_activationTime = 14400;  // seconds

  int exec() override;
  void accept() override { OnOK(); }
  // The members into the controls, which are opened or shut by the kind
  // (exec does this first).
  void OnInitDialog();
  void OnOK();

  QLineEdit* AttitudeEdit() const { return m_edits[0].edit; }
  QLineEdit* DaysEdit() const { return m_edits[1].edit; }
  QLineEdit* HoursEdit() const { return m_edits[2].edit; }
  QLineEdit* MinutesEdit() const { return m_edits[3].edit; }
  QLineEdit* SecondsEdit() const { return m_edits[4].edit; }
  QLineEdit* LengthEdit() const { return m_edits[5].edit; }
  QLineEdit* WidthEdit() const { return m_edits[6].edit; }
  QLineEdit* DensityEdit() const { return m_edits[7].edit; }
  QLabel* KindLabel() const { return m_kindLabel; }

  // The kind's name: 1 "Mine Field", 2 "Tank Ditch", 4 "Road Crater", 8
  // "Wire", any other none.
  static std::string KindName(int kind);

 private:
  qor::DialogHooks m_hooks;
  qor::IntegerEdit m_edits[8];
  QLabel* m_timeLabels[4] = {};
  QLabel* m_kindLabel = nullptr;
};

// The values the "Create Multiplayer Game" dialog edits.
struct CreateGameValues {
  std::string missionName;
  bool passwordProtected = false;
  std::string password;  // never logged, never written in the clear
  int side = 0;          // 0 Friendly, 1 Enemy
};

// "Create Multiplayer Game": the host's side and password. The password edit
// is open exactly while "Password Encrypted" is ticked.
class CCreateGameDialog : public QDialog {
 public:
  explicit CCreateGameDialog(QWidget* parent, qor::DialogHooks hooks = {});
  ~CCreateGameDialog() override;

  CreateGameValues m_values;

  void showEvent(QShowEvent* event) override;
  void accept() override;
  void OnPasswordCheck();

  QCheckBox* PasswordCheck() const { return m_check; }
  QLineEdit* PasswordEdit() const { return m_passwordEdit; }
  QRadioButton* FriendlyRadio() const { return m_friendly; }
  QRadioButton* EnemyRadio() const { return m_enemy; }
  QLabel* MissionLabel() const { return m_mission; }

 private:
  void ReadControls();

  qor::DialogHooks m_hooks;
  QLabel* m_mission = nullptr;
  QCheckBox* m_check = nullptr;
  QLineEdit* m_passwordEdit = nullptr;
  QRadioButton* m_friendly = nullptr;
  QRadioButton* m_enemy = nullptr;
};

// A property dialog the model describes field by field (the "Hole
// Properties" dialog and any other request): a label and an edit per field,
// whole numbers checked against their ranges on OK.
class CPropertyFormDialog : public QDialog {
 public:
  CPropertyFormDialog(qor::PropertyDialogRequest& request, QWidget* parent, qor::DialogHooks hooks = {});
  void accept() override;
  QLineEdit* Edit(const std::string& field) const;

 private:
  qor::PropertyDialogRequest& m_request;
  qor::DialogHooks m_hooks;
  std::vector<QLineEdit*> m_edits;
};

namespace qor {

// Runs the property request in the game's dialog for it: "Obstacle" in the
// obstacle dialog, anything else in the form dialog. False on Cancel.
bool RunPropertyDialog(PropertyDialogRequest& request, QWidget* parent, const DialogHooks& hooks);

// Checks the edits' whole numbers against their ranges and stores them; on
// the first failure shows the range message, puts the focus on that edit
// and answers false. Shared by the property dialogs.
bool ReadIntegerEdits(const IntegerEdit* edits, size_t count, const DialogHooks& hooks);

}  // namespace qor
