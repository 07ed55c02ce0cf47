#pragma once

#include <string>
#include <vector>

namespace qor {

// The three ways the builder runs, fixed at start-up by the command line.
enum class BuilderMode {
  Full,     // "/rozorer": every editor and the framework's own file commands
  Vantage,  // "/vantage": maps, terrain, AI help maps and the database only
  Wizard,   // neither: scenarios built through the Scenario Wizard
};

// The mode a command line asks for: "/rozorer" is looked for first, then
// "/vantage", each a plain case-sensitive substring anywhere in the line.
BuilderMode ChooseBuilderMode(const std::string& commandLine);
// The same over the program's arguments (the program's name left out),
// joined by blanks as a command line is.
BuilderMode ChooseBuilderMode(const std::vector<std::string>& args);

// " Vantage Suite" in the Vantage Suite mode, " Scenario Builder" otherwise.
std::string ModeSuffix(BuilderMode mode);
// The main window's caption and the About box's title: the game title and
// the mode's suffix.
std::string BuilderCaption(const std::string& gameTitle, BuilderMode mode);
// The menu bar of the mode: 128 full, 289 wizard, 290 Vantage Suite.
int MenuIdOf(BuilderMode mode);

// File New's first-new rule: the first File New takes the framework's path
// (the empty document) in every mode; later ones in wizard mode run the
// wizard's New instead. The flag is never set again.
class FirstNewRule {
 public:
  // True when this File New takes the framework's path.
  bool TakeFrameworkPath(bool wizardMode);
  bool IsFirstNewPending() const { return m_firstNew; }

 private:
  bool m_firstNew = true;
};

}  // namespace qor
