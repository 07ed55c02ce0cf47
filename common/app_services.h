#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/date_time.h"
#include "common/folders.h"
#include "common/milli_clock.h"
#include "common/protected_names.h"
#include "common/random.h"
#include "common/scenario_clock.h"
#include "common/settings.h"
#include "common/sound_output.h"

class CObject;
class CScreen;
class CSpotReport;

// Components of the active document; the model defines them.
class CQorGameMap;
class CQorDatabase;
class CQorUnits;
class CHierarchyPlatoon;
class CQorDoc;
class CUOrdAIOrder;
class CHierarchyArray;
class CVehicleCapability;

namespace qor {

class DialogController;
class DialogMembers;
class UnitsComponent;
class DocumentServices;
class HolesComponent;
class FireMissionLink;

// A modeless window listing lines that the model fills (the Spot Report Log).
// Destroying it closes the window.
class LineListWindow {
 public:
  virtual ~LineListWindow() = default;
  virtual void SetLines(const std::vector<std::string>& lines) = 0;
  // False once the user closed it.
  virtual bool IsOpen() const = 0;
};

// The Unit Hierarchy window of a side's hierarchy, which owns it and opens
// or closes it as its tree is shown or hidden.
class HierarchyTreeWindow {
 public:
  virtual ~HierarchyTreeWindow() = default;
  // Builds the pictures and the items afresh and shows the window.
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
};

// The Please Wait window of a long operation: what is being done, how far it
// got (0..100) and its Cancel button. Destroying it closes the window.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual void SetReason(const std::string& reason) = 0;
  virtual void SetProgress(int percent) = 0;
  // True once the user pressed Cancel (or Escape, or closed it).
  virtual bool IsCancelRequested() const = 0;
};

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Error, Warning, Question, Information };
enum class MsgResult { Ok, Cancel, Yes, No };

struct FileDialogRequest {
  bool open = true;         // open or save
  std::string defaultExt;   // "wep"
  std::string initialName;  // "*.wep"
  std::string filter;       // shown filter text, may be empty
  std::string title;        // may be empty
};

// A properties dialog the model fills and reads back: its caption names it,
// each field carries its value in as text and, on OK, the value the user
// confirmed. The program lays out each dialog's controls by field name.
struct PropertyField {
  std::string name;      // the control's label, e.g. "Direction (mils)"
  std::string value;     // in and out
  bool enabled = true;   // false: shown, not editable
  bool integer = false;  // a whole number within minimum..maximum
  int minimum = 0;
  int maximum = 0;
};

struct PropertyDialogRequest {
  std::string caption;  // "Hole Properties"
  std::vector<PropertyField> fields;

  // The field of that name, or null.
  PropertyField* Field(const std::string& name) {
    for (PropertyField& f : fields) {
      if (f.name == name) return &f;
    }
    return nullptr;
  }
  // The whole number an integer field holds, kept to its range; text that
  // is not a whole number reads as `fallback`. `fallback` when there is no
  // such field.
  int IntegerValue(const std::string& name, int fallback) const;
};

// The last fire order the player gave; the fire dialogs start from it.
struct FireOrderSettings {
  int roundType = 1;
  CTimeSpan timeOnTarget;
  int volleys = 1;
  int sheaf = 0;
  int attitude = 1600;  // mils
  int length = 1000;    // metres
  int orderCode = 0;
  int methodOfControl = 0;
  std::string label = "AA0000";
};

// What the obstacle dialog remembers from the last time it was confirmed.
struct ObstacleDialogMemory {
  int attitude = 1600;
  int days = 0;
  int hours = 4;
  int minutes = 0;
  int seconds = 0;
};

// A window that shows one local document under a title (the Operations
// Order window). The object exists before its window: the first Show opens
// the window, later ones bring the open window back to the document.
class DocumentViewer {
 public:
  virtual ~DocumentViewer() = default;
  virtual void Show(const std::string& title, const std::string& path) = 0;
  // Whether its window is open, and closing it.
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
};

