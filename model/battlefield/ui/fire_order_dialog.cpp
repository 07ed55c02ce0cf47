/*
 * Runs a modeless form that edits the application's fire order. The owner object creates a window,
 * which copies the order into its own members, splits the time into days to seconds and shows the
 * codes on the controls. A radio click turns the checked buttons back into codes and enables the
 * controls that suit them. OK reads the edits, does the same and writes the order back; Cancel,
 * Escape and the close box drop the copy. Both classes adjust the application's count of open
 * windows, raised on creation and lowered when the window finishes or its owner goes first.
 */
#include "model/battlefield/ui/fire_order_dialog.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "common/app_services.h"
#include "model/equipment/ui/field_exchange.h"

namespace qor {

namespace {

struct Choice {
  int id;
  const char* text;
};
// The order matters: an entry's index is the bit number of its round type, so HE at 0 gives 1 and
// Smoke at 4 gives 16. Reordering would change the meaning of stored orders.
constexpr std::array<Choice, 10> kMunitions = {{{1026, "HE"},
                                                {1027, "HERAP"},
                                                {1038, "DPICM"},
                                                {1042, "BBDPICM"},
                                                {1044, "Smoke"},
                                                {1051, "Chemical"},
                                                {1046, "Nuclear"},
                                                {1048, "Illumination"},
                                                {1049, "FASCAM"},
                                                {1050, "PGM"}}};
// The index here is not the stored method code: Immediate is kept as 4, WR as 0 and TOT as 2.
// ShowCodes and ApplyControls translate.
constexpr std::array<Choice, 3> kMethods = {{{1073, "Immediate"}, {1058, "WR"}, {1059, "TOT"}}};
// Here the index equals the stored sheaf code, 0 to 2.
constexpr std::array<Choice, 3> kSheaves = {{{1060, "Converged"}, {1061, "Linear"}, {1072, "Open"}}};
constexpr std::array<Choice, 4> kTimeLabels = {{{1062, "DAY"}, {1063, "HR"}, {1064, "MIN"}, {1065, "SEC"}}};
// Parallel to kTimeLabels: the constructor puts the edit of each index under the label of the same
// index.
constexpr std::array<int, 4> kTimeEdits = {1087, 1088, 1089, 1090};

// These three are 1 << index in kMunitions (5, 8 and 9) and must follow any change of its order.
constexpr int kChemical = 32;
constexpr int kFascam = 256;
constexpr int kPgm = 512;

}  // namespace

// The dialog's window: the controls, the values they exchange and the codes
// the dialog keeps.
class FireOrderWindow : public QDialog {
 public:
  // Builds the controls and registers them by id in the maps, through which the other methods
  // reach them. Qt's parent ownership deletes them with the window, so the maps hold plain
  // pointers. The values come later, from OnInitDialog.
  explicit FireOrderWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Fire Order");
    setModal(false);
    auto* munitions = new QGroupBox("Munition Type", this);
    auto* munitionGrid = new QGridLayout(munitions);
    // Fills two columns of five downwards: index 7 lands in row 2, column 1.
    for (size_t i = 0; i < kMunitions.size(); ++i)
      munitionGrid->addWidget(AddRadio(kMunitions[i], munitions), static_cast<int>(i % 5),
                              static_cast<int>(i / 5));

    auto* method = new QGroupBox("Method Of Control", this);
    auto* methodGrid = new QGridLayout(method);
    for (size_t i = 0; i < kMethods.size(); ++i)
      methodGrid->addWidget(AddRadio(kMethods[i], method), 0, static_cast<int>(i));
    for (size_t i = 0; i < kTimeLabels.size(); ++i) {
      methodGrid->addWidget(AddLabel(kTimeLabels[i].id, kTimeLabels[i].text, method), 1, static_cast<int>(i));
      methodGrid->addWidget(AddEdit(kTimeEdits[i], method), 2, static_cast<int>(i));
    }

    auto* sheaf = new QGroupBox("Sheaf", this);
    auto* sheafGrid = new QGridLayout(sheaf);
    for (size_t i = 0; i < kSheaves.size(); ++i)
      sheafGrid->addWidget(AddRadio(kSheaves[i], sheaf), 0, static_cast<int>(i));
    sheafGrid->addWidget(AddLabel(1071, "Attitude (mils)", sheaf), 1, 0);
    sheafGrid->addWidget(AddEdit(1070, sheaf), 1, 1);
    sheafGrid->addWidget(AddLabel(1078, "Length (m)", sheaf), 2, 0);
    sheafGrid->addWidget(AddEdit(1077, sheaf), 2, 1);

