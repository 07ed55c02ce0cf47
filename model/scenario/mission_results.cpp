// The mission results page: the mission's name, how it ended, its
// objectives, the state of every victory condition and the force counts.
#include <filesystem>
#include <system_error>

#include "common/app_services.h"
#include "model/equipment/equipment_pages.h"
#include "model/equipment/html_document.h"
#include "model/scenario/condition.h"
#include "model/scenario/event_array.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_units.h"

namespace {

// The wording for one outcome. Both texts go into the page unescaped, so status may carry its own
// FONT tags; victoryLoss tells the export which of the mission's own messages belongs beside them.
struct Completion {
  const char* status;
  const char* message;
  int victoryLoss;  // 1 the victory message, 2 the loss message, 0 none
};

// Takes the first outcome that fits, surrenders before the event result. In a session with the
// opponent surrendered, over = true and won = false still give the victory text. Outside a session
// both surrender flags are ignored.
Completion DecideCompletion(bool over, bool won) {
  const qor::AppState& state = qor::App().State();
  if (state.multiplayerSession && state.opponentSurrendered) {
    return {"<FONT COLOR=\"BLUE\">Opponent Surrendered!</FONT>",
            "Opponent surrendered prior to all mission objectives being completed.", 1};
  }
  if (state.multiplayerSession && state.teamSurrendered) {
    return {"<FONT COLOR=\"RED\">You Surrendered!</FONT>",
            "You surrendered to your opponent prior to mission completion.", 2};
  }
  if (over && won)
    return {"<FONT COLOR=\"BLUE\">MISSION COMPLETE</FONT>", "All mission objectives completed.", 1};
  if (over)
    return {"<FONT COLOR=\"RED\">MISSION FAILED</FONT>", "All mission objectives were not completed.", 2};
  // The mission was left while its events had not ended it, whatever won says; 0 leaves the
  // mission's own message empty.
  return {"<FONT COLOR=\"GREEN\">MISSION NOT COMPLETE</FONT>", "Mission ended prior to mission completion.",
          0};
}

}  // namespace

void ExportMissionResults(CMission& mission, CQorUnits* units, CQorDatabase* db, const int startingForces[6],
                          const std::vector<int>* opponentTable, const std::vector<int>* ownTable,
                          const std::vector<int>* neutralTable, CTimeSpan elapsed, CTime baseTime) {
  qor::AppServices& app = qor::App();
  qor::VictoryContext context;
  context.units = units;
  // A null array counts as six zeros, so the conditions can read the starting forces without a
  // test.
  for (int i = 0; i < 6; ++i) context.startingForces[i] = startingForces ? startingForces[i] : 0;
  context.elapsed = elapsed;
  int won = 0;
  const bool over = mission.CheckGameEnd(&won, context) != 0;
  // In a session the session's verdict replaces the local one, while over still comes from the
  // event list.
  if (app.State().multiplayerSession) won = app.State().sessionMissionWon ? 1 : 0;

  CHtmlDocument page;
  // Without the template there is nothing to fill in, so the export ends before a file or a window
  // exists.
  if (!qor::LoadTemplate(page, "results.htm")) return;
  const Completion done = DecideCompletion(over, won != 0);
  page.Replace("*picture*", qor::EscapeHtml(qor::DataFolderLink("qor_logo.jpg")));
  // The mission's texts are free text from a file and are escaped; the status and message are this
  // file's own HTML and are not.
  page.ReplaceEscaped("*name*", mission.m_name);
  page.Replace("*completeStatus*", done.status);
  page.Replace("*completeMessage*", done.message);
  page.ReplaceEscaped("*victoryLoss*", done.victoryLoss == 1   ? mission.m_victoryMessage
                                       : done.victoryLoss == 2 ? mission.m_lossMessage
                                                               : std::string());
  if (CEventArray* events = mission.GetEvents()) {
    page.Replace("*objectives*", events->GetObjectivesText(baseTime));
    page.Replace("*results*", events->GetResultsText(context, baseTime));
  }
  page.Replace("*counts*",
               units ? units->BuildForceCountPage(db, opponentTable, ownTable, neutralTable) : "");

  // Written to exactly that name, and only the page written here is deleted.
  qor::Folders& folders = app.GetFolders();
  const std::filesystem::path path = folders.Save() / "results.htm";
  folders.SetCurrentToSave();
  if (page.SaveTo(path)) {
    app.ShowMissionResultsWindow(path);
    folders.SetCurrentToSave();
    std::error_code ec;
    // The error code form keeps a failed removal from throwing out of the export.
    std::filesystem::remove(path, ec);
  }
  // Reached whether or not the page was saved, so the data folder is current again either way.
  folders.SetCurrentToData();
}