// State the model reads from and writes to the running program.
struct AppState {
  bool builder = false;              // which program runs
  bool multiplayerSession = false;   // a session is running
  int openWindowCount = 0;           // modeless windows open
  int openDialogCount = 0;           // game dialogs open
  bool paletteSwap = false;          // scenario opened from the player's units
  bool enemyEquipped = false;        // side swap of unit symbols
  bool playerCommandsEnemy = false;  // in a session, this player commands the enemy side
  int setupSide = 0;                 // 1: the multiplayer set-up prepares the enemy forces
  bool labelEditing = false;
  int graphicsSide = 0;      // 1 swaps the manoeuvre and situation colours of overlay graphics
  int skill[3] = {1, 1, 1};  // skill setting of each side: 0 green, 1 veteran, 2 elite
  float personnelDismountRadius = 30.0f;
  float vehicleDismountRadius = 30.0f;
  float mountRadius = 60.0f;
  ObstacleDialogMemory obstacleDialog;
  FireOrderSettings fireOrder;
  bool startPass = false;
  int startPassCounter = 0;
  bool hideAIHelpMap = false;           // the builder keeps the AI help map off its map
  int missionDirection[3] = {0, 0, 0};  // mils, compass sense, of each side's mission
  float rangeRingRadius = 60.0f;        // map units, the units' default range ring
  std::string gameYear;                 // the scenario's year text in date-time groups; empty: the real year
  int firstPasses = 0;                  // the real-time loop's first-passes flag
  int firstPassCounter = 0;
  bool displayReady = false;  // the display exists
  // This player's part in a multiplayer game, set by the session.
  bool sessionServer = false;                   // hosts the session
  bool multiplayerSetup = false;                // the multiplayer set-up mode
  bool enemyTeam = false;                       // on the session's enemy team
  std::string screenName;                       // this player's name in the session
  std::vector<std::string> sessionPlayerNames;  // the session's players, by number
  // End of a mission in a multiplayer session, set by the session: the
  // opponent or this player's team surrendered, and the mission's result.
  bool opponentSurrendered = false;
  bool teamSurrendered = false;
  bool sessionMissionWon = false;
  // The builder's mode (full mode when neither is set) and the battle plans
  // open in it: while a side's plan is open, that side's files belong to
  // the plan and the scenario's stored names stay as they were.
  bool builderWizardMode = false;
  bool builderVantageMode = false;
  bool enemyPlanOpen = false;
  bool neutralPlanOpen = false;
  // The builder's last event box and event ellipse, chosen with the map
  // view's Event tools, which the region conditions and data take over.
  struct EventRegion {
    bool present = false;
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  EventRegion eventBox;
  EventRegion eventEllipse;
  // The path the active builder view copied (a CNodeArray the view owns);
  // null while it holds none.
  const CObject* copiedPath = nullptr;
};

// Everything the model needs of the application, the operating system and
// the user. The game and the builder implement it with Qt; tests with a
// scripted fake. Windows the model asks for may not exist: every call that
// would show one may do nothing.
class AppServices {
 public:
  AppServices();
  virtual ~AppServices();

