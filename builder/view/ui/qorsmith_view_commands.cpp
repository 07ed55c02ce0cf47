// The map view's menu commands: the pattern they all follow, and the View
// menu (echelons, overview map, line-of-sight fan, options, map pictures,
// zoom).
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/builder_host.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "common/app_services.h"
#include "common/settings.h"
#include "gui/command_table.h"
#include "gui/view_properties.h"
#include "gui/view_properties_dialog.h"
#include "model/battlefield/game_map.h"
#include "model/scenario/qor_units.h"

using qor::CommandTable;

// Moves the command into shared storage because the run and state handlers outlive this call and
// must read the same callbacks. The handlers also capture this, so the view must outlive its
// entries in the table.
void CQorsmithView::SetViewCommand(CommandTable& commands, int id, ViewCommand command) {
  auto shared = std::make_shared<ViewCommand>(std::move(command));
  auto enabled = [this, id, shared]() -> bool {
    // The tests run from the view's command rule through tool mode to the command's own callback,
    // and the first refusal settles it. Running and display share this lambda, so an item shown as
    // disabled cannot run.
    if (shared->byCommandRule && !IsCommandEnabled(static_cast<unsigned>(id))) return false;
    if (shared->notInToolMode && m_tool.IsToolModeActive()) return false;
    return !shared->enabled || shared->enabled();
  };
  commands.SetHandler(
      id,
      [this, shared, enabled] {
        // A key or a stale button may arrive while the item is disabled.
        if (!enabled()) return;
        // Read before the tools end, since ending them may clear the flag the command toggles.
        // Choosing an active fan again gives wasOn = true, and its action then leaves the mode off
        // instead of restarting it.
        const bool wasOn = shared->flag && shared->flag();
        if (shared->endTools) {
          CancelToolModes(false);
          ClearSelection();
        }
        // Unlike the other callbacks, the action has no null test, so each command must supply
        // one; calling an empty std::function throws.
        shared->action(wasOn);
        RefreshView(false);
      },
      [shared, enabled]() -> CommandTable::State {
        return {enabled(), shared->checked && shared->checked()};
      },
      shared->checked != nullptr);
}

bool CQorsmithView::CanShowMapPicture(int mode) const {
  const CQorGameMap* map = GetMap();
  if (!map || !GetBuilderDocument() || !GetBuilderDocument()->IsPresent(CQorDoc::kGameMap)) return false;
  const bool colour = !map->m_colourTileName.empty();
  const bool contour = !map->m_contourTileName.empty();
  switch (mode) {
    case CQorGameMap::kColour: return colour;
    case CQorGameMap::kContour: return contour;
    // Contour over colour, and any mode not named above, needs both tile names. The setting can
    // still forbid it, but is consulted only when an application object exists.
    default:
      return colour && contour &&
             !(qor::HasApp() && qor::App().GetSettings().GetBool("[disable contour over color]", false));
  }
}

void CQorsmithView::SetMapPicture(int mode) {
  CQorGameMap* map = GetMap();
  // Tests the rule again, so a direct call with an unavailable picture changes neither the map nor
  // the stored properties.
  if (!map || !CanShowMapPicture(mode)) return;
  map->SetDisplayMode(mode, qor::HasApp() ? qor::App().GetScreen() : nullptr);
  // The choice is recorded under the current zoom factor, so it belongs to this zoom level.
  m_properties->SetMapPictureAtZoom(mode, map->GetZoomFactor());
}

