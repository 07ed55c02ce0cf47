// The scenario builder: qorsmith [/rozorer | /vantage] [scenario file]
#include <QApplication>
#include <string>
#include <vector>

#include "builder/app/ui/qorsmith_app.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  std::vector<std::string> args(argv, argv + argc);
  CQorsmithApp app;
  if (!app.InitInstance(args)) return 1;
  return app.Run();
}
