#pragma once

// The builder's command ids and its three menu bars as data, with the
// accelerator table that is active in every mode. Several ids mean other
// commands in the game (33367 is the game's Escape and the builder's Add
// Package > Friendly), so nothing here is shared with the game's ids.
//
// Where the layout was a choice:
// - Order within a menu follows the order in which the commands are
//   documented; where those lists are alphabetical (Edit, Orders, SOP, the
//   OPORD drawing tools) the toolbar's and the unit menu's order is used.
// - Commands documented without a mode stand in every bar that has their
//   menu: Auto Scroll in all three View menus, both Help items everywhere,
//   the clock items in the full and wizard Time menus, the sound list items
//   in both Database menus. Time > Add/Subtract Time are full mode only.
// - Separators only where the framework's File menu has them and between
//   groups of unrelated items; the recent-file slot is one placeholder item
//   (kFileMru1) that the application fills with up to four entries.
// - The wizard's File > Save is the framework's Save (kFileSave); the
//   Vantage Suite File menu holds Exit alone.
// - Mission > Open, Edit, Save and Save As are both an item (the whole
//   mission list) and a submenu of the same name (one side), item first.
// - The wizard's Unit menu reaches Hierarchy > Add > Platoon and Company and
//   the Faction AI items under the full mode's paths.
// - Accelerators are exactly the keys documented; Save and Print have none.

#include <string>
#include <vector>