void CQorsmithView::RegisterViewCommands(CommandTable& c) {
  namespace bid = qor::bid;
  // These small predicates are copied into the handlers, because the locals are gone by the time a
  // menu calls them. The document is fetched at each call and may be null.
  auto doc = [this] { return GetBuilderDocument(); };
  auto haveUnits = [doc] { return doc() && doc()->HasSideUnits(-1); };
  auto haveHierarchy = [doc] {
    CQorUnits* units = doc() ? doc()->GetUnits() : nullptr;
    return units && (units->HasHierarchy(0) || units->HasHierarchy(1) || units->HasHierarchy(2));
  };
  auto mapNamed = [doc] { return doc() && doc()->IsScenarioMapNamed(); };
  // Tests the map pointer as well as the document's flag, so the zoom rules below can dereference
  // GetMap() after it.
  auto mapFlag = [doc, this] { return doc() && doc()->IsPresent(CQorDoc::kGameMap) && GetMap(); };

  // Echelons: each zoom level keeps its own choice.
  auto echelon = [&](int id, bool Options::*flag, std::function<bool()> rule) {
    ViewCommand v;
    v.action = [this, flag](bool) {
      // The member pointer lets one lambda serve three options. The value flips before the refresh
      // and the store, so both work with the new choice.
      m_options.*flag = !(m_options.*flag);
      RefreshView(false);
      StoreViewSettings(false);
    };
    v.enabled = std::move(rule);
    v.checked = [this, flag] { return m_options.*flag; };
    SetViewCommand(c, id, std::move(v));
  };
  // Companies and platoons need a hierarchy as well as units; vehicles need units alone.
  echelon(bid::kViewEchelonCompanies, &Options::showCompanies,
          [=] { return haveUnits() && haveHierarchy(); });
  echelon(bid::kViewEchelonPlatoons, &Options::showPlatoons, [=] { return haveUnits() && haveHierarchy(); });
  echelon(bid::kViewEchelonVehicles, &Options::showVehicles, haveUnits);

  ViewCommand overview;
  overview.byCommandRule = true;
  overview.action = [this](bool) {
    // The shown flag picks the branch and also drives the check mark. Hiding returns early, so the
    // store below belongs to showing only.
    if (m_overviewShown) {
      HideOverviewMap(true);
      return;
    }
    RefreshOverviewMap();
    ShowOverviewMap();
    StoreViewSettings(false);
  };
  overview.checked = [this] { return m_overviewShown; };
  SetViewCommand(c, bid::kViewOverviewMap, std::move(overview));

  ViewCommand fan;
  fan.endTools = true;
  fan.flag = [this] { return m_tool.losFanMode; };
  fan.action = [this](bool wasOn) {
    if (wasOn) return;  // the tools' end switched it off
    m_tool.losFanMode = true;
    m_tool.losUnit = {};
    m_tool.fanY = -99.0f;
  };
  fan.enabled = mapNamed;
  fan.checked = [this] { return m_tool.losFanMode; };
  SetViewCommand(c, bid::kViewLosLosFan, std::move(fan));

  ViewCommand groupLos;
  groupLos.action = [](bool) {};
  SetViewCommand(c, bid::kViewLosGroupLos, std::move(groupLos));

  ViewCommand options;
  options.byCommandRule = true;
  options.action = [this](bool) {
    const CQorGameMap* map = GetMap();
    // The mode's form of the dialog.
    qor::BuilderHost* host = qor::Builder();
    // Wizard mode wins if both modes are reported, and without a host the full form is used.
    const int form = host && host->IsWizardMode()         ? CViewPropertiesDialog::kBuilderWizard
                     : host && host->IsVantageSuiteMode() ? CViewPropertiesDialog::kBuilderVantage
                                                          : CViewPropertiesDialog::kBuilderFull;
    // Without a map the dialog gets zoom factor 1. Any result other than 1 leaves the view's
    // properties unapplied.
    if (m_properties->EditOptions(map ? map->GetZoomFactor() : 1.0f, this, form) != 1) return;
    ApplyViewProperties();
  };
  SetViewCommand(c, bid::kViewOptions, std::move(options));

  for (int mode : {CQorGameMap::kColour, CQorGameMap::kContour, CQorGameMap::kContourOverColour}) {
    // Indexed by the mode value itself, so the three mode constants must be 0, 1 and 2 in the
    // order of these ids.
    static constexpr int kIds[] = {bid::kViewMapColor, bid::kViewMapContour, bid::kViewMapContourOverColor};
    ViewCommand picture;
    picture.action = [this, mode](bool) { SetMapPicture(mode); };
    picture.enabled = [this, mode] { return CanShowMapPicture(mode); };
    // Compares with the map's current mode, so at most one of the three items is checked.
    picture.checked = [this, mode] { return GetMap() && GetMap()->GetDisplayMode() == mode; };
    SetViewCommand(c, kIds[mode], std::move(picture));
  }

  // Zoom; In and Out also follow the view's command rule (their keys).
  auto zoom = [&](int id, int step, std::function<bool()> rule, bool byRule) {
    ViewCommand v;
    v.byCommandRule = byRule;
    // In and Out pass 1 and -1. The other items pass 99, -99 and -88, which StepZoom has to tell
    // apart from single steps.
    v.action = [this, step](bool) { StepZoom(step, false); };
    v.enabled = std::move(rule);
    SetViewCommand(c, id, std::move(v));
  };
  // The map test comes first, so GetZoomFactor() is never called on a null map.
  zoom(
      bid::kViewZoomOneToOne, -88, [=, this] { return mapFlag() && GetMap()->GetZoomFactor() != 1.0f; },
      false);
  zoom(
      bid::kViewZoomMaxIn, 99, [=, this] { return mapFlag() && !AtMaxZoomIn(); }, false);
  zoom(
      bid::kViewZoomZoomIn, 1, [=] { return mapFlag(); }, true);
  zoom(
      bid::kViewZoomMaxOut, -99, [=, this] { return mapFlag() && !AtMaxZoomOut(); }, false);
  zoom(
      bid::kViewZoomZoomOut, -1, [=] { return mapFlag(); }, true);

  // The Map menu's AI help-map and terrain tools and the terrain-type
  // editors end the other tools themselves: New drops a drawing under way
  // before it asks for a type.
  for (int id : {bid::kMapAiHelpMapNew, bid::kMapAiHelpMapCopy, bid::kMapAiHelpMapPaste,
                 bid::kMapAiHelpMapDelete, bid::kMapTerrainNew, bid::kMapTerrainCopy, bid::kMapTerrainPaste,
                 bid::kMapTerrainDelete, bid::kMapTerrainTypesAdd, bid::kMapTerrainTypesEdit,
                 bid::kMapTerrainTypesCopy, bid::kMapTerrainTypesDelete}) {
    ViewCommand tool;
    // The wrapper refreshes the view after this call, whatever StartMapTool did. The id is
    // captured by value, as each handler needs its own.
    tool.action = [this, id](bool) { Input().StartMapTool(id); };
    tool.enabled = [this, id] { return Input().IsMapToolEnabled(id); };
    tool.checked = [this, id] { return Input().IsMapToolChecked(id); };
    SetViewCommand(c, id, std::move(tool));
  }

  // Escape (its key) and the pick lists' entries follow the input's own
  // rules; a stale one does nothing.
  std::vector<int> inputIds{bid::kEscape};
  // Relies on both pick lists having consecutive ids: i = 2 registers kUnitPick1 + 2 and
  // kHierarchyPick1 + 2.
  for (int i = 0; i < bid::kPickListSize; ++i) {
    inputIds.push_back(bid::kUnitPick1 + i);
    inputIds.push_back(bid::kHierarchyPick1 + i);
  }
  for (int id : inputIds) {
    // Registered directly rather than through SetViewCommand, which would refresh after each run;
    // here the view is redrawn only when the pick or Escape was taken.
    c.SetHandler(
        id,
        [this, id] {
          if (Input().IsCommandEnabled(id) && RunPickOrEscape(id)) RefreshView(false);
        },
        [this, id]() -> CommandTable::State {
          return {Input().IsCommandEnabled(id), false};
        });
  }
}
