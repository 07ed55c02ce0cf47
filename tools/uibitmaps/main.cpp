// Writes plain interface bitmaps (the game's toolbar strips and
// illumination icons, the builder's title pictures and toolbar strips) into
// a data folder that lacks them:
//   qor_uibitmaps <data folder>
#include <QGuiApplication>
#include <filesystem>
#include <iostream>

#include "builder/app/ui/builder_bitmaps.h"
#include "game/frame/toolbar_bitmaps.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qor_uibitmaps <data folder>\n";
    return 2;
  }
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication gui(argc, argv);
  for (const auto& file : qor::WriteInterfaceBitmaps(argv[1])) std::cout << "wrote " << file.string() << "\n";
  for (const auto& file : qor::WriteBuilderInterfaceBitmaps(argv[1]))
    std::cout << "wrote " << file.string() << "\n";
  return 0;
}