  // --- questions and messages ------------------------------------------
  virtual MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                               MsgIcon icon) = 0;
  // A file dialog; false when cancelled. `path` receives the full path chosen.
  virtual bool FileDialog(const FileDialogRequest& request, std::string& path) = 0;
  // A modal dialog the caller made and preset (common/dialogs): shown, and
  // true when it ended with OK, its members then holding the answers. A
  // program without the dialog's window cancels it unseen (false).
  virtual bool RunDialog(DialogController& dialog) { return false; }
  // The text question through the New Name dialog: `prompt` above the edit,
  // `caption` on the window, starting from `value`; false when cancelled
  // (value kept).
  virtual bool AskText(const std::string& prompt, const std::string& caption, std::string& value);
  // The list chooser with `prompt` over the items, `initial` preset (-1 for
  // none); the index chosen in the items' order, -1 when cancelled.
  virtual int Choose(const std::string& prompt, const std::vector<std::string>& items, int initial);
  // The system colour chooser starting on `colour` (red + green x 256 +
  // blue x 65536); false when cancelled (colour kept).
  virtual bool ChooseColor(uint32_t& colour) { return false; }
  // In the Vantage Suite mode, a name of a save-side kind that "protect.txt"
  // reserves is refused with its message (true); false otherwise and in
  // every program that protects nothing.
  virtual bool IsProtectedSaveName(ProtectKind kind, const std::string& name) { return false; }
  // A properties dialog; false on Cancel, else true with the fields' values
  // as the user confirmed them.
  virtual bool PropertyDialog(PropertyDialogRequest& request) = 0;
  // The builder's editor of a vehicle capability's kind: runs the kind's
  // dialog on the capability and writes the fields back on OK (true). The
  // game has none, and a kind whose editor the builder lacks answers false.
  virtual bool EditVehicleCapability(CVehicleCapability& capability,
                                     const std::vector<std::string>* weaponNames, CQorDatabase* db) {
    return false;
  }
  // Whether the program has the editor of the kind of that type bit.
  virtual bool HasVehicleCapabilityEditor(int typeBit) { return false; }
  // The dialog of the members' template, preset from them; true on OK with
  // the members holding what the user confirmed. A program without that
  // dialog cancels it unseen.
  virtual bool RunMembersDialog(DialogMembers& members) { return false; }

  // --- windows the model opens ------------------------------------------
  // The read-only text window (reports of undefined entries).
  virtual void ShowTextWindow(const std::string& text) {}
  // The modeless notice at a map point; x = y = -99.0 for its default place.
  virtual void ShowMessageAtMapPoint(const std::string& title, const std::string& body, float x, float y) {}
  virtual void RefreshActiveView() {}
  // The Spot Report Log window; `choose` is called with the line the user
  // picks. Null when the program has no such window.
  virtual std::unique_ptr<LineListWindow> CreateSpotReportLog(
      std::function<void(const std::string&)> choose) {
    return nullptr;
  }
  // The Fire Mission Log window, not yet filled; null when the program has
  // none (the log then never opens).
  virtual std::unique_ptr<LineListWindow> CreateFireMissionLog() { return nullptr; }
  // The map view shows where a spot report happened.
  virtual void ShowSpotReport(const CSpotReport& report) {}
  // Stores the active view's display settings at its current zoom level;
  // nothing to store while no view is open.
  virtual void StoreViewSettings() {}
  // The Operations Order window object, its window not yet open; null when
  // the program has none (the order is then not shown).
  virtual std::unique_ptr<DocumentViewer> CreateOrderViewer() { return nullptr; }

  // --- the scenario clock -----------------------------------------------
  CScenarioClock& GetScenarioClock() { return m_clock; }
  CTime GetGameTime() const { return m_clock.GetGameTime(); }
  CTimeSpan GetElapsedGameTime() const { return m_clock.GetElapsed(); }
  bool IsClockRunning() const { return m_clock.IsRunning(); }
  bool IsClockDisplayOn() const { return m_clock.Window().shown; }
  // Elapsed time 0 and the clock stopped.
  bool IsDeploymentPhase() const {
    return !m_clock.IsRunning() && m_clock.GetElapsed().GetTotalSeconds() == 0;
  }
  void SetClockPhaseText(const std::string& text) { m_clock.Window().dayPhaseText = text; }
  const std::string& GetClockPhaseText() const { return m_clock.Window().dayPhaseText; }
  void StartScenarioClock() { m_clock.Start(); }
  void StopScenarioClock() { m_clock.Stop(); }
  // Turns the clock display on; false when it was on already.
  bool ShowClockWindow();
  // Turns the clock display off; true when it was on.
  bool HideClockWindow();
  // The clock's tick for a reader that keeps its own last tick and carried
  // milliseconds: the elapsed game time, the game milliseconds since its
  // last read (0 when none passed) and the whole game seconds these and its
  // carry make. Milliseconds from before the clock last started, or while
  // it stands still, do not count.
  void ReadClock(CTimeSpan* elapsed, uint32_t* scaledMs, uint32_t* carry, uint32_t* lastTick, int* seconds);
  // The weather the clock shows: the active scenario's weather name.
  virtual std::string GetActiveWeatherName() { return std::string(); }

