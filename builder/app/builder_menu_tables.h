#pragma once

#include <initializer_list>
#include <vector>

#include "builder/app/builder_commands.h"

namespace qor {

// The three bars' lines, kept in files of their own for their length.
const std::vector<BuilderMenuEntry>& FullBuilderMenu();
const std::vector<BuilderMenuEntry>& WizardBuilderMenu();
const std::vector<BuilderMenuEntry>& VantageBuilderMenu();

// The menus that stand alike in more than one bar, each from its title line.
const std::vector<BuilderMenuEntry>& EditMenu();
const std::vector<BuilderMenuEntry>& ViewMenu();
const std::vector<BuilderMenuEntry>& MapMenu();
const std::vector<BuilderMenuEntry>& DatabaseMenu();
const std::vector<BuilderMenuEntry>& EventMenu();
const std::vector<BuilderMenuEntry>& ActionsMenu();
const std::vector<BuilderMenuEntry>& OrdersMenu();
const std::vector<BuilderMenuEntry>& SopMenu();
const std::vector<BuilderMenuEntry>& HelpMenu();

// A bar from its menus in order.
std::vector<BuilderMenuEntry> JoinMenus(std::initializer_list<const std::vector<BuilderMenuEntry>*> menus);

}  // namespace qor
