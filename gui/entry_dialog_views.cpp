// The views of the one-question dialogs: their controls laid out and bound
// to the controllers, nothing more.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "common/dialogs/entry_dialogs.h"
#include "common/ui/qt_text.h"
#include "gui/dialog_view.h"

namespace qor {

namespace {

// Lays out the widgets of several short dialogs and ties them to controller controls by id,
// leaving the exchange and the buttons to DialogView. Most views only build a layout in their
// constructor; the list chooser also overrides FromWidgets and ToWidgets, because a row selection
// is not a bound text control. RegisterEntryDialogViews pairs each controller class with its view,
// and that must happen before such a dialog is run, or it is cancelled without being shown.
class ListChoiceView : public DialogView {
 public:
  ListChoiceView(CListChoiceDialog& c, QWidget* parent) : DialogView(c, parent), m_chooser(c) {
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(this);
    prompt->setWordWrap(true);
    BindLabel(CListChoiceDialog::kPrompt, prompt);
    m_list = new QListWidget(this);
    m_list->setObjectName("list");
    layout->addWidget(prompt);
    layout->addWidget(m_list);
    layout->addWidget(MakeOkCancel());
    // A double click counts as OK. It goes through accept, so FromWidgets hands over the clicked
    // row before the controller is asked.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    setWindowFlag(Qt::WindowStaysOnTopHint);
  }

 protected:
  void FromWidgets() override {
    DialogView::FromWidgets();
    // A list can have a current item that is not selected, so both are checked; -1 tells the
    // controller that no row is chosen.
    m_chooser.SelectRow(m_list->currentItem() && m_list->currentItem()->isSelected() ? m_list->currentRow()
                                                                                     : -1);
  }
  void ToWidgets() override {
    DialogView::ToWidgets();
    // The rows are rebuilt on each exchange, which drops the list's selection; it is then restored
    // from the controller. A negative SelectedRow leaves the list without a choice.
    m_list->clear();
    for (const std::string& row : m_chooser.Rows()) m_list->addItem(Text(row));
    if (m_chooser.SelectedRow() >= 0) m_list->setCurrentRow(m_chooser.SelectedRow());
  }

 private:
  // The same controller that the base class holds, kept with its own type to reach Rows, SelectRow
  // and SelectedRow.
  CListChoiceDialog& m_chooser;
  QListWidget* m_list = nullptr;
};

class NewNameView : public DialogView {
 public:
  NewNameView(CNewNameDialog& c, QWidget* parent) : DialogView(c, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName("name");
    BindEdit(CNewNameDialog::kName, edit);
    // The prompt is read once here and not bound to a control, so a later change of m_prompt would
    // not appear.
    layout->addWidget(new QLabel(Text(c.m_prompt), this));
    layout->addWidget(edit);
    layout->addWidget(MakeOkCancel());
    setMinimumWidth(320);
  }
};

// Both forms of Enter Number share the template.
class EnterNumberView : public DialogView {
 public:
  // Takes the general controller type so that both number dialogs can use it. The ids are those of
  // CEnterNumberDialog in either case, so the float controller has to answer to the same ones.
  EnterNumberView(DialogController& c, QWidget* parent) : DialogView(c, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(this);
    prompt->setWordWrap(true);
    BindLabel(CEnterNumberDialog::kPrompt, prompt);
    auto* edit = new QLineEdit(this);
    edit->setObjectName("value");
    BindEdit(CEnterNumberDialog::kValue, edit);
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addWidget(MakeOkCancel());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumWidth(320);
  }
};

// Narrows the constructor to the integer controller, so registering this view for an unrelated
// controller class does not compile.
class EnterIntegerView : public EnterNumberView {
 public:
  EnterIntegerView(CEnterNumberDialog& c, QWidget* parent) : EnterNumberView(c, parent) {}
};
class EnterFloatView : public EnterNumberView {
 public:
  EnterFloatView(CEnterFloatDialog& c, QWidget* parent) : EnterNumberView(c, parent) {}
};

// Edits under their labels in one row.
QGridLayout* LabelledEdits(DialogView* view, const std::vector<std::pair<const char*, QLineEdit*>>& edits) {
  // Made without a parent: the caller must add it to a layout, which then takes ownership. The
  // labels and edits belong to the view from the start.
  auto* grid = new QGridLayout;
  for (size_t i = 0; i < edits.size(); ++i) {
    // Column i holds one pair, label in row 0 and edit in row 1; "MIN", at index 1, stands in
    // column 1 above its edit.
    grid->addWidget(new QLabel(edits[i].first, view), 0, static_cast<int>(i));
    grid->addWidget(edits[i].second, 1, static_cast<int>(i));
  }
  return grid;
}

class TimeEntryView : public DialogView {
 public:
  TimeEntryView(CTimeEntryDialog& c, QWidget* parent) : DialogView(c, parent) {
    // The edits are created in reading order, which is also Qt's default tab order: hours,
    // minutes, seconds.
    auto* hours = AddEdit(CTimeEntryDialog::kHours, "hours", 70);
    auto* minutes = AddEdit(CTimeEntryDialog::kMinutes, "minutes", 70);
    auto* seconds = AddEdit(CTimeEntryDialog::kSeconds, "seconds", 70);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(LabelledEdits(this, {{"HR", hours}, {"MIN", minutes}, {"SEC", seconds}}));
    // No Cancel button; Escape and the close box still cancel.
    layout->addWidget(MakeOkCancel(false));
  }
};

class IFEffectsView : public DialogView {
 public:
  IFEffectsView(CIFEffectsDialog& c, QWidget* parent) : DialogView(c, parent) {
    auto* layout = new QVBoxLayout(this);
    // A braced list is evaluated from left to right, so the edits are created, and tabbed through,
    // in the order written here.
    layout->addLayout(LabelledEdits(this, {{"HE", AddEdit(CIFEffectsDialog::kHE, "he", 60)},
                                           {"DPICM", AddEdit(CIFEffectsDialog::kDPICM, "dpicm", 60)},
                                           {"NUKE", AddEdit(CIFEffectsDialog::kNuclear, "nuke", 60)},
                                           {"PGM", AddEdit(CIFEffectsDialog::kPGM, "pgm", 60)},
                                           {"CHEM", AddEdit(CIFEffectsDialog::kChemical, "chem", 60)}}));
    layout->addWidget(MakeOkCancel());
  }
};

}  // namespace

// The lookup goes by exact class, so a new dialog needs its own line here even if it derives from
// one already listed.
void RegisterEntryDialogViews(DialogViews& views) {
  views.Register<CListChoiceDialog, ListChoiceView>();
  views.Register<CNewNameDialog, NewNameView>();
  views.Register<CEnterNumberDialog, EnterIntegerView>();
  views.Register<CEnterFloatDialog, EnterFloatView>();
  views.Register<CTimeEntryDialog, TimeEntryView>();
  views.Register<CIFEffectsDialog, IFEffectsView>();
}

}  // namespace qor