  // --- settings -----------------------------------------------------------
  // Reads "setup.txt" of the base folder over the settings; always true.
  bool ReadSetupFile();

  // --- game values --------------------------------------------------------
  // The dismount, vehicle dismount and mount radii back to 30, 30 and 60
  // map units, then each of the rule's three values that is not -99.0;
  // null: the defaults alone.
  void ApplyDismountRadiusRule(const float* ruleValues);
  // "green" (0), "elite" (2) or "veteran" for the side's skill level (side
  // 0 friendly, 1 enemy, any other the third side).
  std::string GetSkillLevelName(int side) const;
  // This player commands the enemy side: in set-up mode preparing the enemy
  // forces, or in a session as the enemy side's player.
  bool IsPlayingEnemy() const;
  // This player is the server of a running multiplayer session.
  bool IsSessionServer() const { return m_state.multiplayerSession && m_state.sessionServer; }
  // The side's colour code (-99 without a rule) and entry values (false
  // without a rule) of the scenario's force colour rule.
  virtual int GetForceColorCode(int side) { return -99; }
  virtual bool GetForceColorEntry(int side, int* out) { return false; }
  // The background colour of tool tips (a COLORREF, 0x00BBGGRR).
  uint32_t GetTipBackgroundColour() const { return m_tipBackground; }
  void SetTipBackgroundColour(uint32_t colour) { m_tipBackground = colour; }

  // --- the rest of the platform -----------------------------------------
  // Opens a local page inside the base folder or an http(s) address.
  virtual bool OpenAddress(const std::string& address) { return false; }
  // Lets one queued event through during long loops. True when something
  // ran that may have changed the game (an event handled, idle work done);
  // false when nothing did, so a loop may keep what it worked out.
  virtual bool PumpOneEvent() { return false; }
  // The Please Wait window shown with `reason`; null when the program has
  // none (the operation then runs to its end). Long loops drive it through
  // qor::ProgressSlice.
  virtual std::unique_ptr<ProgressWindow> CreateProgressWindow(const std::string& reason) { return nullptr; }

  // --- equipment reference pages (equipment database) ---------------------
  // Whether the Vehicle Specs viewer exists; the builder has none.
  virtual bool HasSpecsViewer() { return false; }
  // Shows a page of the save folder in the Vehicle Specs viewer.
  virtual void ShowSpecsPage(const std::string& page) {}

  // --- sounds and pieces (equipment) -------------------------------------
  // Where sounds play: a silent output unless the program sets another.
  virtual SoundOutput& GetSoundOutput() { return *m_soundOutput; }
  void SetSoundOutput(std::unique_ptr<SoundOutput> output) { m_soundOutput = std::move(output); }
  // The application's one sound manager (a CSoundManager) and its piece array
  // of interface and marker pictures (a CPieceArray). Held as their base
  // because the model defines them; the model's accessors hand them out typed.
  // A program drops them before the sound system and the display go away.
  std::unique_ptr<CObject>& SoundManagerSlot() { return m_soundManager; }
  std::unique_ptr<CObject>& MarkerPiecesSlot() { return m_markerPieces; }
  // The application's spot report log (a CSpotReportArray), replaced by an
  // empty one whenever the document is cleared.
  std::unique_ptr<CObject>& SpotReportLogSlot() { return m_spotReportLog; }
  // The display pictures of pieces load on; the program owns it. Null
  // before it exists (and in tests that draw nothing).
  CScreen* GetScreen() const { return m_screen; }
  void SetScreen(CScreen* screen) { m_screen = screen; }

  // --- drawing layer ------------------------------------------------------
  // A failure the display cannot go on after: the program ends when its
  // event loop next runs.
  virtual void PostQuit() {}