    auto* volleys = new QHBoxLayout;
    volleys->addWidget(new QLabel("Number Of Volleys", this));
    volleys->addWidget(AddEdit(1074, this));

    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    ok->setDefault(true);
    m_buttons[1] = ok;
    m_buttons[2] = cancel;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(munitions);
    layout->addLayout(volleys);
    layout->addWidget(method);
    layout->addWidget(sheaf);
    layout->addLayout(buttons);

    // Radio buttons within a group box are exclusive among themselves.
    for (auto& [id, button] : m_buttons) {
      // Ids 1 and 2 are OK and Cancel, which get their own handlers below; the other entries of
      // the map are radio buttons.
      if (id > 2) QObject::connect(button, &QAbstractButton::clicked, this, [this] { OnRadioClicked(); });
    }
    QObject::connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    QObject::connect(cancel, &QAbstractButton::clicked, this, [this] { Finish(); });
  }

  // Opening: the application's fire order in, the time split, the codes
  // shown on the controls.
  void OnInitDialog() {
    const FireOrderSettings& s = App().State().fireOrder;
    m_roundType = s.roundType;
    // A negative time (a damaged saved game) shows as zero.
    m_time = std::max<int64_t>(s.timeOnTarget.GetTotalSeconds(), 0);
    m_volleys = s.volleys;
    m_sheaf = s.sheaf;
    m_attitude = s.attitude;
    m_length = s.length;
    // Only 0, 1, 2 and 4 are kept as order codes; another value, such as 3, becomes 1. No control
    // shows the code, and OK writes it back.
    m_orderCode =
        s.orderCode == 0 || s.orderCode == 1 || s.orderCode == 2 || s.orderCode == 4 ? s.orderCode : 1;
    m_method = s.methodOfControl;
    m_label = s.label;
    const int64_t t = m_time;
    // Each part is the total in its unit less what the larger units hold. For 93784 seconds: 1
    // day, 26 - 24 = 2 hours, 1563 - 1560 = 3 minutes and 4 seconds.
    m_days = static_cast<int>(std::min<int64_t>(t / 86400, INT32_MAX));
    m_hours = static_cast<int>(t / 3600 - (t / 86400) * 24);
    m_minutes = static_cast<int>(t / 60 - (t / 3600) * 60);
    m_seconds = static_cast<int>(t % 60);
    WriteEdits();
    ShowCodes();
  }

