/*
 * Gives the numbers that tie menu items, toolbar buttons, keys and status bar panes to one
 * another. The menu, toolbar and accelerator code look up actions in the command table by these
 * values, so a command has one shared action wherever it appears. Command values must therefore be
 * distinct, and must not be 0, which marks a separator in button sets and menu layouts. The pane
 * identifiers at the end go to the status bar instead, where 0 is an ordinary pane.
 */
#pragma once

// Command identifiers of the game's menus and toolbar.
namespace qor::cmd {

constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kSaveAs = 57604;
constexpr int kAbout = 57664;
constexpr int kQuitMission = 57665;
constexpr int kHelpTopics = 57666;
constexpr int kHelp = 57669;
constexpr int kCut = 57635;
constexpr int kCopy = 57634;
constexpr int kPaste = 57637;

constexpr int kRestartMission = 33108;
constexpr int kOpenSavedGame = 33107;
constexpr int kZoomIn = 32781;
constexpr int kNoZoom = 32774;
constexpr int kZoomOut = 32782;
constexpr int kOverviewMap = 33048;
constexpr int kShowVehicles = 33213;
constexpr int kShowPlatoons = 33214;
constexpr int kShowCompanies = 33215;
constexpr int kLosFan = 33028;
constexpr int kLastSpotReport = 33110;
constexpr int kSpotReportLog = 33111;
constexpr int kShowPath = 32862;
constexpr int kStartTime = 32868;
constexpr int kStopTime = 32869;
constexpr int kChatLog = 33344;
constexpr int kSurrender = 33345;
// Multiplayer > Pass Units: one item per team-mate, in the team's order.
constexpr int kPassUnitsFirst = 33347;
// The items take 33347 to 33347 + 20 - 1 = 33366, and kEscape is 33367, so the count cannot grow
// without moving the block.
constexpr int kPassUnitsCount = 20;
constexpr int kOnlineHelp = 33368;
constexpr int kTutorial = 33369;
constexpr int kAutoScroll = 32943;
constexpr int kSound = 33106;
// The four rates are not in one run: 1, 2 and 4 are 32870 to 32872, but 8 is 32865. Map them by
// name; an offset from kRate1 does not give the rate.
constexpr int kRate1 = 32870;
constexpr int kRate2 = 32871;
constexpr int kRate4 = 32872;
constexpr int kRate8 = 32865;

constexpr int kFireMission = 32833;
constexpr int kFireOrder = 32825;
constexpr int kFireMissionLog = 33105;
constexpr int kMount = 32874;
constexpr int kDismount = 32875;
constexpr int kUpload = 33338;
constexpr int kStop = 33030;
constexpr int kSprint = 33031;
constexpr int kHoldFire = 33032;
constexpr int kDefilade = 33033;
constexpr int kMaxRange = 33037;
constexpr int kFieldFire = 33038;
constexpr int kSuppress = 33279;
constexpr int kMarchSpeed = 33042;
constexpr int kHideOnContact = 33043;
constexpr int kEngageOnContact = 33044;
constexpr int kBypassObstacles = 33045;
constexpr int kPasteInLine = 32863;
constexpr int kDelete = 32864;

// --- main menu, accelerators and document commands ---
constexpr int kUndo = 57643;
constexpr int kHelpFinder = 57667;
constexpr int kHelpF1 = 57670;  // F1; kHelp (57669) is Shift+F1
constexpr int kDefaultHelp = 57671;
constexpr int kColor = 32776;
constexpr int kContour = 32777;
constexpr int kContourOverColor = 33103;
constexpr int kMaxIn = 32780;
constexpr int kMaxOut = 32783;
constexpr int kGroupLos = 33029;
constexpr int kOptions = 32934;
constexpr int kDeployMines = 33343;
constexpr int kSmoke = 33034;
constexpr int kRadiate = 33035;
constexpr int kCreep = 33036;
constexpr int kDismountOnContact = 33046;
constexpr int kDoNotEmplace = 33222;
constexpr int kFcCopy = 33039;
constexpr int kFcPaste = 33040;
constexpr int kFcDelete = 33041;
constexpr int kOrder = 33109;
constexpr int kHierarchyTree = 33116;
constexpr int kVehicleSpecs = 33112;
constexpr int kDetach = 33329;
constexpr int kRejoin = 33212;
// Given as first and last, unlike the first and count of Pass Units. With both ends included the
// range has 33308 - 33289 + 1 = 20 values, and no other constant here falls inside it.
constexpr int kTacSopFirst = 33289;
constexpr int kTacSopLast = 33308;
constexpr int kEscape = 33367;

// Status bar panes.
constexpr int kPaneMessage = 0;
// CMainFrame::Create copies the pane identifiers one by one into StatusPaneIds, so a new pane has
// to be added there too.
constexpr int kPaneCaps = 59137;
constexpr int kPaneNum = 59138;
constexpr int kPaneScroll = 59139;
constexpr int kPaneLight = 61191;
constexpr int kPaneElapsed = 61192;
constexpr int kPaneGameTime = 61193;
constexpr int kPaneWeather = 61194;

}  // namespace qor::cmd