namespace qor {

namespace bid {

// File
constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
constexpr int kFilePrint = 57607;
constexpr int kFilePrintSetup = 57606;
constexpr int kFileMru1 = 57616;
constexpr int kFileMru2 = 57617;
constexpr int kFileMru3 = 57618;
constexpr int kFileMru4 = 57619;
constexpr int kAppExit = 57665;

// Edit
constexpr int kEditShowPath = 32862;
constexpr int kEditUndo = 57643;
constexpr int kEditCut = 57635;
constexpr int kEditCopy = 57634;
constexpr int kEditPaste = 57637;
constexpr int kEditPasteInLine = 32863;
constexpr int kEditDelete = 32864;

// View
constexpr int kViewEchelonCompanies = 33211;
constexpr int kViewEchelonPlatoons = 33210;
constexpr int kViewEchelonVehicles = 33209;
constexpr int kViewOverviewMap = 33048;
constexpr int kViewLosLosFan = 33028;
constexpr int kViewLosGroupLos = 33029;
constexpr int kViewOptions = 32934;
constexpr int kViewMapColor = 32776;
constexpr int kViewMapContour = 32777;
constexpr int kViewMapContourOverColor = 33103;
constexpr int kViewZoomOneToOne = 32774;
constexpr int kViewZoomMaxIn = 32780;
constexpr int kViewZoomZoomIn = 32781;
constexpr int kViewZoomMaxOut = 32783;
constexpr int kViewZoomZoomOut = 32782;
constexpr int kViewHierarchyTreeFriendly = 33108;
constexpr int kViewHierarchyTreeEnemy = 33109;
constexpr int kViewHierarchyTreeNeutral = 33110;
constexpr int kViewAutoScroll = 32943;

// Map
constexpr int kMapNewDxConvert = 32771;
constexpr int kMapNewNewElevationMap = 32772;
constexpr int kMapNewXdm = 33382;
constexpr int kMapNewImportHarrowMap = 33387;
constexpr int kMapNewExportMap = 32935;
constexpr int kMapOpen = 32773;
constexpr int kMapEdit = 32775;
constexpr int kMapSave = 32778;
constexpr int kMapSaveAs = 32779;
constexpr int kMapTerrainTypesOpen = 32966;
constexpr int kMapTerrainTypesSaveAs = 32967;
constexpr int kMapTerrainTypesAdd = 32957;
constexpr int kMapTerrainTypesEdit = 32958;
constexpr int kMapTerrainTypesCopy = 32959;
constexpr int kMapTerrainTypesDelete = 32960;
constexpr int kMapTerrainCopy = 32962;
constexpr int kMapTerrainDelete = 32964;
constexpr int kMapTerrainPaste = 32963;
constexpr int kMapTerrainNew = 32961;
constexpr int kMapAiHelpMapNewList = 33276;
constexpr int kMapAiHelpMapOpen = 33269;
constexpr int kMapAiHelpMapSave = 33271;
constexpr int kMapAiHelpMapSaveAs = 33270;
constexpr int kMapAiHelpMapAutoGenerateImpassibleRegions = 33381;
constexpr int kMapAiHelpMapAutoGenerateSbfs = 33277;
constexpr int kMapAiHelpMapCopy = 33273;
constexpr int kMapAiHelpMapDelete = 33275;
constexpr int kMapAiHelpMapNew = 33272;
constexpr int kMapAiHelpMapPaste = 33274;

// Environment
constexpr int kEnvironmentOpen = 33079;
constexpr int kEnvironmentEdit = 33081;
constexpr int kEnvironmentSave = 33082;
constexpr int kEnvironmentSaveAs = 33083;
constexpr int kTimeSetBase = 32866;

// Database
constexpr int kDatabaseNew = 32818;
constexpr int kDatabaseOpen = 32784;
constexpr int kDatabaseSave = 32792;
constexpr int kDatabaseSaveAs = 32793;
constexpr int kDatabaseEdit = 32794;
constexpr int kDatabaseWeaponsNewList = 32785;
constexpr int kDatabaseWeaponsOpen = 32786;
constexpr int kDatabaseWeaponsAdd = 32789;
constexpr int kDatabaseWeaponsAppend = 32846;
constexpr int kDatabaseWeaponsEdit = 32790;
constexpr int kDatabaseWeaponsCopy = 32911;
constexpr int kDatabaseWeaponsDelete = 32893;
constexpr int kDatabaseWeaponsSave = 32787;
constexpr int kDatabaseWeaponsSaveAs = 32788;
constexpr int kDatabaseVehiclesNewList = 32791;
constexpr int kDatabaseVehiclesOpen = 32795;
constexpr int kDatabaseVehiclesAdd = 32799;
constexpr int kDatabaseVehiclesAppend = 32847;
constexpr int kDatabaseVehiclesEdit = 32798;
constexpr int kDatabaseVehiclesCopy = 32912;
constexpr int kDatabaseVehiclesDelete = 32894;
constexpr int kDatabaseVehiclesSave = 32796;
constexpr int kDatabaseVehiclesSaveAs = 32797;
constexpr int kDatabaseVehiclesCopyPks = 32980;
constexpr int kDatabaseVehiclesChangeWeaponPk = 33380;
constexpr int kDatabaseVehiclesPkListExport = 33385;
constexpr int kDatabaseVehiclesPkListImport = 33386;
constexpr int kDatabaseVehiclesIfAmmoAdd = 32936;
constexpr int kDatabaseVehiclesIfAmmoEdit = 32937;
constexpr int kDatabaseVehiclesIfAmmoDelete = 32938;
constexpr int kDatabaseVehiclesIfAmmoCopy = 32939;
constexpr int kDatabaseVehiclesCopySpecs = 33047;
constexpr int kDatabaseSoundsNewList = 32800;
constexpr int kDatabaseSoundsOpen = 32801;
constexpr int kDatabaseSoundsAdd = 32804;
constexpr int kDatabaseSoundsDelete = 32806;
constexpr int kDatabaseSoundsSave = 32802;
constexpr int kDatabaseSoundsSaveAs = 32803;
constexpr int kDatabaseSoundsScrubSounds = 32808;
constexpr int kDatabasePiecesNewList = 32809;
constexpr int kDatabasePiecesOpen = 32810;
constexpr int kDatabasePiecesAddPiece = 32813;
constexpr int kDatabasePiecesAddPieceList = 32814;
constexpr int kDatabasePiecesDelete = 32815;
constexpr int kDatabasePiecesEditList = 32817;
constexpr int kDatabasePiecesSave = 32811;
constexpr int kDatabasePiecesSaveAs = 32812;
constexpr int kDatabasePiecesScrubPieces = 32816;

// Unit
constexpr int kUnitNew = 32835;
constexpr int kUnitOpen = 32822;
constexpr int kUnitEdit = 32860;
constexpr int kUnitSave = 32839;
constexpr int kUnitSaveAs = 32840;
constexpr int kUnitAppend = 32848;
constexpr int kUnitUnitsAddFriendly = 32826;
constexpr int kUnitUnitsAddEnemy = 32827;
constexpr int kUnitUnitsAddNeutral = 32829;
constexpr int kUnitUnitsCopy = 32889;
constexpr int kUnitUnitsCut = 32852;
constexpr int kUnitUnitsPasteFriendly = 32854;
constexpr int kUnitUnitsPasteEnemy = 32855;
constexpr int kUnitUnitsPasteNeutral = 32856;
constexpr int kUnitUnitsEditFriendly = 32830;
constexpr int kUnitUnitsEditEnemy = 32831;
constexpr int kUnitUnitsEditNeutral = 32832;
constexpr int kUnitUnitsDelete = 32903;
constexpr int kUnitUnitsFindFriendly = 32899;
constexpr int kUnitUnitsFindEnemy = 32900;
constexpr int kUnitUnitsFindNeutral = 32834;
constexpr int kUnitUnitArrayNewListFriendly = 32820;
constexpr int kUnitUnitArrayNewListEnemy = 32821;
constexpr int kUnitUnitArrayNewListNeutral = 32819;
constexpr int kUnitUnitArrayOpenFriendly = 32857;
constexpr int kUnitUnitArrayOpenEnemy = 32858;
constexpr int kUnitUnitArrayOpenNeutral = 32859;
constexpr int kUnitUnitArrayEditFriendly = 32849;
constexpr int kUnitUnitArrayEditEnemy = 32850;
constexpr int kUnitUnitArrayEditNeutral = 32851;
constexpr int kUnitUnitArraySaveFriendly = 32823;
constexpr int kUnitUnitArraySaveEnemy = 32805;
constexpr int kUnitUnitArraySaveNeutral = 32824;
constexpr int kUnitUnitArraySaveAsFriendly = 32838;
constexpr int kUnitUnitArraySaveAsEnemy = 32845;
constexpr int kUnitUnitArraySaveAsNeutral = 32828;
constexpr int kUnitUnitArrayRemoveFriendly = 32844;
constexpr int kUnitUnitArrayRemoveEnemy = 32842;
constexpr int kUnitUnitArrayRemoveNeutral = 32843;
constexpr int kUnitHierarchyNewListFriendly = 33122;
constexpr int kUnitHierarchyNewListEnemy = 33123;
constexpr int kUnitHierarchyNewListNeutral = 33124;
constexpr int kUnitHierarchyOpenFriendly = 33329;
constexpr int kUnitHierarchyOpenEnemy = 33330;
constexpr int kUnitHierarchyOpenNeutral = 33331;
constexpr int kUnitHierarchyAutoGenerateFriendly = 33105;
constexpr int kUnitHierarchyAutoGenerateEnemy = 33106;
constexpr int kUnitHierarchyAutoGenerateNeutral = 33107;
constexpr int kUnitHierarchyAddElement = 33111;
constexpr int kUnitHierarchyAddPlatoon = 33112;
constexpr int kUnitHierarchyAddCompany = 33113;
constexpr int kUnitHierarchySaveFriendly = 33332;
constexpr int kUnitHierarchySaveEnemy = 33333;
constexpr int kUnitHierarchySaveNeutral = 33334;
constexpr int kUnitHierarchySaveAsFriendly = 33335;
constexpr int kUnitHierarchySaveAsEnemy = 33336;
constexpr int kUnitHierarchySaveAsNeutral = 33337;
constexpr int kUnitHierarchyFactionAiCreateEnemy = 33348;
constexpr int kUnitHierarchyFactionAiCreateNeutral = 33347;
constexpr int kUnitHierarchyFactionAiEditEnemy = 33352;
constexpr int kUnitHierarchyFactionAiEditNeutral = 33351;
constexpr int kUnitHierarchyFactionAiDeleteEnemy = 33350;
constexpr int kUnitHierarchyFactionAiDeleteNeutral = 33349;
constexpr int kUnitAddPackageFriendly = 33367;
constexpr int kUnitAddPackageEnemy = 33368;
constexpr int kUnitAddPackageNeutral = 33369;
constexpr int kUnitAiOrdersNewList = 33216;
constexpr int kUnitAiOrdersOpen = 33217;
constexpr int kUnitAiOrdersAdd = 33220;
constexpr int kUnitAiOrdersEdit = 33222;
constexpr int kUnitAiOrdersCopy = 33221;
constexpr int kUnitAiOrdersDelete = 33223;
constexpr int kUnitAiOrdersSave = 33218;
constexpr int kUnitAiOrdersSaveAs = 33219;
constexpr int kUnitAiOrdersTextList = 33278;
constexpr int kUnitFormationsNewList = 33152;
constexpr int kUnitFormationsOpen = 33153;
constexpr int kUnitFormationsAddPlatoon = 33157;
constexpr int kUnitFormationsAddCompany = 33158;
constexpr int kUnitFormationsEditPlatoon = 33159;
constexpr int kUnitFormationsEditCompany = 33160;
constexpr int kUnitFormationsCopyPlatoon = 33163;
constexpr int kUnitFormationsCopyCompany = 33164;
constexpr int kUnitFormationsDeletePlatoon = 33161;
constexpr int kUnitFormationsDeleteCompany = 33162;
constexpr int kUnitFormationsSave = 33154;
constexpr int kUnitFormationsSaveAs = 33155;
constexpr int kUnitLockedFireMissionsOnly = 33390;
constexpr int kUnitLockedInvisible = 33388;
constexpr int kUnitLockedNoMoveAtSetup = 33391;
constexpr int kUnitLockedNoPlayerInput = 33389;

// Obstacle
constexpr int kObstacleOpen = 32879;
constexpr int kObstacleEdit = 32892;
constexpr int kObstacleSave = 32898;
constexpr int kObstacleSaveAs = 32901;
constexpr int kObstacleAppend = 32880;
constexpr int kObstacleObstaclesAddFriendly = 32887;
constexpr int kObstacleObstaclesAddEnemy = 32888;
constexpr int kObstacleObstaclesAddNeutral = 32890;
constexpr int kObstacleObstaclesBlockAddFriendly = 32991;
constexpr int kObstacleObstaclesBlockAddEnemy = 32992;
constexpr int kObstacleObstaclesBlockAddNeutral = 32891;
constexpr int kObstacleObstaclesDelete = 32897;
constexpr int kObstacleObstacleArrayNewListFriendly = 32876;
constexpr int kObstacleObstacleArrayNewListEnemy = 32877;
constexpr int kObstacleObstacleArrayNewListNeutral = 32878;
constexpr int kObstacleObstacleArrayOpen = 32902;
constexpr int kObstacleObstacleArraySaveFriendly = 32881;
constexpr int kObstacleObstacleArraySaveEnemy = 32882;
constexpr int kObstacleObstacleArraySaveNeutral = 32883;
constexpr int kObstacleObstacleArraySaveAsFriendly = 32884;
constexpr int kObstacleObstacleArraySaveAsEnemy = 32885;
constexpr int kObstacleObstacleArraySaveAsNeutral = 32886;
constexpr int kObstacleObstacleArrayConvertEnemyToFriendly = 32916;
constexpr int kObstacleObstacleArrayConvertFriendlyToEnemy = 32915;

// Hole
constexpr int kHoleOpen = 32904;
constexpr int kHoleEdit = 32908;
constexpr int kHoleSave = 32906;
constexpr int kHoleSaveAs = 32907;
constexpr int kHoleAppend = 32909;
constexpr int kHoleHolesAddFriendly = 32926;
constexpr int kHoleHolesAddEnemy = 32927;
constexpr int kHoleHolesAddNeutral = 32928;
constexpr int kHoleHolesBlockAddFriendly = 32930;
constexpr int kHoleHolesBlockAddEnemy = 32931;
constexpr int kHoleHolesBlockAddNeutral = 32932;
constexpr int kHoleHolesDelete = 32933;
constexpr int kHoleHoleArrayNewListFriendly = 32910;
constexpr int kHoleHoleArrayNewListEnemy = 32913;
constexpr int kHoleHoleArrayNewListNeutral = 32914;
constexpr int kHoleHoleArrayOpen = 32917;
constexpr int kHoleHoleArraySaveFriendly = 32918;
constexpr int kHoleHoleArraySaveEnemy = 32919;
constexpr int kHoleHoleArraySaveNeutral = 32920;
constexpr int kHoleHoleArraySaveAsFriendly = 32921;
constexpr int kHoleHoleArraySaveAsEnemy = 32922;
constexpr int kHoleHoleArraySaveAsNeutral = 32923;

// OPORD
constexpr int kOpordOpen = 33049;
constexpr int kOpordEdit = 33050;
constexpr int kOpordSave = 33051;
constexpr int kOpordSaveAs = 33052;
constexpr int kOpordOrderOpen = 33056;
constexpr int kOpordOrderEdit = 33057;
constexpr int kOpordOrderSave = 33058;
constexpr int kOpordOrderSaveAs = 33059;
constexpr int kOpordManeuverGraphicsOpen = 33060;
constexpr int kOpordManeuverGraphicsEdit = 33061;
constexpr int kOpordManeuverGraphicsSave = 33062;
constexpr int kOpordManeuverGraphicsSaveAs = 33063;
constexpr int kOpordEnemySittempOpen = 33064;
constexpr int kOpordEnemySittempEdit = 33065;
constexpr int kOpordEnemySittempSave = 33066;
constexpr int kOpordEnemySittempSaveAs = 33067;
constexpr int kOpordPen = 33073;
constexpr int kOpordLine = 33074;
constexpr int kOpordPenWidth = 33072;
constexpr int kOpordRectangle = 33075;
constexpr int kOpordCircle = 33076;
constexpr int kOpordText = 33077;
constexpr int kOpordCut = 33069;
constexpr int kOpordCopy = 33070;
constexpr int kOpordPaste = 33071;
constexpr int kOpordUndo = 33068;

// Mission
constexpr int kMissionOpen = 33084;
constexpr int kMissionOpenFriendly = 33089;
constexpr int kMissionOpenEnemy = 33091;
constexpr int kMissionOpenNeutral = 33090;
constexpr int kMissionEdit = 33088;
constexpr int kMissionEditFriendly = 33092;
constexpr int kMissionEditEnemy = 33094;
constexpr int kMissionEditNeutral = 33093;
constexpr int kMissionSave = 33085;
constexpr int kMissionSaveAs = 33087;
constexpr int kMissionSaveFriendly = 33095;
constexpr int kMissionSaveEnemy = 33097;
constexpr int kMissionSaveNeutral = 33096;
constexpr int kMissionSaveAsFriendly = 33098;
constexpr int kMissionSaveAsEnemy = 33100;
constexpr int kMissionSaveAsNeutral = 33099;
constexpr int kMissionBattlePlanNewEnemy = 33372;
constexpr int kMissionBattlePlanNewNeutral = 33373;
constexpr int kMissionBattlePlanOpenEnemy = 33374;
constexpr int kMissionBattlePlanOpenNeutral = 33375;
constexpr int kMissionBattlePlanCloseEnemy = 33376;
constexpr int kMissionBattlePlanCloseNeutral = 33377;
constexpr int kMissionBattlePlanDeleteEnemy = 33378;
constexpr int kMissionBattlePlanDeleteNeutral = 33379;

// Event
constexpr int kEventBox = 33101;
constexpr int kEventEllipse = 33102;

// Actions
constexpr int kActionsFireMission = 32833;
constexpr int kActionsFireOrder = 32825;
constexpr int kActionsFmLogFriendly = 32940;
constexpr int kActionsFmLogEnemy = 32941;
constexpr int kActionsFmLogNeutral = 32942;
constexpr int kActionsMount = 32874;
constexpr int kActionsDismount = 32875;
constexpr int kActionsDeployMines = 33344;

// Orders
constexpr int kOrdersStop = 33030;
constexpr int kOrdersSprint = 33031;
constexpr int kOrdersHoldFire = 33032;
constexpr int kOrdersDefilade = 33033;
constexpr int kOrdersSmoke = 33034;
constexpr int kOrdersRadiate = 33035;
constexpr int kOrdersCreep = 33036;

// SOP
constexpr int kSopFireControlMaxRange = 33037;
constexpr int kSopFireControlFieldOfFire = 33038;
constexpr int kSopFireControlFcCopy = 33039;
constexpr int kSopFireControlFcPaste = 33040;
constexpr int kSopFireControlFcDelete = 33041;
constexpr int kSopSuppress = 33279;
constexpr int kSopMarchSpeed = 33042;
constexpr int kSopHideOnContact = 33043;
constexpr int kSopEngageOnContact = 33044;
constexpr int kSopBypassObstacle = 33045;
constexpr int kSopDismountOnContact = 33046;
constexpr int kSopDoNotEmplace = 33213;

// Time
constexpr int kTimeClock = 32867;
constexpr int kTimeStart = 32868;
constexpr int kTimeStop = 32869;
constexpr int kTimeReset = 32873;
constexpr int kTimeSetIndex = 32905;
constexpr int kTimeCompression1 = 32870;
constexpr int kTimeCompression2 = 32871;
constexpr int kTimeCompression4 = 32872;
constexpr int kTimeCompression8 = 32865;
constexpr int kTimeAddTimeToUnits = 32973;
constexpr int kTimeSubtractTimeFromUnits = 32974;

// Help
constexpr int kAppAbout = 57664;
constexpr int kHelpOnlineHelp = 33384;

// File (wizard menu)
constexpr int kWizardFileNew = 33353;
constexpr int kWizardFileOpen = 33354;
constexpr int kImportObstacles = 33355;
constexpr int kImportHoles = 33363;
constexpr int kImportEnvironment = 33356;
constexpr int kImportMissionFriendly = 33360;
constexpr int kImportMissionEnemy = 33362;
constexpr int kImportMissionNeutral = 33361;
constexpr int kImportOrder = 33357;
constexpr int kImportManeuverGraphics = 33358;
constexpr int kImportEnemySittemp = 33359;

// The accelerator table's key for cancelling every tool and the selection.
constexpr int kEscape = 33370;

// Pick lists: entry n of the unit and hierarchy pick lists.
constexpr int kUnitPick1 = 32993;       // ... 33000
constexpr int kHierarchyPick1 = 33144;  // ... 33151
constexpr int kPickListSize = 8;

// Unit context menu (274).
constexpr int kUnitMenuEditUnit = 33001;
constexpr int kUnitMenuEditVehicle = 33002;
constexpr int kUnitMenuPathEdit = 33003;
constexpr int kUnitMenuLosFan = 33004;
constexpr int kUnitMenuStop = 33005;
constexpr int kUnitMenuSprint = 33006;
constexpr int kUnitMenuHoldFire = 33007;
constexpr int kUnitMenuDefilade = 33008;
constexpr int kUnitMenuMaxRange = 33009;
constexpr int kUnitMenuFieldOfFire = 33010;
constexpr int kUnitMenuFcCopy = 33011;
constexpr int kUnitMenuFcPaste = 33012;
constexpr int kUnitMenuFcDelete = 33013;
constexpr int kUnitMenuMarchSpeed = 33014;
constexpr int kUnitMenuHideOnContact = 33015;
constexpr int kUnitMenuMount = 33016;
constexpr int kUnitMenuEngageOnContact = 33017;
constexpr int kUnitMenuDismount = 33018;
constexpr int kUnitMenuFireMission = 33019;
constexpr int kUnitMenuDismountOnContact = 33020;
constexpr int kUnitMenuBypassObstacles = 33021;
constexpr int kUnitMenuRadiate = 33022;
constexpr int kUnitMenuSmoke = 33023;
constexpr int kUnitMenuCreep = 33027;  // listed, never appended
constexpr int kUnitMenuDoNotEmplace = 33215;
constexpr int kUnitMenuSuppress = 33280;
constexpr int kUnitMenuRejoin = 33339;
constexpr int kUnitMenuDetach = 33340;
constexpr int kUnitMenuDeployMines = 33345;

// Locked submenus: unit menu (274), tree menus (279, 280), map menus (281, 282).
constexpr int kUnitMenuLockedInvisible = 33392;
constexpr int kUnitMenuLockedNoMoveAtSetup = 33393;
constexpr int kUnitMenuLockedNoPlayerInput = 33394;
constexpr int kUnitMenuLockedFireMissionsOnly = 33395;
constexpr int kTreeMenuLockedInvisible = 33396;
constexpr int kTreeMenuLockedNoMoveAtSetup = 33397;
constexpr int kTreeMenuLockedNoPlayerInput = 33398;
constexpr int kTreeMenuLockedFireMissionsOnly = 33399;
constexpr int kMapMenuLockedInvisible = 33400;
constexpr int kMapMenuLockedNoPlayerInput = 33402;
constexpr int kMapMenuLockedFireMissionsOnly = 33403;
constexpr int kMapMenuLockedNoMoveAtSetup = 33404;

// Hierarchy tree menus (277 to 280).
constexpr int kTreeMenuAddElement = 33111;  // 277; also Unit > Hierarchy > Add
constexpr int kTreeMenuAddPlatoon = 33112;  // 277
constexpr int kTreeMenuAddCompany = 33113;  // 277
constexpr int kTreeMenuPasteBelow = 33114;  // 277
constexpr int kTreeMenuEdit = 33115;
constexpr int kTreeMenuDelete = 33116;
constexpr int kTreeMenuCut = 33117;
constexpr int kTreeMenuAddElementAtNode = 33121;  // 279, 280
constexpr int kTreeMenuAddPlatoonAtNode = 33120;  // 280
constexpr int kTreeMenuPaste = 33125;             // 279, 280
constexpr int kTreeMenuStop = 33126;
constexpr int kTreeMenuSprint = 33127;
constexpr int kTreeMenuHoldFire = 33128;
constexpr int kTreeMenuDefilade = 33129;
constexpr int kTreeMenuMarchSpeed = 33130;
constexpr int kTreeMenuHideOnContact = 33131;
constexpr int kTreeMenuBypassObstacles = 33132;
constexpr int kTreeMenuEngageOnContact = 33133;
constexpr int kTreeMenuDismountOnContact = 33134;
constexpr int kTreeMenuDoNotEmplace = 33212;
constexpr int kTreeMenuSuppress = 33281;
constexpr int kTreeMenuSmoke = 33343;
constexpr int kTreeMenuRadiate = 33406;
constexpr int kTreeMenuFormationNone = 33165;
constexpr int kTreeMenuFormation1 = 33167;  // ... + 19
constexpr int kTreeMenuMissionNone = 33227;
constexpr int kTreeMenuMission1 = 33229;  // ... + 19
constexpr int kTreeMenuTacSop1 = 33289;   // ... 33308
constexpr int kTreeMenuSbfDefense = 33284;
constexpr int kTreeMenuPositionArea = 33286;
constexpr int kTreeMenuRecallDetached = 33208;
constexpr int kTreeMenuDetach = 33341;
constexpr int kTreeMenuCreatePackage = 33364;

// Map menus of a platoon (281) or company (282).
constexpr int kMapMenuStop = 33135;
constexpr int kMapMenuSprint = 33136;
constexpr int kMapMenuHoldFire = 33137;
constexpr int kMapMenuDefilade = 33138;
constexpr int kMapMenuMarchSpeed = 33139;
constexpr int kMapMenuHideOnContact = 33140;
constexpr int kMapMenuBypassObstacles = 33141;
constexpr int kMapMenuEngageOnContact = 33142;
constexpr int kMapMenuDismountOnContact = 33143;
constexpr int kMapMenuDoNotEmplace = 33214;
constexpr int kMapMenuSuppress = 33282;
constexpr int kMapMenuSmoke = 33342;
constexpr int kMapMenuRadiate = 33405;
constexpr int kMapMenuFormationNone = 33166;
constexpr int kMapMenuFormation1 = 33187;  // ... + 19
constexpr int kMapMenuMissionNone = 33228;
constexpr int kMapMenuMission1 = 33249;  // ... + 19
constexpr int kMapMenuTacSop1 = 33309;   // ... + 19
constexpr int kMapMenuSbfDefense = 33287;
constexpr int kMapMenuPositionArea = 33288;
constexpr int kMapMenuPathEdit = 33207;
constexpr int kMapMenuRecallDetached = 33338;
constexpr int kMapMenuCreatePackage = 33365;
constexpr int kContextListSize = 20;

// Status-bar panes of the clock.
constexpr int kPaneIllumination = 59143;
constexpr int kPaneElapsedTime = 59144;
constexpr int kPaneGameTime = 59145;
constexpr int kPaneWeather = 59146;

}  // namespace bid

enum class BuilderMenuId { Full = 128, Wizard = 289, Vantage = 290 };

// One line of a menu bar, in order: a menu at `depth` (0 for the bar's own
// menus) holds the lines below it of greater depth. A command has its id; a
// submenu has a title and id 0; a separator has neither.
struct BuilderMenuEntry {
  int depth = 0;
  const char* text = nullptr;  // with its & mnemonic
  int id = 0;
};

// The bar of a menu id; null for an id that is no menu bar of the builder.
const std::vector<BuilderMenuEntry>* FindBuilderMenu(int menuId);
const std::vector<BuilderMenuEntry>& BuilderMenu(BuilderMenuId menu);

// Where a command stands in a bar, as "Map > Open..." without mnemonics;
// empty when the bar does not hold it.
std::string BuilderMenuPath(BuilderMenuId menu, int id);

// Accelerator table 128: the key in the portable form of key sequences
// ("Ctrl+N", "Del", "Esc") and its command.
struct BuilderAccelerator {
  const char* key = nullptr;
  int id = 0;
};
const std::vector<BuilderAccelerator>& BuilderAccelerators();

}  // namespace qor
