// The start menu between missions and the game-file commands: choosing and
// opening a scenario (File Open), loading a saved game (Open Saved Game),
// choosing a saved game or a name to save under, and the Mission Results
// window.
#include "game/app/start_menu.h"

#include <QCoreApplication>
#include <QFile>
#include <memory>

#include "game/app/game_view.h"
#include "game/app/multiplayer_entry.h"
#include "game/app/qor_app.h"
#include "game/dialogs/mission_chooser_dialog.h"
#include "game/dialogs/mission_results_dialog.h"
#include "game/dialogs/new_game_dialog.h"
#include "game/dialogs/saved_game_dialogs.h"
#include "game/dialogs/skill_level_dialog.h"
#include "game/dialogs/start_menu_dialog.h"
#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "gui/modal_dialog.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"

namespace qor {

namespace {

// Whether any battle plan of the third side holds a unit.
bool HasAlliedUnits(CQorUnits* units) {
  if (!units) return false;
  for (int plan = 0; plan < units->GetPlanCount(2); ++plan) {
    if (const CUnitArray* list = units->GetPlan(2, plan); list && list->GetSize() > 0) return true;
  }
  return false;
}

}  // namespace

bool RunStartDialog(QorApp& app) {
  // A scripted application without a dialog driver has no one to choose:
  // as Exit (Cancel would show the menu again for ever).
  if (app.IsScripted() && !app.GetDialogDriver()) return false;
  const bool html = app.GetSettings().Has("[html start page]");
  AppState& state = app.State();
  state.multiplayerSession = false;
  app.SetImportedMission(false);
  int choice = CStartMenuDialog::kNone;
  for (bool done = false; !done;) {
    CStartMenuDialog menu(app, html, app.DialogParentWidget());
    if (ExecDialog(app, menu) != QDialog::Accepted) continue;
    choice = menu.GetChoice();
    switch (choice) {
      case CStartMenuDialog::kBeginImported: app.SetImportedMission(true); [[fallthrough]];
      case CStartMenuDialog::kBegin: {
        if (!app.OnFileOpen()) break;
        if (!app.GetSettings().GetBool("[global skill level]")) {
          done = true;
          break;
        }
        CSkillLevelDialog skill(app.DialogParentWidget());
        skill.SetLevels(state.skill);
        skill.SetAlliedEnabled(HasAlliedUnits(app.Document().GetUnits()));
        if (ExecDialog(app, skill) == QDialog::Accepted) {
          for (int side = 0; side < 3; ++side) state.skill[side] = skill.GetLevel(side);
          done = true;
        } else {
          app.OnFileNew();
          app.SetMissionOpen(false);
        }
        break;
      }
      case CStartMenuDialog::kLoad:
        app.SetMissionOpen(false);
        app.OnOpenSavedGame();
        done = app.IsMissionOpen();
        break;
      case CStartMenuDialog::kMultiplayer:
        if (!StartMultiplayer(app)) break;
        // The session's mission, or the forces to set up, is the
        // multiplayer code's to open.
        if (state.multiplayerSetup && !state.multiplayerSession) app.OnFileOpen();
        done = true;
        break;
      case CStartMenuDialog::kExit: return false;
      default: break;
    }
  }
  CQorDoc& doc = app.Document();
  if (CQorUnits* units = doc.GetUnits(); units && doc.GetDatabase()) {
    state.enemyEquipped =
        units->ShouldSwapSideColours(doc.GetDatabase(), state.multiplayerSession && !app.IsSessionServer());
    if (state.enemyEquipped) app.RefreshActiveView();
  }
  if ((choice == CStartMenuDialog::kBegin || choice == CStartMenuDialog::kBeginImported) &&
      app.GetSettings().GetBool("[order in browser]") && doc.GetOpord()) {
    doc.GetOpord()->ShowOrder();
  }
  app.UpdateFrame();
  return true;
}

bool QorApp::ChooseScenario(std::string* path) {
  if (m_settings.Has("[html start page]") && !m_importedMission) {
    CNewGameDialog wizard(*this, DialogParent());
    wizard.OnInitDialog();
    const bool ok = ExecDialog(*this, wizard) == QDialog::Accepted;
    m_folders.SetCurrentToData();
    if (ok) *path = wizard.GetChosenName();
    return ok && !path->empty();
  }
  m_importedMission = false;
  CMissionChooserDialog chooser(DialogParent());
  chooser.SetFolder(m_folders.Data().string());
  chooser.OnInitDialog();
  const bool ok = ExecDialog(*this, chooser) == QDialog::Accepted;
  m_folders.SetCurrentToData();
  if (ok) *path = chooser.GetChosenFile();
  return ok;
}

bool QorApp::OnFileOpen() {
  m_missionOpen = false;
  std::string name;
  if (!ChooseScenario(&name)) return false;
  // The chooser's names are files of the data folder.
  const auto file = Folders::ResolveIn(m_folders.Data(), name);
  if (!file) return false;
  OpenScenarioFile(file->string());
  return m_missionOpen;
}

void QorApp::OnOpenSavedGame() {
  // The game on the map stays open when the player cancels.
  std::string path;
  if (!ChooseSavedGame(path, true)) return;
  OpenSavedGame(path);
}

bool QorApp::ChooseSavedGame(std::string& path, bool load) {
  bool ok = false;
  if (load) {
    CLoadGameDialog dialog(*this, DialogParent());
    if (dialog.Prepare() && ExecDialog(*this, dialog) == QDialog::Accepted) {
      path = dialog.GetChosenPath();
      ok = true;
    }
  } else {
    CSaveGameDialog dialog(*this, DialogParent());
    if (dialog.Prepare() && ExecDialog(*this, dialog) == QDialog::Accepted) {
      path = dialog.GetChosenPath();
      ok = true;
    }
  }
  m_folders.SetCurrentToData();
  return ok && !path.empty();
}

void QorApp::ShowMissionResultsWindow(const std::filesystem::path& page) {
  // Tests keep the page's text as well.
  if (m_options.scriptedAnswers) HeadlessApp::ShowMissionResultsWindow(page);
  if (m_options.scriptedAnswers && !m_dialogDriver) return;
  CMissionResultsDialog dialog({m_folders.Save(), m_folders.Data()}, DialogParent());
  m_folders.SetCurrentToData();
  dialog.OnInitDialog(page);
  ExecDialog(*this, dialog);
}

std::filesystem::path QorApp::ProgramFolder() const {
  if (!m_programFolder.empty()) return m_programFolder;
  return std::filesystem::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}

void QorApp::RegisterGameFileCommands() {
  CommandTable& c = m_frame->Commands();
  using State = CommandTable::State;
  c.SetHandler(
      cmd::kFileOpen, [this] { RunWhenNoPass([this] { OnFileOpen(); }); },
      [this] { return State{!IsClockRunning()}; });
  c.SetHandler(
      cmd::kOpenSavedGame, [this] { OnOpenSavedGame(); }, [this] { return State{CanOpenSavedGame()}; });
  // Save Game is the document's save under a chosen name.
  c.SetHandler(
      cmd::kSaveAs,
      [this] {
        RunWhenNoPass([this] {
          if (!IsClockRunning()) Document().DoSave(Document().GetPathName(), true);
        });
      },
      [this] {
        return State{!IsClockRunning() && IsClockDisplayOn() && Document().IsModified() &&
                     !m_state.multiplayerSession};
      });
}

}  // namespace qor
