#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "common/dialogs/dialog_controller.h"

namespace qor::testing {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

// Application services for tests: message boxes and dialogs are answered from
// a script, and everything asked is recorded so a test can check it.
class FakeApp : public AppServices {
 public:
  struct Message {
    std::string text;
    std::string caption;
    MsgButtons buttons;
    MsgIcon icon;
  };
  struct Notice {
    std::string title;
    std::string body;
    float x;
    float y;
  };

  // Installs itself as the program's services; the previous ones come back
  // when it is destroyed.
  FakeApp();
  ~FakeApp() override;

  // Answers for the next message boxes, in order. Unscripted boxes answer
  // OK, Yes (for Yes/No boxes) or Yes (for Yes/No/Cancel).
  void AnswerMessages(std::initializer_list<MsgResult> answers);
  // Answers for the next file dialogs: a path, or nullopt to cancel.
  // Unscripted dialogs are cancelled.
  void AnswerFileDialogs(std::initializer_list<std::optional<std::string>> answers);
  void AnswerText(std::initializer_list<std::optional<std::string>> answers);
  void AnswerChoices(std::initializer_list<int> answers);
  // Answers for the next properties dialogs: the values the user types, by
  // field name (fields not named keep their values), or nullopt to cancel.
  // Unscripted dialogs are cancelled.
  using PropertyAnswer = std::optional<std::map<std::string, std::string>>;
  void AnswerPropertyDialogs(std::initializer_list<PropertyAnswer> answers);
  // Answers for the next dialogs run through RunDialog, in order: each is
  // handed the opened controller and acts as the user would, setting its
  // controls (SetControlText) or members and pressing its buttons
  // (PressOK, PressButton, PressCancel). A dialog the answer leaves open,
  // or one without an answer, is cancelled.
  using DialogAnswer = std::function<void(DialogController&)>;
  void AnswerDialogs(std::initializer_list<DialogAnswer> answers);
  // Answers for the next colour choosers: a colour, or nullopt to cancel.
  void AnswerColors(std::initializer_list<std::optional<uint32_t>> answers);

  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override;
  bool FileDialog(const FileDialogRequest& request, std::string& path) override;
  bool AskText(const std::string& prompt, const std::string& caption, std::string& value) override;
  int Choose(const std::string& caption, const std::vector<std::string>& items, int initial) override;
  void StoreViewSettings() override { ++viewSettingsStored; }
  bool PropertyDialog(PropertyDialogRequest& request) override;
  bool RunDialog(DialogController& dialog) override;
  bool ChooseColor(uint32_t& colour) override;
  // Progress windows: each records what it was told; `cancelProgressAt`,
  // when not negative, makes a window report Cancel once it was shown that
  // percentage or more.
  struct FakeProgress : ProgressWindow {
    void SetReason(const std::string& r) override { reasons.push_back(r); }
    void SetProgress(int p) override { shown.push_back(p); }
    bool IsCancelRequested() const override {
      return cancelAt >= 0 && !shown.empty() && shown.back() >= cancelAt;
    }
    std::vector<std::string> reasons;
    std::vector<int> shown;
    int cancelAt = -1;
  };
  std::unique_ptr<ProgressWindow> CreateProgressWindow(const std::string& reason) override;
  void ShowTextWindow(const std::string& text) override { textWindows.push_back(text); }
  void ShowMessageAtMapPoint(const std::string& title, const std::string& body, float x, float y) override {
    notices.push_back({title, body, x, y});
  }
  // A Spot Report Log window whose lines the test reads and whose lines the
  // test picks.
  struct FakeLineList : LineListWindow {
    void SetLines(const std::vector<std::string>& l) override { lines = l; }
    bool IsOpen() const override { return open; }
    std::vector<std::string> lines;
    bool open = true;
    std::function<void(const std::string&)> choose;
  };
  std::unique_ptr<LineListWindow> CreateSpotReportLog(
      std::function<void(const std::string&)> choose) override {
    if (!spotReportLogAvailable) return nullptr;
    auto window = std::make_unique<FakeLineList>();
    window->choose = std::move(choose);
    spotReportLog = window.get();
    return window;
  }
  // The Fire Mission Log: a line list the test reads and closes.
  std::unique_ptr<LineListWindow> CreateFireMissionLog() override {
    auto window = std::make_unique<FakeLineList>();
    fireMissionLog = window.get();
    ++fireMissionLogsMade;
    return window;
  }
  void ShowSpotReport(const CSpotReport& report) override { spotReportsShown.push_back(&report); }
  void PostQuit() override { ++quitRequests; }
  bool OpenAddress(const std::string& address) override {
    addressesOpened.push_back(address);
    return true;
  }
  // Operations Order windows: each object records into orderViewers.
  struct OrderViewerRecord {
    bool open = false;
    int windowsOpened = 0;
    std::vector<std::pair<std::string, std::string>> shown;  // title, path
  };
  std::unique_ptr<DocumentViewer> CreateOrderViewer() override;
  bool HasSpecsViewer() override { return specsViewer; }
  void ShowSpecsPage(const std::string& page) override { specsPagesShown.push_back(page); }
  UnitsComponent* GetUnitsComponent() override { return unitsComponent; }
  DocumentServices* GetDocumentServices() override { return documentServices; }
  HolesComponent* GetHolesComponent() override { return holesComponent; }
  CQorDatabase* GetDatabase() override { return database; }
  CQorGameMap* GetGameMap() override { return gameMap; }
  void SendSyncPayload(int type, const std::vector<uint8_t>& payload) override {
    syncSent.push_back({type, payload});
  }
  bool SendSyncPayloadTo(int type, const std::vector<uint8_t>& payload, const std::string& player) override {
    syncSentTo.push_back({type, payload, player});
    return sendSucceeds;
  }
  // Counts the event; `onPump`, when set, is what the event does and tells
  // whether anything ran.
  bool PumpOneEvent() override {
    ++pumpedEvents;
    return onPump ? onPump() : true;
  }
  FireMissionLink* GetFireMissionLink() override { return fireMissionLink; }
  std::string GetForceSymbolName(int side, int kind) override {
    if (side < 0 || side > 2) return std::string();
    return kind == 1 ? forceVehicleSymbol[side] : forceSymbolName[side];
  }
  int GetForceEchelonSetting(int side) override { return side >= 0 && side < 3 ? echelonSetting[side] : -99; }
  // Map input: each start recorded; the tool starts unless refused, its
  // points cleared as the real tool clears them.
  struct MapInputStart {
    std::string dataName;
    std::string prompt;
    int kind;
    float size;
    float second;
  };
  struct MapInputGraphic {
    float x1, y1, x2, y2;
    int kind;
    float size;
    float direction;
    std::string text;
  };
  bool BeginMapInput(const std::string& dataName, const std::string& prompt, int kind, float size,
                     float second, float, float) override {
    mapInputStarts.push_back({dataName, prompt, kind, size, second});
    if (!mapInputAccepted || kind < 0) return false;
    MapInput() = MapInputState{};
    mapInputOK = false;
    return true;
  }
  void EnableMapInputOK(bool enable) override { mapInputOK = enable; }
  bool IsInMapInputState() const override { return mapInputState; }
  void HandleMapInputMouse(int kind, float x, float y) override { mapInputMice.push_back({kind, x, y}); }
  void EndMapInput() override {
    AppServices::EndMapInput();
    ++mapInputsEnded;
  }
  void FinishDataInput(const std::string& dataName) override { finishedInputs.push_back(dataName); }
  void DrawMapInputGraphic(float x1, float y1, float x2, float y2, int kind, float size, float direction,
                           const std::string& text) override {
    mapInputGraphics.push_back({x1, y1, x2, y2, kind, size, direction, text});
  }
  // The AI order data sheet: each opening recorded; it opens while
  // `aiOrderSheetOpens`. The sheet's OK goes to `onAssignAIOrder`.
  struct AIOrderSheet {
    CUOrdAIOrder* order;
    CHierarchyPlatoon* node;
    int x, y;
    bool saveMode;
  };
  bool ShowAIOrderSheet(CUOrdAIOrder* order, CHierarchyPlatoon* node, int x, int y, bool saveMode) override {
    aiOrderSheets.push_back({order, node, x, y, saveMode});
    return aiOrderSheetOpens;
  }
  bool AssignAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node, bool start) override {
    aiOrdersAssigned.push_back({order, node, start});
    return onAssignAIOrder ? onAssignAIOrder(order, node, start) : false;
  }
  // Map notices as the document opens them.
  struct MapNotice {
    std::string text;
    std::string caption;
    int x, y;
    int mode;
  };
  bool ShowMapNotice(const std::string& text, const std::string& caption, int x, int y, int mode) override {
    mapNotices.push_back({text, caption, x, y, mode});
    return true;
  }

