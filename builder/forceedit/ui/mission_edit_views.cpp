// Mission Edit and Select a Faction laid out and bound to their controllers;
// every rule stays in the controllers.

#include "builder/forceedit/ui/mission_edit_views.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <map>
#include <tuple>
#include <vector>

#include "builder/forceedit/mission_edit_dialog.h"
#include "builder/forceedit/select_faction_dialog.h"
#include "common/ui/qt_text.h"
#include "gui/dialog_view.h"

namespace qor {

namespace {

// Name and direction use the base class bindings. The three long texts and the lists do not: they
// are kept in maps by control id, and the two overrides move their contents to and from the
// controller.
class MissionEditView : public DialogView {
 public:
  MissionEditView(CMissionEditDialog& c, QWidget* parent) : DialogView(c, parent), m_dialog(c) {
    using D = CMissionEditDialog;
    setWindowTitle("Mission Edit");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout();
    top->addWidget(new QLabel("Mission Name", this), 0, 0);
    top->addWidget(AddEdit(D::kName, "name"), 0, 1);
    top->addWidget(new QLabel("Global Direction (mils)", this), 1, 0);
    top->addWidget(AddEdit(D::kDirection, "direction", 100), 1, 1);
    layout->addLayout(top);
    auto* texts = new QHBoxLayout();
    for (auto [id, text, name] : {std::tuple{D::kDescription, "Mission Description", "description"},
                                  std::tuple{D::kVictoryMessage, "Victory Message", "victory message"},
                                  std::tuple{D::kLossMessage, "Loss Message", "loss message"}}) {
      auto* box = new QVBoxLayout();
      box->addWidget(new QLabel(text, this));
      auto* edit = new QPlainTextEdit(this);
      edit->setObjectName(name);
      edit->setMinimumHeight(70);
      box->addWidget(edit);
      texts->addLayout(box);
      // Entry in the map is what makes the text take part in the transfer; both overrides loop
      // over it.
      m_texts[id] = edit;
    }
    layout->addLayout(texts);
    auto* lists = new QGridLayout();
    // Columns are handed out as lists are added, so "Victory Conditions" stands in column 2 of the
    // full dialog and in column 0 of the reduced one.
    int column = 0;
    // In the reduced dialog these two lists are not created and get no map entry, so the transfer
    // loops pass over them without a check of their own.
    if (!c.IsReduced()) {
      AddList(lists, column++, D::kEnemyFiles, "Enemy Files", "enemy files",
              {{D::kEnemyAdd, "Add..."}, {D::kEnemyDelete, "Delete"}});
      AddList(lists, column++, D::kNeutralFiles, "Neutral Files", "neutral files",
              {{D::kNeutralAdd, "Add..."}, {D::kNeutralDelete, "Delete"}});
    }
    AddList(lists, column++, D::kVictoryConditions, "Victory Conditions", "victory conditions",
            {{D::kVictoryAdd, "Add..."}, {D::kVictoryEdit, "Edit..."}, {D::kVictoryDelete, "Delete"}});
    AddList(lists, column++, D::kLossConditions, "Loss Conditions", "loss conditions",
            {{D::kLossAdd, "Add..."}, {D::kLossEdit, "Edit..."}, {D::kLossDelete, "Delete"}});
    layout->addLayout(lists);
    layout->addWidget(MakeOkCancel());
    setMinimumWidth(c.IsReduced() ? 520 : 760);
  }

 protected:
  void FromWidgets() override {
    DialogView::FromWidgets();
    // The edit shows line breaks as "\n"; the mission's texts keep theirs as
    // "\r\n", and an untouched text keeps its bytes.
    for (auto& [id, edit] : m_texts) {
      const QString shown = edit->toPlainText();
      // The comparison uses the shown form on both sides, so line breaks alone do not count as an
      // edit. A stored "a\r\nb" matches "a\nb" and is skipped; typing a "c" at the end stores
      // "a\r\nbc".
      if (shown == Shown(Controller().ControlText(id))) continue;
      QString text = shown;
      // Carriage returns are removed first, so that an existing pair cannot become "\r\r\n".
      text.replace("\r", "").replace("\n", "\r\n");
      Controller().SetControlText(id, Bytes(text));
    }
    // Without a selection currentRow is -1, and that is passed on as well.
    for (auto& [id, list] : m_lists) m_dialog.SelectRow(id, list->currentRow());
  }
  void ToWidgets() override {
    DialogView::ToWidgets();
    for (auto& [id, edit] : m_texts) {
      const QString text = Shown(Controller().ControlText(id));
      // setPlainText resets the cursor and the undo history, so it is called only when the text
      // really differs.
      if (edit->toPlainText() != text) edit->setPlainText(text);
    }
    for (auto& [id, list] : m_lists) {
      // Clearing also drops the list's selection, which is why the row is set again from the
      // controller after the refill.
      list->clear();
      for (const std::string& row : m_dialog.Rows(id)) {
        // The tab-joined plan line shown with its gaps visible.
        QString shown = Text(row);
        shown.replace('\t', "    ");
        list->addItem(shown);
      }
      list->setCurrentRow(m_dialog.SelectedRow(id));
    }
  }

 private:
  // The one conversion to the shown form, shared by both directions; if they differed, untouched
  // texts would look edited. A lone "\n" passes through unchanged.
  static QString Shown(const std::string& text) {
    QString shown = Text(text);
    shown.replace("\r\n", "\n");
    return shown;
  }
  // Builds one column with the title in row 0, the list in row 1 and its buttons in row 2, and
  // enters the list in the map that the transfer loops use.
  void AddList(QGridLayout* grid, int column, int id, const char* title, const char* name,
               std::vector<std::pair<int, const char*>> buttons) {
    grid->addWidget(new QLabel(title, this), 0, column);
    auto* list = new QListWidget(this);
    list->setObjectName(name);
    list->setMinimumHeight(90);
    grid->addWidget(list, 1, column);
    m_lists[id] = list;
    auto* row = new QHBoxLayout();
    for (auto [button, text] : buttons) {
      QPushButton* b = AddButton(button, text);
      // "Add..." and "Delete" occur under several lists, so the list's name is put in front to
      // tell the buttons apart, as in "enemy files Add...".
      b->setObjectName(QString(name) + " " + text);
      row->addWidget(b);
    }
    grid->addLayout(row, 2, column);
  }

  CMissionEditDialog& m_dialog;
  std::map<int, QPlainTextEdit*> m_texts;
  std::map<int, QListWidget*> m_lists;
};

class SelectFactionView : public DialogView {
 public:
  SelectFactionView(CSelectFactionDialog& c, QWidget* parent) : DialogView(c, parent) {
    setWindowTitle("Select a Faction");
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox("Faction", this);
    auto* inner = new QVBoxLayout(box);
    std::vector<QAbstractButton*> buttons;
    // The order gives the radio index of the faction: 0 Friendly, 1 Enemy, 2 Neutral.
    for (const char* text : {"Friendly", "Enemy", "Neutral"}) {
      auto* radio = new QRadioButton(text, box);
      radio->setObjectName(text);
      inner->addWidget(radio);
      buttons.push_back(radio);
    }
    BindRadio(CSelectFactionDialog::kFaction, buttons);
    layout->addWidget(box);
    layout->addWidget(MakeOkCancel());
  }
};

}  // namespace

void RegisterMissionEditViews(DialogViews& views) {
  views.Register<CMissionEditDialog, MissionEditView>();
  views.Register<CSelectFactionDialog, SelectFactionView>();
}

}  // namespace qor