  // --- the active document ----------------------------------------------
  virtual CQorDoc* GetDocument() { return nullptr; }
  virtual CQorGameMap* GetGameMap() { return nullptr; }
  virtual CQorDatabase* GetDatabase() { return nullptr; }
  virtual CQorUnits* GetUnits() { return nullptr; }
  // The interfaces the model reaches the open document's components by;
  // null while no scenario is open.
  virtual UnitsComponent* GetUnitsComponent() { return nullptr; }
  virtual DocumentServices* GetDocumentServices() { return nullptr; }
  virtual HolesComponent* GetHolesComponent() { return nullptr; }
  // Sends a state-synchronisation payload of the message type to the other
  // players; called only in a multiplayer game. Nothing is sent until the
  // session's transport exists.
  virtual void SendSyncPayload(int type, const std::vector<uint8_t>& payload) {}
  // The same to one player of the session, by name (objects passed to him);
  // true when the payload went out to the session.
  virtual bool SendSyncPayloadTo(int type, const std::vector<uint8_t>& payload, const std::string& player) {
    return false;
  }
  // The direction of the side's mission in radians within (-pi, pi]; -99.0
  // for a side other than 0, 1 and 2.
  double GetMissionHeading(int side) const;
  // The multiplayer session's fire-mission messages; null outside a
  // session and until the session layer exists.
  virtual FireMissionLink* GetFireMissionLink() { return nullptr; }
  // The piece name of the side's symbol of a kind (1 vehicle, 2 platoon, 4
  // company) by the scenario's force colour rule; empty without the rule.
  virtual std::string GetForceSymbolName(int side, int kind) = 0;
  // The side's echelon setting of the scenario's force colour rule (1
  // shifts echelon words up); -99 while no rule gives one, which is all
  // there is until the scenario's rules are read.
  virtual int GetForceEchelonSetting(int side) { return -99; }
  // The map view drops its path-node selection of that platoon, whose path
  // changed; nothing to drop while no view shows one.
  virtual void OnPlatoonPathChanged(const CHierarchyPlatoon* platoon) {}

  // --- map input of AI order data ------------------------------------------
  // What the map-input tool holds while the player marks a datum: the
  // rectangle, line or point drawn (x1, y1 alone for a point), the
  // direction (radians), the node picked and whether a starting graphic
  // was supplied.
  struct MapInputState {
    float x1 = -99.0f, y1 = -99.0f, x2 = -99.0f, y2 = -99.0f;
    float direction = -99.0f;
    std::string selectedName;
    bool seeded[2] = {false, false};
  };
  // Opens the instruction box with the prompt at the node and starts the
  // tool with a graphic kind (1 ellipse, 2 position with facing, 4 point,
  // 8 line, 16 circle, 32 named node) and two sizes; the tool's points are
  // cleared. False for a negative kind or when no view takes the input,
  // which is all there is until the map view exists.
  virtual bool BeginMapInput(const std::string& dataName, const std::string& prompt, int kind, float size,
                             float second, float pendingA, float pendingB) {
    return false;
  }
  // While the application is in map-input state the map views hand it their
  // left-button events (kind 1 press, 2 move, 4 release) at a map point.
  virtual bool IsInMapInputState() const { return false; }
  virtual void HandleMapInputMouse(int kind, float x, float y) {}
  // Enables the instruction box's OK while map input is active.
  virtual void EnableMapInputOK(bool enable) {}
  // Leaves the map-input state and closes the instruction box.
  virtual void EndMapInput() { m_mapInput = MapInputState{}; }
  // The document goes on with the map input of the datum after this one.
  virtual void FinishDataInput(const std::string& dataName) {}
  // Draws an input graphic of a kind on the back buffer; nothing while no
  // display exists.
  virtual void DrawMapInputGraphic(float x1, float y1, float x2, float y2, int kind, float size,
                                   float direction, const std::string& text) {}
  MapInputState& MapInput() { return m_mapInput; }

