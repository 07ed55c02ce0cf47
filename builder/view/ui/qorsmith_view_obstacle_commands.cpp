// The map view's Obstacle and Hole menus (one by one or in blocks, the
// delete modes, the side arrays and lists) and Mission > Battle Plan with
// the display brought up to date after a plan changes the sides' arrays.
#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "gui/command_table.h"

using qor::CommandTable;

bool CQorsmithView::OnObstacleArrayOpen() {
  const bool opened = Input().OpenObstacleArrayCommand();
  RefreshView(false);
  return opened;
}

bool CQorsmithView::OnHoleArrayOpen() {
  const bool opened = Input().OpenHoleArrayCommand();
  RefreshView(false);
  return opened;
}

void CQorsmithView::RunBattlePlanCommand(const std::function<void(CQorsmithDoc&)>& service,
                                         bool markModified) {
  CQorsmithDoc* doc = GetBuilderDocument();
  if (!doc) return;
  CancelToolModes(false);
  ClearSelection();
  // The plan's own result is not looked at: a failed plan is rolled back
  // by the document and the display follows whatever is loaded now.
  service(*doc);
  ApplyIconStyleToUnits();
  ApplyIconSizeToUnits();
  UpdateOverviewContents();
  ApplyViewProperties();
  if (markModified) doc->SetModifiedFlag(true);
  UpdateOverviewContents();
  RefreshView(false);
}

void CQorsmithView::RegisterObstacleCommands(CommandTable& c) {
  namespace bid = qor::bid;
  auto command = [&](int id, std::function<void()> action) {
    ViewCommand v;
    v.action = [action = std::move(action)](bool) { action(); };
    v.enabled = [this, id] { return Input().IsObstacleCommandEnabled(id); };
    if (id == bid::kObstacleObstaclesDelete || id == bid::kHoleHolesDelete)
      v.checked = [this, id] { return Input().IsObstacleCommandChecked(id); };
    SetViewCommand(c, id, std::move(v));
  };
  auto sides = [&](std::initializer_list<int> ids, std::function<void(int)> action) {
    int side = 0;
    for (int id : ids) {
      const int s = side++;
      if (id >= 0) command(id, [action, s] { action(s); });
    }
  };
  sides({bid::kObstacleObstaclesAddFriendly, bid::kObstacleObstaclesAddEnemy,
         bid::kObstacleObstaclesAddNeutral},
        [this](int s) { Input().AddObstacleCommand(s); });
  sides({bid::kObstacleObstaclesBlockAddFriendly, bid::kObstacleObstaclesBlockAddEnemy,
         bid::kObstacleObstaclesBlockAddNeutral},
        [this](int s) { Input().BlockAddObstaclesCommand(s); });
  command(bid::kObstacleObstaclesDelete, [this] { Input().DeleteObstaclesCommand(); });
  sides({bid::kObstacleObstacleArrayNewListFriendly, bid::kObstacleObstacleArrayNewListEnemy,
         bid::kObstacleObstacleArrayNewListNeutral},
        [this](int s) { Input().NewObstacleArrayCommand(s); });
  command(bid::kObstacleOpen, [this] { Input().OpenObstacleListCommand(); });
  command(bid::kObstacleEdit, [this] { Input().EditObstacleListCommand(); });
  command(bid::kObstacleObstacleArrayOpen, [this] { OnObstacleArrayOpen(); });

  sides({bid::kHoleHolesAddFriendly, bid::kHoleHolesAddEnemy, bid::kHoleHolesAddNeutral},
        [this](int s) { Input().AddHoleCommand(s); });
  sides({bid::kHoleHolesBlockAddFriendly, bid::kHoleHolesBlockAddEnemy, bid::kHoleHolesBlockAddNeutral},
        [this](int s) { Input().BlockAddHolesCommand(s); });
  command(bid::kHoleHolesDelete, [this] { Input().DeleteHolesCommand(); });
  sides({bid::kHoleHoleArrayNewListFriendly, bid::kHoleHoleArrayNewListEnemy,
         bid::kHoleHoleArrayNewListNeutral},
        [this](int s) { Input().NewHoleArrayCommand(s); });
  command(bid::kHoleOpen, [this] { Input().OpenHoleListCommand(); });
  command(bid::kHoleEdit, [this] { Input().EditHoleListCommand(); });
  command(bid::kHoleHoleArrayOpen, [this] { OnHoleArrayOpen(); });

  // Battle plans of the enemy (1) and neutral (2) sides. Closing the enemy's
  // plan leaves the modified flag as it was; every other plan command sets it.
  sides({-1, bid::kMissionBattlePlanNewEnemy, bid::kMissionBattlePlanNewNeutral},
        [this](int s) { RunBattlePlanCommand([s](CQorsmithDoc& d) { d.NewBattlePlan(s); }, true); });
  sides({-1, bid::kMissionBattlePlanOpenEnemy, bid::kMissionBattlePlanOpenNeutral},
        [this](int s) { RunBattlePlanCommand([s](CQorsmithDoc& d) { d.OpenBattlePlan(s); }, true); });
  sides({-1, bid::kMissionBattlePlanCloseEnemy, bid::kMissionBattlePlanCloseNeutral}, [this](int s) {
    RunBattlePlanCommand([s](CQorsmithDoc& d) { d.CloseBattlePlan(s, false); }, s != 1);
  });
  sides({-1, bid::kMissionBattlePlanDeleteEnemy, bid::kMissionBattlePlanDeleteNeutral},
        [this](int s) { RunBattlePlanCommand([s](CQorsmithDoc& d) { d.DeleteBattlePlan(s); }, true); });
}
