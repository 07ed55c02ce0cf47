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
constexpr int kOnlineHelp = 33368;
constexpr int kTutorial = 33369;
constexpr int kAutoScroll = 32943;
constexpr int kSound = 33106;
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

// Status bar panes.
constexpr int kPaneMessage = 0;
constexpr int kPaneCaps = 59137;
constexpr int kPaneNum = 59138;
constexpr int kPaneScroll = 59139;
constexpr int kPaneLight = 61191;
constexpr int kPaneElapsed = 61192;
constexpr int kPaneGameTime = 61193;
constexpr int kPaneWeather = 61194;

}  // namespace qor::cmd
