// The map view's Unit menu: each item runs the window-free Unit menu with
// the view doing the drawing and overview work around it.
#include <functional>
#include <memory>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "builder/view/builder_unit_menu.h"
#include "builder/view/ui/qorsmith_view.h"
#include "common/app_services.h"
#include "gui/command_table.h"

namespace {

// Lets the Unit menu drive the view without knowing its class: each call is handed straight to the
// view. It holds only a reference, so it must not outlive the view, which keeps it in a member.
class ViewUnitMenuHost : public qor::UnitMenuHost {
 public:
  explicit ViewUnitMenuHost(CQorsmithView& view) : m_view(view) {}
  void CancelToolModes() override { m_view.CancelToolModes(false); }
  void ClearSelection() override { m_view.ClearSelection(); }
  // Style and size are one step for the menu but two calls on the view, both using the current
  // m_options.
  void ApplyIconStyleAndSize() override {
    m_view.ApplyIconStyleToUnits();
    m_view.ApplyIconSizeToUnits();
  }
  void UpdateOverviewContents() override { m_view.UpdateOverviewContents(); }
  void RefreshView() override { m_view.RefreshView(false); }
  void ApplyViewProperties() override { m_view.ApplyViewProperties(); }
  bool IsOverviewShown() const override { return m_view.IsOverviewShown(); }
  void HideOverviewMap() override { m_view.HideOverviewMap(false); }
  bool IsViewBusy() const override { return m_view.IsViewBusy(); }
  // Null is passed because the menu names no particular object for the tool.
  void ApplySelectionToTool() override { m_view.Input().ApplySelectionToTool(nullptr); }
  // Answered from the application's clock display flag, not by looking for a window; without an
  // application the answer is no.
  bool IsClockWindowOpen() const override { return qor::HasApp() && qor::App().IsClockDisplayOn(); }

 private:
  CQorsmithView& m_view;
};

}  // namespace

// Builds the host and the menu on the first call and returns the same menu afterwards. The host
// has to exist first, since the menu is constructed with it. The document is handed over as a
// function, so the menu asks for the current one instead of keeping a pointer that a newly opened
// scenario could make stale.
qor::UnitMenu& CQorsmithView::UnitMenuCommands() {
  if (!m_unitMenu) {
    m_unitMenuHost = std::make_shared<ViewUnitMenuHost>(*this);
    m_unitMenu =
        std::make_shared<qor::UnitMenu>([this] { return GetBuilderDocument(); }, m_tool, *m_unitMenuHost);
  }
  return *m_unitMenu;
}

// Ties every item to an action and a matching Can... test of the menu, so the rules live there and
// not in the view. Unlike the path commands, registering already builds the object behind the
// items.
void CQorsmithView::RegisterUnitMenuCommands(qor::CommandTable& c) {
  namespace bid = qor::bid;
  qor::UnitMenu& menu = UnitMenuCommands();
  // An item without a checked test gets an empty one; of the items below, only Delete passes one,
  // for its armed state.
  auto set = [&](int id, std::function<void()> action, std::function<bool()> enabled,
                 std::function<bool()> checked = nullptr) {
    ViewCommand v;
    v.action = [action = std::move(action)](bool) { action(); };
    v.enabled = std::move(enabled);
    v.checked = std::move(checked);
    SetViewCommand(c, id, std::move(v));
  };
  // Takes exactly three ids, in the order friendly, enemy, neutral, and uses the position as the
  // side number. The enemy's Edit id is at position 1, so it runs EditSide(1) and is enabled by
  // CanEditSide(1). Swapped ids would act on the wrong side.
  auto sides = [&](const int(&ids)[3], std::function<void(int)> action, std::function<bool(int)> enabled) {
    for (int s = 0; s < 3; ++s)
      set(
          ids[s], [action, s] { action(s); }, [enabled, s] { return enabled(s); });
  };
  // The handlers copy this pointer, which stays good as long as the view keeps its m_unitMenu.
  qor::UnitMenu* m = &menu;
  sides(
      {bid::kUnitAddPackageFriendly, bid::kUnitAddPackageEnemy, bid::kUnitAddPackageNeutral},
      [m](int s) { m->AddPackage(s); }, [m](int) { return m->CanAddUnitOrPackage(); });
  // Here the test depends on the side, so one side's item can be grey while another's is enabled.
  sides(
      {bid::kUnitHierarchyOpenFriendly, bid::kUnitHierarchyOpenEnemy, bid::kUnitHierarchyOpenNeutral},
      [m](int s) { m->OpenHierarchy(s); }, [m](int s) { return m->CanOpenHierarchy(s); });
  sides(
      {bid::kUnitUnitsAddFriendly, bid::kUnitUnitsAddEnemy, bid::kUnitUnitsAddNeutral},
      [m](int s) { m->AddUnit(s); }, [m](int) { return m->CanAddUnitOrPackage(); });
  set(
      bid::kUnitUnitsCopy, [m] { m->Copy(); }, [m] { return m->CanCopy(); });
  set(
      bid::kUnitUnitsCut, [m] { m->Cut(); }, [m] { return m->CanCut(); });
  // The side says where the units go. Whether there is something to paste is one question for all
  // three, so the test ignores it.
  sides(
      {bid::kUnitUnitsPasteFriendly, bid::kUnitUnitsPasteEnemy, bid::kUnitUnitsPasteNeutral},
      [m](int s) { m->Paste(s); }, [m](int) { return m->CanPaste(); });
  sides(
      {bid::kUnitUnitsEditFriendly, bid::kUnitUnitsEditEnemy, bid::kUnitUnitsEditNeutral},
      [m](int s) { m->EditSide(s); }, [m](int s) { return m->CanEditSide(s); });
  set(
      bid::kUnitUnitsDelete, [m] { m->Delete(); }, [m] { return m->CanDelete(); },
      [m] { return m->IsDeleteArmed(); });
  // Find is offered and does nothing.
  for (int id : {bid::kUnitUnitsFindFriendly, bid::kUnitUnitsFindEnemy, bid::kUnitUnitsFindNeutral})
    set(
        id, [] {}, [] { return true; });
  set(
      bid::kUnitNew, [m] { m->NewUnits(); }, [m] { return m->CanNew(); });
  set(
      bid::kUnitOpen, [m] { m->OpenUnits(); }, [m] { return m->CanOpen(); });
  set(
      bid::kUnitEdit, [m] { m->EditUnitList(); }, [m] { return m->CanEditUnitList(); });
  set(
      bid::kUnitUnitArrayNewListFriendly, [m] { m->NewFriendlyList(); }, [m] { return m->CanNew(); });
  // Uses the same CanOpen test as the Open item for the whole unit list.
  sides(
      {bid::kUnitUnitArrayOpenFriendly, bid::kUnitUnitArrayOpenEnemy, bid::kUnitUnitArrayOpenNeutral},
      [m](int s) { m->OpenArray(s); }, [m](int) { return m->CanOpen(); });
  // Tested side by side, unlike Open just above.
  sides(
      {bid::kUnitUnitArrayRemoveFriendly, bid::kUnitUnitArrayRemoveEnemy, bid::kUnitUnitArrayRemoveNeutral},
      [m](int s) { m->Remove(s); }, [m](int s) { return m->CanRemove(s); });
}