  QAbstractButton* Button(int id) const {
    auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
  }
  QLineEdit* Edit(int id) const {
    auto it = m_edits.find(id);
    return it == m_edits.end() ? nullptr : it->second;
  }
  QLabel* Label(int id) const {
    auto it = m_labels.find(id);
    return it == m_labels.end() ? nullptr : it->second;
  }
  // Set once by Finish. The object outlives it until Qt's deferred deletion, so the owner tests
  // this flag as well as the pointer.
  bool finished = false;
  // The builder's: keys the controls leave unused go to the map view.
  std::function<void(QKeyEvent*)> forwardKey;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    // Escape and Enter stay with QDialog, which turns them into reject() and a click of the
    // default button; the rest goes to the forwarder when one is set.
    const bool dialogKey = key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (forwardKey && !dialogKey) {
      forwardKey(event);
      return;
    }
    QDialog::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    if (!finished) Finish();
  }
  // QDialog's own reject would only hide the window; going through Finish also lowers the count
  // and deletes the window.
  void reject() override { Finish(); }

 private:
  QRadioButton* AddRadio(const Choice& c, QWidget* parent) {
    auto* button = new QRadioButton(c.text, parent);
    m_buttons[c.id] = button;
    return button;
  }
  QLabel* AddLabel(int id, const char* text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    m_labels[id] = label;
    return label;
  }
  QLineEdit* AddEdit(int id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    m_edits[id] = edit;
    return edit;
  }

  // An id is looked up in all three maps and the lookups that miss give null, so one call serves a
  // button, an edit or a label.
  void Enable(int id, bool on) {
    if (QWidget* w = Button(id)) w->setEnabled(on);
    if (QWidget* w = Edit(id)) w->setEnabled(on);
    if (QWidget* w = Label(id)) w->setEnabled(on);
  }
  // setChecked does not emit clicked, so checking a button from code does not run ApplyControls
  // again.
  void Check(int id) {
    if (QAbstractButton* b = Button(id)) b->setChecked(true);
  }
  // The optional controls off, the three sheaves on.
  void DisableOptional() {
    // Both ShowCodes and ApplyControls start from this state and then switch on only what the
    // current choices need, so nothing stays enabled from an earlier choice.
    for (const Choice& c : kTimeLabels) Enable(c.id, false);
    for (int id : kTimeEdits) Enable(id, false);
    for (int id : {1070, 1071, 1077, 1078}) Enable(id, false);
    for (const Choice& c : kSheaves) Enable(c.id, true);
  }
  // Index of the checked button in the group, -1 when none is. Every id of the group must have
  // been registered by the constructor, since the lookup is used without a null test.
  template <size_t N>
  int Position(const std::array<Choice, N>& group) const {
    for (size_t i = 0; i < N; ++i) {
      if (Button(group[i].id)->isChecked()) return static_cast<int>(i);
    }
    return -1;
  }

  void WriteEdits() {
    WriteIntegerField(Edit(1074), m_volleys);
    WriteIntegerField(Edit(1087), m_days);
    WriteIntegerField(Edit(1088), m_hours);
    WriteIntegerField(Edit(1089), m_minutes);
    WriteIntegerField(Edit(1090), m_seconds);
    WriteIntegerField(Edit(1070), m_attitude);
    WriteIntegerField(Edit(1077), m_length);
  }
  // Every edit in control order; the first refused stops the reading.
  bool ReadEdits() {
    // The edits are read whatever the sheaf or method, those disabled at the moment included.
    return ReadIntegerField(Edit(1074), 0, 100, &m_volleys) &&
           ReadIntegerField(Edit(1087), 0, 32767, &m_days) && ReadIntegerField(Edit(1088), 0, 23, &m_hours) &&
           ReadIntegerField(Edit(1089), 0, 60, &m_minutes) &&
           ReadIntegerField(Edit(1090), 0, 60, &m_seconds) && ReadIntegerField(Edit(1070), &m_attitude) &&
           ReadIntegerField(Edit(1077), 1, 1000, &m_length);
  }

  // The kept codes shown on the controls.
  void ShowCodes() {
    DisableOptional();
    int munition = 0;
    // Finds the entry whose single bit equals the round type: 256 matches at i = 8, FASCAM. A
    // value that matches no bit leaves 0, so HE is shown.
    for (int i = 1; i < 10; ++i) {
      if (m_roundType == (1 << i)) munition = i;
    }
    Check(kMunitions[munition].id);
    if (m_roundType == kChemical || m_roundType == kPgm) {
      Enable(1061, false);
      Enable(1072, false);
    }
    if (m_roundType == kFascam) {
      Enable(1060, false);
      Enable(1072, false);
    }
    if (m_sheaf == 1) {
      Check(1061);
      for (int id : {1070, 1071, 1077, 1078}) Enable(id, true);
    } else if (m_sheaf == 2) {
      Check(1072);
      for (int id : {1077, 1078}) Enable(id, true);
    } else {
      Check(1060);
    }
    // Reverse of the mapping in ApplyControls: 0 is WR, 2 is TOT, and 4 or any other value shows
    // Immediate.
    if (m_method == 0) {
      Check(1058);
    } else if (m_method == 2) {
      Check(1059);
      EnableTime();
    } else {
      Check(1073);
    }
  }
  void EnableTime() {
    for (const Choice& c : kTimeLabels) Enable(c.id, true);
    for (int id : kTimeEdits) Enable(id, true);
  }

  // The controls' choices turned into the codes, the controls enabled to
  // suit them.
  void ApplyControls() {
    DisableOptional();
    const int munition = Position(kMunitions);
    // The checked position becomes one bit, for example DPICM at 2 gives 4; with nothing checked
    // the type is 0.
    m_roundType = munition >= 0 ? 1 << munition : 0;
    // Chemical and PGM permit only the converged sheaf. The check must move before the sheaf is
    // read below: with Linear checked, a click on PGM moves it to Converged and m_sheaf becomes 0.
    if (m_roundType == kChemical || m_roundType == kPgm) {
      Enable(1061, false);
      Enable(1072, false);
      Check(1060);
    }
    // FASCAM permits only the linear sheaf, so the check moves there, again ahead of the sheaf's
    // reading.
    if (m_roundType == kFascam) {
      Enable(1060, false);
      Enable(1072, false);
      Check(1061);
    }
    const int sheaf = Position(kSheaves);
    if (sheaf == 1) {
      m_sheaf = 1;
      Enable(1070, true);
      Enable(1071, true);
      // With FASCAM the length edit and its label stay disabled; only the attitude is open.
      if (m_roundType != kFascam) {
        Enable(1077, true);
        Enable(1078, true);
      }
    } else if (sheaf == 2) {
      m_sheaf = 2;
      Enable(1077, true);
      Enable(1078, true);
    } else {
      m_sheaf = 0;
    }
    const int method = Position(kMethods);
    if (method == 0) {
      m_method = 4;
    } else if (method == 2) {
      m_method = 2;
      EnableTime();
    } else {
      m_method = 0;
    }
    // Uses the parts last read or split, not the text now in the edits. The 64-bit factors are
    // needed: 32767 days are 2831068800 seconds, more than a 32-bit int holds.
    m_time = m_seconds + m_minutes * int64_t{60} + m_hours * int64_t{3600} + m_days * int64_t{86400};
  }

  void OnRadioClicked() { ApplyControls(); }

  void OnOK() {
    // A refused edit leaves the window open and the application's order unchanged.
    if (!ReadEdits()) return;
    // Must follow ReadEdits, because the total time is computed here from the parts just read.
    ApplyControls();
    FireOrderSettings& s = App().State().fireOrder;
    s.attitude = m_attitude;
    s.length = m_length;
    s.timeOnTarget = CTimeSpan(m_time);
    s.roundType = m_roundType;
    s.sheaf = m_sheaf;
    s.methodOfControl = m_method;
    s.volleys = m_volleys;
    s.orderCode = m_orderCode;
    s.label = m_label;
    Finish();
    App().RefreshActiveView();
  }

  // The window goes; the open-window count drops.
  void Finish() {
    // Several ways of closing can meet here, and the guard makes the count drop only once.
    if (finished) return;
    finished = true;
    if (HasApp()) --App().State().openWindowCount;
    hide();
    // Deferred because this can run inside a click or key handler of the window itself.
    deleteLater();
  }

  std::map<int, QAbstractButton*> m_buttons;
  std::map<int, QLineEdit*> m_edits;
  std::map<int, QLabel*> m_labels;

  int m_volleys = 1;
  int m_days = 0, m_hours = 0, m_minutes = 0, m_seconds = 0;
  int m_attitude = 1600;
  int m_length = 1000;
  int m_roundType = 1;
  int64_t m_time = 0;  // seconds; days up to 32767 pass 32 bits
  int m_sheaf = 0;
  int m_method = 0;
  int m_orderCode = 0;
  std::string m_label;
};

}  // namespace qor

