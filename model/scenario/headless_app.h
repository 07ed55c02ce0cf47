#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "model/scenario/qor_doc.h"

class CScreen;

namespace qor {

// The application without windows: one scenario document and an offscreen
// display, for tests and the scenario runner. The game's application adds
// the windows. Questions are answered by a reply policy its owner sets and
// every one is logged; file, entry and property dialogs are cancelled.
class HeadlessApp : public AppServices {
 public:
  struct Question {
    std::string text;
    std::string caption;
    MsgButtons buttons;
    MsgIcon icon;
    MsgResult answer;
  };

  // Starts as the program starts: `base` is the base folder (the current
  // folder by default), its "Data" the data folder and its "Savegame" the
  // save folder, made when missing; "setup.txt" is read, the generator
  // seeded from the time and the offscreen display made at the size given.
  // Installs itself as the program's services until destroyed.
  explicit HeadlessApp(const std::filesystem::path& base = std::filesystem::current_path(),
                       int displayWidth = 640, int displayHeight = 480);
  ~HeadlessApp() override;
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  CQorDoc& Document() { return *m_document; }
  CScreen* Display() const { return m_display.get(); }

  // --- reply policy -------------------------------------------------------
  // The answer to every question under `caption`.
  void SetReply(const std::string& caption, MsgResult answer) { m_replies[caption] = answer; }
  // The answer to a caption without its own: OK for OK boxes, else this.
  void SetDefaultReply(MsgResult answer) { m_defaultReply = answer; }
  const std::vector<Question>& Questions() const { return m_questions; }
  std::vector<std::string> FileDialogsAsked() const { return m_fileDialogs; }

  // --- AppServices ----------------------------------------------------------
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override;
  bool FileDialog(const FileDialogRequest& request, std::string& path) override;
  bool PropertyDialog(PropertyDialogRequest& request) override { return false; }

  // The Fire Mission Log without a window: its lines are kept for the
  // owner to read (null while none is open).
  std::unique_ptr<LineListWindow> CreateFireMissionLog() override;
  const std::vector<std::string>* FireMissionLogLines() const;
  // Events let through during the pass, one per call of PumpOneEvent: the
  // runner and tests queue commands that a player could give mid-pass.
  void QueueEvent(std::function<void()> event) { m_events.push_back(std::move(event)); }
  bool PumpOneEvent() override;

  CQorDoc* GetDocument() override { return m_document.get(); }
  CQorGameMap* GetGameMap() override { return m_document->GetGameMap(); }
  CQorDatabase* GetDatabase() override { return m_document->GetDatabase(); }
  CQorUnits* GetUnits() override { return m_document->GetUnits(); }
  UnitsComponent* GetUnitsComponent() override;
  DocumentServices* GetDocumentServices() override { return m_document.get(); }
  HolesComponent* GetHolesComponent() override;
  std::string GetActiveWeatherName() override;
  // The open scenario's force colour rule.
  std::string GetForceSymbolName(int side, int kind) override;
  int GetForceColorCode(int side) override;
  int GetForceEchelonSetting(int side) override;
  bool GetForceColorEntry(int side, int* out) override;
  // No window: the results pages shown are kept (their text, read before
  // the page is deleted).
  void ShowMissionResultsWindow(const std::filesystem::path& page) override;
  const std::vector<std::string>& ResultsPagesShown() const { return m_resultsPages; }
  // The name of that scenario file's friendly mission, or the file name.
  std::string GetScenarioMissionName(const std::string& scenarioFile);

  // Without windows no data sheet opens: an AI order is given at once, and
  // the document goes on with the next datum when one needs no map input.
  bool AssignAIOrder(CUOrdAIOrder* order, CHierarchyPlatoon* node, bool start) override;
  void FinishDataInput(const std::string& dataName) override;

  // The training factor of a unit for a task: the environment's training
  // level scaled by the side's skill level (1.0 without an environment).
  double GetTrainingFactor(int unitIndex, int unitArrayIndex, int side, int kind);

 protected:
  // Puts another document in place of the game's (the builder's own), made
  // empty; the one replaced is deleted.
  void ReplaceDocument(std::unique_ptr<CQorDoc> document);

 private:
  AppServices* m_previous;
  std::unique_ptr<CScreen> m_display;
  std::unique_ptr<CQorDoc> m_document;
  std::map<std::string, MsgResult> m_replies;
  MsgResult m_defaultReply = MsgResult::No;
  std::vector<Question> m_questions;
  std::vector<std::string> m_fileDialogs;
  std::vector<std::string> m_resultsPages;
  std::deque<std::function<void()>> m_events;
  struct FireLog;
  FireLog* m_fireLog = nullptr;  // owned by the units component
  friend struct FireLog;
};

}  // namespace qor
