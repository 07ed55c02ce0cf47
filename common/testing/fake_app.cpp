/*
 * Stands in for the user and the windows of the program during a test. Answers are queued by kind
 * before the code under test runs; each request is recorded or counted where the test needs it,
 * then takes the front answer of its queue, or a fixed default once that queue is empty. Temporary
 * folders and byte helpers serve tests that touch the disk.
 */
#include "common/testing/fake_app.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace qor::testing {

// The current services are looked up before SetApp replaces them; afterwards App() would return
// this object. Since the destructor puts the saved pointer back, nested fakes must be destroyed in
// reverse order of their creation.
FakeApp::FakeApp() : m_previous(HasApp() ? &App() : nullptr) {
  SetApp(this);
  m_random.Seed(1);
  ShowClockWindow();
}

FakeApp::~FakeApp() {
  SetApp(m_previous);
  // Empty unless UseTempBase ran, so a fake without folders removes nothing. The error_code form
  // keeps a failed removal from throwing out of the destructor.
  if (!m_tempBase.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(m_tempBase, ec);
  }
}

void FakeApp::AnswerMessages(std::initializer_list<MsgResult> answers) {
  m_messageAnswers.insert(m_messageAnswers.end(), answers);
}

void FakeApp::AnswerFileDialogs(std::initializer_list<std::optional<std::string>> answers) {
  m_fileAnswers.insert(m_fileAnswers.end(), answers);
}

void FakeApp::AnswerText(std::initializer_list<std::optional<std::string>> answers) {
  m_textAnswers.insert(m_textAnswers.end(), answers);
}

void FakeApp::AnswerChoices(std::initializer_list<int> answers) {
  m_choiceAnswers.insert(m_choiceAnswers.end(), answers);
}

void FakeApp::AnswerPropertyDialogs(std::initializer_list<PropertyAnswer> answers) {
  m_propertyAnswers.insert(m_propertyAnswers.end(), answers);
}

MsgResult FakeApp::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                              MsgIcon icon) {
  messages.push_back({text, caption, buttons, icon});
  if (!m_messageAnswers.empty()) {
    MsgResult r = m_messageAnswers.front();
    m_messageAnswers.pop_front();
    return r;
  }
  return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? MsgResult::Ok : MsgResult::Yes;
}

bool FakeApp::FileDialog(const FileDialogRequest& request, std::string& path) {
  fileDialogs.push_back(request);
  if (m_fileAnswers.empty()) return false;
  std::optional<std::string> answer = m_fileAnswers.front();
  // Popped before the cancel test, so a scripted nullopt uses up its turn and the next dialog gets
  // the next answer. On a cancel `path` keeps the caller's value.
  m_fileAnswers.pop_front();
  if (!answer) return false;
  path = *answer;
  return true;
}

bool FakeApp::AskText(const std::string& prompt, const std::string& caption, std::string& value) {
  // Text prompts and choosers are recorded among the message boxes too, so a test that counts
  // `messages` must include them. They take no answer from the message box queue.
  messages.push_back({prompt, caption, MsgButtons::OkCancel, MsgIcon::None});
  if (m_textAnswers.empty()) return false;
  std::optional<std::string> answer = m_textAnswers.front();
  m_textAnswers.pop_front();
  if (!answer) return false;
  value = *answer;
  return true;
}

int FakeApp::Choose(const std::string& caption, const std::vector<std::string>& items, int initial) {
  choiceItems.push_back(items);
  messages.push_back({caption, caption, MsgButtons::OkCancel, MsgIcon::None});
  if (m_choiceAnswers.empty()) return -1;
  int r = m_choiceAnswers.front();
  m_choiceAnswers.pop_front();
  return r;
}

void FakeApp::AnswerDialogs(std::initializer_list<DialogAnswer> answers) {
  m_dialogAnswers.insert(m_dialogAnswers.end(), answers);
}

void FakeApp::AnswerColors(std::initializer_list<std::optional<uint32_t>> answers) {
  m_colorAnswers.insert(m_colorAnswers.end(), answers);
}