CFireOrderDialog::CFireOrderDialog() = default;

CFireOrderDialog::~CFireOrderDialog() {
  // Only a window still open is counted; one that finished has already lowered the count.
  if (IsCreated() && qor::HasApp()) --qor::App().State().openWindowCount;
  // The QPointer is null if Qt has already deleted the window, and deleting null does nothing.
  delete m_window.data();
}

void CFireOrderDialog::CreateModeless(QWidget* parent) {
  if (IsCreated() || !qor::HasApp()) return;
  // A finished window may still await its deferred deletion; it goes now, before the pointer is
  // reused.
  delete m_window.data();
  ++qor::App().State().openWindowCount;
  m_window = new qor::FireOrderWindow(parent);
  m_window->forwardKey = m_forwardKey;
  // Fills the controls before the window is sized and shown.
  m_window->OnInitDialog();
  m_window->adjustSize();
  if (parent) m_window->move(parent->geometry().center() - m_window->rect().center());
  m_window->show();
  m_window->raise();
  m_window->activateWindow();
}

// False from the moment Finish runs, even while the window object still exists; the accessors
// below then return null.
bool CFireOrderDialog::IsCreated() const { return m_window && !m_window->finished; }

QDialog* CFireOrderDialog::GetWindow() const { return IsCreated() ? m_window.data() : nullptr; }

QAbstractButton* CFireOrderDialog::Button(int id) const {
  return IsCreated() ? m_window->Button(id) : nullptr;
}

QLineEdit* CFireOrderDialog::Edit(int id) const { return IsCreated() ? m_window->Edit(id) : nullptr; }

void CFireOrderDialog::SetKeyForwarder(std::function<void(QKeyEvent*)> forward) {
  // Kept for windows opened later and also handed to the one open now.
  m_forwardKey = std::move(forward);
  if (IsCreated()) m_window->forwardKey = m_forwardKey;
}

QLabel* CFireOrderDialog::Label(int id) const { return IsCreated() ? m_window->Label(id) : nullptr; }