  // The scenario clock, set by the test. The fake's clock display starts on.
  void SetBaseTime(CTime t) { m_clock.SetBaseTime(t); }
  void SetElapsed(CTimeSpan s) { m_clock.SetElapsed(s); }
  void SetClockRunning(bool on) {
    if (on && !m_clock.IsRunning()) m_clock.Start();
    if (!on) m_clock.Stop();
  }
  void SetClockDisplayOn(bool on) { on ? ShowClockWindow() : HideClockWindow(); }

  // Folders rooted at a fresh temporary base with a "Data" and "Savegame".
  const std::filesystem::path& UseTempBase();

  std::vector<Message> messages;
  std::vector<FileDialogRequest> fileDialogs;
  std::vector<std::string> textWindows;
  std::vector<Notice> notices;
  std::vector<std::string> addressesOpened;
  std::vector<PropertyDialogRequest> propertyDialogs;  // as each was filled
  std::vector<std::vector<std::string>> choiceItems;   // what each chooser offered
  std::vector<std::string> dialogsRun;                 // the caption of each, as it opened
  bool progressWindowAvailable = true;
  int cancelProgressAt = -1;
  FakeProgress* progressWindow = nullptr;  // the last one made; owned by its operation
  int progressWindowsMade = 0;
  int quitRequests = 0;
  bool spotReportLogAvailable = true;
  FakeLineList* spotReportLog = nullptr;   // the last one made; owned by the model
  FakeLineList* fireMissionLog = nullptr;  // the last one made; owned by the model
  int fireMissionLogsMade = 0;
  std::vector<const CSpotReport*> spotReportsShown;
  int viewSettingsStored = 0;
  bool specsViewer = true;
  std::vector<std::string> specsPagesShown;
  std::vector<std::shared_ptr<OrderViewerRecord>> orderViewers;
  // Scripted components a test installs; not owned.
  UnitsComponent* unitsComponent = nullptr;
  DocumentServices* documentServices = nullptr;
  CQorGameMap* gameMap = nullptr;
  HolesComponent* holesComponent = nullptr;
  CQorDatabase* database = nullptr;  // the open document's
  // The state-synchronisation payloads sent, with their message types.
  std::vector<std::pair<int, std::vector<uint8_t>>> syncSent;
  // Those sent to one player.
  struct AddressedPayload {
    int type;
    std::vector<uint8_t> payload;
    std::string player;
  };
  std::vector<AddressedPayload> syncSentTo;
  // Whether a payload to one player counts as sent (a link that failed).
  bool sendSucceeds = true;
  int pumpedEvents = 0;
  std::function<bool()> onPump;
  FireMissionLink* fireMissionLink = nullptr;
  // The vehicle symbol of each side's force colour rule; empty: no rule.
  std::string forceVehicleSymbol[3];
  // The platoon and company symbols and the echelon setting of each side's
  // force colour rule.
  std::string forceSymbolName[3];
  int echelonSetting[3] = {-99, -99, -99};
  // Map input of AI order data.
  bool mapInputAccepted = true;
  bool mapInputOK = false;
  // The map-input state the views see, and the events they handed over.
  bool mapInputState = false;
  struct MapInputMouse {
    int kind;
    float x, y;
  };
  std::vector<MapInputMouse> mapInputMice;
  int mapInputsEnded = 0;
  std::vector<MapInputStart> mapInputStarts;
  std::vector<MapInputGraphic> mapInputGraphics;
  std::vector<std::string> finishedInputs;
  // The AI order data sheet and map notices.
  bool aiOrderSheetOpens = true;
  std::vector<AIOrderSheet> aiOrderSheets;
  struct AssignedAIOrder {
    CUOrdAIOrder* order;
    CHierarchyPlatoon* node;
    bool start;
  };
  std::vector<AssignedAIOrder> aiOrdersAssigned;
  std::function<bool(CUOrdAIOrder*, CHierarchyPlatoon*, bool)> onAssignAIOrder;
  std::vector<MapNotice> mapNotices;

