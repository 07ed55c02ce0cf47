/*
 * Answers the program's service calls from one document and from logs in memory instead of
 * windows. The constructor installs the object as the services first, then sets up folders, setup
 * file, random generator and screen, and makes the document last, since that may call back into
 * all of them. Most queries simply pass to the document, while questions, file requests and
 * results pages are recorded for the owner to inspect. The destructor undoes the setup in reverse.
 */
#include "model/scenario/headless_app.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include "display/screen.h"
#include "model/battlefield/environment.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/scenario/event_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_units.h"

namespace qor {

// The services in force before are remembered, so instances can nest and the destructor can put
// the outer one back.
HeadlessApp::HeadlessApp(const std::filesystem::path& base, int displayWidth, int displayHeight)
    : m_previous(HasApp() ? &App() : nullptr) {
  SetApp(this);
  m_folders.SetBase(base);
  // The save folder is made when missing; an existing one is left alone.
  if (!m_folders.Base().empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(m_folders.Save(), ec)) {
      std::filesystem::create_directory(m_folders.Base() / "Savegame", ec);
      m_folders.SetBase(base);
    }
  }
  ReadSetupFile();
  m_folders.SetCurrentToData();
  m_random.Seed(Random::SeedFromTime(static_cast<int64_t>(std::time(nullptr))));
  m_display = std::make_unique<CScreen>();
  // When the display can't be made, no screen is installed and displayReady is left as it was, but
  // construction goes on.
  if (m_display->Create(displayWidth, displayHeight)) {
    SetScreen(m_display.get());
    m_state.displayReady = true;
  }
  m_document = std::make_unique<CQorDoc>();
  m_document->OnNewDocument();
}

void HeadlessApp::ReplaceDocument(std::unique_ptr<CQorDoc> document) {
  // The member is set before OnNewDocument runs, so calls back through GetDocument reach the new
  // document. Pointers into the old one are dead from here on.
  m_document = std::move(document);
  m_document->OnNewDocument();
}

HeadlessApp::~HeadlessApp() {
  // The document goes while the services are still installed and this object's members still
  // exist: a fire log it owns writes to m_fireLog as it dies. The screen pointer is cleared before
  // the display it refers to is deleted.
  m_document.reset();
  SetScreen(nullptr);
  m_display.reset();
  if (HasApp() && &App() == this) SetApp(m_previous);
}

// A reply set for the caption wins, even on an OK box. With none set, an OkCancel box takes the
// initial default No, which becomes Cancel below.
MsgResult HeadlessApp::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                                  MsgIcon icon) {
  MsgResult answer = MsgResult::Ok;
  auto it = m_replies.find(caption);
  if (it != m_replies.end()) {
    answer = it->second;
  } else if (buttons != MsgButtons::Ok) {
    answer = m_defaultReply;
  }
  // OK and Cancel boxes take Yes as OK and No as Cancel.
  if (buttons == MsgButtons::OkCancel && answer == MsgResult::Yes) answer = MsgResult::Ok;
  if (buttons == MsgButtons::OkCancel && answer == MsgResult::No) answer = MsgResult::Cancel;
  m_questions.push_back({text, caption, buttons, icon, answer});
  return answer;
}

bool HeadlessApp::FileDialog(const FileDialogRequest& request, std::string& path) {
  m_fileDialogs.push_back(request.initialName);
  return false;
}

struct HeadlessApp::FireLog : LineListWindow {
  explicit FireLog(HeadlessApp* owner) : app(owner) { app->m_fireLog = this; }
  ~FireLog() override {
    // A new log may register before the old one is destroyed; without this test the old one would
    // clear the newer pointer.
    if (app->m_fireLog == this) app->m_fireLog = nullptr;
  }
  void SetLines(const std::vector<std::string>& l) override { lines = l; }
  bool IsOpen() const override { return true; }
  HeadlessApp* app;
  std::vector<std::string> lines;
};

std::unique_ptr<LineListWindow> HeadlessApp::CreateFireMissionLog() {
  return std::make_unique<FireLog>(this);
}

const std::vector<std::string>* HeadlessApp::FireMissionLogLines() const {
  return m_fireLog ? &m_fireLog->lines : nullptr;
}

bool HeadlessApp::PumpOneEvent() {
  if (m_events.empty()) return false;
  // Taken off the queue before it runs, so an event that queues or pumps others neither runs twice
  // nor is destroyed while running.
  std::function<void()> event = std::move(m_events.front());
  m_events.pop_front();
  event();
  return true;
}

UnitsComponent* HeadlessApp::GetUnitsComponent() { return m_document->GetUnits(); }

HolesComponent* HeadlessApp::GetHolesComponent() { return m_document->GetHoles(); }

std::string HeadlessApp::GetActiveWeatherName() {
  CQorEnvironment* env = m_document ? m_document->GetEnvironmentComponent() : nullptr;
  return env && env->GetEvents() ? env->GetEvents()->GetActiveWeatherName() : std::string();
}

std::string HeadlessApp::GetForceSymbolName(int side, int kind) {
  return m_document->GetForceSymbolName(side, kind);
}

int HeadlessApp::GetForceColorCode(int side) { return m_document->GetForceColorCode(side); }

int HeadlessApp::GetForceEchelonSetting(int side) { return m_document->GetForceEchelonSetting(side); }

bool HeadlessApp::GetForceColorEntry(int side, int* out) {
  const int code = m_document->GetForceColorCode(side);
  // -99 means the side has no colour set; out is then untouched. Otherwise out needs room for two
  // ints, or may be null to ask only whether an entry exists.
  if (code == -99) return false;
  if (out) {
    out[0] = code;
    out[1] = m_document->GetForceEchelonSetting(side);
  }
  return true;
}

void HeadlessApp::ShowMissionResultsWindow(const std::filesystem::path& page) {
  std::ifstream in(page, std::ios::binary);
  m_resultsPages.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string HeadlessApp::GetScenarioMissionName(const std::string& scenarioFile) {
  // The leading :: picks the free function; without it this method would call itself.
  return ::GetScenarioMissionName(scenarioFile);
}

double HeadlessApp::GetTrainingFactor(int unitIndex, int unitArrayIndex, int side, int kind) {
  return ApplicationTrainingFactor(m_document->GetEnvironmentComponent(), unitIndex, unitArrayIndex, side,
                                   kind);
}

bool HeadlessApp::AssignAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node, bool start) {
  return (start ? m_document->AssignAndStartAIOrder(order, node) : m_document->AssignAIOrder(order, node)) !=
         0;
}

void HeadlessApp::FinishDataInput(const std::string& dataName) { m_document->TakeAIOrderMapInput(dataName); }

}  // namespace qor
