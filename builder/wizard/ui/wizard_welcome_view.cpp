/*
 * Lays out the welcome page in Qt and ties its widgets to the controller's control ids. The two
 * bound labels show the texts the controller sets, and a clicked radio button goes through Act to
 * PressButton, which changes the choice and its description. "Next" and "Exit" end the dialog
 * through accept and reject. The registration function pairs the controller type with this view.
 */
#include "builder/wizard/ui/wizard_welcome_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qor {

WizardWelcomeView::WizardWelcomeView(CWizardWelcomeDialog& c, QWidget* parent) : DialogView(c, parent) {
  auto* welcome = new QLabel(this);
  welcome->setObjectName(QStringLiteral("welcome"));
  welcome->setWordWrap(true);
  BindLabel(CWizardWelcomeDialog::kWelcome, welcome);

  // The order of the rows matters, not the ids: the buttons are bound in this order, and
  // PressButton counts the same way, 0 new, 1 copy, 2 open. A row moved here must move there too.
  const std::pair<int, const char*> choices[] = {
      {CWizardWelcomeDialog::kNewScenario, "Create an All New Scenario"},
      {CWizardWelcomeDialog::kCopyScenario, "Create a New Scenario from an Existing Scenario"},
      {CWizardWelcomeDialog::kOpenScenario, "Open an Existing Scenario"},
  };
  std::vector<QAbstractButton*> buttons;
  auto* column = new QVBoxLayout;
  for (const auto& [id, text] : choices) {
    auto* radio = new QRadioButton(QString::fromLatin1(text), this);
    radio->setObjectName(QStringLiteral("choice%1").arg(id));
    // A plain copy, because a lambda cannot capture a structured binding before C++20; captured by
    // value, it outlives the loop.
    const int pressed = id;
    // The description follows the choice as it is clicked.
    connect(radio, &QRadioButton::clicked, this,
            [this, &c, pressed] { Act([&c, pressed] { c.PressButton(pressed); }); });
    buttons.push_back(radio);
    column->addWidget(radio);
  }
  BindRadio(CWizardWelcomeDialog::kChoiceGroup, buttons);

  auto* description = new QLabel(this);
  description->setObjectName(QStringLiteral("description"));
  description->setWordWrap(true);
  // Keeps room for several lines, so a shorter description leaves the label at least this tall.
  description->setMinimumHeight(80);
  description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  BindLabel(CWizardWelcomeDialog::kDescription, description);

  auto* next = new QPushButton(QStringLiteral("Next  -->"), this);
  next->setObjectName(QStringLiteral("next"));
  next->setDefault(true);
  connect(next, &QPushButton::clicked, this, &QDialog::accept);
  auto* exitButton = new QPushButton(QStringLiteral("Exit"), this);
  exitButton->setObjectName(QStringLiteral("exit"));
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(next);
  row->addWidget(exitButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(welcome);
  layout->addLayout(column);
  layout->addWidget(description);
  layout->addLayout(row);
  setMinimumWidth(460);
}

void RegisterWizardDialogViews(DialogViews& views) {
  views.Register<CWizardWelcomeDialog, WizardWelcomeView>();
}

}  // namespace qor
