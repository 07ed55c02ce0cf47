/*
 * Runs the game from command line to exit code: 1 when InitInstance fails, otherwise what Run
 * returns.
 */
#include "game/app/game_program.h"

#include <QApplication>
#include <string>
#include <vector>

#include "game/app/qor_app.h"

namespace qor {

int RunGameProgram(int argc, char** argv, const std::function<void(QorApp&)>& started) {
  // Declared before the QorApp, so it is destroyed after it.
  QApplication application(argc, argv);
  std::vector<std::string> args(argv, argv + argc);
  QorApp app;
  if (!app.InitInstance(args)) return 1;
  if (started) started(app);
  return app.Run();
}

}  // namespace qor
