// The map view's window as the view's input controller sees it, for tests.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "builder/view/builder_input.h"
#include "model/forces/popup_menu.h"

namespace qor::testing {

// The window as the controller sees it: what it was told, and the menus it
// was asked to show (answered by `choose`).
class FakeInputHost : public BuilderInputHost {
 public:
  void RefreshView() override { ++refreshes; }
  void SetToolBarMode(int mode) override { toolBarModes.push_back(mode); }
  void SetStatusText(const std::string& text) override { status = text; }
  int TrackMenu(const PopupMenu& menu, int cx, int cy) override {
    menus.push_back(menu.Texts());
    menuIds.emplace_back();
    for (int i = 0; i < menu.GetCount(); ++i)
      if (const auto* item = menu.GetItem(i)) menuIds.back().push_back(item->id);
    menuAt.push_back({cx, cy});
    return choose ? choose(menu) : 0;
  }
  void RunCommand(int id) override { commands.push_back(id); }
  void Scroll(ViewKey key) override { scrolls.push_back(key); }
  bool CenterOnMapPoint(float, float) override { return true; }
  Echelons GetEchelons() const override { return echelons; }
  void RestyleUnits() override { ++restyled; }
  void ApplyViewProperties() override { ++propertiesApplied; }

  int refreshes = 0;
  int restyled = 0, propertiesApplied = 0;
  std::vector<int> toolBarModes;
  std::string status;
  std::vector<std::vector<std::string>> menus;
  std::vector<std::vector<int>> menuIds;
  std::vector<std::pair<int, int>> menuAt;
  std::vector<int> commands;
  std::vector<ViewKey> scrolls;
  std::function<int(const PopupMenu&)> choose;
  // Markers of platoons and companies are off unless a row wants them.
  Echelons echelons{true, false, false, false};
};

}  // namespace qor::testing
