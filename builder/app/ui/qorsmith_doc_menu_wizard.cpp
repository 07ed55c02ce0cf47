// The wizard menu's File commands (New, Open and the imports) and the
// application's small commands: Print Setup, Auto Scroll, Online Help, the
// sound list's commands, and the tree menus' Create Package and
// Recall Detached.
//
// The imports of obstacles, holes and the two overlays are the view's
// (qorsmith_view_import_commands.cpp).
//
// The TACSOP items' handlers are the tree menus' (their rule is
// qor::IsTacSopEnabled).
#include "builder/app/builder_app_commands.h"
#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/app/ui/qorsmith_doc_menu.h"
#include "builder/view/ui/qorsmith_view.h"
#include "builder/wizard/wizard_imports.h"
#include "gui/command_table.h"
#include "model/equipment/sound_manager.h"

namespace qor {

void RegisterWizardCommands(CommandTable& c, CQorsmithApp& app) {
  CQorsmithApp* a = &app;
  c.SetHandler(bid::kWizardFileNew, [a] { a->OnWizardNew(); });
  c.SetHandler(bid::kWizardFileOpen, [a] { a->OnWizardOpen(); });
  for (WizardImport kind :
       {WizardImport::kEnvironment, WizardImport::kMissionFriendly, WizardImport::kMissionEnemy,
        WizardImport::kMissionNeutral, WizardImport::kOrder}) {
    const WizardImport k = kind;
    SetDocCommand(c, app, WizardImportCommand(k), [a, k](CQorsmithDoc& d) {
      // Copies: the import may not change the names it is given.
      const std::string title = a->GetScenarioFileTitle();
      const std::string display = a->GetScenarioDisplayName();
      const bool opened = RunDocumentImport(d, k, title, display);
      // A new environment's rules show on the units, as after Environment > Open.
      if (opened && k == WizardImport::kEnvironment && d.GetUnits() && d.GetDatabase())
        a->RefreshUnitDisplay();
    });
  }

  c.SetHandler(bid::kFilePrintSetup, [a] { a->OnPrintSetup(); });
  c.SetHandler(
      bid::kViewAutoScroll, [a] { a->m_autoScroll = !a->m_autoScroll; },
      [a]() -> CommandTable::State {
        return {true, a->m_autoScroll};
      },
      true);
  c.SetHandler(bid::kHelpOnlineHelp, [a] { a->OnOnlineHelp(); });

  auto withSounds = []() -> CommandTable::State { return {HasSounds(GetSoundManager()), false}; };
  for (const auto& [id, saveAs] :
       {std::pair{bid::kDatabaseSoundsSave, false}, std::pair{bid::kDatabaseSoundsSaveAs, true}}) {
    const bool as = saveAs;
    c.SetHandler(
        id,
        [a, as] {
          if (CSoundManager* sounds = GetSoundManager()) SaveSoundList(a->BuilderDocument(), *sounds, as);
        },
        withSounds);
  }

  // The sound list's New List, Open and Add, enabled as the view's
  // commands are (not while a tool is under way), and Delete while a sound
  // is listed; the database takes the change.
  auto noTool = [a]() -> CommandTable::State {
    CMainFrame* frame = a->MainFrame();
    return {!(frame && frame->MapView() && frame->MapView()->IsToolModeActive()), false};
  };
  c.SetHandler(
      bid::kDatabaseSoundsNewList, [a] { a->BuilderDocument().NewSoundList(); }, noTool);
  c.SetHandler(
      bid::kDatabaseSoundsOpen, [a] { a->BuilderDocument().OpenSoundList(); }, noTool);
  c.SetHandler(
      bid::kDatabaseSoundsAdd,
      [a] {
        if (CSoundManager* sounds = GetSoundManager(); sounds && sounds->AddSound())
          a->BuilderDocument().NoteSoundListPresent();
      },
      noTool);
  c.SetHandler(
      bid::kDatabaseSoundsDelete,
      [a] {
        CSoundManager* sounds = GetSoundManager();
        int kind = 0;
        std::string name;
        if (sounds && sounds->DeleteSound(kind, name)) a->BuilderDocument().RemoveSoundReferences(kind, name);
      },
      withSounds);

  // The tree's selected platoon or company written as a unit package, in
  // the map view's context.
  auto view = [a]() -> const void* {
    CMainFrame* frame = a->MainFrame();
    return frame ? static_cast<const void*>(frame->MapView()) : nullptr;
  };
  c.SetHandler(
      bid::kTreeMenuCreatePackage, [a, view] { a->BuilderDocument().CreatePackageFromTree(view()); },
      [a, view]() -> CommandTable::State {
        return {a->BuilderDocument().CanCreatePackageFromTree(view()), false};
      });

  c.SetHandler(
      bid::kTreeMenuRecallDetached, [a] { a->BuilderDocument().RecallDetachedFromTree(); },
      [a]() -> CommandTable::State {
        return {IsRecallDetachedEnabled(a->BuilderDocument()), false};
      });
}

}  // namespace qor
