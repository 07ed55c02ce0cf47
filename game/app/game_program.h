#pragma once

#include <functional>

namespace qor {

class QorApp;

// The `qor` program: the Qt application over the command line, the game's
// start-up in the current folder, then the start menu and the event loop;
// the program's exit code. `started`, when set, is called once start-up has
// succeeded, before the start menu shows (the end-to-end test drives the
// game from there through its windows).
int RunGameProgram(int argc, char** argv, const std::function<void(QorApp&)>& started = {});

}  // namespace qor