  // --- the AI order data sheet and map notices (document services) --------
  // Opens the order's data sheet for the node at view pixels (x, y), modeless;
  // its OK is AssignAIOrder, its Cancel EndMapInput. False when no sheet
  // opened: the order has no page to show, or the program has no such
  // window (the caller then gives the order at once).
  virtual bool ShowAIOrderSheet(CUOrdAIOrder* order, CHierarchyPlatoon* node, int x, int y, bool saveMode) {
    return false;
  }
  // The sheet's OK: the open document gives the order to the node, started
  // or kept for later. False while no document takes it.
  virtual bool AssignAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node, bool start) { return false; }
  // The document's notice window at view pixels (x, y), modeless: mode 0
  // with its Cancel button hidden, mode 1 (the map-input prompt) with its OK
  // button disabled. False when no window opened.
  virtual bool ShowMapNotice(const std::string& text, const std::string& caption, int x, int y, int mode) {
    return false;
  }

  // --- mission results ----------------------------------------------------
  // The modal Mission Results window showing that page of the save folder;
  // returns once it closes. Nothing while the program has no such window.
  virtual void ShowMissionResultsWindow(const std::filesystem::path& page) {}

  // --- the force's windows (hierarchy tree) --------------------------------
  // The Unit Hierarchy window of a side's hierarchy, not yet open; the
  // hierarchy owns it. Null when the program has no such window: the tree
  // then stays a model only.
  virtual std::unique_ptr<HierarchyTreeWindow> CreateHierarchyTreeWindow(CHierarchyArray* hierarchy) {
    return nullptr;
  }
  // The map view makes the group (a CTaskOrgArray, which passes to it) of
  // the node (null for a single element) its selection, centred on it with
  // `centre`. Answers the view's tool-mode bit, 0 when no tool mode is on or
  // no view takes the selection.
  virtual int SelectTaskOrgInView(CHierarchyPlatoon* node, std::unique_ptr<CObject> group, bool centre) {
    return 0;
  }
  // The document applies the view's order of that tool-mode bit to the group
  // (a CTaskOrgArray, which the caller keeps) with the view's current
  // echelon values and no map point. 1 when anything changed; 0 without a
  // view.
  virtual int ApplyOrderToGroup(int order, CObject* group) { return 0; }
  // A command of a model window's context menu goes to the main window's
  // command handling, after the menu has closed. Nothing without a main window.
  virtual void PostMenuCommand(int commandId) {}
  // A key pressed in a model window goes to the map view's key handling
  // (Qt key code and modifiers). Nothing without a view.
  virtual void ForwardKeyToView(int key, int modifiers) {}

  // --- owned services ---------------------------------------------------
  Folders& GetFolders() { return m_folders; }
  Settings& GetSettings() { return m_settings; }
  Random& GetRandom() { return m_random; }
  const MilliClock& GetMilliClock() const { return *m_milliClock; }
  void SetMilliClock(std::unique_ptr<MilliClock> clock) { m_milliClock = std::move(clock); }
  AppState& State() { return m_state; }
  bool IsBuilder() const { return m_state.builder; }

 protected:
  Folders m_folders;
  Settings m_settings;
  Random m_random;
  std::unique_ptr<MilliClock> m_milliClock;
  AppState m_state;
  MapInputState m_mapInput;

  CScenarioClock m_clock;
  uint32_t m_tipBackground = 0x00E1FFFFu;  // RGB (255, 255, 225)

 private:
  std::unique_ptr<SoundOutput> m_soundOutput;
  std::unique_ptr<CObject> m_soundManager;
  std::unique_ptr<CObject> m_markerPieces;
  std::unique_ptr<CObject> m_spotReportLog;
  CScreen* m_screen = nullptr;
};

// The running program's services. Set once by the program (or a test) before
// any model code runs.
AppServices& App();
bool HasApp();
void SetApp(AppServices* services);

// Shows a message box through the application; OK only.
MsgResult AfxMessageBox(const std::string& text, const std::string& caption = "",
                        MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);

}  // namespace qor
