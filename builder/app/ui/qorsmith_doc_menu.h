#pragma once

#include <functional>

class CQorsmithApp;
class CQorsmithDoc;

namespace qor {

class CommandTable;
class DialogViews;

// A document command with its update rule from the document's table: the
// rule enables it and sets its check mark, a rule that resets the view
// does so as its menu opens, and the view is refreshed after the handler.
// Hooking an editor's command in is one call of this.
void SetDocCommand(CommandTable& commands, CQorsmithApp& app, int id,
                   std::function<void(CQorsmithDoc&)> handler);

// The document's commands, one registration per menu. A command whose
// editor the builder does not have yet is left without a handler, which
// keeps it disabled.
void RegisterMapCommands(CommandTable& commands, CQorsmithApp& app);
void RegisterDatabaseCommands(CommandTable& commands, CQorsmithApp& app);
// The Database menu's commands through CQorsmithDoc::OnDatabaseCommand.
void RegisterDatabaseMenuCommands(CommandTable& commands, CQorsmithApp& app);
void RegisterUnitCommands(CommandTable& commands, CQorsmithApp& app);
void RegisterObstacleHoleCommands(CommandTable& commands, CQorsmithApp& app);
void RegisterEnvironmentMissionOpordCommands(CommandTable& commands, CQorsmithApp& app);
void RegisterActionsViewTimeCommands(CommandTable& commands, CQorsmithApp& app);
// The wizard menu's File commands and the application's small commands.
void RegisterWizardCommands(CommandTable& commands, CQorsmithApp& app);
void RegisterDocumentCommands(CommandTable& commands, CQorsmithApp& app);
// Unit > Formations Add, Edit, Copy and Delete of both template kinds.
void RegisterFormationCommands(CommandTable& commands, CQorsmithApp& app);

// The clock's application commands: compression, Set Base, Set Index and
// Time > Clock.
void RegisterClockCommands(CommandTable& commands, CQorsmithApp& app);
void RegisterClockDialogViews(DialogViews& views);

}  // namespace qor
