/*
 * Builds the start menu from a table of buttons and reports which one ended it. Most buttons store
 * their choice value and accept the dialog, while the scenario builder's button has its own
 * handler and does not close the menu. The first showing in a run can also open a configured start
 * page; the application object remembers this, so a menu created later does not repeat it.
 */
#include "game/dialogs/start_menu_dialog.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "game/app/qor_app.h"
#include "game/dialogs/scenario_builder.h"
#include "gui/window_placement.h"
#include "model/equipment/sound_manager.h"

CStartMenuDialog::CStartMenuDialog(qor::QorApp& app, bool htmlLayout, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_app(app) {
  setObjectName(htmlLayout ? "30749" : "254");
  struct Item {
    int id;
    const char* plain;
    const char* html;
    int choice;
  };
  // The order here is the order on screen. The scenario builder's kNone is a filler, since its
  // button is connected to a handler that takes no choice.
  const Item items[] = {
      {1249, "Begin a New Mission", "Begin a Campaign Mission", kBegin},
      {1251, "Begin Imported Mission", "Begin Imported Mission", kBeginImported},
      {1250, "Load a Saved Mission", "Load a Saved Mission", kLoad},
      {1146, "Multiplayer...", "Multiplayer...", kMultiplayer},
      {1145, "Scenario Builder...", "Scenario Builder...", kNone},
      {1147, "Exit", "Exit", kExit},
  };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  for (const Item& item : items) {
    auto* button = new QPushButton(QString::fromLatin1(htmlLayout ? item.html : item.plain), this);
    button->setObjectName(QString::number(item.id));
    button->setAutoDefault(false);
    button->setMinimumWidth(200);
    layout->addWidget(button);
    m_buttons[item.id] = button;
    if (item.id == 1145) {
      QObject::connect(button, &QPushButton::clicked, this, [this] { OnScenarioBuilder(); });
    } else {
      QObject::connect(button, &QPushButton::clicked, this,
                       [this, choice = item.choice] { OnChoice(choice); });
    }
  }
  // The plain layout has no imported missions.
  if (!htmlLayout) {
    // The button stays in the map, so Button(1251) still finds it; being disabled as well, it
    // ignores click() from code.
    m_buttons[1251]->setVisible(false);
    m_buttons[1251]->setEnabled(false);
  }
  // Centred on the main window, also once the window manager has maximised
  // it (owned by the menu).
  if (parent) {
    new qor::PlacementKeeper(this, parent, [this, parent] {
      // The size has to be settled first, because the centred position is worked out from it.
      adjustSize();
      move(qor::CentredOn(parent, frameGeometry().size()));
    });
  }
}

QPushButton* CStartMenuDialog::Button(int id) const {
  auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second;
}

void CStartMenuDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The start page opens the first time the menu shows in a run.
  if (m_app.IsStartPageOpened()) return;
  const std::string page = m_app.GetSettings().GetString("[start game page]");
  // Without a page the run is not marked, so the setting is read again at the next showing.
  if (page.empty()) return;
  // Marked before the page is opened, so another show event during the opening would not open it
  // twice.
  m_app.SetStartPageOpened();
  m_app.OpenAddress((m_app.GetFolders().Base() / page).string());
}

void CStartMenuDialog::OnChoice(int choice) {
  if (CSoundManager* sound = qor::GetSoundManager()) sound->PlayPickSound();
  // Stored before accept(), so it is ready when the dialog returns; after Escape it is still
  // kNone.
  m_choice = choice;
  accept();
}

void CStartMenuDialog::OnScenarioBuilder() {
  if (CSoundManager* sound = qor::GetSoundManager()) sound->PlayPickSound();
  // The result can be ignored, as the function tells the player about a failure itself.
  qor::StartScenarioBuilder(m_app);
}
