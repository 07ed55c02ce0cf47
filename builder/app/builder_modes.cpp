/*
 * Turns the command line into a builder mode, from which the caption suffix and menu bar id
 * follow, and decides which File New path runs.
 */
#include "builder/app/builder_modes.h"

namespace qor {

BuilderMode ChooseBuilderMode(const std::string& commandLine) {
  // This test comes first, so a line holding both switches gives Full.
  if (commandLine.find("/rozorer") != std::string::npos) return BuilderMode::Full;
  if (commandLine.find("/vantage") != std::string::npos) return BuilderMode::Vantage;
  return BuilderMode::Wizard;
}

BuilderMode ChooseBuilderMode(const std::vector<std::string>& args) {
  std::string line;
  // Starts at 1 to skip the program's name; without arguments the empty line gives Wizard.
  for (size_t i = 1; i < args.size(); ++i) {
    if (i > 1) line += ' ';
    line += args[i];
  }
  return ChooseBuilderMode(line);
}

std::string ModeSuffix(BuilderMode mode) {
  return mode == BuilderMode::Vantage ? " Vantage Suite" : " Scenario Builder";
}

std::string BuilderCaption(const std::string& gameTitle, BuilderMode mode) {
  return gameTitle + ModeSuffix(mode);
}

int MenuIdOf(BuilderMode mode) {
  switch (mode) {
    case BuilderMode::Full: return 128;
    case BuilderMode::Vantage: return 290;
    case BuilderMode::Wizard: return 289;
  }
  return 128;
}

bool FirstNewRule::TakeFrameworkPath(bool wizardMode) {
  if (wizardMode && !m_firstNew) return false;
  m_firstNew = false;
  return true;
}

}  // namespace qor