bool FakeApp::RunDialog(DialogController& dialog) {
  dialogsRun.push_back(dialog.Caption());
  dialog.Open();
  if (!m_dialogAnswers.empty()) {
    DialogAnswer answer = std::move(m_dialogAnswers.front());
    // Taken off the queue before it runs, so that an answer which opens a second dialog hands that
    // one the next answer, not itself again.
    m_dialogAnswers.pop_front();
    if (answer) answer(dialog);
  }
  // A dialog must not stay open after this call: one that its answer left open, or that had no
  // answer, is cancelled here.
  if (dialog.GetResult() == DialogController::Result::Open) dialog.PressCancel();
  return dialog.IsOk();
}

bool FakeApp::ChooseColor(uint32_t& colour) {
  if (m_colorAnswers.empty()) return false;
  std::optional<uint32_t> answer = m_colorAnswers.front();
  m_colorAnswers.pop_front();
  if (!answer) return false;
  colour = *answer;
  return true;
}

std::unique_ptr<ProgressWindow> FakeApp::CreateProgressWindow(const std::string& reason) {
  if (!progressWindowAvailable) return nullptr;
  auto window = std::make_unique<FakeProgress>();
  window->reasons.push_back(reason);
  // Copied when the window is made, so a later change of cancelProgressAt affects only later
  // windows. With 50, progress 49 goes on and 50 requests the cancel.
  window->cancelAt = cancelProgressAt;
  progressWindow = window.get();
  ++progressWindowsMade;
  return window;
}

bool FakeApp::PropertyDialog(PropertyDialogRequest& request) {
  // The copy is taken before the answers are filled in, so the record shows the values the dialog
  // offered, not those typed.
  propertyDialogs.push_back(request);
  if (m_propertyAnswers.empty()) return false;
  PropertyAnswer answer = m_propertyAnswers.front();
  m_propertyAnswers.pop_front();
  if (!answer) return false;
  for (const auto& [name, value] : *answer) {
    // A name the request has no field for is passed over, and the dialog still counts as accepted.
    if (PropertyField* f = request.Field(name)) f->value = value;
  }
  return true;
}

const std::filesystem::path& FakeApp::UseTempBase() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, the counter the calls within one:
  // process 4711 gets qor-app-4711-0, then qor-app-4711-1. Ids are reused, so a folder left under
  // the same name is cleared first.
  m_tempBase = std::filesystem::temp_directory_path() /
               ("qor-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(m_tempBase);
  std::filesystem::create_directories(m_tempBase / "Data");
  std::filesystem::create_directories(m_tempBase / "Savegame");
  m_folders.SetBase(m_tempBase);
  return m_tempBase;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  m_path = std::filesystem::temp_directory_path() /
           ("qor-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(m_path);
  std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators deliver each byte as it stands; formatted input would skip whitespace.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// Opens its window on the first showing, like the program's window.
class FakeOrderViewer : public DocumentViewer {
 public:
  explicit FakeOrderViewer(std::shared_ptr<FakeApp::OrderViewerRecord> record)
      : m_record(std::move(record)) {}
  void Show(const std::string& title, const std::string& path) override {
    // Only a showing that finds the window closed counts as an opening: show, show, close, show
    // gives two openings and three entries in `shown`.
    if (!m_record->open) {
      m_record->open = true;
      ++m_record->windowsOpened;
    }
    m_record->shown.emplace_back(title, path);
  }
  bool IsOpen() const override { return m_record->open; }
  void Close() override { m_record->open = false; }

 private:
  std::shared_ptr<FakeApp::OrderViewerRecord> m_record;
};

}  // namespace

std::unique_ptr<DocumentViewer> FakeApp::CreateOrderViewer() {
  // The record is shared with the viewer, so a test can still read it after the viewer is gone.
  orderViewers.push_back(std::make_shared<OrderViewerRecord>());
  return std::make_unique<FakeOrderViewer>(orderViewers.back());
}

}  // namespace qor::testing
