// The game: qor [scenario file]
#include <QApplication>
#include <string>
#include <vector>

#include "game/app/qor_app.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  std::vector<std::string> args(argv, argv + argc);
  qor::QorApp app;
  if (!app.InitInstance(args)) return 1;
  return app.Run();
}