  // Hierarchy tree windows as their hierarchies open and close them: each
  // window made through the factory records its calls here.
  struct TreeWindowCall {
    const CHierarchyArray* hierarchy;
    bool open;
  };
  std::unique_ptr<HierarchyTreeWindow> CreateHierarchyTreeWindow(CHierarchyArray* hierarchy) override {
    class RecordingWindow : public HierarchyTreeWindow {
     public:
      RecordingWindow(FakeApp* app, const CHierarchyArray* hierarchy) : m_app(app), m_hierarchy(hierarchy) {}
      void Open() override {
        m_open = true;
        m_app->treeWindowCalls.push_back({m_hierarchy, true});
      }
      void Close() override {
        m_open = false;
        m_app->treeWindowCalls.push_back({m_hierarchy, false});
      }
      bool IsOpen() const override { return m_open; }

     private:
      FakeApp* m_app;
      const CHierarchyArray* m_hierarchy;
      bool m_open = false;
    };
    return std::make_unique<RecordingWindow>(this, hierarchy);
  }
  std::vector<TreeWindowCall> treeWindowCalls;

  // Mission Results windows: the page shown (its path and its text as it
  // was while the window was open).
  void ShowMissionResultsWindow(const std::filesystem::path& page) override {
    const auto bytes = ReadBytes(page);
    resultsPages.push_back({page, std::string(bytes.begin(), bytes.end())});
  }
  std::vector<std::pair<std::filesystem::path, std::string>> resultsPages;

 private:
  AppServices* m_previous;
  std::deque<MsgResult> m_messageAnswers;
  std::deque<std::optional<std::string>> m_fileAnswers;
  std::deque<std::optional<std::string>> m_textAnswers;
  std::deque<int> m_choiceAnswers;
  std::deque<PropertyAnswer> m_propertyAnswers;
  std::deque<DialogAnswer> m_dialogAnswers;
  std::deque<std::optional<uint32_t>> m_colorAnswers;
  std::filesystem::path m_tempBase;
};

// A milli-clock a test moves by hand.
class FakeMilliClock : public MilliClock {
 public:
  uint32_t Now() const override { return now; }
  uint32_t now = 0;
};

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// Reads a whole file; empty when it does not open.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace qor::testing
